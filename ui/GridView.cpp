/*
 * A grid made of three GridPart table views over one GridProxy and GridModel: columns pinned left,
 * a scrolling middle and columns pinned right. The side parts use the middle part's selection
 * model, so a single current cell spans all three. Their rows stay aligned through synced vertical
 * scroll values, and the grid shows its own scroll bars that mirror the middle part. The current
 * row follows the dataset and the dataset follows the current row, with m_syncing keeping the two
 * from echoing each other. Rows are read to fill the screen, or all at once when a filter, sort or
 * footer needs them, and filters, sorting, type-to-search, footers and export all run through
 * here.
 */
#include "ui/GridView.h"

#include "db/Dataset.h"
#include "db/Error.h"
#include "ui/GridDelegate.h"
#include "ui/GridExporter.h"
#include "ui/GridFilterRow.h"
#include "ui/GridFooter.h"
#include "ui/GridHeader.h"
#include "ui/GridModel.h"
#include "ui/GridPart.h"
#include "ui/GridProxy.h"
#include "ui/GridSummary.h"
#include "ui/Prompts.h"

#include <QApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QLineEdit>
#include <QScrollBar>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace ui {

namespace {

// These slots index m_parts and m_containers and are also the layout columns the parts sit in.
constexpr int Left = 0;
constexpr int Center = 1;
constexpr int Right = 2;

int slotOf(GridColumn::Pin pin)
{
    switch (pin) {
    case GridColumn::Pin::Left:
        return Left;
    case GridColumn::Pin::Right:
        return Right;
    case GridColumn::Pin::None:
        break;
    }
    // Unpinned columns go to the middle.
    return Center;
}

const QString kXlsFilter = QStringLiteral("Microsoft Excel Belgesi (*.xls)");
const QString kXlsxFilter = QStringLiteral("Microsoft Excel Çalışma Kitabı (*.xlsx)");

} // namespace

