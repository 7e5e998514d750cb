/*
 * Checks, with Qt's data-driven tests, how SheetCell turns a spreadsheet cell held in a QVariant
 * into three things: the text shown to a person, a Decimal with a Reading verdict, and a value
 * that is refused with an ImportError. initTestCase runs before every other slot and sets the
 * program's separators, and the expected texts such as "12,5" depend on them. Each _data slot
 * builds named rows, and the slot of the same name without the suffix fetches those columns and
 * compares.
 */
#include "exchange/SheetCell.h"

#include "core/Decimal.h"
#include "core/NumberFormat.h"
#include "exchange/ImportError.h"

#include <QDate>
#include <QTest>

using exchange::SheetCell;
using Reading = SheetCell::Reading;

// Reading is used as a QTest column type and with QFETCH, and both need this declaration to
// compile.
Q_DECLARE_METATYPE(Reading)

// How a cell read by our spreadsheet readers becomes what the imports
// write: the text a person sees, and numbers whatever their decimal mark.
class SheetCellTest : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        core::registerDecimalMetaType();
        // The program's own separators, as the sale screen sets them.
        core::NumberFormatter::setSeparators({u'.', u','});
    }

    void textIsWhatAPersonSees_data()
    {
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<QString>("text");
        // A 13-digit barcode stored as qlonglong must come back digit for digit, with no grouping
        // marks.
        QTest::newRow("barcode stored as a number")
            << QVariant(qlonglong(8691234567890)) << QStringLiteral("8691234567890");
        // The comma here comes from the separators set in initTestCase.
        QTest::newRow("fraction, decimal comma") << QVariant(12.5) << QStringLiteral("12,5");
        // Day and month are zero-padded and joined with dots.
        QTest::newRow("date") << QVariant(QDate(2024, 3, 5)) << QStringLiteral("05.03.2024");
        QTest::newRow("text with a leading zero")
            << QVariant(QStringLiteral("0012345")) << QStringLiteral("0012345");
        QTest::newRow("empty") << QVariant() << QString();
    }
    void textIsWhatAPersonSees()
    {
        QFETCH(QVariant, cell);
        QFETCH(QString, text);
        QCOMPARE(SheetCell::text(cell), text);
    }

    void numbers_data()
    {
        QTest::addColumn<QVariant>("cell");
        QTest::addColumn<Reading>("reading");
        QTest::addColumn<QString>("number"); // '.' as the mark, as Decimal writes it

        QTest::newRow("number cell 12.5") << QVariant(12.5) << Reading::Number << "12.5";
        // A double 0.1 must normalize to exactly "0.1".
        QTest::newRow("number cell 0.1") << QVariant(0.1) << Reading::Number << "0.1";
        QTest::newRow("whole number cell")
            << QVariant(qlonglong(8691234567890)) << Reading::Number << "8691234567890";
        QTest::newRow("text, decimal comma")
            << QVariant(QStringLiteral("12,5")) << Reading::Number << "12.5";
        QTest::newRow("text, decimal point")
            << QVariant(QStringLiteral("12.5")) << Reading::Number << "12.5";
        // This row and the next require both grouping styles to give 1234.5; normalized() drops
        // the trailing zero of ",50".
        QTest::newRow("text, Turkish grouping")
            << QVariant(QStringLiteral("1.234,50")) << Reading::Number << "1234.5";
        QTest::newRow("text, English grouping")
            << QVariant(QStringLiteral("1,234.50")) << Reading::Number << "1234.5";
        QTest::newRow("text with blanks around")
            << QVariant(QStringLiteral(" 7 ")) << Reading::Number << "7";
        QTest::newRow("negative") << QVariant(QStringLiteral("-3,25")) << Reading::Number
                                  << "-3.25";
        QTest::newRow("empty cell") << QVariant() << Reading::Empty << "";
        QTest::newRow("blank text") << QVariant(QStringLiteral("  ")) << Reading::Empty << "";
        QTest::newRow("currency after it")
            << QVariant(QStringLiteral("12,5 TL")) << Reading::NotNumber << "";
        // More than one comma is not taken as grouping, so "1,2,3" is no number at all.
        QTest::newRow("two decimal marks")
            << QVariant(QStringLiteral("1,2,3")) << Reading::NotNumber << "";
        QTest::newRow("date cell") << QVariant(QDate(2024, 1, 1)) << Reading::NotNumber << "";
        // A boolean cell is refused as a number rather than read as 0 or 1.
        QTest::newRow("flag cell") << QVariant(true) << Reading::NotNumber << "";
    }
    void numbers()
    {
        QFETCH(QVariant, cell);
        QFETCH(Reading, reading);
        QFETCH(QString, number);
        core::Decimal d;
        QCOMPARE(SheetCell::number(cell, &d), reading);
        // d is checked only for Number; for Empty and NotNumber its content is ignored.
        if (reading == Reading::Number)
            QCOMPARE(d.normalized().toString(), number);
    }

    // What a column cannot hold is refused with the row, the column and the
    // cell's text, before the database sees it.
    void refusedCells_data()
    {
        QTest::addColumn<QVariant>("cell");
        // The sign of maxLength also picks the call: a positive value tests textValue with that
        // limit, 0 tests numberValue with 6 decimals.
        QTest::addColumn<int>("maxLength"); // 0: a NUMERIC(18,6) column
        QTest::addColumn<QString>("message");
        QTest::newRow("no number") << QVariant(QStringLiteral("12,5 TL")) << 0
                                   << QStringLiteral("Satır 17, Kolon 3: '12,5 TL' sayı değil.");
        // Fourteen nines need 14 digits before the point, but NUMERIC(18,6) leaves only 18 − 6 =
        // 12.
        QTest::newRow("too large for the column")
            << QVariant(QStringLiteral("99999999999999")) << 0
            << QStringLiteral("Satır 17, Kolon 3: '99999999999999' çok büyük bir sayı.");
        QTest::newRow("too long")
            << QVariant(QStringLiteral("ABCDEF")) << 5
            << QStringLiteral("Satır 17, Kolon 3: 'ABCDEF' çok uzun (en çok 5 karakter).");
        QTest::newRow("character the database lacks")
            << QVariant(QStringLiteral("Çay ☕")) << 50
            << QStringLiteral(
                   "Satır 17, Kolon 3: 'Çay ☕' kaydedilemeyen bir karakter içeriyor: ☕.");
    }
    void refusedCells()
    {
        QFETCH(QVariant, cell);
        QFETCH(int, maxLength);
        QFETCH(QString, message);
        try {
            if (maxLength > 0)
                SheetCell::textValue(cell, 17, 3, maxLength);
            else
                SheetCell::numberValue(cell, 17, 3, 6);
            // This line runs only when no ImportError was thrown, so an accepted cell fails its
            // row.
            QFAIL("accepted");
        } catch (const exchange::ImportError& e) {
            QCOMPARE(e.message(), message);
        }
    }
};

// The tests run under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(SheetCellTest)
#include "SheetCellTest.moc"
