/*
 * Turns one spreadsheet cell into a statement parameter. number() sorts a cell by its variant
 * type, and parse() reads a text cell with either separator convention. textValue and numberValue
 * check that the column can hold the value, throwing ImportError with the cell's place and text.
 */
#include "exchange/SheetCell.h"

#include "core/DisplayText.h"
#include "core/NumberFormat.h"
#include "core/Win1254.h"
#include "exchange/ImportError.h"

#include <QMetaType>
#include <cmath>

namespace exchange {

QString SheetCell::text(const QVariant& cell)
{
    return core::displayText(cell);
}

SheetCell::Reading SheetCell::number(const QVariant& cell, core::Decimal* number)
{
    // Invalid and null cells are both Empty, so the column stays null.
    if (!cell.isValid() || cell.isNull())
        return Reading::Empty;
    switch (cell.typeId()) {
    // Integer cells convert exactly, with no scale search.
    case QMetaType::LongLong:
    case QMetaType::Int:
        *number = core::Decimal::fromInt(cell.toLongLong());
        return Reading::Number;
    case QMetaType::Double: {
        const double v = cell.toDouble();
        // NaN and infinity are NotNumber rather than an overflow.
        if (!std::isfinite(v))
            return Reading::NotNumber;
        // The shortest decimal that reads back as the stored double: 12.5
        // is 12.5, 0.1 is 0.1. The column rounds to its own places; a large
        // number keeps fewer places so that it still fits.
        for (int scale = 9; scale >= 0; --scale) {
            // Each overflow drops one place: a value too large at 9 places is tried at 8, and so
            // on down to 0; if 0 places still overflows, the cell is NotNumber.
            try {
                *number = core::Decimal::fromDouble(v, scale).normalized();
                return Reading::Number;
            } catch (const core::DecimalOverflow&) {
            }
        }
        return Reading::NotNumber;
    }
    case QMetaType::QString: {
        const QString s = cell.toString();
        // Text that is only whitespace counts as Empty, not NotNumber.
        if (s.trimmed().isEmpty())
            return Reading::Empty;
        if (const auto d = parse(s)) {
            *number = *d;
            return Reading::Number;
        }
        return Reading::NotNumber;
    }
    // Dates, booleans and other types reach this branch and are NotNumber.
    default:
        return Reading::NotNumber;
    }
}

std::optional<core::Decimal> SheetCell::parse(const QString& text)
{
    const core::NumberFormatter::Separators own = core::NumberFormatter::separators();
    if (auto d = core::parseNumber(text, own))
        return d;
    core::NumberFormatter::Separators other;
    // The other convention swaps both marks. With Turkish own separators (decimal ',', thousands
    // '.'), "12.5" fails the first try because ".5" is no group of three, then reads as 12.5 with
    // decimal '.' and thousands ','.
    other.decimal = own.decimal == u'.' ? u',' : u'.';
    other.thousands = other.decimal == u'.' ? u',' : u'.';
    return core::parseNumber(text, other);
}

QVariant SheetCell::textValue(const QVariant& cell, int row, int column, int maxLength)
{
    const QString t = text(cell);
    if (t.isEmpty())
        return {};
    // The character check comes before the length check, so text that is both too long and holds a
    // foreign character reports the character.
    if (const QString foreign = core::Win1254::firstForeignCharacter(t); !foreign.isEmpty())
        throw ImportError::atCell(
            row, column, t,
            QStringLiteral("kaydedilemeyen bir karakter içeriyor: %1").arg(foreign));
    if (t.size() > maxLength)
        throw ImportError::atCell(row, column, t,
                                  QStringLiteral("çok uzun (en çok %1 karakter)").arg(maxLength));
    return t;
}

QVariant SheetCell::numberValue(const QVariant& cell, int row, int column, int scale)
{
    core::Decimal d;
    switch (number(cell, &d)) {
    case Reading::Empty:
        return {};
    case Reading::NotNumber:
        throw ImportError::atCell(row, column, text(cell), QStringLiteral("sayı değil"));
    case Reading::Number:
        break;
    }
    try {
        // NUMERIC(18, scale) holds 18 digits in all.
        const core::Decimal stored = d.rescaled(scale);
        // Eighteen nines; units beyond them throw the same overflow as a failed rescale, so both
        // give one message.
        static constexpr std::int64_t Limit = 999'999'999'999'999'999LL;
        if (stored.units() > Limit || stored.units() < -Limit)
            throw core::DecimalOverflow();
        return QVariant::fromValue(stored);
    } catch (const core::DecimalOverflow&) {
        throw ImportError::atCell(row, column, text(cell), QStringLiteral("çok büyük bir sayı"));
    }
}

} // namespace exchange
