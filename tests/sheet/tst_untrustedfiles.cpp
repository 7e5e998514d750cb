// Spreadsheet files from suppliers are not trusted. Damaged files, files
// that crashed the reader we had before, and files built to take the
// program's memory (a few hundred kilobytes of zip that inflate to
// gigabytes, millions of cells) give a Turkish error from open(), never a
// crash and never a program that runs out of memory.

#include "BiffBuilder.h"
#include "ZipBuilder.h"
#include "sheet/CompoundFile.h"
#include "sheet/CsvReader.h"
#include "sheet/SheetReader.h"
#include "sheet/SheetWriter.h"
#include "sheet/XlsReader.h"
#include "sheet/XlsxReader.h"

#include <QDir>
#include <QFile>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QtTest>

using namespace biff;
using sheet::SheetReader;

namespace {

// The text each damaged .xls case expects inside the error; cases with other faults expect their
// own text.
const QString Damaged = QStringLiteral("Dosya okunamadı: bozuk Excel dosyası");

// The outcome a damaged copy may have: Either accepts a read or an error, while MustFail and
// MustRead each allow only one.
enum Expect
{
    Either,
    MustFail,
    MustRead,
};

QByteArray readAll(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // True only when the whole array was written.
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Works on its own copy, taken by value, so the source bytes shared by other data rows stay
// unchanged; the value is written little-endian at byte offset at.
QByteArray patched32(QByteArray bytes, qint64 at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
    return bytes;
}

// The 16-bit form of patched32.
QByteArray patched16(QByteArray bytes, qint64 at, quint16 value)
{
    qToLittleEndian(value, bytes.data() + at);
    return bytes;
}

// A workbook of our own writer, as bytes.
QByteArray ownWorkbook(const QString& suffix)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("kaynak." + suffix);
    auto writer = sheet::SheetWriter::create(path);
    writer->beginSheet(
        QList<sheet::SheetColumn>{{"No"}, {"Ad"}, {"Fiyat", sheet::CellKind::Auto, 2}, {"Tarih"}});
    // 300 rows of a number, a text with Turkish letters, a price and a date, used as the source
    // for the cut and flipped copies.
    for (int i = 0; i < 300; ++i)
        writer->addRow(
            {i, QStringLiteral("Ürün %1 çğış").arg(i), i * 1.25, QDate(2024, 1, 1).addDays(i)});
    writer->finish();
    return readAll(path);
}

// A small hand-built workbook with the records our writer does not use:
// shared strings over CONTINUE records, a formula with a text result,
// MULRK, LABEL, BOOLERR; in the mini stream.
QByteArray richWorkbook()
{
    // The second string declares 8 characters, but its record holds only "Fiy", 3 of them in 8-bit
    // form; the first CONTINUE record carries the other 5 as 16-bit characters, since ₺ needs
    // them, and the next CONTINUE record holds a whole string.
    const QByteArray sst =
        record(0x00FC, u32(3) + u32(3) + string8("Ad") + u16(8) + u8(0) + QByteArray("Fiy")) +
        record(0x003C, u8(1) + chars(QStringLiteral("at ₺₺"), true)) +
        record(0x003C, string8(QStringLiteral("Şeker")));
    // Row 0 holds the three shared strings, row 1 a LABEL and a MULRK, and row 2 a formula whose
    // text result follows in its own record, a BOOLERR and a NUMBER.
    const QByteArray cells =
        dimensions(0, 3, 0, 4) + labelSst(0, 0, 15, 0) + labelSst(0, 1, 15, 1) +
        labelSst(0, 2, 15, 2) + label(1, 0, QStringLiteral("çay")) +
        mulRk(1, 1, {rkInt(1), rkFloat(2.5), rkInt(3, true)}) +
        formula(2, 0, 15, specialResult(0)) + record(0x0207, string8("sonuç")) +
        boolErr(2, 1, 1, false) + number(2, 2, 16, 45351);
    // Setting mini makes the container keep the stream in the mini stream.
    Container mini;
    mini.mini = true;
    return compoundDocument(workbook(defaultXfs() + xfs({14}) + sst, {Sheet{cells}}), mini);
}

} // namespace