GridView::GridView(QWidget* parent) : QFrame(parent)
{
    setFrameShape(QFrame::StyledPanel);
    // The grid frame never takes focus itself; focus lives in the parts.
    setFocusPolicy(Qt::NoFocus);

    m_model = new GridModel(this);
    m_proxy = new GridProxy(this);
    m_proxy->setSourceModel(m_model);
    m_delegate = new GridDelegate(this);

    auto* layout = new QGridLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    const GridColumn::Pin pins[3] = {GridColumn::Pin::Left, GridColumn::Pin::None,
                                     GridColumn::Pin::Right};
    for (int i = 0; i < 3; ++i) {
        auto* container = new QWidget(this);
        auto* box = new QVBoxLayout(container);
        box->setContentsMargins(0, 0, 0, 0);
        box->setSpacing(0);
        auto* part = new GridPart(this, pins[i], container);
        // Every part gets all columns of the one proxy; applyColumnLayout hides the ones that
        // belong elsewhere.
        part->setModel(m_proxy);
        part->setItemDelegate(m_delegate);
        // The footer is tied to the part's header, so its cells follow that header's sections.
        auto* footer = new GridFooter(part->horizontalHeader(), container);
        footer->hide();
        part->setFooter(footer);
        box->addWidget(part, 1);
        box->addWidget(footer);
        m_parts[i] = part;
        m_containers[i] = container;
        layout->addWidget(container, 0, i);
    }
    // Only the middle column of the layout stretches; the pinned parts keep their fixed widths.
    layout->setColumnStretch(Center, 1);

    // All parts share one selection: the center's.
    QItemSelectionModel* shared = m_parts[Center]->selectionModel();
    for (int i : {Left, Right}) {
        QItemSelectionModel* own = m_parts[i]->selectionModel();
        // The old selection model is deleted by hand because replacing it does not delete it.
        m_parts[i]->setSelectionModel(shared);
        delete own;
    }

    // The parts scroll through hidden bars of their own; the grid shows one
    // vertical bar beside the rows and one horizontal bar under the middle.
    auto* vcol = new QWidget(this);
    auto* vbox = new QVBoxLayout(vcol);
    vbox->setContentsMargins(0, 0, 0, 0);
    vbox->setSpacing(0);
    // These spacers sit above and below the bar so that it spans only the rows, between the header
    // and the footer; updateScrollBars sets their heights.
    m_vbarTop = new QWidget(vcol);
    m_vbar = new QScrollBar(Qt::Vertical, vcol);
    m_vbarBottom = new QWidget(vcol);
    vbox->addWidget(m_vbarTop);
    vbox->addWidget(m_vbar, 1);
    vbox->addWidget(m_vbarBottom);
    layout->addWidget(vcol, 0, 3);
    m_hbar = new QScrollBar(Qt::Horizontal, this);
    layout->addWidget(m_hbar, 1, Center);
    m_vbar->hide();
    m_hbar->hide();

    const QList<GridPart*> parts(std::begin(m_parts), std::end(m_parts));
    m_filterRow = new GridFilterRow(this, parts, m_proxy);
    connect(m_filterRow, &GridFilterRow::edited, this, &GridView::applyFilter);
    connect(m_filterRow, &GridFilterRow::clicked, this, &GridView::activateFilterRow);
    connect(m_filterRow, &GridFilterRow::left, this, &GridView::leaveFilterRow);
    m_summary = new GridSummary(m_model, m_proxy, parts, this);
    connect(m_summary, &GridSummary::recalculated, this, &GridView::footerRecalculated);

    // The zero-interval single-shot timer turns many fill requests into one fill on the next event
    // loop pass.
    m_fillTimer = new QTimer(this);
    m_fillTimer->setSingleShot(true);
    m_fillTimer->setInterval(0);
    connect(m_fillTimer, &QTimer::timeout, this, &GridView::fillViewport);

    for (GridPart* part : m_parts) {
        // Scrolling any part, such as with the wheel over a pinned part, moves the other parts
        // through syncVertical.
        connect(part->verticalScrollBar(), &QScrollBar::valueChanged, this,
                &GridView::syncVertical);
        GridHeader* header = part->gridHeader();
        connect(header, &QHeaderView::sectionClicked, this, &GridView::onHeaderClicked);
        connect(header, &QHeaderView::sectionResized, this,
                [this, part](int logical, int, int size) {
                    // Hiding a column reports it as resized to 0.
                    if (logical < m_widths.size() && size > 0 && part->showsColumn(logical))
                        m_widths[logical] = size;
                    updatePartWidths();
                });
        // Footer cells and header filter editors are placed by horizontal scroll position, so both
        // are refreshed when it changes.
        connect(part->horizontalScrollBar(), &QScrollBar::valueChanged, part->footer(),
                qOverload<>(&QWidget::update));
        connect(part->horizontalScrollBar(), &QScrollBar::valueChanged, header,
                &GridHeader::layoutEditors);
        connect(part, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
            // When Enter moves to the next cell, the view's activation is not reported.
            if (!m_enterMovesNext)
                emit activated(datasetRow(index.row()));
        });
        connect(part, &QAbstractItemView::doubleClicked, this,
                [this, part](const QModelIndex& index) {
                    // A double click the view reports as an activation of its
                    // own (above) is not reported a second time.
                    const bool viewActivates =
                        !m_enterMovesNext &&
                        !part->style()->styleHint(QStyle::SH_ItemView_ActivateItemOnSingleClick,
                                                  nullptr, part);
                    if (!(index.flags() & Qt::ItemIsEditable) && !viewActivates)
                        emit activated(datasetRow(index.row()));
                });
    }

    QScrollBar* cv = m_parts[Center]->verticalScrollBar();
    connect(cv, &QScrollBar::rangeChanged, this, &GridView::updateScrollBars);
    connect(m_vbar, &QScrollBar::valueChanged, this, &GridView::syncVertical);
    QScrollBar* ch = m_parts[Center]->horizontalScrollBar();
    connect(ch, &QScrollBar::rangeChanged, this, &GridView::updateScrollBars);
    // The middle part's bar and the shown bar set each other; a slider does not signal when given
    // its current value, so this stops after one round.
    connect(ch, &QScrollBar::valueChanged, m_hbar, &QScrollBar::setValue);
    connect(m_hbar, &QScrollBar::valueChanged, ch, &QScrollBar::setValue);

    // Current-cell changes from every part arrive here, since all parts share this selection
    // model.
    connect(shared, &QItemSelectionModel::currentChanged, this, &GridView::onCurrentChanged);

    connect(m_model, &GridModel::cellEdited, this,
            [this](int row, int column) { emit cellEdited(row, m_model->column(column).field()); });
    connect(m_model, &GridModel::editFailed, this, &GridView::showError);

    connect(m_proxy, &QAbstractItemModel::modelReset, this, &GridView::scheduleFill);
    connect(m_proxy, &QAbstractItemModel::rowsRemoved, this, &GridView::scheduleFill);
    connect(m_proxy, &QAbstractItemModel::rowsInserted, this, [this] {
        // Rows arriving after a re-read: a grid that needs them all reads
        // the rest.
        if (needsAllRows())
            scheduleFill();
    });

    // A resize of the middle viewport shares out widths again and may need more rows on screen.
    m_parts[Center]->viewport()->installEventFilter(this);
    updateEditTriggers();
    updateScrollBars();
}

GridView::~GridView()
{
    // The parts are destroyed after this body, when this is a GridView no
    // longer; nothing they or the application signal may reach it then.
    for (const auto& c : std::as_const(m_datasetConnections))
        disconnect(c);
    qApp->disconnect(this);
    const QList<QObject*> children = findChildren<QObject*>();
    for (QObject* child : children)
        child->disconnect(this);
    // The filter row and the footer values listen to the application and
    // the rows; they go with the grid, not after it.
    qApp->disconnect(m_filterRow);
    m_proxy->disconnect(m_summary);
}

// ---- Declaration -------------------------------------------------------

void GridView::setColumns(const QList<GridColumn>& columns)
{
    // Declaring columns resets widths, custom footer values, filters and the user sort; the first
    // column that sorts rows sets the base order, so columns [name, date descending] give base
    // column 1, descending.
    m_model->setColumns(columns);
    m_widths.clear();
    for (const GridColumn& c : columns)
        m_widths.append(c.width());
    m_summary->clearCustomValues();
    m_proxy->clearFilters();
    int base = -1;
    Qt::SortOrder order = Qt::AscendingOrder;
    for (int i = 0; i < columns.size(); ++i)
        if (columns.at(i).sortsRows()) {
            base = i;
            order = columns.at(i).rowOrder();
            break;
        }
    // The user sort is cleared first, so the final sort follows the new base column.
    m_proxy->setUserSort(-1, Qt::AscendingOrder);
    m_proxy->setBaseSort(base, order);
    applyColumnLayout();
}

