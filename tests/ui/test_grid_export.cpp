/*
 * Exports a grid to xls and xlsx files and reads each workbook back as JSON through dumpWorkbook
 * to check what was written. exportToFile writes to a given path. exportToExcel first asks for a
 * path through prompts that PromptRecorder answers and records. GridExporter runs a write with a
 * progress callback or dialog that can cancel it. The checks cover column order and filtering as
 * the user sees them, rows not yet fetched, file name handling, a reported write error and the
 * file left after a cancelled write.
 */
#include "tests/support/GridFixture.h"
#include "tests/sheet/SheetTool.h"
#include "ui/GridExporter.h"
#include "ui/GridView.h"
#include "core/NumberFormatItem.h"
#include "tests/support/PromptRecorder.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QJsonArray>
#include <QProgressDialog>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using ui::GridColumn;
using ui::GridExporter;
using ui::GridView;
using core::NumberFormatItem;
using Pin = ui::GridColumn::Pin;

namespace {

// The two filters the save dialog must offer, in this order.
const QString XlsFilter = QStringLiteral("Microsoft Excel Belgesi (*.xls)");
const QString XlsxFilter = QStringLiteral("Microsoft Excel Çalışma Kitabı (*.xlsx)");

// Rows of the first sheet are keyed by their number as text; row 0 is the header.
QJsonArray row(const QJsonObject& book, int r)
{
    return book[QStringLiteral("sheets")][0][QStringLiteral("rows")][QString::number(r)].toArray();
}

// nrows includes the header row.
int rowCountOf(const QJsonObject& book)
{
    return book[QStringLiteral("sheets")][0][QStringLiteral("nrows")].toInt();
}

QByteArray readAll(const QString& path)
{
    QFile f(path);
    // Empty bytes when the file cannot be opened.
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

void writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

class TestGridExport : public QObject
{
    Q_OBJECT
private:
    // Shared by address by both money columns; it outlives every grid a test builds.
    NumberFormatItem m_money{NumberFormatItem::Kind::Money, 2};

    void cashGrid(GridView& g)
    {
        // The ID column is hidden and must not reach the file; the other six are exported.
        g.setColumns({
            GridColumn(QStringLiteral("ID"), QStringLiteral("ID")).setHidden(),
            GridColumn(QStringLiteral("Makbuz Tarihi"), QStringLiteral("TARIH"))
                .setPinned(Pin::Left),
            GridColumn(QStringLiteral("Evrak No"), QStringLiteral("EVRAK_NO")).setPinned(Pin::Left),
            GridColumn(QStringLiteral("İşlem Yeri"), QStringLiteral("ISLEM_YERI"))
                .setCodes({{1, QStringLiteral("Kasa")}, {2, QStringLiteral("Vantiro")}}),
            GridColumn(QStringLiteral("İzahat(Açıklama)"), QStringLiteral("ACIKLAMA")),
            GridColumn(QStringLiteral("Giren"), QStringLiteral("GELIR"))
                .setFormat(&m_money)
                .setPinned(Pin::Right),
            GridColumn(QStringLiteral("Çıkan"), QStringLiteral("GIDER"))
                .setFormat(&m_money)
                .setPinned(Pin::Right),
        });
        g.setFilterRow(true);
    }

private slots:
    void writesWhatTheGridShows_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::newRow("xls") << "xls";
        QTest::newRow("xlsx") << "xlsx";
    }

    void writesWhatTheGridShows()
    {
        QFETCH(QString, suffix);
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        f.addCashLines();
        auto ds = f.open(QStringLiteral("select * from kasa_hareket order by id"));
        GridView g;
        cashGrid(g);
        g.setDataset(ds.get());
        g.show();
        // The user moved the description before the origin and filtered.
        QHeaderView* h = g.centerView()->horizontalHeader();
        // The hidden ID at logical 0 still counts, so logical 4 is ACIKLAMA and 3 is ISLEM_YERI.
        // Moving the first to the visual place of the second puts the description before the
        // origin, as the exported header expects.
        h->moveSection(h->visualIndex(4), h->visualIndex(3));
        // The filter leaves two lines, so the sheet holds three rows with the header.
        g.setFilterText(QStringLiteral("ACIKLAMA"), QStringLiteral("istanbul"));

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("kasa.") + suffix);
        QVERIFY(g.exportToFile(path));
        QString error;
        const QJsonObject book = dumpWorkbook(path, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(rowCountOf(book), 3);

        QStringList header;
        for (const auto& cell : row(book, 0))
            header << cell[QStringLiteral("s")].toString();
        QCOMPARE(header, (QStringList{"Makbuz Tarihi", "Evrak No", "İzahat(Açıklama)", "İşlem Yeri",
                                      "Giren", "Çıkan"}));

        const QJsonArray first = row(book, 1);
        // A date goes out as a date cell: year, month, day, hour, minute, second.
        QCOMPARE(first[0][QStringLiteral("d")].toArray(), (QJsonArray{2026, 1, 5, 0, 0, 0}));
        QCOMPARE(first[1][QStringLiteral("s")].toString(), QStringLiteral("A-001"));
        QCOMPARE(first[2][QStringLiteral("s")].toString(), QStringLiteral("İstanbul şubesi"));
        QCOMPARE(first[3][QStringLiteral("s")].toString(), QStringLiteral("Kasa"));
        // Money is written as a number with a number format, not as the grid's text.
        QCOMPARE(first[4][QStringLiteral("n")].toDouble(), 100.5);
        QVERIFY(first[4][QStringLiteral("f")].toString().contains(QStringLiteral("0.00")));
        // A zero amount is still a number cell.
        QCOMPARE(first[5][QStringLiteral("n")].toDouble(), 0.0);

        const QJsonArray second = row(book, 2);
        QCOMPARE(second[1][QStringLiteral("s")].toString(), QStringLiteral("C-001"));
        QVERIFY(second[3].isNull()); // a code without a text: an empty cell
        QCOMPARE(second[4][QStringLiteral("n")].toDouble(), 1000.1);
    }

    void writesEveryRowNotOnlyTheFetchedOnes()
    {
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        f.addProducts(2000);
        auto ds = f.open(QStringLiteral("select * from stok order by id"));
        GridView g;
        g.setColumns({GridColumn(QStringLiteral("Ürün Adı"), QStringLiteral("STOK_ADI")),
                      GridColumn(QStringLiteral("Barkod"), QStringLiteral("BARKOD"))});
        // With batches of 50 the shown grid holds only part of the 2000 rows, as checked before
        // the export.
        g.setFetchBatch(50);
        g.setDataset(ds.get());
        g.resize(500, 300);
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QVERIFY(!ds->allFetched());

        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("urunler.xls"));
        QVERIFY(g.exportToFile(path));
        QString error;
        const QJsonObject book = dumpWorkbook(path, &error, {"--tail", "1"});
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // The header plus all 2000 products, the last of them at row 2000.
        QCOMPARE(rowCountOf(book), 2001);
        QCOMPARE(row(book, 2000)[0][QStringLiteral("s")].toString(), QStringLiteral("Ürün 2000"));
        QCOMPARE(row(book, 2000)[1][QStringLiteral("s")].toString(),
                 QStringLiteral("8690000002000"));
    }