class TestUntrustedFiles : public QObject
{
    Q_OBJECT

private slots:
    void crashReproducers_data();
    void crashReproducers();
    void damagedXls_data();
    void damagedXls();
    void xlsxLimits_data();
    void xlsxLimits();
    void csvLimits_data();
    void csvLimits();
    void xlsCellLimit();
    void damagedCopies_data();
    void damagedCopies();

private:
    QTemporaryDir m_dir;
};

void TestUntrustedFiles::crashReproducers_data()
{
    QTest::addColumn<QString>("fileName");
    // A number format whose text claims 65,535 characters in a record of a
    // few bytes.
    QTest::newRow("long format text 1654") << "xls-crash-1654.xls";
    QTest::newRow("long format text 2028") << "xls-crash-2028.xls";
    // A cell record turned into a second DIMENSIONS record in mid-sheet.
    QTest::newRow("second dimensions 27") << "xls-crash-27.xls";
    QTest::newRow("second dimensions 876") << "xls-crash-876.xls";
}

// Supplier files that took the whole program down with the .xls library
// used before.
void TestUntrustedFiles::crashReproducers()
{
    QFETCH(QString, fileName);
    // SHEET_REPRO_DIR must be a string literal given by the build, since it is joined with "/" at
    // compile time.
    const QString path = QStringLiteral(SHEET_REPRO_DIR "/") + fileName;
    QVERIFY(QFile::exists(path));
    QString error;
    // These files must be refused, not read, and the error must carry the damaged-file text.
    QVERIFY(!SheetReader::openFile(path, &error));
    QVERIFY2(error.contains(Damaged), qPrintable(error));
}

