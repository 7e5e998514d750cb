// How soon the program is there for the cashier, on the 1,000,000-product
// shop:
//   start to login window   the real program file, started as a shop starts
//                           it, until its login window is first painted
//                           (measured from before the start, the program
//                           saying when through VANTIRO_EXIT_AT_LOGIN);
//   login to sale screen    from "Tamam" on a filled login window to the
//                           sale screen painted with the focus in its
//                           barcode box; cold (the first attachment of the
//                           process) and warm (a second login in the same
//                           process);
//   first list              the product list opened from the sale screen
//                           right after the login attached the shop (the
//                           attachment's first statements on the list's
//                           tables), then "Sorgula", until its grid is
//                           painted with rows; the time when each step was
//                           over is printed below it.
// Every cold figure needs a fresh process: the benchmark runs itself once
// per sample with "--child" and reads the figure from its output.
//
// The installation around the shop is made by the installation tool in a
// temporary folder; its data database is replaced by a copy of the cached
// large shop (BENCH_INSTALLATION names one made by an earlier run to use
// again instead). A schema check of the shop on an open attachment, which
// every login runs, is printed below the login. Figures are medians of
// BENCH_RUNS runs (default 3). An argument "start", "login" or "list" runs
// only that figure.

#include "app/Application.h"
#include "app/LoginDialog.h"
#include "app/SaleScreenWiring.h"
#include "bench/support/BenchShop.h"
#include "bench/support/Stopwatch.h"
#include "core/ProgramPaths.h"
#include "data/DataModules.h"
#include "data/DbSettings.h"
#include "data/SchemaUpgrade.h"
#include "db/Engine.h"
#include "sale/SaleScreen.h"
#include "stock/ProductList.h"
#include "tests/support/PromptRecorder.h"
#include "ui/GridView.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTableView>
#include <QTemporaryDir>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <stdexcept>

namespace {

const int Runs =
    qEnvironmentVariableIsSet("BENCH_RUNS") ? qEnvironmentVariableIntValue("BENCH_RUNS") : 3;
const QString AdminUser = QStringLiteral("admin");
const QString AdminPassword = QStringLiteral("bench");
const QString CompanyCode = QStringLiteral("01");

constexpr double StartTargetMs = 500;
constexpr double LoginTargetMs = 1000;
constexpr double ListTargetMs = 50;

qint64 monotonicNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
}

double ms(const QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1e6;
}

// ---- The child: one cold sample in a fresh process ----------------------

// Watches a widget for its first paint; the paint itself is over once the
// event loop has gone round after it.
class PaintWatch : public QObject
{
public:
    explicit PaintWatch(QWidget* widget, std::function<bool()> ready = {})
        : m_ready(std::move(ready))
    {
        widget->installEventFilter(this);
    }

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && (!m_ready || m_ready()))
            m_painted = true;
        return false;
    }

    // Runs the event loop until the watched widget was painted.
    void wait() const
    {
        QElapsedTimer limit;
        limit.start();
        while (!m_painted) {
            if (limit.elapsed() > 60000)
                throw std::runtime_error("the window was never painted");
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
        }
        // The rest of the paint pass.
        QCoreApplication::processEvents();
    }

private:
    std::function<bool()> m_ready;
    bool m_painted = false;
};

// As the program's main() prepares itself before its first window.
void startAsProgram(const QString& installation)
{
    core::ProgramPaths::setProgramDir(installation);
    QString lockError;
    if (db::useInstallationLockFolder(installation, &lockError).isEmpty())
        throw std::runtime_error(lockError.toStdString());
    app::Application::loadTurkishTranslations();
    app::Application::setTurkishFormats();
}

// One login, from "Tamam" to a sale screen ready for a scan; *took gets
// the milliseconds. Returns the sale screen, shown.
std::unique_ptr<QWidget> logIn(double* took)
{
    auto login = std::make_unique<app::LoginDialog>();
    PaintWatch loginPainted(login.get());
    login->show();
    loginPainted.wait();
    login->companyBox->setEditText(CompanyCode);
    login->userBox->setText(AdminUser);
    login->passwordBox->setText(AdminPassword);
    login->rememberBox->setChecked(false);

    QElapsedTimer t;
    t.start();
    login->login();
    std::unique_ptr<QWidget> mainForm(login->takeMainForm());
    auto* sale = qobject_cast<sale::SaleScreen*>(mainForm.get());
    if (!sale)
        throw std::runtime_error("the login did not open the sale screen");
    // What main() does before it runs the event loop.
    app::wireSaleScreen(*sale);
    login.reset();
    PaintWatch salePainted(sale);
    salePainted.wait();
    if (!sale->scanBox->hasFocus())
        throw std::runtime_error("the barcode box has no focus");
    *took = ms(t);
    return mainForm;
}

