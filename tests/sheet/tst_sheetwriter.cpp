/*
 * Drives SheetWriter and checks what it leaves on disk. Each test creates a writer for a path,
 * optionally calls beginSheet, then calls addRow any number of times and then finish, and only
 * after that reads the file back. Contents are checked through dumpWorkbook from the SheetTool
 * helper: its JSON rows are compared with cells built by the txt, num and dat helpers, and .xls
 * files are also checked through XlsReader. Other tests cover the failure paths: an unfinished,
 * cancelled or failing export must leave the directory as it was, and an over-wide sheet or an
 * unknown suffix throws SheetError with a Turkish message.
 */
#include "SheetTool.h"
#include "core/Decimal.h"
#include "sheet/SheetError.h"
#include "sheet/SheetWriter.h"
#include "sheet/XlsReader.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

using core::Decimal;
using sheet::CellKind;
using sheet::SheetColumn;
using sheet::SheetError;
using sheet::SheetWriter;

namespace {

// Builds the JSON form of a text cell that dumpWorkbook's rows are compared against; header cells
// are the bold ones.
QJsonValue txt(const QString& s, bool bold = false)
{
    QJsonObject o{{"s", s}};
    if (bold)
        o.insert("bold", true);
    return o;
}

// A number cell carries its value and its format code; plain numbers are expected with General.
QJsonValue num(double v, const QString& format = QStringLiteral("General"))
{
    return QJsonObject{{"n", v}, {"f", format}};
}

// A date or time cell holds six parts (year, month, day, hour, minute, second), with zeros for the
// parts a time or a date lacks, for example {0, 0, 0, 13, 45, 30} for 13:45:30.
QJsonValue dat(const QList<int>& parts, const QString& format)
{
    QJsonArray a;
    for (int p : parts)
        a.append(p);
    return QJsonObject{{"d", a}, {"f", format}};
}

// An empty cell appears as JSON null.
const QJsonValue none = QJsonValue::Null;
const QString dateFmt = QStringLiteral("dd.mm.yyyy");
const QString timeFmt = QStringLiteral("hh:mm:ss");
const QString dateTimeFmt = QStringLiteral("dd.mm.yyyy hh:mm:ss");

// QJsonDocument holds only an array or an object, so the value is wrapped in a one-element array
// for printing in failure messages.
QString compact(const QJsonValue& v)
{
    return QString::fromUtf8(QJsonDocument(QJsonArray{v}).toJson(QJsonDocument::Compact));
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestSheetWriter : public QObject
{
    Q_OBJECT

private slots:
    void roundTrip_data();
    void roundTrip();
    void headerOnly_data();
    void headerOnly();
    void spillsToNextSheet();
    void cancelLeavesNoFile_data();
    void cancelLeavesNoFile();
    void replacesExistingFile_data();
    void replacesExistingFile();
    void tooManyColumns();
    void unsupportedExtension();

private:
    // Holds the files of the tests that do not make their own directory.
    QTemporaryDir m_dir;
};

void TestSheetWriter::roundTrip_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::newRow("xls") << "xls";
    QTest::newRow("xlsx") << "xlsx";
}

// Every kind of value through our writer and back through xlrd / openpyxl.
void TestSheetWriter::roundTrip()
{
    QFETCH(QString, suffix);
    const QString path = m_dir.filePath("gidis-donus." + suffix);
    // 40000 characters is more than the 32767 a cell keeps, so the expected cell below is cut to
    // 32767.
    const QString longText(40000, u'x');

    auto writer = SheetWriter::create(path);
    // Barkod is forced to text and Fiyat gets two decimals and the #,##0.00 format expected below;
    // the other columns take their kind from each value.
    writer->beginSheet(QList<SheetColumn>{{"Barkod", CellKind::Text},
                                          {"Ürün Adı"},
                                          {"Fiyat", CellKind::Auto, 2},
                                          {"Tarih"},
                                          {"Saat"},
                                          {"Zaman"},
                                          {"Miktar"},
                                          {"Not"}});
    // Decimal(123450, 2) is 1234.50, expected as 1234.5 with the money format.
    writer->addRow({"8690000000001", "ÇĞİÖŞÜçğıöşü", QVariant::fromValue(Decimal(123450, 2)),
                    QDate(2024, 2, 29), QTime(13, 45, 30),
                    QDateTime(QDate(2023, 12, 31), QTime(23, 59, 59)), qlonglong(3), QVariant()});
    // A whole number in the text column becomes "8690000000002", and the invalid QTime and
    // QDateTime give empty cells; the name holds quotes, separators and a line break, all of which
    // must be stored unchanged.
    writer->addRow({qlonglong(8690000000002), "Tırnak \"içi\"; virgül,\nsatır",
                    QVariant::fromValue(Decimal(-1, 3)), QDate(1900, 3, 1), QTime(), QDateTime(),
                    0.1, "ok"});
    // 1899-12-31 comes out as the text "31.12.1899" rather than as a date, true comes out as the
    // text "True", and Decimal(12345678123456, 6) is 12345678.123456.
    writer->addRow({QVariant(), QString(""), QVariant::fromValue(Decimal(12345678123456, 6)),
                    QDate(1899, 12, 31), QVariant(), QDateTime(QDate(2024, 1, 1), QTime(0, 0)),
                    true, longText});
    // An empty row still counts: rowCount is 5, and the sheet has 6 rows with the header.
    writer->addRow({});
    // Decimal(1000000000, 0) comes back as the number 1e9 in General format.
    writer->addRow({"son", QVariant(), 12345678.123456, QVariant(), QVariant(), QVariant(),
                    QVariant::fromValue(Decimal(1000000000, 0)), -7.25});
    QCOMPARE(writer->rowCount(), 5);
    writer->finish();
    QVERIFY(writer->isFinished());

    QString error;
    const QJsonObject book = dumpWorkbook(path, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    const QJsonArray sheets = book["sheets"].toArray();
    QCOMPARE(sheets.size(), 1);
    const QJsonObject sheet = sheets[0].toObject();
    // The single sheet gets the default name Sayfa1.
    QCOMPARE(sheet["name"].toString(), "Sayfa1");
    QCOMPARE(sheet["nrows"].toInt(), 6);
    QCOMPARE(sheet["ncols"].toInt(), 8);

    const QString money = QStringLiteral("#,##0.00");
    const QList<QJsonArray> expected{
        {txt("Barkod", true), txt("Ürün Adı", true), txt("Fiyat", true), txt("Tarih", true),
         txt("Saat", true), txt("Zaman", true), txt("Miktar", true), txt("Not", true)},
        {txt("8690000000001"), txt("ÇĞİÖŞÜçğıöşü"), num(1234.5, money),
         dat({2024, 2, 29, 0, 0, 0}, dateFmt), dat({0, 0, 0, 13, 45, 30}, timeFmt),
         dat({2023, 12, 31, 23, 59, 59}, dateTimeFmt), num(3), none},
        {txt("8690000000002"), txt("Tırnak \"içi\"; virgül,\nsatır"), num(-0.001, money),
         dat({1900, 3, 1, 0, 0, 0}, dateFmt), none, none, num(0.1), txt("ok")},
        {none, none, num(12345678.123456, money), txt("31.12.1899"), none,
         dat({2024, 1, 1, 0, 0, 0}, dateTimeFmt), txt("True"), txt(QString(32767, u'x'))},
        {none, none, none, none, none, none, none, none},
        {txt("son"), none, num(12345678.123456, money), none, none, none, num(1e9), num(-7.25)},
    };
    const QJsonObject rows = sheet["rows"].toObject();
    // Rows are looked up by their index as a string key, and every expected row, the empty one
    // included, must have all 8 cells.
    for (int r = 0; r < expected.size(); ++r) {
        const QJsonArray got = rows[QString::number(r)].toArray();
        QCOMPARE(got.size(), expected[r].size());
        for (int c = 0; c < got.size(); ++c) {
            if (got[c] != expected[r][c])
                QFAIL(qPrintable(QStringLiteral("row %1 column %2: got %3, expected %4")
                                     .arg(r)
                                     .arg(c)
                                     .arg(compact(got[c]), compact(expected[r][c]))));
        }
    }
    // Dates must not come out as "#####": their columns are made wide enough.
    const QJsonArray widths = sheet["widths"].toArray();
    // 10 and 19 are the lengths of dd.mm.yyyy and dd.mm.yyyy hh:mm:ss.
    QVERIFY(widths[3].toDouble() >= 10);
    QVERIFY(widths[5].toDouble() >= 19);
    QVERIFY(widths[1].toDouble() >= 25); // the longest name
}

void TestSheetWriter::headerOnly_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<bool>("withHeader");
    QTest::newRow("xls header") << "xls" << true;
    QTest::newRow("xls nothing") << "xls" << false;
    QTest::newRow("xlsx header") << "xlsx" << true;
    QTest::newRow("xlsx nothing") << "xlsx" << false;
}

// A grid with no rows still gives a workbook (a very small .xls stream is
// padded to the size that keeps it out of the mini stream).
void TestSheetWriter::headerOnly()
{
    QFETCH(QString, suffix);
    QFETCH(bool, withHeader);
    // The file name includes withHeader, so each of the four data rows writes its own file.
    const QString path = m_dir.filePath(QStringLiteral("bos-%1.%2").arg(withHeader).arg(suffix));
    auto writer = SheetWriter::create(path);
    // Without beginSheet, finish alone must still produce a workbook with no rows.
    if (withHeader)
        writer->beginSheet(QStringList{"Tarih", "Tutar"});
    writer->finish();

    QString error;
    const QJsonObject sheet = dumpWorkbook(path, &error)["sheets"].toArray()[0].toObject();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(sheet["nrows"].toInt(), withHeader ? 1 : 0);
    if (withHeader)
        QCOMPARE(sheet["rows"].toObject()["0"].toArray(),
                 (QJsonArray{txt("Tarih", true), txt("Tutar", true)}));
    // XlsReader must also accept the small padded stream and report the same row count.
    if (suffix == u"xls") {
        sheet::XlsReader reader;
        QCOMPARE(reader.open(path), QString());
        QCOMPARE(reader.rowCount(), withHeader ? 1 : 0);
    }
}

// More rows than an .xls sheet holds: the rest go to "Sayfa2" under a
// repeated header. The strings make the shared string table run over many
// CONTINUE records, and the file is big enough to need DIFAT sectors. Dates
// stand in every 100th row only.
void TestSheetWriter::spillsToNextSheet()
{
    const QString path = m_dir.filePath("buyuk.xls");
    // Each name has a number padded to six digits plus 50 copies of a letter that cycles through a
    // to z, so every string is distinct and long.
    const auto name = [](int i) {
        return QStringLiteral("Ürün ğüşiöç %1 ").arg(i, 6, 10, QLatin1Char('0')) +
               QString(50, QChar(u'a' + i % 26));
    };
    // Only every 100th row has a date (i = 0 gives 2020-01-01, i = 100 the next day); the other
    // rows hold an invalid QDate and stay empty.
    const auto date = [](int i) { return i % 100 ? QDate() : QDate(2020, 1, 1).addDays(i / 100); };
    // With 66001 rows, the first sheet takes the header and 65535 rows, 65536 in all, and the
    // second takes the header and the remaining 466, 467 in all.
    constexpr int rows = 66001;
    {
        auto writer = SheetWriter::create(path);
        writer->beginSheet(QList<SheetColumn>{{"Ad"}, {"Tutar", CellKind::Auto, 2}, {"Tarih"}});
        for (int i = 0; i < rows; ++i)
            writer->addRow({name(i), QVariant::fromValue(Decimal(i, 2)), date(i)});
        writer->finish();
    }

    const QByteArray head = readAll(path).left(512);
    QVERIFY(QFileInfo(path).size() > 7'200'000);
    // Offset 72 of the compound file header holds the number of DIFAT sectors, which must be
    // nonzero for a file this large.
    QVERIFY2(qFromLittleEndian<quint32>(head.constData() + 72) > 0, "no DIFAT sector");

    QString error;
    // The checks below touch only rows 0 and 1 and the last row of each sheet.
    const QJsonArray sheets =
        dumpWorkbook(path, &error, {"--head", "2", "--tail", "1"})["sheets"].toArray();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(sheets.size(), 2);
    const QJsonArray header{txt("Ad", true), txt("Tutar", true), txt("Tarih", true)};
    const auto dataRow = [&](int i) {
        const QDate d = date(i);
        return QJsonArray{txt(name(i)), num(i / 100.0, "#,##0.00"),
                          d.isValid() ? dat({d.year(), d.month(), d.day(), 0, 0, 0}, dateFmt)
                                      : none};
    };
    const QJsonObject first = sheets[0].toObject();
    const QJsonObject second = sheets[1].toObject();
    QCOMPARE(first["name"].toString(), "Sayfa1");
    QCOMPARE(second["name"].toString(), "Sayfa2");
    QCOMPARE(first["nrows"].toInt(), 65536);
    QCOMPARE(second["nrows"].toInt(), rows - 65535 + 1);
    QCOMPARE(first["rows"].toObject()["0"].toArray(), header);
    QCOMPARE(first["rows"].toObject()["1"].toArray(), dataRow(0));
    // Row 65535 of Sayfa1 holds data row 65534, the last one that fits.
    QCOMPARE(first["rows"].toObject()["65535"].toArray(), dataRow(65534));
    QCOMPARE(second["rows"].toObject()["0"].toArray(), header);
    // Sayfa2 continues at data row 65535, right after its repeated header.
    QCOMPARE(second["rows"].toObject()["1"].toArray(), dataRow(65535));
    // rows - 65535 is 466, the last row index of Sayfa2, which holds data row 66000.
    QCOMPARE(second["rows"].toObject()[QString::number(rows - 65535)].toArray(), dataRow(rows - 1));

    // Our own reader on the same file.
    sheet::XlsReader reader;
    QCOMPARE(reader.open(path), QString());
    QCOMPARE(reader.sheetCount(), 2);
    // rowCount here is 65536, the size of the first sheet.
    QCOMPARE(reader.rowCount(), 65536);
    QCOMPARE(reader.columnCount(), 3);
    QCOMPARE(reader.cell(65535, 0), QVariant(name(65534)));
    // Row 2 holds data row 1: 0.01 in Tutar and no date; row 1 holds data row 0 with 2020-01-01.
    QCOMPARE(reader.cell(2, 1), QVariant(0.01));
    QCOMPARE(reader.cell(1, 2), QVariant(QDate(2020, 1, 1)));
    QCOMPARE(reader.cell(2, 2), QVariant());
}

void TestSheetWriter::cancelLeavesNoFile_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QString>("how");
    // Each suffix is paired with each of three ways of leaving an export unfinished.
    for (const char* suffix : {"xls", "xlsx"})
        for (const char* how : {"cancel", "destroy", "error"})
            QTest::addRow("%s %s", suffix, how) << suffix << how;
}

