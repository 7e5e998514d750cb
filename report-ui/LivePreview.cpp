/*
 * Keeps a delayed layout of the designer's definition on screen, with each dataset capped at
 * MaxRows rows. The constructor builds m_engine from `engine` and rebinds each standard dataset
 * and each data block's dataset through a RowLimitSource. schedule stores a copy of the
 * definition, marks it pending and restarts the single-shot timer, so a burst of edits gives one
 * layout Delay ms after the last one. refresh runs when that timer fires while the preview is
 * visible, or when the widget is shown; it lays out the pending definition, refills the page box
 * and status line, keeps the current page where it can and emits updated. showPage and fit keep
 * the page box and the PageView zoom in step with the viewport width.
 */
#include "report-ui/LivePreview.h"

#include "report-ui/PageView.h"
#include "report-ui/RowLimitSource.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QSpinBox>
#include <QVBoxLayout>

namespace report_ui {

LivePreview::LivePreview(const report::Engine& engine, QWidget* parent)
    : QWidget(parent), m_engine(engine)
{
    setObjectName(QStringLiteral("livePreview"));
    m_timer.setSingleShot(true);
    m_timer.setInterval(Delay);
    // A timeout while hidden leaves m_pending set, so showEvent does the layout when the preview
    // next appears.
    connect(&m_timer, &QTimer::timeout, this, [this] {
        if (isVisible())
            refresh();
    });

    m_view = new PageView(this);
    m_view->setObjectName(QStringLiteral("pageView"));
    m_view->setAccessibleName(QStringLiteral("Önizleme sayfası"));
    m_scroll = new QScrollArea(this);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_scroll->setWidget(m_view);
    QPalette grey = m_scroll->palette();
    grey.setColor(QPalette::Dark, PageView::Background);
    m_scroll->setPalette(grey);
    m_scroll->setBackgroundRole(QPalette::Dark);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_scroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    auto* title = new QLabel(QStringLiteral("Önizleme"), this);
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    m_page = new QSpinBox(this);
    m_page->setObjectName(QStringLiteral("pageBox"));
    // The box reads "Sayfa 2 / 5"; its number is its value, the word its name.
    m_page->setAccessibleName(QStringLiteral("Sayfa"));
    m_page->setPrefix(QStringLiteral("Sayfa "));
    // Until the first refresh there is one page; refresh sets the range and suffix from the
    // laid-out list.
    m_page->setRange(1, 1);
    m_page->setSuffix(QStringLiteral(" / 1"));
    // The box counts from 1 while PageView counts from 0. showPage and refresh block its signals
    // while they set it, so their own changes don't come back through here.
    connect(m_page, &QSpinBox::valueChanged, this, [this](int v) { showPage(v - 1); });
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("statusLabel"));
    m_status->setWordWrap(true);

    auto* top = new QHBoxLayout;
    top->addWidget(title);
    top->addStretch(1);
    top->addWidget(m_page);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 4, 0, 0);
    layout->addLayout(top);
    layout->addWidget(m_scroll, 1);
    layout->addWidget(m_status);

    // The designer's data: each dataset cut to its first rows.
    for (const QString& name : report::standardDatasetNames())
        if (auto source = engine.binding(name))
            m_engine.bind(name, std::make_shared<RowLimitSource>(source, MaxRows));
    // Data blocks may use datasets outside the standard names, and these get the same cap. Each
    // wrapper wraps the source read from `engine`, never an earlier wrapper, so a dataset listed
    // twice is not capped twice.
    for (const report::DataBlock& b : engine.definition().blocks)
        if (auto source = engine.binding(b.dataset))
            m_engine.bind(b.dataset, std::make_shared<RowLimitSource>(source, MaxRows));
}

void LivePreview::schedule(const report::Definition& definition)
{
    // The definition is copied, so later edits by the caller don't change what gets laid out. A
    // newer schedule before the timeout overwrites this copy and restarts the timer.
    m_definition = definition;
    m_pending = true;
    m_timer.start();
}

void LivePreview::refresh()
{
    // Returns unless schedule has run since the last layout, so showEvent doesn't lay out again on
    // every show.
    if (!m_pending)
        return;
    m_pending = false;
    // When refresh is called directly, this stops the timer that schedule started, so it doesn't
    // fire again for nothing.
    m_timer.stop();
    m_engine.setDefinition(m_definition);
    report::LayoutResult result = m_engine.prepare();
    ++m_layouts;
    m_truncated = false;
    // The truncation note is recomputed over this definition's data blocks only; any capped source
    // that dropped rows sets it.
    for (const report::DataBlock& b : m_definition.blocks)
        if (auto* limited = dynamic_cast<RowLimitSource*>(m_engine.binding(b.dataset).get()))
            m_truncated = m_truncated || limited->truncated();
    // Saved before the list is replaced, because setList resets the view to page 0.
    const int page = m_view->page();
    m_list = std::move(result.list);
    // A definition that yields no pages still gets one blank page of its own size. The page box
    // range (1..1), the clamp below and fit then always have a page to work with.
    if (m_list.pageCount() == 0)
        m_list.pages().push_back(
            report::DisplayPage{m_definition.page.width, m_definition.page.height, {}});
    m_view->setList(&m_list);
    m_page->blockSignals(true);
    m_page->setRange(1, m_list.pageCount());
    m_page->setSuffix(QStringLiteral(" / %1").arg(m_list.pageCount()));
    m_page->blockSignals(false);
    // Clamped to the new last page. Example: the view shows index 4 (box 5) and the new layout has
    // 3 pages, so index 2 is shown and the box reads 3 of 3.
    showPage(std::min(page, m_list.pageCount() - 1));
    // A layout error takes priority over the truncation note, while the list that prepare returned
    // is still shown.
    if (!result.error.isEmpty()) {
        m_status->setStyleSheet(QStringLiteral("color: #b00000"));
        m_status->setText(QStringLiteral("Önizleme hazırlanamadı: %1").arg(result.error));
    } else {
        m_status->setStyleSheet(QString());
        m_status->setText(m_truncated ? QStringLiteral("Her veri kümesinin ilk %1 satırı "
                                                       "gösteriliyor.")
                                            .arg(MaxRows)
                                      : QString());
    }
    emit updated();
}

QString LivePreview::status() const
{
    return m_status->text();
}

void LivePreview::showPage(int page)
{
    // A negative index becomes 0, and the box is then set from the page the view actually holds,
    // so the two agree.
    m_view->setPage(std::max(0, page));
    m_page->blockSignals(true);
    m_page->setValue(m_view->page() + 1);
    m_page->blockSignals(false);
    // Pages can differ in width, so the zoom is fitted again on every page change.
    fit();
}

void LivePreview::fit()
{
    // Fits the page width into the viewport, minus the view's border on both sides. Example: at 96
    // dpi a 210 mm page is about 793.7 px at zoom 1, and a 600 px viewport leaves 576 px, so the
    // zoom is about 0.726. The zoom is at least 0.05, and nothing changes while the viewport has
    // no width yet.
    const int width = m_scroll->viewport()->width() - 2 * PageView::Border;
    const double pageWidth = m_view->pageMicrometres().width() * m_view->pixelsPerMm() / 1000.0;
    if (width > 0 && pageWidth > 0)
        m_view->setZoom(std::max(0.05, width / pageWidth));
}

void LivePreview::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Any layout held back while hidden runs now. The zoom is then fitted to the viewport width,
    // which is known at this point.
    refresh();
    fit();
}

void LivePreview::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    fit();
}

} // namespace report_ui