int childLogin(const QString& installation)
{
    startAsProgram(installation);
    data::DataModules modules;
    double cold = 0;
    double warm = 0;
    logIn(&cold)->hide();
    logIn(&warm)->hide();
    // What every login spends on finding the shop up to date.
    QElapsedTimer t;
    t.start();
    data::SchemaUpgrade::upgradeShop(data::shop().connection);
    const double check = ms(t);
    std::printf("cold %.3f\nwarm %.3f\ncheck %.3f\n", cold, warm, check);
    return 0;
}

// The product list opened from the sale screen right after the login
// attached the shop (the attachment's first statements on the products),
// then "Sorgula" with nothing typed, as a shop owner first looks.
int childList(const QString& installation)
{
    startAsProgram(installation);
    data::DataModules modules;
    double login = 0;
    std::unique_ptr<QWidget> saleScreen = logIn(&login);

    // The pieces, each from the start.
    QElapsedTimer t;
    t.start();
    std::unique_ptr<QWidget> window(stock::ProductList::create(saleScreen.get()));
    auto* list = qobject_cast<stock::ProductList*>(window.get());
    if (!list)
        throw std::runtime_error("no product list");
    const double built = ms(t);
    PaintWatch shown(list);
    list->show();
    shown.wait();
    const double opened = ms(t);

    QTableView* rows = list->productGrid->centerView();
    PaintWatch filled(rows->viewport(), [rows] { return rows->model()->rowCount() > 0; });
    list->search();
    const double searched = ms(t);
    filled.wait();
    const double total = ms(t);
    std::printf("login %.3f\nbuilt %.3f\nopen %.3f\nsearched %.3f\nlist %.3f\n", login, built,
                opened, searched, total);
    window.reset();
    return 0;
}

int child(const QString& what, const QString& installation)
{
    testsupport::PromptRecorder prompts; // an unexpected message must not wait for a click
    int result = 1;
    try {
        result = what == u"login" ? childLogin(installation) : childList(installation);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_startup %s: %s\n", qPrintable(what), e.what());
        result = 1;
    }
    for (const ui::Prompt& p : prompts.prompts())
        std::fprintf(stderr, "bench_startup %s: unexpected message \"%s\"\n", qPrintable(what),
                     qPrintable(p.text));
    return prompts.isEmpty() ? result : 1;
}

// ---- The parent ----------------------------------------------------------

QProcessEnvironment offscreen()
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return env;
}

