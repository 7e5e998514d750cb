#include "core/Decimal.h"
#include "data/CompanyData.h"
#include "data/SaleBooking.h"
#include "data/ShopData.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "sale/SaleScreen.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/TillFixture.h"

#include <QLabel>
#include <QTest>

using testsupport::TestInstallation;

// Two tills of one shop on one database: this program's sale screen
// (till 1) and a second program's connection (till 2), as two tills on a
// server are. Each sees, totals, cancels and books only its own lines;
// receipt numbers stay unique; what the office changes is what the next
// scan charges, and what it holds open does not stop a sale.
class TwoTillsTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TillFixture> till;
    std::unique_ptr<testsupport::PromptRecorder> prompts;
    // The second till's own connection and transactions.
    std::unique_ptr<data::ShopData> other;

    // A line scanned at the second till, written as its screen writes it.
    void otherTillLine(const QString& barcode, const QString& quantity)
    {
        till->exec(TillFixture::Database::Data,
                   QStringLiteral(
                       "INSERT INTO TMP_SATIS (ID, STOK_ID, TARIH, SAAT, MIKTAR, FIYAT, EVRAK_NO, "
                       "GIRIS_CIKIS, ISLEM_YERI, KULLANICI, KASA_NO) SELECT NEXT VALUE FOR "
                       "GEN_TMP_SATIS_ID, ID, CURRENT_DATE, CURRENT_TIME, :Q, SATIS_FIYAT, "
                       ":NO, 2, 2, 'Kasa İki', 2 FROM STOK WHERE BARKOD = :B"),
                   {{QStringLiteral("Q"), quantity},
                    {QStringLiteral("NO"), other->nextReceiptNumber()},
                    {QStringLiteral("B"), barcode}});
    }
    QString bookOther()
    {
        data::SaleBooking::Sale sale;
        sale.direction = 2;
        sale.documentNumber = other->nextReceiptNumber();
        sale.total =
            core::Decimal::parse(
                till->scalar(TillFixture::Database::Data,
                             QStringLiteral(
                                 "SELECT COALESCE(SUM(TUTAR), 0) FROM TMP_SATIS WHERE KASA_NO = 2"))
                    .toString())
                .value_or(core::Decimal());
        return data::SaleBooking(*other, data::company()).book(sale);
    }
    QString bookHere()
    {
        data::SaleBooking::Sale sale;
        sale.direction = 2;
        sale.documentNumber = till->screen().receiptNumberLabel->text();
        sale.total = till->screen().total();
        const QString number = data::SaleBooking(data::shop(), data::company()).book(sale);
        till->screen().showNextSale();
        return number;
    }
    // The lines this till's screen shows.
    int screenLines()
    {
        db::Dataset& basket = till->screen().basket;
        basket.fetchAll();
        return basket.recordCount();
    }
    static core::Decimal money(const char* text)
    {
        return *core::Decimal::parse(QLatin1String(text));
    }
    QList<QVariantList> movements()
    {
        return till->rows(TillFixture::Database::Data,
                          QStringLiteral("SELECT EVRAK_NO, KULLANICI, CAST(MIKTAR AS INTEGER) "
                                         "FROM STOK_HAREKET ORDER BY EVRAK_NO, KULLANICI"));
    }