void GridView::addColumn(const GridColumn& column)
{
    QList<GridColumn> all = m_model->columns();
    all.append(column);
    setColumns(all);
}

const QList<GridColumn>& GridView::columns() const
{
    return m_model->columns();
}

int GridView::columnIndex(const QString& field) const
{
    return m_model->columnOf(field);
}

void GridView::setColumnHidden(const QString& field, bool hidden)
{
    const int c = columnIndex(field);
    if (c < 0)
        return;
    QList<GridColumn> all = m_model->columns();
    if (all[c].isHidden() == hidden)
        return;
    all[c].setHidden(hidden);
    // setColumns resets widths, filters and the user sort, so they are saved here and restored
    // afterwards; the column count does not change, so the saved indices still fit.
    const QList<int> widths = m_widths;
    const auto user = m_proxy->userSortColumn();
    const auto userOrder = m_proxy->userSortOrder();
    QStringList filters;
    for (int i = 0; i < all.size(); ++i)
        filters << m_proxy->columnFilter(i);
    setColumns(all);
    // setColumns has just rebuilt the widths from the declared ones; the saved widths go back, and
    // the layout below applies them.
    m_widths = widths;
    for (int i = 0; i < filters.size(); ++i)
        if (!filters.at(i).isEmpty())
            applyFilter(i, filters.at(i));
    if (user >= 0)
        m_proxy->setUserSort(user, userOrder);
    applyColumnLayout();
}

void GridView::applyColumnLayout()
{
    const QList<GridColumn>& cols = m_model->columns();
    // All parts share one row height, so their rows stay level.
    const int rowHeight = fontMetrics().height() + 6;
    for (int i = 0; i < 3; ++i) {
        GridPart* part = m_parts[i];
        part->verticalHeader()->setDefaultSectionSize(rowHeight);
        bool any = false;
        for (int c = 0; c < cols.size(); ++c) {
            const bool here = !cols.at(c).isHidden() && slotOf(cols.at(c).pin()) == i;
            // Each part holds every column; a column is shown only in the part of its pin, and
            // only when it is not hidden.
            part->setColumnHidden(c, !here);
            if (here) {
                any = true;
                // A width the user set wins over the declared width.
                part->setColumnWidth(c, m_widths.value(c, cols.at(c).width()));
            }
        }
        // The middle is always shown; a pinned part is shown only when it holds a column.
        m_containers[i]->setVisible(i == Center || any);
        const int sorted = m_proxy->userSortColumn();
        // The sort indicator appears only in the part that shows the sorted column.
        part->horizontalHeader()->setSortIndicatorShown(sorted >= 0 && part->showsColumn(sorted));
        if (sorted >= 0 && part->showsColumn(sorted))
            part->horizontalHeader()->setSortIndicator(sorted, m_proxy->userSortOrder());
        part->gridHeader()->setFilterRowEnabled(m_filterRow->isEnabled());
    }
    const bool footer = m_summary->hasFooter();
    for (GridPart* part : m_parts)
        part->footer()->setVisible(footer);
    updatePartWidths();
    m_filterRow->updateHint();
    m_summary->invalidate();
    scheduleFill();
}

bool GridView::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::Resize && watched == m_parts[Center]->viewport()) {
        if (m_autoWidth)
            updatePartWidths();
        scheduleFill();
    }
    return QFrame::eventFilter(watched, event);
}

void GridView::updatePartWidths()
{
    for (int i : {Left, Right}) {
        GridPart* part = m_parts[i];
        // A pinned part is exactly as wide as its columns plus its frame: columns of 80 and 60
        // with no frame give 140.
        const int w = part->contentWidth() + 2 * part->frameWidth();
        if (part->width() != w || part->minimumWidth() != w)
            part->setFixedWidth(w);
    }
    if (m_autoWidth) {
        // Share the middle's width among its columns in their declared
        // proportions.
        GridPart* center = m_parts[Center];
        const int available = center->viewport()->width();
        QList<int> cols;
        int declared = 0;
        for (int c = 0; c < m_model->columnCount(); ++c)
            if (center->showsColumn(c)) {
                cols << c;
                declared += std::max(1, m_model->column(c).width());
            }
        if (!cols.isEmpty() && available > 0) {
            int used = 0;
            for (int k = 0; k < cols.size(); ++k) {
                const int c = cols.at(k);
                // With 500 pixels and declared widths 100 and 300, the first column gets
                // 500*100/400 = 125 and the last takes the rest, 375, so rounding never leaves a
                // gap; no column is narrower than 20.
                int w = k + 1 == cols.size()
                            ? available - used
                            : available * std::max(1, m_model->column(c).width()) / declared;
                w = std::max(w, 20);
                used += w;
                if (center->columnWidth(c) != w) {
                    // The header's signals are blocked so these computed widths are not recorded
                    // as user widths and the resize handler does not call back into this method;
                    // the header is therefore repainted by hand.
                    const QSignalBlocker block(center->horizontalHeader());
                    center->setColumnWidth(c, w);
                }
            }
            center->horizontalHeader()->viewport()->update();
            center->footer()->update();
        }
    }
    m_filterRow->updateHint();
    updateScrollBars();
}

