// The program ends promptly and frees its databases when the system asks
// it to: SIGTERM, SIGHUP and SIGINT at the login and at the sale screen,
// and a display that goes away. Each case runs the real program on a fresh
// copy of the demo installation and then opens the same databases again.
//
// The sale screen needs a keyboard: those cases run the program on a
// private X server (Xvfb) and type the login with xdotool; they are skipped
// where either is missing.

#include "tests/support/TestInstallation.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>
#include <csignal>
#include <functional>
#include <memory>

#if VANTIRO_HAVE_X11
#include <X11/XKBlib.h>
#include <X11/Xlib.h>
#endif

using testsupport::TestInstallation;
using Database = TestInstallation::Database;

namespace {

// What the process has open, as /proc shows it.
bool hasOpen(qint64 pid, const QString& file)
{
    const QString canonical = QFileInfo(file).canonicalFilePath();
    const QDir fds(QStringLiteral("/proc/%1/fd").arg(pid));
    for (const QFileInfo& fd : fds.entryInfoList(QDir::Files | QDir::System)) {
        if (fd.symLinkTarget() == canonical)
            return true;
    }
    return false;
}

bool waitUntil(const std::function<bool()>& done, int ms)
{
    QElapsedTimer t;
    t.start();
    while (!done()) {
        if (t.elapsed() > ms)
            return false;
        QTest::qWait(50);
    }
    return true;
}

// A private X server for one case.
class XServer
{
public:
    bool start()
    {
        for (int n = 70 + int(QCoreApplication::applicationPid() % 200); n < 400; ++n) {
            if (QFile::exists(QStringLiteral("/tmp/.X%1-lock").arg(n)))
                continue;
            m_display = QStringLiteral(":%1").arg(n);
            m_process.start(QStringLiteral("Xvfb"),
                            {m_display, QStringLiteral("-nolisten"), QStringLiteral("tcp"),
                             QStringLiteral("-screen"), QStringLiteral("0"),
                             QStringLiteral("1280x1024x24")});
            if (!m_process.waitForStarted(5000))
                return false;
            if (waitUntil(
                    [n] { return QFile::exists(QStringLiteral("/tmp/.X11-unix/X%1").arg(n)); },
                    5000))
                return true;
            m_process.kill();
            m_process.waitForFinished(2000);
        }
        return false;
    }
    void kill()
    {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    ~XServer()
    {
        if (m_process.state() != QProcess::NotRunning)
            kill();
    }
    const QString& display() const { return m_display; }

private:
    QProcess m_process;
    QString m_display;
};

} // namespace

class ProgramEndTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestInstallation> inst;
    QProcess program;

    QString programPath() const { return inst->rootDir() + QStringLiteral("/vantiro"); }

    void startProgram(const QString& display = {})
    {
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.remove(QStringLiteral("FIREBIRD_LOCK")); // the installation's own folder
        if (display.isEmpty()) {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        } else {
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
            env.insert(QStringLiteral("DISPLAY"), display);
        }
        program.setProcessEnvironment(env);
        program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        program.start(programPath(), {});
        QVERIFY2(program.waitForStarted(5000), qPrintable(program.errorString()));
        // The login lists the companies: the company database is open.
        QVERIFY2(
            waitUntil([&] { return hasOpen(program.processId(), inst->companyDatabasePath()); },
                      15000),
            "the login never opened the company database");
    }

    // Sends the signal and gives the program 5 seconds to be gone.
    void endWith(int sig)
    {
        QVERIFY(::kill(pid_t(program.processId()), sig) == 0);
        QVERIFY2(program.waitForFinished(5000), "the program did not end within 5 seconds");
    }

    // Nothing holds the databases any more: another process opens both, and
    // the program starts again.
    void databasesAreFree()
    {
        QCOMPARE(inst->scalar(Database::Company, QStringLiteral("SELECT COUNT(*) FROM FIRMA_TANIM"))
                     .toInt(),
                 1);
        QVERIFY(inst->scalar(Database::Data, QStringLiteral("SELECT COUNT(*) FROM STOK")).toInt() >
                0);
        startProgram();
        endWith(SIGTERM);
    }

    static bool haveTool(const char* name)
    {
        return !QStandardPaths::findExecutable(QString::fromLatin1(name)).isEmpty();
    }