// An export that does not finish leaves the folder as it was: no new file,
// no temporary file, an existing file unchanged.
void TestSheetWriter::cancelLeavesNoFile()
{
    QFETCH(QString, suffix);
    QFETCH(QString, how);
    QTemporaryDir dir;
    // An existing file with known content; the export over it must leave it untouched.
    const QString existing = dir.filePath("eski." + suffix);
    const QString fresh = dir.filePath("yeni." + suffix);
    writeFile(existing, "eski içerik");

    // The same export runs once over the existing file and once to a new name.
    for (const QString& path : {existing, fresh}) {
        auto writer = SheetWriter::create(path);
        writer->beginSheet(QStringList{"No", "Ad"});
        for (int i = 0; i < 1000; ++i)
            writer->addRow({i, QStringLiteral("satır %1").arg(i)});
        if (how == u"cancel") {
            writer->cancel();
            // After cancel, finish must throw and must not produce the file.
            QVERIFY_THROWS_EXCEPTION(SheetError, writer->finish());
        } else if (how == u"destroy") {
            // Destroying the writer without calling finish abandons the export.
            writer.reset();
        } else {
            // A row of 20000 values is refused with SheetError, and after that finish must throw
            // too.
            QVERIFY_THROWS_EXCEPTION(SheetError, writer->addRow(QVariantList(20000, 1)));
            QVERIFY_THROWS_EXCEPTION(SheetError, writer->finish());
        }
    }
    // Hidden files are listed as well, so a leftover temporary file would show; only the old file
    // may remain.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{"eski." + suffix});
    QCOMPARE(readAll(existing), QByteArray("eski içerik"));
}

