/*
 * Checks the reading side of the sheet module from end to end. Workbooks made by the SheetTool
 * helper and by SheetWriter are opened through SheetReader::openFile and compared cell by cell,
 * with exact QVariant types. CSV bytes are written to disk and read back through CsvReader.
 * Broken, missing or misnamed files must give a Turkish error instead of a reader. Number-format
 * classification and the locale text conversion are checked as pure functions that need no files.
 */
#include "SheetTool.h"
#include "core/Decimal.h"
#include "sheet/CsvReader.h"
#include "sheet/ExcelNumberFormat.h"
#include "sheet/SheetReader.h"
#include "sheet/SheetWriter.h"
#include "sheet/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

using sheet::CsvReader;
using sheet::ExcelNumberFormat;
using sheet::SheetReader;
using sheet::SheetWriter;
using Cells = QList<std::tuple<int, int, QVariant>>;

Q_DECLARE_METATYPE(ExcelNumberFormat::Kind)

namespace {

// Returns an empty array when the file cannot be opened, so a caller that compares bytes sees a
// mismatch and does not stop.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Same type and value; a mismatch names the cell.
void compareCell(const SheetReader& reader, int row, int column, const QVariant& expected)
{
    const QVariant got = reader.cell(row, column);
    // The message is built before the check so that a failure reports both type names and values,
    // for example a qlonglong read where a QString was expected.
    const QString where = QStringLiteral("cell (%1, %2): got %3 %4, expected %5 %6")
                              .arg(row)
                              .arg(column)
                              .arg(QString::fromLatin1(got.typeName()), got.toString(),
                                   QString::fromLatin1(expected.typeName()), expected.toString());
    // The metaType check is needed because QVariant equality in Qt 6 compares numbers across
    // types, so a qlonglong 3 and a double 3.0 would otherwise pass as the same cell.
    QVERIFY2(got.metaType() == expected.metaType() && got == expected, qPrintable(where));
}

// A workbook of our own writer, as bytes.
QByteArray ownWorkbook(const QString& suffix, int rows)
{
    // The temporary directory is deleted when this function returns, so the file is read into
    // memory first and only its bytes leave.
    QTemporaryDir dir;
    const QString path = dir.filePath("kaynak." + suffix);
    auto writer = SheetWriter::create(path);
    writer->beginSheet(QStringList{"No", "Ad"});
    // Each row holds a whole number and a text, so the file grows with the row count;
    // badFiles_data asks for 400 rows so that its size check holds.
    for (int i = 0; i < rows; ++i)
        writer->addRow({i, QStringLiteral("satır %1").arg(i)});
    writer->finish();
    return readAll(path);
}

} // namespace

class TestSheetReader : public QObject
{
    Q_OBJECT

private slots:
    void xlsxFromOpenpyxl();
    void ownFiles_data();
    void ownFiles();
    void csv_data();
    void csv();
    void badFiles_data();
    void badFiles();
    void numberFormats_data();
    void numberFormats();
    void cellText_data();
    void cellText();

private:
    // Holds every file these tests write and lives as long as the test object, so file names must
    // differ between tests and between data rows.
    QTemporaryDir m_dir;
};

