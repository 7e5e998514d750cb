// The two sales reports: their statements as returned rows, the range
// dialog, and the shipped definitions laid out and read back from PDF.
#include "app/SaleScreenWiring.h"
#include "data/DataModules.h"
#include "report/Engine.h"
#include "report/PdfExporter.h"
#include "reports/SalesReportDialog.h"
#include "reports/SalesReportQuery.h"
#include "sale/CommandRibbon.h"
#include "sale/SaleScreen.h"
#include "tests/reports/SalesFixture.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/Modal.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/WindowInput.h"
#include "ui/DateBox.h"

#include <QCalendarWidget>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>

using reports::SalesReportDialog;
using reports::SalesReportQuery;
using Report = SalesReportDialog::Report;

namespace {

// The four columns the daily statement is compared on, in the order the rows of dailyRows_data are
// written: day, cost, sales and returns.
const QStringList DailyColumns = {QStringLiteral("TARIH"), QStringLiteral("MALIYET"),
                                  QStringLiteral("CIRO"), QStringLiteral("IADE")};

// A PDF's lines with their runs of blanks made single, empty ones dropped.
QStringList lines(const QString& text)
{
    // pdftotext with -layout pads columns with runs of blanks, so each line is collapsed to single
    // spaces and trimmed before the tests match it against whole expected lines.
    QStringList out;
    for (const QString& l : text.split(QLatin1Char('\n'))) {
        const QString s = l.simplified();
        if (!s.isEmpty())
            out << s;
    }
    return out;
}

} // namespace

// Each test gets a fresh SalesFixture from init, whose clock stands at 15.03.2024 14:30:05, so
// dialogs open with that moment as the end of their range.
class SalesReportTest : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init and released in cleanup, so no stock movement or login carries over from one
    // test to the next.
    std::unique_ptr<SalesFixture> f;
    // Catches the dialog's prompts; tests check it is empty, or count its entries and read the
    // last one's text.
    std::unique_ptr<testsupport::PromptRecorder> prompts;
    // Lives as long as the test object, so the PDFs of all tests share one directory; each test
    // overwrites rapor1.pdf because previews restarts at zero.
    QTemporaryDir out;
    // What the preview was given: how often, the layout's error and the
    // PDF it was written to.
    int previews = 0;
    // Receives the layout's error, with any PDF writing error appended; empty means the report was
    // laid out and written.
    QString previewError;
    // Holds a %1 that the preview handler fills with the preview's count, so the first preview of
    // a test goes to rapor1.pdf.
    QString pdfPath;

    // Every statement and bound-dataset check goes through this shared data module instead of a
    // copy.
    data::ShopData& shop() { return data::shop(); }

    // Shows the dialog and makes it the active window so key clicks and focus checks reach it; the
    // dialog is destroyed when the returned pointer leaves the test.
    std::unique_ptr<SalesReportDialog> openDialog(Report report)
    {
        auto d = std::make_unique<SalesReportDialog>(report);
        d->show();
        QApplication::setActiveWindow(d.get());
        return d;
    }

