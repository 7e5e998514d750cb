/*
 * Formats numbers with spreadsheet-style patterns of up to three ';'-separated sections (positive,
 * negative, zero) and parses typed text back into Decimal. Each format overload turns its value
 * into a sign and an unsigned plain decimal text. formatPlain then picks a section, rounds that
 * text digit by digit and renders it with the separators. No value is formatted through binary
 * arithmetic once it is text. The overloads without a Separators argument read one process-wide
 * value.
 */
#include "core/NumberFormat.h"

#include <QStringList>
#include <cmath>

namespace core {

namespace {

// Read by every overload that takes no separators; setSeparators replaces it for the whole
// process.
NumberFormatter::Separators g_separators;

NumberFormatStrings formatStrings(int decimals)
{
    QString number = QStringLiteral(",0");
    if (decimals > 0)
        number += u'.' + QString(decimals, u'0');
    NumberFormatStrings f;
    f.decimals = decimals;
    // For 2 decimals: ",0.00 ;-,0.00 ". In the negative section '-' is a literal prefix, not the
    // renderer's sign.
    f.display = number + u' ' + u';' + u'-' + number + u' ';
    // With decimals the edit box shows the display pattern as it is; only
    // whole numbers are edited without the trailing blanks.
    f.edit = decimals == 0 ? number + u';' + u'-' + number : f.display;
    return f;
}

// One section of a pattern, taken apart.
struct Section
{
    QString prefix;
    QString suffix;
    int minInt = 0;
    int minFrac = 0;
    int maxFrac = 0;
    bool grouping = false;
    bool hasDigits = false;
};

// Splits at ';' outside quotes. At most three sections count.
QStringList splitSections(const QString& pattern)
{
    QStringList sections;
    QString current;
    QChar quote;
    for (const QChar c : pattern) {
        if (!quote.isNull()) {
            // Quote characters stay in the section text so that parseSection can still tell quoted
            // literals apart.
            if (c == quote)
                quote = QChar();
            current += c;
        } else if (c == u'"' || c == u'\'') {
            quote = c;
            current += c;
        } else if (c == u';') {
            sections << current;
            current.clear();
        } else {
            current += c;
        }
    }
    sections << current;
    // Sections past the third have no role and are dropped.
    while (sections.size() > 3)
        sections.removeLast();
    return sections;
}

Section parseSection(const QString& text)
{
    Section s;
    bool inFraction = false;
    QChar quote;
    auto literal = [&s](QChar c) {
        // Literals before the first digit placeholder form the prefix, all later ones the suffix.
        if (s.hasDigits)
            s.suffix += c;
        else
            s.prefix += c;
    };
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                literal(c);
            // Inside quotes even '0', '#', ',' and '.' are literal text.
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u',') {
            // A comma anywhere turns on thousands grouping; it never scales the value.
            s.grouping = true;
        } else if (c == u'.' && !inFraction) {
            // A second '.' is not matched here and ends up as a literal.
            inFraction = true;
        } else if (c == u'0' || c == u'#') {
            s.hasDigits = true;
            if (inFraction) {
                ++s.maxFrac;
                if (c == u'0')
                    s.minFrac = s.maxFrac;
            } else if (c == u'0') {
                ++s.minInt;
            }
        } else {
            literal(c);
        }
    }
    return s;
}

// A non-negative number as plain text: digits, optionally '.' and more
// digits.
struct PlainNumber
{
    QString integer;
    QString fraction;
};

PlainNumber splitPlain(const QString& text)
{
    const qsizetype dot = text.indexOf(u'.');
    if (dot < 0)
        return {text, {}};
    return {text.left(dot), text.mid(dot + 1)};
}

// Rounds half away from zero (the text has no sign) to `places` decimals.
PlainNumber roundPlain(PlainNumber n, int places)
{
    if (n.fraction.size() <= places) {
        n.fraction += QString(places - n.fraction.size(), u'0');
        return n;
    }
    // Only the first dropped digit decides, which on a magnitude means half away from zero.
    const bool up = n.fraction[places] >= u'5';
    n.fraction.truncate(places);
    if (!up)
        return n;
    QString digits = n.integer + n.fraction;
    // Carries through integer and fraction together: "9.996" to 2 places becomes "999", then "000"
    // with a '1' prepended, giving "10.00".
    qsizetype i = digits.size() - 1;
    for (; i >= 0; --i) {
        if (digits[i] == u'9') {
            digits[i] = u'0';
        } else {
            digits[i] = QChar(digits[i].unicode() + 1);
            break;
        }
    }
    if (i < 0)
        digits.prepend(u'1');
    n.integer = digits.left(digits.size() - places);
    // With 0 places right(0) is empty and the whole string is the integer.
    n.fraction = digits.right(places);
    return n;
}