    // Types into the program's window on the given display; what xdotool
    // printed goes into *out.
    static bool xdotool(const QString& display, const QStringList& args, QString* out = nullptr)
    {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("DISPLAY"), display);
        p.setProcessEnvironment(env);
        p.start(QStringLiteral("xdotool"), args);
        const bool ok = p.waitForFinished(15000) && p.exitCode() == 0;
        if (out)
            *out = QString::fromUtf8(p.readAllStandardOutput()).trimmed();
        return ok;
    }

    // Logs in as the demo administrator through the keyboard and waits for
    // the sale screen to open the shop's database.
    void loginOn(const QString& display)
    {
        const QString pid = QString::number(program.processId());
        QVERIFY(xdotool(display, {QStringLiteral("search"), QStringLiteral("--sync"),
                                  QStringLiteral("--onlyvisible"), QStringLiteral("--pid"), pid,
                                  QStringLiteral("windowfocus")}));
        for (const QString& step :
             {QStringLiteral("01"), QStringLiteral("demo"), QStringLiteral("demo")}) {
            QVERIFY(xdotool(display, {QStringLiteral("type"), QStringLiteral("--delay"),
                                      QStringLiteral("20"), step}));
            QVERIFY(xdotool(display, {QStringLiteral("key"), QStringLiteral("Return")}));
        }
        QVERIFY2(waitUntil([&] { return hasOpen(program.processId(), inst->dataDatabasePath()); },
                           15000),
                 "the sale screen never opened the shop's database");
    }

#if VANTIRO_HAVE_X11
    static bool capsLockOn(const QString& display)
    {
        Display* d = XOpenDisplay(display.toLocal8Bit().constData());
        if (!d)
            return false;
        XkbStateRec state{};
        const bool on =
            XkbGetState(d, XkbUseCoreKbd, &state) == Success && (state.locked_mods & LockMask) != 0;
        XCloseDisplay(d);
        return on;
    }
#endif

    void needX()
    {
        if (!haveTool("Xvfb") || !haveTool("xdotool"))
            QSKIP("Xvfb and xdotool are needed to drive the sale screen");
    }

private slots:
    void init()
    {
        // What is checked is the embedded engine letting go of the files;
        // through a server the program never holds them.
        if (!TestInstallation::serverHost().isEmpty())
            QSKIP("the databases are on a server");
        inst = std::make_unique<TestInstallation>(TestInstallation::Kind::Demo);
        QVERIFY2(inst->isValid(), qPrintable(inst->errorString()));
        const QString built = qEnvironmentVariable("VANTIRO_BIN_DIR") + QStringLiteral("/vantiro");
        QVERIFY2(QFile::copy(built, programPath()), qPrintable(built));
    }
    void cleanup()
    {
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished(5000);
        }
        inst.reset();
    }

    void signalAtLogin_data()
    {
        QTest::addColumn<int>("sig");
        QTest::newRow("SIGTERM") << int(SIGTERM);
        QTest::newRow("SIGHUP") << int(SIGHUP);
        QTest::newRow("SIGINT") << int(SIGINT);
    }
    void signalAtLogin()
    {
        QFETCH(int, sig);
        startProgram();
        endWith(sig);
        // Its own lock folder, owner-only.
        const QFileInfo lock(inst->rootDir() + QStringLiteral("/Kilit"));
        QVERIFY(lock.isDir());
        QCOMPARE(lock.permissions() &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());
        databasesAreFree();
    }

    void signalAtSaleScreen()
    {
        needX();
        XServer x;
        QVERIFY(x.start());
        startProgram(x.display());
        if (QTest::currentTestFailed())
            return;
#if VANTIRO_HAVE_X11
        QVERIFY(!capsLockOn(x.display()));
#endif
        // The title on the screen is the window's own, with nothing added.
        QString window;
        QVERIFY(xdotool(x.display(),
                        {QStringLiteral("search"), QStringLiteral("--sync"),
                         QStringLiteral("--onlyvisible"), QStringLiteral("--pid"),
                         QString::number(program.processId())},
                        &window));
        QString title;
        QVERIFY(xdotool(x.display(),
                        {QStringLiteral("getwindowname"), window.split(u'\n').constFirst()},
                        &title));
        QCOMPARE(title, QStringLiteral("ZELVO Yazılım - Vantiro 1.0.2.1"));
        loginOn(x.display());
        if (QTest::currentTestFailed())
            return;
#if VANTIRO_HAVE_X11
        // Caps Lock is on for the till, and back off once the program ends.
        QVERIFY(waitUntil([&] { return capsLockOn(x.display()); }, 5000));
#endif
        endWith(SIGTERM);
#if VANTIRO_HAVE_X11
        QVERIFY(!capsLockOn(x.display()));
#endif
        databasesAreFree();
    }

    void lostDisplay()
    {
        needX();
        auto x = std::make_unique<XServer>();
        QVERIFY(x->start());
        startProgram(x->display());
        loginOn(x->display());
        if (QTest::currentTestFailed())
            return;
        x->kill();
        QVERIFY2(program.waitForFinished(5000), "the program did not end within 5 seconds");
        databasesAreFree();
    }
};

QTEST_GUILESS_MAIN(ProgramEndTest)

#include "ProgramEndTest.moc"
