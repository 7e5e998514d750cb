/*
 * Exercises a fixed-point decimal held as a 64-bit count of units with 0 to 18 places. It covers
 * parsing text, rescaling with half-away-from-zero rounding, exact arithmetic, comparison across
 * scales, and conversion from and to double. Data slots feed rows to one shared check. A row whose
 * expected text is empty stands for a call that must throw DecimalOverflow. The overflow cases sit
 * at the edges of the 64-bit range, where negating the smallest value or going past the largest
 * must throw instead of wrapping.
 */
#include "core/Decimal.h"

#include <QTest>
#include <limits>

using core::Decimal;

namespace {

Decimal dec(const char* text)
{
    // The parse result is dereferenced without a check, so this helper is only for literals known
    // to parse.
    return *Decimal::parse(QString::fromLatin1(text));
}

} // namespace

class DecimalTest : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void rescale_data();
    void rescale();
    void arithmetic();
    void compare();
    void fromDouble();
    void fromDoubleRoundsOnce_data();
    void fromDoubleRoundsOnce();
    void division_data();
    void division();
    void outOfRangeThrows();
};

void DecimalTest::parse_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<int>("scale");

    QTest::newRow("point") << "12.50" << true << "12.50" << 2;
    QTest::newRow("comma") << "12,5" << true << "12.5" << 1;
    QTest::newRow("negative") << "-0.05" << true << "-0.05" << 2;
    QTest::newRow("whole") << " 7 " << true << "7" << 0;
    // A point is read as the decimal mark, so a point followed by a comma makes the text invalid
    // instead of being read as grouping.
    QTest::newRow("thousands refused") << "1.234,5" << false << "" << 0;
    QTest::newRow("letters") << "1e3" << false << "" << 0;
    QTest::newRow("empty") << "" << false << "" << 0;
    // This is one more than the largest 64-bit integer, so it cannot be held as units even at 0
    // places.
    QTest::newRow("overflow") << "9223372036854775808" << false << "" << 0;
}

void DecimalTest::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    QFETCH(QString, plain);
    QFETCH(int, scale);

    const auto d = Decimal::parse(text);
    QCOMPARE(d.has_value(), valid);
    if (d) {
        QCOMPARE(d->toString(), plain);
        QCOMPARE(d->scale(), scale);
    }
}

void DecimalTest::rescale_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("result");

    // Only the dropped digits decide: 2.345 to 2 places drops "5", exactly half, so it rounds up
    // to 2.35. With 2.3449 the dropped "49" is below half.
    QTest::newRow("half up") << "2.345" << 2 << "2.35";
    QTest::newRow("below half") << "2.3449" << 2 << "2.34";
    QTest::newRow("negative half away") << "-2.345" << 2 << "-2.35";
    QTest::newRow("to whole") << "2.5" << 0 << "3";
    QTest::newRow("negative to whole") << "-2.5" << 0 << "-3";
    // Rounding 9.995 up carries into the whole part and gives 10.00, which has one more integer
    // digit.
    QTest::newRow("carry") << "9.995" << 2 << "10.00";
    // Asking for more places only pads with zeros.
    QTest::newRow("widen") << "1.5" << 4 << "1.5000";
}

void DecimalTest::rescale()
{
    QFETCH(QString, value);
    QFETCH(int, scale);
    QFETCH(QString, result);
    QCOMPARE(Decimal::parse(value)->rescaled(scale).toString(), result);
}

void DecimalTest::arithmetic()
{
    // Price times quantity keeps every place; sums never drift.
    QCOMPARE((dec("12.50") * dec("3.000")).toString(), QStringLiteral("37.50000"));
    // A product keeps the places of both factors: 1 place times 0 places gives 1, so the result is
    // -3.0. Above, 2 places plus 3 places gives 37.50000.
    QCOMPARE((dec("-1.5") * dec("2")).toString(), QStringLiteral("-3.0"));
    // A default-constructed Decimal starts as zero, so the sum begins from nothing.
    Decimal sum;
    for (int i = 0; i < 10; ++i)
        sum += dec("0.1");
    // Ten additions of 0.1 equal 1 exactly, because no binary fraction is involved.
    QCOMPARE(sum, dec("1"));
    QCOMPARE((dec("10") - dec("0.01")).toString(), QStringLiteral("9.99"));
    QCOMPARE(dec("10").divided(dec("3"), 2).toString(), QStringLiteral("3.33"));
    // -2 divided by 3 is -0.666…, which rounds away from zero to -0.67.
    QCOMPARE(dec("-2").divided(dec("3"), 2).toString(), QStringLiteral("-0.67"));
    // normalized() drops trailing zeros, here giving 3.5 at 1 place.
    QCOMPARE(dec("3.500").normalized().toString(), QStringLiteral("3.5"));
}

