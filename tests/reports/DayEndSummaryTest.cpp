// The end-of-day window: both lists with their totals and the chart over
// the fixture's days of sales, returns and a manual stock receipt.
#include "reports/DayEndSummary.h"

#include "app/SaleScreenWiring.h"
#include "data/DataModules.h"
#include "reports/DailyChart.h"
#include "reports/SalesReportQuery.h"
#include "sale/CommandRibbon.h"
#include "sale/SaleScreen.h"
#include "tests/reports/SalesFixture.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/Modal.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/WindowInput.h"
#include "ui/DateBox.h"
#include "ui/GridView.h"

#include <QLineEdit>
#include <QPushButton>

using reports::DayEndSummary;

namespace {

// The column order here sets the order of the "|"-joined fields in each row string that rowsOf
// builds, and the expected rows are written in that order.
const QStringList PerUser = {QStringLiteral("TARIH"), QStringLiteral("KULLANICI"),
                             QStringLiteral("CIKIS_TUTAR"), QStringLiteral("GIRIS_TUTAR")};
// The same date and amount columns without the user, the shape of the per-day list and of
// chartDays().
const QStringList PerDay = {QStringLiteral("TARIH"), QStringLiteral("CIKIS_TUTAR"),
                            QStringLiteral("GIRIS_TUTAR")};

// Formats a grid's footer total with the fixture's own text rule, so totals compare as strings
// such as "1295" or "17.75".
QString sum(const ui::GridView* grid, const char* field)
{
    return SalesFixture::text(QVariant::fromValue(grid->footerSum(QString::fromLatin1(field))));
}

// Builds one "dd.MM|sales|returns" string per chart day, the same shape as the PerDay rows, so a
// chart can be compared with the per-day list directly.
QStringList chartDays(const reports::DailyChart* chart)
{
    QStringList out;
    for (const auto& d : chart->days())
        out << d.date.toString(QStringLiteral("dd.MM")) + QLatin1Char('|') +
                   SalesFixture::text(QVariant::fromValue(d.sales)) + QLatin1Char('|') +
                   SalesFixture::text(QVariant::fromValue(d.returns));
    return out;
}

} // namespace

class DayEndSummaryTest : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init() for every test function and every data row, so each one starts from the
    // same sales data.
    std::unique_ptr<SalesFixture> f;
    std::unique_ptr<testsupport::PromptRecorder> prompts;

    // Showing and activating the window lets key clicks and focus changes reach its editors; the
    // caller owns the window and destroys it at scope end.
    std::unique_ptr<DayEndSummary> openWindow()
    {
        auto w = std::make_unique<DayEndSummary>();
        w->show();
        QApplication::setActiveWindow(w.get());
        return w;
    }

