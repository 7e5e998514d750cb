#include "core/Decimal.h"

#include <QTest>

using core::Decimal;

namespace {

Decimal dec(const char* text)
{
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
    QTest::newRow("thousands refused") << "1.234,5" << false << "" << 0;
    QTest::newRow("letters") << "1e3" << false << "" << 0;
    QTest::newRow("empty") << "" << false << "" << 0;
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

    QTest::newRow("half up") << "2.345" << 2 << "2.35";
    QTest::newRow("below half") << "2.3449" << 2 << "2.34";
    QTest::newRow("negative half away") << "-2.345" << 2 << "-2.35";
    QTest::newRow("to whole") << "2.5" << 0 << "3";
    QTest::newRow("negative to whole") << "-2.5" << 0 << "-3";
    QTest::newRow("carry") << "9.995" << 2 << "10.00";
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
    QCOMPARE((dec("-1.5") * dec("2")).toString(), QStringLiteral("-3.0"));
    Decimal sum;
    for (int i = 0; i < 10; ++i)
        sum += dec("0.1");
    QCOMPARE(sum, dec("1"));
    QCOMPARE((dec("10") - dec("0.01")).toString(), QStringLiteral("9.99"));
    QCOMPARE(dec("10").divided(dec("3"), 2).toString(), QStringLiteral("3.33"));
    QCOMPARE(dec("-2").divided(dec("3"), 2).toString(), QStringLiteral("-0.67"));
    QCOMPARE(dec("3.500").normalized().toString(), QStringLiteral("3.5"));
}

void DecimalTest::compare()
{
    QVERIFY(dec("1.50") == dec("1.5"));
    QVERIFY(dec("1.49") < dec("1.5"));
    QVERIFY(dec("-0.01") < dec("0"));
    QVERIFY(dec("100") > dec("99.999"));
    QVERIFY(dec("0.00").isZero());
}

void DecimalTest::fromDouble()
{
    QCOMPARE(Decimal::fromDouble(0.1, 2).toString(), QStringLiteral("0.10"));
    QCOMPARE(Decimal::fromDouble(2.675, 2).toString(), QStringLiteral("2.68"));
    QCOMPARE(Decimal::fromDouble(-2.675, 2).toString(), QStringLiteral("-2.68"));
    QCOMPARE(Decimal(1234, 2).toDouble(), 12.34);
    QCOMPARE(dec("-7.9").toInt64(), std::int64_t(-7));
}

QTEST_APPLESS_MAIN(DecimalTest)
#include "DecimalTest.moc"