void DecimalTest::compare()
{
    // Equality compares values, not scales, so 1.50 and 1.5 are equal.
    QVERIFY(dec("1.50") == dec("1.5"));
    QVERIFY(dec("1.49") < dec("1.5"));
    QVERIFY(dec("-0.01") < dec("0"));
    QVERIFY(dec("100") > dec("99.999"));
    QVERIFY(dec("0.00").isZero());
}

void DecimalTest::fromDouble()
{
    QCOMPARE(Decimal::fromDouble(0.1, 2).toString(), QStringLiteral("0.10"));
    // The nearest double to 2.675 is slightly below it. It still gives 2.68 because the double's
    // shortest digits are rounded, as the data rows below show.
    QCOMPARE(Decimal::fromDouble(2.675, 2).toString(), QStringLiteral("2.68"));
    QCOMPARE(Decimal::fromDouble(-2.675, 2).toString(), QStringLiteral("-2.68"));
    QCOMPARE(Decimal(1234, 2).toDouble(), 12.34);
    // toInt64 truncates toward zero: -7.9 gives -7, not -8.
    QCOMPARE(dec("-7.9").toInt64(), std::int64_t(-7));
}

// The double's own shortest digits are rounded once, to the asked places.
void DecimalTest::fromDoubleRoundsOnce_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("result"); // empty: DecimalOverflow

    // The shortest digits here are 1.0049999, which is below half at 2 places, so the result is
    // 1.00. Rounding in two steps, first to 1.005, would give 1.01 instead.
    QTest::newRow("just below half") << 1.0049999 << 2 << "1.00";
    QTest::newRow("negative just below half") << -1.0049999 << 2 << "-1.00";
    QTest::newRow("half") << 1.005 << 2 << "1.01";
    QTest::newRow("many places") << 0.123456789 << 6 << "0.123457";
    QTest::newRow("carry") << 9.995 << 2 << "10.00";
    QTest::newRow("negative carry") << -9.995 << 2 << "-10.00";
    QTest::newRow("all places") << 0.1 << 18 << "0.100000000000000000";
    QTest::newRow("whole places") << 123.5 << 0 << "124";
    QTest::newRow("zero") << 0.0 << 3 << "0.000";
    QTest::newRow("tiny") << 1e-20 << 2 << "0.00";
    // Even at 18 places the smallest subnormal double rounds to zero, with no overflow or error.
    QTest::newRow("smallest subnormal") << 5e-324 << 18 << "0.000000000000000000";
    // 1e18 units still fit below the 64-bit limit of about 9.22e18.
    QTest::newRow("large whole") << 1e18 << 0 << "1000000000000000000";
    // 1e19 is past the largest 64-bit value even with no places.
    QTest::newRow("too large") << 1e19 << 0 << "";
    // At 2 places, 1e17 would need 1e19 units, which is past the 64-bit limit.
    QTest::newRow("too large for the places") << 1e17 << 2 << "";
}

void DecimalTest::fromDoubleRoundsOnce()
{
    QFETCH(double, value);
    QFETCH(int, scale);
    QFETCH(QString, result);
    if (result.isEmpty())
        QVERIFY_THROWS_EXCEPTION(core::DecimalOverflow, Decimal::fromDouble(value, scale));
    else
        QCOMPARE(Decimal::fromDouble(value, scale).toString(), result);
}