void TestUntrustedFiles::damagedXls_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("message"); // empty: the file reads

    // Two shared strings, Ad and Fiyat, which the cells at (0, 0) and (0, 1) refer to.
    const QByteArray sst = record(0x00FC, u32(2) + u32(2) + string8("Ad") + string8("Fiyat"));
    const QByteArray globals = defaultXfs() + sst;
    const QByteArray dims = dimensions(0, 3, 0, 4);
    // In the reading case, (0, 1) must be Fiyat and (2, 2) must be 3, the third value of the MULRK
    // in row 2.
    const QByteArray cells = labelSst(0, 0, 15, 0) + labelSst(0, 1, 15, 1) +
                             label(1, 0, QStringLiteral("Çay")) + number(1, 1, 15, 12.5) +
                             mulRk(2, 0, {rkInt(1), rkInt(2), rkInt(3)});
    // Builds a whole file from globals and sheet records, so each data row changes one thing.
    const auto build = [](const QByteArray& g, const QByteArray& body) {
        return compoundDocument(workbook(g, {Sheet{body}}));
    };
    const QByteArray stream = workbook(globals, {Sheet{dims + cells}});
    Layout layout;
    // layout receives where the FAT, the directory and the data sit in good, which the container
    // cases below patch.
    const QByteArray good = compoundDocument(stream, {}, &layout);

    QTest::newRow("well-formed") << good << "";

    // Records that claim more than they hold.
    QTest::newRow("LABEL longer than its record")
        << build(globals,
                 dims + cells + record(0x0204, cellHeader(3, 0, 15) + u16(50) + u8(0) + "Çay"))
        << Damaged;
    // A number format that claims 65535 characters in a record of a few bytes.
    QTest::newRow("number format longer than its record")
        << build(record(0x041E, u16(170) + u16(0xFFFF) + u8(0xFF) + "#,##0") + globals,
                 dims + cells)
        << Damaged;
    QTest::newRow("NUMBER cut short")
        << build(globals, dims + record(0x0203, cellHeader(3, 0, 15) + u32(0))) << Damaged;
    // Nine zero bytes, too few for a MULRK with even one value.
    QTest::newRow("MULRK cut short")
        << build(globals, dims + record(0x00BD, QByteArray(9, '\0'))) << Damaged;
    // A record header with length 0xFFFF at the very end of the stream, with no data after it.
    QTest::newRow("record longer than the stream")
        << build(globals, dims + cells + u16(0x0203) + u16(0xFFFF)) << Damaged;

    // The shared string table.
    QTest::newRow("shared string past the table")
        << build(globals, dims + labelSst(3, 0, 15, 2)) << Damaged;
    // The second string claims 100 characters, has three, and no CONTINUE record follows.
    QTest::newRow("shared string longer than its records")
        << build(defaultXfs() +
                     record(0x00FC, u32(2) + u32(2) + string8("Ad") + u16(100) + u8(0) + "Fiy"),
                 dims + cells)
        << Damaged;
    // The second string is 16-bit and 4 characters long, but its record ends after three bytes, so
    // one character is split across the CONTINUE boundary.
    QTest::newRow("half a character before a CONTINUE record")
        << build(defaultXfs() +
                     record(0x00FC, u32(2) + u32(2) + string8("Ad") + u16(4) + u8(1) +
                                        QByteArray("F\0i", 3)) +
                     record(0x003C, u8(1) + chars("yat", true)),
                 dims + cells)
        << Damaged;

    // The sheet's own records.
    QTest::newRow("second DIMENSIONS") << build(globals, dims + cells + dims + cells) << Damaged;
    QTest::newRow("DIMENSIONS past the last row")
        << build(globals, dimensions(0, 0xAAAB0013, 0, 4) + cells) << Damaged;
    QTest::newRow("DIMENSIONS of the Excel 5.0 size")
        << build(globals, record(0x0200, QByteArray(10, '\0')) + cells) << Damaged;
    // Column 256 is one past the last .xls column, 255.
    QTest::newRow("column past the last")
        << build(globals, dims + cells + number(3, 256, 15, 1)) << Damaged;
    {
        // The last two bytes of a MULRK hold its last column; with two values from column 0 it
        // must be 1, so 7 is wrong.
        QByteArray wrongLast = mulRk(3, 0, {rkInt(1), rkInt(2)});
        wrongLast[wrongLast.size() - 2] = 7;
        QTest::newRow("MULRK with a wrong last column")
            << build(globals, dims + cells + wrongLast) << Damaged;
    }
    // Ten values starting at column 250 would reach column 259.
    QTest::newRow("MULRK past the last column")
        << build(globals, dims + mulRk(3, 250, QList<quint32>(10, rkInt(1)))) << Damaged;

    // The workbook stream's frame.
    QByteArray noSheetEnd = stream;
    noSheetEnd.chop(4); // the sheet's EOF
    QTest::newRow("sheet without its end") << compoundDocument(noSheetEnd) << Damaged;
    // The globals alone, with no closing record after them.
    QTest::newRow("globals without their end")
        << compoundDocument(bof(8, 0x0005) + globals) << Damaged;
    // The byte offset of the sheet's position field: past the BOF and the globals, and past the
    // 4-byte header of the record written next.
    const qint64 sheetPosition = bof(8, 0x0005).size() + globals.size() + 4;
    QTest::newRow("sheet position past the stream")
        << compoundDocument(patched32(stream, sheetPosition, 0x7FFFFFF0)) << Damaged;
    // Position 22 lands inside another record and not on a sheet's BOF.
    QTest::newRow("sheet position inside another record")
        << compoundDocument(patched32(stream, sheetPosition, 22)) << Damaged;
    // Byte 0 is the type of the first record.
    QTest::newRow("stream not starting with BOF")
        << compoundDocument(patched16(stream, 0, 0x0042)) << Damaged;
    // Byte 4 is the first field of the BOF record's data, its version.
    QTest::newRow("unknown BIFF version")
        << compoundDocument(patched16(stream, 4, 0x0700)) << Damaged;

    // The compound document.
    const qint64 ss = layout.sectorSize;
    const auto fatEntry = [&](quint32 sector) { return layout.fatAt + 4 * qint64(sector); };
    // The second 128-byte directory entry, the one for the workbook stream; the root entry comes
    // first.
    const qint64 streamEntry = layout.directoryAt + 128;
    // Offset 30 holds the sector size as a power of two; 10 gives 1024-byte sectors, a size the
    // reader refuses.
    QTest::newRow("sector size 1024") << patched16(good, 30, 10) << Damaged;
    // Offset 76 holds the first FAT sector; the new value points far past the end of the file.
    QTest::newRow("FAT outside the file") << patched32(good, 76, 0x00FFFFF0) << Damaged;
    // Only the part of a FAT that covers the file is read.
    QTest::newRow("FAT larger than the file") << patched32(good, 44, 0xFFFFFFFF) << "";
    // The FAT entry of the fourth data sector points back to the first one.
    QTest::newRow("stream chain in a circle")
        << patched32(good, fatEntry(layout.dataSector + 3), layout.dataSector) << Damaged;
    // The first data sector ends the chain, though the stream needs more sectors.
    QTest::newRow("stream chain ending early")
        << patched32(good, fatEntry(layout.dataSector), EndOfChain) << Damaged;
    QTest::newRow("stream chain leaving the file")
        << patched32(good, fatEntry(layout.dataSector), 0x00FFFFF0) << Damaged;
    // Offset 120 of an entry is the stream size; 50 << 20 is 52,428,800 bytes, far more than the
    // chain holds.
    QTest::newRow("stream longer than its chain")
        << patched32(good, streamEntry + 120, 50 << 20) << Damaged;
    // A size of 0x7FFFFFFF gets its own too-large message and not the damaged-file text.
    QTest::newRow("stream over the size limit")
        << patched32(good, streamEntry + 120, 0x7FFFFFFF) << "çalışma kitabı çok büyük";
    // Sector n starts at byte (n + 1) × sector size, so directoryAt / ss - 1 is the directory's
    // sector; its FAT entry is made to point to itself.
    QTest::newRow("directory chain in a circle")
        << patched32(good, fatEntry(quint32(layout.directoryAt / ss - 1)),
                     quint32(layout.directoryAt / ss - 1))
        << Damaged;
    // Offset 64 of an entry holds its name length in bytes, which cannot exceed the 64-byte name
    // field; 200 is out of range.
    QTest::newRow("directory name too long") << patched16(good, streamEntry + 64, 200) << Damaged;
    {
        QByteArray renamed = good;
        // Changing one character of the name leaves no entry with the workbook stream's name.
        renamed[streamEntry + 2] = 'x';
        QTest::newRow("no workbook stream") << renamed << "içinde çalışma kitabı yok";
    }

    // The mini stream.
    Layout miniLayout;
    Container mini;
    mini.mini = true;
    const QByteArray small = compoundDocument(stream, mini, &miniLayout);
    // The mini stream holds only streams shorter than 4096 bytes, so the stream must be that small
    // for this layout.
    QVERIFY(stream.size() < 4096);
    QTest::newRow("well-formed, mini stream") << small << "";
    // Entry 3 of the mini FAT points back to 1, which closes a loop.
    QTest::newRow("mini chain in a circle")
        << patched32(small, miniLayout.miniFatAt + 4 * 3, 1) << Damaged;
    // The root entry's size is the length of the mini stream's container; 64 bytes is shorter than
    // the workbook stream inside it.
    QTest::newRow("mini stream past its container")
        << patched32(small, miniLayout.directoryAt + 120, 64) << Damaged;
    {
        QByteArray noRoot = small;
        // Offset 66 is the entry type; 1 turns the root entry into a plain storage, so no root
        // entry remains.
        noRoot[miniLayout.directoryAt + 66] = 1;
        QTest::newRow("no root entry") << noRoot << Damaged;
    }
}

