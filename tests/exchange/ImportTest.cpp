/*
 * Runs ProductImport and MovementImport directly against a stock fixture database, with no
 * widgets. The sheets are written to a temporary directory by several writers and reopened through
 * SheetReader. Each import is set up through public fields (column numbers, first and last row,
 * category or price column) and then run on the shop's connection. Product runs return the number
 * of products added; movement runs return the booked count and the skipped rows. Refusals throw
 * ImportError with a message naming the row and column, and a progress callback returning false
 * throws ImportCancelled; in both cases the tests check that the table counts are unchanged.
 */
#include "core/Clock.h"
#include "exchange/ImportError.h"
#include "exchange/MovementImport.h"
#include "exchange/ProductImport.h"
#include "sheet/SheetReader.h"
#include "tests/exchange/SheetFiles.h"
#include "tests/stock/StockFixture.h"

#include <QTemporaryDir>

using exchange::MovementImport;
using exchange::ProductImport;
using sheetfiles::Rows;
using sheetfiles::Writer;
using Database = StockFixture::Database;

// Needed so that QFETCH can carry Writer and Rows values through data-driven tests.
Q_DECLARE_METATYPE(Writer)
Q_DECLARE_METATYPE(Rows)

namespace {

// Decodes the literal as UTF-8 so that non-ASCII cell text survives the write.
QVariant text(const char* s)
{
    return QString::fromUtf8(s);
}

// The supplier list every writer writes: a header row, then products.
const Rows SupplierList = {
    {text("Barkod"), text("Ürün Adı"), text("Birim"), text("Kdv"), text("Alış"), text("Satış")},
    {qlonglong(8691234567890), text("Çay Bardağı"), text("Adet"), 18, 12.5, 20},
    {text("0012345"), text("Süzgeç"), text("Paket"), 8, text("7,25"), text("9.75")},
    {QVariant(), text("Barkodsuz Ürün")},
};

// A stock count: barcode, quantity, unit price.
const Rows StockCount = {
    {text(" KLM-1"), 5, 2.5},                      // leading space: still Kalem
    {text("klm-1"), 1, 1},                         // other letter case: no product
    {text("YOK-999"), 1, 1},                       // no such product
    {qlonglong(8690000000011), 3, text("4,5")},    // numeric barcode: Zeytin
    {text("8690000000011"), QVariant(), text("1")} // empty quantity
};

// Shared data for the two every-writer tests: one row per writer. A writer that reports a skip
// reason turns its row into a skip in sheetOf.
void addWriterRows()
{
    QTest::addColumn<Writer>("writer");
    QTest::newRow("our xls") << Writer::OurXls;
    QTest::newRow("our xlsx") << Writer::OurXlsx;
    QTest::newRow("csv") << Writer::Csv;
    QTest::newRow("xlwt xls") << Writer::Xlwt;
    QTest::newRow("openpyxl xlsx") << Writer::Openpyxl;
}

} // namespace

