/*
 * A dialog that takes a date range and shows the sale screen's totals for it in two grids and a
 * chart. Both datasets run on the shop's list transaction. query checks the boxes, starts that
 * transaction, reopens both datasets through DayEndQuery and then feeds the per-day rows to the
 * chart, so the chart always follows the right-hand grid. Enter is routed through the boxes and
 * buttons rather than to the dialog's default button.
 */
#include "reports/DayEndSummary.h"

#include "core/Clock.h"
#include "data/DataModules.h"
#include "reports/DailyChart.h"
#include "reports/DayEndQuery.h"
#include "ui/CommandButton.h"
#include "ui/DateBox.h"
#include "ui/GridView.h"
#include "ui/Prompts.h"
#include "ui/WindowKeys.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace reports {

namespace {

// Null values and values that are not a Decimal give a default-constructed Decimal, so a missing
// sum does not stop the chart from being filled.
core::Decimal decimalOf(const QVariant& v)
{
    return v.canConvert<core::Decimal>() && !v.isNull() ? v.value<core::Decimal>()
                                                        : core::Decimal();
}

} // namespace

DayEndSummary::DayEndSummary(QWidget* parent)
    : QDialog(parent), perUserRows(data::shop().listTransaction),
      perDayRows(data::shop().listTransaction)
{
    setObjectName(QStringLiteral("dayEndSummary"));
    perUserRows.setObjectName(QStringLiteral("perUserRows"));
    perDayRows.setObjectName(QStringLiteral("perDayRows"));
    // The boxes exist only after buildUi, so it must come before setting them to today and running
    // the first query.
    buildUi();
    const QDate today = core::Clock::today();
    firstDayBox->setValue(today);
    lastDayBox->setValue(today);
    // The dialog opens already filled for today.
    query();
}

// The grids are child widgets, deleted by the QWidget base only after the member datasets are
// destroyed, so without this step they would briefly point at destroyed datasets.
DayEndSummary::~DayEndSummary()
{
    // The grids let go of the datasets before these are closed.
    perUserGrid->setDataset(nullptr);
    perDayGrid->setDataset(nullptr);
}

QWidget* DayEndSummary::create(QWidget* parent)
{
    return new DayEndSummary(parent);
}

