// The .xls reader on workbooks built record by record: what Excel and other
// programs write beyond what our own writer does. Each file is read by xlrd
// as well, and the two readings must agree cell for cell.

#include "BiffBuilder.h"
#include "SheetTool.h"
#include "sheet/XlsReader.h"

#include <QFile>
#include <QJsonArray>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QtTest>

using namespace biff;
using Cells = QList<std::tuple<int, int, QVariant>>;

namespace {

// Cell formats of the test workbooks, by XF number.
constexpr int XfGeneral = 15;
constexpr int XfDate = 16;     // built-in 14
constexpr int XfDateTime = 17; // "dd.mm.yyyy hh:mm"
constexpr int XfTime = 18;     // built-in 21, h:mm:ss
constexpr int XfFixed = 19;    // built-in 2, 0.00
constexpr int XfLongDate = 20; // a date with a locale tag

QByteArray formats(int biff = 8)
{
    QByteArray g;
    if (biff == 8) {
        g += format(164, QStringLiteral("dd.mm.yyyy hh:mm"));
        g += format(165, QStringLiteral("[$-41F]d mmmm yyyy"));
    } else {
        g += record(0x041E, u16(164) + u8(16) + QByteArray("dd.mm.yyyy hh:mm"));
        g += record(0x041E, u16(165) + u8(18) + QByteArray("[$-41F]d mmmm yyyy"));
    }
    return g + defaultXfs(biff) + xfs({14, 164, 21, 2, 165}, biff);
}

QByteArray oneSheet(const QByteArray& globals, const QByteArray& cells, int biff = 8)
{
    const QByteArray dims = biff == 8
                                ? dimensions(0, 10, 0, 10)
                                : record(0x0200, u16(0) + u16(10) + u16(0) + u16(10) + u16(0));
    return workbook(globals, {Sheet{dims + cells}}, biff);
}

// Does our cell say what xlrd read? Empty text counts as an empty cell.
bool agrees(const QVariant& ours, const QJsonValue& theirs)
{
    const QJsonObject o = theirs.toObject();
    if (theirs.isNull() || (o.contains("s") && o["s"].toString().isEmpty()))
        return !ours.isValid();
    if (o.contains("s") || o.contains("e"))
        return ours.typeId() == QMetaType::QString &&
               ours.toString() == (o.contains("s") ? o["s"] : o["e"]).toString();
    if (o.contains("n"))
        return (ours.typeId() == QMetaType::LongLong || ours.typeId() == QMetaType::Double) &&
               ours.toDouble() == o["n"].toDouble();
    if (o.contains("b"))
        return ours.typeId() == QMetaType::Bool && ours.toBool() == o["b"].toBool();
    if (o.contains("d")) {
        QDate d;
        QTime t(0, 0);
        if (ours.typeId() == QMetaType::QDate) {
            d = ours.toDate();
        } else if (ours.typeId() == QMetaType::QDateTime) {
            d = ours.toDateTime().date();
            t = ours.toDateTime().time();
        } else if (ours.typeId() == QMetaType::QTime) {
            t = ours.toTime();
        } else {
            return false;
        }
        const QJsonArray a{d.isValid() ? d.year() : 0,
                           d.isValid() ? d.month() : 0,
                           d.isValid() ? d.day() : 0,
                           t.hour(),
                           t.minute(),
                           t.second()};
        return a == o["d"].toArray();
    }
    return false;
}

} // namespace

class TestXlsReader : public QObject
{
    Q_OBJECT

private slots:
    void handBuilt_data();
    void handBuilt();

private:
    QTemporaryDir m_dir;
};