void GridView::updateScrollBars()
{
    QScrollBar* cv = m_parts[Center]->verticalScrollBar();
    {
        // The shown bar is blocked while it copies the middle part, so the copy does not scroll
        // the parts again.
        const QSignalBlocker block(m_vbar);
        m_vbar->setRange(cv->minimum(), cv->maximum());
        m_vbar->setPageStep(cv->pageStep());
        m_vbar->setSingleStep(cv->singleStep());
        m_vbar->setValue(cv->value());
    }
    m_vbar->setVisible(cv->maximum() > cv->minimum());
    QScrollBar* ch = m_parts[Center]->horizontalScrollBar();
    {
        const QSignalBlocker block(m_hbar);
        m_hbar->setRange(ch->minimum(), ch->maximum());
        m_hbar->setPageStep(ch->pageStep());
        m_hbar->setSingleStep(ch->singleStep());
        m_hbar->setValue(ch->value());
    }
    m_hbar->setVisible(ch->maximum() > ch->minimum());
    const int top = m_parts[Center]->horizontalHeader()->sizeHint().height();
    m_vbarTop->setFixedHeight(top);
    m_vbarBottom->setFixedHeight(
        m_summary->hasFooter() ? m_parts[Center]->footer()->sizeHint().height() : 0);
}

void GridView::syncVertical(int value)
{
    // Setting another part's value signals back into this method; the flag ends that round.
    if (m_syncScroll)
        return;
    m_syncScroll = true;
    for (GridPart* part : m_parts)
        if (part->verticalScrollBar()->value() != value)
            part->verticalScrollBar()->setValue(value);
    if (m_vbar->value() != value) {
        const QSignalBlocker block(m_vbar);
        m_vbar->setValue(value);
    }
    m_syncScroll = false;
}

// ---- Options -------------------------------------------------------------

void GridView::setEditable(bool editable)
{
    m_editable = editable;
    m_model->setEditable(editable);
    updateEditTriggers();
}

bool GridView::isEditable() const
{
    return m_editable;
}

void GridView::setRowSelect(bool rowSelect)
{
    m_rowSelect = rowSelect;
    for (GridPart* part : m_parts)
        part->setSelectionBehavior(rowSelect ? QAbstractItemView::SelectRows
                                             : QAbstractItemView::SelectItems);
}

void GridView::setAlternatingRowColors(bool on)
{
    for (GridPart* part : m_parts)
        part->setAlternatingRowColors(on);
}

void GridView::setIncrementalSearch(bool on)
{
    m_incremental = on;
}

void GridView::setEnterMovesToNextCell(bool on)
{
    m_enterMovesNext = on;
}

void GridView::setAlwaysShowEditor(bool on)
{
    m_alwaysShowEditor = on;
    updateEditTriggers();
}

void GridView::setAutoWidth(bool on)
{
    m_autoWidth = on;
    m_parts[Center]->horizontalHeader()->setStretchLastSection(false);
    updatePartWidths();
}

void GridView::setFilterRow(bool visible, const QString& hint)
{
    m_filterRow->setEnabled(visible, hint);
    updateScrollBars();
}

bool GridView::hasFilterRow() const
{
    return m_filterRow->isEnabled();
}

void GridView::setSearchColumn(const QString& field)
{
    m_searchField = field;
}

void GridView::setFetchBatch(int rows)
{
    m_model->setFetchBatch(rows);
}

void GridView::updateEditTriggers()
{
    QAbstractItemView::EditTriggers t = QAbstractItemView::NoEditTriggers;
    if (m_editable) {
        // Typing any key starts an edit; with the editor always shown, moving to a cell opens it
        // too.
        t = QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
            QAbstractItemView::AnyKeyPressed | QAbstractItemView::SelectedClicked;
        if (m_alwaysShowEditor)
            t |= QAbstractItemView::CurrentChanged;
    }
    for (GridPart* part : m_parts) {
        part->setEditTriggers(t);
        // Tab moves between cells only in an editable grid.
        part->setTabKeyNavigation(m_editable);
    }
}

// ---- Data ------------------------------------------------------------------

void GridView::setDataset(db::Dataset* dataset)
{
    // Connections to the previous dataset are cut before the new one is attached.
    for (const auto& c : std::as_const(m_datasetConnections))
        disconnect(c);
    m_datasetConnections.clear();
    m_model->setDataset(dataset);
    if (dataset)
        m_datasetConnections << connect(dataset, &db::Dataset::afterScroll, this,
                                        &GridView::onDatasetScrolled);
    applyColumnLayout();
    // The grid starts on the dataset's current row.
    selectDatasetRow();
}

db::Dataset* GridView::dataset() const
{
    return m_model->dataset();
}

bool GridView::needsAllRows() const
{
    // A footer needs all rows as well, because counts and sums cover the whole dataset.
    return m_proxy->needsAllRows() || m_summary->hasFooter();
}

void GridView::ensureAllRows() const
{
    m_model->fetchAll();
}

void GridView::fetchAll()
{
    m_model->fetchAll();
}

void GridView::scheduleFill()
{
    m_fillTimer->start();
}