// A workbook written by another program: shared strings, styles with date
// formats, booleans, a skipped row, a second sheet.
void TestSheetReader::xlsxFromOpenpyxl()
{
    const QString path = m_dir.filePath("openpyxl.xlsx");
    QString error;
    // The helper writes the workbook at path; a non-empty error means it could not, and the test
    // stops there.
    runSheetTool({"make-xlsx", path}, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    QString openError;
    auto reader = SheetReader::openFile(path, &openError);
    QVERIFY2(reader, qPrintable(openError));
    QCOMPARE(reader->sheetCount(), 2);
    // The skipped row 3 still counts toward the five rows, as the empty cell (3, 0) below shows.
    QCOMPARE(reader->rowCount(), 5);
    QCOMPARE(reader->columnCount(), 8);
    // (1, 0) comes back as text and (2, 0) as qlonglong for the same kind of barcode, so the
    // reader must keep the stored type and must not guess from the digits; (40, 40) lies far
    // outside the grid and must read as an invalid QVariant, not fail.
    const Cells cells{
        {0, 1, QString("Ürün Adı")},
        {1, 0, QString("8690000000001")},
        {1, 1, QString("ÇĞİÖŞÜ çğıöşü")},
        {1, 2, 12.5},
        {1, 3, QDate(2024, 2, 29)},
        {1, 4, QTime(13, 45, 30)},
        {1, 5, QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))},
        {1, 6, qlonglong(3)},
        {1, 7, true},
        {2, 0, qlonglong(8690000000002)},
        {2, 1, QString("  boşluklu  ")},
        {2, 2, -0.001},
        {2, 3, QVariant()},
        {2, 6, 1234567.891},
        {2, 7, false},
        {3, 0, QVariant()},
        {4, 0, QString("iki\nsatır")},
        {4, 2, 12345678.123456},
        {40, 40, QVariant()},
    };
    for (const auto& [row, column, value] : cells)
        compareCell(*reader, row, column, value);
    // With the Turkish locale the decimal separator is a comma and dates read day.month.year; the
    // whole number 8690000000002 gets no group separators.
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    QCOMPARE(reader->text(2, 2, turkish), "-0,001");
    QCOMPARE(reader->text(2, 0, turkish), "8690000000002");
    QCOMPARE(reader->text(1, 3, turkish), "29.02.2024");
}

void TestSheetReader::ownFiles_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("xls (freexl)") << "xls";
    QTest::newRow("xlsx") << "xlsx";
}

// What our writers store, our readers give back with the same types.
void TestSheetReader::ownFiles()
{
    QFETCH(QString, suffix);
    const QString path = m_dir.filePath("kendi." + suffix);
    {
        // The writer lives in its own block so that it is destroyed before the reader opens the
        // same path.
        auto writer = SheetWriter::create(path);
        // Barkod is forced to text, so the qlonglong written below reads back as the QString
        // "8690000000001"; Fiyat asks for 2 decimals, and Decimal(123450, 2), that is 1234.50,
        // reads back as the double 1234.5.
        writer->beginSheet(QList<sheet::SheetColumn>{{"Barkod", sheet::CellKind::Text},
                                                     {"Ad"},
                                                     {"Fiyat", sheet::CellKind::Auto, 2},
                                                     {"Tarih"},
                                                     {"Saat"},
                                                     {"Zaman"},
                                                     {"Miktar"}});
        writer->addRow({qlonglong(8690000000001), "ÇĞİÖŞÜçğıöşü",
                        QVariant::fromValue(core::Decimal(123450, 2)), QDate(2024, 2, 29),
                        QTime(13, 45, 30), QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)),
                        qlonglong(3)});
        // Row 2 checks empty values: both the invalid QVariant and the empty string read back as
        // invalid, and Decimal(-1, 3) comes back as -0.001.
        writer->addRow({QVariant(), "", QVariant::fromValue(core::Decimal(-1, 3)), QVariant(),
                        QVariant(), QVariant(), 12345678.123456});
        writer->finish();
    }
    QString error;
    auto reader = SheetReader::openFile(path, &error);
    QVERIFY2(reader, qPrintable(error));
    QCOMPARE(reader->sheetCount(), 1);
    // Three rows: the header and the two data rows.
    QCOMPARE(reader->rowCount(), 3);
    QCOMPARE(reader->columnCount(), 7);
    const Cells cells{
        {0, 0, QString("Barkod")},
        {1, 0, QString("8690000000001")},
        {1, 1, QString("ÇĞİÖŞÜçğıöşü")},
        {1, 2, 1234.5},
        {1, 3, QDate(2024, 2, 29)},
        {1, 4, QTime(13, 45, 30)},
        {1, 5, QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59))},
        {1, 6, qlonglong(3)},
        {2, 0, QVariant()},
        {2, 1, QVariant()},
        {2, 2, -0.001},
        {2, 6, 12345678.123456},
    };
    for (const auto& [row, column, value] : cells)
        compareCell(*reader, row, column, value);
}

