/*
 * Tests PriceChange, which recomputes the purchase or sale price of every product in a search
 * result with one of seven formulas and then commits all rows or none. The first group calls the
 * static newPrice, caption and formulaText directly, with results rounded to six places. The
 * second group runs against a fresh installation for each test. It fills STOK through addProducts,
 * lists rows through search() and reads committed prices over a separate connection through
 * committed(). init opens one connection, transaction and dataset that search() reuses, and
 * cleanup releases them in reverse order before the installation.
 */
#include "data/PriceChange.h"

#include "data/ProductSearch.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "tests/support/TestInstallation.h"

#include <QTest>
#include <memory>

using data::PriceChange;
using Method = data::PriceChange::Method;
using Price = data::PriceChange::Price;
using Outcome = data::PriceChange::Outcome;
using testsupport::TestInstallation;
using Database = TestInstallation::Database;

Q_DECLARE_METATYPE(data::PriceChange::Method)

namespace {

// Dereferences without a check, so it is only used on literals that parse.
core::Decimal dec(const char* text)
{
    return *core::Decimal::parse(QString::fromLatin1(text));
}

// Products 1..n: purchase price n + 0.25, sale price n + 1.5, product 1
// without prices; the odd ones in category 1, the even ones in category 2.
const char* const AddProducts =
    "execute block as declare i integer = 1; begin while (i <= %1) do begin "
    "insert into stok (id, stok_adi, barkod, kategori_id, alis_fiyat, satis_fiyat) values "
    "(:i, 'Urun ' || :i, 'B' || lpad(:i, 6, '0'), 2 - mod(:i, 2), "
    "iif(:i = 1, null, :i + 0.25), iif(:i = 1, null, :i + 1.5)); i = i + 1; end end";

} // namespace

class PriceChangeTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestInstallation> inst;
    std::unique_ptr<db::Connection> connection;
    std::unique_ptr<db::Transaction> transaction;
    // Depends on transaction, which depends on connection; cleanup resets them in that reverse
    // order.
    std::unique_ptr<db::Dataset> list;

    void addProducts(int n)
    {
        // The two categories go in first because every product refers to one of them.
        inst->execAll(Database::Data,
                      {QStringLiteral("insert into kategori (id, kategori) values (1, 'Tek')"),
                       QStringLiteral("insert into kategori (id, kategori) values (2, 'Çift')"),
                       QString::fromLatin1(AddProducts).arg(n)});
    }

    // The product list's search, as the windows run it.
    db::Dataset& search(const QVariant& category = {})
    {
        data::ProductSearch criteria;
        criteria.category = category;
        // The shared list is closed, given the new criteria and reopened, so each call lists
        // afresh; with no category given all products are listed, as fixedPurchasePrice shows with
        // 3 rows.
        list->close();
        criteria.applyTo(*list);
        list->open();
        return *list;
    }

    // Committed prices, as another workstation reads them, by product key.
    QStringList committed(const QString& column)
    {
        // Ordered by id, so entry i belongs to product i + 1; NULL becomes "null".
        QStringList out;
        const auto rows = inst->rows(Database::Data,
                                     QStringLiteral("select %1 from stok order by id").arg(column));
        for (const QVariantList& row : rows)
            out << (row.value(0).isNull() ? QStringLiteral("null")
                                          : row.value(0).value<core::Decimal>().toString());
        return out;
    }

    // A fault only this test's database has: updating product `id` fails.
    void failOnUpdateOf(int id)
    {
        // The exception text "TEST ARIZASI" is what the failure test looks for in the engine's
        // message, and the trigger raises it only when NEW.ID equals id.
        inst->exec(Database::Data, QStringLiteral("CREATE EXCEPTION E_TEST_ARIZA 'TEST ARIZASI'"));
        inst->exec(Database::Data,
                   QStringLiteral("CREATE TRIGGER TEST_STOK_ARIZA FOR STOK ACTIVE BEFORE UPDATE "
                                  "POSITION 10 AS BEGIN IF (NEW.ID = %1) THEN EXCEPTION "
                                  "E_TEST_ARIZA; END")
                       .arg(id));
    }