// Reads rows until the screen is full (or all of them when the grid needs
// all). The views fetch on their own while scrolling, but only through a
// column they show, so the first screen is filled here.
void GridView::fillViewport()
{
    if (!m_model->canFetchMore({}))
        return;
    if (needsAllRows()) {
        ensureAllRows();
        return;
    }
    GridPart* center = m_parts[Center];
    const int rowHeight = std::max(1, center->verticalHeader()->defaultSectionSize());
    // The vertical scroll value is the first row shown, so at value 0 with a 400-pixel viewport
    // and 20-pixel rows this wants 0 + 20 + 2 = 22 rows.
    const int wanted =
        center->verticalScrollBar()->value() + center->viewport()->height() / rowHeight + 2;
    // Just the rows the screen needs; scrolling reads on in batches.
    db::Dataset* ds = dataset();
    // The dataset is asked for the missing rows in one call; the loop then pulls rows into the
    // model in batches until the screen is covered or nothing is left.
    if (ds && !m_proxy->needsAllRows() && m_proxy->rowCount() < wanted)
        ds->fetchMore(wanted - m_proxy->rowCount());
    while (m_proxy->rowCount() < wanted && m_model->canFetchMore({}))
        m_model->fetchMore({});
}

// ---- Current row -----------------------------------------------------------

void GridView::onCurrentChanged(const QModelIndex& current, const QModelIndex& previous)
{
    // Search text survives only a move that the search itself made.
    if (!m_searching)
        m_search.clear();
    if (!current.isValid())
        return;
    m_lastColumn = current.column();
    // Keyboard moves cross between the parts: the part that shows the new
    // column takes the focus.
    GridPart* owner = partFor(current.column());
    if (owner) {
        bool gridHasFocus = false;
        for (GridPart* part : m_parts)
            gridHasFocus = gridHasFocus || part->hasFocus();
        // Focus passes to the owning part only when the grid already has focus, so changing the
        // current cell from code does not take focus away from elsewhere.
        if (gridHasFocus && !owner->hasFocus())
            owner->setFocus(Qt::OtherFocusReason);
        owner->scrollTo(current);
    }
    // A move within the same row leaves the dataset where it is.
    if (previous.isValid() && previous.row() == current.row())
        return;
    db::Dataset* ds = dataset();
    const int row = datasetRow(current.row());
    if (!m_syncing && ds && ds->isActive() && row >= 0 && ds->currentIndex() != row) {
        // While the dataset moves, its afterScroll reaches onDatasetScrolled, which does nothing
        // while this flag is set.
        m_syncing = true;
        try {
            ds->moveTo(row);
        } catch (const db::Error& e) {
            m_syncing = false;
            showError(e.fullText());
            // The row that could not be left stays current.
            QTimer::singleShot(0, this, &GridView::selectDatasetRow);
            return;
        }
        m_syncing = false;
    }
    emit currentRowChanged(row);
}

void GridView::onDatasetScrolled()
{
    if (!m_syncing)
        selectDatasetRow();
}

void GridView::selectDatasetRow()
{
    db::Dataset* ds = dataset();
    if (!ds || !ds->isActive())
        return;
    const int src = ds->currentIndex();
    // A dataset row that the model has not read yet cannot be selected.
    if (src < 0 || src >= m_model->rowCount())
        return;
    // The dataset's row may be filtered out, in which case it has no grid row.
    const int row = gridRow(src);
    if (row < 0)
        return;
    const QModelIndex cur = selectionModel()->currentIndex();
    if (cur.isValid() && cur.row() == row)
        return;
    // After a re-read the focused column is the one the user was on.
    int column = cur.isValid() ? cur.column() : m_lastColumn;
    if (!isFocusable(column))
        column = firstFocusableColumn();
    // The flag stops onCurrentChanged from moving the dataset back.
    m_syncing = true;
    setCurrent(row, column);
    m_syncing = false;
}

void GridView::setCurrent(int row, int column)
{
    if (column < 0)
        column = 0;
    const QModelIndex index = m_proxy->index(row, column);
    if (!index.isValid())
        return;
    QItemSelectionModel::SelectionFlags flags = QItemSelectionModel::ClearAndSelect;
    // In row selection the whole row is selected along with the current cell.
    if (m_rowSelect)
        flags |= QItemSelectionModel::Rows;
    selectionModel()->setCurrentIndex(index, flags);
}

int GridView::currentRow() const
{
    const QModelIndex cur = selectionModel()->currentIndex();
    return cur.isValid() ? cur.row() : -1;
}

void GridView::setCurrentRow(int row)
{
    const QModelIndex cur = selectionModel()->currentIndex();
    setCurrent(row, cur.isValid() ? cur.column() : firstFocusableColumn());
}

QString GridView::currentField() const
{
    const QModelIndex cur = selectionModel()->currentIndex();
    return cur.isValid() ? m_model->column(cur.column()).field() : QString();
}

void GridView::setCurrentField(const QString& field)
{
    const int c = columnIndex(field);
    if (c < 0)
        return;
    // With no current row the first row is used.
    const int row = std::max(0, currentRow());
    setCurrent(row, c);
}

QItemSelectionModel* GridView::selectionModel() const
{
    return m_parts[Center]->selectionModel();
}

// ---- Parts and columns ----------------------------------------------------------

GridPart* GridView::partFor(int column) const
{
    // A hidden or unknown column has no part.
    if (column < 0 || column >= m_model->columnCount() || m_model->column(column).isHidden())
        return nullptr;
    return m_parts[slotOf(m_model->column(column).pin())];
}

QList<int> GridView::visibleColumns() const
{
    QList<int> out;
    for (GridPart* part : m_parts) {
        // Parts are walked left, middle, right, and within each the columns are taken in visual
        // order, so columns the user dragged count where they are shown.
        if (!part->parentWidget()->isVisibleTo(this))
            continue;
        const QHeaderView* h = part->horizontalHeader();
        for (int v = 0; v < h->count(); ++v) {
            const int logical = h->logicalIndex(v);
            if (!h->isSectionHidden(logical))
                out << logical;
        }
    }
    return out;
}

