/*
 * A fixed-size dialog with three tabs: cash income lines, cash expense lines, and cash movements
 * with a running balance. Each tab's page has period buttons and two date boxes, commands and a
 * grid over one of the shop's shared datasets. The period in m_period is shared by all pages:
 * typing into one date box mirrors the text into the others. Showing a tab resets the period to
 * today and rereads that tab's list. Line commands go through CashLineEditor and CashEntryDialog,
 * which rereads the list after a save, and the print commands bind the listed rows to the report
 * engine.
 */
#include "cash/CashBook.h"

#include "core/Clock.h"
#include "data/CashLineEditor.h"
#include "data/CashStatements.h"
#include "data/DataModules.h"
#include "data/DatasetRowsReportSource.h"
#include "db/Dataset.h"
#include "report-ui/ReportRunner.h"
#include "ui/Caption.h"
#include "ui/CommandButton.h"
#include "ui/DateBox.h"
#include "ui/GridView.h"
#include "ui/Prompts.h"

#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace cash {

// Points at the open window; it is set in the constructor and cleared only by the window it points
// at.
CashBook* CashBook::instance = nullptr;

namespace {

using Pin = ui::GridColumn::Pin;
using Span = data::CashPeriod::Span;

const QString NotFound = QStringLiteral("Kayıt bulunamadı !");
const QString IdField = QStringLiteral("ID");
const QString FilterHint = QStringLiteral("Arama ve filtreleme için tıklayınız..");
const QString CountPattern = QStringLiteral("Satır :, 0");

int kindOf(int tab)
{
    // Only the expense tab maps to the expense kind; any other tab, the movements tab included,
    // maps to income, so callers return early on movements.
    return tab == CashBook::ExpenseTab ? data::CashStatements::Expense
                                       : data::CashStatements::Income;
}

// amountField selects GELIR for income or GIDER for expense; the amount column sums it in the
// footer.
QList<ui::GridColumn> lineColumns(const QString& amountField)
{
    const core::NumberFormatItem* money = &data::shop().moneyFormat;
    return {
        ui::GridColumn(QStringLiteral("Makbuz Tarihi"), QStringLiteral("TARIH"))
            .setDate()
            .setPinned(Pin::Left)
            .setSortable()
            .setFooterCount(CountPattern),
        ui::GridColumn(QStringLiteral("Evrak No"), QStringLiteral("EVRAK_NO"))
            .setPinned(Pin::Left)
            .setSortable()
            .setWidth(120),
        ui::GridColumn(QStringLiteral("İzahat(Açıklama)"), QStringLiteral("ACIKLAMA"))
            .setSortable()
            .setWidth(420),
        ui::GridColumn(QStringLiteral("Tutar"), amountField)
            .setFormat(money)
            .setPinned(Pin::Right)
            .setSortable()
            .setWidth(130)
            .setFooterSum(),
    };
}

QList<ui::GridColumn> movementColumns()
{
    const core::NumberFormatItem* money = &data::shop().moneyFormat;
    // The balance column's footer is custom and is filled by the handler connected in buildPage.
    return {
        ui::GridColumn(QStringLiteral("Makbuz Tarihi"), QStringLiteral("TARIH"))
            .setDate()
            .setPinned(Pin::Left)
            .setSortable()
            .setFooterCount(CountPattern),
        ui::GridColumn(QStringLiteral("Evrak No"), QStringLiteral("EVRAK_NO"))
            .setPinned(Pin::Left)
            .setSortable()
            .setWidth(110),
        ui::GridColumn(QStringLiteral("İşlem Yeri"), QStringLiteral("ISLEM_YERI"))
            .setCodes({{1, QStringLiteral("Kasa")}, {2, QStringLiteral("Vantiro")}})
            .setSortable()
            .setWidth(90),
        ui::GridColumn(QStringLiteral("Gelir/Gider"), QStringLiteral("GELIR_GIDER"))
            .setCodes({{1, QStringLiteral("GELİR")}, {2, QStringLiteral("GİDER")}})
            .setSortable()
            .setWidth(90),
        ui::GridColumn(QStringLiteral("İzahat(Açıklama)"), QStringLiteral("ACIKLAMA"))
            .setSortable()
            .setWidth(300),
        ui::GridColumn(QStringLiteral("Giren"), QStringLiteral("GELIR"))
            .setFormat(money)
            .setPinned(Pin::Right)
            .setSortable()
            .setWidth(110)
            .setFooterSum(),
        ui::GridColumn(QStringLiteral("Çıkan"), QStringLiteral("GIDER"))
            .setFormat(money)
            .setPinned(Pin::Right)
            .setSortable()
            .setWidth(110)
            .setFooterSum(),
        ui::GridColumn(QStringLiteral("Bakiye"), QStringLiteral("BAKIYE"))
            .setFormat(money)
            .setPinned(Pin::Right)
            .setSortable()
            .setWidth(120)
            .setFooterCustom(),
    };
}

// A drop-down button whose menu opens on a click anywhere on it.
QToolButton* menuButton(const QString& caption, const char* name, QWidget* parent)
{
    auto* b = new QToolButton(parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setText(caption);
    b->setAccessibleName(caption);
    // With InstantPopup a click anywhere on the button opens the menu rather than running a
    // default action.
    b->setPopupMode(QToolButton::InstantPopup);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setMinimumSize(110, 26);
    b->setMenu(new QMenu(b));
    return b;
}

QAction* menuItem(QToolButton* button, const QString& caption, const char* name)
{
    // The action is named so it can be found by its object name, like the buttons.
    QAction* a = button->menu()->addAction(caption);
    a->setObjectName(QString::fromLatin1(name));
    return a;
}

} // namespace

CashBook::CashBook(QWidget* parent) : QDialog(parent)
{
    instance = this;
    setObjectName(QStringLiteral("cashBook"));
    setWindowTitle(QStringLiteral("Kasa Takip"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);

    data::ShopData& shop = data::shop();
    // The pages point at the shop's datasets rather than owning their own.
    pages[IncomeTab].list = &shop.incomeList;
    pages[ExpenseTab].list = &shop.expenseList;
    pages[MovementsTab].list = &shop.cashMovementList;
    // The lists change through the entry dialog and their delete only.
    shop.cashMovementList.setReadOnly(true);

    closeButton = ui::commandButton(QStringLiteral("KAPAT"), "closeButton", this);
    auto* top = new QHBoxLayout;
    top->addStretch(1);
    top->addWidget(closeButton);

    tabs = new QTabWidget(this);
    tabs->setObjectName(QStringLiteral("tabs"));
    // Only the movements page creates the check box, so it stays null until buildPage reaches that
    // tab.
    carriedBox = nullptr;
    // The pages are built and added in Tab order, so a tab's index equals its Tab value, which
    // currentTab and showTab rely on.
    for (Tab tab : {IncomeTab, ExpenseTab, MovementsTab})
        buildPage(tab);
    tabs->addTab(pages[IncomeTab].widget, QStringLiteral("Kasa Gelir"));
    tabs->addTab(pages[ExpenseTab].widget, QStringLiteral("Kasa Gider"));
    tabs->addTab(pages[MovementsTab].widget, QStringLiteral("Kasa Hareketleri"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(tabs, 1);
    setFixedSize(1040, 660);

    connect(closeButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(tabs, &QTabWidget::currentChanged, this, &CashBook::tabShown);

    // The report variables read the period while the window is open.
    data::reports().setPeriodSource(
        [this](const QString& field) -> QVariant {
            const QDate day = field.compare(QLatin1String("ftarih"), Qt::CaseInsensitive) == 0
                                  ? m_period.start
                                  : m_period.end;
            return day.isValid() ? QVariant(day) : QVariant();
        },
        this);

    // Adding the first tab signalled currentChanged before the connection existed, so the first
    // tab is shown by hand.
    tabShown(IncomeTab);
}

CashBook::~CashBook()
{
    // A newer window may already have replaced instance; only a window still registered clears it.
    if (instance == this)
        instance = nullptr;
}

QWidget* CashBook::create(QWidget* parent)
{
    return new CashBook(parent);
}

void CashBook::buildPage(Tab tab)
{
    Page& p = pages[size_t(tab)];
    const bool movements = tab == MovementsTab;
    static const char* const pageNames[] = {"incomePage", "expensePage", "movementsPage"};
    static const char* const gridNames[] = {"incomeGrid", "expenseGrid", "movementsGrid"};
    static const char* const gridCaptions[] = {"Kasa Gelir", "Kasa Gider", "Kasa Hareketleri"};
    p.widget = new QWidget(this);
    p.widget->setObjectName(QString::fromLatin1(pageNames[tab]));
    QWidget* w = p.widget;

    // The period: its buttons and the two days.
    auto* periodBox = new QGroupBox(w);
    periodBox->setObjectName(QStringLiteral("periodBox"));
    auto* periodLayout = new QHBoxLayout(periodBox);
    static const char* const spanCaptions[] = {"Günlük", "Haftalık", "Aylık", "Yıllık", "Tümü"};
    static const char* const spanNames[] = {"dayButton", "weekButton", "monthButton", "yearButton",
                                            "allButton"};
    // Button i chooses Span(i), so the caption order must follow the order of the span
    // enumeration.
    for (int i = 0; i < 5; ++i) {
        p.periodButtons[size_t(i)] =
            ui::commandButton(QString::fromUtf8(spanCaptions[i]), spanNames[i], periodBox);
        periodLayout->addWidget(p.periodButtons[size_t(i)]);
        connect(p.periodButtons[size_t(i)], &QPushButton::clicked, this,
                [this, i] { choosePeriod(Span(i)); });
    }
    periodLayout->addSpacing(12);
    p.startBox = new ui::DateBox(periodBox);
    p.startBox->setObjectName(QStringLiteral("startBox"));
    p.endBox = new ui::DateBox(periodBox);
    p.endBox->setObjectName(QStringLiteral("endBox"));
    QLabel* startLabel = ui::caption(QStringLiteral("Başlangıç Tarihi :"), p.startBox, periodBox);
    QLabel* endLabel = ui::caption(QStringLiteral("Bitiş Tarihi :"), p.endBox, periodBox);
    periodLayout->addWidget(startLabel);
    periodLayout->addWidget(p.startBox);
    periodLayout->addWidget(endLabel);
    periodLayout->addWidget(p.endBox);
    for (ui::DateBox* box : {p.startBox, p.endBox})
        box->setFixedWidth(100);
    // Each box is captured so periodTyped knows which one was edited and can mirror its text into
    // the other pages.
    connect(p.startBox, &ui::DateBox::dateEdited, this,
            [this, box = p.startBox] { periodTyped(box, true); });
    connect(p.endBox, &ui::DateBox::dateEdited, this,
            [this, box = p.endBox] { periodTyped(box, false); });
    if (movements) {
        carriedBox = new QCheckBox(QStringLiteral("Devirli Göster"), periodBox);
        carriedBox->setObjectName(QStringLiteral("carriedBox"));
        periodLayout->addSpacing(12);
        periodLayout->addWidget(carriedBox);
        // clicked fires only on user clicks, so the setChecked calls in showPeriod and setCarried
        // do not loop back here.
        connect(carriedBox, &QCheckBox::clicked, this, &CashBook::setCarried);
    }
    periodLayout->addStretch(1);

    // Commands.
    auto* commands = new QHBoxLayout;
    // The movements page only searches, prints and exports; adding and changing lines happens on
    // the income and expense pages.
    if (movements) {
        auto* search = menuButton(QStringLiteral("Kayıt Ara"), "searchButton", w);
        connect(menuItem(search, QStringLiteral("Kayıt Ara"), "searchAction"), &QAction::triggered,
                this, &CashBook::searchRecord);
        connect(menuItem(search, QStringLiteral("Sıralama İptal"), "clearSortingAction"),
                &QAction::triggered, this, &CashBook::clearSorting);
        connect(menuItem(search, QStringLiteral("Filtreleme İptal"), "clearFilterAction"),
                &QAction::triggered, this, &CashBook::clearFilter);
        p.searchButton = search;
        auto* print = menuButton(QStringLiteral("Yazdır"), "printButton", w);
        connect(menuItem(print, QStringLiteral("Kasa Hareket Dökümü"), "printMovementsAction"),
                &QAction::triggered, this, &CashBook::printMovements);
        connect(menuItem(print, QStringLiteral("Kasa Defteri"), "printCashBookAction"),
                &QAction::triggered, this, &CashBook::printCashBook);
        print->menu()->addSeparator();
        connect(menuItem(print, QStringLiteral("Excel'e Aktar"), "exportAction"),
                &QAction::triggered, this, &CashBook::exportToExcel);
        p.printButton = print;
        commands->addWidget(search);
        commands->addStretch(1);
        commands->addWidget(print);
    } else {
        auto* search = ui::commandButton(QStringLiteral("Kayıt Ara"), "searchButton", w);
        auto* unfilter =
            ui::commandButton(QStringLiteral("Filtreleme İptal"), "clearFilterButton", w);
        auto* unsort = ui::commandButton(QStringLiteral("Sıralama İptal"), "clearSortingButton", w);
        p.searchButton = search;
        p.addButton = ui::commandButton(QStringLiteral("Kayıt Ekle"), "addButton", w);
        p.updateButton = ui::commandButton(QStringLiteral("Güncelle"), "updateButton", w);
        p.deleteButton = ui::commandButton(QStringLiteral("Kayıt Sil"), "deleteButton", w);
        p.copyButton = ui::commandButton(QStringLiteral("Kopyala"), "copyButton", w);
        p.viewButton = ui::commandButton(QStringLiteral("İncele"), "viewButton", w);
        p.exportButton = ui::commandButton(QStringLiteral("Excel'e Aktar"), "exportButton", w);
        auto* print = ui::commandButton(QStringLiteral("Yazdır"), "printButton", w);
        p.printButton = print;
        for (QPushButton* b : {search, unfilter, unsort})
            commands->addWidget(b);
        commands->addStretch(1);
        for (QPushButton* b :
             {p.addButton, p.updateButton, p.deleteButton, p.copyButton, p.viewButton})
            commands->addWidget(b);
        commands->addStretch(1);
        commands->addWidget(p.exportButton);
        commands->addWidget(print);
        connect(search, &QPushButton::clicked, this, &CashBook::searchRecord);
        connect(unfilter, &QPushButton::clicked, this, &CashBook::clearFilter);
        connect(unsort, &QPushButton::clicked, this, &CashBook::clearSorting);
        connect(p.addButton, &QPushButton::clicked, this, &CashBook::addLine);
        connect(p.updateButton, &QPushButton::clicked, this, &CashBook::updateLine);
        connect(p.deleteButton, &QPushButton::clicked, this, &CashBook::deleteLine);
        connect(p.copyButton, &QPushButton::clicked, this, &CashBook::copyLine);
        connect(p.viewButton, &QPushButton::clicked, this, &CashBook::viewLine);
        connect(p.exportButton, &QPushButton::clicked, this, &CashBook::exportToExcel);
        connect(print, &QPushButton::clicked, this, &CashBook::printList);
    }

    // The list.
    p.grid = new ui::GridView(w);
    p.grid->setObjectName(QString::fromLatin1(gridNames[tab]));
    p.grid->setAccessibleName(QString::fromUtf8(gridCaptions[tab]));
    p.grid->setColumns(movements ? movementColumns()
                                 : lineColumns(tab == ExpenseTab ? QStringLiteral("GIDER")
                                                                 : QStringLiteral("GELIR")));
    p.grid->setRowSelect(true);
    p.grid->setEditable(false);
    p.grid->setFilterRow(true, FilterHint);
    p.grid->setSearchColumn(QStringLiteral("EVRAK_NO"));
    // The grid shows the shared dataset that reread reopens for this tab.
    p.grid->setDataset(p.list);
    if (movements) {
        // The balance under the list is what came in less what went out, of
        // the lines the filter lets through; not the balance column's own
        // figures, which run over the whole book.
        ui::GridView* grid = p.grid;
        // With 1500 in and 400 out among the listed lines the footer shows 1100; an empty list
        // keeps its previous footer.
        connect(grid, &ui::GridView::footerRecalculated, this, [grid] {
            if (grid->rowCount() > 0)
                grid->setFooterValue(QStringLiteral("BAKIYE"),
                                     QVariant::fromValue(grid->footerSum(QStringLiteral("GELIR")) -
                                                         grid->footerSum(QStringLiteral("GIDER"))));
        });
    } else {
        // The description takes the width the fixed columns leave.
        p.grid->setAutoWidth(true);
    }

    auto* layout = new QVBoxLayout(w);
    layout->addWidget(periodBox);
    layout->addLayout(commands);
    layout->addWidget(p.grid, 1);
}

int CashBook::currentTab() const
{
    // The index equals the Tab value because of the order in which the constructor adds the tabs;
    // it is -1 when there is no current tab.
    return tabs->currentIndex();
}

void CashBook::showTab(Tab tab)
{
    tabs->setCurrentIndex(tab);
}

void CashBook::tabShown(int tab)
{
    // A negative index means no tab is current, so there is nothing to read.
    if (tab < 0)
        return;
    // Every tab opens on today; the movements with the balance carried over.
    m_period.setSpan(Span::Day, core::Clock::today());
    m_badStart = m_badEnd = false;
    // Only the movements tab forces carried on; the other tabs leave it as it was.
    if (tab == MovementsTab)
        m_period.carried = true;
    showPeriod();
    reread(Tab(tab));
}

void CashBook::showPeriod()
{
    // All three pages show the same days, so switching tabs never shows a stale period.
    for (Page& p : pages) {
        p.startBox->setDate(m_period.start);
        p.endBox->setDate(m_period.end);
    }
    // The check box has been created by the constructor before any call here.
    carriedBox->setChecked(m_period.carried);
}

void CashBook::periodTyped(ui::DateBox* box, bool start)
{
    QDate& day = start ? m_period.start : m_period.end;
    bool& bad = start ? m_badStart : m_badEnd;
    // An invalid entry only raises the flag and keeps the last valid day in m_period; periodReady
    // reports it when the period is used.
    bad = !box->isValid();
    if (!bad)
        day = box->date();
    // The other tabs show the same period.
    for (Page& p : pages) {
        // The raw text, valid or not, is copied so every tab shows what was typed.
        ui::DateBox* twin = start ? p.startBox : p.endBox;
        if (twin != box)
            twin->editor->setText(box->editor->text());
    }
}

bool CashBook::periodReady()
{
    if (!m_badStart && !m_badEnd)
        return true;
    Page& p = page();
    // When both days are bad, only the start box is checked, so one message is shown at a time.
    return m_badStart ? p.startBox->checkTyped(QStringLiteral("Başlangıç Tarihi"))
                      : p.endBox->checkTyped(QStringLiteral("Bitiş Tarihi"));
}

void CashBook::reread(Tab tab)
{
    Page& p = pages[size_t(tab)];
    // Reopening re-executes the statement set for the current m_period; the income and expense
    // lists drop their sort and filter, the movements keep theirs.
    if (tab == MovementsTab) {
        // The user's sort and filter stay on the movements.
        data::CashStatements::movements(*p.list, m_period);
    } else {
        p.grid->clearSorting();
        p.grid->clearFilter();
        data::CashStatements::lines(*p.list, data::CashStatements::Kind(kindOf(tab)), m_period);
    }
    p.list->open();
}

void CashBook::choosePeriod(Span span)
{
    // The span is taken from today, and a chosen span replaces any half-typed dates, so both bad
    // flags are cleared.
    m_period.setSpan(span, core::Clock::today());
    m_badStart = m_badEnd = false;
    showPeriod();
    reread(Tab(currentTab()));
}

void CashBook::setCarried(bool carried)
{
    // The choice is kept even when no reread follows; an unopened or empty list, or a bad period,
    // picks it up on the next reread.
    m_period.carried = carried;
    carriedBox->setChecked(carried);
    db::Dataset& list = *pages[MovementsTab].list;
    if (!list.isActive() || list.isEmpty() || !periodReady())
        return;
    reread(MovementsTab);
}

bool CashBook::chosenLine(QVariant* id)
{
    Page& p = page();
    // The grid's row is mapped to the dataset's row because sorting and filtering reorder the
    // view; the dataset's cursor then moves there so ID is read from the line on screen.
    const int row = p.grid->currentRow();
    const int line = row >= 0 ? p.grid->datasetRow(row) : -1;
    // With no rows or no current row the user is told nothing was found and the caller stops.
    if (p.grid->rowCount() == 0 || line < 0) {
        ui::Prompts::information(this, QStringLiteral("Bilgi"), NotFound);
        return false;
    }
    p.list->moveTo(line);
    *id = p.list->field(IdField).value().variant();
    return true;
}

void CashBook::openEntry(int kind, CashEntryDialog::Mode mode)
{
    // The callback rereads the list of the dialog's kind, not the tab's, so a save lands in the
    // right list.
    CashEntryDialog dialog(
        kind, mode, [this, kind] { rereadAfterSave(kind); }, this);
    dialog.exec();
}

void CashBook::rereadAfterSave(int kind)
{
    // With the statement and period the list was read for.
    db::Dataset& list = *pages[kind == data::CashStatements::Expense ? ExpenseTab : IncomeTab].list;
    // An open list is refreshed with the statement and period it was read for; an unopened list is
    // opened.
    if (list.isActive())
        list.fullRefresh();
    else
        list.open();
}

void CashBook::addLine()
{
    const int tab = currentTab();
    if (tab == MovementsTab)
        return;
    // The editor is prepared with a new line of the tab's kind dated today before the dialog opens
    // on it.
    data::CashLineEditor(data::shop()).startNew(kindOf(tab), core::Clock::today());
    openEntry(kindOf(tab), CashEntryDialog::Mode::New);
}

void CashBook::updateLine()
{
    const int tab = currentTab();
    QVariant id;
    // The checks run in order, so the not-found prompt from chosenLine appears only when the list
    // is open and the tab is not movements.
    if (tab == MovementsTab || !page().list->isActive() || !chosenLine(&id))
        return;
    // The line is read again by ID, which fails if it has gone since the list was read.
    if (!data::CashLineEditor(data::shop()).open(id)) {
        // Deleted at another till since the list was read.
        ui::Prompts::information(this, QStringLiteral("Bilgi"), NotFound);
        return;
    }
    openEntry(kindOf(tab), CashEntryDialog::Mode::Update);
}

void CashBook::copyLine()
{
    const int tab = currentTab();
    QVariant id;
    if (tab == MovementsTab || !page().list->isActive() || !chosenLine(&id))
        return;
    // The copy is opened in New mode, so saving it adds a line rather than changing the original.
    if (!data::CashLineEditor(data::shop()).copy(id)) {
        ui::Prompts::information(this, QStringLiteral("Bilgi"), NotFound);
        return;
    }
    openEntry(kindOf(tab), CashEntryDialog::Mode::New);
}

void CashBook::viewLine()
{
    const int tab = currentTab();
    QVariant id;
    if (tab == MovementsTab || !page().list->isActive() || !chosenLine(&id))
        return;
    // View mode opens the same line as an update, read-only in the dialog.
    if (!data::CashLineEditor(data::shop()).open(id)) {
        ui::Prompts::information(this, QStringLiteral("Bilgi"), NotFound);
        return;
    }
    openEntry(kindOf(tab), CashEntryDialog::Mode::View);
}

void CashBook::deleteLine()
{
    const int tab = currentTab();
    QVariant id;
    if (tab == MovementsTab || !page().list->isActive() || !chosenLine(&id))
        return;
    if (!ui::Prompts::question(this, QStringLiteral("Uyarı"),
                               QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"),
                               QMessageBox::Warning))
        return;
    // chosenLine has just moved the list's cursor to the chosen line, and the list is what
    // removeListed is given.
    data::CashLineEditor::removeListed(*page().list);
}

void CashBook::searchRecord()
{
    // Each of these commands acts on the grid of the page currently shown.
    page().grid->searchRecord();
}

void CashBook::clearFilter()
{
    page().grid->clearFilter();
}

void CashBook::clearSorting()
{
    page().grid->clearSorting();
}

void CashBook::exportToExcel()
{
    page().grid->exportToExcel();
}

void CashBook::printList()
{
    const int tab = currentTab();
    // On the movements tab the print command gives the movement listing.
    if (tab == MovementsTab) {
        printMovements();
        return;
    }
    Page& p = page();
    // An unopened or empty list prints nothing and shows the not-found message.
    if (!p.list->isActive() || p.grid->rowCount() == 0) {
        ui::Prompts::information(this, QStringLiteral("Bilgi"), NotFound);
        return;
    }
    // Fr_R1 gets the dataset rows the grid lists, in its order; Fr_R2 gets the company records.
    auto& rapor = data::reports();
    // What the list shows, after its filter and in its order.
    rapor.engine.bind(QStringLiteral("Fr_R1"), std::make_shared<data::DatasetRowsReportSource>(
                                                   *p.list, p.grid->datasetRows()));
    rapor.bind(QStringLiteral("Fr_R2"), data::company().companies);
    report_ui::ReportRunner::showReport(
        this, rapor,
        rapor.reportPath(tab == ExpenseTab ? data::ReportCenter::Report::CashExpense
                                           : data::ReportCenter::Report::CashIncome));
}

void CashBook::printMovements()
{
    Page& p = pages[MovementsTab];
    // The movements page is used whichever tab is current, because this is also reached from
    // printList.
    if (!p.list->isActive() || p.grid->rowCount() == 0) {
        ui::Prompts::information(this, QStringLiteral("Bilgi"), NotFound);
        return;
    }
    auto& rapor = data::reports();
    rapor.engine.bind(QStringLiteral("Fr_R1"), std::make_shared<data::DatasetRowsReportSource>(
                                                   *p.list, p.grid->datasetRows()));
    rapor.bind(QStringLiteral("Fr_R2"), data::company().companies);
    report_ui::ReportRunner::showReport(
        this, rapor, rapor.reportPath(data::ReportCenter::Report::CashMovements));
}

void CashBook::printCashBook()
{
    // The period in the date boxes, whatever the list was read for.
    if (!periodReady())
        return;
    data::ShopData& shop = data::shop();
    // The statements for both report datasets are set from the period and then opened before
    // binding.
    data::CashStatements::cashBook(shop.reportRows, shop.reportSideRows, m_period);
    shop.reportRows.open();
    shop.reportSideRows.open();
    auto& rapor = data::reports();
    rapor.bind(QStringLiteral("Fr_R1"), shop.reportRows);
    rapor.bind(QStringLiteral("Fr_R2"), shop.reportSideRows);
    rapor.bind(QStringLiteral("Fr_R3"), data::company().companies);
    // The balance the period opens with, printed only when it is carried
    // over.
    const bool carried = m_period.isBounded() && m_period.carried;
    rapor.setValue(QStringLiteral("Devir"),
                   carried ? QVariant::fromValue(data::CashStatements::broughtForward(
                                 shop.listTransaction, m_period))
                           : QVariant());
    report_ui::ReportRunner::showReport(this, rapor,
                                        rapor.reportPath(data::ReportCenter::Report::CashBook));
}

} // namespace cash
