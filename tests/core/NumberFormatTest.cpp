/*
 * Exercises number patterns for money and quantity columns, together with the formatter and parser
 * that use them. moneyFormat gives display and edit patterns for 0 to 6 places, quantityFormat
 * only for 0 to 4, and both give nothing outside those ranges. NumberFormatter::format applies
 * positive;negative;zero sections, with ',' for grouping, '0' and '#' for digits, and quoted or
 * plain text around them. It rounds half away from zero, and parseNumber reads the grouped text
 * back. The separators are a shared setting that can be replaced for later calls or passed to one
 * call.
 */
#include "core/NumberFormat.h"

#include <QTest>
#include <limits>

using core::Decimal;
using core::NumberFormatter;

namespace {

Decimal dec(const char* text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}

} // namespace

class NumberFormatTest : public QObject
{
    Q_OBJECT

private slots:
    void formatTable_data();
    void formatTable();
    void outOfRange_data();
    void outOfRange();
    void formatDecimal_data();
    void formatDecimal();
    void formatOtherTypes();
    void otherSeparators();
    void parse_data();
    void parse();
    void displayedTextParsesBack();
};

void NumberFormatTest::formatTable_data()
{
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("edit");
    QTest::addColumn<bool>("quantity");

    // At 0 places the edit pattern drops the trailing blanks. From 1 place on, it equals the
    // display pattern.
    QTest::newRow("0") << 0 << ",0 ;-,0 "
                       << ",0;-,0" << true;
    QTest::newRow("1") << 1 << ",0.0 ;-,0.0 "
                       << ",0.0 ;-,0.0 " << true;
    QTest::newRow("2") << 2 << ",0.00 ;-,0.00 "
                       << ",0.00 ;-,0.00 " << true;
    QTest::newRow("3") << 3 << ",0.000 ;-,0.000 "
                       << ",0.000 ;-,0.000 " << true;
    QTest::newRow("4") << 4 << ",0.0000 ;-,0.0000 "
                       << ",0.0000 ;-,0.0000 " << true;
    // From 5 places on only money has a format, and quantityFormat returns nothing.
    QTest::newRow("5") << 5 << ",0.00000 ;-,0.00000 "
                       << ",0.00000 ;-,0.00000 " << false;
    QTest::newRow("6") << 6 << ",0.000000 ;-,0.000000 "
                       << ",0.000000 ;-,0.000000 " << false;
}

void NumberFormatTest::formatTable()
{
    QFETCH(int, decimals);
    QFETCH(QString, display);
    QFETCH(QString, edit);
    QFETCH(bool, quantity);

    // The result is checked for presence before use, because out-of-range places give nothing.
    const auto money = core::moneyFormat(decimals);
    QVERIFY(money);
    QCOMPARE(money->decimals, decimals);
    QCOMPARE(money->display, display);
    QCOMPARE(money->edit, edit);

    const auto qty = core::quantityFormat(decimals);
    QCOMPARE(qty.has_value(), quantity);
    if (qty) {
        QCOMPARE(qty->display, display);
        QCOMPARE(qty->edit, edit);
    }
}

void NumberFormatTest::outOfRange_data()
{
    QTest::addColumn<int>("decimals");
    QTest::newRow("-1") << -1;
    // 7 is the first count past the largest supported number of places.
    QTest::newRow("7") << 7;
    QTest::newRow("large") << 1000;
}

void NumberFormatTest::outOfRange()
{
    QFETCH(int, decimals);
    QVERIFY(!core::moneyFormat(decimals));
    QVERIFY(!core::quantityFormat(decimals));
}

