// What the engine does to the program from outside: database files that are
// broken, foreign, missing or may not be written, the same database open in a
// second program, servers that refuse or cannot be reached - and the Turkish
// sentence the user reads for each. Then the engine's lock folder and its
// shutdown, seen from a second process (test_db_engine_probe).

#include "ScratchDatabase.h"
#include "db/Connection.h"
#include "db/Engine.h"
#include "db/Error.h"
#include "db/ErrorText.h"
#include "db/Query.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>
#include <cerrno>
#include <ibase.h>
#include <optional>

using Cause = db::ErrorText::Cause;

Q_DECLARE_METATYPE(db::ErrorText::Cause)

namespace {

QString probeProgram()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/test_db_engine_probe");
}

// The error of opening (or, with create, of creating) a database; none when
// it worked.
std::optional<db::Error> openError(const QString& database, bool create = false)
{
    try {
        if (create) {
            db::Connection::createDatabase(database, QStringLiteral("SYSDBA"), QString());
        } else {
            db::Connection c;
            c.setDatabaseName(database);
            c.setPassword(QStringLiteral("wrong"));
            c.open();
        }
    } catch (const db::Error& e) {
        return e;
    }
    return std::nullopt;
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A second program with the database open; ends when the object goes.
class Probe
{
public:
    explicit Probe(const QStringList& args, const QProcessEnvironment& env = {})
    {
        if (!env.isEmpty())
            m_process.setProcessEnvironment(env);
        m_process.start(probeProgram(), args);
    }
    ~Probe()
    {
        m_process.closeWriteChannel();
        if (!m_process.waitForFinished(30000))
            m_process.kill();
    }
    // The next line it prints; empty when it ends first.
    QString line()
    {
        while (!m_process.canReadLine()) {
            if (m_process.state() == QProcess::NotRunning || !m_process.waitForReadyRead(30000)) {
                if (!m_process.canReadLine())
                    return m_process.readAll().trimmed();
            }
        }
        return QString::fromUtf8(m_process.readLine()).trimmed();
    }
    void send(const char* command) { m_process.write(QByteArray(command) + '\n'); }
    int finish()
    {
        m_process.closeWriteChannel();
        m_process.waitForFinished(30000);
        return m_process.exitStatus() == QProcess::NormalExit ? m_process.exitCode() : -1;
    }

private:
    QProcess m_process;
};

QProcessEnvironment withoutLockFolder()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.remove(QStringLiteral("FIREBIRD_LOCK"));
    return env;
}

// Root writes into read-only files and folders all the same.
bool permissionsApply(const QString& readOnlyPath)
{
    QFile f(readOnlyPath +
            (QFileInfo(readOnlyPath).isDir() ? QStringLiteral("/probe") : QString()));
    const bool writable = f.open(QIODevice::ReadWrite | QIODevice::Append);
    if (writable && QFileInfo(readOnlyPath).isDir())
        f.remove();
    return !writable;
}

} // namespace

