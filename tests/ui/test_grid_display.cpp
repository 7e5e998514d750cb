/*
 * Checks, without any view, how number formats and grid columns turn values into text. A
 * NumberFormatItem's decimal places decide its display and edit patterns and whether it signals a
 * change. A GridColumn uses a format item, a fixed pattern, the kind of value or a code list to
 * give its display, footer and edit texts and a horizontal alignment. Cases that differ only by
 * input are data-driven. GridColumn is declared as a metatype so whole columns can be test data,
 * and Decimal is registered before any data function runs.
 */
#include "core/Decimal.h"
#include "core/NumberFormatItem.h"
#include "ui/GridColumn.h"

#include <QSignalSpy>
#include <QTest>

// Lets a GridColumn travel in a QTest data column and be fetched with QFETCH.
Q_DECLARE_METATYPE(ui::GridColumn)

using core::Decimal;
using core::NumberFormatItem;
using ui::GridColumn;

namespace {

QVariant dec(const char* text)
{
    // Parses the text and dereferences the result; every literal passed here is a valid number.
    return QVariant::fromValue(*Decimal::parse(QString::fromLatin1(text)));
}

NumberFormatItem& money()
{
    // A function-local static, so columns built in a _data function still point to a live item
    // when the test function reads them later.
    static NumberFormatItem item(NumberFormatItem::Kind::Money, 2);
    return item;
}

} // namespace

class TestGridDisplay : public QObject
{
    Q_OBJECT
private slots:
    // Runs before any _data function, and those build Decimal QVariants through dec().
    void initTestCase() { core::registerDecimalMetaType(); }

    void formatItemDecimals_data()
    {
        QTest::addColumn<bool>("isMoney");
        QTest::addColumn<int>("decimals");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("pattern");
        QTest::addColumn<QString>("editPattern");
        QTest::newRow("money 0") << true << 0 << true << ",0 ;-,0 "
                                 << ",0;-,0";
        QTest::newRow("money 3") << true << 3 << true << ",0.000 ;-,0.000 "
                                 << ",0.000 ;-,0.000 ";
        QTest::newRow("money 6") << true << 6 << true << ",0.000000 ;-,0.000000 "
                                 << ",0.000000 ;-,0.000000 ";
        // Seven and minus one places are refused for money and five for quantity; the item then
        // keeps the two places it was built with.
        QTest::newRow("money 7") << true << 7 << false << ",0.00 ;-,0.00 "
                                 << ",0.00 ;-,0.00 ";
        QTest::newRow("money -1") << true << -1 << false << ",0.00 ;-,0.00 "
                                  << ",0.00 ;-,0.00 ";
        QTest::newRow("quantity 4") << false << 4 << true << ",0.0000 ;-,0.0000 "
                                    << ",0.0000 ;-,0.0000 ";
        QTest::newRow("quantity 5") << false << 5 << false << ",0.00 ;-,0.00 "
                                    << ",0.00 ;-,0.00 ";
    }

    void formatItemDecimals()
    {
        QFETCH(bool, isMoney);
        QFETCH(int, decimals);
        QFETCH(bool, accepted);
        QFETCH(QString, pattern);
        QFETCH(QString, editPattern);
        // Every item starts at two places, and only a refused setDecimals leaves that two-place
        // pattern in place.
        NumberFormatItem item(
            isMoney ? NumberFormatItem::Kind::Money : NumberFormatItem::Kind::Quantity, 2);
        QSignalSpy changed(&item, &NumberFormatItem::changed);
        QCOMPARE(item.setDecimals(decimals), accepted);
        QCOMPARE(item.pattern(), pattern);
        QCOMPARE(item.editPattern(), editPattern);
        // An accepted change signals exactly once.
        QCOMPARE(changed.count(), accepted ? 1 : 0);
        // Setting the current places again returns true but must not signal a second time.
        QCOMPARE(item.setDecimals(item.decimals()), true);
        QCOMPARE(changed.count(), accepted ? 1 : 0); // the same places again: no change
    }