void TestXlsReader::handBuilt_data()
{
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<int>("sheets");
    QTest::addColumn<Cells>("cells");
    QTest::addColumn<bool>("xlrd"); // xlrd can read it too

    // Every kind of number record.
    {
        const QByteArray cells =
            number(0, 0, XfGeneral, 12.5) + rk(0, 1, XfGeneral, rkInt(8690)) +
            rk(0, 2, XfGeneral, rkInt(1234, true)) + rk(0, 3, XfGeneral, rkFloat(0.5)) +
            rk(0, 4, XfGeneral, rkFloat(1.5, true)) + rk(0, 5, XfGeneral, rkInt(-42)) +
            mulRk(1, 0, {rkInt(1), rkInt(2), rkFloat(2.5)}) +
            number(2, 0, XfGeneral, 8690000000001.0) + number(2, 1, XfFixed, 1e300) +
            number(2, 2, XfFixed, -0.001);
        QTest::newRow("numbers") << compoundDocument(oneSheet(formats(), cells)) << 1
                                 << Cells{{0, 0, 12.5},
                                          {0, 1, qlonglong(8690)},
                                          {0, 2, 12.34},
                                          {0, 3, 0.5},
                                          {0, 4, 0.015},
                                          {0, 5, qlonglong(-42)},
                                          {1, 0, qlonglong(1)},
                                          {1, 1, qlonglong(2)},
                                          {1, 2, 2.5},
                                          {1, 3, QVariant()},
                                          {2, 0, qlonglong(8690000000001)},
                                          {2, 1, 1e300},
                                          {2, 2, -0.001}}
                                 << true;
    }

    // The shared string table running over CONTINUE records: a string
    // split after a Latin-1 part goes on in UTF-16 after a fresh option
    // byte; the next string starts right at a record boundary; rich text
    // runs and phonetic extensions are skipped.
    {
        const QString longText = QStringLiteral("Uzun ürün açıklaması şöyle devam ediyor");
        const qsizetype split = 11; // "Uzun ürün a", all Latin-1
        QByteArray sst = u32(9) + u32(8) + string8("Barkod") + string8(QStringLiteral("Ürün Adı")) +
                         u16(static_cast<quint16>(longText.size())) + u8(0) +
                         chars(longText.left(split), false);
        QByteArray continued1 = u8(1) + chars(longText.mid(split), true);
        QByteArray continued2 =
            string8(QStringLiteral("Kaşar")) +
            // rich text: 2 runs of 4 bytes after the characters
            u16(4) + u8(0x08) + u16(2) + chars("Zeyt", false) + QByteArray(8, '\x01') +
            // phonetic extension of 6 bytes
            u16(3) + u8(0x04) + u32(6) + chars("Çay", false) + QByteArray(6, '\x02') +
            // both, in UTF-16
            u16(3) + u8(0x0D) + u16(1) + u32(2) + chars(QStringLiteral("Şeker").left(3), true) +
            QByteArray(4, '\x03') + QByteArray(2, '\x04') + string8("");
        const QByteArray globals = formats() + record(0x00FC, sst) + record(0x003C, continued1) +
                                   record(0x003C, continued2);
        QByteArray cells;
        for (int i = 0; i < 7; ++i)
            cells += labelSst(0, i, XfGeneral, static_cast<quint32>(i));
        cells += label(1, 0, QStringLiteral("düz")) + label(1, 1, QStringLiteral("çığ")) +
                 record(0x00D6, cellHeader(1, 2, XfGeneral) + string8("koyu") + u16(1) +
                                    QByteArray(4, '\0'));
        QTest::newRow("texts") << compoundDocument(oneSheet(globals, cells)) << 1
                               << Cells{{0, 0, QString("Barkod")}, {0, 1, QString("Ürün Adı")},
                                        {0, 2, longText},          {0, 3, QString("Kaşar")},
                                        {0, 4, QString("Zeyt")},   {0, 5, QString("Çay")},
                                        {0, 6, QString("Şek")},    {1, 0, QString("düz")},
                                        {1, 1, QString("çığ")},    {1, 2, QString("koyu")}}
                               << true;
    }

    // Formulas give the result they had when the file was saved; a text
    // result follows in a STRING record, here after a shared formula and
    // split over a CONTINUE record.
    {
        const QByteArray cells =
            formula(0, 0, XfGeneral, f64(42.5)) + formula(0, 1, XfGeneral, specialResult(0)) +
            record(0x04BC, QByteArray(10, '\0')) +
            record(0x0207, u16(6) + u8(0) + chars("top", false)) +
            record(0x003C, u8(1) + chars("lam", true)) +
            formula(0, 2, XfGeneral, specialResult(1, 1)) +
            formula(0, 3, XfGeneral, specialResult(2, 0x07)) +
            formula(0, 4, XfGeneral, specialResult(3)) + formula(0, 5, XfDate, f64(45351)) +
            boolErr(1, 0, 1, false) + boolErr(1, 1, 0, false) + boolErr(1, 2, 0x2A, true) +
            // a STRING with no formula before it belongs to nothing
            record(0x0207, string8("sahipsiz"));
        QTest::newRow("formula results, booleans, errors")
            << compoundDocument(oneSheet(formats(), cells)) << 1
            << Cells{{0, 0, 42.5},           {0, 1, QString("toplam")},
                     {0, 2, true},           {0, 3, QString("#DIV/0!")},
                     {0, 4, QVariant()},     {0, 5, QDate(2024, 2, 29)},
                     {1, 0, true},           {1, 1, false},
                     {1, 2, QString("#N/A")}}
            << true;
    }

    // Cell formats decide what a number is.
    {
        const QByteArray cells = number(0, 0, XfDate, 45351) + number(0, 1, XfDateTime, 45351.75) +
                                 number(0, 2, XfTime, 0.5) + rk(0, 3, XfLongDate, rkInt(45351)) +
                                 number(0, 4, XfFixed, 12.5) + number(0, 5, 999, 7) +
                                 number(0, 6, XfDate, -5);
        QTest::newRow("dates") << compoundDocument(oneSheet(formats(), cells)) << 1
                               << Cells{{0, 0, QDate(2024, 2, 29)},
                                        {0, 1, QDateTime(QDate(2024, 2, 29), QTime(18, 0))},
                                        {0, 2, QTime(12, 0)},
                                        {0, 3, QDate(2024, 2, 29)},
                                        {0, 4, 12.5},
                                        {0, 5, qlonglong(7)}, // no such XF: a plain number
                                        {0, 6, -5.0}}         // no date before 1900
                               << false; // xlrd refuses the XF that is not there
    }
    {
        const QByteArray globals = record(0x0022, u16(1)) + formats();
        const QByteArray cells = number(0, 0, XfDate, 1) + number(0, 1, XfDate, 1462);
        QTest::newRow("1904 date system")
            << compoundDocument(oneSheet(globals, cells)) << 1
            << Cells{{0, 0, QDate(1904, 1, 2)}, {0, 1, QDate(1908, 1, 2)}} << true;
    }

    // Containers: a workbook under 4096 bytes lives in the mini stream;
    // version 4 documents have 4096-byte sectors (xlrd cannot read those:
    // it takes the header for 512 bytes whatever the sector size).
    const QByteArray small =
        oneSheet(formats(), label(0, 0, QStringLiteral("küçük")) + number(0, 1, XfGeneral, 3.25));
    const Cells smallCells{{0, 0, QString("küçük")}, {0, 1, 3.25}};
    Container mini;
    mini.mini = true;
    Container v4;
    v4.sectorShift = 12;
    Container v4mini = v4;
    v4mini.mini = true;
    QTest::newRow("mini stream") << compoundDocument(small, mini) << 1 << smallCells << true;
    QTest::newRow("4096-byte sectors") << compoundDocument(small, v4) << 1 << smallCells << false;
    QTest::newRow("4096-byte sectors, mini stream")
        << compoundDocument(small, v4mini) << 1 << smallCells << false;
    {
        // Spread over many sectors.
        QByteArray cells;
        for (int r = 0; r < 600; ++r)
            cells += label(r, 0, QStringLiteral("satır %1").arg(r)) + number(r, 1, XfGeneral, r);
        QTest::newRow("4096-byte sectors, long stream")
            << compoundDocument(oneSheet(formats(), cells), v4) << 1
            << Cells{{0, 0, QString("satır 0")},
                     {599, 0, QString("satır 599")},
                     {599, 1, qlonglong(599)}}
            << false;
    }

    // Excel 5.0/95: no shared strings, texts in the workbook's code page,
    // the stream named "Book".
    {
        QStringEncoder turkish("windows-1254");
        const QByteArray text = turkish.encode(QStringLiteral("Şişe ığdır"));
        const QByteArray globals = record(0x0042, u16(1254)) + formats(5);
        const QByteArray cells = record(0x0204, cellHeader(0, 0, XfGeneral) +
                                                    u16(static_cast<quint16>(text.size())) + text) +
                                 number(0, 1, XfDate, 45351);
        Container book;
        book.streamName = QStringLiteral("Book");
        QTest::newRow("Excel 5.0, code page 1254")
            << compoundDocument(oneSheet(globals, cells, 5), book) << 1
            << Cells{{0, 0, QString("Şişe ığdır")}, {0, 1, QDate(2024, 2, 29)}} << true;
    }

    // The first worksheet is read, not the first sheet; a chart embedded in
    // it is passed over.
    {
        const QByteArray embedded = bof(8, 0x0020) + number(5, 5, XfGeneral, 99) +
                                    dimensions(0, 1, 0, 1) + record(0x000A, {});
        const QByteArray sheet = dimensions(0, 1, 0, 2) + number(0, 0, XfGeneral, 1) + embedded +
                                 number(0, 1, XfGeneral, 2);
        QTest::newRow("chart sheet first, chart in the sheet")
            << compoundDocument(workbook(formats(), {Sheet{record(0x0200, QByteArray(14, '\0')), 2,
                                                           QStringLiteral("Grafik")},
                                                     Sheet{sheet, 0, QStringLiteral("Veri")}}))
            << 2 << Cells{{0, 0, qlonglong(1)}, {0, 1, qlonglong(2)}, {5, 5, QVariant()}}
            << false; // xlrd takes the chart for the first sheet
    }
}