void DecimalTest::division_data()
{
    QTest::addColumn<Decimal>("dividend");
    QTest::addColumn<Decimal>("divisor");
    QTest::addColumn<int>("scale");
    QTest::addColumn<QString>("result"); // empty: DecimalOverflow

    const auto largest = std::numeric_limits<std::int64_t>::max();
    const auto smallest = std::numeric_limits<std::int64_t>::min();
    // Two thirds at 18 places ends in 7 because the 19th digit, a 6, rounds up.
    QTest::newRow("thirds, all places") << dec("2") << dec("3") << 18 << "0.666666666666666667";
    QTest::newRow("negative half away") << dec("-1") << dec("8") << 2 << "-0.13";
    QTest::newRow("both negative") << dec("-1") << dec("-8") << 2 << "0.13";
    // The quotient fits although the dividend times 10^20 does not fit 128 bits.
    QTest::newRow("large by large")
        << dec("4500000000000000000") << dec("9.000000000000000000") << 1 << "500000000000000000.0";
    // The smallest value divided by 1 fits exactly, so the edge itself is not refused.
    QTest::newRow("smallest by one")
        << Decimal(smallest, 0) << dec("1") << 0 << "-9223372036854775808";
    // Dividing by 1e-18 multiplies the largest value by 1e18, which is far outside the range at
    // any number of places.
    QTest::newRow("large by tiny") << Decimal(largest, 0) << Decimal(1, 18) << 18 << "";
    QTest::newRow("large by tiny, whole") << Decimal(largest, 0) << Decimal(1, 18) << 0 << "";
    // The exact quotient would be one more than the largest 64-bit value.
    QTest::newRow("smallest by minus one") << Decimal(smallest, 0) << dec("-1") << 0 << "";
    // Dividing by a number just under one gives a quotient above the dividend, and the dividend is
    // already the largest count of units.
    QTest::newRow("rounds past the largest")
        << Decimal(largest, 0) << dec("0.9999999999") << 0 << "";
}

void DecimalTest::division()
{
    QFETCH(Decimal, dividend);
    QFETCH(Decimal, divisor);
    QFETCH(int, scale);
    QFETCH(QString, result);
    // An empty expected text picks the branch that requires the throw.
    if (result.isEmpty())
        QVERIFY_THROWS_EXCEPTION(core::DecimalOverflow, dividend.divided(divisor, scale));
    else
        QCOMPARE(dividend.divided(divisor, scale).toString(), result);
}

void DecimalTest::outOfRangeThrows()
{
    const auto largest = std::numeric_limits<std::int64_t>::max();
    const auto smallest = std::numeric_limits<std::int64_t>::min();
    // A number of places outside 0..18 is refused where it is made.
    QVERIFY_THROWS_EXCEPTION(core::DecimalOverflow, Decimal(5, 19));
    QVERIFY_THROWS_EXCEPTION(core::DecimalOverflow, Decimal(5, -1));
    QVERIFY_THROWS_EXCEPTION(core::DecimalOverflow, dec("1").rescaled(19));
    QVERIFY_THROWS_EXCEPTION(core::DecimalOverflow, dec("1").divided(dec("3"), -1));
    // 18 places is the top of the allowed range and is accepted.
    QCOMPARE(Decimal(5, 18).toString(), QStringLiteral("0.000000000000000005"));
    // The smallest value has no positive counterpart.
    QVERIFY_THROWS_EXCEPTION(core::DecimalOverflow, -Decimal(smallest, 2));
    // Negating the largest value gives the smallest plus one, which fits. Only the smallest value
    // itself has no negation.
    QCOMPARE((-Decimal(largest, 0)).units(), smallest + 1);
    QVERIFY_THROWS_EXCEPTION(core::DecimalOverflow, Decimal(largest, 0) + dec("1"));
    QVERIFY_THROWS_EXCEPTION(core::DecimalOverflow, Decimal(largest, 0) * dec("2"));
    // The message is meant for the user as it is.
    try {
        (void)(Decimal(smallest, 0) - dec("1"));
        QFAIL("no overflow");
    } catch (const core::DecimalOverflow& e) {
        // what() holds UTF-8 text, which is compared as is after decoding.
        QCOMPARE(QString::fromUtf8(e.what()),
                 QStringLiteral("Sayı çok büyük: hesaplama sınırı aşıldı."));
    }
}

QTEST_APPLESS_MAIN(DecimalTest)
#include "DecimalTest.moc"
