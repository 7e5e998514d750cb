/*
 * Drives the product and stock-movement import dialogs through their widgets against a fresh stock
 * fixture database for each test. A prompt recorder answers file choices and message boxes instead
 * of real dialogs. Each test fills the column and row boxes, queues a file path written from
 * in-memory rows, and then starts the import. importWith handles the modal preview by recording
 * its table and pressing import or cancel. Assertions then read the recorded prompts, the dialog's
 * visibility and result, and row counts queried straight from the database.
 */
#include "exchange/ImportCommands.h"
#include "exchange/ImportPreviewDialog.h"
#include "exchange/MovementImportDialog.h"
#include "exchange/ProductImportDialog.h"
#include "stock/ProductList.h"
#include "tests/exchange/SheetFiles.h"
#include "tests/stock/StockFixture.h"
#include "tests/support/Modal.h"
#include "tests/support/PromptRecorder.h"
#include "ui/GridView.h"

#include <QLineEdit>
#include <QProgressDialog>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

using exchange::ImportPreviewDialog;
using exchange::MovementImportDialog;
using exchange::ProductImportDialog;
using sheetfiles::Rows;
using Database = StockFixture::Database;

namespace {

// Decodes the literal as UTF-8 so that cells holding Turkish letters keep them when they are
// written to a sheet.
QVariant text(const char* s)
{
    return QString::fromUtf8(s);
}

// The preview's headings and cells, row by row.
QStringList headingsOf(const QTableWidget* table)
{
    // Expects every column to have a header item, since each one is dereferenced without a null
    // check.
    QStringList out;
    for (int c = 0; c < table->columnCount(); ++c)
        out << table->horizontalHeaderItem(c)->text();
    return out;
}
// An empty cell gives an empty string, so each row list keeps one entry per column and lines up
// with the headings.
QStringList rowOf(const QTableWidget* table, int row)
{
    QStringList out;
    for (int c = 0; c < table->columnCount(); ++c)
        out << (table->item(row, c) ? table->item(row, c)->text() : QString());
    return out;
}

} // namespace

// The import windows as the product list opens them: the boxes, the file
// dialog, the preview, the progress with its cancel, and the messages.
class ImportDialogTest : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init for every test, so no test sees rows another one inserted.
    std::unique_ptr<StockFixture> f;
    // Created after the fixture in init and destroyed before it in cleanup.
    std::unique_ptr<testsupport::PromptRecorder> prompts;
    // One directory for the whole run; every file is written under the base name "liste".
    QTemporaryDir dir;

    // Any reason the writer gives for skipping is joined with the error and reported as a failure,
    // not as a skip. The path is returned either way.
    QString file(const Rows& rows, sheetfiles::Writer w = sheetfiles::Writer::OurXlsx)
    {
        QString skip, error;
        const QString path =
            sheetfiles::write(QDir(dir.path()), QStringLiteral("liste"), w, rows, &skip, &error);
        if (path.isEmpty())
            QTest::qFail(qPrintable(skip + error), __FILE__, __LINE__);
        return path;
    }

    // The table name is pasted into the SQL, so callers pass only fixed table names.
    qint64 count(const QString& table)
    {
        return f->inst.scalar(Database::Data, QStringLiteral("select count(*) from %1").arg(table))
            .toLongLong();
    }

    // Runs "Excel'den Aktar" and answers the preview; returns the preview's
    // rows (headings first), empty when no preview came.
    QList<QStringList> importWith(const std::function<void()>& click, bool confirm)
    {
        // Stays empty when the handler never runs, which lets callers tell whether a preview
        // appeared.
        QList<QStringList> seen;
        withModal(click, [&](QWidget* w) {
            auto* preview = qobject_cast<ImportPreviewDialog*>(w);
            // A failed check here returns only from the lambda; the caller sees the empty or
            // partial list that results.
            QVERIFY(preview);
            QCOMPARE(preview->windowTitle(), QStringLiteral("Aktarım Önizleme"));
            // Headings go in first, so seen[0] is the header row and seen[r + 1] is preview row r.
            seen << headingsOf(preview->rowTable);
            for (int r = 0; r < preview->rowTable->rowCount(); ++r)
                seen << rowOf(preview->rowTable, r);
            (confirm ? preview->importButton : preview->cancelButton)->click();
        });
        return seen;
    }

