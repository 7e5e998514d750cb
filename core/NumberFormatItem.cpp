/*
 * Holds one shared money or quantity format and turns values into text with it. The constructor
 * and setDecimals take the places and both patterns from moneyFormat or quantityFormat through
 * stringsFor. Both setters emit changed() only when a stored value really differs, so views
 * re-render only on real changes. format and formatForEdit differ only in the pattern they hand to
 * the static formatWith, which dispatches on the QVariant's type to the matching NumberFormatter
 * overload.
 */
#include "core/NumberFormatItem.h"

#include "core/Decimal.h"
#include "core/NumberFormat.h"

namespace core {

namespace {

// Any kind other than Money reads the quantity table.
std::optional<core::NumberFormatStrings> stringsFor(NumberFormatItem::Kind kind, int decimals)
{
    return kind == NumberFormatItem::Kind::Money ? core::moneyFormat(decimals)
                                                 : core::quantityFormat(decimals);
}

} // namespace

NumberFormatItem::NumberFormatItem(Kind kind, int decimals, Qt::Alignment alignment,
                                   QObject* parent)
    : QObject(parent), m_kind(kind), m_alignment(alignment)
{
    core::registerDecimalMetaType();
    auto s = stringsFor(kind, decimals);
    // 0 places lies in both kinds' ranges, so the fallback yields a value and the dereferences
    // below hold.
    if (!s)
        s = stringsFor(kind, 0);
    m_decimals = s->decimals;
    m_pattern = s->display;
    m_editPattern = s->edit;
}

bool NumberFormatItem::setDecimals(int decimals)
{
    const auto s = stringsFor(m_kind, decimals);
    if (!s)
        return false;
    // Nothing differs: report success without emitting changed(), so grids and boxes are not
    // re-rendered for nothing.
    if (s->decimals == m_decimals && s->display == m_pattern && s->edit == m_editPattern)
        return true;
    m_decimals = s->decimals;
    m_pattern = s->display;
    m_editPattern = s->edit;
    emit changed();
    return true;
}

void NumberFormatItem::setAlignment(Qt::Alignment alignment)
{
    if (alignment == m_alignment)
        return;
    m_alignment = alignment;
    emit changed();
}

QString NumberFormatItem::format(const QVariant& value) const
{
    return formatWith(value, m_pattern);
}

QString NumberFormatItem::formatForEdit(const QVariant& value) const
{
    return formatWith(value, m_editPattern);
}

QString NumberFormatItem::formatWith(const QVariant& value, const QString& pattern)
{
    // Null and invalid variants both give empty text before any type is looked at.
    if (value.isNull() || !value.isValid())
        return {};
    // Decimal is a custom type, so it is matched by its metatype ahead of the switch over built-in
    // type ids.
    if (value.metaType() == QMetaType::fromType<core::Decimal>())
        return core::NumberFormatter::format(value.value<core::Decimal>(), pattern);
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::Long:
    case QMetaType::Short:
        return core::NumberFormatter::format(value.toLongLong(), pattern);
    case QMetaType::Double:
    case QMetaType::Float:
        return core::NumberFormatter::format(value.toDouble(), pattern);
    case QMetaType::QString: {
        // Text that holds a number (a typed value, a text column) still
        // shows in the pattern; anything else stays as it is.
        const QString text = value.toString();
        // The text is trimmed only for parsing: " 12 " is shown in the pattern, while "abc" fails
        // and comes back unchanged, blanks included.
        if (const auto d = core::Decimal::parse(text.trimmed()))
            return core::NumberFormatter::format(*d, pattern);
        return text;
    }
    // Any other type, such as bool or a date, renders as empty text.
    default:
        return {};
    }
}

} // namespace core