bool GridView::isFocusable(int column) const
{
    return column >= 0 && column < m_model->columnCount() &&
           m_model->column(column).isFocusable() && !m_model->column(column).isHidden();
}

QList<int> GridView::focusOrder() const
{
    QList<int> out;
    for (int c : visibleColumns())
        if (isFocusable(c))
            out << c;
    return out;
}

int GridView::firstFocusableColumn() const
{
    const QList<int> order = focusOrder();
    // Column 0 is returned when no column can take focus.
    return order.isEmpty() ? 0 : order.first();
}

QTableView* GridView::leftView() const
{
    return m_parts[Left];
}

QTableView* GridView::centerView() const
{
    return m_parts[Center];
}

QTableView* GridView::rightView() const
{
    return m_parts[Right];
}

QModelIndex GridView::moveCursor(Move move, Qt::KeyboardModifiers modifiers)
{
    const QModelIndex cur = selectionModel()->currentIndex();
    const QList<int> order = focusOrder();
    if (order.isEmpty() || m_proxy->rowCount() == 0)
        return {};
    int row = cur.isValid() ? cur.row() : 0;
    // A current column that cannot take focus gives position -1; Left and Right then go to the
    // first focusable column.
    int pos = cur.isValid() ? static_cast<int>(order.indexOf(cur.column())) : -1;
    const int last = static_cast<int>(order.size()) - 1;
    // With focus order [0, 2, 5] on column 2, Next goes to 5; from 5 it goes to column 0 of the
    // next row; Previous from 0 goes to column 5 of the row above.
    switch (move) {
    case Move::Left:
        pos = pos <= 0 ? 0 : pos - 1;
        break;
    case Move::Right:
        pos = pos < 0 ? 0 : std::min(pos + 1, last);
        break;
    case Move::Next:
        if (pos < last) {
            ++pos;
        } else {
            // Tabbing past the last row that has been read fetches more rows, so the cursor can
            // keep going.
            if (row + 1 >= m_proxy->rowCount() && m_proxy->canFetchMore({}))
                m_proxy->fetchMore({});
            if (row + 1 < m_proxy->rowCount()) {
                ++row;
                pos = 0;
            }
        }
        break;
    case Move::Previous:
        if (pos > 0) {
            --pos;
        } else if (row > 0) {
            --row;
            pos = last;
        } else {
            pos = 0;
        }
        break;
    case Move::Home:
        if (modifiers & Qt::ControlModifier)
            row = 0;
        else
            pos = 0;
        break;
    case Move::End:
        if (modifiers & Qt::ControlModifier)
            row = m_proxy->rowCount() - 1;
        else
            pos = last;
        break;
    }
    // Home, End or Ctrl moves starting from a column that cannot take focus still carry position
    // -1; they land on the first focusable column.
    if (pos < 0)
        pos = 0;
    return m_proxy->index(row, order.at(pos));
}

QModelIndex GridView::keepColumn(const QModelIndex& moved) const
{
    if (!moved.isValid())
        return moved;
    const QModelIndex cur = selectionModel()->currentIndex();
    // The row comes from the view's move; the column stays the focused one.
    int column = cur.isValid() ? cur.column() : firstFocusableColumn();
    if (!isFocusable(column))
        column = firstFocusableColumn();
    return m_proxy->index(moved.row(), column);
}

bool GridView::moveToNextCell()
{
    const QModelIndex next = moveCursor(Move::Next, Qt::NoModifier);
    if (!next.isValid())
        return false;
    setCurrent(next.row(), next.column());
    return true;
}

// ---- Incremental search ----------------------------------------------------

bool GridView::incrementalSearch(const QString& typed)
{
    // Returning false for an empty or non-printable key lets the view handle it.
    if (!m_incremental || typed.isEmpty() || !typed.at(0).isPrint())
        return false;
    const QModelIndex cur = selectionModel()->currentIndex();
    const int column = cur.isValid() ? cur.column() : firstFocusableColumn();
    // Each key is appended to the earlier text and the search starts again from the top: with "an"
    // typed so far, "k" looks for the first row whose folded text starts with "ank".
    const QString wanted = m_search + typed;
    const QString key = GridProxy::fold(wanted);
    for (int row = 0;; ++row) {
        if (row >= m_proxy->rowCount()) {
            if (!m_proxy->canFetchMore({}))
                break;
            // Rows are fetched batch by batch until one matches or the dataset has no more.
            m_proxy->fetchMore({});
            if (row >= m_proxy->rowCount())
                break;
        }
        const QString text = m_proxy->index(row, column).data(Qt::DisplayRole).toString();
        if (GridProxy::fold(text).startsWith(key)) {
            m_searching = true;
            setCurrent(row, column);
            m_searching = false;
            // The text grows only on a match, so a key that matches nothing is dropped.
            m_search = wanted;
            return true;
        }
    }
    // No row starts so: the key is not taken.
    return false;
}

bool GridView::searchBackspace()
{
    if (m_search.isEmpty())
        return false;
    // The search runs again with one character less, and that run rebuilds the text: "ank" becomes
    // "an", and one character becomes no search at all.
    const QString shorter = m_search.left(m_search.size() - 1);
    m_search.clear();
    if (!shorter.isEmpty())
        incrementalSearch(shorter);
    return true;
}