// Hand-built workbooks, each with one thing wrong.
void TestUntrustedFiles::damagedXls()
{
    QFETCH(QByteArray, file);
    QFETCH(QString, message);
    // Each data row writes its own file, named after its tag.
    const QString path = m_dir.filePath(QStringLiteral("%1.xls").arg(QTest::currentDataTag()));
    QVERIFY(writeFile(path, file));
    sheet::XlsReader reader;
    const QString error = reader.open(path);
    if (message.isEmpty()) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(reader.cell(0, 1), QVariant("Fiyat"));
        QCOMPARE(reader.cell(2, 2), QVariant(qlonglong(3)));
        return;
    }
    QVERIFY2(error.startsWith("Dosya açılamadı") && error.contains(message), qPrintable(error));
    // After a failed open the reader holds no rows, so no half-read data of a damaged file stays
    // behind.
    QCOMPARE(reader.rowCount(), 0);
}

void TestUntrustedFiles::xlsxLimits_data()
{
    QTest::addColumn<QString>("member"); // the member generated: sheet, strings, rels, styles
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<qint64>("times");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<QString>("message"); // empty: the file reads

    const QByteArray sheetHead = "<worksheet xmlns=\"http://schemas.openxmlformats.org/"
                                 "spreadsheetml/2006/main\"><sheetData>";
    const QByteArray sheetTail = "</sheetData></worksheet>";
    using zipbuilder::Member;
    // Adds a data row from a Member: its name picks which workbook part is replaced, and its head,
    // its unit repeated times and its tail make that part's content.
    const auto row = [](const char* tag, const Member& m, const QString& message) {
        QTest::newRow(tag) << m.name << m.head << m.unit << m.times << m.tail << message;
    };
    // A sheet member with the given rows between the fixed head and tail.
    const auto sheetRows = [&](const QByteArray& rows) {
        return Member{"sheet", sheetHead + rows + sheetTail};
    };

    // A1 holds 1 and B1 holds shared string 0; the reading case expects the qlonglong 1 and the
    // text bir.
    row("small workbook",
        sheetRows("<row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\" t=\"s\"><v>0</v></c></row>"),
        "");
    // Row and cell numbers that do not fit.
    row("row -2147483648", sheetRows("<row r=\"-2147483648\"><c><v>1</v></c></row>"),
        "Geçersiz satır numarası");
    row("cell in row -2147483648", sheetRows("<row><c r=\"A-2147483648\"><v>1</v></c></row>"),
        "Geçersiz hücre adresi");
    // 1048576 is the last row a sheet can have, and 1048577 is one past it.
    row("row past the last", sheetRows("<row r=\"1048577\"><c><v>1</v></c></row>"),
        "Geçersiz satır numarası");
    // The second row has no r, so it is numbered after 1048576, that is 1048577, and must be
    // refused as well.
    row("rows counted past the last",
        sheetRows("<row r=\"1048576\"><c><v>1</v></c></row><row><c><v>1</v></c></row>"),
        "Geçersiz satır numarası");
    row("row that is not a number", sheetRows("<row r=\"x\"><c><v>1</v></c></row>"),
        "Geçersiz satır numarası");
    // XFD is the last column, and XFE is one past it.
    row("column past the last", sheetRows("<row><c r=\"XFE1\"><v>1</v></c></row>"),
        "Geçersiz hücre adresi");

    // Files built to take the memory.
    QByteArray sixteenCells = "<row>";
    for (int i = 0; i < 16; ++i)
        sixteenCells += "<c><v>1</v></c>";
    sixteenCells += "</row>";
    row("cells over the limit",
        {"sheet", sheetHead, sixteenCells, SheetReader::MaxCells / 16 + 1, sheetTail},
        "çok fazla dolu hücre");
    // Each filler element is 6 + 1000 + 3 = 1009 bytes, so MaxInflatedSize / 1009 + 1 of them
    // inflate past the limit while they compress to very little.
    const QByteArray filler = "<x a=\"" + QByteArray(1000, 'a') + "\"/>";
    row("inflated size over the limit",
        {"sheet", sheetHead, filler, sheet::XlsxReader::MaxInflatedSize / filler.size() + 1,
         sheetTail},
        "açılmış içeriği çok büyük");
    // MaxCells + 1 empty strings, one more than the table may hold.
    row("shared strings over the limit",
        {"strings", "<sst xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">",
         "<si/>", SheetReader::MaxCells + 1, "</sst>"},
        "ortak metin tablosu çok büyük");
    // One real worksheet relationship followed by 65536 more, 65537 in all.
    QByteArray rels = "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/"
                      "relationships\"><Relationship Id=\"rId1\" Type=\"http://schemas."
                      "openxmlformats.org/officeDocument/2006/relationships/worksheet\" "
                      "Target=\"worksheets/sheet1.xml\"/>";
    for (int i = 0; i < 65536; ++i)
        rels += "<Relationship Id=\"x" + QByteArray::number(i) +
                "\" Type=\"t\" Target=\"worksheets/sheet1.xml\"/>";
    rels += "</Relationships>";
    row("relationships over the limit", {"rels", rels}, "çok fazla ilişki");
    // 65537 cell format entries.
    row("cell formats over the limit",
        {"styles", "<styleSheet><cellXfs>", "<xf numFmtId=\"0\"/>", 65537,
         "</cellXfs></styleSheet>"},
        "çok fazla biçim");
}

