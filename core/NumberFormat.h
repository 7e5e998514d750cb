#pragma once

#include "core/Decimal.h"

#include <QChar>
#include <QString>
#include <optional>

namespace core {

// The display and edit patterns of one of the two shared number formats
// (money, quantity) for a number of decimal places.
struct NumberFormatStrings
{
    int decimals = 0;
    QString display;
    QString edit;
};

// Money takes 0-6 places, quantities 0-4. Anything else gives nullopt, and
// the caller keeps the format it had.
std::optional<NumberFormatStrings> moneyFormat(int decimals);
std::optional<NumberFormatStrings> quantityFormat(int decimals);

// Renders numbers with a numeric pattern such as ",0.00 ;-,0.00 ".
//
// A pattern has up to three sections separated by ';': positive, negative
// and zero. The negative section gets the absolute value; without one (or
// when it is empty) the positive section is used and '-' is written just
// before the first digit. The zero section, when present and not empty, is
// used for a value that is zero after rounding; such a value never shows a
// minus sign.
//
// Within a section:
//   0   a digit that is always shown (before the point: the least number of
//       integer digits; after it: decimals that are always shown)
//   #   a digit shown only when needed (after the point: decimals that are
//       dropped when they are trailing zeros)
//   .   the first one is the decimal point; the value is rounded half away
//       from zero to the number of '0' and '#' after it
//   ,   anywhere in the section, turns on thousands grouping; it writes
//       nothing itself
//   "…" or '…'  text written as it stands
// Every other character is literal text. Text before the first digit
// placeholder is written before the number, all other literal text after it.
// So "Satır :, 0" and "Satır : ,0" both render 5 as "Satır : 5": the comma
// only asks for grouping, the blank is kept where it stands.
//
// An empty pattern gives the plain number (no grouping, no trailing zeros).
// The characters written for grouping and for the decimal point are the
// process-wide separators, "." and "," unless changed.
class NumberFormatter
{
public:
    struct Separators
    {
        QChar thousands = u'.'; // a null QChar turns grouping off
        QChar decimal = u',';
    };

    static Separators separators();
    static void setSeparators(const Separators& separators);

    static QString format(const Decimal& value, const QString& pattern);
    static QString format(double value, const QString& pattern);
    static QString format(qlonglong value, const QString& pattern);
    static QString format(int value, const QString& pattern)
    {
        return format(static_cast<qlonglong>(value), pattern);
    }

    static QString format(const Decimal& value, const QString& pattern, const Separators& seps);
    static QString format(double value, const QString& pattern, const Separators& seps);
    static QString format(qlonglong value, const QString& pattern, const Separators& seps);
};

// Reads a typed or displayed number: blanks around it, an optional sign,
// digits with optional thousands separators (when used, in whole groups of
// three, so "12.5" is not taken for 125 under Turkish separators) and an
// optional decimal separator with decimals. Anything else gives nullopt.
std::optional<Decimal> parseNumber(const QString& text);
std::optional<Decimal> parseNumber(const QString& text, const NumberFormatter::Separators& seps);

} // namespace core