    void exportCommandAsksForTheFile()
    {
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        f.addCashLines();
        auto ds = f.open(QStringLiteral("select * from kasa_hareket order by id"));
        GridView g;
        cashGrid(g);
        g.setDataset(ds.get());
        QTemporaryDir dir;
        testsupport::PromptRecorder prompts;

        // A bare name takes the extension of the chosen filter.
        prompts.answerFile(dir.filePath(QStringLiteral("liste")), XlsFilter);
        g.exportToExcel();
        QCOMPARE(prompts.count(), 1);
        const ui::Prompt asked = prompts.last();
        QCOMPARE(asked.kind, ui::Prompt::Kind::SaveFile);
        // Both filters are offered, with xls as the suffix a bare name gets.
        QCOMPARE(asked.filters, (QStringList{XlsFilter, XlsxFilter}));
        QCOMPARE(asked.defaultSuffix, QStringLiteral("xls"));
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("liste.xls"))));

        prompts.answerFile(dir.filePath(QStringLiteral("liste2")), XlsxFilter);
        g.exportToExcel();
        QString error;
        // The header plus the five fixture lines.
        QCOMPARE(rowCountOf(dumpWorkbook(dir.filePath(QStringLiteral("liste2.xlsx")), &error)), 6);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        // An existing file is replaced without a question.
        const QString old = dir.filePath(QStringLiteral("eski.xls"));
        writeFile(old, "eski içerik");
        // No filter is given this time; the existing .xls file is replaced with no question, as
        // the final count of four prompts confirms.
        prompts.answerFile(old);
        g.exportToExcel();
        QCOMPARE(rowCountOf(dumpWorkbook(old, &error)), 6);
        QVERIFY2(error.isEmpty(), qPrintable(error));

        // Cancelled: nothing happens.
        const int files = static_cast<int>(QDir(dir.path()).entryList(QDir::Files).size());
        // An empty path is what a cancelled dialog returns.
        prompts.answerFile(QString());
        g.exportToExcel();
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files).size(), files);
        // Four save dialogs and nothing else: no message after a good export and no overwrite
        // question.
        QCOMPARE(prompts.count(), 4); // only the dialogs: success is not reported
        // Every queued answer was used.
        QCOMPARE(prompts.unanswered(), 0);
    }

    void unwritableTargetIsReported()
    {
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        f.addCashLines();
        auto ds = f.open(QStringLiteral("select * from kasa_hareket order by id"));
        GridView g;
        cashGrid(g);
        g.setDataset(ds.get());
        testsupport::PromptRecorder prompts;
        // The folder does not exist, so the write fails and returns false after one critical
        // message with a text.
        QVERIFY(!g.exportToFile(QStringLiteral("/nonexistent-folder/x.xls")));
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().icon, QMessageBox::Critical);
        QVERIFY(!prompts.last().text.isEmpty());
    }

    void cancellingLeavesNoHalfWrittenFile_data()
    {
        QTest::addColumn<QString>("suffix");
        QTest::addColumn<bool>("existing");
        QTest::newRow("xls, new") << "xls" << false;
        QTest::newRow("xls, over an old file") << "xls" << true;
        QTest::newRow("xlsx, over an old file") << "xlsx" << true;
    }

    void cancellingLeavesNoHalfWrittenFile()
    {
        QFETCH(QString, suffix);
        QFETCH(bool, existing);
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        f.addProducts(3000);
        auto ds = f.open(QStringLiteral("select * from stok order by id"));
        GridView g;
        g.setColumns({GridColumn(QStringLiteral("Ürün Adı"), QStringLiteral("STOK_ADI"))});
        g.setDataset(ds.get());
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste.") + suffix);
        if (existing)
            writeFile(path, "önceki dosya");

        GridExporter exporter(g);
        qint64 seen = 0;
        // Records how far the write got and returns false once 1000 of the 3000 rows are done,
        // which cancels the write.
        exporter.setProgressCallback([&](qint64 done, qint64 total) {
            seen = done;
            return !(done >= 1000 && total == 3000);
        });
        QCOMPARE(exporter.write(path), GridExporter::Result::Cancelled);
        // The write stopped after the 1000th row and before the end.
        QVERIFY(seen >= 1000 && seen < 3000);
        // An old file keeps its bytes; without one, no file appears.
        if (existing)
            QCOMPARE(readAll(path), QByteArray("önceki dosya"));
        else
            QVERIFY(!QFile::exists(path));
        // Hidden files are counted too, so a cancelled write leaves no temporary file beside the
        // target.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden).size(), existing ? 1 : 0);
    }

    void largeExportShowsACancellableProgressDialog()
    {
        GridFixture f;
        QVERIFY2(f.isValid(), qPrintable(f.error()));
        f.addProducts(3000);
        auto ds = f.open(QStringLiteral("select * from stok order by id"));
        GridView g;
        g.setColumns({GridColumn(QStringLiteral("Ürün Adı"), QStringLiteral("STOK_ADI"))});
        g.setDataset(ds.get());
        g.show();
        QVERIFY(QTest::qWaitForWindowExposed(&g));
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("liste.xlsx"));

        GridExporter exporter(g);
        exporter.setProgressParent(&g, 1000);
        // No delay, so the dialog can appear as soon as the write starts.
        exporter.setProgressDelay(0);
        QString label;
        // Fires every millisecond while write() runs, which it can only do if the write processes
        // events.
        QTimer poll;
        poll.setInterval(1);
        connect(&poll, &QTimer::timeout, &g, [&] {
            // The dialog is looked for among top-level widgets and the grid's children. Once one
            // is visible, its label is kept and it is cancelled, and polling stops.
            for (QWidget* w : QApplication::topLevelWidgets() + g.findChildren<QWidget*>())
                if (auto* d = qobject_cast<QProgressDialog*>(w); d && d->isVisible()) {
                    label = d->labelText();
                    d->cancel();
                    poll.stop();
                    return;
                }
        });
        poll.start();
        QCOMPARE(exporter.write(path), GridExporter::Result::Cancelled);
        // The label the dialog showed during the write.
        QCOMPARE(label, QStringLiteral("Excel'e aktarılıyor..."));
        // Cancelled through the dialog, the write leaves no file.
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(TestGridExport)
#include "test_grid_export.moc"