bool isZero(const PlainNumber& n)
{
    // An empty text also counts as zero.
    for (const QChar c : n.integer + n.fraction)
        if (c != u'0')
            return false;
    return true;
}

QString render(const Section& s, PlainNumber n, bool minus, const NumberFormatter::Separators& seps)
{
    // A section with no placeholders shows only its literals, such as a zero section of "-".
    if (!s.hasDigits)
        return s.prefix + s.suffix;

    QString integer = n.integer;
    while (integer.size() > 1 && integer.startsWith(u'0'))
        integer.remove(0, 1);
    // With no '0' before the point, zero shows no integer digits: 0.5 under "#.00" gives ",50".
    if (integer == u"0" && s.minInt == 0)
        integer.clear();
    if (integer.size() < s.minInt)
        integer.prepend(QString(s.minInt - integer.size(), u'0'));
    if (s.grouping && !seps.thousands.isNull()) {
        // "1234567" gets separators at 4 and then 1: "1.234.567". A null separator turns grouping
        // off.
        for (qsizetype pos = integer.size() - 3; pos > 0; pos -= 3)
            integer.insert(pos, seps.thousands);
    }

    QString fraction = n.fraction;
    // Places beyond minFrac come from '#' and show only when not zero.
    while (fraction.size() > s.minFrac && fraction.endsWith(u'0'))
        fraction.chop(1);

    QString out = s.prefix;
    // The sign goes after the prefix, right before the digits.
    if (minus)
        out += u'-';
    out += integer;
    if (!fraction.isEmpty())
        out += seps.decimal + fraction;
    out += s.suffix;
    return out;
}

// Plain rendering for an empty pattern.
QString general(bool negative, PlainNumber n, const NumberFormatter::Separators& seps)
{
    while (n.fraction.endsWith(u'0'))
        n.fraction.chop(1);
    // A value that is zero after trimming shows no minus.
    QString out = negative && !isZero(n) ? QStringLiteral("-") : QString();
    out += n.integer.isEmpty() ? QStringLiteral("0") : n.integer;
    if (!n.fraction.isEmpty())
        out += seps.decimal + n.fraction;
    return out;
}

// `plain` is the magnitude of the value as text, with at least as many
// decimals as any section asks for.
QString formatPlain(bool negative, const QString& plain, const QString& pattern,
                    const NumberFormatter::Separators& seps)
{
    const PlainNumber number = splitPlain(plain);
    if (pattern.isEmpty())
        return general(negative, number, seps);

    const QStringList texts = splitSections(pattern);
    const Section positive = parseSection(texts[0]);
    // An empty negative section, as in "0;;z", counts as absent, so negatives use the positive
    // section with a '-'.
    const bool hasNegative = texts.size() > 1 && !texts[1].isEmpty();
    const bool hasZero = texts.size() > 2 && !texts[2].isEmpty();

    if (negative && hasNegative) {
        const Section s = parseSection(texts[1]);
        const PlainNumber rounded = roundPlain(number, s.maxFrac);
        // The negative section carries its own sign as a literal, so no minus is added.
        if (!isZero(rounded))
            return render(s, rounded, false, seps);
    } else if (negative) {
        const PlainNumber rounded = roundPlain(number, positive.maxFrac);
        // Rounding to zero falls through to zero handling, so -0.001 under "0.00" shows "0.00",
        // not "-0.00".
        if (!isZero(rounded))
            return render(positive, rounded, true, seps);
    } else {
        const PlainNumber rounded = roundPlain(number, positive.maxFrac);
        if (!isZero(rounded))
            return render(positive, rounded, false, seps);
    }
    // Zero after rounding.
    if (hasZero) {
        const Section z = parseSection(texts[2]);
        // The zero section renders a true zero rounded to its own places, whatever the value was.
        return render(z, roundPlain(PlainNumber{QStringLiteral("0"), {}}, z.maxFrac), false, seps);
    }
    return render(positive, roundPlain(PlainNumber{QStringLiteral("0"), {}}, positive.maxFrac),
                  false, seps);
}

// The most decimals any section of the pattern asks for.
int maxDecimals(const QString& pattern)
{
    int most = 0;
    for (const QString& text : splitSections(pattern))
        most = std::max(most, parseSection(text).maxFrac);
    return most;
}

} // namespace

std::optional<NumberFormatStrings> moneyFormat(int decimals)
{
    // Money patterns allow 0 to 6 places; anything else yields nullopt.
    if (decimals < 0 || decimals > 6)
        return std::nullopt;
    return formatStrings(decimals);
}