void DayEndSummary::buildUi()
{
    setWindowTitle(QStringLiteral("Gün Sonu Özet Rapor"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowMaximizeButtonHint);

    auto* rangeLabel = new QLabel(QStringLiteral("Tarih Aralığı :"), this);
    firstDayBox = new ui::DateBox(ui::DateBox::Kind::Date, this);
    firstDayBox->setObjectName(QStringLiteral("firstDayBox"));
    lastDayBox = new ui::DateBox(ui::DateBox::Kind::Date, this);
    lastDayBox->setObjectName(QStringLiteral("lastDayBox"));
    // The caption names the first box; the second is the range's end.
    rangeLabel->setBuddy(firstDayBox->editor);
    firstDayBox->editor->setAccessibleName(rangeLabel->text());
    lastDayBox->editor->setAccessibleName(QStringLiteral("Tarih Aralığı Sonu"));
    firstDayBox->setFixedWidth(130);
    lastDayBox->setFixedWidth(130);
    queryButton = ui::commandButton(QStringLiteral("Sorgula"), "queryButton", this);
    closeButton = ui::commandButton(QStringLiteral("Kapat"), "closeButton", this);

    auto* top = new QHBoxLayout;
    top->addWidget(rangeLabel);
    top->addWidget(firstDayBox);
    top->addWidget(lastDayBox);
    top->addWidget(queryButton);
    top->addStretch(1);
    top->addWidget(closeButton);

    // Both grids format their money columns with the shop's money format and sum them in the
    // footer.
    const core::NumberFormatItem* money = &data::shop().moneyFormat;
    perUserGrid = new ui::GridView(this);
    perUserGrid->setObjectName(QStringLiteral("perUserGrid"));
    perUserGrid->setAccessibleName(QStringLiteral("Kullanıcı ve Gün Toplamları"));
    perUserGrid->setColumns({
        ui::GridColumn(QStringLiteral("Kullanıcı"), QStringLiteral("KULLANICI")).setWidth(160),
        ui::GridColumn(QStringLiteral("Tarih"), QStringLiteral("TARIH")).setDate().setWidth(90),
        ui::GridColumn(QStringLiteral("Satış"), QStringLiteral("CIKIS_TUTAR"))
            .setFormat(money)
            .setFooterSum()
            .setWidth(110),
        ui::GridColumn(QStringLiteral("İade"), QStringLiteral("GIRIS_TUTAR"))
            .setFormat(money)
            .setFooterSum()
            .setWidth(110),
    });
    perDayGrid = new ui::GridView(this);
    perDayGrid->setObjectName(QStringLiteral("perDayGrid"));
    perDayGrid->setAccessibleName(QStringLiteral("Gün Toplamları"));
    perDayGrid->setColumns({
        ui::GridColumn(QStringLiteral("Tarih"), QStringLiteral("TARIH")).setDate().setWidth(90),
        ui::GridColumn(QStringLiteral("Satış"), QStringLiteral("CIKIS_TUTAR"))
            .setFormat(money)
            .setFooterSum()
            .setWidth(110),
        ui::GridColumn(QStringLiteral("İade"), QStringLiteral("GIRIS_TUTAR"))
            .setFormat(money)
            .setFooterSum()
            .setWidth(110),
    });
    // The lists only show: no editing, whole rows selected, columns fitted to their content.
    for (ui::GridView* grid : {perUserGrid, perDayGrid}) {
        grid->setEditable(false);
        grid->setRowSelect(true);
        grid->setAutoWidth(true);
    }
    perUserGrid->setDataset(&perUserRows);
    perDayGrid->setDataset(&perDayRows);

    chart = new DailyChart(this);

    auto* lists = new QHBoxLayout;
    // The per-user grid gets 4 parts of the width to the per-day grid's 3; the lists get 3 parts
    // of the height to the chart's 2.
    lists->addWidget(perUserGrid, 4);
    lists->addWidget(perDayGrid, 3);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addLayout(lists, 3);
    layout->addWidget(chart, 2);
    resize(900, 620);

    // Tab runs from the first box to the last box and on to Sorgula.
    setTabOrder(firstDayBox, lastDayBox);
    setTabOrder(lastDayBox, queryButton);

    connect(queryButton, &QPushButton::clicked, this, &DayEndSummary::query);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* keys = new ui::WindowKeys(this);
    // For Return and Enter alike: in the first box they move on to the last box, in the last box
    // or on Sorgula they run the query, and on Kapat they close the dialog.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        keys->on(
            key, [this] { lastDayBox->setFocus(); }, firstDayBox->editor);
        keys->on(
            key, [this] { query(); }, lastDayBox->editor);
        keys->on(
            key, [this] { query(); }, queryButton);
        keys->on(
            key, [this] { reject(); }, closeButton);
    }
}

void DayEndSummary::keyPressEvent(QKeyEvent* event)
{
    // Escape closes through reject, as Kapat does.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // Enter belongs to the boxes and buttons above, never to the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    // All other keys go to QDialog as usual.
    QDialog::keyPressEvent(event);
}

void DayEndSummary::query()
{
    for (const auto& [box, caption] : {std::pair{firstDayBox, QStringLiteral("İlk Tarih")},
                                       std::pair{lastDayBox, QStringLiteral("Son Tarih")}}) {
        // checkTyped is given the box's caption; a false result stops before any dataset is
        // touched, so the previous lists stay as they were.
        if (!box->checkTyped(caption))
            return;
    }
    data::shop().listTransaction.start(); // nothing happens when it runs already
    const QDate first = firstDayBox->date();
    const QDate last = lastDayBox->date();
    // Both datasets are reopened on the same dates, and the chart is filled from the per-day one
    // only after it has been reopened.
    DayEndQuery::openPerUser(perUserRows, first, last);
    DayEndQuery::openPerDay(perDayRows, first, last);
    fillChart();
}

void DayEndSummary::fillChart()
{
    // The rows are fetched in full before counting, so the loop below sees every day of the range.
    perDayRows.fetchAll();
    // Field positions are looked up once by name; the rows arrive ordered by date, so the chart's
    // slots run from the first day to the last.
    const int date = perDayRows.fieldIndex(QStringLiteral("TARIH"));
    const int sold = perDayRows.fieldIndex(QStringLiteral("CIKIS_TUTAR"));
    const int back = perDayRows.fieldIndex(QStringLiteral("GIRIS_TUTAR"));
    QList<DailyChart::Day> days;
    for (int row = 0; row < perDayRows.recordCount(); ++row)
        days.append({perDayRows.valueAt(row, date).toDate(),
                     decimalOf(perDayRows.valueAt(row, sold)),
                     decimalOf(perDayRows.valueAt(row, back))});
    chart->setDays(days);
}

} // namespace reports