void TestSheetReader::csv_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QChar>("separator");
    // rows holds the expected text grid, and the length of its first row is also the expected
    // column count.
    QTest::addColumn<QList<QStringList>>("rows");

    // The three leading bytes are the UTF-8 byte order mark, which must not end up in the first
    // header name.
    QTest::newRow("utf-8 bom, semicolons, crlf")
        << QByteArray("\xEF\xBB\xBF"
                      "Barkod;Ürün Adı;Fiyat\r\n869;Çiğ köfte;12,5\r\n")
        << QChar(';')
        << QList<QStringList>{{"Barkod", "Ürün Adı", "Fiyat"}, {"869", "Çiğ köfte", "12,5"}};
    QTest::newRow("commas, quotes")
        << QByteArray("a,b,c\n\"x, y\",\"he said \"\"hi\"\"\",3\n") << QChar(',')
        << QList<QStringList>{{"a", "b", "c"}, {"x, y", "he said \"hi\"", "3"}};
    // The bytes come from encoding with windows-1254, so the Turkish letters are single bytes that
    // do not form valid UTF-8, and the reader must still decode them correctly.
    QTest::newRow("windows-1254") << QByteArray(QStringEncoder("windows-1254")
                                                    .encode(QStringLiteral(
                                                        "Ad;Şehir\nĞüneş ılık;İzmir\n")))
                                  << QChar(';')
                                  << QList<QStringList>{{"Ad", "Şehir"}, {"Ğüneş ılık", "İzmir"}};
    QTest::newRow("utf-8 without bom") << QByteArray("Ürün;Adı\nçğ;ış\n") << QChar(';')
                                       << QList<QStringList>{{"Ürün", "Adı"}, {"çğ", "ış"}};
    QTest::newRow("line break in quotes") << QByteArray("a;b\n\"iki\nsatır\";2\n") << QChar(';')
                                          << QList<QStringList>{{"a", "b"}, {"iki\nsatır", "2"}};
    // The blank third line still counts as a row, and each shorter row is padded with empty
    // strings to the header's three columns.
    QTest::newRow("empty fields and lines")
        << QByteArray("a;;c\n;;\n\nd\n") << QChar(';')
        << QList<QStringList>{{"a", "", "c"}, {"", "", ""}, {"", "", ""}, {"d", "", ""}};
    QTest::newRow("no final line break")
        << QByteArray("a;b\n1;2") << QChar(';') << QList<QStringList>{{"a", "b"}, {"1", "2"}};
    // The data row's comma sits inside quotes and detection follows the header line, so ';' wins
    // even though commas occur in the data.
    QTest::newRow("header line decides the separator")
        << QByteArray("Ad;Fiyat\n\"Elma, kırmızı\";1,5\n") << QChar(';')
        << QList<QStringList>{{"Ad", "Fiyat"}, {"Elma, kırmızı", "1,5"}};
    QTest::newRow("tabs") << QByteArray("a\tb\n1\t2\n") << QChar('\t')
                          << QList<QStringList>{{"a", "b"}, {"1", "2"}};
    // A separator inside quotes does not count, so the header is split on ',' even though it
    // contains ';'.
    QTest::newRow("quoted separator in header")
        << QByteArray("\"a;b\",c,d\n1,2,3\n") << QChar(',')
        << QList<QStringList>{{"a;b", "c", "d"}, {"1", "2", "3"}};
}