// The two importers on a real shop database, over files written by our own
// writers and by independent ones.
class ImportTest : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init, so each test starts with the fixture's products and no stock movements.
    std::unique_ptr<StockFixture> f;
    QTemporaryDir dir;

    // The sheet as the import reads it; nullptr after QSKIP/QFAIL.
    std::unique_ptr<sheet::SheetReader> sheetOf(Writer w, const Rows& rows)
    {
        // A skip reason becomes QSKIP, and an empty path without one becomes a failure; both
        // return nullptr. A file that does not reopen fails too, and its null reader is returned.
        QString skip, error;
        const QString path =
            sheetfiles::write(QDir(dir.path()), QStringLiteral("liste"), w, rows, &skip, &error);
        if (!skip.isEmpty())
            QTest::qSkip(qPrintable(skip), __FILE__, __LINE__);
        else if (path.isEmpty())
            QTest::qFail(qPrintable(error), __FILE__, __LINE__);
        if (path.isEmpty())
            return nullptr;
        QString openError;
        auto reader = sheet::SheetReader::openFile(path, &openError);
        if (!reader)
            QTest::qFail(qPrintable(openError), __FILE__, __LINE__);
        return reader;
    }
    // Most tests need only one format, so they use the xls writer.
    std::unique_ptr<sheet::SheetReader> sheetOf(const Rows& rows)
    {
        return sheetOf(Writer::OurXls, rows);
    }

    // The table name goes straight into the SQL, so only fixed names are passed.
    qint64 count(const QString& table)
    {
        return f->inst.scalar(Database::Data, QStringLiteral("select count(*) from %1").arg(table))
            .toLongLong();
    }

    // Products added after the fixture's two, in key order.
    QList<QVariantList> newProducts()
    {
        return f->inst.rows(Database::Data,
                            QStringLiteral("select barkod, stok_adi, birim, kdv, alis_fiyat, "
                                           "satis_fiyat, kategori_id from stok where id > 2 "
                                           "order by id"));
    }

    static QVariant dec(const QVariant& v)
    {
        return v.isNull() ? QVariant() : QVariant(v.toString());
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir.isValid());
        // A fixed clock makes the date and time stored on each movement predictable for
        // receiptsFromEveryWriter.
        core::Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5)));
    }
    void cleanupTestCase() { core::Clock::reset(); }

    void init()
    {
        // Kalem and Defter come from the fixture; with the Zeytin inserted below, stok holds three
        // rows, which is the count every refusal test expects afterwards.
        f = std::make_unique<StockFixture>();
        QVERIFY2(f->isValid(), qPrintable(f->error()));
        // Kalem and Defter get barcodes; Zeytin carries a numeric one.
        f->inst.execAll(
            Database::Data,
            {QStringLiteral("update stok set barkod = 'KLM-1' where stok_adi = 'Kalem'"),
             QStringLiteral("update stok set barkod = 'DFT-1' where stok_adi = 'Defter'"),
             QStringLiteral("insert into stok (id, stok_adi, barkod, kategori_id) values "
                            "(next value for gen_stok_id, 'Zeytin', '8690000000011', 1)")});
    }
    void cleanup() { f.reset(); }

    // ---- Products --------------------------------------------------------

    void productsFromEveryWriter_data() { addWriterRows(); }
    void productsFromEveryWriter()
    {
        // The every-writer tests return early when sheetOf skipped or failed, since there is no
        // sheet to import.
        QFETCH(Writer, writer);
        const auto sheet = sheetOf(writer, SupplierList);
        if (!sheet)
            return;
        ProductImport import;
        import.columns = {1, 2, 3, 4, 5, 6};
        import.firstRow = 2;
        import.lastRow = 4;
        import.categoryId = 2;
        // Rows 2 to 4 give three products, the one without a barcode included.
        QCOMPARE(import.run(f->shop().connection, *sheet), 3);

        // id > 3 leaves out the fixture's three products.
        const auto rows = f->inst.rows(
            Database::Data, QStringLiteral("select barkod, stok_adi, birim, kdv, alis_fiyat, "
                                           "satis_fiyat, kategori_id from stok where id > 3 "
                                           "order by id"));
        QCOMPARE(rows.size(), 3);
        // The barcode has all its digits, the prices both decimal marks.
        QCOMPARE(rows[0][0].toString(), QStringLiteral("8691234567890"));
        QCOMPARE(rows[0][1].toString(), QStringLiteral("Çay Bardağı"));
        QCOMPARE(rows[0][2].toString(), QStringLiteral("Adet"));
        QCOMPARE(rows[0][3].toDouble(), 18.0);
        QCOMPARE(rows[0][4].toString(), QStringLiteral("12.500000"));
        QCOMPARE(rows[0][5].toString(), QStringLiteral("20.000000"));
        // The leading zeros survive because the cell is text.
        QCOMPARE(rows[1][0].toString(), QStringLiteral("0012345"));
        // "7,25" and "9.75" both parse, so either decimal mark is accepted.
        QCOMPARE(rows[1][4].toString(), QStringLiteral("7.250000"));
        QCOMPARE(rows[1][5].toString(), QStringLiteral("9.750000"));
        // An empty cell leaves its column empty.
        QVERIFY(rows[2][0].isNull());
        QCOMPARE(rows[2][1].toString(), QStringLiteral("Barkodsuz Ürün"));
        for (int c = 2; c < 6; ++c)
            QVERIFY(rows[2][c].isNull());
        for (const QVariantList& r : rows)
            QCOMPARE(r[6].toInt(), 2);
    }

    // Rows 2 to 4 with only the name mapped: three products named from
    // column 1, everything else empty; a blank row is a product too.
    void onlyTheMappedColumnsOfTheRange()
    {
        // Sheet rows 2 to 4 are "Bir", an empty row and "Üç"; "Dört" lies past lastRow and is not
        // imported.
        const auto sheet = sheetOf({{text("Ad")}, {text("Bir")}, {}, {text("Üç")}, {text("Dört")}});
        ProductImport import;
        import.columns[ProductImport::Name] = 1;
        import.firstRow = 2;
        import.lastRow = 4;
        import.categoryId = 3;
        QCOMPARE(import.run(f->shop().connection, *sheet), 3);
        const auto rows = f->inst.rows(
            Database::Data,
            QStringLiteral("select stok_adi, barkod, birim, kdv, alis_fiyat, satis_fiyat, "
                           "kategori_id from stok where id > 3 order by id"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0][0].toString(), QStringLiteral("Bir"));
        // The empty row still becomes a product, with a null name.
        QVERIFY(rows[1][0].isNull());
        QCOMPARE(rows[2][0].toString(), QStringLiteral("Üç"));
        for (const QVariantList& r : rows) {
            for (int c = 1; c < 6; ++c)
                QVERIFY(r[c].isNull());
            QCOMPARE(r[6].toInt(), 3);
        }
    }

    void endRowBeforeStartRowAddsNothing()
    {
        const auto sheet = sheetOf({{text("Bir")}, {text("İki")}});
        ProductImport import;
        import.columns[ProductImport::Name] = 1;
        import.firstRow = 2;
        import.lastRow = 1;
        // lastRow below firstRow reads no row and returns 0 without raising an error.
        QCOMPARE(import.run(f->shop().connection, *sheet), 0);
        QCOMPARE(count(QStringLiteral("stok")), 3);
    }

    // A supplier list read twice gives every product twice: the import
    // never looks at the barcodes the shop has.
    void sameProductsTwice()
    {
        // With no range set, the defaults cover the single row.
        const auto sheet = sheetOf({{text("KLM-1"), text("Kalem")}});
        ProductImport import;
        import.columns[ProductImport::Barcode] = 1;
        import.columns[ProductImport::Name] = 2;
        QCOMPARE(import.run(f->shop().connection, *sheet), 1);
        QCOMPARE(import.run(f->shop().connection, *sheet), 1);
        // The fixture's KLM-1 plus one from each run gives 3.
        QCOMPARE(f->inst
                     .scalar(Database::Data,
                             QStringLiteral("select count(*) from stok where barkod = 'KLM-1'"))
                     .toInt(),
                 3);
    }

    // A cell a column cannot take, anywhere in the range, leaves nothing
    // behind: the rows before it are rolled back, and the message says
    // where.
    void productRefusalsKeepNothing_data()
    {
        QTest::addColumn<int>("badRow");
        QTest::addColumn<QVariant>("badCell");
        QTest::addColumn<int>("badColumn");
        QTest::addColumn<QString>("message");
        // Each case puts one bad cell at badRow and badColumn (both 1-based) in twenty otherwise
        // valid rows, and gives the exact message.
        QTest::newRow("price that is no number, row 17")
            << 17 << text("12,5 TL") << 3
            << QStringLiteral("Satır 17, Kolon 3: '12,5 TL' sayı değil.");
        // 251 characters is one over the limit; the message quotes only the first 60, followed by
        // an ellipsis.
        QTest::newRow("name longer than the column, row 9")
            << 9 << QVariant(QString(251, u'x')) << 2
            << QStringLiteral("Satır 9, Kolon 2: '%1…' çok uzun (en çok 250 karakter).")
                   .arg(QString(60, u'x'));
        // Placed in the last row, so the nineteen rows before it have to be undone.
        QTest::newRow("barcode with a character the database lacks, last row")
            << 20 << text("869😀") << 1
            << QStringLiteral("Satır 20, Kolon 1: '869😀' kaydedilemeyen bir karakter içeriyor: 😀.");
    }
    void productRefusalsKeepNothing()
    {
        QFETCH(int, badRow);
        QFETCH(QVariant, badCell);
        QFETCH(int, badColumn);
        QFETCH(QString, message);
        Rows rows;
        for (int r = 1; r <= 20; ++r)
            rows << QVariantList{QStringLiteral("B%1").arg(r), QStringLiteral("Ürün %1").arg(r),
                                 12.5};
        // Row and column numbers are 1-based, while the Rows list is 0-based.
        rows[badRow - 1][badColumn - 1] = badCell;
        const auto sheet = sheetOf(rows);
        ProductImport import;
        import.columns[ProductImport::Barcode] = 1;
        import.columns[ProductImport::Name] = 2;
        import.columns[ProductImport::SalePrice] = 3;
        import.lastRow = 20;
        try {
            import.run(f->shop().connection, *sheet);
            // Reached only if run returns instead of throwing.
            QFAIL("imported");
        } catch (const exchange::ImportError& e) {
            QCOMPARE(e.message(), message);
        }
        QCOMPARE(count(QStringLiteral("stok")), 3);
        // Nothing of it is pending either: a later commit of the shop's
        // own transactions adds nothing.
        f->shop().stockTransaction.commitRetaining();
        f->shop().editTransaction.commitRetaining();
        QCOMPARE(count(QStringLiteral("stok")), 3);
    }

    void columnAddressingNoCell()
    {
        const auto sheet = sheetOf({{text("Bir")}});
        ProductImport import;
        import.columns[ProductImport::Name] = 1;
        import.columns[ProductImport::Vat] = 0;
        // columnProblem reports the column set to 0 before anything runs, and run refuses the same
        // setting by throwing.
        QCOMPARE(import.columnProblem(),
                 QStringLiteral("\"Kdv Kolon No :\" 0 hiçbir hücreyi göstermiyor: kolon "
                                "numaraları 1'den başlar. Aktarılmayacak kolonlar için -1 "
                                "giriniz."));
        QVERIFY_THROWS_EXCEPTION(exchange::ImportError, import.run(f->shop().connection, *sheet));
        QCOMPARE(count(QStringLiteral("stok")), 3);
    }

    void cancelKeepsNothing()
    {
        Rows rows;
        for (int r = 1; r <= 10; ++r)
            rows << QVariantList{QStringLiteral("Ürün %1").arg(r)};
        const auto sheet = sheetOf(rows);
        ProductImport import;
        import.columns[ProductImport::Name] = 1;
        import.lastRow = 10;
        // Keeps the last done value passed to the callback.
        qint64 told = 0;
        QVERIFY_THROWS_EXCEPTION(
            exchange::ImportCancelled,
            import.run(f->shop().connection, *sheet, [&told](qint64 done, qint64 total) {
                told = done;
                // Returns false once done reaches 7 of 10, which makes run throw ImportCancelled.
                return !(done == 7 && total == 10);
            }));
        // The callback was not called again after it returned false, and the seven rows already
        // handled are gone.
        QCOMPARE(told, 7);
        QCOMPARE(count(QStringLiteral("stok")), 3);
    }

    // ---- Stock receipts ----------------------------------------------------

    void receiptsFromEveryWriter_data() { addWriterRows(); }
    void receiptsFromEveryWriter()
    {
        QFETCH(Writer, writer);
        const auto sheet = sheetOf(writer, StockCount);
        if (!sheet)
            return;
        MovementImport import;
        import.lastRow = 5;
        const MovementImport::Result result = import.run(f->shop().connection, *sheet);
        // " KLM-1" is trimmed and matches Kalem, and the numeric 8690000000011 matches Zeytin's
        // text barcode twice. "klm-1" (row 2) and "YOK-999" (row 3) are skipped.
        QCOMPARE(result.booked, 3);
        QCOMPARE(result.skipped.size(), 2);
        QCOMPARE(result.skipped[0].row, 2);
        QCOMPARE(result.skipped[0].barcode, QStringLiteral("klm-1"));
        QCOMPARE(result.skipped[1].row, 3);
        QCOMPARE(result.skipped[1].barcode, QStringLiteral("YOK-999"));

        const auto rows = f->inst.rows(
            Database::Data,
            QStringLiteral("select s.stok_adi, h.miktar, h.fiyat, h.giris_cikis, h.giris, "
                           "h.cikis, h.tutar, h.giris_tutar, h.islem_yeri, h.evrak_no, "
                           "h.kullanici, h.tarih, h.saat from stok_hareket h join stok s on "
                           "s.id = h.stok_id order by h.id"));
        QCOMPARE(rows.size(), 3);
        QCOMPARE(rows[0][0].toString(), QStringLiteral("Kalem"));
        // Quantities come back with four decimals and prices with six.
        QCOMPARE(rows[0][1].toString(), QStringLiteral("5.0000"));
        QCOMPARE(rows[0][2].toString(), QStringLiteral("2.500000"));
        QCOMPARE(rows[1][0].toString(), QStringLiteral("Zeytin"));
        QCOMPARE(rows[1][2].toString(), QStringLiteral("4.500000"));
        // The database derives the rest: in, its amount, manual origin.
        QCOMPARE(rows[1][4].toString(), QStringLiteral("3.0000"));
        QCOMPARE(rows[1][5].toString(), QStringLiteral("0.0000"));
        QCOMPARE(rows[1][6].toString(), QStringLiteral("13.500000"));
        QCOMPARE(rows[1][7].toString(), QStringLiteral("13.500000"));
        // An empty quantity cell gives a movement without a quantity.
        QCOMPARE(rows[2][0].toString(), QStringLiteral("Zeytin"));
        // Row 5 of the sheet has an empty quantity cell, which is stored as null.
        QVERIFY(rows[2][1].isNull());
        for (const QVariantList& r : rows) {
            // Every movement is marked as an incoming one of origin 1, and carries no document
            // number and no user.
            QCOMPARE(r[3].toInt(), 1);
            QCOMPARE(r[8].toInt(), 1);
            QVERIFY(r[9].isNull());
            QVERIFY(r[10].isNull());
            // Date and time come from the fixed clock set in initTestCase.
            QCOMPARE(r[11].toDate(), QDate(2024, 3, 15));
            QCOMPARE(r[12].toTime(), QTime(14, 30, 5));
        }
    }

    void sameReceiptsTwiceBookTwice()
    {
        const auto sheet = sheetOf(StockCount);
        MovementImport import;
        import.lastRow = 5;
        import.run(f->shop().connection, *sheet);
        import.run(f->shop().connection, *sheet);
        // Two runs book 3 movements each, with no check for duplicates.
        QCOMPARE(count(QStringLiteral("stok_hareket")), 6);
        // KLM-1's quantity is 5 per run, so 10 in total.
        QCOMPARE(f->inst
                     .scalar(Database::Data,
                             QStringLiteral("select sum(giris) from stok_hareket h join stok s on "
                                            "s.id = h.stok_id where s.barkod = 'KLM-1'"))
                     .toString(),
                 QStringLiteral("10.0000"));
    }

    void receiptRefusalsKeepNothing_data()
    {
        QTest::addColumn<Rows>("rows");
        QTest::addColumn<int>("priceColumn");
        QTest::addColumn<QString>("message");
        // The third row fails after two rows were already booked, so the rollback has to remove
        // those two.
        QTest::newRow("quantity that is no number after booked rows")
            << Rows{{text("KLM-1"), 1, 1},
                    {text("DFT-1"), 2, 2},
                    {text("KLM-1"), text("3 adet"), 1}}
            << 3 << QStringLiteral("Satır 3, Kolon 2: '3 adet' sayı değil.");
        // Column 0 is refused before any row is read.
        QTest::newRow("price column addressing no cell")
            << Rows{{text("KLM-1"), 1, 1}} << 0
            << QStringLiteral("\"Birim Fiyat Kolon No :\" 0 hiçbir hücreyi göstermiyor: kolon "
                              "numaraları 1'den başlar.");
    }
    void receiptRefusalsKeepNothing()
    {
        QFETCH(Rows, rows);
        QFETCH(int, priceColumn);
        QFETCH(QString, message);
        const auto sheet = sheetOf(rows);
        MovementImport import;
        import.priceColumn = priceColumn;
        import.lastRow = int(rows.size());
        try {
            import.run(f->shop().connection, *sheet);
            QFAIL("imported");
        } catch (const exchange::ImportError& e) {
            QCOMPARE(e.message(), message);
        }
        // The fixture has no movements, so 0 means every booked row was rolled back.
        QCOMPARE(count(QStringLiteral("stok_hareket")), 0);
    }

    // A quantity that is no number in a row whose barcode finds nothing is
    // never read: the row is skipped like any other.
    void skippedRowsAreNotRead()
    {
        // Row 1's quantity "?" is not a number, but its barcode matches nothing, so the row is
        // skipped without the quantity being parsed.
        const auto sheet = sheetOf({{text("YOK"), text("?"), text("?")}, {text("KLM-1"), 1, 1}});
        MovementImport import;
        import.lastRow = 2;
        const auto result = import.run(f->shop().connection, *sheet);
        QCOMPARE(result.booked, 1);
        // The summary gives the booked and skipped counts, then lists each unmatched row with its
        // number and barcode.
        QCOMPARE(MovementImport::summary(result),
                 QStringLiteral("1 satır aktarıldı, 1 satır atlandı.\nBarkodu hiçbir ürünle "
                                "eşleşmeyen satırlar:\nSatır 1: YOK"));
    }

    void cancelBooksNothing()
    {
        const auto sheet = sheetOf(StockCount);
        MovementImport import;
        import.lastRow = 5;
        QVERIFY_THROWS_EXCEPTION(
            exchange::ImportCancelled,
            import.run(f->shop().connection, *sheet, [](qint64 done, qint64) { return done < 4; }));
        QCOMPARE(count(QStringLiteral("stok_hareket")), 0);
    }
};

// The import classes are tested without widgets, so no GUI application is created.
QTEST_GUILESS_MAIN(ImportTest)
#include "ImportTest.moc"