std::optional<NumberFormatStrings> quantityFormat(int decimals)
{
    // Quantities allow 0 to 4 places.
    if (decimals < 0 || decimals > 4)
        return std::nullopt;
    return formatStrings(decimals);
}

NumberFormatter::Separators NumberFormatter::separators()
{
    return g_separators;
}

void NumberFormatter::setSeparators(const Separators& separators)
{
    g_separators = separators;
}

QString NumberFormatter::format(const Decimal& value, const QString& pattern)
{
    return format(value, pattern, g_separators);
}

QString NumberFormatter::format(double value, const QString& pattern)
{
    return format(value, pattern, g_separators);
}

QString NumberFormatter::format(qlonglong value, const QString& pattern)
{
    return format(value, pattern, g_separators);
}

QString NumberFormatter::format(const Decimal& value, const QString& pattern,
                                const Separators& seps)
{
    // toString has exactly the Decimal's places, so rounding to the pattern happens on text and
    // never overflows.
    QString text = value.toString();
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    return formatPlain(negative, text, pattern, seps);
}

QString NumberFormatter::format(double value, const QString& pattern, const Separators& seps)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value < 0 ? QStringLiteral("-INF") : QStringLiteral("INF");
    // signbit makes -0.0 negative, but zero handling still shows it without a sign.
    const bool negative = std::signbit(value);
    if (pattern.isEmpty()) {
        QString text = QString::number(std::fabs(value), 'g', 15);
        if (text.contains(u'e'))
            return (negative ? QStringLiteral("-") : QString()) + text.replace(u'.', seps.decimal);
        return formatPlain(negative, text, pattern, seps);
    }
    // Three digits more than shown, as Decimal::fromDouble does, so that a
    // value such as 2.675 (stored a hair below) still rounds up.
    const int places = std::min(maxDecimals(pattern) + 3, 17);
    // For 2.675 under "0.00" places is 5: "2.67500" rounds to "2.68", where two places alone would
    // print "2.67". The cap keeps the request at 17 places.
    return formatPlain(negative, QString::number(std::fabs(value), 'f', places), pattern, seps);
}

QString NumberFormatter::format(qlonglong value, const QString& pattern, const Separators& seps)
{
    QString text = QString::number(value);
    // Stripping the sign from text avoids negating the smallest qlonglong.
    const bool negative = text.startsWith(u'-');
    if (negative)
        text.remove(0, 1);
    return formatPlain(negative, text, pattern, seps);
}

std::optional<Decimal> parseNumber(const QString& text)
{
    return parseNumber(text, NumberFormatter::separators());
}

std::optional<Decimal> parseNumber(const QString& input, const NumberFormatter::Separators& seps)
{
    // Blanks around the text are allowed; a sign may only come first.
    const QString text = input.trimmed();
    qsizetype i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == u'-' || text[i] == u'+')) {
        negative = text[i] == u'-';
        ++i;
    }
    QString integer;
    int group = 0;        // digits since the last thousands separator
    bool grouped = false; // a thousands separator was seen
    for (; i < text.size() && text[i] != seps.decimal; ++i) {
        const QChar c = text[i];
        if (c >= u'0' && c <= u'9') {
            integer += c;
            ++group;
        } else if (!seps.thousands.isNull() && c == seps.thousands) {
            // The group before a separator has 1-3 digits (3 after the first).
            if (group == 0 || group > 3 || (grouped && group != 3))
                return std::nullopt;
            grouped = true;
            group = 0;
        } else {
            return std::nullopt;
        }
    }
    // The last group must be three digits: with '.' grouping, "1.234,5" parses as 1234.5 but
    // "12.34" fails.
    if (grouped && group != 3)
        return std::nullopt;
    QString fraction;
    if (i < text.size()) {
        ++i; // the decimal separator
        for (; i < text.size(); ++i) {
            const QChar c = text[i];
            // Anything after the decimal mark but digits, including a second mark, rejects the
            // text.
            if (c < u'0' || c > u'9')
                return std::nullopt;
            fraction += c;
        }
    }
    // A bare sign or mark has no digits; "5," gives 5 and ",5" gives 0.5.
    if (integer.isEmpty() && fraction.isEmpty())
        return std::nullopt;
    QString plain = negative ? QStringLiteral("-") : QString();
    plain += integer.isEmpty() ? QStringLiteral("0") : integer;
    if (!fraction.isEmpty())
        plain += u'.' + fraction;
    return Decimal::parse(plain);
}

} // namespace core
