// The shipped label templates (report/templates/Barkod/1.fr3 ... 37.fr3):
// each loads, puts every queued row on as many labels as its count asks,
// fills its pages as its grid says, prints barcodes a scanner reads back
// (rendered to PNG and read with zbarimg), and keeps a long Turkish name
// whole inside its box.

#include "data/LabelTemplates.h"

#include "core/Decimal.h"
#include "report/CsvDataSource.h"
#include "report/Engine.h"
#include "report/ImageExporter.h"
#include "report/TableDataSource.h"
#include "report/TextMeasurer.h"

#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>
#include <cmath>

using namespace report;

namespace {

// The VANTIRO_SOURCE_DIR environment variable wins when set; an empty value counts as unset, so
// the tree is then found through the build-time LABELS_SOURCE_DIR.
QString sourceDir()
{
    const QString env = qEnvironmentVariable("VANTIRO_SOURCE_DIR");
    return env.isEmpty() ? QStringLiteral(LABELS_SOURCE_DIR) : env;
}

// For example, n = 7 gives "<source>/report/templates/Barkod/7.fr3", so template numbers map
// one-to-one to file names.
QString templatePath(int n)
{
    return sourceDir() + QStringLiteral("/report/templates/Barkod/%1.fr3").arg(n);
}

QString dataPath(const QString& file)
{
    return sourceDir() + QStringLiteral("/tests/labels/data/") + file;
}

// A file that cannot be read stops the whole run through qFatal, so callers never receive a null
// source and need no check of their own.
std::shared_ptr<DataSource> csv(const QString& file)
{
    QString error;
    auto source = CsvDataSource::readFile(dataPath(file), &error);
    if (!source)
        qFatal("%s", qPrintable(error));
    return source;
}

// The 30 queued rows with every count set to `copies`.
std::shared_ptr<DataSource> queueWithCopies(int copies)
{
    // The queue file is copied row by row, with only the BASIM_ADEDI cell replaced; if that column
    // were absent, indexOf gives -1, no cell matches, and the rows would keep their own counts.
    auto rows = csv(QStringLiteral("queue.csv"));
    auto table = std::make_shared<TableDataSource>(rows->columnNames());
    const int count = rows->columnNames().indexOf(QStringLiteral("BASIM_ADEDI"));
    for (int r = 0; r < rows->rowCount(); ++r) {
        QVariantList values;
        for (int c = 0; c < rows->columnNames().size(); ++c)
            values << (c == count ? QVariant::fromValue<qlonglong>(copies) : rows->value(r, c));
        table->addRow(values);
    }
    return table;
}

// Holds the layout together with the template's cell count (columns × rows of its label grid), or
// 0 when the template defines no grid.
struct Prepared
{
    LayoutResult result;
    int cells = 0;
};

// The queue is bound as "Fr_FU" and the definitions as "Fr_FT" before the template loads. A
// template that fails to load stops the run. The fixed "now" keeps any printed date the same on
// every run. startCell is passed through as the label start cell.
Prepared prepare(int n, std::shared_ptr<DataSource> queue, int startCell = 0)
{
    Engine engine;
    engine.bind(QStringLiteral("Fr_FU"), std::move(queue));
    engine.bind(QStringLiteral("Fr_FT"), csv(QStringLiteral("tanimlar.csv")));
    LoadError error;
    Prepared p;
    if (!engine.load(templatePath(n), &error))
        qFatal("%s", qPrintable(error.toString()));
    const auto& grid = engine.definition().page.labels;
    // The grid is optional, so a template without one yields 0 cells, which the counting test then
    // rejects.
    p.cells = grid ? grid->columns * grid->rows : 0;
    LayoutOptions options;
    options.now = QDateTime(QDate(2024, 3, 15), QTime(9, 30));
    options.labelStartCell = startCell;
    p.result = engine.prepare(options);
    return p;
}

// Failed barcodes are counted as well, so each label is counted once whether or not its code could
// be drawn; the counting tests rely on this to count labels.
int barcodesOn(const DisplayPage& page)
{
    int count = 0;
    for (const DisplayItem& item : page.items)
        if (item.kind == DisplayItem::Kind::Barcode || item.kind == DisplayItem::Kind::BarcodeError)
            ++count;
    return count;
}

// Adds one data row per known template, named "number name", for the tests that take only the
// template number.
void templates_data()
{
    QTest::addColumn<int>("number");
    for (const data::LabelTemplate& t : data::LabelTemplate::all())
        QTest::newRow(qPrintable(QStringLiteral("%1 %2").arg(t.number).arg(t.name))) << t.number;
}

} // namespace