void NumberFormatTest::formatDecimal_data()
{
    QTest::addColumn<Decimal>("value");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<QString>("text");

    const QString money2 = core::moneyFormat(2)->display;
    const QString qty0 = core::quantityFormat(0)->display;
    const QString qty0Edit = core::quantityFormat(0)->edit;

    // The trailing blank of the pattern is kept in the output.
    QTest::newRow("money 2") << dec("1234.5") << money2 << "1.234,50 ";
    QTest::newRow("money 2 negative") << dec("-1234.5") << money2 << "-1.234,50 ";
    QTest::newRow("quantity 0") << dec("3") << qty0 << "3 ";
    QTest::newRow("quantity 0 edit") << dec("3") << qty0Edit << "3";
    QTest::newRow("quantity 0 negative edit") << dec("-3") << qty0Edit << "-3";
    QTest::newRow("zero") << dec("0") << money2 << "0,00 ";
    QTest::newRow("small") << dec("0.05") << money2 << "0,05 ";
    QTest::newRow("half rounds up") << dec("2.675") << money2 << "2,68 ";
    QTest::newRow("half rounds away from zero") << dec("-2.675") << money2 << "-2,68 ";
    QTest::newRow("below half") << dec("2.674999") << money2 << "2,67 ";
    // 999.995 rounds to 1000.00, which needs a new thousands group.
    QTest::newRow("rounding carries") << dec("999.995") << money2 << "1.000,00 ";
    // -0.004 rounds to zero and is shown without a minus sign.
    QTest::newRow("tiny negative is zero") << dec("-0.004") << money2 << "0,00 ";
    QTest::newRow("quantity rounds") << dec("2.5") << qty0 << "3 ";
    QTest::newRow("more places than value")
        << dec("1.5") << core::moneyFormat(6)->display << "1,500000 ";
    QTest::newRow("millions") << dec("1234567.891") << ",0.000 ;-,0.000 "
                              << "1.234.567,891 ";
    // The largest count of units at 2 places is 92233720368547758.07, grouped all the way.
    QTest::newRow("biggest") << Decimal(std::numeric_limits<std::int64_t>::max(), 2) << money2
                             << "92.233.720.368.547.758,07 ";
    QTest::newRow("smallest") << Decimal(std::numeric_limits<std::int64_t>::min(), 0) << qty0
                              << "-9.223.372.036.854.775.808 ";
    // The result has two places even though 9223372036854775807.00 cannot be held as 64-bit units
    // at scale 2.
    QTest::newRow("biggest widened") << Decimal(std::numeric_limits<std::int64_t>::max(), 0)
                                     << money2 << "9.223.372.036.854.775.807,00 ";
    // Without ',' in the pattern the integer part is not grouped.
    QTest::newRow("no grouping") << dec("1234.5") << "0.00"
                                 << "1234,50";
    // With no negative section, a minus sign goes in front of the positive form.
    QTest::newRow("no negative section") << dec("-1234.5") << ",0.00"
                                         << "-1.234,50";
    // An empty negative section acts as if it were absent: a minus sign plus the positive form.
    QTest::newRow("empty negative section") << dec("-5") << "0 TL;"
                                            << "-5 TL";
    QTest::newRow("zero section") << dec("0") << "0.00;-0.00;Yok"
                                  << "Yok";
    // The value is rounded before the section is chosen. -0.001 at 2 places is zero, so the third
    // section "-" is used.
    QTest::newRow("rounded to zero uses zero section") << dec("-0.001") << "0.00;(0.00);-"
                                                       << "-";
    // A negative section of its own shows the value without a sign, wrapped as that section says.
    QTest::newRow("own negative form") << dec("-7.5") << "0.00;(0.00)"
                                       << "(7,50)";
    QTest::newRow("optional decimals") << dec("2.50") << "0.##"
                                       << "2,5";
    QTest::newRow("optional decimals whole") << dec("2") << "0.##"
                                             << "2";
    // Up to two places are allowed, so 2.345 rounds to 2.35 and the optional digit stays.
    QTest::newRow("optional decimals round") << dec("2.345") << "#,##0.0#"
                                             << "2,35";
    // Each '0' forces a digit, so 42 is padded to six digits.
    QTest::newRow("minimum integer digits") << dec("42") << "000000"
                                            << "000042";
    // With only '#' before the point, a zero integer part is left out.
    QTest::newRow("no integer digit") << dec("0.5") << "#.00"
                                      << ",50";
    // ',' still turns on grouping with a blank before the digit, and that blank is kept as text.
    QTest::newRow("count footer") << dec("5") << "Satır :, 0"
                                  << "Satır : 5";
    QTest::newRow("count footer 2") << dec("5") << "Satır : ,0"
                                    << "Satır : 5";
    QTest::newRow("count footer grouped") << dec("12345") << "Satır : ,0"
                                          << "Satır : 12.345";
    QTest::newRow("count footer negative") << dec("-2") << "Satır : ,0"
                                           << "Satır : -2";
    // Quoted text is copied as is, so its point is not a decimal mark and its 0 is not a digit.
    QTest::newRow("quoted text") << dec("5") << "\"Adet: 0.\"0"
                                 << "Adet: 0.5";
    QTest::newRow("suffix text") << dec("1500") << ",0 TL"
                                 << "1.500 TL";
    // An empty pattern shows the plain value, ungrouped and with trailing zeros dropped.
    QTest::newRow("empty pattern") << dec("-1234.500") << ""
                                   << "-1234,5";
}

void NumberFormatTest::formatDecimal()
{
    QFETCH(Decimal, value);
    QFETCH(QString, pattern);
    QFETCH(QString, text);
    QCOMPARE(NumberFormatter::format(value, pattern), text);
}