// ---- Sorting -----------------------------------------------------------------------

void GridView::onHeaderClicked(int column)
{
    if (column < 0 || column >= m_model->columnCount() || !m_model->column(column).isSortable())
        return;
    Qt::SortOrder order = Qt::AscendingOrder;
    // A first click sorts ascending, a click on a column sorted ascending sorts descending, and a
    // click on a descending column goes back to ascending.
    if (m_proxy->userSortColumn() == column && m_proxy->userSortOrder() == Qt::AscendingOrder)
        order = Qt::DescendingOrder;
    sortBy(m_model->column(column).field(), order);
}

void GridView::sortBy(const QString& field, Qt::SortOrder order)
{
    const int column = columnIndex(field);
    if (column < 0)
        return;
    // An open editor is written back before the rows are reordered under it.
    commitEditor();
    // All rows are read, so the sort covers the whole dataset.
    ensureAllRows();
    m_proxy->setUserSort(column, order);
    for (GridPart* part : m_parts) {
        QHeaderView* h = part->horizontalHeader();
        h->setSortIndicatorShown(part->showsColumn(column));
        if (part->showsColumn(column))
            h->setSortIndicator(column, order);
    }
    const QModelIndex cur = selectionModel()->currentIndex();
    if (cur.isValid())
        partFor(cur.column()) ? partFor(cur.column())->scrollTo(cur) : void();
}

QString GridView::sortField() const
{
    const int c = m_proxy->userSortColumn();
    return c >= 0 ? m_model->column(c).field() : QString();
}

Qt::SortOrder GridView::sortOrder() const
{
    return m_proxy->userSortOrder();
}

void GridView::clearSorting()
{
    m_proxy->setUserSort(-1, Qt::AscendingOrder);
    for (GridPart* part : m_parts)
        part->horizontalHeader()->setSortIndicatorShown(false);
    const QModelIndex cur = selectionModel()->currentIndex();
    if (cur.isValid() && partFor(cur.column()))
        partFor(cur.column())->scrollTo(cur);
}

// ---- Filtering -------------------------------------------------------------------

void GridView::applyFilter(int column, const QString& text)
{
    // Only a non-empty filter needs every row; clearing one does not.
    if (!text.isEmpty())
        ensureAllRows();
    // While rows come and go the selection drifts to neighbours; the
    // dataset stays where it was until the filter is in place.
    db::Dataset* ds = dataset();
    const int before = ds && ds->isActive() ? ds->currentIndex() : -1;
    const bool wasSyncing = m_syncing;
    // The earlier flag value is restored afterwards, so a caller that was already syncing keeps
    // that state.
    m_syncing = true;
    m_proxy->setColumnFilter(column, text);
    m_syncing = wasSyncing;
    afterFilterChange(before);
}

// The dataset's row stays current when it passes; otherwise the first row
// that passes becomes current.
void GridView::afterFilterChange(int datasetRowBefore)
{
    // gridRow gives -1 when the dataset's row was filtered out, or when there was no dataset row
    // before.
    const int row = gridRow(datasetRowBefore);
    const QModelIndex cur = selectionModel()->currentIndex();
    const int column = cur.isValid() ? cur.column() : firstFocusableColumn();
    if (row >= 0) {
        if (!cur.isValid() || cur.row() != row) {
            m_syncing = true;
            setCurrent(row, column);
            m_syncing = false;
        }
    } else if (m_proxy->rowCount() > 0) {
        if (cur.isValid() && cur.row() == 0) {
            // Already on the first row, but the dataset may be elsewhere.
            onCurrentChanged(cur, QModelIndex());
        } else {
            setCurrent(0, column);
        }
    }
    m_filterRow->updateHint();
    emit filterChanged();
}

void GridView::setFilterText(const QString& field, const QString& text)
{
    const int c = columnIndex(field);
    if (c < 0)
        return;
    m_filterRow->setText(c, text);
    applyFilter(c, text);
}

QString GridView::filterText(const QString& field) const
{
    const int c = columnIndex(field);
    return c >= 0 ? m_filterRow->text(c) : QString();
}

bool GridView::hasFilter() const
{
    return m_proxy->hasFilter();
}

void GridView::clearFilter()
{
    // Filter texts are cleared in the row as well as in the proxy.
    m_filterRow->clearTexts(m_model->columnCount());
    db::Dataset* ds = dataset();
    const int before = ds && ds->isActive() ? ds->currentIndex() : -1;
    m_syncing = true;
    m_proxy->clearFilters();
    m_syncing = false;
    m_filterRow->endEditing();
    afterFilterChange(before);
}

void GridView::activateFilterRow(int column)
{
    if (!m_filterRow->isEnabled())
        return;
    m_filterRow->beginEditing();
    GridPart* part = partFor(column);
    // When the column has no part, the first column shown gets the editor.
    if (!part) {
        const QList<int> order = visibleColumns();
        if (order.isEmpty())
            return;
        column = order.first();
        part = partFor(column);
    }
    m_filterRow->focusEditor(part, column, std::max(0, currentRow()));
}

void GridView::leaveFilterRow()
{
    const QModelIndex cur = selectionModel()->currentIndex();
    // With no current cell, the first row becomes current before focus returns to the rows.
    if (!cur.isValid() && m_proxy->rowCount() > 0)
        setCurrent(0, firstFocusableColumn());
    GridPart* part = partFor(selectionModel()->currentIndex().column());
    (part ? part : m_parts[Center])->setFocus(Qt::OtherFocusReason);
}