class LabelTemplatesTest : public QObject
{
    Q_OBJECT

private slots:
    // Each template is tried with counts 0, 1 and 3, which gives an empty print, exactly one label
    // per row, and labels that spill over several pages.
    void countsLabelsAndPages_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("copies");
        for (const data::LabelTemplate& t : data::LabelTemplate::all())
            for (const int copies : {0, 1, 3})
                QTest::newRow(qPrintable(QStringLiteral("%1 x%2").arg(t.number).arg(copies)))
                    << t.number << copies;
    }

    // Every row, its count times: 0 prints nothing (no page), and a full
    // page holds as many labels as the grid has cells.
    void countsLabelsAndPages()
    {
        QFETCH(int, number);
        QFETCH(int, copies);
        const Prepared p = prepare(number, queueWithCopies(copies));
        QVERIFY2(p.result.ok(), qPrintable(p.result.error));
        QVERIFY(p.cells > 0);
        QVERIFY(p.result.list.isLabels());
        // The page count is rounded up. For example, with copies 3 and a 24-cell sheet: labels =
        // 90, pages = (90 + 23) / 24 = 4, and the last page holds 90 − 3 × 24 = 18. With copies 0
        // both values are 0 and the loop below never runs.
        const int labels = 30 * copies;
        const int pages = (labels + p.cells - 1) / p.cells;
        QCOMPARE(p.result.list.pageCount(), pages);
        int total = 0;
        for (int i = 0; i < p.result.list.pageCount(); ++i) {
            const int onPage = barcodesOn(p.result.list.pages()[size_t(i)]);
            // Every page before the last must be full; the last page holds whatever remains.
            QCOMPARE(onPage, i + 1 < pages ? p.cells : labels - (pages - 1) * p.cells);
            total += onPage;
        }
        QCOMPARE(total, labels);
        const data::LabelTemplate* t = data::LabelTemplate::find(number);
        // A sheet template must have more than one cell, and a roll template exactly one.
        QCOMPARE(t->kind == data::LabelTemplate::Kind::Sheet, p.cells > 1);
    }

    void barcodesReadBack_data() { templates_data(); }

    // Each label's barcode, printed at the resolution its bars are snapped
    // to (twice a roll printer's 203 dpi, a sheet's 300 dpi), reads back as
    // the queued code: EAN-13 for valid EAN-13 codes, Code 128 for the rest.
    void barcodesReadBack()
    {
        QFETCH(int, number);
        // The tool is looked up on PATH. When it is missing, the test fails instead of skipping,
        // so a machine without it cannot pass silently.
        const QString zbarimg = QStandardPaths::findExecutable(QStringLiteral("zbarimg"));
        if (zbarimg.isEmpty())
            QFAIL("zbarimg (zbar-tools) is needed: scripts/install-deps.sh installs it");
        const Prepared p = prepare(number, queueWithCopies(1));
        QVERIFY2(p.result.ok(), qPrintable(p.result.error));
        // 406 is twice the roll printer's 203 dpi, and 300 dpi is used for sheets; the cell count
        // decides which applies.
        const double dpi = p.cells > 1 ? 300 : 406;

        QStringList expected;
        auto queue = csv(QStringLiteral("queue.csv"));
        const int barcode = queue->columnNames().indexOf(QStringLiteral("BARKOD"));
        for (int r = 0; r < queue->rowCount(); ++r) {
            const QString code = queue->value(r, barcode).toString();
            // The code counts as EAN-13 when it has 13 characters and parses as a positive number;
            // toLongLong gives 0 for text that is not a number, so such codes fall to Code 128.
            const bool ean = code.size() == 13 && code.toLongLong() > 0;
            // The expected lines use zbarimg's "TYPE:data" form, which it prints one per symbol
            // under -q.
            expected << (ean ? QStringLiteral("EAN-13:") : QStringLiteral("CODE-128:")) + code;
        }

        QTemporaryDir dir;
        QStringList files;
        QString error;
        // One PNG per page is written, and their paths are collected into files, which are all
        // passed to zbarimg in a single call.
        QVERIFY2(ImageExporter::write(p.result.list, dir.filePath(QStringLiteral("p.png")), dpi,
                                      &error, &files),
                 qPrintable(error));
        QProcess zbar;
        zbar.start(zbarimg, QStringList{QStringLiteral("-q")} + files);
        // The process gets up to 120 seconds to finish, since it has to decode every page of the
        // template.
        QVERIFY(zbar.waitForFinished(120000));
        QStringList read =
            QString::fromUtf8(zbar.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
        // Both lists are sorted, so the order of pages and labels does not matter, but a missing
        // or extra read still fails, duplicates included.
        read.sort();
        expected.sort();
        QCOMPARE(read, expected);
    }

    void longNameFits_data() { templates_data(); }

    // A long Turkish name is made smaller until it fits: every line inside
    // the box, every word whole, nothing left out.
    void longNameFits()
    {
        QFETCH(int, number);
        const QString name =
            QStringLiteral("Şişli Çiftliği Güneşte Kurutulmuş Domates Özel 750 gr");
        // A queue row as the program hands it over, with every free text.
        const QStringList columns = csv(QStringLiteral("queue.csv"))->columnNames();
        // The row is built column by column from the queue file's own header, so it keeps the
        // column order the templates expect.
        QVariantList row;
        for (const QString& column : columns) {
            if (column == u"STOK_ADI")
                row << name;
            else if (column == u"BARKOD")
                row << QStringLiteral("8690000079193");
            else if (column == u"BASIM_ADEDI")
                row << QVariant::fromValue<qlonglong>(1);
            else if (column == u"SATIS_FIYAT")
                row << QVariant::fromValue(*core::Decimal::parse(QStringLiteral("1234.50")));
            else if (column.startsWith(u"OZELALAN") || column == u"BIRIM")
                row << QStringLiteral("Yerli");
            else
                row << QVariant();
        }
        auto table = std::make_shared<TableDataSource>(columns);
        table->addRow(row);
        const Prepared p = prepare(number, table);
        QVERIFY2(p.result.ok(), qPrintable(p.result.error));
        // A single row with a count of 1 must give exactly one page.
        QCOMPARE(p.result.list.pageCount(), 1);
        const DisplayPage& page = p.result.list.pages().front();
        TextMeasurer measurer;
        QStringList nameLines;
        bool pricePrinted = false;
        for (const DisplayItem& item : page.items) {
            if (item.kind != DisplayItem::Kind::Text)
                continue;
            const FontSpec& font = p.result.list.fonts()[size_t(item.font)];
            // One unit of slack allows for rounding between the layout and this measurement.
            QVERIFY2(measurer.width(item.text, font) <= item.rect.width() + 1,
                     qPrintable(item.text));
            // A text item counts as a name line when it is a piece of the name. Joining these
            // pieces with spaces must give the whole name back, so no word may be split, dropped
            // or repeated.
            if (name.contains(item.text))
                nameLines << item.text;
            if (item.text == QStringLiteral("1.234,50 TL"))
                pricePrinted = true;
        }
        QCOMPARE(nameLines.join(u' '), name);
        QVERIFY(pricePrinted);
    }

    void startCell_data()
    {
        QTest::addColumn<int>("number");
        QTest::addColumn<int>("start");
        // Only sheet templates are checked, because roll templates have a single cell and no start
        // position to choose.
        for (const data::LabelTemplate& t : data::LabelTemplate::all())
            if (t.kind == data::LabelTemplate::Kind::Sheet)
                QTest::newRow(qPrintable(QString::number(t.number))) << t.number << 7;
    }

    // A part-used sheet: the first page starts at the chosen cell, the
    // next pages at their first.
    void startCell()
    {
        QFETCH(int, number);
        QFETCH(int, start);
        const Prepared p = prepare(number, queueWithCopies(3), start);
        QVERIFY2(p.result.ok(), qPrintable(p.result.error));
        // The start cell is counted from 1: a start of 7 skips 6 cells. For example, on a 24-cell
        // sheet the first page holds 24 − 7 + 1 = 18 of the 90 labels (30 rows × 3), so pages = 1
        // + (72 + 23) / 24 = 4.
        const int onFirst = std::min(90, p.cells - start + 1);
        QCOMPARE(barcodesOn(p.result.list.pages().front()), onFirst);
        const int pages = 1 + (90 - onFirst + p.cells - 1) / p.cells;
        QCOMPARE(p.result.list.pageCount(), pages);
    }
};

QTEST_MAIN(LabelTemplatesTest)
#include "LabelTemplatesTest.moc"