private slots:
    void init()
    {
        inst = std::make_unique<TestInstallation>();
        QVERIFY2(inst->isValid(), qPrintable(inst->errorString()));
        connection = inst->connect(Database::Data);
        transaction = std::make_unique<db::Transaction>(*connection);
        list = std::make_unique<db::Dataset>(*transaction);
    }
    void cleanup()
    {
        list.reset();
        transaction.reset();
        connection.reset();
        inst.reset();
    }

    // ---- The formulas ------------------------------------------------------

    void newPrice_data()
    {
        QTest::addColumn<Method>("method");
        QTest::addColumn<QString>("old"); // empty: no price
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("expected"); // with the column's six places

        // 10 + (10 / 100) × 10 = 11.
        QTest::newRow("10 + 10 %") << Method::PercentUp << "10.00"
                                   << "10"
                                   << "11.000000";
        QTest::newRow("10 - 10 %") << Method::PercentDown << "10.00"
                                   << "10"
                                   << "9.000000";
        QTest::newRow("8 / 4") << Method::Divide << "8"
                               << "4"
                               << "2.000000";
        QTest::newRow("fixed 5") << Method::Fixed << "8"
                                 << "5"
                                 << "5.000000";
        // Passed on unrounded: all five places fit in the column.
        QTest::newRow("10 + 3.3333 %") << Method::PercentUp << "10.00"
                                       << "3.3333"
                                       << "10.333330";
        // The sign of the value is not clamped: 10 + 0.1 × (-10) = 9.
        QTest::newRow("negative percent raises nothing") << Method::PercentUp << "10.00"
                                                         << "-10"
                                                         << "9.000000";
        // 10 - 0.1 × (-12.5) = 11.25.
        QTest::newRow("negative percent down raises") << Method::PercentDown << "10.00"
                                                      << "-12.5"
                                                      << "11.250000";
        // 39.90 + 0.399 × 12.5 = 39.90 + 4.9875 = 44.8875.
        QTest::newRow("inflation 12.5 %") << Method::PercentUp << "39.90"
                                          << "12.5"
                                          << "44.887500";
        // 12.345678 × 1.125 = 13.88888775: one rounding at the sixth place.
        QTest::newRow("rounded once") << Method::PercentUp << "12.345678"
                                      << "12.5"
                                      << "13.888888";
        // A tie at the seventh place goes away from zero; in binary floating
        // point 1.000001 / 2 lies just below the tie and would round down.
        QTest::newRow("tie away from zero") << Method::Divide << "1.000001"
                                            << "2"
                                            << "0.500001";
        // 0 - 0.0000005 is a tie on the negative side and rounds to -0.000001.
        QTest::newRow("negative tie away from zero") << Method::Subtract << "0"
                                                     << "0.0000005"
                                                     << "-0.000001";
        QTest::newRow("10 / 3") << Method::Divide << "10"
                                << "3"
                                << "3.333333";
        // 6.6666666… rounds up at the sixth place.
        QTest::newRow("20 / 3") << Method::Divide << "20"
                                << "3"
                                << "6.666667";
        QTest::newRow("divide by a negative") << Method::Divide << "9"
                                              << "-4"
                                              << "-2.250000";
        QTest::newRow("0.1 + 0.2") << Method::Add << "0.1"
                                   << "0.2"
                                   << "0.300000";
        QTest::newRow("times") << Method::Multiply << "2.5"
                               << "1.2"
                               << "3.000000";
        // 19.99 × 0.3333 = 6.662667 exactly, so nothing is rounded.
        QTest::newRow("times a fraction") << Method::Multiply << "19.99"
                                          << "0.3333"
                                          << "6.662667";
        QTest::newRow("minus below zero") << Method::Subtract << "10"
                                          << "12.5"
                                          << "-2.500000";
        // 10 - 0.1 × 150 = -5: results are not held at zero.
        QTest::newRow("percent down past zero") << Method::PercentDown << "10"
                                                << "150"
                                                << "-5.000000";
        // A missing price counts as 0, so Add gives 0 + 5, PercentUp gives 0, and Fixed ignores
        // the old price.
        QTest::newRow("no price plus") << Method::Add << ""
                                       << "5"
                                       << "5.000000";
        QTest::newRow("no price percent") << Method::PercentUp << ""
                                          << "10"
                                          << "0.000000";
        QTest::newRow("no price fixed") << Method::Fixed << ""
                                        << "7.5"
                                        << "7.500000";
        // The exact product needs more than 64 bits; the result does not.
        QTest::newRow("wide product") << Method::PercentUp << "9876543.123457"
                                      << "12.3457"
                                      << "11095871.507850";
        // 9223372036854.775807 is 2^63 - 1 millionths; multiplying by 1 must keep it exactly
        // without overflow.
        QTest::newRow("largest price kept") << Method::Multiply << "9223372036854.775807"
                                            << "1"
                                            << "9223372036854.775807";
    }
    void newPrice()
    {
        QFETCH(Method, method);
        QFETCH(QString, old);
        QFETCH(QString, value);
        QFETCH(QString, expected);
        const std::optional<core::Decimal> p =
            old.isEmpty() ? std::nullopt : core::Decimal::parse(old);
        QCOMPARE(PriceChange::newPrice(method, p, *core::Decimal::parse(value), 6).toString(),
                 expected);
    }

    void tooLargeAPriceIsRefused_data()
    {
        QTest::addColumn<Method>("method");
        QTest::addColumn<QString>("value");
        QTest::newRow("times") << Method::Multiply << "2";
        QTest::newRow("percent") << Method::PercentUp << "100";
        QTest::newRow("plus") << Method::Add << "5000000000000";
        // From 5000000000000 each case reaches at least 10000000000000, past the largest price
        // above, so DecimalOverflow is thrown.
        QTest::newRow("divided by a small value") << Method::Divide << "0.0001";
    }
    void tooLargeAPriceIsRefused()
    {
        QFETCH(Method, method);
        QFETCH(QString, value);
        QVERIFY_THROWS_EXCEPTION(
            core::DecimalOverflow,
            PriceChange::newPrice(method, dec("5000000000000"), *core::Decimal::parse(value), 6));
    }

    void captionsAndFormulas()
    {
        const QStringList captions = {"Yüzde Artır (+)",
                                      "Yüzde Azalt (-)",
                                      "Matematiksel (+)",
                                      "Matematiksel (*)",
                                      "Matematiksel (-)",
                                      "Matematiksel (/)",
                                      "Sabit"};
        const QStringList formulas = {"YeniFiyat=Fiyat+((Fiyat/100)*Değer) Olarak Değiştirir.",
                                      "YeniFiyat=Fiyat-((Fiyat/100)*Değer) Olarak Değiştirir.",
                                      "YeniFiyat=Fiyat+Değer Olarak Değiştirir.",
                                      "YeniFiyat=Fiyat*Değer Olarak Değiştirir.",
                                      "YeniFiyat=Fiyat-Değer Olarak Değiştirir.",
                                      "YeniFiyat=Fiyat/Değer Olarak Değiştirir.",
                                      "YeniFiyat=Değer Olarak Değiştirir."};
        // Methods are numbered from 1, so entry i pairs with Method(i + 1).
        for (int i = 0; i < PriceChange::MethodCount; ++i) {
            QCOMPARE(PriceChange::caption(Method(i + 1)), captions.at(i));
            QCOMPARE(PriceChange::formulaText(Method(i + 1)), formulas.at(i));
        }
    }

    // ---- Runs on a real database ---------------------------------------

    void runChangesEveryListedRowAndCommits()
    {
        addProducts(6);
        db::Dataset& rows = search(2); // products 2, 4, 6
        // The run must still reach every listed row, not just the rows fetched so far.
        rows.first();                  // only the first row is fetched so far
        // Product 2: 3.5 + 3.5 × 0.033333 = 3.6166655, a tie rounded away to 3.616666; products 4
        // and 6 tie the same way.
        const auto result = PriceChange(Price::Sale, Method::PercentUp, dec("3.3333")).run(rows);
        QCOMPARE(result.outcome, Outcome::Changed);
        QCOMPARE(result.rows, 3);
        // Committed: another connection sees the new prices, the odd
        // products and the purchase prices stay.
        QCOMPARE(committed(QStringLiteral("satis_fiyat")),
                 QStringList({"null", "3.616666", "4.500000", "5.683332", "6.500000", "7.749998"}));
        QCOMPARE(committed(QStringLiteral("alis_fiyat")),
                 QStringList({"null", "2.250000", "3.250000", "4.250000", "5.250000", "6.250000"}));
    }

    void fixedPurchasePrice()
    {
        addProducts(3);
        // Fixed sets even product 1, whose purchase price was NULL.
        const auto result = PriceChange(Price::Purchase, Method::Fixed, dec("5")).run(search());
        QCOMPARE(result.rows, 3);
        QCOMPARE(committed(QStringLiteral("alis_fiyat")),
                 QStringList({"5.000000", "5.000000", "5.000000"}));
        QCOMPARE(committed(QStringLiteral("satis_fiyat")),
                 QStringList({"null", "3.500000", "4.500000"}));
    }

    void valueZeroDoesNothing_data()
    {
        QTest::addColumn<Method>("method");
        // Each row is named after its method's caption.
        for (int m = 1; m <= PriceChange::MethodCount; ++m)
            QTest::newRow(qPrintable(PriceChange::caption(Method(m)))) << Method(m);
    }
    void valueZeroDoesNothing()
    {
        QFETCH(Method, method);
        addProducts(3);
        const QStringList before = committed(QStringLiteral("satis_fiyat"));
        // A zero value leaves every price alone under every method, Fixed and Divide included, and
        // the outcome is Nothing.
        const auto result = PriceChange(Price::Sale, method, dec("0.0000")).run(search());
        QCOMPARE(result.outcome, Outcome::Nothing);
        QCOMPARE(committed(QStringLiteral("satis_fiyat")), before);
    }

    void twoRunsApplyTheFormulaTwice()
    {
        addProducts(2);
        const PriceChange change(Price::Sale, Method::PercentUp, dec("10"));
        change.run(search());
        change.run(search());
        // Product 1 gets 0 from its missing price; product 2 goes 3.5, then 3.85, then 4.235, so
        // the second run starts from the first run's result.
        QCOMPARE(committed(QStringLiteral("satis_fiyat")), QStringList({"0.000000", "4.235000"}));
    }

    // A failing row rolls back every row the run changed before it, also
    // within the run's own transaction, and the engine's message comes out.
    void failureAtRowKRollsBackTheRowsBefore_data()
    {
        QTest::addColumn<int>("failing");
        QTest::newRow("second row") << 2;
        // With 700 products, rows 650 and 700 fail after a progress report has been made, and row
        // 2 fails before any.
        QTest::newRow("last row") << 700;
        QTest::newRow("after a progress report") << 650;
    }
    void failureAtRowKRollsBackTheRowsBefore()
    {
        QFETCH(int, failing);
        addProducts(700);
        failOnUpdateOf(failing);
        const QStringList before = committed(QStringLiteral("satis_fiyat"));
        db::Dataset& rows = search();
        qint64 reported = 0;
        try {
            PriceChange(Price::Sale, Method::Add, dec("1"))
                .run(rows, [&reported](qint64 done, qint64) {
                    // Keeps the last count the callback received before the failure.
                    reported = done;
                    return true;
                });
            QFAIL("the run did not fail");
        } catch (const db::Error& e) {
            QVERIFY2(e.message().contains(QStringLiteral("TEST ARIZASI")), qPrintable(e.message()));
        }
        // A row failing before the first ProgressStep rows produces no report at all.
        QCOMPARE(reported, failing > PriceChange::ProgressStep ? PriceChange::ProgressStep : 0);
        QCOMPARE(committed(QStringLiteral("satis_fiyat")), before);
        // Seen through the run's own transaction, no price differs from its original; product 1's
        // NULL compares as unknown and is not counted.
        QCOMPARE(db::queryValue(*transaction, QStringLiteral("select count(*) from stok where "
                                                             "satis_fiyat <> id + 1.5"))
                     .toLongLong(),
                 0);
        // The run's transaction has nothing left pending either: a later
        // commit there (a typed cell) cannot make the rows stick.
        transaction->commitRetaining();
        QCOMPARE(committed(QStringLiteral("satis_fiyat")), before);
    }

    void overflowAtRowKRollsBack()
    {
        addProducts(4);
        // Product 3 is set so that doubling it overflows, after products 1 and 2 have already been
        // changed.
        inst->exec(Database::Data,
                   QStringLiteral("update stok set satis_fiyat = 5000000000000 where id = 3"));
        const QStringList before = committed(QStringLiteral("satis_fiyat"));
        db::Dataset& rows = search();
        QVERIFY_THROWS_EXCEPTION(core::DecimalOverflow,
                                 PriceChange(Price::Sale, Method::Multiply, dec("2")).run(rows));
        transaction->commitRetaining();
        QCOMPARE(committed(QStringLiteral("satis_fiyat")), before);
    }

    void cancelRollsBack()
    {
        // 1200 rows give reports at 500 and 1000, and the callback asks to stop at the second.
        addProducts(1200);
        const QStringList before = committed(QStringLiteral("satis_fiyat"));
        QList<qint64> reports;
        const auto result = PriceChange(Price::Sale, Method::PercentUp, dec("12.5"))
                                .run(search(), [&reports](qint64 done, qint64 all) {
                                    reports << done;
                                    return !(done == 1000 && all == 1200);
                                });
        QCOMPARE(result.outcome, Outcome::Cancelled);
        // No report follows the cancel, and nothing is committed even after a later commit of the
        // transaction.
        QCOMPARE(reports, QList<qint64>({500, 1000}));
        transaction->commitRetaining();
        QCOMPARE(committed(QStringLiteral("satis_fiyat")), before);
    }
};

QTEST_GUILESS_MAIN(PriceChangeTest)
#include "PriceChangeTest.moc"
