#include "sheet/ExcelNumberFormat.h"

namespace sheet {

ExcelNumberFormat::Kind ExcelNumberFormat::classify(int id, const QString& code)
{
    if (!code.isEmpty())
        return classifyCode(code);
    // Built-in formats; 27-36 and 50-58 are the locale-dependent date
    // formats of East Asian installations.
    if ((id >= 14 && id <= 17) || (id >= 27 && id <= 31) || id == 36 || (id >= 50 && id <= 58))
        return Kind::Date;
    if ((id >= 18 && id <= 21) || (id >= 32 && id <= 35) || (id >= 45 && id <= 47))
        return Kind::Time;
    if (id == 22)
        return Kind::DateTime;
    return Kind::Number;
}

ExcelNumberFormat::Kind ExcelNumberFormat::classifyCode(const QString& code)
{
    bool date = false;
    bool time = false;
    const qsizetype n = code.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = code.at(i);
        if (c == u';')
            break; // the first section decides
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            if (end < 0)
                break;
            i = end;
            continue;
        }
        if (c == u'\\' || c == u'_' || c == u'*') {
            ++i; // escaped or padding character
            continue;
        }
        if (c == u'[') {
            const qsizetype end = code.indexOf(u']', i + 1);
            if (end < 0)
                break;
            const QString inner = code.mid(i + 1, end - i - 1).toLower();
            // Elapsed time [h], [mm], [ss]; colours, conditions and locale
            // tags say nothing about dates.
            if (!inner.isEmpty() &&
                (inner.at(0) == u'h' || inner.at(0) == u'm' || inner.at(0) == u's') &&
                inner.count(inner.at(0)) == inner.size())
                time = true;
            i = end;
            continue;
        }
        if (code.mid(i, 5).compare(u"AM/PM", Qt::CaseInsensitive) == 0) {
            i += 4;
            continue;
        }
        if (code.mid(i, 3).compare(u"A/P", Qt::CaseInsensitive) == 0) {
            i += 2;
            continue;
        }
        if (code.mid(i, 7).compare(u"General", Qt::CaseInsensitive) == 0) {
            i += 6;
            continue;
        }
        switch (c.toLower().unicode()) {
        case u'y':
        case u'd':
            date = true;
            break;
        case u'e': // era year, unless an exponent ("0.00E+00")
            if (i + 1 >= n || (code.at(i + 1) != u'+' && code.at(i + 1) != u'-'))
                date = true;
            break;
        case u'h':
        case u's':
            time = true;
            break;
        case u'm':
            // Month unless it stands in a time ("h:mm", "mm:ss"); decided
            // below from the rest of the code.
            date = date || (!code.contains(u'h', Qt::CaseInsensitive) &&
                            !code.contains(u's', Qt::CaseInsensitive));
            break;
        default:
            break;
        }
    }
    if (date && time)
        return Kind::DateTime;
    if (date)
        return Kind::Date;
    if (time)
        return Kind::Time;
    return Kind::Number;
}

} // namespace sheet