void TestSheetReader::csv()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QChar, separator);
    QFETCH(QList<QStringList>, rows);
    // Each data row gets its own file, named after its tag.
    const QString path = m_dir.filePath(QStringLiteral("%1.csv").arg(QTest::currentDataTag()));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    CsvReader reader;
    QCOMPARE(reader.open(path), QString());
    QCOMPARE(reader.separator(), separator);
    QCOMPARE(reader.rowCount(), rows.size());
    QCOMPARE(reader.columnCount(), rows.first().size());
    for (int r = 0; r < rows.size(); ++r)
        for (int c = 0; c < rows[r].size(); ++c) {
            QCOMPARE(reader.text(r, c), rows[r][c]);
            // An empty field gives an empty string from text() but an invalid QVariant from
            // cell(), so both are checked.
            QCOMPARE(reader.cell(r, c).isValid(), !rows[r][c].isEmpty());
        }
}

void TestSheetReader::badFiles_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("content"); // null: no file
    QTest::addColumn<QString>("message");    // the error text contains this

    // 400 rows make each file large enough for the size check below, so half of a file is still a
    // substantial start.
    const QByteArray xls = ownWorkbook("xls", 400);
    const QByteArray xlsx = ownWorkbook("xlsx", 400);
    QVERIFY(xls.size() > 8192 && xlsx.size() > 2048);
    // The first 512 bytes keep the compound file header, and 5000 filler bytes replace everything
    // the header points to.
    QByteArray cfbHeaderOnly = xls.left(512);
    cfbHeaderOnly.append(QByteArray(5000, '\x5A'));

    QTest::newRow("missing xls") << "yok.xls" << QByteArray() << "Dosya bulunamadı";
    QTest::newRow("missing xlsx") << "yok.xlsx" << QByteArray() << "Dosya bulunamadı";
    QTest::newRow("missing csv") << "yok.csv" << QByteArray() << "Dosya bulunamadı";
    // A null content writes no file at all; QByteArray("") is empty but not null, so the
    // empty-file rows do write a zero-byte file.
    QTest::newRow("empty xls") << "bos.xls" << QByteArray("") << "Dosya açılamadı";
    QTest::newRow("text as xls") << "metin.xls" << QByteArray("merhaba dünya") << "Dosya açılamadı";
    // A file of the other format gets a message that points to its real type: ".xlsx" for a zip
    // named .xls, "97-2003" for the reverse.
    QTest::newRow("xlsx named xls") << "yanlis.xls" << xlsx << ".xlsx";
    QTest::newRow("truncated xls") << "kesik.xls" << xls.left(xls.size() / 2) << "Dosya açılamadı";
    QTest::newRow("xls header, garbage") << "cop.xls" << cfbHeaderOnly << "Dosya açılamadı";
    QTest::newRow("empty xlsx") << "bos.xlsx" << QByteArray("") << "Dosya açılamadı";
    QTest::newRow("text as xlsx") << "metin.xlsx" << QByteArray("merhaba") << "Dosya açılamadı";
    QTest::newRow("xls named xlsx") << "yanlis.xlsx" << xls << "97-2003";
    QTest::newRow("truncated xlsx")
        << "kesik.xlsx" << xlsx.left(xlsx.size() / 2) << "Dosya açılamadı";
    // A zip archive behind a .csv name must be refused and not read as text.
    QTest::newRow("zip named csv") << "zip.csv" << xlsx << "Dosya açılamadı";
    // An unknown suffix gives its own message, whatever the content.
    QTest::newRow("other type") << "liste.ods" << QByteArray("x") << "Desteklenmeyen dosya türü";
}

// Files that are missing, corrupt or not what their name says give a
// Turkish message, never a crash.
void TestSheetReader::badFiles()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, content);
    QFETCH(QString, message);
    const QString path = m_dir.filePath(fileName);
    // Null content marks the missing-file rows, which must not create the file.
    if (!content.isNull()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    QString error;
    // On failure openFile returns no reader and fills error, which must contain the expected part
    // of the Turkish message.
    QVERIFY(!SheetReader::openFile(path, &error));
    QVERIFY2(error.contains(message), qPrintable(error));
}