// Workbooks built here as zip archives, the member under test generated as
// it is compressed.
void TestUntrustedFiles::xlsxLimits()
{
    QFETCH(QString, member);
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, unit);
    QFETCH(qint64, times);
    QFETCH(QByteArray, tail);
    QFETCH(QString, message);

    const QByteArray ns = "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"";
    const QByteArray relNs =
        "xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\"";
    const QByteArray relType =
        "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
    // A minimal workbook: content types, package and workbook relationships, one sheet, one shared
    // string and one cell format.
    QList<zipbuilder::Member> members{
        {"[Content_Types].xml", "<Types/>"},
        {"_rels/.rels", "<Relationships " + relNs + "><Relationship Id=\"rId1\" Type=\"" + relType +
                            "officeDocument\" Target=\"xl/workbook.xml\"/></Relationships>"},
        {"xl/workbook.xml", "<workbook " + ns +
                                " xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/"
                                "relationships\"><sheets><sheet name=\"A\" sheetId=\"1\" "
                                "r:id=\"rId1\"/></sheets></workbook>"},
        {"xl/_rels/workbook.xml.rels",
         "<Relationships " + relNs + "><Relationship Id=\"rId1\" Type=\"" + relType +
             "worksheet\" Target=\"worksheets/sheet1.xml\"/><Relationship Id=\"rId2\" Type=\"" +
             relType +
             "sharedStrings\" Target=\"sharedStrings.xml\"/><Relationship Id=\"rId3\" "
             "Type=\"" +
             relType + "styles\" Target=\"styles.xml\"/></Relationships>"},
        {"xl/sharedStrings.xml", "<sst " + ns + "><si><t>bir</t></si></sst>"},
        {"xl/styles.xml",
         "<styleSheet " + ns + "><cellXfs><xf numFmtId=\"0\"/></cellXfs></styleSheet>"},
        {"xl/worksheets/sheet1.xml", "<worksheet " + ns + "><sheetData/></worksheet>"},
    };
    const QHash<QString, QString> generated{{"sheet", "xl/worksheets/sheet1.xml"},
                                            {"strings", "xl/sharedStrings.xml"},
                                            {"rels", "xl/_rels/workbook.xml.rels"},
                                            {"styles", "xl/styles.xml"}};
    // Only the member named by the data row's key is replaced; the others keep their fixed
    // content.
    for (zipbuilder::Member& m : members) {
        if (m.name != generated.value(member))
            continue;
        m.head = head;
        m.unit = unit;
        m.times = times;
        m.tail = tail;
    }
    const QString path = m_dir.filePath(QStringLiteral("%1.xlsx").arg(QTest::currentDataTag()));
    QString zipError;
    QVERIFY2(zipbuilder::write(path, members, &zipError), qPrintable(zipError));
    // Small on disk, whatever it inflates to.
    QVERIFY(QFileInfo(path).size() < 2'000'000);

    sheet::XlsxReader reader;
    const QString error = reader.open(path);
    if (message.isEmpty()) {
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // A1's 1 must read as a qlonglong, and B1 must read the shared string bir.
        QCOMPARE(reader.cell(0, 0), QVariant(qlonglong(1)));
        QCOMPARE(reader.cell(0, 1), QVariant("bir"));
        return;
    }
    QVERIFY2(error.startsWith("Dosya açılamadı") && error.contains(message), qPrintable(error));
    QCOMPARE(reader.rowCount(), 0);
}