private slots:
    void init()
    {
        // A fixture that failed to set up stops the test here with its error, before any login or
        // transaction is tried.
        f = std::make_unique<SalesFixture>();
        QVERIFY2(f->isValid(), qPrintable(f->error()));
        f->login();
        shop().startTransactions();
        // Created after the fixture and released before it in cleanup.
        prompts = std::make_unique<testsupport::PromptRecorder>();
        previews = 0;
        previewError.clear();
        pdfPath = out.filePath(QStringLiteral("rapor%1.pdf"));
        // Replaces the preview so no window is shown: each report the dialog runs is laid out,
        // written to its own numbered PDF and counted; the handler reports only the layout's
        // success, while writing errors go into previewError.
        data::reports().setPreviewHandler([this](report::Engine& engine) {
            ++previews;
            const report::LayoutResult r = engine.prepare();
            previewError = r.error;
            const QString path = pdfPath.arg(previews);
            QString error;
            if (!report::PdfExporter::write(r.list, path, &error))
                previewError += error;
            return r.ok();
        });
    }
    void cleanup()
    {
        // The recorder goes before the fixture, the reverse of their creation in init.
        prompts.reset();
        f.reset();
    }

    // ---- The statements --------------------------------------------------

    void dailyRows_data()
    {
        // Both ends are whole moments, date and time to the second, so the cases can test
        // boundaries one second apart.
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QString>("user");
        // Cost is the purchase price times quantity for every till line, sales add the amounts
        // going out and returns those coming in.
        QTest::addColumn<QStringList>("rows"); // TARIH|MALIYET|CIRO|IADE

        // Only the till's lines: the stock receipt of 15.03 is never
        // counted; returns add their cost like sales, at today's price.
        QTest::newRow("two days, everybody")
            << SalesFixture::at(14, "00:00:00") << SalesFixture::at(15, "14:30:05") << QString()
            << QStringList{"14.03|24|35.5|0", "15.03|924|1254.5|17.75"};
        // S1 at exactly 09:00:00 and S3 at exactly 00:00:00 are both counted, so both ends are
        // inclusive; 15.03 then holds only S3: 900 cost, 1234.5 sales.
        QTest::newRow("both ends included")
            << SalesFixture::at(14, "09:00:00") << SalesFixture::at(15, "00:00:00") << QString()
            << QStringList{"14.03|24|35.5|0", "15.03|900|1234.5|0"};
        // Moving each end one second inward drops S1 and S7: 14.03 keeps S2 alone (18 | 25.5) and
        // 15.03 loses S7's 3 cost and 5 sales, giving 921 | 1249.5.
        QTest::newRow("a second inside both ends")
            << SalesFixture::at(14, "09:00:01") << SalesFixture::at(15, "14:30:04") << QString()
            << QStringList{"14.03|18|25.5|0", "15.03|921|1249.5|17.75"};
        // Only S0 at 23:59:59 falls in, giving one row of 1 × 1.5 cost and 2.5 sales; rows are
        // grouped by calendar day, not by the range's start.
        QTest::newRow("across midnight")
            << SalesFixture::at(13, "23:59:59") << SalesFixture::at(14, "00:00:00") << QString()
            << QStringList{"13.03|1.5|2.5|0"};
        // For Ayşe on 15.03: cost S4 9 + S5 9 + S8 3 = 21, sales S5 15 + S8 5 = 20, returns S4
        // 12.75; S8 counts because the range runs to 23:59:59.
        QTest::newRow("one cashier")
            << SalesFixture::at(14, "00:00:00") << SalesFixture::at(15, "23:59:59")
            << SalesFixture::ayse() << QStringList{"14.03|6|10|0", "15.03|21|20|12.75"};
        QTest::newRow("a name with an apostrophe matches itself")
            << SalesFixture::at(14, "00:00:00") << SalesFixture::at(15, "23:59:59")
            << SalesFixture::ali() << QStringList{"14.03|18|25.5|0", "15.03|903|1239.5|0"};
        // "Ali O" is the start of "Ali O'Brien" and sold nothing, so an empty result shows the
        // user is matched whole, not as a prefix, even over the whole month.
        QTest::newRow("a name that is the start of another")
            << SalesFixture::at(1, "00:00:00") << SalesFixture::at(31, "23:59:59")
            << QStringLiteral("Ali O") << QStringList();
        // Canan's only line is the return S6: 2 × 1.5 = 3 cost, no sales, 5 returned.
        QTest::newRow("only returns")
            << SalesFixture::at(15, "00:00:00") << SalesFixture::at(15, "23:59:59")
            << SalesFixture::canan() << QStringList{"15.03|3|0|5"};
        QTest::newRow("a day without lines has no row")
            << SalesFixture::at(16, "00:00:00") << SalesFixture::at(16, "23:59:59") << QString()
            << QStringList();
        // A reversed range gives no rows rather than being swapped.
        QTest::newRow("start after end")
            << SalesFixture::at(15, "23:59:59") << SalesFixture::at(14, "00:00:00") << QString()
            << QStringList();
    }
    // Opens the statement on the shared dataset and compares it through rowsOf, which fetches
    // every row before reading them.
    void dailyRows()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QString, user);
        QFETCH(QStringList, rows);
        SalesReportQuery::openDaily(shop().reportRows, {from, to, user});
        QCOMPARE(SalesFixture::rowsOf(shop().reportRows, DailyColumns), rows);
    }

    void detailRows_data()
    {
        QTest::addColumn<QDateTime>("from");
        QTest::addColumn<QDateTime>("to");
        QTest::addColumn<QString>("user");
        // CIRO carries outgoing amounts and IADE incoming ones, so a return and the stock receipt
        // G1 show 0 in CIRO and their amount in IADE.
        QTest::addColumn<QStringList>("rows"); // EVRAK_NO|ISLEM_YERI|CIRO|IADE|BARKOD|STOK_ADI

        // Every origin, by day and then by key.
        QTest::newRow("two days, everybody")
            << SalesFixture::at(14, "00:00:00") << SalesFixture::at(15, "14:30:05") << QString()
            << QStringList{"S1|2|10|0|8690000000011|Elma",
                           "S2|2|25.5|0|8690000000028|Süt",
                           "S3|2|1234.5|0|8690000000042|Peynir",
                           "S4|2|0|12.75|8690000000028|Süt",
                           "S5|2|15|0|ABC123|Ekmek",
                           "G1|1|0|250|8690000000011|Elma",
                           "S6|2|0|5|8690000000011|Elma",
                           "S7|2|5|0|8690000000011|Elma"};
        // S0 and S1 sit exactly on the two ends and both appear.
        QTest::newRow("across midnight, both ends included")
            << SalesFixture::at(13, "23:59:59") << SalesFixture::at(14, "09:00:00") << QString()
            << QStringList{"S0|2|2.5|0|8690000000011|Elma", "S1|2|10|0|8690000000011|Elma"};
        // Over the whole month Ali has S2, S3 and S7, the last at the clock's moment; none of Ali
        // O's rows can appear since that user sold nothing.
        QTest::newRow("a name with an apostrophe matches itself")
            << SalesFixture::at(1, "00:00:00") << SalesFixture::at(31, "23:59:59")
            << SalesFixture::ali()
            << QStringList{"S2|2|25.5|0|8690000000028|Süt", "S3|2|1234.5|0|8690000000042|Peynir",
                           "S7|2|5|0|8690000000011|Elma"};
        QTest::newRow("a name that is the start of another")
            << SalesFixture::at(1, "00:00:00") << SalesFixture::at(31, "23:59:59")
            << QStringLiteral("Ali O") << QStringList();
    }
    void detailRows()
    {
        QFETCH(QDateTime, from);
        QFETCH(QDateTime, to);
        QFETCH(QString, user);
        QFETCH(QStringList, rows);
        // The detail statement has its own dataset, apart from the daily one used by dailyRows.
        db::Dataset& ds = shop().reportDetailRows;
        SalesReportQuery::openDetail(ds, {from, to, user});
        QCOMPARE(SalesFixture::rowsOf(
                     ds, {"EVRAK_NO", "ISLEM_YERI", "CIRO", "IADE", "BARKOD", "STOK_ADI"}),
                 rows);
        // Every column of the movements first, then the report's own.
        QStringList names;
        // Column order matters to the detailed report definition: the fifteen movement columns
        // come first, then the four the statement adds.
        for (const db::Column& c : ds.columns())
            names << c.name;
        QCOMPARE(names.mid(0, 15),
                 (QStringList{"ID", "STOK_ID", "MIKTAR", "GIRIS_CIKIS", "TARIH", "SAAT", "GIRIS",
                              "CIKIS", "FIYAT", "TUTAR", "GIRIS_TUTAR", "CIKIS_TUTAR", "EVRAK_NO",
                              "ISLEM_YERI", "KULLANICI"}));
        QCOMPARE(names.mid(15), (QStringList{"CIRO", "IADE", "BARKOD", "STOK_ADI"}));
    }

    // ---- The dialog ------------------------------------------------------

    void opening_data()
    {
        QTest::addColumn<Report>("report");
        QTest::addColumn<QString>("caption");
        // The two reports share one dialog class; only the caption tells them apart here.
        QTest::newRow("daily") << Report::Daily << QStringLiteral("Rapor İşlemi");
        QTest::newRow("detailed") << Report::Detailed << QStringLiteral("Raporlar");
    }
    void opening()
    {
        QFETCH(Report, report);
        QFETCH(QString, caption);
        auto d = openDialog(report);
        QCOMPARE(d->windowTitle(), caption);
        // Neither maximize nor minimize is offered.
        QVERIFY(!(d->windowFlags() & Qt::WindowMaximizeButtonHint));
        QVERIFY(!(d->windowFlags() & Qt::WindowMinimizeButtonHint));
        // Today from midnight to the moment of opening.
        QCOMPARE(d->startBox->editor->text(), QStringLiteral("15.03.2024 00:00:00"));
        QCOMPARE(d->endBox->editor->text(), QStringLiteral("15.03.2024 14:30:05"));
        QCOMPARE(d->range().from, SalesFixture::at(15, "00:00:00"));
        QCOMPARE(d->range().to, SalesFixture::at(15, "14:30:05"));
        // Every user's full name, none chosen.
        const QStringList users = testsupport::itemsOf(d->userBox);
        for (const QString& name :
             {SalesFixture::ayse(), SalesFixture::ali(), SalesFixture::canan()})
            QVERIFY2(users.contains(name), qPrintable(name));
        // -1 means no user is chosen, and an empty user in the range means all cashiers.
        QCOMPARE(d->userBox->currentIndex(), -1);
        QVERIFY(d->range().user.isEmpty());
        QCOMPARE(d->reportButton->text(), QStringLiteral("Raporla"));
        QCOMPARE(d->cancelButton->text(), QStringLiteral("İptal"));
    }

    // Every box is read out by its caption, every button by its text.
    void readOut()
    {
        // Checks that no accessible node lacks a name, that no label's name disagrees with its
        // buddy's, and that the start box and user box each appear exactly once under their
        // captions.
        auto d = openDialog(Report::Daily);
        const QList<accessible::Node> nodes = accessible::nodesOf(d.get());
        const QStringList unnamed = accessible::unnamed(nodes);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
        const QStringList wrong = accessible::buddiesNamedOtherwise(d.get());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        QCOMPARE(accessible::countNamed(nodes, QAccessible::EditableText,
                                        QStringLiteral("Başlangıç Tarihi :")),
                 1);
        QCOMPARE(
            accessible::countNamed(nodes, QAccessible::ComboBox, QStringLiteral("Kullanıcı :")), 1);
    }

    void keys()
    {
        // Key clicks need the window to be active first, or the focus checks below would see no
        // focus widget.
        auto d = openDialog(Report::Daily);
        QVERIFY(QTest::qWaitForWindowActive(d.get()));
        d->startBox->setFocus();
        // Enter moves on as Tab does and never closes the dialog.
        QTest::keyClick(d->startBox->editor, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d->endBox->editor);
        QTest::keyClick(d->endBox->editor, Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d->userBox);
        testsupport::choose(d->userBox, SalesFixture::ali());
        QCOMPARE(d->range().user, SalesFixture::ali());
        // Delete clears the user and the start, not the end box.
        QTest::keyClick(d->userBox, Qt::Key_Delete);
        QCOMPARE(d->userBox->currentIndex(), -1);
        // The cursor is put at the end of the end box before Delete, and the box must still hold a
        // value afterwards.
        QTest::keyClick(d->endBox->editor, Qt::Key_End);
        QTest::keyClick(d->endBox->editor, Qt::Key_Delete);
        QVERIFY(!d->endBox->isEmpty());
        QTest::keyClick(d->startBox->editor, Qt::Key_Delete);
        QVERIFY(d->startBox->isEmpty());
        QVERIFY(d->isVisible());
        // None of these keys ran a report.
        QCOMPARE(previews, 0);
    }

    void calendarButtons()
    {
        auto d = openDialog(Report::Daily);
        ui::DateBox* box = d->startBox;
        // Each button below is pressed with the calendar shown; clear also closes the popup.
        box->showCalendar();
        QVERIFY(box->calendarPopup()->isVisible());
        box->clearButton->click();
        QVERIFY(box->isEmpty());
        QVERIFY(!box->calendarPopup()->isVisible());
        box->showCalendar();
        // Now gives the clock's full moment, today gives the same day at midnight.
        box->nowButton->click();
        QCOMPARE(box->value(), QVariant(SalesFixture::at(15, "14:30:05")));
        box->showCalendar();
        box->todayButton->click();
        QCOMPARE(box->value(), QVariant(SalesFixture::at(15, "00:00:00")));
        // A day picked keeps the time the box shows.
        box->setValue(SalesFixture::at(15, "08:15:00"));
        box->showCalendar();
        // Clicking 2 March changes only the date and keeps the box's 08:15:00.
        emit box->calendar->clicked(QDate(2024, 3, 2));
        QCOMPARE(box->value(), QVariant(SalesFixture::at(2, "08:15:00")));
    }

    void emptyBoxClosesWithoutReport_data()
    {
        QTest::addColumn<bool>("emptyStart");
        QTest::newRow("start") << true;
        QTest::newRow("end") << false;
    }
    void emptyBoxClosesWithoutReport()
    {
        QFETCH(bool, emptyStart);
        auto d = openDialog(Report::Daily);
        (emptyStart ? d->startBox : d->endBox)->clear();
        // Closed beforehand so that it still being inactive afterwards shows the dialog never
        // opened the statement.
        shop().reportRows.close();
        d->reportButton->click();
        QCOMPARE(d->result(), int(QDialog::Accepted));
        QVERIFY(!d->isVisible());
        QCOMPARE(previews, 0);
        QVERIFY(prompts->isEmpty());
        QVERIFY(!shop().reportRows.isActive());
    }

    void badDateIsNotTakenForEmpty()
    {
        auto d = openDialog(Report::Detailed);
        // 31 February is no date, so the box is neither empty nor valid; unlike an empty box, this
        // keeps the dialog open with one prompt and no report.
        testsupport::typeInto(d->startBox->editor, QStringLiteral("31022024000000"));
        QVERIFY(!d->startBox->isValid());
        d->reportButton->click();
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().text,
                 QStringLiteral("Başlangıç Tarihi geçerli bir tarih değil. Tarihi gg.aa.yyyy "
                                "ss:dd:ss biçiminde yazınız ya da siliniz."));
        QVERIFY(d->isVisible());
        QCOMPARE(previews, 0);
    }

    // ---- The reports as printed -------------------------------------------

    void dailyReport()
    {
        auto d = openDialog(Report::Daily);
        // Only the start is set; the end stays at the opening moment, which shows in the range
        // line of the PDF.
        d->startBox->setValue(SalesFixture::at(14, "00:00:00"));
        d->reportButton->click();
        QCOMPARE(previews, 1);
        QVERIFY2(previewError.isEmpty(), qPrintable(previewError));
        QVERIFY(!d->isVisible());
        // The daily definition reads its rows and company header through these two dataset names.
        QCOMPARE(data::reports().boundDataset(QStringLiteral("Fr_Rapor")), &shop().reportRows);
        QCOMPARE(data::reports().boundDataset(QStringLiteral("Fr_Firma")),
                 &data::company().companies);
        const QStringList text = lines(pdfText(pdfPath.arg(1)));
        QVERIFY(text.value(0).startsWith(QStringLiteral("Merkez Mağaza")));
        // Totals add both days: cost 24 + 924 = 948, sales 35.5 + 1254.5 = 1290, and net is sales
        // less returns, 1254.5 − 17.75 = 1236.75; amounts use a comma for decimals and a point for
        // thousands.
        const QStringList expected = {
            "GÜNLÜK SATIŞ RAPORU",
            "Tarih Aralığı: 14.03.2024 00:00:00 - 15.03.2024 14:30:05 Kullanıcı: Tüm Kullanıcılar",
            "Tarih Maliyet Satış İade Net Satış",
            "14.03.2024 24,00 35,50 0,00 35,50",
            "15.03.2024 924,00 1.254,50 17,75 1.236,75",
            "Dönem Toplamı 948,00 1.290,00 17,75 1.272,25",
        };
        for (const QString& line : expected)
            QVERIFY2(text.contains(line), qPrintable(line + "\n---\n" + text.join('\n')));
        // Everything fits on one page.
        QVERIFY2(text.last().endsWith(QStringLiteral("Sayfa 1 / 1")), qPrintable(text.last()));
    }

    void detailedReportForOneCashier()
    {
        auto d = openDialog(Report::Detailed);
        d->startBox->setValue(SalesFixture::at(14, "00:00:00"));
        testsupport::choose(d->userBox, SalesFixture::ali());
        d->reportButton->click();
        QCOMPARE(previews, 1);
        QVERIFY2(previewError.isEmpty(), qPrintable(previewError));
        // The detailed definition binds under different names from the daily one.
        QCOMPARE(data::reports().boundDataset(QStringLiteral("R1")), &shop().reportDetailRows);
        QCOMPARE(data::reports().boundDataset(QStringLiteral("F1")), &data::company().companies);
        const QStringList text = lines(pdfText(pdfPath.arg(1)));
        // Grouped by day, with day totals and a grand total.
        const QStringList expected = {
            "DETAYLI GÜNLÜK SATIŞ RAPORU",
            "Tarih Aralığı: 14.03.2024 00:00:00 - 15.03.2024 14:30:05 Kullanıcı: Ali O'Brien",
            "Tarih Saat Evrak No Barkod Ürün Adı Miktar Fiyat Satış İade",
            "14.03.2024",
            "14.03.2024 23:59:59 S2 8690000000028 Süt 2 12,75 25,50 0,00",
            "14.03.2024 Toplamı 25,50 0,00",
            "15.03.2024",
            "15.03.2024 00:00:00 S3 8690000000042 Peynir 1 1.234,50 1.234,50 0,00",
            "15.03.2024 14:30:05 S7 8690000000011 Elma 2 2,50 5,00 0,00",
            "15.03.2024 Toplamı 1.239,50 0,00",
            "Genel Toplam 1.265,00 0,00",
        };
        // Only lines equal to an expected one are kept, so other page text is ignored while the
        // order of the expected lines is still checked; Ali's grand total is 25.5 + 1239.5 = 1265.
        QStringList got;
        for (const QString& l : text) {
            if (expected.contains(l))
                got << l;
        }
        QCOMPARE(got, expected);
    }

    // A day with no movements still goes through the preview, with zero totals and a notice line.
    void emptyResultStillPrints()
    {
        auto d = openDialog(Report::Daily);
        d->startBox->setValue(SalesFixture::at(16, "00:00:00"));
        d->endBox->setValue(SalesFixture::at(16, "23:59:59"));
        d->reportButton->click();
        QCOMPARE(previews, 1);
        QVERIFY2(previewError.isEmpty(), qPrintable(previewError));
        const QStringList text = lines(pdfText(pdfPath.arg(1)));
        QVERIFY(text.contains(QStringLiteral("Dönem Toplamı 0,00 0,00 0,00 0,00")));
        QVERIFY(text.contains(QStringLiteral("Bu tarih aralığında satış ekranından kayıt yok.")));
    }

    // Opened and confirmed at once, a sale rung up after the moment of
    // opening is not in the report.
    void rangeEndsAtOpening()
    {
        // Started from 15.03 at midnight and ended at 14:30:05, the range takes S3 through S7 with
        // G1 between them, while S8, a second later, is left out.
        auto d = openDialog(Report::Detailed);
        d->reportButton->click();
        QCOMPARE(previews, 1);
        const QStringList docs =
            SalesFixture::rowsOf(shop().reportDetailRows, {QStringLiteral("EVRAK_NO")});
        QCOMPARE(docs, (QStringList{"S3", "S4", "S5", "G1", "S6", "S7"}));
    }

    void ribbonOpensTheDialogs_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("caption");
        QTest::newRow("daily") << "dailySales" << QStringLiteral("Rapor İşlemi");
        QTest::newRow("detailed") << "dailySalesDetail" << QStringLiteral("Raporlar");
    }
    void ribbonOpensTheDialogs()
    {
        QFETCH(QString, id);
        QFETCH(QString, caption);
        // The ribbon's dialog commands work only after the screen is wired.
        sale::SaleScreen& screen = f->openSaleScreen();
        app::wireSaleScreen(screen);
        QString title;
        // The second lambda handles the dialog the command opens, keeping its caption and
        // rejecting it, so no preview is run.
        QVERIFY(withModal([&] { screen.ribbon()->trigger(id); },
                          [&](QWidget* w) {
                              title = w->windowTitle();
                              static_cast<QDialog*>(w)->reject();
                          }));
        QCOMPARE(title, caption);
        QCOMPARE(previews, 0);
    }
};

// QtTest runs each private slot as a test, with init before and cleanup after each one, and each
// _data slot feeding the rows of its test.
QTEST_MAIN(SalesReportTest)
#include "SalesReportTest.moc"