void TestSheetReader::numberFormats_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("code");
    QTest::addColumn<ExcelNumberFormat::Kind>("kind");
    using K = ExcelNumberFormat::Kind;
    // Built-in ids come with an empty code, so the id alone decides: 14, 21 and 22 are date, time
    // and date-time, while 4 is a number.
    QTest::newRow("built-in date") << 14 << "" << K::Date;
    QTest::newRow("built-in time") << 21 << "" << K::Time;
    QTest::newRow("built-in date time") << 22 << "" << K::DateTime;
    QTest::newRow("built-in money") << 4 << "" << K::Number;
    QTest::newRow("dd.mm.yyyy") << 164 << "dd.mm.yyyy" << K::Date;
    QTest::newRow("locale tag") << 165 << "[$-41F]d mmmm yyyy dddd" << K::Date;
    QTest::newRow("hh:mm:ss") << 166 << "hh:mm:ss" << K::Time;
    // mm next to ss must be read as minutes, so the result is Time and not Date.
    QTest::newRow("mm:ss") << 167 << "mm:ss" << K::Time;
    QTest::newRow("elapsed hours") << 168 << "[h]:mm" << K::Time;
    QTest::newRow("date time") << 169 << "dd.mm.yyyy hh:mm" << K::DateTime;
    QTest::newRow("AM/PM") << 170 << "h:mm AM/PM" << K::Time;
    QTest::newRow("grouped") << 171 << "#,##0.00" << K::Number;
    QTest::newRow("exponent") << 172 << "0.00E+00" << K::Number;
    // The [Red] colour tag contains a d, which must not count as a day code; quoted text must not
    // count either.
    QTest::newRow("quoted text") << 173 << "#,##0.00 \"TL\";[Red]-#,##0.00 \"TL\"" << K::Number;
    QTest::newRow("currency tag") << 174 << "#,##0.00 [$₺-41F]" << K::Number;
    QTest::newRow("General") << 175 << "General" << K::Number;
    // The backslash makes the d a literal character, so no date code remains.
    QTest::newRow("escaped d") << 176 << "0\\d" << K::Number;
}

void TestSheetReader::numberFormats()
{
    QFETCH(int, id);
    QFETCH(QString, code);
    QFETCH(ExcelNumberFormat::Kind, kind);
    QCOMPARE(ExcelNumberFormat::classify(id, code), kind);
}

void TestSheetReader::cellText_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("text");
    // An invalid QVariant gives empty text.
    QTest::newRow("empty") << QVariant() << "";
    QTest::newRow("fraction") << QVariant(1234.5) << "1234,5";
    QTest::newRow("small") << QVariant(-0.001) << "-0,001";
    // Doubles are written out in full, with no exponent notation, no grouping and a comma as the
    // decimal separator: 1e-7 becomes 0,0000001 and 1.5e16 becomes 15000000000000000.
    QTest::newRow("no exponent") << QVariant(1e-7) << "0,0000001";
    QTest::newRow("big") << QVariant(1.5e16) << "15000000000000000";
    QTest::newRow("whole") << QVariant(qlonglong(8690000000002)) << "8690000000002";
    QTest::newRow("date") << QVariant(QDate(2024, 2, 29)) << "29.02.2024";
    QTest::newRow("time") << QVariant(QTime(7, 5, 0)) << "07:05:00";
    QTest::newRow("bool") << QVariant(true) << "True";
    // Leading and trailing spaces are kept as they are.
    QTest::newRow("text") << QVariant("  Çay ") << "  Çay ";
}

void TestSheetReader::cellText()
{
    QFETCH(QVariant, value);
    QFETCH(QString, text);
    QCOMPARE(SheetReader::toText(value, QLocale(QLocale::Turkish, QLocale::Turkey)), text);
}

QTEST_GUILESS_MAIN(TestSheetReader)
#include "tst_sheetreader.moc"
