// A day at the till by two cashiers, sales and a return rung up through the
// sale screen and its payment dialog, and then the owner's evening: the
// end-of-day window and the daily report agree with what was rung up.
#include "data/DataModules.h"
#include "report/Engine.h"
#include "report/PdfExporter.h"
#include "reports/DailyChart.h"
#include "reports/DayEndSummary.h"
#include "reports/SalesReportDialog.h"
#include "sale/PaymentDialog.h"
#include "sale/SaleScreen.h"
#include "tests/reports/SalesFixture.h"
#include "tests/support/PromptRecorder.h"
#include "ui/GridView.h"

#include <QPushButton>
#include <QTemporaryDir>

namespace {

// The per-user columns compared, in this order: user, amount out, amount in. The expected rows
// join them with "|".
const QStringList PerUser = {QStringLiteral("KULLANICI"), QStringLiteral("CIKIS_TUTAR"),
                             QStringLiteral("GIRIS_TUTAR")};

} // namespace

class TillDayTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TillFixture> till;
    std::unique_ptr<testsupport::PromptRecorder> prompts;

    // The cashier at the till from now on, as the login leaves the user list.
    void cashier(const QString& name)
    {
        QVERIFY(data::company().users.locate(QStringLiteral("KULLANICI_ADI"), name));
    }
    // Rings up one receipt. The screen is switched to return mode only when it is not already in
    // the wanted mode, each code is scanned and the payment dialog completes the sale. The screen
    // is always left in sale mode, so the next call starts from the same state.
    void sell(const QStringList& codes, bool asReturn)
    {
        sale::SaleScreen& s = till->screen();
        if (asReturn != s.isReturnMode())
            s.toggleReturnMode();
        for (const QString& code : codes)
            till->scan(code);
        // Held in a QPointer, so the delete below does nothing if the dialog was already destroyed
        // while completing.
        QPointer<sale::PaymentDialog> d = sale::PaymentDialog::create(s, &s);
        d->show();
        d->complete();
        delete d;
        // Leaving return mode keeps the next receipt from being rung up as a return.
        if (s.isReturnMode())
            s.toggleReturnMode();
    }

private slots:
    void init()
    {
        till = std::make_unique<TillFixture>();
        QVERIFY2(till->isValid(), qPrintable(till->error()));
        prompts = std::make_unique<testsupport::PromptRecorder>();
    }
    void cleanup()
    {
        prompts.reset();
        till.reset();
    }

    void eveningAfterADayAtTheTill()
    {
        till->addUser(QStringLiteral("Zeynep Kaya"), QStringLiteral("False"));
        till->addUser(QStringLiteral("Ali O'Brien"), QStringLiteral("False"));
        till->login(QStringLiteral("Zeynep Kaya"));
        till->openSaleScreen();
        sell({fixture::Elma, fixture::Sut, fixture::Sut}, false); // 28.00
        cashier(QStringLiteral("Ali O'Brien"));
        sell({fixture::Peynir, fixture::Ekmek}, false); // 1239.50
        sell({fixture::Ekmek}, true);                   // 5.00 back
        cashier(QStringLiteral("Zeynep Kaya"));
        sell({fixture::Elma}, true); // 2.50 back
        QVERIFY(prompts->isEmpty());

        // The end-of-day window of the day.
        reports::DayEndSummary summary;
        // Zeynep sold 28.00 and took back 2.50; Ali sold 1239.50 and took back 5.00.
        QCOMPARE(SalesFixture::rowsOf(summary.perUserRows, PerUser),
                 (QStringList{"Ali O'Brien|1239.5|5", "Zeynep Kaya|28|2.5"}));
        // 28 + 1239.5 = 1267.5 sold in all.
        QCOMPARE(SalesFixture::text(QVariant::fromValue(
                     summary.perDayGrid->footerSum(QStringLiteral("CIKIS_TUTAR")))),
                 QStringLiteral("1267.5"));
        // 5 + 2.5 = 7.5 returned in all.
        QCOMPARE(SalesFixture::text(QVariant::fromValue(
                     summary.perUserGrid->footerSum(QStringLiteral("GIRIS_TUTAR")))),
                 QStringLiteral("7.5"));
        // All four receipts fall on one day, so the chart holds a single day.
        QCOMPARE(summary.chart->days().size(), qsizetype(1));

        // The daily report, printed to PDF, says the same.
        QTemporaryDir out;
        const QString pdf = out.filePath(QStringLiteral("gunluk.pdf"));
        // It starts non-empty, so the check below fails if the preview handler is never called.
        QString error = QStringLiteral("no preview");
        // Instead of showing a preview, the handler lays the report out and writes it to the PDF.
        // It returns false if writing fails or the layout is not ok.
        data::reports().setPreviewHandler([&](report::Engine& engine) {
            const report::LayoutResult r = engine.prepare();
            error = r.error;
            return report::PdfExporter::write(r.list, pdf) && r.ok();
        });
        reports::SalesReportDialog daily(reports::SalesReportDialog::Report::Daily);
        daily.reportButton->click();
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QString text = pdfText(pdf).simplified();
        // The day's row holds the same totals in Turkish format: 1.267,50 sold, 7,50 returned and
        // 1267.50 − 7.50 = 1.260,00 net.
        QVERIFY2(text.contains(QStringLiteral("15.03.2024 0,00 1.267,50 7,50 1.260,00")),
                 qPrintable(text));
    }
};

QTEST_MAIN(TillDayTest)
#include "TillDayTest.moc"