class TestDbEngine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase()
    {
        QVERIFY2(QFileInfo(probeProgram()).isExecutable(), qPrintable(probeProgram()));
    }

    // The database files a shop can end up with, each opened for real.
    void brokenDatabaseFiles_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<Cause>("cause");
        QTest::addColumn<QString>("sentence"); // %1: the file

        const QString notADatabase = QStringLiteral("%1 bir veri tabanı dosyası değil veya bozuk.");
        QTest::newRow("cut short") << "truncated" << Cause::NotADatabase << notADatabase;
        QTest::newRow("small text file") << "short text" << Cause::NotADatabase << notADatabase;
        QTest::newRow("text file as large as a database")
            << "long text" << Cause::NotADatabase << notADatabase;
        QTest::newRow("empty file") << "empty" << Cause::NotADatabase << notADatabase;
        QTest::newRow("missing file")
            << "missing" << Cause::FileMissing << "Veri tabanı dosyası bulunamadı: %1";
        QTest::newRow("read-only file")
            << "read-only file" << Cause::NotWritable << "%1 dosyasına yazma izni yok.";
        QTest::newRow("new database in a read-only folder")
            << "read-only folder" << Cause::NotWritable << "%1 dosyasına yazma izni yok.";
        QTest::newRow("open in a second program")
            << "second program" << Cause::AlreadyOpen << "Program bu bilgisayarda zaten açık.";
    }

    void brokenDatabaseFiles()
    {
        QFETCH(QString, kind);
        QFETCH(Cause, cause);
        QFETCH(QString, sentence);

        ScratchDatabase s;
        s.connection().close();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("DATA01.FDB"));
        QFile original(s.path());
        QVERIFY(original.open(QIODevice::ReadOnly));
        const QByteArray database = original.readAll();
        QVERIFY(database.size() > 65536);
        std::unique_ptr<Probe> holder;
        bool create = false;

        if (kind == QLatin1String("truncated")) {
            QVERIFY(writeFile(path, database.left(database.size() / 3)));
        } else if (kind == QLatin1String("short text")) {
            QVERIFY(writeFile(path, "Bu bir veri tabanı değil.\n"));
        } else if (kind == QLatin1String("long text")) {
            QVERIFY(writeFile(path, QByteArray("Satır satır metin.\n").repeated(4000)));
        } else if (kind == QLatin1String("empty")) {
            QVERIFY(writeFile(path, QByteArray()));
        } else if (kind == QLatin1String("read-only file")) {
            QVERIFY(writeFile(path, database));
            QVERIFY(QFile::setPermissions(path, QFile::ReadOwner | QFile::ReadGroup));
            if (!permissionsApply(path))
                QSKIP("This user writes into read-only files (root): nothing to refuse.");
        } else if (kind == QLatin1String("read-only folder")) {
            QVERIFY(QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::ExeOwner));
            if (!permissionsApply(dir.path())) {
                QFile::setPermissions(dir.path(),
                                      QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
                QSKIP("This user writes into read-only folders (root): nothing to refuse.");
            }
            create = true;
        } else if (kind == QLatin1String("second program")) {
            QVERIFY(writeFile(path, database));
            holder = std::make_unique<Probe>(QStringList{path});
            QCOMPARE(holder->line(), QStringLiteral("open"));
        }

        const std::optional<db::Error> error = openError(path, create);
        QFile::setPermissions(dir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QVERIFY2(error, "the engine opened it");
        const db::ErrorText text = db::errorText(*error, path);
        QVERIFY2(text.cause == cause, qPrintable(error->message()));
        const QString expected =
            sentence.contains(QLatin1String("%1")) ? sentence.arg(path) : sentence;
        QCOMPARE(text.sentence, expected);
        // The engine's own words stay for the details.
        QCOMPARE(text.detail, error->fullText());
        // Without the caller naming it, the file named by the engine is used.
        QCOMPARE(db::errorText(*error).sentence, expected);
    }

    // A server that cannot be reached: a port where nothing listens.
    void serverThatCannotBeReached()
    {
        const QString database = QStringLiteral("localhost/1:/srv/vantiro/Veri/FIRMA.FDB");
        const std::optional<db::Error> error = openError(database);
        QVERIFY(error);
        const db::ErrorText text = db::errorText(*error, database);
        QVERIFY2(text.cause == Cause::ServerUnreachable, qPrintable(error->message()));
        QCOMPARE(text.sentence,
                 QStringLiteral("Veri tabanı sunucusuna (localhost) ulaşılamıyor. Sunucunun "
                                "adresini ve sunucunun çalıştığını kontrol edin."));
    }

    // A server that refuses the account, when one runs here; the sentence
    // for its code is checked below either way.
    void serverThatRefusesTheAccount()
    {
        const QString database = QStringLiteral("localhost:/nonexistent/vantiro/FIRMA.FDB");
        const std::optional<db::Error> error = openError(database);
        QVERIFY(error);
        if (db::errorText(*error).cause == Cause::ServerUnreachable)
            QSKIP("No database server runs on this computer.");
        QVERIFY2(error->hasCode(isc_login), qPrintable(error->message()));
        QCOMPARE(db::errorText(*error, database).cause, Cause::LoginRefused);
    }

    // The mapping from the engine's codes alone, for the causes a test
    // cannot bring about on any computer, and for what is not ours.
    void sentenceFromCodes_data()
    {
        QTest::addColumn<QString>("message");
        QTest::addColumn<QList<long>>("codes");
        QTest::addColumn<int>("osError");
        QTest::addColumn<QString>("sentence");

        QTest::newRow("account refused")
            << "Your user name and password are not defined. Ask your database administrator "
               "to set up a Firebird login."
            << QList<long>{isc_login} << 0
            << "Veri tabanı sunucusu kullanıcı adını veya şifreyi kabul etmedi. "
               "'Ayarlar/Db_Ayar.ini' dosyasındaki kullanıcı adını ve şifreyi kontrol edin.";
        QTest::newRow("server name unknown")
            << "Unable to complete network request to host \"kasa-sunucu\".\n-Failed to locate "
               "host machine."
            << QList<long>{isc_network_error, isc_net_lookup_err} << 0
            << "Veri tabanı sunucusuna (kasa-sunucu) ulaşılamıyor. Sunucunun adresini ve "
               "sunucunun çalıştığını kontrol edin.";
        QTest::newRow("no right on a table is not a file matter")
            << "no permission for SELECT access to TABLE STOK" << QList<long>{isc_no_priv} << 0
            << "no permission for SELECT access to TABLE STOK";
        QTest::newRow("unknown column stays the engine's")
            << "Column unknown\n-NOSUCHCOLUMN" << QList<long>{335544569L, 335544578L} << 0
            << "Column unknown\n-NOSUCHCOLUMN";
        QTest::newRow("read-only file system")
            << "I/O error during \"open\" operation for file \"/mnt/cd/FIRMA.FDB\"\n-Error "
               "while trying to open file\n-Read-only file system"
            << QList<long>{isc_io_error, isc_io_open_err} << int(EROFS)
            << "kasa-sunucu:/srv/FIRMA.FDB dosyasına yazma izni yok.";
    }

    void sentenceFromCodes()
    {
        QFETCH(QString, message);
        QFETCH(QList<long>, codes);
        QFETCH(int, osError);
        QFETCH(QString, sentence);
        db::Error e(message);
        e.setStatusCodes(codes, osError);
        QCOMPARE(e.gdsCode(), codes.first());
        QCOMPARE(db::errorText(e, QStringLiteral("kasa-sunucu:/srv/FIRMA.FDB")).sentence, sentence);
    }

    // The codes the engine sends come whole with every error.
    void errorsCarryEveryCode()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("YOK.FDB"));
        const std::optional<db::Error> error = openError(path);
        QVERIFY(error);
        QCOMPARE(error->gdsCode(), long(isc_io_error));
        QVERIFY(error->codes().size() >= 2);
        QCOMPARE(error->codes().first(), error->gdsCode());
        QVERIFY(error->hasCode(isc_io_open_err));
        QCOMPARE(error->osError(), ENOENT);
    }

    // Unless FIREBIRD_LOCK names a folder, the lock folder of a program is
    // one of its installation, owner-only, and the engine uses it.
    void lockFolderOfTheInstallation_data()
    {
        QTest::addColumn<QString>("setting"); // none, set, late
        QTest::newRow("not set") << "none";
        QTest::newRow("set by the user") << "set";
        QTest::newRow("asked for after the engine was used") << "late";
    }

    void lockFolderOfTheInstallation()
    {
        QFETCH(QString, setting);
        ScratchDatabase s;
        s.connection().close();
        QTemporaryDir installation;
        QTemporaryDir own;
        QProcessEnvironment env = withoutLockFolder();
        if (setting == QLatin1String("set"))
            env.insert(QStringLiteral("FIREBIRD_LOCK"), own.path());
        QStringList args{QStringLiteral("--lock"), installation.path()};
        if (setting == QLatin1String("late"))
            args << QStringLiteral("--lock-late");
        const QString folder = installation.filePath(db::installationLockFolderName());

        Probe probe(args << s.path(), env);
        if (setting == QLatin1String("late")) {
            // Opened, or refused for want of the default lock folder (a user
            // who is not root): the engine was used either way.
            const QString opened = probe.line();
            QVERIFY2(opened == QLatin1String("open") || opened.startsWith(QLatin1String("error ")),
                     qPrintable(opened));
            QVERIFY(probe.line().startsWith(QLatin1String("lock-error ")));
            QVERIFY(!QFileInfo::exists(folder));
            return;
        }
        const QString expected = setting == QLatin1String("set") ? own.path() : folder;
        QCOMPARE(probe.line(), QStringLiteral("lock ") + expected);
        QCOMPARE(probe.line(), QStringLiteral("open"));
        // The engine keeps its files there while the database is open.
        QVERIFY2(QFileInfo::exists(expected + QStringLiteral("/fb_init")),
                 qPrintable(QDir(expected).entryList().join(u' ')));
        QCOMPARE(QFileInfo::exists(folder), setting == QLatin1String("none"));
        if (setting == QLatin1String("none"))
            QCOMPARE(QFileInfo(folder).permissions() &
                         ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser),
                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QCOMPARE(probe.finish(), 0);
    }

    // A program being stopped gives its databases back: another process
    // opens them at once, and what it had not committed is gone.
    void shutdownDetachesAndDropsUnfinishedWork()
    {
        ScratchDatabase s;
        s.connection().close();
        Probe probe({QStringLiteral("--pending-row"), s.path()});
        QCOMPARE(probe.line(), QStringLiteral("open"));
        QVERIFY(openError(s.path()).has_value()); // held by the probe
        probe.send("shutdown");
        QCOMPARE(probe.line(), QStringLiteral("closed"));
        QVERIFY(!openError(s.path()).has_value());
        s.connection().open();
        db::Transaction tr(s.connection());
        QCOMPARE(db::queryValue(tr, QStringLiteral("select count(*) from item")).toInt(), 0);
        tr.commit();
        probe.send("shutdown"); // a second call does nothing
        QCOMPARE(probe.line(), QStringLiteral("closed"));
        QCOMPARE(probe.finish(), 0);
    }

    void shutdownWithNothingOpened()
    {
        Probe probe({QStringLiteral("-")});
        probe.send("shutdown");
        QCOMPARE(probe.line(), QStringLiteral("closed"));
        QCOMPARE(probe.finish(), 0);
    }
};

QTEST_GUILESS_MAIN(TestDbEngine)
#include "test_db_engine.moc"
