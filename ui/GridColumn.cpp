/*
 * Holds one grid column's declaration and turns its cell, editor and footer values into text and
 * an alignment. The chaining setters only store fields, but setFormat, setPattern and setCodes
 * also switch the display mode. A later setDisplay call, or setNumber and the like, therefore
 * overrides the earlier choice while the stored item, pattern or codes stay. displayText picks a
 * formatter by the display mode, editText and footerText fall back to it for cases they do not
 * handle, and effectiveAlignment derives the cell alignment from the same mode.
 */
#include "ui/GridColumn.h"

#include "core/Decimal.h"
#include "core/DisplayText.h"
#include "core/NumberFormatItem.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

namespace ui {

namespace {

// A timestamp gives its day, so a Date column can show a QDateTime field; any other value goes
// through QVariant::toDate.
QDate asDate(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().date();
    return v.toDate();
}

QTime asTime(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().time();
    return v.toTime();
}

} // namespace

GridColumn::GridColumn(QString caption, QString field)
    : m_caption(std::move(caption)), m_field(std::move(field))
{
}

GridColumn& GridColumn::setCaption(const QString& caption)
{
    m_caption = caption;
    return *this;
}

GridColumn& GridColumn::setField(const QString& field)
{
    m_field = field;
    return *this;
}

GridColumn& GridColumn::setWidth(int pixels)
{
    m_width = pixels;
    return *this;
}

GridColumn& GridColumn::setAlignment(Qt::Alignment alignment)
{
    m_alignment = alignment;
    return *this;
}

// Also switches the display to FormatItem; a null item is kept and later falls back to the default
// number pattern.
GridColumn& GridColumn::setFormat(const core::NumberFormatItem* item)
{
    m_formatItem = item;
    m_display = Display::FormatItem;
    return *this;
}

GridColumn& GridColumn::setPattern(const QString& pattern)
{
    m_pattern = pattern;
    m_display = Display::Pattern;
    return *this;
}

GridColumn& GridColumn::setCodes(const QMap<qlonglong, QString>& codes)
{
    m_codes = codes;
    m_display = Display::Codes;
    return *this;
}

GridColumn& GridColumn::setDisplay(Display display)
{
    m_display = display;
    return *this;
}

GridColumn& GridColumn::setHidden(bool hidden)
{
    m_hidden = hidden;
    return *this;
}

GridColumn& GridColumn::setEditable(bool editable)
{
    m_editable = editable;
    return *this;
}

GridColumn& GridColumn::setFocusable(bool focusable)
{
    m_focusable = focusable;
    return *this;
}

GridColumn& GridColumn::setSortable(bool sortable)
{
    m_sortable = sortable;
    return *this;
}

GridColumn& GridColumn::setPinned(Pin pin)
{
    m_pin = pin;
    return *this;
}

GridColumn& GridColumn::setSortsRows(Qt::SortOrder order)
{
    m_sortsRows = true;
    m_rowOrder = order;
    return *this;
}

GridColumn& GridColumn::setFooterCount(const QString& pattern)
{
    m_footer = Footer::Count;
    m_footerPattern = pattern;
    return *this;
}

GridColumn& GridColumn::setFooterSum(const QString& pattern)
{
    m_footer = Footer::Sum;
    m_footerPattern = pattern;
    return *this;
}

GridColumn& GridColumn::setFooterCustom(const QString& pattern)
{
    m_footer = Footer::Custom;
    m_footerPattern = pattern;
    return *this;
}

// Only the data layer's Decimal and the listed built-in integer and floating types count; Bool,
// Char, strings and dates are not numbers here.
bool GridColumn::isNumeric(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<core::Decimal>())
        return true;
    switch (v.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::Short:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

// A Decimal keeps its own scale as fixed places: scale 2 gives ",0.00" and scale 0 gives ",0".
// Doubles and floats get up to ten places that appear only when needed, and every other value gets
// grouping with no places.
QString GridColumn::defaultNumberPattern(const QVariant& v)
{
    if (v.metaType() == QMetaType::fromType<core::Decimal>()) {
        const int scale = v.value<core::Decimal>().scale();
        return scale > 0 ? QStringLiteral(",0.") + QString(scale, u'0') : QStringLiteral(",0");
    }
    switch (v.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return QStringLiteral(",0.##########");
    default:
        return QStringLiteral(",0");
    }
}

QString GridColumn::displayText(const QVariant& v) const
{
    // Null and invalid values show empty in every display mode.
    if (v.isNull() || !v.isValid())
        return {};
    switch (m_display) {
    case Display::Auto:
    case Display::Text:
        return core::displayText(v);
    case Display::Date:
        return asDate(v).toString(core::DateDisplayFormat);
    case Display::Time:
        return asTime(v).toString(core::TimeDisplayFormat);
    case Display::DateTime:
        return v.toDateTime().toString(core::DateTimeDisplayFormat);
    case Display::FormatItem:
        if (m_formatItem)
            return m_formatItem->format(v);
        return core::NumberFormatItem::formatWith(v, defaultNumberPattern(v));
    case Display::Pattern:
        return core::NumberFormatItem::formatWith(v, m_pattern);
    case Display::Number:
        return core::NumberFormatItem::formatWith(v, defaultNumberPattern(v));
    // A Decimal code is taken through toInt64, other values through toLongLong. A value that does
    // not convert shows empty, and so does a code missing from the map, since QMap::value then
    // returns an empty string.
    case Display::Codes: {
        bool ok = false;
        const qlonglong code =
            v.metaType() == QMetaType::fromType<core::Decimal>()
                ? (ok = true, static_cast<qlonglong>(v.value<core::Decimal>().toInt64()))
                : v.toLongLong(&ok);
        return ok ? m_codes.value(code) : QString();
    }
    }
    return {};
}

// Only numbers get an edit form: the trimmed edit text of the format item, the column pattern or
// the default pattern. A code column gives the bare code, so the editor holds 2 rather than
// "Vantiro". Everything else starts as its display text.
QString GridColumn::editText(const QVariant& v) const
{
    if (v.isNull() || !v.isValid())
        return {};
    if (isNumeric(v)) {
        switch (m_display) {
        case Display::FormatItem:
            if (m_formatItem)
                return m_formatItem->formatForEdit(v).trimmed();
            break;
        case Display::Pattern:
            return core::NumberFormatItem::formatWith(v, m_pattern).trimmed();
        case Display::Codes:
            return v.toString();
        default:
            break;
        }
        return core::NumberFormatItem::formatWith(v, defaultNumberPattern(v)).trimmed();
    }
    return displayText(v);
}

QString GridColumn::footerText(const QVariant& v) const
{
    if (v.isNull() || !v.isValid())
        return {};
    // A string footer value is shown as given, whatever the footer kind, so a window can put
    // ready-made text there.
    if (v.metaType().id() == QMetaType::QString)
        return v.toString();
    switch (m_footer) {
    case Footer::None:
        return {};
    case Footer::Count:
        return core::NumberFormatItem::formatWith(
            v, m_footerPattern.isEmpty() ? QStringLiteral(",0") : m_footerPattern);
    // Without a pattern, a sum in a Codes, Text or Auto column is formatted as a plain number with
    // the default pattern; in other columns it uses the column's own display, such as a money
    // format item.
    case Footer::Sum:
    case Footer::Custom:
        if (!m_footerPattern.isEmpty())
            return core::NumberFormatItem::formatWith(v, m_footerPattern);
        if (m_display == Display::Codes || m_display == Display::Text || m_display == Display::Auto)
            return core::NumberFormatItem::formatWith(v, defaultNumberPattern(v));
        return displayText(v);
    }
    return {};
}

// An alignment set on the column wins per axis. Otherwise the horizontal part comes from the
// display mode or the sample value, and the vertical part is centred.
Qt::Alignment GridColumn::effectiveAlignment(const QVariant& sample) const
{
    Qt::Alignment h = m_alignment & Qt::AlignHorizontal_Mask;
    if (!h) {
        if (m_display == Display::FormatItem && m_formatItem)
            h = m_formatItem->alignment() & Qt::AlignHorizontal_Mask;
        else if (m_display == Display::Codes || m_display == Display::Text)
            h = Qt::AlignLeft;
        else if (m_display == Display::Pattern || m_display == Display::Number || isNumeric(sample))
            h = Qt::AlignRight;
        else
            h = Qt::AlignLeft;
        // Reached when the format item's alignment carries no horizontal flag; such a column is
        // right aligned.
        if (!h)
            h = Qt::AlignRight;
    }
    const Qt::Alignment v = m_alignment & Qt::AlignVertical_Mask;
    return h | (v ? v : Qt::AlignVCenter);
}

} // namespace ui