void TestUntrustedFiles::csvLimits_data()
{
    QTest::addColumn<QByteArray>("head");
    QTest::addColumn<QByteArray>("unit");
    QTest::addColumn<qint64>("times");
    QTest::addColumn<QByteArray>("tail");
    QTest::addColumn<QString>("message"); // empty: the file reads
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("columns");

    const int maxColumns = sheet::CsvReader::MaxColumns;
    const int maxRows = sheet::CsvReader::MaxRows;
    // maxColumns - 1 separators before x make exactly maxColumns fields on one line.
    QTest::newRow("columns up to the limit")
        << QByteArray() << QByteArray(";") << qint64(maxColumns - 1) << QByteArray("x\n") << "" << 1
        << maxColumns;
    // One more separator makes maxColumns + 1 fields; a refused file reports 0 rows and 0 columns.
    QTest::newRow("columns over the limit") << QByteArray() << QByteArray(";") << qint64(maxColumns)
                                            << QByteArray("x\n") << "çok fazla sütun" << 0 << 0;
    // The second line holds 3,000,001 empty fields, and the message names that line, counting from
    // 1.
    QTest::newRow("empty columns over the limit")
        << QByteArray("a;b\n") << QByteArray(";") << qint64(3'000'000) << QByteArray("\n")
        << "2. satırda çok fazla sütun" << 0 << 0;
    // Exactly maxRows lines of one field each.
    QTest::newRow("rows up to the limit") << QByteArray() << QByteArray("a\n") << qint64(maxRows)
                                          << QByteArray() << "" << maxRows << 1;
    QTest::newRow("rows over the limit") << QByteArray() << QByteArray("a\n") << qint64(maxRows + 1)
                                         << QByteArray() << "çok fazla satır" << 0 << 0;
    // Three million blank lines after one row still leave a single row and a single column, so
    // trailing blank lines do not count toward the row limit.
    QTest::newRow("empty lines past the limit")
        << QByteArray("a\n") << QByteArray("\r\n") << qint64(3'000'000) << QByteArray() << "" << 1
        << 1;
    // 4 fields per line over MaxCells / 4 + 1 lines give more than MaxCells cells.
    QTest::newRow("cells over the limit")
        << QByteArray() << QByteArray("a;b;c;d\n") << qint64(SheetReader::MaxCells / 4 + 1)
        << QByteArray() << "çok fazla dolu hücre" << 0 << 0;
}

