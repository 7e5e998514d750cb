/*
 * Paints a chart of two bars per day for the list handed to setDays, which stores the list, turns
 * it into an accessible description and asks for a repaint. paintEvent draws, in order, the
 * legend, then either a message for an empty range or the scale lines with their amounts, then the
 * bars with date labels under them. The scale's top comes from scaleTop on the largest sales or
 * returns amount, and each bar's height is its share of that top.
 */
#include "reports/DailyChart.h"

#include "core/NumberFormat.h"

#include <QFontMetrics>
#include <QPainter>
#include <QPalette>
#include <algorithm>
#include <cmath>

namespace reports {

namespace {

const QColor SalesColor(0x2e, 0x6f, 0xb7);
const QColor ReturnsColor(0xd9, 0x6c, 0x2c);
// Number of equal steps on the scale: a top of 200 gives lines labelled 0, 50, 100, 150 and 200.
constexpr int Ticks = 4;

// Scale amounts are shown with grouping and no decimals, unlike the two-decimal figures read out
// in setDays.
QString amountText(double v)
{
    return core::NumberFormatter::format(v, QStringLiteral("#,##0"),
                                         core::NumberFormatter::separators());
}

} // namespace

DailyChart::DailyChart(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dailyChart"));
    setAccessibleName(QStringLiteral("Günlük Satış ve İade Grafiği"));
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
}

QSize DailyChart::sizeHint() const
{
    return {600, 190};
}

QSize DailyChart::minimumSizeHint() const
{
    return {200, 140};
}

void DailyChart::setDays(const QList<Day>& days)
{
    m_days = days;
    // A screen reader hears the figures the bars stand for.
    QStringList said;
    for (const Day& d : m_days)
        said << QStringLiteral("%1: Satış %2, İade %3")
                    .arg(d.date.toString(QStringLiteral("dd.MM.yyyy")),
                         core::NumberFormatter::format(d.sales, QStringLiteral("#,##0.00"),
                                                       core::NumberFormatter::separators()),
                         core::NumberFormatter::format(d.returns, QStringLiteral("#,##0.00"),
                                                       core::NumberFormatter::separators()));
    setAccessibleDescription(said.join(QStringLiteral("; ")));
    update();
}

double DailyChart::scaleTop(double largest)
{
    // Zero, negative and NaN amounts all fail this test, so an empty or all-zero period still gets
    // a scale of 0 to 1 and never divides by zero later.
    if (!(largest > 0))
        return 1;
    // The power of ten at or below the amount: 730 gives floor(2.86) = 2, so 100.
    const double power = std::pow(10.0, std::floor(std::log10(largest)));
    // The first step that reaches the amount wins: 730 passes 100, 200, 250 and 500 and stops at
    // 1000; 180 stops at 200.
    for (double step : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        if (step * power >= largest)
            return step * power;
    }
    return 10 * power;
}

void DailyChart::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing, false);
    const QPalette pal = palette();
    p.fillRect(rect(), pal.color(QPalette::Base));
    const QFontMetrics fm(font());
    const QColor text = pal.color(QPalette::Text);
    const QColor grid = pal.color(QPalette::Mid);

    // Legend across the top right.
    int x = width() - 8;
    const int legendY = 6;
    // The legend is laid out from the right edge leftwards, so "İade" ends up rightmost with
    // "Satış" to its left, each caption with its colour square just before it.
    for (const auto& [caption, color] : {std::pair{QStringLiteral("İade"), ReturnsColor},
                                         std::pair{QStringLiteral("Satış"), SalesColor}}) {
        const int w = fm.horizontalAdvance(caption);
        x -= w;
        p.setPen(text);
        p.drawText(QRect(x, legendY, w, fm.height()), Qt::AlignLeft | Qt::AlignVCenter, caption);
        // Steps left past the swatch and a 4-pixel gap; the swatch is 4 pixels smaller than the
        // line height and 2 pixels lower, so it sits centred on the text.
        x -= fm.height() + 4;
        p.fillRect(QRect(x, legendY + 2, fm.height() - 4, fm.height() - 4), color);
        x -= 14;
    }

    // With no days the legend stays, but no scale or bars are drawn.
    if (m_days.isEmpty()) {
        p.setPen(text);
        p.drawText(rect(), Qt::AlignCenter, QStringLiteral("Bu tarih aralığında satış yok."));
        return;
    }

    double largest = 0;
    for (const Day& d : m_days)
        largest = std::max({largest, d.sales.toDouble(), d.returns.toDouble()});
    const double top = scaleTop(largest);

    // The axis column is as wide as the widest of its amount labels, so the plot starts just right
    // of them.
    int axisWidth = 0;
    for (int i = 0; i <= Ticks; ++i)
        axisWidth = std::max(axisWidth, fm.horizontalAdvance(amountText(top * i / Ticks)));
    // Both sides are kept at least 10 pixels, so a very small widget still gets a plot to draw in.
    const QRect plot(axisWidth + 14, legendY + fm.height() + 8,
                     std::max(10, width() - axisWidth - 24),
                     std::max(10, height() - legendY - 2 * fm.height() - 18));

    // The scale: lines across at even steps with their amounts.
    for (int i = 0; i <= Ticks; ++i) {
        // Step 0 is the plot's bottom edge, drawn in the text colour as the base line; the others
        // are grid lines going up.
        const int y = plot.bottom() - int(std::lround(double(plot.height()) * i / Ticks));
        p.setPen(i == 0 ? text : grid);
        p.drawLine(plot.left(), y, plot.right(), y);
        p.setPen(text);
        p.drawText(QRect(0, y - fm.height() / 2, axisWidth + 8, fm.height()),
                   Qt::AlignRight | Qt::AlignVCenter, amountText(top * i / Ticks));
    }

    // A slot per day with two bars; the days' labels as often as they fit.
    const double slot = double(plot.width()) / double(m_days.size());
    // Each bar is about 35% of a day's slot, between 1 and 36 pixels; a 40-pixel slot gives 14.
    // The sales bar sits left of the slot's centre and the returns bar right of it.
    const int bar = std::clamp(int(slot * 0.35), 1, 36);
    // Whole dates when they fit under each day, else the day and month
    // under every day that has room.
    const bool wholeDates = slot >= fm.horizontalAdvance(QStringLiteral("00.00.0000")) + 6;
    const QString labelFormat = wholeDates ? QStringLiteral("dd.MM.yyyy") : QStringLiteral("dd.MM");
    // Without whole dates, labels go on every n-th day, n being how many slots a short label with
    // its 6-pixel margin needs: a 36-pixel label over 12-pixel slots labels every third day.
    const int every =
        wholeDates
            ? 1
            : std::max(1,
                       int(std::ceil((fm.horizontalAdvance(QStringLiteral("00.00")) + 6) / slot)));
    for (int i = 0; i < m_days.size(); ++i) {
        const Day& d = m_days.at(i);
        const int centre = plot.left() + int(slot * i + slot / 2);
        const auto height = [&](const core::Decimal& v) {
            // Shares are clamped to the scale, so a negative amount draws no bar and nothing rises
            // above the top line.
            const double share = std::clamp(v.toDouble() / top, 0.0, 1.0);
            return int(std::lround(share * plot.height()));
        };
        const int hs = height(d.sales);
        const int hr = height(d.returns);
        p.fillRect(QRect(centre - bar, plot.bottom() - hs, bar, hs), SalesColor);
        p.fillRect(QRect(centre, plot.bottom() - hr, bar, hr), ReturnsColor);
        if (i % every == 0) {
            p.setPen(text);
            const QString label = d.date.toString(labelFormat);
            const int w = fm.horizontalAdvance(label) + 6;
            p.drawText(QRect(centre - w / 2, plot.bottom() + 3, w, fm.height()), Qt::AlignCenter,
                       label);
        }
    }
}

} // namespace reports
