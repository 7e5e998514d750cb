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

#include <memory>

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