void TestUntrustedFiles::csvLimits()
{
    QFETCH(QByteArray, head);
    QFETCH(QByteArray, unit);
    QFETCH(qint64, times);
    QFETCH(QByteArray, tail);
    QFETCH(QString, message);
    QFETCH(int, rows);
    QFETCH(int, columns);
    const QString path = m_dir.filePath(QStringLiteral("%1.csv").arg(QTest::currentDataTag()));
    // Unlike the zip cases, the whole CSV file is built in memory here before it is written.
    QVERIFY(writeFile(path, head + unit.repeated(times) + tail));
    sheet::CsvReader reader;
    const QString error = reader.open(path);
    if (message.isEmpty())
        QVERIFY2(error.isEmpty(), qPrintable(error));
    else
        QVERIFY2(error.startsWith("Dosya açılamadı") && error.contains(message), qPrintable(error));
    // Rows and columns are checked after an error too, and must then be 0.
    QCOMPARE(reader.rowCount(), rows);
    QCOMPARE(reader.columnCount(), columns);
}

// An .xls sheet can hold 16.7 million cells; more than the limit are
// refused.
void TestUntrustedFiles::xlsCellLimit()
{
    // Rows of 250 cells, MaxCells / 250 + 1 of them, give at least MaxCells + 1 cells.
    constexpr int perRow = 250;
    const int rows = static_cast<int>(SheetReader::MaxCells / perRow) + 1;
    QByteArray body = dimensions(0, quint32(rows), 0, perRow);
    // One MULRK record is reused for every row; the two bytes right after its 4-byte record header
    // hold its row and are rewritten on each pass.
    QByteArray cells = mulRk(0, 0, QList<quint32>(perRow, rkInt(7)));
    // Reserving once keeps the loop from reallocating as the body grows.
    body.reserve(body.size() + qsizetype(rows) * cells.size() + 100);
    for (int r = 0; r < rows; ++r) {
        qToLittleEndian(quint16(r), cells.data() + 4);
        body += cells;
    }
    const QByteArray stream = workbook(defaultXfs(), {Sheet{body}});
    // A CompoundFile sized for the stream supplies the header, the padded length and the tail, and
    // the file is assembled around the stream from these.
    const sheet::CompoundFile container(quint64(stream.size()));
    const QByteArray file =
        container.header() + stream +
        QByteArray(qsizetype(container.paddedStreamSize()) - stream.size(), '\0') +
        container.tail();
    const QString path = m_dir.filePath("hucreler.xls");
    QVERIFY(writeFile(path, file));

    sheet::XlsReader reader;
    const QString error = reader.open(path);
    // The file must be refused with the too-many-cells message, and no rows may stay behind.
    QVERIFY2(error.contains("çok fazla dolu hücre"), qPrintable(error));
    QCOMPARE(reader.rowCount(), 0);
}

