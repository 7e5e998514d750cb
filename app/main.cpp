#include "app/Application.h"
#include "app/Frm_Giris.h"
#include "data/DataModules.h"
#include "report-ui/ReportRunner.h"
#include "sale/Frm_Ana_Form.h"
#include "sale/Frm_Satis_Onay.h"

#include <memory>

int main(int argc, char** argv)
{
    app::Application application(argc, argv);
    app::Application::loadTurkishTranslations();
    app::Application::setTurkishFormats();

    // The modules live for the whole run: company, data, report.
    data::DataModules modules;
    modules.rapor().setPreviewHandler(&report_ui::ReportRunner::showPreview);

    std::unique_ptr<QWidget> mainForm;
    {
        app::TFrm_Giris login;
        if (login.exec() != QDialog::Accepted)
            return 0;
        mainForm.reset(login.takeMainForm());
    }
    if (!mainForm)
        return 0;
    if (auto* sale = qobject_cast<sale::TFrm_Ana_Form*>(mainForm.get())) {
        sale->setFinishSale([sale] { sale::TFrm_Satis_Onay::run(*sale); });
        QObject::connect(sale, &sale::TFrm_Ana_Form::closed, &application, &QCoreApplication::quit,
                         Qt::QueuedConnection);
    }
    return application.exec();
}