void NumberFormatTest::formatOtherTypes()
{
    const QString money2 = core::moneyFormat(2)->display;
    QCOMPARE(NumberFormatter::format(1234.5, money2), QStringLiteral("1.234,50 "));
    QCOMPARE(NumberFormatter::format(-1234.5, money2), QStringLiteral("-1.234,50 "));
    // 2.675 is stored a hair below; it still shows as typed, rounded up.
    QCOMPARE(NumberFormatter::format(2.675, money2), QStringLiteral("2,68 "));
    // The binary noise of 0.1 + 0.2 vanishes at two places.
    QCOMPARE(NumberFormatter::format(0.1 + 0.2, money2), QStringLiteral("0,30 "));
    QCOMPARE(NumberFormatter::format(-0.0, money2), QStringLiteral("0,00 "));
    // Values past the 64-bit range are still written in full, without an exponent.
    QCOMPARE(NumberFormatter::format(1e20, ",0"), QStringLiteral("100.000.000.000.000.000.000"));
    QCOMPARE(NumberFormatter::format(5, "Satır :, 0"), QStringLiteral("Satır : 5"));
    QCOMPARE(NumberFormatter::format(qlonglong(-1234567), ",0 ;-,0 "),
             QStringLiteral("-1.234.567 "));
    // The smallest qlonglong has no positive counterpart and must still print in full.
    QCOMPARE(NumberFormatter::format(std::numeric_limits<qlonglong>::min(), ",0"),
             QStringLiteral("-9.223.372.036.854.775.808"));
    // A null pattern works like an empty one.
    QCOMPARE(NumberFormatter::format(2.5, QString()), QStringLiteral("2,5"));
}

void NumberFormatTest::otherSeparators()
{
    // The separators are shared, so they are saved here and restored below to keep later tests on
    // the default.
    const NumberFormatter::Separators saved = NumberFormatter::separators();
    NumberFormatter::setSeparators({u',', u'.'});
    QCOMPARE(NumberFormatter::format(dec("1234.5"), ",0.00 ;-,0.00 "), QStringLiteral("1,234.50 "));
    // parseNumber follows the shared separators as well, reading ',' as grouping and '.' as the
    // decimal mark here.
    QCOMPARE(core::parseNumber(QStringLiteral("1,234.50")).value_or(Decimal()), dec("1234.5"));
    NumberFormatter::setSeparators(saved);
    QCOMPARE(NumberFormatter::format(dec("1234.5"), ",0.00"), QStringLiteral("1.234,50"));
    // A null group character turns grouping off for this one call, without touching the shared
    // setting.
    QCOMPARE(NumberFormatter::format(dec("1234.5"), ",0.00", {QChar(), u','}),
             QStringLiteral("1234,50"));
}

void NumberFormatTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("value"); // Decimal::toString()

    // Parsed values keep as many places as the text gave, so "1.234,50" becomes 1234.50 at 2
    // places.
    QTest::newRow("grouped") << "1.234,50" << true << "1234.50";
    QTest::newRow("ungrouped") << "1234,50" << true << "1234.50";
    QTest::newRow("whole") << "-3" << true << "-3";
    QTest::newRow("plus") << "+3" << true << "3";
    QTest::newRow("blanks") << "  1.234,5 " << true << "1234.5";
    QTest::newRow("millions") << "-12.345.678,9" << true << "-12345678.9";
    QTest::newRow("no integer part") << ",5" << true << "0.5";
    // A comma with no digits after it is accepted and adds no places.
    QTest::newRow("trailing comma") << "5," << true << "5";
    // The point only groups, so "1.000" is one thousand.
    QTest::newRow("thousands only") << "1.000" << true << "1000";
    QTest::newRow("zero") << "0" << true << "0";
    QTest::newRow("empty") << "" << false << "";
    QTest::newRow("blank") << "  " << false << "";
    QTest::newRow("sign only") << "-" << false << "";
    QTest::newRow("comma only") << "," << false << "";
    QTest::newRow("letters") << "12a" << false << "";
    // "12.5" has a group of one digit, and a point is never a decimal mark with these separators.
    QTest::newRow("point as decimal") << "12.5" << false << "";
    // Every group after the first must have exactly three digits.
    QTest::newRow("short group") << "1.23,5" << false << "";
    // Once grouping is used, the first group has at most three digits.
    QTest::newRow("long first group") << "1234.567" << false << "";
    QTest::newRow("leading separator") << ".123" << false << "";
    QTest::newRow("two commas") << "1,2,3" << false << "";
    QTest::newRow("separator in decimals") << "1,234.5" << false << "";
    QTest::newRow("two signs") << "--3" << false << "";
    QTest::newRow("inner blank") << "1 234" << false << "";
    // Twenty digits do not fit in 64-bit units, so the text is refused instead of wrapping.
    QTest::newRow("too big") << "99999999999999999999" << false << "";
}

void NumberFormatTest::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, value);

    const auto parsed = core::parseNumber(text);
    QCOMPARE(parsed.has_value(), valid);
    if (parsed)
        QCOMPARE(parsed->toString(), value);
}

void NumberFormatTest::displayedTextParsesBack()
{
    // This covers every supported money place count, 0 to 6.
    for (int places = 0; places <= 6; ++places) {
        const auto f = core::moneyFormat(places);
        // Rescaling first makes the shown text hold the value exactly, so exact equality after
        // parsing is a fair test.
        const Decimal value = dec("-1234567.891234").rescaled(places);
        for (const QString& pattern : {f->display, f->edit}) {
            // Both the display and the edit output, trailing blank included, have to parse back.
            const auto back = core::parseNumber(NumberFormatter::format(value, pattern));
            QVERIFY(back);
            QCOMPARE(*back, value);
        }
    }
}

QTEST_APPLESS_MAIN(NumberFormatTest)
#include "NumberFormatTest.moc"
