/*
 * Checks how displayText turns a QVariant into cell text. Invalid, null and binary values give
 * empty text, and bools give "True" or "False". Integers are shown ungrouped, decimals are grouped
 * and keep their own places, and doubles show no exponent and no binary noise. Dates and times use
 * fixed formats. By default a point groups thousands and a comma marks decimals, and a Separators
 * value can override both. The last slot checks that shown dates read back through the same format
 * constants.
 */
#include "core/DisplayText.h"

#include "core/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QTest>
#include <QTime>
#include <limits>

using core::Decimal;
using core::NumberFormatter;

namespace {

QVariant dec(const char* text)
{
    // Wraps the parsed Decimal in a QVariant, which relies on the metatype registered in
    // initTestCase.
    return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(text)));
}

} // namespace

class DisplayTextTest : public QObject
{
    Q_OBJECT

private slots:
    // Registration has to come first so that data rows can hold a Decimal inside a QVariant.
    void initTestCase() { core::registerDecimalMetaType(); }

    void values_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");

        QTest::newRow("invalid") << QVariant() << "";
        // A QVariant that has a type but no value shows as empty, the same as an invalid one.
        QTest::newRow("null of a type") << QVariant(QMetaType::fromType<qlonglong>()) << "";
        // The database's flags are these texts; a real bool reads the same.
        QTest::newRow("true") << QVariant(true) << "True";
        QTest::newRow("false") << QVariant(false) << "False";

        // Integers get no grouping even at 13 digits.
        QTest::newRow("integer, no grouping")
            << QVariant(qlonglong(8690000000002)) << "8690000000002";
        QTest::newRow("negative int") << QVariant(-12345) << "-12345";
        QTest::newRow("largest unsigned")
            << QVariant(std::numeric_limits<qulonglong>::max()) << "18446744073709551615";

        // A decimal keeps its own scale: 1234.50 shows both places and is grouped as well.
        QTest::newRow("decimal, grouped with its places") << dec("1234.50") << "1.234,50";
        QTest::newRow("decimal, six places") << dec("1234.500000") << "1.234,500000";
        QTest::newRow("decimal, negative") << dec("-1234567.5") << "-1.234.567,5";
        QTest::newRow("decimal, whole") << dec("12345") << "12.345";
        QTest::newRow("decimal, below one") << dec("-0.05") << "-0,05";

        QTest::newRow("double, fraction") << QVariant(1234.5) << "1234,5";
        QTest::newRow("double, small") << QVariant(-0.001) << "-0,001";
        QTest::newRow("double, no exponent below") << QVariant(1e-7) << "0,0000001";
        QTest::newRow("double, no exponent above") << QVariant(1.5e16) << "15000000000000000";
        QTest::newRow("double, whole") << QVariant(250.0) << "250";
        // 0.1 + 0.2 is not exactly 0.3 as a double, yet it shows as 0,3.
        QTest::newRow("double, binary noise hidden") << QVariant(0.1 + 0.2) << "0,3";
        // Fifteen significant digits survive without being cut short.
        QTest::newRow("double, 15 digits kept") << QVariant(123456789.012345) << "123456789,012345";
        // Negative zero loses its sign.
        QTest::newRow("double, negative zero") << QVariant(-0.0) << "0";
        QTest::newRow("float") << QVariant(0.1f) << "0,1";

        QTest::newRow("date") << QVariant(QDate(2024, 2, 29)) << "29.02.2024";
        QTest::newRow("invalid date") << QVariant(QDate()) << "";
        QTest::newRow("time") << QVariant(QTime(7, 5, 0)) << "07:05:00";
        QTest::newRow("timestamp")
            << QVariant(QDateTime(QDate(2026, 1, 2), QTime(23, 4, 5))) << "02.01.2026 23:04:05";

        QTest::newRow("text as it stands") << QVariant(QStringLiteral("  Çay ")) << "  Çay ";
        // Byte arrays have no text form and show as empty.
        QTest::newRow("binary") << QVariant(QByteArray("\x01\x02", 2)) << "";
    }

    void values()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(core::displayText(value), text);
    }

    void otherSeparators_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        // The first separator groups and the second marks decimals, so 1234.50 becomes 1,234.50.
        QTest::newRow("decimal") << dec("1234.50") << "1,234.50";
        // Doubles stay ungrouped here too; only the decimal mark changes.
        QTest::newRow("double") << QVariant(1234.5) << "1234.5";
        QTest::newRow("double below one") << QVariant(-0.25) << "-0.25";
        // Integers are untouched by either separator.
        QTest::newRow("integer") << QVariant(1234) << "1234";
    }

    void otherSeparators()
    {
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(core::displayText(value, NumberFormatter::Separators{u',', u'.'}), text);
    }

    void shownDatesReadBack()
    {
        // What a cell shows can be typed back in the same format.
        const QDateTime moment(QDate(2026, 12, 31), QTime(0, 0, 1));
        // Each shown form must parse back with its matching format constant to the same date, time
        // or timestamp.
        QCOMPARE(QDate::fromString(core::displayText(moment.date()), core::DateDisplayFormat),
                 moment.date());
        QCOMPARE(QTime::fromString(core::displayText(moment.time()), core::TimeDisplayFormat),
                 moment.time());
        QCOMPARE(QDateTime::fromString(core::displayText(moment), core::DateTimeDisplayFormat),
                 moment);
    }
};

QTEST_GUILESS_MAIN(DisplayTextTest)
#include "DisplayTextTest.moc"
