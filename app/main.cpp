#include "app/Application.h"
#include "app/LoginDialog.h"
#include "app/ProcessShutdown.h"
#include "app/SaleScreenWiring.h"
#include "core/ProgramPaths.h"
#include "data/DataModules.h"
#include "db/Engine.h"
#include "report-ui/ReportRunner.h"
#include "sale/CapsLock.h"
#include "sale/SaleScreen.h"

#include <QDialog>
#include <QEvent>
#include <QTimer>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

// For the start-up benchmark only, and only with VANTIRO_EXIT_AT_LOGIN set:
// once the login window has been painted for the first time, the program
// prints that moment (the system's monotonic clock, in nanoseconds) and
// ends as if "İptal" had been pressed. The benchmark takes the time from
// before it started the program to that moment.
class LoginShownProbe : public QObject
{
public:
    explicit LoginShownProbe(QDialog& login) : QObject(&login), m_login(login)
    {
        login.installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == &m_login && event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // After the whole window is painted, children included.
            QTimer::singleShot(0, this, [this] {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::printf("login-shown %lld\n",
                            static_cast<long long>(
                                std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                std::fflush(stdout);
                m_login.reject();
            });
        }
        return false;
    }

private:
    QDialog& m_login;
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv)
{
    app::Application application(argc, argv);
    // Before anything touches the engine: this installation's own lock
    // folder, so that no other embedded process on the computer can stall it.
    QString lockError;
    if (db::useInstallationLockFolder(core::ProgramPaths::programDir(), &lockError).isEmpty())
        qWarning("%s", qPrintable(lockError));
    app::Application::loadTurkishTranslations();
    app::Application::setTurkishFormats();

    // The modules live for the whole run: company, data, report.
    data::DataModules modules;
    modules.reports().setPreviewHandler(&report_ui::ReportRunner::showPreviewInFront);

    app::ProcessShutdown::install([](bool displayLost) {
        db::shutdownEngine();
        if (!displayLost)
            sale::CapsLock::restore();
    });
    for (db::Connection* c : {&modules.company().connection, &modules.shop().connection})
        QObject::connect(c, &db::Connection::opened,
                         [] { app::ProcessShutdown::reclaimSignals(); });
    // Past this point main returns normally: the modules are gone before
    // exit() runs, and the exit step must not reach for them.
    struct NormalEnd
    {
        ~NormalEnd() { app::ProcessShutdown::finished(); }
    } normalEnd;

    std::unique_ptr<QWidget> mainForm;
    {
        app::LoginDialog login;
        if (qEnvironmentVariableIsSet("VANTIRO_EXIT_AT_LOGIN"))
            new LoginShownProbe(login);
        if (login.exec() != QDialog::Accepted)
            return 0;
        mainForm.reset(login.takeMainForm());
    }
    if (!mainForm)
        return 0;
    if (auto* sale = qobject_cast<sale::SaleScreen*>(mainForm.get())) {
        app::wireSaleScreen(*sale);
        QObject::connect(sale, &sale::SaleScreen::closed, &application, &QCoreApplication::quit,
                         Qt::QueuedConnection);
    }
    return application.exec();
}