// Runs a program to its end; returns its output, throws when it fails.
QString run(const QString& program, const QStringList& args, const QProcessEnvironment& env,
            qint64* startedNs = nullptr)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    if (startedNs)
        *startedNs = monotonicNs();
    p.start(program, args);
    if (!p.waitForFinished(600000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        throw std::runtime_error(
            QStringLiteral("%1 %2 failed").arg(program, args.join(u' ')).toStdString());
    return QString::fromLocal8Bit(p.readAllStandardOutput());
}

// "name value" lines of a child's output.
double figure(const QString& output, const QString& name)
{
    for (const QString& line : output.split(u'\n')) {
        const QStringList parts = line.split(u' ');
        if (parts.size() == 2 && parts[0] == name)
            return parts[1].toDouble();
    }
    throw std::runtime_error(QStringLiteral("no '%1' in: %2").arg(name, output).toStdString());
}

void print(const char* what, const bench::Samples& s, double target)
{
    std::printf("%-34s %10.1f %10.1f %10.0f  %s\n", what, s.median(), s.percentile(100), target,
                s.median() <= target ? "ok" : "MISSED");
    std::fflush(stdout);
}

// An installation of the program made by the installation tool, its data
// database the large shop.
QString install(const QTemporaryDir& tmp)
{
    const QString shop = bench::largeShopDatabase();
    const QString dir = tmp.filePath(QStringLiteral("kurulum"));
    run(QCoreApplication::applicationDirPath() + QStringLiteral("/vantiro-setup"),
        {dir, QStringLiteral("--admin-password"), AdminPassword},
        QProcessEnvironment::systemEnvironment());
    if (!QFileInfo::exists(dir + QStringLiteral("/vantiro")))
        throw std::runtime_error("the installation tool did not copy the program");
    const QString data = core::ProgramPaths::dataDatabasePath(dir + QStringLiteral("/Veri"),
                                                              QStringLiteral("DATA01"));
    QFile::remove(data);
    if (!QFile::copy(shop, data))
        throw std::runtime_error("cannot copy the large shop");
    QFile::setPermissions(data, QFile::ReadOwner | QFile::WriteOwner);
    return dir;
}

int parent(const QString& only)
{
    // Beside the cached shop: the copy is as large as the shop itself.
    QTemporaryDir tmp(QDir::tempPath() + QStringLiteral("/bench_startup-XXXXXX"));
    if (!tmp.isValid())
        throw std::runtime_error("no temporary folder");
    // An installation given from outside is used as it is and kept.
    const QString reused = qEnvironmentVariable("BENCH_INSTALLATION");
    const QString dir = reused.isEmpty() ? install(tmp) : reused;
    const QString self = QCoreApplication::applicationFilePath();
    const QProcessEnvironment env = offscreen();

    // The first login brings the copied shop up to date; not measured.
    run(self, {QStringLiteral("--child"), QStringLiteral("login"), dir}, env);

    std::printf("1,000,000-product shop, %d runs each (installation in %s)\n", Runs,
                qPrintable(dir));
    std::printf("%-34s %10s %10s %10s\n", "", "median ms", "worst ms", "target");

    if (only.isEmpty() || only == u"start") {
        bench::Samples start;
        QProcessEnvironment startEnv = env;
        startEnv.insert(QStringLiteral("VANTIRO_EXIT_AT_LOGIN"), QStringLiteral("1"));
        for (int i = 0; i < Runs; ++i) {
            qint64 started = 0;
            const QString out = run(dir + QStringLiteral("/vantiro"), {}, startEnv, &started);
            start.add(
                static_cast<double>(
                    static_cast<qint64>(figure(out, QStringLiteral("login-shown"))) - started) /
                1e6);
        }
        print("start to login window", start, StartTargetMs);
    }
    if (only.isEmpty() || only == u"login") {
        bench::Samples cold, warm, check;
        for (int i = 0; i < Runs; ++i) {
            const QString out =
                run(self, {QStringLiteral("--child"), QStringLiteral("login"), dir}, env);
            cold.add(figure(out, QStringLiteral("cold")));
            warm.add(figure(out, QStringLiteral("warm")));
            check.add(figure(out, QStringLiteral("check")));
        }
        print("login to sale screen, cold", cold, LoginTargetMs);
        print("login to sale screen, warm", warm, LoginTargetMs);
        std::printf("  %-32s %10.1f\n", "schema check, open attachment", check.median());
    }
    if (only.isEmpty() || only == u"list") {
        // The list's figure and, below it, when each step of it was over.
        const QStringList steps = {QStringLiteral("built"), QStringLiteral("open"),
                                   QStringLiteral("searched"), QStringLiteral("list")};
        bench::Samples list;
        std::vector<bench::Samples> step(steps.size());
        for (int i = 0; i < Runs; ++i) {
            const QString out =
                run(self, {QStringLiteral("--child"), QStringLiteral("list"), dir}, env);
            list.add(figure(out, QStringLiteral("list")));
            for (qsizetype s = 0; s < steps.size(); ++s)
                step[static_cast<size_t>(s)].add(figure(out, steps[s]));
        }
        print("first list after attaching", list, ListTargetMs);
        const char* const stepNames[] = {"window built", "window painted empty", "\"Sorgula\" done",
                                         "grid painted with rows"};
        for (size_t s = 0; s < step.size(); ++s)
            std::printf("  %-32s %10.1f\n", stepNames[s], step[s].median());
    }
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc == 4 && QByteArray(argv[1]) == "--child") {
        app::Application application(argc, argv);
        return child(QString::fromLocal8Bit(argv[2]), QString::fromLocal8Bit(argv[3]));
    }
    QCoreApplication application(argc, argv);
    try {
        return parent(argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_startup: %s\n", e.what());
        return 1;
    }
}
