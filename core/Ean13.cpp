#include "core/Ean13.h"

#include <chrono>

namespace core::Ean13 {

int checkDigit(QStringView twelveDigits)
{
    if (twelveDigits.size() != 12)
        return -1;
    int sum = 0;
    for (qsizetype i = 0; i < twelveDigits.size(); ++i) {
        const QChar c = twelveDigits[i];
        if (c < u'0' || c > u'9')
            return -1;
        // Index 0 is place 1 (odd, weight 1).
        sum += (c.unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
    }
    return (10 - sum % 10) % 10;
}

bool isValid(QStringView code)
{
    if (code.size() != 13)
        return false;
    const int check = checkDigit(code.first(12));
    return check >= 0 && code[12] == QChar(u'0' + check);
}

QString generate()
{
    // Seeded on first use, once for the whole run: seeding again for every
    // code from a clock that ticks in seconds would repeat codes.
    static std::mt19937 source(static_cast<std::mt19937::result_type>(
        std::chrono::high_resolution_clock::now().time_since_epoch().count()));
    return generate(source);
}

} // namespace core::Ean13