void GridView::searchRecord()
{
    clearFilter();
    int column = columnIndex(m_searchField);
    // Without a valid, shown search column, the first column shown is used.
    if (column < 0 || !partFor(column)) {
        const QList<int> order = visibleColumns();
        column = order.isEmpty() ? -1 : order.first();
    }
    if (GridPart* part = partFor(column))
        part->setFocus(Qt::OtherFocusReason);
    activateFilterRow(column);
}

bool GridView::isFilterHintVisible() const
{
    return m_filterRow->isHintVisible();
}

QLineEdit* GridView::filterEditor(const QString& field) const
{
    const int c = columnIndex(field);
    GridPart* part = partFor(c);
    return part ? part->gridHeader()->editor(c) : nullptr;
}

// ---- Rows ----------------------------------------------------------------------

int GridView::rowCount() const
{
    // When every row is needed, all are read first, so the count is final.
    if (needsAllRows())
        ensureAllRows();
    return m_proxy->rowCount();
}

int GridView::datasetRow(int row) const
{
    // A row outside the proxy maps to -1.
    const QModelIndex src = m_proxy->mapToSource(m_proxy->index(row, 0));
    return src.isValid() ? src.row() : -1;
}

int GridView::gridRow(int datasetRow) const
{
    if (datasetRow < 0 || datasetRow >= m_model->rowCount())
        return -1;
    const QModelIndex p = m_proxy->mapFromSource(m_model->index(datasetRow, 0));
    return p.isValid() ? p.row() : -1;
}

QList<int> GridView::datasetRows()
{
    commitEditor();
    ensureAllRows();
    QList<int> rows;
    const int n = m_proxy->rowCount();
    rows.reserve(n);
    // The dataset rows come out in the order shown; after a sort they follow the sorted order.
    for (int r = 0; r < n; ++r)
        rows << datasetRow(r);
    return rows;
}

QVariant GridView::value(int row, const QString& field) const
{
    return m_model->rawValue(datasetRow(row), columnIndex(field));
}

QString GridView::text(int row, const QString& field) const
{
    return m_model->displayText(datasetRow(row), columnIndex(field));
}

// ---- Footer --------------------------------------------------------------------

QVariant GridView::footerValue(const QString& field) const
{
    return m_summary->value(columnIndex(field));
}

QString GridView::footerText(const QString& field) const
{
    const int c = columnIndex(field);
    if (c < 0)
        return {};
    return m_model->column(c).footerText(footerValue(field));
}

core::Decimal GridView::footerSum(const QString& field) const
{
    return m_summary->sum(columnIndex(field));
}

void GridView::setFooterValue(const QString& field, const QVariant& value)
{
    m_summary->setValue(columnIndex(field), value);
}

// ---- Editing ---------------------------------------------------------------------

void GridView::commitEditor()
{
    QWidget* editor = m_delegate->openEditor();
    if (!editor)
        return;
    // The editor is committed through the part that holds it, since that view opened it.
    for (GridPart* part : m_parts)
        if (part->isAncestorOf(editor)) {
            part->commitOpenEditor(editor);
            return;
        }
}

void GridView::showError(const QString& message)
{
    Prompts::error(this, QApplication::applicationDisplayName(), message);
}

void GridView::reportBadInput(const QModelIndex& index, const QString& text, const QString& message)
{
    Prompts::warning(this, QStringLiteral("Uyarı"), message);
    // The typed text is not lost: the editor opens again with it.
    GridPart* part = partFor(index.column());
    if (!part)
        return;
    // A persistent index still points at the cell if rows move before the delayed call, and it
    // becomes invalid if the row goes away.
    const QPersistentModelIndex where(index);
    // Reopening is delayed until the warning and the current edit have finished.
    QTimer::singleShot(0, part, [this, part, where, text] {
        if (!where.isValid())
            return;
        part->setCurrentIndex(where);
        part->edit(where);
        if (auto* e = qobject_cast<QLineEdit*>(m_delegate->openEditor()))
            e->setText(text);
    });
}

// ---- Export ------------------------------------------------------------------------

void GridView::exportToExcel()
{
    commitEditor();
    QString filter = kXlsFilter;
    QString path = Prompts::saveFileName(this, QStringLiteral("Farklı Kaydet"), QString(),
                                         {kXlsFilter, kXlsxFilter}, QStringLiteral("xls"), &filter);
    if (path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix != u"xls" && suffix != u"xlsx")
        path += filter == kXlsxFilter ? QStringLiteral(".xlsx") : QStringLiteral(".xls");
    exportToFile(path, true);
}

bool GridView::exportToFile(const QString& path, bool showErrors)
{
    commitEditor();
    GridExporter exporter(*this);
    exporter.setProgressParent(this);
    const GridExporter::Result r = exporter.write(path);
    // An error prompt appears only for a failed write and only when asked; any result other than
    // Written returns false.
    if (r == GridExporter::Result::Failed && showErrors)
        Prompts::error(this, QStringLiteral("Hata"), exporter.errorText());
    return r == GridExporter::Result::Written;
}

void GridView::showEvent(QShowEvent* event)
{
    for (GridPart* part : m_parts) {
        // Each part takes the grid's accessible name unless it already has one of its own.
        if (part->accessibleName().isEmpty())
            part->setAccessibleName(accessibleName());
    }
    QFrame::showEvent(event);
}

} // namespace ui
