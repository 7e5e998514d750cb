#pragma once

#include <QString>
#include <QStringView>
#include <random>

namespace core {

// EAN-13 barcodes: the check digit and the shop's own codes that the
// product card makes for products that come without a printed barcode.
namespace Ean13 {

// The check digit of twelve digits: numbered from the left starting at 1,
// the digits at odd places count once and those at even places three
// times; the check digit brings the sum up to the next multiple of ten.
// -1 when the text is not twelve digits.
int checkDigit(QStringView twelveDigits);

// Thirteen digits whose last one is the check digit of the first twelve.
bool isValid(QStringView code);

// A new code: "869", nine digits each drawn from 0 to 8 (a 9 is never
// drawn), and the check digit. Draws from `source`.
template <class RandomSource> QString generate(RandomSource& source)
{
    std::uniform_int_distribution<int> digit(0, 8);
    QString code = QStringLiteral("869");
    for (int i = 0; i < 9; ++i)
        code += QChar(u'0' + digit(source));
    code += QChar(u'0' + checkDigit(code));
    return code;
}

// The same from the program's own random source, seeded once per run from
// the clock: codes drawn in quick succession differ.
QString generate();

} // namespace Ean13

} // namespace core