void TestXlsReader::handBuilt()
{
    QFETCH(QByteArray, file);
    QFETCH(int, sheets);
    QFETCH(Cells, cells);
    QFETCH(bool, xlrd);
    const QString path = m_dir.filePath(QStringLiteral("%1.xls").arg(QTest::currentDataTag()));
    {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(file);
    }
    sheet::XlsReader reader;
    const QString error = reader.open(path);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(reader.sheetCount(), sheets);
    for (const auto& [row, column, expected] : cells) {
        const QVariant got = reader.cell(row, column);
        QVERIFY2(
            got.metaType() == expected.metaType() && got == expected,
            qPrintable(QStringLiteral("cell (%1, %2): got %3 %4, expected %5 %6")
                           .arg(row)
                           .arg(column)
                           .arg(QString::fromLatin1(got.typeName()), got.toString(),
                                QString::fromLatin1(expected.typeName()), expected.toString())));
    }
    if (!xlrd)
        return;
    QString toolError;
    const QByteArray out = runSheetTool({"values", path}, &toolError);
    QVERIFY2(toolError.isEmpty(), qPrintable(toolError));
    const QJsonObject theirs = QJsonDocument::fromJson(out).object();
    const QJsonArray rows = theirs["rows"].toArray();
    const int rowCount = std::max(reader.rowCount(), theirs["nrows"].toInt());
    const int columnCount = std::max(reader.columnCount(), theirs["ncols"].toInt());
    for (int r = 0; r < rowCount; ++r) {
        for (int c = 0; c < columnCount; ++c) {
            const QJsonValue v = rows.at(r).toArray().at(c);
            QVERIFY2(agrees(reader.cell(r, c), v.isUndefined() ? QJsonValue() : v),
                     qPrintable(QStringLiteral("cell (%1, %2): ours %3, xlrd %4")
                                    .arg(r)
                                    .arg(c)
                                    .arg(reader.cell(r, c).toString(),
                                         QString::fromUtf8(QJsonDocument(QJsonArray{v})
                                                               .toJson(QJsonDocument::Compact)))));
        }
    }
}

QTEST_GUILESS_MAIN(TestXlsReader)
#include "tst_xlsreader.moc"