private slots:
    void initTestCase() { QVERIFY(dir.isValid()); }

    // Kalem and Defter get the barcodes that the movement test matches against; the fixture's
    // other rows stay as they are.
    void init()
    {
        f = std::make_unique<StockFixture>();
        QVERIFY2(f->isValid(), qPrintable(f->error()));
        f->inst.execAll(
            Database::Data,
            {QStringLiteral("update stok set barkod = 'KLM-1' where stok_adi = 'Kalem'"),
             QStringLiteral("update stok set barkod = 'DFT-1' where stok_adi = 'Defter'")});
        // Created after the fixture so that every prompt raised during the test is recorded.
        prompts = std::make_unique<testsupport::PromptRecorder>();
    }
    void cleanup()
    {
        prompts.reset();
        f.reset();
    }

    void productListOpensBothImports()
    {
        stock::ProductList list;
        // Wires both import buttons of the list; without it, the clicks below would open no
        // dialog.
        exchange::plugImports(list);
        QVERIFY(showActive(list));
        for (QPushButton* b : {list.importButton, list.movementImportButton}) {
            QVERIFY(b->isEnabled());
            QVERIFY(b->toolTip().isEmpty());
        }
        // Each button is paired with the window title its dialog must show.
        const std::pair<QPushButton*, QString> commands[] = {
            {list.importButton, QStringLiteral("Excel'den Veri Al")},
            {list.movementImportButton, QStringLiteral("Excel'den Veri Aktar")}};
        for (const auto& [button, title] : commands) {
            QString shown;
            // The init-capture copies the button because a lambda cannot capture a structured
            // binding before C++20.
            QVERIFY(withModal([b = button] { b->click(); },
                              [&shown](QWidget* w) {
                                  shown = w->windowTitle();
                                  QTest::keyClick(w, Qt::Key_Escape); // Escape closes it
                              }));
            QCOMPARE(shown, title);
        }
        // Both dialogs were closed with Escape, so no modal window may remain.
        QVERIFY(!QApplication::activeModalWidget());
    }

    void productWindow()
    {
        ProductImportDialog d;
        QVERIFY(showActive(d));
        QCOMPARE(d.windowTitle(), QStringLiteral("Excel'den Veri Al"));
        // With no close button, Escape (checked at the end) is the way out.
        QVERIFY(!(d.windowFlags() & Qt::WindowCloseButtonHint));
        const QStringList names = {
            QStringLiteral("Barkod Kolon No :"),      QStringLiteral("Ürün Adı Kolon No :"),
            QStringLiteral("Birim Kolon No :"),       QStringLiteral("Kdv Kolon No :"),
            QStringLiteral("Alış Fiyatı Kolon No :"), QStringLiteral("Satış Fiyatı Kolon No :")};
        // All six column boxes start at -1 and allow -1 as their minimum, which still lets 0 be
        // entered; columnZeroIsRefusedBeforeTheFile relies on that.
        for (int i = 0; i < 6; ++i) {
            QSpinBox* box = d.columnBoxes[size_t(i)];
            QCOMPARE(box->accessibleName(), names[i]);
            QCOMPARE(box->value(), -1);
            QCOMPARE(box->minimum(), -1);
        }
        for (QSpinBox* box : {d.firstRowBox, d.lastRowBox}) {
            QCOMPARE(box->value(), 1);
            QCOMPARE(box->minimum(), 1);
        }
        QCOMPARE(d.firstRowBox->accessibleName(),
                 QStringLiteral("Aktarım Yapılacak Başlanğıç Satır No :"));
        QCOMPARE(d.categoryList->headerItem()->text(0),
                 QStringLiteral("Aktarım yapılacak ürün kategori seçiniz."));
        // Categories in key order, the first one focused.
        QStringList categories;
        for (int i = 0; i < d.categoryList->topLevelItemCount(); ++i)
            categories << d.categoryList->topLevelItem(i)->text(0);
        // The order follows the category key, not the alphabet.
        QCOMPARE(categories, (QStringList{QStringLiteral("Zeytin"), QStringLiteral("Çay"),
                                          QStringLiteral("Ayakkabı")}));
        QCOMPARE(d.categoryList->currentItem()->text(0), QStringLiteral("Zeytin"));
        // Enter moves on to the next box.
        QCOMPARE(QApplication::focusWidget(), d.columnBoxes[0]);
        // Return moves focus from the first column box to the second instead of accepting the
        // dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QCOMPARE(QApplication::focusWidget(), d.columnBoxes[1]);
        QVERIFY(d.isVisible());
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        QVERIFY(!d.isVisible());
    }

    // A supplier list into a category, with the preview and the count; the
    // open, searched product list shows the new products at once.
    void productsIntoACategory()
    {
        stock::ProductList list;
        QVERIFY(showActive(list));
        // Fills the grid with the fixture's two products, so the later count of 4 shows a refresh
        // after the import.
        list.search();
        QCOMPARE(list.productGrid->rowCount(), 2);

        // The list is the parent, which is how the dialog reaches the grid it refreshes once the
        // import succeeds.
        ProductImportDialog d(&list);
        d.show();
        // Barcode comes from sheet column 1, name from 2 and sale price from 3; rows 2 and 3 leave
        // out the header row.
        d.columnBoxes[0]->setValue(1);
        d.columnBoxes[1]->setValue(2);
        d.columnBoxes[5]->setValue(3);
        d.firstRowBox->setValue(2);
        d.lastRowBox->setValue(3);
        // Item 1 is the second category in key order, which the final query finds as kategori_id
        // 2.
        d.categoryList->setCurrentItem(d.categoryList->topLevelItem(1)); // Çay
        prompts->answerFile(file({{text("Barkod"), text("Ad"), text("Fiyat")},
                                  {qlonglong(8691234567890), text("Çay Bardağı"), 12.5},
                                  {text("SZG-1"), text("Süzgeç"), text("7,25")}}));
        const auto preview = importWith([&d] { d.importButton->click(); }, true);
        // The preview shows a row-number column followed by the mapped columns only.
        QCOMPARE(preview.value(0),
                 (QStringList{QStringLiteral("Satır"), QStringLiteral("Barkod"),
                              QStringLiteral("Ürün Adı"), QStringLiteral("Satış Fiyatı")}));
        // The numeric barcode keeps all 13 digits, and 12.5 is shown with a comma as its decimal
        // mark.
        QCOMPARE(preview.value(1),
                 (QStringList{QStringLiteral("2"), QStringLiteral("8691234567890"),
                              QStringLiteral("Çay Bardağı"), QStringLiteral("12,5")}));
        // One heading row plus the two data rows.
        QCOMPARE(preview.size(), 3);

        const ui::Prompt fileDialog = prompts->prompts().value(0);
        QCOMPARE(fileDialog.kind, ui::Prompt::Kind::OpenFile);
        // The file filter lists .xls first and also offers .xlsx.
        QCOMPARE(fileDialog.filters.value(0), QStringLiteral("*.xls (*.xls)"));
        QVERIFY(fileDialog.filters.value(1).contains(QStringLiteral("*.xlsx")));
        QCOMPARE(prompts->last().title, QStringLiteral("Bilgi"));
        QCOMPARE(prompts->last().text,
                 QStringLiteral("Aktarım İşlemi Tamamlandı.\n2 ürün eklendi."));
        QCOMPARE(d.result(), int(QDialog::Accepted));
        QVERIFY(!d.isVisible());
        QCOMPARE(list.productGrid->rowCount(), 4);
        // id > 2 leaves out the fixture's two products, so only the imported ones are counted.
        QCOMPARE(f->inst
                     .scalar(Database::Data, QStringLiteral("select count(*) from stok where "
                                                            "kategori_id = 2 and id > 2"))
                     .toInt(),
                 2);
    }

    // The label window's product side is a product list of its own: an
    // import opened from it reads it again too.
    void embeddedListIsReadAgain()
    {
        QWidget host;
        // The list lives inside a host widget instead of being a window of its own; the test shows
        // it still gets refreshed.
        stock::ProductList* list = stock::ProductList::createEmbedded(&host);
        exchange::plugImports(*list);
        QVERIFY(showActive(host));
        QVERIFY(list->importButton->isEnabled());
        list->search();
        QCOMPARE(list->productGrid->rowCount(), 2);

        ProductImportDialog d(list);
        d.show();
        d.columnBoxes[0]->setValue(1);
        d.columnBoxes[1]->setValue(2);
        d.firstRowBox->setValue(1);
        d.lastRowBox->setValue(1);
        prompts->answerFile(file({{text("SZG-1"), text("Süzgeç")}}));
        importWith([&d] { d.importButton->click(); }, true);
        QCOMPARE(d.result(), int(QDialog::Accepted));
        // The embedded grid goes from 2 to 3 rows after one product is imported.
        QCOMPARE(list->productGrid->rowCount(), 3);
    }

    // With no category at all, the products get category 0.
    void noCategoryGivesZero()
    {
        // With the category table empty, the tree has no item to select.
        f->inst.exec(Database::Data, QStringLiteral("delete from kategori"));
        ProductImportDialog d;
        d.show();
        QCOMPARE(d.categoryList->topLevelItemCount(), 0);
        // Only the name is mapped; the first and last row boxes keep their default of 1, so the
        // single row is read.
        d.columnBoxes[1]->setValue(1);
        prompts->answerFile(file({{text("Bir")}}));
        importWith([&d] { d.importFromSheet(); }, true);
        QCOMPARE(f->inst
                     .scalar(Database::Data,
                             QStringLiteral("select kategori_id from stok where stok_adi = 'Bir'"))
                     .toInt(),
                 0);
    }

    // Whatever stops an import before or during the writing leaves the
    // database as it was and the window open to try again.
    void stoppedImportsKeepNothing_data()
    {
        // case_ picks the way the import stops: 0 file dialog cancelled, 1 preview cancelled, 2
        // bad cell, 3 cancel during writing, 4 unreadable file.
        QTest::addColumn<int>("case_");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message"); // last prompt; empty: none after the file
        QTest::newRow("file dialog cancelled") << 0 << QString() << QString();
        QTest::newRow("preview Vazgeç") << 1 << QString() << QString();
        QTest::newRow("bad price in row 17")
            << 2 << QStringLiteral("Uyarı")
            << QStringLiteral("Satır 17, Kolon 3: '12,5 TL' sayı değil.\nAktarım geri alındı; "
                              "hiçbir kayıt eklenmedi.");
        QTest::newRow("Vazgeç while writing")
            << 3 << QStringLiteral("Bilgi")
            << QStringLiteral("Aktarım iptal edildi.\nAktarım geri alındı; hiçbir kayıt "
                              "eklenmedi.");
        // Only the title is compared for this case, because its message is left empty.
        QTest::newRow("unreadable file") << 4 << QStringLiteral("Uyarı") << QString();
    }
    void stoppedImportsKeepNothing()
    {
        QFETCH(int, case_);
        QFETCH(QString, title);
        QFETCH(QString, message);
        Rows rows;
        // Twenty rows; only in case 2 does row 17 carry a price text that is not a number.
        for (int r = 1; r <= 20; ++r)
            rows << QVariantList{QStringLiteral("B%1").arg(r), QStringLiteral("Ürün %1").arg(r),
                                 r == 17 && case_ == 2 ? text("12,5 TL") : QVariant(2.5)};
        ProductImportDialog d;
        d.show();
        d.columnBoxes[0]->setValue(1);
        d.columnBoxes[1]->setValue(2);
        d.columnBoxes[5]->setValue(3);
        // The first row box stays at 1, so all twenty rows fall in the range.
        d.lastRowBox->setValue(20);
        QString path = file(rows);
        // Replaces the written sheet with a plain text file that has an .xls name.
        if (case_ == 4) {
            path = dir.filePath(QStringLiteral("bozuk.xls"));
            QFile bad(path);
            QVERIFY(bad.open(QIODevice::WriteOnly));
            bad.write("bu bir Excel dosyası değil");
        }
        // An empty answer makes the file dialog look cancelled.
        prompts->answerFile(case_ == 0 ? QString() : path);
        // "Vazgeç" on the progress window as soon as it shows.
        QTimer cancel;
        // A zero interval makes the timer fire on every pass of the event loop, so it finds the
        // progress dialog as soon as the dialog exists. It stops after the first cancel.
        cancel.setInterval(0);
        connect(&cancel, &QTimer::timeout, &d, [&d, &cancel] {
            if (auto* progress = d.findChild<QProgressDialog*>()) {
                progress->cancel();
                cancel.stop();
            }
        });
        if (case_ == 3)
            cancel.start();
        // No preview opens in cases 0 and 4, so importFromSheet is called directly; the other
        // cases must produce a preview.
        if (case_ == 0 || case_ == 4)
            d.importFromSheet();
        else
            QVERIFY(!importWith([&d] { d.importFromSheet(); }, case_ != 1).isEmpty());
        // Still only the fixture's two products, whichever way the import stopped.
        QCOMPARE(count(QStringLiteral("stok")), 2);
        QVERIFY(d.isVisible());
        if (title.isEmpty()) {
            // In cases 0 and 1 the file dialog is the only prompt recorded.
            QCOMPARE(prompts->count(), 1); // only the file dialog
        } else {
            QCOMPARE(prompts->last().title, title);
            if (!message.isEmpty())
                QCOMPARE(prompts->last().text, message);
        }
    }

    void columnZeroIsRefusedBeforeTheFile()
    {
        ProductImportDialog d;
        d.show();
        // Box 3 is the Kdv column, and 0 is below the first column number.
        d.columnBoxes[3]->setValue(0);
        d.importFromSheet();
        // The warning is the only prompt, so the file dialog never opened.
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().title, QStringLiteral("Uyarı"));
        QVERIFY(prompts->last().text.startsWith(QStringLiteral("\"Kdv Kolon No :\" 0 ")));
    }

    // A stock count with barcodes no product has: the rest is booked and
    // the skipped ones are named.
    void stockCountNamesTheUnknownBarcodes()
    {
        MovementImportDialog d;
        QVERIFY(showActive(d));
        QCOMPARE(d.windowTitle(), QStringLiteral("Excel'den Veri Aktar"));
        // The movement dialog starts with barcode, quantity and price in columns 1, 2 and 3.
        QCOMPARE(d.barcodeColumnBox->value(), 1);
        QCOMPARE(d.quantityColumnBox->value(), 2);
        QCOMPARE(d.priceColumnBox->value(), 3);
        QCOMPARE(d.lastRowBox->accessibleName(),
                 QStringLiteral("Aktarım Yapılacak Kayıt Sayısı :"));
        // Rows 2 to 5 leave out the header row.
        d.firstRowBox->setValue(2);
        d.lastRowBox->setValue(5);
        // KLM-1 and DFT-1 match products. YOK-1 matches nothing, and lowercase klm-1 matches
        // nothing either, so barcode matching is case-sensitive.
        prompts->answerFile(file({{text("Barkod"), text("Miktar"), text("Fiyat")},
                                  {text("KLM-1"), 10, 2.5},
                                  {text("YOK-1"), 1, 1},
                                  {text("DFT-1"), 4, text("3,75")},
                                  {text("klm-1"), 1, 1}},
                                 sheetfiles::Writer::OurXls));
        const auto preview = importWith([&d] { d.importButton->click(); }, true);
        QCOMPARE(preview.value(1),
                 (QStringList{QStringLiteral("2"), QStringLiteral("KLM-1"), QStringLiteral("Kalem"),
                              QStringLiteral("10"), QStringLiteral("2,5")}));
        // An unmatched row shows a placeholder in the product-name column instead of a name.
        QCOMPARE(preview.value(2).value(2), QStringLiteral("(ürün bulunamadı, atlanacak)"));
        QCOMPARE(prompts->last().title, QStringLiteral("Bilgi"));
        QCOMPARE(prompts->last().text,
                 QStringLiteral("Aktarım İşlemi Tamamlandı.\n2 satır aktarıldı, 2 satır "
                                "atlandı.\nBarkodu hiçbir ürünle eşleşmeyen satırlar:\nSatır 3: "
                                "YOK-1\nSatır 5: klm-1"));
        QVERIFY(!d.isVisible());
        // 10 × 2.5 + 4 × 3.75 = 25 + 15 = 40; the skipped rows add nothing.
        QCOMPARE(f->inst
                     .scalar(Database::Data, QStringLiteral("select sum(giris_tutar) from "
                                                            "stok_hareket"))
                     .toString(),
                 QStringLiteral("40.000000"));
    }
};

QTEST_MAIN(ImportDialogTest)
#include "ImportDialogTest.moc"