private slots:
    void init()
    {
        till = std::make_unique<TillFixture>();
        QVERIFY2(till->isValid(), qPrintable(till->error()));
        prompts = std::make_unique<testsupport::PromptRecorder>();
        till->login();
        till->openSaleScreen();
        other = std::make_unique<data::ShopData>();
        other->connectTo(till->inst.dataDatabasePath(), QStringLiteral("SYSDBA"),
                         TestInstallation::dbPassword());
        other->till = 2;
        other->startTransactions();
        other->settings.open();
    }
    void cleanup()
    {
        other.reset();
        till.reset();
        prompts.reset();
    }

    void eachTillHasItsOwnBasket()
    {
        till->scan(fixture::Elma);
        otherTillLine(fixture::Sut, QStringLiteral("2"));
        till->screen().updateTotal();
        QCOMPARE(screenLines(), 1);
        QCOMPARE(till->screen().total(), money("2.5"));

        // Cancelling here leaves the other till's sale alone.
        prompts->answerQuestion(true);
        till->screen().cancelSale();
        QCOMPARE(screenLines(), 0);
        QCOMPARE(till->scalar(TillFixture::Database::Data,
                              QStringLiteral("SELECT COUNT(*) FROM TMP_SATIS WHERE KASA_NO = 2"))
                     .toInt(),
                 1);

        // Booking there books its lines only.
        till->scan(fixture::Ekmek);
        QCOMPARE(bookOther(), QStringLiteral("000001"));
        QCOMPARE(screenLines(), 1);
        QCOMPARE(movements(),
                 (QList<QVariantList>{{QStringLiteral("000001"), QStringLiteral("Kasa İki"), 2}}));
    }

    // A line written before tills were told apart belongs to till 1.
    void linesWithoutTillAreTillOnes()
    {
        till->exec(TillFixture::Database::Data,
                   QStringLiteral("INSERT INTO TMP_SATIS (ID, STOK_ID, MIKTAR, FIYAT, GIRIS_CIKIS) "
                                  "SELECT NEXT VALUE FOR GEN_TMP_SATIS_ID, ID, 1, SATIS_FIYAT, 2 "
                                  "FROM STOK WHERE BARKOD = '8690000000011'"));
        till->screen().basket.close();
        till->screen().basket.open();
        QCOMPARE(screenLines(), 1);
        QCOMPARE(bookOther(), QStringLiteral("000001")); // nothing of till 2's: an empty sale
        QCOMPARE(screenLines(), 1);
    }

    // Both tills show the same next number; whoever completes second books
    // the one after, and the lines and the cash line carry it.
    void receiptNumbersStayUnique()
    {
        till->scan(fixture::Elma);
        otherTillLine(fixture::Sut, QStringLiteral("1"));
        QCOMPARE(till->screen().receiptNumberLabel->text(), QStringLiteral("000001"));
        QCOMPARE(other->nextReceiptNumber(), QStringLiteral("000001"));

        QCOMPARE(bookOther(), QStringLiteral("000001"));
        QCOMPARE(bookHere(), QStringLiteral("000002"));
        QCOMPARE(till->screen().receiptNumberLabel->text(), QStringLiteral("000003"));
        QCOMPARE(movements(), (QList<QVariantList>{
                                  {QStringLiteral("000001"), QStringLiteral("Kasa İki"), 1},
                                  {QStringLiteral("000002"), data::company().userFullName(), 1}}));
        QCOMPARE(till->rows(TillFixture::Database::Data,
                            QStringLiteral("SELECT EVRAK_NO FROM KASA_HAREKET ORDER BY EVRAK_NO")),
                 (QList<QVariantList>{{QStringLiteral("000001")}, {QStringLiteral("000002")}}));
        QCOMPARE(
            till->scalar(TillFixture::Database::Data, QStringLiteral("SELECT FIS_NO FROM TANIMLAR"))
                .toString(),
            QStringLiteral("000002"));
    }

    // While another till's booking holds the receipt number, this one waits
    // a little, then gives up with a clear message and writes nothing.
    void heldReceiptNumberWritesNothing()
    {
        till->scan(fixture::Elma);
        db::Transaction holder(other->connection);
        db::execSql(holder, QStringLiteral("UPDATE TANIMLAR SET FIS_NO = FIS_NO"));

        try {
            bookHere();
            QFAIL("booked while the receipt number was held");
        } catch (const db::Error& e) {
            QVERIFY2(
                QString::fromUtf8(e.what()).startsWith(QStringLiteral("Fiş numarası alınamadı")),
                e.what());
        }
        QCOMPARE(movements(), QList<QVariantList>());
        QCOMPARE(screenLines(), 1);

        holder.rollback();
        QCOMPARE(bookHere(), QStringLiteral("000001"));
        QCOMPARE(movements().size(), 1);
    }

    // The office's committed price is what the next scan charges, and a
    // product row the office holds open stops no sale.
    void officeBesideTheTills()
    {
        db::Transaction office(other->connection);
        db::execSql(office, QStringLiteral("UPDATE STOK SET SATIS_FIYAT = 3.10 WHERE BARKOD = :B"),
                    {{QStringLiteral("B"), fixture::Elma}});
        office.commit();
        till->scan(fixture::Elma);
        QCOMPARE(till->screen().total(), money("3.1"));

        db::execSql(office,
                    QStringLiteral("UPDATE STOK SET STOK_ADI = 'Elma Amasya' WHERE "
                                   "BARKOD = :B"),
                    {{QStringLiteral("B"), fixture::Elma}});
        till->scan(fixture::Elma);
        QCOMPARE(bookHere(), QStringLiteral("000001"));
        QCOMPARE(movements().size(), 2);
        office.rollback();
    }
};

QTEST_MAIN(TwoTillsTest)
#include "TwoTillsTest.moc"