private slots:
    // The fixture must be valid before login; transactions start on the shop data before the
    // prompt recorder is installed.
    void init()
    {
        f = std::make_unique<SalesFixture>();
        QVERIFY2(f->isValid(), qPrintable(f->error()));
        f->login();
        data::shop().startTransactions();
        prompts = std::make_unique<testsupport::PromptRecorder>();
    }
    // The prompt recorder is dropped before the fixture it was recording against.
    void cleanup()
    {
        prompts.reset();
        f.reset();
    }

    // Opened, the window shows today: each cashier who sold or took back
    // today on the left, today on the right, the chart with its one day.
    void opensOnToday()
    {
        // The fixture's "today" is 15.03.2024, so both date boxes open on that day.
        auto w = openWindow();
        QCOMPARE(w->windowTitle(), QStringLiteral("Gün Sonu Özet Rapor"));
        QCOMPARE(w->firstDayBox->editor->text(), QStringLiteral("15.03.2024"));
        QCOMPARE(w->lastDayBox->editor->text(), QStringLiteral("15.03.2024"));
        // The three cashiers of the day appear in name order. Their sums give the per-day row:
        // sales 1239.5 + 20 + 0 = 1259.5, returns 0 + 12.75 + 5 = 17.75.
        QCOMPARE(SalesFixture::rowsOf(w->perUserRows, PerUser),
                 (QStringList{"15.03|Ali O'Brien|1239.5|0", "15.03|Ayşe Yılmaz|20|12.75",
                              "15.03|Canan Öz|0|5"}));
        QCOMPARE(SalesFixture::rowsOf(w->perDayRows, PerDay), QStringList{"15.03|1259.5|17.75"});
        // The grid shows the same three rows, and its date column uses the full dd.MM.yyyy form.
        QCOMPARE(w->perUserGrid->rowCount(), 3);
        QCOMPARE(w->perUserGrid->text(2, QStringLiteral("KULLANICI")), QStringLiteral("Canan Öz"));
        QCOMPARE(w->perUserGrid->text(0, QStringLiteral("TARIH")), QStringLiteral("15.03.2024"));
        // Both lists must carry the same sales total in their footers.
        QCOMPARE(w->perUserGrid->footerText(QStringLiteral("CIKIS_TUTAR")),
                 w->perDayGrid->footerText(QStringLiteral("CIKIS_TUTAR")));
        QCOMPARE(chartDays(w->chart), QStringList{"15.03|1259.5|17.75"});
    }

    // Every accessible node must have a name, each label's buddy must carry the label's name, and
    // the date-range editor must be reachable under exactly one name.
    void readOut()
    {
        auto w = openWindow();
        const QList<accessible::Node> nodes = accessible::nodesOf(w.get());
        const QStringList unnamed = accessible::unnamed(nodes);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
        const QStringList wrong = accessible::buddiesNamedOtherwise(w.get());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        QCOMPARE(accessible::countNamed(nodes, QAccessible::EditableText,
                                        QStringLiteral("Tarih Aralığı :")),
                 1);
    }

    // Each row gives the two date box contents, the expected rows of both lists and the footer
    // totals of sales and returns.
    void query_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("last");
        QTest::addColumn<QStringList>("perUser");
        QTest::addColumn<QStringList>("perDay");
        QTest::addColumn<QString>("sold");
        QTest::addColumn<QString>("returned");

        // By day and then by user; the manual stock receipt never counts.
        QTest::newRow("two days") << "14.03.2024"
                                  << "15.03.2024"
                                  << QStringList{"14.03|Ali O'Brien|25.5|0",
                                                 "14.03|Ayşe Yılmaz|10|0",
                                                 "15.03|Ali O'Brien|1239.5|0",
                                                 "15.03|Ayşe Yılmaz|20|12.75", "15.03|Canan Öz|0|5"}
                                  << QStringList{"14.03|35.5|0", "15.03|1259.5|17.75"} << "1295"
                                  << "17.75";
        QTest::newRow("one day, both ends the same")
            << "13.03.2024"
            << "13.03.2024" << QStringList{"13.03|Ayşe Yılmaz|2.5|0"} << QStringList{"13.03|2.5|0"}
            << "2.5"
            << "0";
        // With the first box empty there is no lower bound: 2.5 + 35.5 + 1259.5 = 1297.5.
        QTest::newRow("an empty box sums every day")
            << ""
            << "14.03.2024"
            << QStringList{"13.03|Ayşe Yılmaz|2.5|0",    "14.03|Ali O'Brien|25.5|0",
                           "14.03|Ayşe Yılmaz|10|0",     "15.03|Ali O'Brien|1239.5|0",
                           "15.03|Ayşe Yılmaz|20|12.75", "15.03|Canan Öz|0|5"}
            << QStringList{"13.03|2.5|0", "14.03|35.5|0", "15.03|1259.5|17.75"} << "1297.5"
            << "17.75";
        // A reversed range is not refused: query() checks that no prompt appears and both lists
        // come out empty with zero totals.
        QTest::newRow("first day after the last")
            << "15.03.2024"
            << "14.03.2024" << QStringList() << QStringList() << "0"
            << "0";
        QTest::newRow("days without sales") << "16.03.2024"
                                            << "31.03.2024" << QStringList() << QStringList() << "0"
                                            << "0";
    }
    void query()
    {
        QFETCH(QString, first);
        QFETCH(QString, last);
        QFETCH(QStringList, perUser);
        QFETCH(QStringList, perDay);
        QFETCH(QString, sold);
        QFETCH(QString, returned);
        auto w = openWindow();
        QVERIFY(QTest::qWaitForWindowActive(w.get()));
        // An empty first box is made by clearing the editor with Delete, not by typing.
        if (first.isEmpty()) {
            w->firstDayBox->setFocus();
            QTest::keyClick(w->firstDayBox->editor, Qt::Key_Delete);
            QVERIFY(w->firstDayBox->isEmpty());
        } else {
            // Dates are typed as digits only, for example "14032024"; the box supplies the dots
            // itself.
            testsupport::typeInto(w->firstDayBox->editor, QString(first).remove('.'));
        }
        testsupport::typeInto(w->lastDayBox->editor, QString(last).remove('.'));
        // Enter in the last box runs "Sorgula".
        QTest::keyClick(w->lastDayBox->editor, Qt::Key_Return);
        // No row of the data table may raise a prompt, including the reversed range and the empty
        // box.
        QVERIFY(prompts->isEmpty());
        QCOMPARE(SalesFixture::rowsOf(w->perUserRows, PerUser), perUser);
        QCOMPARE(SalesFixture::rowsOf(w->perDayRows, PerDay), perDay);
        // Both lists' totals agree, and the chart shows the right list.
        for (const ui::GridView* grid : {w->perUserGrid, w->perDayGrid}) {
            QCOMPARE(sum(grid, "CIKIS_TUTAR"), sold);
            QCOMPARE(sum(grid, "GIRIS_TUTAR"), returned);
        }
        QCOMPARE(chartDays(w->chart), perDay);
    }

    // The day's totals are those of the daily sales report over the same
    // whole days.
    void agreesWithDailyReport()
    {
        // The dates are set directly and the query button is clicked, bypassing keyboard entry.
        auto w = openWindow();
        w->firstDayBox->setValue(QDate(2024, 3, 13));
        w->lastDayBox->setValue(QDate(2024, 3, 15));
        w->queryButton->click();
        db::Dataset& daily = data::shop().reportRows;
        // The daily report is opened over the same three whole days, from 00:00:00 on the 13th to
        // 23:59:59 on the 15th; the third field is left empty.
        reports::SalesReportQuery::openDaily(
            daily, {SalesFixture::at(13, "00:00:00"), SalesFixture::at(15, "23:59:59"), {}});
        // Its TARIH, CIRO and IADE columns line up with the summary's date, sales and returns
        // columns row for row.
        QCOMPARE(SalesFixture::rowsOf(daily, {"TARIH", "CIRO", "IADE"}),
                 SalesFixture::rowsOf(w->perDayRows, PerDay));
        // The summed CIRO column of the daily report must equal the per-user sales total.
        core::Decimal sold;
        const int ciro = daily.fieldIndex(QStringLiteral("CIRO"));
        for (int row = 0; row < daily.recordCount(); ++row)
            sold += daily.valueAt(row, ciro).value<core::Decimal>();
        QCOMPARE(w->perUserGrid->footerSum(QStringLiteral("CIKIS_TUTAR")), sold);
    }

    void badDateIsRefused()
    {
        auto w = openWindow();
        // 30 February does not exist (2024 has 29 days in February), so the query is refused with
        // one prompt.
        testsupport::typeInto(w->firstDayBox->editor, QStringLiteral("30022024"));
        w->queryButton->click();
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().text,
                 QStringLiteral("İlk Tarih geçerli bir tarih değil. Tarihi gg.aa.yyyy biçiminde "
                                "yazınız ya da siliniz."));
        // The lists keep what they showed.
        QCOMPARE(w->perDayGrid->rowCount(), 1);
    }

    void closes_data()
    {
        QTest::addColumn<bool>("byEscape");
        QTest::newRow("Kapat") << false;
        QTest::newRow("Escape") << true;
    }
    void closes()
    {
        QFETCH(bool, byEscape);
        // The window is opened through the sale screen's ribbon command, so the screen must be
        // wired first.
        sale::SaleScreen& screen = f->openSaleScreen();
        app::wireSaleScreen(screen);
        QString title;
        int days = -1;
        // Title and day count are read inside the modal callback, while the window still exists.
        QVERIFY(withModal([&] { screen.ribbon()->trigger(QStringLiteral("dayEndSummary")); },
                          [&](QWidget* w) {
                              auto* window = qobject_cast<DayEndSummary*>(w);
                              QVERIFY(window);
                              title = window->windowTitle();
                              // Opened this way the chart covers only today, one day.
                              days = int(window->chart->days().size());
                              if (byEscape)
                                  QTest::keyClick(window->firstDayBox->editor, Qt::Key_Escape);
                              else
                                  window->closeButton->click();
                              // Both the Kapat button and Escape in a date editor must hide the
                              // window.
                              QVERIFY(!window->isVisible());
                          }));
        QCOMPARE(title, QStringLiteral("Gün Sonu Özet Rapor"));
        QCOMPARE(days, 1);
    }

    // scaleTop returns the chart's upper bound for the largest value: a value exactly on a step
    // stays, 1259.5 rises to 2000, 0.3 to 0.5 and 7000 to 10000, and zero gives 1 so the scale is
    // never zero high.
    void scaleTop_data()
    {
        QTest::addColumn<double>("largest");
        QTest::addColumn<double>("top");
        QTest::newRow("nothing") << 0.0 << 1.0;
        QTest::newRow("exactly a step") << 2500.0 << 2500.0;
        QTest::newRow("just above a step") << 1259.5 << 2000.0;
        QTest::newRow("below one") << 0.3 << 0.5;
        QTest::newRow("up to the next power") << 7000.0 << 10000.0;
    }
    void scaleTop()
    {
        QFETCH(double, largest);
        QFETCH(double, top);
        QCOMPARE(reports::DailyChart::scaleTop(largest), top);
    }
};

QTEST_MAIN(DayEndSummaryTest)
#include "DayEndSummaryTest.moc"