void TestSheetWriter::replacesExistingFile_data()
{
    // Uses the same xls and xlsx rows as roundTrip.
    roundTrip_data();
}

void TestSheetWriter::replacesExistingFile()
{
    QFETCH(QString, suffix);
    QTemporaryDir dir;
    const QString path = dir.filePath("liste." + suffix);
    // The old file is plain text, not a workbook, so the writer must replace it as a whole.
    writeFile(path, "eski içerik");
    auto writer = SheetWriter::create(path);
    writer->beginSheet(QStringList{"Ad"});
    writer->addRow({"yeni"});
    writer->finish();

    QString error;
    const QJsonObject sheet = dumpWorkbook(path, &error)["sheets"].toArray()[0].toObject();
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // Row 1 holds the new value under the header, so the old content is gone.
    QCOMPARE(sheet["rows"].toObject()["1"].toArray(), QJsonArray{txt("yeni")});
    // No temporary file may be left beside the result.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{"liste." + suffix});
}

void TestSheetWriter::tooManyColumns()
{
    const QString path = m_dir.filePath("genis.xls");
    QStringList headers;
    // 257 headers, S0 to S256, one more than the 256 columns an .xls sheet allows.
    for (int i = 0; i < 257; ++i)
        headers << QStringLiteral("S%1").arg(i);
    auto writer = SheetWriter::create(path);
    try {
        writer->beginSheet(headers);
        QFAIL("257 columns accepted");
    } catch (const SheetError& e) {
        QVERIFY2(e.message().contains("en fazla 256 sütun"), qPrintable(e.message()));
    }
    // The refused sheet must leave no file behind.
    QVERIFY(!QFile::exists(path));

    // 256 is the limit, not an error.
    headers.removeLast();
    auto ok = SheetWriter::create(path);
    ok->beginSheet(headers);
    ok->finish();
    sheet::XlsReader reader;
    QCOMPARE(reader.open(path), QString());
    QCOMPARE(reader.columnCount(), 256);
    // Column 255, the last one, holds S255.
    QCOMPARE(reader.cell(0, 255), QVariant("S255"));
}

void TestSheetWriter::unsupportedExtension()
{
    try {
        // create itself throws for an unknown suffix, before any sheet is begun.
        SheetWriter::create(m_dir.filePath("liste.ods"));
        QFAIL("no error");
    } catch (const SheetError& e) {
        QVERIFY(e.message().startsWith("Desteklenmeyen dosya türü"));
    }
}

QTEST_GUILESS_MAIN(TestSheetWriter)
#include "tst_sheetwriter.moc"