void TestUntrustedFiles::damagedCopies_data()
{
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("expect"); // Either, MustFail or MustRead

    // Two files from the writer and the hand-built one; biff is written with an .xls suffix.
    const QList<std::pair<QString, QByteArray>> sources{
        {"xls", ownWorkbook("xls")}, {"xlsx", ownWorkbook("xlsx")}, {"biff", richWorkbook()}};
    // A fixed seed makes the flipped bytes the same on every run, so a failing row can be repeated
    // by its name.
    QRandomGenerator random(20240229);
    for (const auto& [name, bytes] : sources) {
        QVERIFY(!bytes.isEmpty());
        const QString suffix = name == u"xlsx" ? "xlsx" : "xls";
        QTest::addRow("%s whole", qPrintable(name)) << suffix << bytes << int(MustRead);
        // A cut leaves out the allocation tables our writer puts last, or
        // the zip's central directory. The hand-built file ends with its
        // data, whose last bytes are padding a cut may take away.
        const int cutExpect = name == u"biff" ? Either : MustFail;
        // About 150 cuts per file, starting from 0 bytes; the step is at least 1, so a file under
        // 150 bytes still advances.
        const qsizetype step = std::max<qsizetype>(1, bytes.size() / 150);
        for (qsizetype cut = 0; cut < bytes.size(); cut += step)
            QTest::addRow("%s cut at %lld", qPrintable(name), qlonglong(cut))
                << suffix << bytes.left(cut) << cutExpect;
        for (int i = 0; i < 150; ++i) {
            const auto at = static_cast<qsizetype>(random.bounded(bytes.size()));
            // flip lies between 1 and 255, so the XOR always changes the byte; the row name
            // records both the position and the mask.
            const auto flip = static_cast<char>(random.bounded(1, 256));
            QByteArray changed = bytes;
            changed[at] = static_cast<char>(changed[at] ^ flip);
            QTest::addRow("%s byte %lld ^ %d", qPrintable(name), qlonglong(at),
                          int(static_cast<quint8>(flip)))
                << suffix << changed << int(Either);
        }
    }
}

// Valid files cut short or with a byte changed either read or give the
// Turkish error; nothing else.
void TestUntrustedFiles::damagedCopies()
{
    QFETCH(QString, suffix);
    QFETCH(QByteArray, bytes);
    QFETCH(int, expect);
    const QString path = m_dir.filePath("kopya." + suffix);
    QVERIFY(writeFile(path, bytes));
    // create makes a reader for the path, and open then returns the error text, which is empty on
    // success.
    auto reader = SheetReader::create(path);
    const QString error = reader->open(path);
    if (expect == MustFail)
        QVERIFY(!error.isEmpty());
    if (expect == MustRead)
        QVERIFY2(error.isEmpty(), qPrintable(error));
    // Any error must start with the standard prefix and the native path, and the reader must hold
    // no rows and no sheets.
    if (!error.isEmpty()) {
        QVERIFY2(
            error.startsWith(QStringLiteral("Dosya açılamadı: ") + QDir::toNativeSeparators(path)),
            qPrintable(error));
        QCOMPARE(reader->rowCount(), 0);
        QCOMPARE(reader->sheetCount(), 0);
    }
}

QTEST_GUILESS_MAIN(TestUntrustedFiles)
#include "tst_untrustedfiles.moc"