    void cellText_data()
    {
        QTest::addColumn<GridColumn>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");

        // No format on this column, so the text follows the value's own type.
        const GridColumn plain(QStringLiteral("X"), QStringLiteral("X"));
        QTest::newRow("null") << plain << QVariant() << "";
        QTest::newRow("text") << plain << QVariant(QStringLiteral("Çay")) << "Çay";
        QTest::newRow("auto date") << plain << QVariant(QDate(2026, 3, 7)) << "07.03.2026";
        QTest::newRow("auto time") << plain << QVariant(QTime(9, 5, 3)) << "09:05:03";
        QTest::newRow("auto integer, no grouping")
            << plain << QVariant(qlonglong(12345)) << "12345";
        // The decimal keeps all six of its places and is grouped with dots; the double below is
        // not grouped.
        QTest::newRow("auto decimal: own places, grouped")
            << plain << dec("1234.500000") << "1.234,500000";
        // As the reports and the spreadsheet texts show them.
        QTest::newRow("auto double: decimal comma") << plain << QVariant(1234.5) << "1234,5";
        QTest::newRow("auto double: no exponent") << plain << QVariant(1e-7) << "0,0000001";
        QTest::newRow("auto bool: as the flags are kept") << plain << QVariant(true) << "True";
        QTest::newRow("text display of a decimal")
            << GridColumn(plain).setText() << dec("-1234.5") << "-1.234,5";
        QTest::newRow("auto timestamp")
            << plain << QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4, 5)))
            << "02.01.2026 03:04:05";
        QTest::newRow("date of a timestamp")
            << GridColumn(plain).setDate() << QVariant(QDateTime(QDate(2026, 1, 2), QTime(3, 4)))
            << "02.01.2026";
        QTest::newRow("time") << GridColumn(plain).setTime() << QVariant(QTime(23, 59, 59))
                              << "23:59:59";
        QTest::newRow("money item")
            << GridColumn(plain).setFormat(&money()) << dec("1234.5") << "1.234,50 ";
        // -0.125 at two places becomes -0,13: the half rounds away from zero.
        QTest::newRow("money item negative")
            << GridColumn(plain).setFormat(&money()) << dec("-0.125") << "-0,13 ";
        // The money item's two-place pattern given as text, applied to a double.
        QTest::newRow("fixed pattern")
            << GridColumn(plain).setPattern(",0.00 ;-,0.00 ") << QVariant(1234.5) << "1.234,50 ";
        QTest::newRow("default number, integer")
            << GridColumn(plain).setNumber() << QVariant(qlonglong(1234567)) << "1.234.567";
        QTest::newRow("default number, decimal")
            << GridColumn(plain).setNumber() << dec("12.3400") << "12,3400";
        const GridColumn codes = GridColumn(plain).setCodes(
            {{1, QStringLiteral("Giris/Çıkış")}, {2, QStringLiteral("Vantiro")}});
        QTest::newRow("code 1") << codes << QVariant(qlonglong(1)) << "Giris/Çıkış";
        // An int code finds the same entry as the qlonglong key 2.
        QTest::newRow("code 2 as small int") << codes << QVariant(int(2)) << "Vantiro";
        // A code missing from the list and a null value both read empty.
        QTest::newRow("unlisted code") << codes << QVariant(qlonglong(3)) << "";
        QTest::newRow("empty code") << codes << QVariant() << "";
    }

    void cellText()
    {
        QFETCH(GridColumn, column);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(column.displayText(value), text);
    }

    void footerText_data()
    {
        QTest::addColumn<GridColumn>("column");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("text");
        const GridColumn c(QStringLiteral("X"), QStringLiteral("X"));
        // The two count patterns differ only in where the comma and blank sit: the first gives 5
        // ungrouped, the second groups 12345 as 12.345.
        QTest::newRow("count") << GridColumn(c).setFooterCount("Satır :, 0")
                               << QVariant(qlonglong(5)) << "Satır : 5";
        QTest::newRow("count grouped") << GridColumn(c).setFooterCount("Satır : ,0")
                                       << QVariant(qlonglong(12345)) << "Satır : 12.345";
        // With no pattern of its own the sum follows the column's money format, trailing blank
        // included.
        QTest::newRow("sum in column's format")
            << GridColumn(c).setFormat(&money()).setFooterSum() << dec("1100.6") << "1.100,60 ";
        // A pattern given to setFooterSum is used instead of the column's.
        QTest::newRow("sum with own pattern")
            << GridColumn(c).setFooterSum(",0") << QVariant(qlonglong(7)) << "7";
        // A custom footer shows the value's text unchanged.
        QTest::newRow("custom text")
            << GridColumn(c).setFooterCustom() << QVariant(QStringLiteral("—")) << "—";
    }

    void footerText()
    {
        QFETCH(GridColumn, column);
        QFETCH(QVariant, value);
        QFETCH(QString, text);
        QCOMPARE(column.footerText(value), text);
    }

    void editTextReadsBack()
    {
        // What an editor starts with is what the user sees, without the
        // trailing blank of the display pattern.
        const GridColumn c =
            GridColumn(QStringLiteral("F"), QStringLiteral("F")).setFormat(&money());
        QCOMPARE(c.editText(dec("1234.5")), QStringLiteral("1.234,50"));
        NumberFormatItem qty(NumberFormatItem::Kind::Quantity, 0);
        const GridColumn q = GridColumn(QStringLiteral("M"), QStringLiteral("M")).setFormat(&qty);
        // A quantity with zero places gives 3 without decimals, and a null value gives an empty
        // string.
        QCOMPARE(q.editText(dec("3")), QStringLiteral("3"));
        QCOMPARE(q.editText(QVariant()), QString());
    }

    void alignmentFollowsTheKindOfValue()
    {
        const GridColumn c(QStringLiteral("X"), QStringLiteral("X"));
        // Only the horizontal bits are compared. A decimal aligns right and a string left.
        QCOMPARE(c.effectiveAlignment(dec("1")) & Qt::AlignHorizontal_Mask, Qt::AlignRight);
        QCOMPARE(c.effectiveAlignment(QStringLiteral("a")) & Qt::AlignHorizontal_Mask,
                 Qt::AlignLeft);
        // An alignment set on the column wins over the kind of value.
        QCOMPARE(GridColumn(c).setAlignment(Qt::AlignHCenter).effectiveAlignment(dec("1")) &
                     Qt::AlignHorizontal_Mask,
                 Qt::AlignHCenter);
        // A format item built with its own alignment wins over the right alignment a decimal would
        // get.
        NumberFormatItem qty(NumberFormatItem::Kind::Quantity, 0, Qt::AlignLeft);
        QCOMPARE(GridColumn(c).setFormat(&qty).effectiveAlignment(dec("1")) &
                     Qt::AlignHorizontal_Mask,
                 Qt::AlignLeft);
    }
};

QTEST_MAIN(TestGridDisplay)
#include "test_grid_display.moc"
