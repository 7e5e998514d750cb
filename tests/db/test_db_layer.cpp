/*
 * Exercises the db layer against a fresh scratch database in every test: typed reading through
 * Query and Value, exact decimals, error details, plain and retaining commits and rollbacks,
 * TransactionGuard, and the editable Dataset with its generator keys, re-reads after post, locate,
 * fetching on demand and behaviour on failure. Each slot builds its own ScratchDatabase, writes
 * fixture rows with exec, then opens db::Transaction objects on its connection and drives Query or
 * Dataset through them. The helpers in the anonymous namespace supply four things: a Dataset bound
 * to the ITEM table, a row count read in a transaction of its own, a commit trigger that refuses
 * marked rows, and a value comparison that also checks decimal scale. Data-driven slots take their
 * rows from the matching _data function.
 */
#include "ScratchDatabase.h"
#include "core/Decimal.h"
#include "db/Dataset.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/TransactionGuard.h"
#include "db/Value.h"

#include <QSignalSpy>
#include <QTest>

using core::Decimal;

namespace {

// Default select for itemDataset; tests that need a fixed row order replace it with an ordered one
// through setSelectSql.
const QString ItemSelect = QStringLiteral("select * from item");
// Column list passed to setTable. "MINIMUM" is written here with its double quotes, while
// postRereadsDerivedValues reaches it as field MINIMUM without them.
const QStringList ItemColumns{"NAME", "CODE", "QTY",   "PRICE", "AMOUNT",
                              "DAY_", "AT_",  "STAMP", "NOTE",  "\"MINIMUM\""};

// Returns an unopened Dataset on tr, set up for table ITEM with ItemColumns, ItemSelect and
// generator GEN_ITEM_ID. The unique_ptr lets tests hand ds.get() to QSignalSpy.
std::unique_ptr<db::Dataset> itemDataset(db::Transaction& tr)
{
    auto ds = std::make_unique<db::Dataset>(tr);
    ds->setTable(QStringLiteral("ITEM"), ItemColumns, ItemSelect, QStringLiteral("GEN_ITEM_ID"));
    return ds;
}

// Counts rows in a fresh transaction on c, so the result reflects only what other transactions
// have committed, not pending work elsewhere.
qint64 countItems(db::Connection& c)
{
    db::Transaction tr(c);
    return db::queryValue(tr, QStringLiteral("select count(*) from item")).toLongLong();
}

// Makes every commit fail while a row named "no commit" is in the
// committing transaction's view.
void refuseCommitsOfMarkedRows(ScratchDatabase& s)
{
    // An exception raised from a commit trigger makes the commit itself fail with a db::Error,
    // which the tests use to check what survives a refused commit.
    s.exec(QStringLiteral("CREATE EXCEPTION E_REFUSED 'commit refused'"));
    // The trigger runs inside the committing transaction, so it also sees that transaction's own
    // uncommitted rows.
    s.exec(QStringLiteral("CREATE TRIGGER REFUSE_MARKED ON TRANSACTION COMMIT AS BEGIN "
                          "IF (EXISTS(SELECT 1 FROM ITEM WHERE NAME = 'no commit')) THEN "
                          "EXCEPTION E_REFUSED; END"));
}

// Same type and same value; a decimal also keeps its scale.
bool sameReading(const QVariant& a, const QVariant& b)
{
    // Comparing type ids first keeps an integer 2 from matching a decimal 2, and the null flags
    // must agree as well.
    if (a.typeId() != b.typeId() || a.isNull() != b.isNull())
        return false;
    // Units and scale are compared separately so that 2.5 (units 25, scale 1) and 2.50 (units 250,
    // scale 2) count as different readings.
    if (a.typeId() == qMetaTypeId<Decimal>())
        return a.value<Decimal>().units() == b.value<Decimal>().units() &&
               a.value<Decimal>().scale() == b.value<Decimal>().scale();
    // For every other type, QVariant's own equality decides.
    return a == b;
}

} // namespace

// Each private slot is one QtTest case; a slot named X_data supplies the rows that slot X runs
// once per row.
class TestDbLayer : public QObject
{
    Q_OBJECT
private slots:
    // Reads a fully filled row and a row holding only its key through one parameterised Query,
    // then a key that matches nothing.
    void queryReadsTypedValuesWithNullRules()
    {
        ScratchDatabase s;
        // Text with Turkish letters checks that non-ASCII characters survive the trip into the
        // database and back.
        s.exec(QStringLiteral(
            "insert into item (id, name, code, qty, price, day_, at_, stamp, note) values "
            "(1, 'Çay Şekeri İnce ğüö', 'AB', 3, 2.5, '13.12.2026', '10:20:30', "
            "'13.12.2026 10:20:30', 'uzun açıklama')"));
        s.exec(QStringLiteral("insert into item (id) values (2)"));
        db::Transaction tr(s.connection());
        db::Query q(tr, QStringLiteral("select * from item where id = :ID"));
        // The parameter is set as "id" while the statement says ":ID", so parameter names match
        // regardless of case.
        q.setParam(QStringLiteral("id"), 1);
        q.execute();
        QCOMPARE(q.rowsFetched(), 1);
        QCOMPARE(q.field("NAME").asString(), QStringLiteral("Çay Şekeri İnce ğüö"));
        QCOMPARE(q.field("CODE").asString(), QStringLiteral("AB")); // fixed length, blanks dropped
        QCOMPARE(q.field("QTY").asDecimal(), Decimal(3, 0));
        QCOMPARE(q.field("AMOUNT").asDecimal(), Decimal(75, 1)); // derived by the trigger
        QCOMPARE(q.field("AMOUNT").asDouble(), 7.5);
        QCOMPARE(q.field("DAY_").asDate(), QDate(2026, 12, 13));
        QCOMPARE(q.field("AT_").asTime(), QTime(10, 20, 30));
        QCOMPARE(q.field("STAMP").asDateTime(), QDateTime(QDate(2026, 12, 13), QTime(10, 20, 30)));
        QCOMPARE(q.field("NOTE").asString(), QStringLiteral("uzun açıklama"));

        q.setParam(QStringLiteral("ID"), 2);
        q.execute();
        // On null columns the typed readers give neutral values (an empty string, 0, 0.0) instead
        // of throwing.
        QVERIFY(q.field("NAME").isNull());
        QCOMPARE(q.field("NAME").asString(), QString());
        QCOMPARE(q.field("QTY").asInt(), 0);
        QCOMPARE(q.field("PRICE").asDouble(), 0.0);

        // Re-executing with a new value reuses the same Query; a key with no row leaves
        // rowsFetched at 0 and eof true.
        q.setParam(QStringLiteral("ID"), 99);
        q.execute();
        QCOMPARE(q.rowsFetched(), 0);
        QVERIFY(q.eof());
    }

    void moneyStaysExact()
    {
        // Ten lines of 0.1 must sum to exactly 1, and 3 x 2.5 must be 7.5.
        ScratchDatabase s;
        // Each row's AMOUNT is derived by the trigger as qty times price, so ten rows of 1 × 0.1
        // must sum to exactly 1.
        for (int i = 1; i <= 10; ++i)
            s.exec(QStringLiteral("insert into item (id, qty, price) values (%1, 1, 0.1)").arg(i));
        db::Transaction tr(s.connection());
        const QVariant sum = db::queryValue(tr, QStringLiteral("select sum(amount) from item"));
        QCOMPARE(sum.value<Decimal>(), Decimal(1, 0));
        db::Query q(tr, QStringLiteral("update item set price = :P where id = 1"));
        // A Decimal parameter with units 12345678123456 and scale 6 (12345678.123456) must come
        // back equal when read from the column.
        q.setParam("P", QVariant::fromValue(Decimal(12345678123456LL, 6)));
        q.execute();
        QCOMPARE(q.rowsAffected(), 1);
        QCOMPARE(db::queryValue(tr, QStringLiteral("select price from item where id = 1"))
                     .value<Decimal>(),
                 Decimal(12345678123456LL, 6));
    }

    // A failed statement throws db::Error carrying the database message, its codes and the SQL
    // text.
    void errorsCarryMessageCodeAndStatement()
    {
        ScratchDatabase s;
        db::Transaction tr(s.connection());
        try {
            db::execSql(tr, QStringLiteral("select nosuchcolumn from item"));
            QFAIL("no error");
        } catch (const db::Error& e) {
            // The message names the unknown column in upper case, although the statement wrote it
            // in lower case.
            QVERIFY(e.message().contains(QLatin1String("NOSUCHCOLUMN")));
            QVERIFY(e.gdsCode() != 0);
            QCOMPARE(e.sqlCode(), -206);
            // statement() carries the SQL text exactly as it was passed to execSql.
            QCOMPARE(e.statement(), QStringLiteral("select nosuchcolumn from item"));
        }
        // Row 1 goes in through the scratch database, so the second insert of the same key through
        // tr hits the unique key.
        s.exec(QStringLiteral("insert into item (id) values (1)"));
        try {
            db::execSql(tr, QStringLiteral("insert into item (id) values (1)"));
            QFAIL("no error");
        } catch (const db::Error& e) {
            QCOMPARE(e.gdsCode(), 335544665L); // unique key violation
        }
        // A value too long for its column is refused, not cut.
        try {
            // The nine-character value is longer than CODE allows, so the update must throw; any
            // db::Error is accepted.
            db::execSql(tr, QStringLiteral("update item set code = :C"),
                        {{"C", QStringLiteral("123456789")}});
            QFAIL("no error");
        } catch (const db::Error&) {
        }
    }

    // Two transactions share one connection: edit writes through the dataset and list counts,
    // showing what commitRetaining publishes while the dataset stays open.
    void commitRetainingShowsRowsAndKeepsDatasetsOpen()
    {
        ScratchDatabase s;
        for (int i = 1; i <= 5; ++i)
            s.exec(QStringLiteral("insert into item (id, name) values (%1, 'n%1')").arg(i));
        db::Transaction edit(s.connection());
        db::Transaction list(s.connection());
        auto ds = itemDataset(edit);
        ds->open();
        // moveTo takes a zero-based index, so index 3 is the fourth row, ID 4.
        ds->moveTo(3);
        QCOMPARE(ds->field("ID").asInt(), 4);

        // append draws ID from the generator at once, so newId is known before post.
        ds->append();
        const int newId = ds->field("ID").asInt();
        ds->field("NAME").setValue(QStringLiteral("yeni"));
        ds->post();
        db::Query count(list, QStringLiteral("select count(*) from item"));
        count.execute();
        QCOMPARE(count.field(0).asInt(), 5); // not yet visible to the other transaction

        // commitRetaining publishes the work to list but keeps edit active, so the dataset stays
        // open on its current row.
        edit.commitRetaining();
        count.execute();
        QCOMPARE(count.field(0).asInt(), 6);
        QVERIFY(ds->isActive());
        QCOMPARE(ds->field("ID").asInt(), newId);
        ds->first();
        QCOMPARE(ds->field("ID").asInt(), 1);

        // Rollback-retaining undoes uncommitted work and keeps the dataset.
        ds->edit();
        // The edit of row 1 and its removal are both undone by rollbackRetaining, leaving the
        // committed name n1 and six rows in all.
        ds->field("NAME").setValue(QStringLiteral("geri alınacak"));
        ds->post();
        ds->remove();
        edit.rollbackRetaining();
        QVERIFY(ds->isActive());
        // fullRefresh re-reads from the database, so the held rows match the state after the undo.
        ds->fullRefresh();
        // recordCount counts only the rows fetched so far, so at least one is required here;
        // countItems checks the total.
        QCOMPARE(ds->recordCount() >= 1, true);
        QVERIFY(ds->locate("ID", 1));
        QCOMPARE(ds->field("NAME").asString(), QStringLiteral("n1"));
        QCOMPARE(countItems(s.connection()), 6);
    }

    // A commit refused by the trigger must throw and leave the transaction, the dataset and its
    // held rows as they were.
    void refusedCommitKeepsTransactionAndDatasets()
    {
        ScratchDatabase s;
        refuseCommitsOfMarkedRows(s);
        s.exec(QStringLiteral("insert into item (id, name) values (1, 'a')"));
        db::Transaction tr(s.connection());
        auto ds = itemDataset(tr);
        ds->setSelectSql(QStringLiteral("select * from item order by id"));
        // afterClose would fire if the failed commit closed the dataset; its count shows that it
        // did not.
        QSignalSpy closed(ds.get(), &db::Dataset::afterClose);
        ds->open();
        ds->append();
        ds->field("NAME").setValue(QStringLiteral("no commit"));
        ds->post();

        QVERIFY_THROWS_EXCEPTION(db::Error, tr.commit());
        QVERIFY(tr.isActive());
        QVERIFY(ds->isActive());
        QCOMPARE(closed.count(), 0);
        // Two rows are held: the committed 'a' and the pending 'no commit'.
        QCOMPARE(ds->recordCount(), 2);
        QCOMPARE(ds->field("NAME").asString(), QStringLiteral("no commit"));

        // The pending work can be mended and committed after all.
        ds->field("NAME").setValue(QStringLiteral("b"));
        // Setting the field on the posted row starts an edit; after this post the trigger no
        // longer finds a marked row.
        ds->post();
        // A plain commit ends the transaction and closes its datasets, firing afterClose exactly
        // once.
        tr.commit();
        QVERIFY(!tr.isActive());
        QVERIFY(!ds->isActive());
        QCOMPARE(closed.count(), 1);
        QCOMPARE(countItems(s.connection()), 2);
    }

    // Rows pair each commit mode with success, with an exception from the work and with a refused
    // commit; rowsAfter is 2 only when the new row is committed.
    void transactionGuard_data()
    {
        QTest::addColumn<bool>("retaining");
        QTest::addColumn<bool>("markRow"); // a row whose commit is refused
        QTest::addColumn<bool>("commit");
        QTest::addColumn<qint64>("rowsAfter");

        QTest::newRow("committed") << false << false << true << qint64(2);
        // With commit false the work throws before guard.commit, so leaving the guard's scope must
        // undo the appended row.
        QTest::newRow("left by an exception") << false << false << false << qint64(1);
        QTest::newRow("commit refused") << false << true << true << qint64(1);
        QTest::newRow("retaining, committed") << true << false << true << qint64(2);
        QTest::newRow("retaining, left by an exception") << true << false << false << qint64(1);
        QTest::newRow("retaining, commit refused") << true << true << true << qint64(1);
    }

    void transactionGuard()
    {
        QFETCH(bool, retaining);
        QFETCH(bool, markRow);
        QFETCH(bool, commit);
        QFETCH(qint64, rowsAfter);
        using Mode = db::TransactionGuard::Mode;

        ScratchDatabase s;
        refuseCommitsOfMarkedRows(s);
        s.exec(QStringLiteral("insert into item (id, name) values (1, 'a')"));
        db::Transaction tr(s.connection());
        auto ds = itemDataset(tr);
        try {
            // The guard makes tr active on entry. In Retaining mode its commit or undo keeps tr
            // and the dataset alive; in Plain mode it ends both.
            db::TransactionGuard guard(tr, retaining ? Mode::Retaining : Mode::Plain);
            QVERIFY(tr.isActive());
            ds->open();
            ds->append();
            ds->field("NAME").setValue(markRow ? QStringLiteral("no commit") : QStringLiteral("b"));
            ds->post();
            if (!commit)
                throw std::runtime_error("the work failed");
            // With a marked row this commit throws db::Error, so the check after it runs only when
            // markRow is false.
            guard.commit();
            QVERIFY(!markRow);
        } catch (const db::Error&) {
            QVERIFY(markRow);
        } catch (const std::runtime_error&) {
            QVERIFY(!commit);
        }
        // countItems uses its own transaction, so it sees only what the guard committed.
        QCOMPARE(countItems(s.connection()), rowsAfter);
        // Retaining keeps the transaction and its datasets; plain ends both.
        QCOMPARE(tr.isActive(), retaining);
        QCOMPARE(ds->isActive(), retaining);
        // A retained dataset can re-read: its count must match the committed total, 1 after an
        // undo or refusal, 2 after a commit.
        if (retaining) {
            ds->fullRefresh();
            ds->fetchAll();
            QCOMPARE(ds->recordCount(), int(rowsAfter));
        }
    }

    void generatorValueIsDrawnWhenRowStarts()
    {
        ScratchDatabase s;
        db::Transaction tr(s.connection());
        auto ds = itemDataset(tr);
        ds->open();
        ds->append();
        // The ID is taken from GEN_ITEM_ID when append starts the row, not when the row is posted.
        const qint64 first = ds->field("ID").asInt64();
        QVERIFY(first > 0);
        // cancel discards the unposted row but does not give the generator value back.
        ds->cancel();
        QCOMPARE(ds->recordCount(), 0);
        ds->append();
        QCOMPARE(ds->field("ID").asInt64(), first + 1); // the cancelled row used its number
        ds->cancel();
    }

    void postRereadsDerivedValues()
    {
        ScratchDatabase s;
        db::Transaction tr(s.connection());
        auto ds = itemDataset(tr);
        QSignalSpy posted(ds.get(), &db::Dataset::afterPost);
        ds->open();
        ds->append();
        ds->field("QTY").setValue(3);
        ds->field("PRICE").setValue(2.5);
        ds->field("AMOUNT").setValue(999); // derived: the database overrides it
        // MINIMUM is reached without the quotes it carries in ItemColumns.
        ds->field("MINIMUM").setValue(2);
        // post writes the row and reads it back, so AMOUNT shows the trigger's 3 × 2.5 = 7.5
        // instead of 999.
        ds->post();
        QCOMPARE(posted.count(), 1);
        QCOMPARE(ds->field("AMOUNT").asDecimal(), Decimal(75, 1));
        ds->field("QTY").setValue(4); // starts an edit by itself
        QCOMPARE(ds->state(), db::Dataset::State::Edit);
        ds->post();
        // After the edit, 4 × 2.5 = 10 is read back, and MINIMUM keeps its 2 across both posts.
        QCOMPARE(ds->field("AMOUNT").asDecimal(), Decimal(10, 0));
        QCOMPARE(ds->field("MINIMUM").asInt(), 2);
    }

    void editOnEmptyDatasetStartsNewRow()
    {
        ScratchDatabase s;
        db::Transaction tr(s.connection());
        auto ds = itemDataset(tr);
        ds->open();
        QVERIFY(ds->isEmpty());
        // edit on a dataset with no rows starts an insert instead of failing, and draws a key as
        // append does.
        ds->edit();
        QCOMPARE(ds->state(), db::Dataset::State::Insert);
        QVERIFY(ds->field("ID").asInt() > 0);
        ds->post();
        // commitRetaining publishes the row, so countItems sees 1 from its own transaction.
        tr.commitRetaining();
        QCOMPARE(countItems(s.connection()), 1);
    }

    void locateIsExactAndCaseSensitive()
    {
        ScratchDatabase s;
        s.exec(QStringLiteral("insert into item (id, name) values (1, 'Elma')"));
        s.exec(QStringLiteral("insert into item (id, name) values (2, 'elma')"));
        // 'Elma ' has a trailing blank, so a match that trimmed blanks or ignored case would stop
        // at an earlier row.
        s.exec(QStringLiteral("insert into item (id, name) values (3, 'Elma ')"));
        db::Transaction tr(s.connection());
        auto ds = itemDataset(tr);
        ds->setSelectSql(QStringLiteral("select * from item order by id"));
        ds->open();
        QVERIFY(ds->locate("NAME", QStringLiteral("elma")));
        QCOMPARE(ds->field("ID").asInt(), 2);
        QVERIFY(ds->locate("NAME", QStringLiteral("Elma ")));
        QCOMPARE(ds->field("ID").asInt(), 3);
        QVERIFY(!ds->locate("NAME", QStringLiteral("ELMA")));
        QCOMPARE(ds->field("ID").asInt(), 3); // stays put
        // locate also takes a number for an integer column.
        QVERIFY(ds->locate("ID", 1));
    }

    void rowsAreFetchedOnDemand()
    {
        ScratchDatabase s;
        // The execute block inserts 5000 rows in one statement, enough that open does not fetch
        // them all.
        s.exec(QStringLiteral(
            "execute block as declare i int = 0; begin while (i < 5000) do begin "
            "i = i + 1; insert into item (id, name) values (:i, 'ürün ' || :i); end end"));
        db::Transaction tr(s.connection());
        db::Dataset ds(tr);
        ds.setSelectSql(QStringLiteral("select * from item order by id"));
        QSignalSpy fetched(&ds, &db::Dataset::rowsFetched);
        ds.open();
        // open fetches only the first row; the rest come only when something asks for them.
        QCOMPARE(ds.recordCount(), 1);
        QVERIFY(!ds.allFetched());
        // Moving to index 999 fetches just as far as needed, so ID 1000 is read without fetching
        // all 5000.
        ds.moveTo(999);
        QCOMPARE(ds.field("ID").asInt(), 1000);
        QVERIFY(ds.recordCount() < 5000);
        ds.fetchAll();
        QCOMPARE(ds.recordCount(), 5000);
        // At least two rowsFetched signals show that the rows came in more than one batch.
        QVERIFY(fetched.count() >= 2);
    }

    // A dataset holds the rows it fetched in a compact form and decodes a
    // value when it is read. Every column of every row must read as the
    // statement delivered it, whatever the columns before it hold: nulls,
    // empty and padded text, long blobs. Enough rows to fill several
    // storage blocks, and a row started among them.
    void heldRowsReadAsFetched_data()
    {
        QTest::addColumn<QString>("select");
        QTest::newRow("every column of the table")
            << QStringLiteral("select * from item order by id");
        // The casts give octet text, a null integer, a smallint, bigint products beyond 32 bits,
        // double and float quotients, a boolean, a binary blob and a numeric of scale 2.
        QTest::newRow("other types, nulls among them") << QStringLiteral(
            "select id, cast(code as char(10) character set octets) as raw_code, "
            "cast(null as integer) as nothing, cast(mod(id, 30000) as smallint) as small, "
            "cast(id as bigint) * 1000000007 as big, cast(id as double precision) / 7 as dbl, "
            "cast(id as float) / 3 as flt, mod(id, 2) = 0 as even, "
            "cast(note as blob sub_type 0) as raw_note, name, "
            "cast(price as numeric(9,2)) as short_price from item order by id");
    }

    void heldRowsReadAsFetched()
    {
        QFETCH(QString, select);
        ScratchDatabase s;
        // Each column cycles through nulls, empty and padded values with its own modulus, so
        // neighbouring columns of a row differ in null and length patterns; every 500th note is a
        // 24000-character blob.
        s.exec(QStringLiteral(
            "execute block as declare i int = 0; begin while (i < 2000) do begin i = i + 1; "
            "insert into item (id, name, code, qty, price, day_, at_, stamp, note, \"MINIMUM\") "
            "values (:i, "
            "case mod(:i, 4) when 0 then null when 1 then '' "
            "else 'ürün ' || lpad('', mod(:i, 50), 'ş') end, "
            "case mod(:i, 3) when 0 then null when 1 then 'K' || mod(:i, 7) else ' ' end, "
            "case mod(:i, 5) when 0 then null else :i * 1.5 - 1000 end, "
            "case mod(:i, 7) when 0 then null else :i / 3.0 end, "
            "case mod(:i, 2) when 0 then null else dateadd(:i day to date '2026-01-01') end, "
            "case mod(:i, 3) when 1 then null else time '10:20:30.1234' end, "
            "case mod(:i, 6) when 0 then null else timestamp '2026-12-13 23:59:59.9' end, "
            "case when mod(:i, 500) = 0 then cast(lpad('', 12000, 'ğ') as blob sub_type 1) "
            "|| lpad('', 12000, 'ü') when mod(:i, 4) = 2 then null when mod(:i, 4) = 3 then '' "
            "else 'not ' || :i end, "
            "case mod(:i, 9) when 0 then null else :i end); end end"));
        db::Transaction tr(s.connection());
        // The expected values come from a plain Query walked to its end, apart from the Dataset's
        // row storage.
        std::vector<std::vector<QVariant>> expected;
        db::Query q(tr, select);
        q.execute();
        const int columns = static_cast<int>(q.columns().size());
        for (; !q.eof(); q.next()) {
            std::vector<QVariant> row;
            for (int c = 0; c < columns; ++c)
                row.push_back(q.field(c).variant());
            expected.push_back(std::move(row));
        }
        QCOMPARE(expected.size(), size_t(2000));

        // The same statement in the same transaction, so the Dataset must hold exactly what the
        // Query delivered.
        db::Dataset ds(tr);
        ds.setSelectSql(select);
        ds.open();
        ds.fetchAll();
        // The first difference, or an empty text.
        auto differenceIn = [&](int heldFrom, int expectedFrom, int count) -> QString {
            for (int r = 0; r < count; ++r) {
                for (int c = 0; c < columns; ++c) {
                    const QVariant held = ds.valueAt(heldFrom + r, c);
                    const QVariant& want =
                        expected[static_cast<size_t>(expectedFrom + r)][static_cast<size_t>(c)];
                    // Reports the first mismatch with both values cut to 40 characters, so a long
                    // blob does not flood the log.
                    if (!sameReading(held, want))
                        return QStringLiteral("row %1, column %2: %3 instead of %4")
                            .arg(expectedFrom + r)
                            .arg(ds.columns()[static_cast<size_t>(c)].name,
                                 held.toString().left(40), want.toString().left(40));
                }
            }
            return {};
        };
        QString diff;
        QCOMPARE(ds.recordCount(), 2000);
        diff = differenceIn(0, 0, 2000);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));

        // A row started in the middle moves the later ones on by one, and
        // cancelling it puts them back.
        ds.moveTo(1000);
        // insert at index 1000 places the new row there; held rows 1000 to 1999 move to 1001 to
        // 2000, hence the offset of one in the second comparison.
        ds.insert();
        QCOMPARE(ds.recordCount(), 2001);
        // The started row's first column reads null.
        QVERIFY(ds.valueAt(1000, 0).isNull());
        diff = differenceIn(0, 0, 1000);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        diff = differenceIn(1001, 1000, 1000);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
        // cancel removes the row again, so the indices line up with expected once more.
        ds.cancel();
        diff = differenceIn(0, 0, 2000);
        QVERIFY2(diff.isEmpty(), qPrintable(diff));
    }

    void removeAndRefreshKeepPosition()
    {
        ScratchDatabase s;
        for (int i = 1; i <= 4; ++i)
            s.exec(QStringLiteral("insert into item (id) values (%1)").arg(i));
        db::Transaction tr(s.connection());
        auto ds = itemDataset(tr);
        ds->setSelectSql(QStringLiteral("select * from item order by id"));
        QSignalSpy deleted(ds.get(), &db::Dataset::afterDelete);
        ds->open();
        // Index 1 is ID 2; after remove, the next row, ID 3, becomes current.
        ds->moveTo(1);
        ds->remove();
        QCOMPARE(deleted.count(), 1);
        QCOMPARE(ds->field("ID").asInt(), 3);
        ds->fetchAll();
        // Three rows remain once the rest are fetched.
        QCOMPARE(ds->recordCount(), 3);
        // commitRetaining makes the delete permanent while the dataset stays open.
        tr.commitRetaining();

        // Another transaction adds a row before the current one; the full
        // refresh comes back to the same key.
        s.exec(QStringLiteral("insert into item (id) values (0)"));
        // ID 0 sorts first, so the current key moves from index 1 to 2; fullRefresh finds the key
        // again instead of keeping the old index.
        ds->fullRefresh();
        QCOMPARE(ds->field("ID").asInt(), 3);
        QCOMPARE(ds->currentIndex(), 2);
    }

    void readOnlySwitchRefusesChanges()
    {
        ScratchDatabase s;
        s.exec(QStringLiteral("insert into item (id) values (1)"));
        db::Transaction tr(s.connection());
        auto ds = itemDataset(tr);
        // Set before open; edit, append and remove each throw db::Error, and switching it off
        // again lets edit proceed.
        ds->setReadOnly(true);
        ds->open();
        QVERIFY_THROWS_EXCEPTION(db::Error, ds->edit());
        QVERIFY_THROWS_EXCEPTION(db::Error, ds->append());
        QVERIFY_THROWS_EXCEPTION(db::Error, ds->remove());
        ds->setReadOnly(false);
        ds->edit();
        ds->cancel();
    }

    void closingConnectionCommitsAndClosesDatasets()
    {
        ScratchDatabase s;
        db::Transaction tr(s.connection());
        auto ds = itemDataset(tr);
        ds->open();
        ds->append();
        ds->post();
        // Closing the connection commits its open transaction and closes its datasets, so the
        // appended row is there after reopening.
        s.connection().close();
        QVERIFY(!ds->isActive());
        QVERIFY(!tr.isActive());
        s.connection().open();
        QCOMPARE(countItems(s.connection()), 1);
    }

    // A select that fails when a dataset opens or re-reads it. The row with
    // key 0 makes "100 / qty" divide by zero; it sorts first, so the select
    // fails before it delivers its first row.
    void failedSelectLeavesDatasetAsItWas_data()
    {
        QTest::addColumn<QString>("operation"); // open, refresh, fullRefresh
        QTest::addColumn<bool>("fetchedAll");   // the cursor had delivered every row

        // For open nothing is held yet; the other rows start from an open dataset on index 1, with
        // the cursor either still running or drained.
        QTest::newRow("open") << "open" << false;
        QTest::newRow("refresh, cursor still running") << "refresh" << false;
        QTest::newRow("refresh, every row read") << "refresh" << true;
        QTest::newRow("full refresh, cursor still running") << "fullRefresh" << false;
        QTest::newRow("full refresh, every row read") << "fullRefresh" << true;
    }

    void failedSelectLeavesDatasetAsItWas()
    {
        QFETCH(QString, operation);
        QFETCH(bool, fetchedAll);

        ScratchDatabase s;
        for (int i = 1; i <= 4; ++i)
            s.exec(QStringLiteral("insert into item (id, qty) values (%1, 1)").arg(i));
        db::Transaction tr(s.connection());
        auto ds = itemDataset(tr);
        // 100 / qty divides by zero on any row with qty 0; the four fixture rows all have qty 1.
        ds->setSelectSql(
            QStringLiteral("select id, qty, 100 / qty as share from item order by id"));
        // The two reset signals must stay paired, so a reset begun for a failed re-read is not
        // left open.
        QSignalSpy aboutToReset(ds.get(), &db::Dataset::rowsAboutToReset);
        QSignalSpy reset(ds.get(), &db::Dataset::rowsReset);
        auto run = [&] {
            if (operation == QLatin1String("open"))
                ds->open();
            else if (operation == QLatin1String("refresh"))
                ds->refresh();
            else
                ds->fullRefresh();
        };

        if (operation != QLatin1String("open")) {
            ds->open();
            if (fetchedAll)
                ds->fetchAll();
            ds->moveTo(1);
        }
        // The state before the failing call; for open this is the unopened dataset.
        const bool active = ds->isActive();
        const int held = ds->recordCount();
        const int current = ds->currentIndex();
        // Row 0 with qty 0 goes in through the scratch database, and commitRetaining on tr lets
        // the dataset's next select see it.
        s.exec(QStringLiteral("insert into item (id, qty) values (0, 0)"));
        tr.commitRetaining(); // the dataset's transaction sees the row now

        // The select fails on row 0 before it delivers any row, so run throws while the active
        // state, the held rows and the index stay as recorded.
        QVERIFY_THROWS_EXCEPTION(db::Error, run());
        QCOMPARE(ds->isActive(), active);
        QCOMPARE(ds->recordCount(), held);
        QCOMPARE(ds->currentIndex(), current);
        QCOMPARE(aboutToReset.count(), reset.count()); // no view is left inside a reset
        if (active) {
            // Index 1 is ID 2, that is current + 1.
            QCOMPARE(ds->field("ID").asInt(), current + 1);
            // The rows not read yet still come, from the cursor that ran.
            ds->fetchAll();
            // Either way the total is the original four and ID 0 is absent; if every row was read
            // before, nothing more arrives.
            QCOMPARE(ds->recordCount(), 4);
            QVERIFY(ds->locate("ID", 4));
            QVERIFY(!ds->locate("ID", 0));
        }

        // Once the select works again, so does the operation.
        s.exec(QStringLiteral("delete from item where id = 0"));
        // After commitRetaining tr sees the delete, so the same operation now succeeds.
        tr.commitRetaining();
        run();
        QVERIFY(ds->isActive());
        QCOMPARE(aboutToReset.count(), reset.count());
        ds->fetchAll();
        QCOMPARE(ds->recordCount(), 4);
    }

    // A row further on that fails: the rows before it stay, the cursor ends.
    void failedLaterFetchKeepsRowsRead()
    {
        ScratchDatabase s;
        for (int i = 1; i <= 3; ++i)
            s.exec(QStringLiteral("insert into item (id, qty) values (%1, 1)").arg(i));
        // ID 9 sorts last and has qty 0, so only the fourth row to be fetched fails.
        s.exec(QStringLiteral("insert into item (id, qty) values (9, 0)"));
        db::Transaction tr(s.connection());
        db::Dataset ds(tr);
        ds.setSelectSql(QStringLiteral("select id, 100 / qty as share from item order by id"));
        QSignalSpy fetched(&ds, &db::Dataset::rowsFetched);
        // open fetches the first row; fetchAll then gets IDs 2 and 3 before row 9 throws.
        ds.open();
        QVERIFY_THROWS_EXCEPTION(db::Error, ds.fetchAll());
        QVERIFY(ds.isActive());
        QCOMPARE(ds.recordCount(), 3);
        // After the failure the cursor counts as exhausted: allFetched is true and fetchMore
        // brings nothing.
        QVERIFY(ds.allFetched());
        QCOMPARE(fetched.count(), 1); // the views hear of the two rows that came
        QCOMPARE(fetched.at(0).at(0).toInt(), 1);
        QCOMPARE(fetched.at(0).at(1).toInt(), 2);
        QCOMPARE(ds.fetchMore(10), 0);
    }

    // The refresh statement re-reads a posted row whatever the select holds
    // after its tables: conditions, order, a row limit, parameters, an
    // alias, a join. The trigger-derived AMOUNT and the joined LABEL show.
    void postRereadsRowOfAnySelect_data()
    {
        QTest::addColumn<QString>("select");
        QTest::addColumn<QString>("label"); // of the joined unit; empty without join

        // Each select is handed to setTable, so the re-read after post must work whatever text
        // follows the table name.
        QTest::newRow("plain") << "select * from item"
                               << "";
        QTest::newRow("where") << "select * from item where id > 0"
                               << "";
        QTest::newRow("order") << "select * from item order by name"
                               << "";
        QTest::newRow("where and order, lower case, line breaks")
            << "select *\nfrom item\nwhere qty >= 0 or qty is null\norder by id desc"
            << "";
        QTest::newRow("rows") << "select * from item order by id rows 10"
                              << "";
        QTest::newRow("parameter") << "select * from item where code = :CODE"
                                   << "";
        // The subquery's where must not be taken for the outer select's condition.
        QTest::newRow("where inside a column")
            << "select item.*, (select count(*) from item i2 where i2.id <> 7) as others "
               "from item"
            << "";
        QTest::newRow("alias") << "select i.* from item i where i.id > 0 order by i.id"
                               << "";
        QTest::newRow("alias with as") << "select x.* from item as x order by x.id"
                                       << "";
        // Unit 2 matches the qty of 2 set before post, so the re-read row must show the joined
        // label.
        QTest::newRow("join")
            << "select item.*, unit.label from item left join unit on (unit.id = item.qty) "
               "where item.id > 0 order by item.id"
            << "iki";
        // The comments hide a where and an order by that must not count; the real where follows
        // the line comment.
        QTest::newRow("comment with a where")
            << "select * from item /* where nothing */ -- order by\nwhere id > 0"
            << "";
        // The re-read must still work when the select ends inside a line comment.
        QTest::newRow("line comment at the end") << "select * from item -- every row"
                                                 << "";
    }

    void postRereadsRowOfAnySelect()
    {
        QFETCH(QString, select);
        QFETCH(QString, label);

        ScratchDatabase s;
        // The UNIT table is used only by the join row; the other selects ignore it.
        s.exec(QStringLiteral("CREATE TABLE UNIT (ID INTEGER NOT NULL PRIMARY KEY, LABEL "
                              "VARCHAR(20))"));
        s.exec(QStringLiteral("insert into unit (id, label) values (2, 'iki')"));
        // Row 1 has code K, so the parameter row's select finds it.
        s.exec(QStringLiteral("insert into item (id, qty, price, code) values (1, 1, 1, 'K')"));
        db::Transaction tr(s.connection());
        db::Dataset ds(tr);
        ds.setTable(QStringLiteral("ITEM"), ItemColumns, select, QStringLiteral("GEN_ITEM_ID"));
        // Only the parameter row needs :CODE, and it is set before open.
        if (select.contains(QLatin1String(":CODE")))
            ds.setParam(QStringLiteral("CODE"), QStringLiteral("K"));
        ds.open();
        QVERIFY(ds.locate("ID", 1));
        // Setting QTY starts an edit of row 1; post reads AMOUNT back as 2 × 3 = 6.
        ds.field("QTY").setValue(2);
        ds.field("PRICE").setValue(3);
        ds.post();
        QCOMPARE(ds.field("AMOUNT").asDecimal(), Decimal(6, 0));
        if (!label.isEmpty())
            QCOMPARE(ds.field("LABEL").asString(), label);

        // The appended row has code K, so it also satisfies the parameter row's select; AMOUNT is
        // 2 × 5 = 10.
        ds.append();
        ds.field("QTY").setValue(2);
        ds.field("PRICE").setValue(5);
        ds.field("CODE").setValue(QStringLiteral("K"));
        ds.post();
        QCOMPARE(ds.field("AMOUNT").asDecimal(), Decimal(10, 0));
        if (!label.isEmpty())
            QCOMPARE(ds.field("LABEL").asString(), label);
    }

    // A parameter name that the statement does not have is an error, for a
    // dataset as for a query, and at the same moments.
    void unknownParameterThrows_data()
    {
        QTest::addColumn<bool>("dataset");
        QTest::addColumn<bool>("prepared"); // statement prepared before the name is given

        QTest::newRow("dataset, before it opens") << true << false;
        QTest::newRow("dataset, once prepared") << true << true;
        QTest::newRow("query, before it is prepared") << false << false;
        QTest::newRow("query, once prepared") << false << true;
    }

    void unknownParameterThrows()
    {
        QFETCH(bool, dataset);
        QFETCH(bool, prepared);

        ScratchDatabase s;
        s.exec(QStringLiteral("insert into item (id, name) values (1, 'a')"));
        db::Transaction tr(s.connection());
        const QString sql = QStringLiteral("select * from item where name = :NAME");
        // Every path must produce this same message, which names the unknown parameter as it was
        // given.
        auto check = [](const db::Error& e) {
            QCOMPARE(e.message(), QStringLiteral("Parametre bulunamadı: NAMEX"));
        };
        if (dataset) {
            db::Dataset ds(tr);
            ds.setSelectSql(sql);
            // The lower-case name matches :NAME, so only NAMEX is unknown.
            ds.setParam(QStringLiteral("name"), QStringLiteral("a"));
            if (prepared) {
                // Opening and closing prepares the statement, so the unknown name is caught at
                // setParam itself.
                ds.open();
                ds.close();
                try {
                    ds.setParam(QStringLiteral("NAMEX"), 1);
                    QFAIL("no error");
                } catch (const db::Error& e) {
                    check(e);
                }
            } else {
                // Before preparation setParam accepts the unknown name, and open throws instead,
                // leaving the dataset closed.
                ds.setParam(QStringLiteral("NAMEX"), 1);
                try {
                    ds.open();
                    QFAIL("no error");
                } catch (const db::Error& e) {
                    check(e);
                }
                QVERIFY(!ds.isActive());
            }
        } else {
            db::Query q(tr, sql);
            q.setParam(QStringLiteral("name"), QStringLiteral("a"));
            if (prepared) {
                // After prepare the parameter list is known, so setParam throws at once.
                q.prepare();
                try {
                    q.setParam(QStringLiteral("NAMEX"), 1);
                    QFAIL("no error");
                } catch (const db::Error& e) {
                    check(e);
                }
            } else {
                // Unprepared, the name is not checked until execute prepares the statement.
                q.setParam(QStringLiteral("NAMEX"), 1);
                try {
                    q.execute();
                    QFAIL("no error");
                } catch (const db::Error& e) {
                    check(e);
                }
            }
        }
    }

    // One rule for whole numbers, the one of core::Decimal: cut toward zero.
    void wholeNumbersAreCutTowardZero_data()
    {
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<qint64>("expected");
        QTest::addColumn<bool>("truth"); // any number but zero is true

        // 1e30 lies far beyond qint64, so asInt64 must saturate at INT64_MAX.
        const QVariant big(1e30);
        QTest::newRow("decimal 2.5") << QVariant::fromValue(Decimal(25, 1)) << qint64(2) << true;
        QTest::newRow("decimal 2.9999")
            << QVariant::fromValue(Decimal(29999, 4)) << qint64(2) << true;
        QTest::newRow("decimal -2.5") << QVariant::fromValue(Decimal(-25, 1)) << qint64(-2) << true;
        // -0.6 cuts to 0, yet asBool reports true because the value itself is not zero.
        QTest::newRow("decimal -0.6") << QVariant::fromValue(Decimal(-6, 1)) << qint64(0) << true;
        QTest::newRow("double 2.7") << QVariant(2.7) << qint64(2) << true;
        QTest::newRow("double -2.7") << QVariant(-2.7) << qint64(-2) << true;
        QTest::newRow("double 0.4") << QVariant(0.4) << qint64(0) << true;
        QTest::newRow("double beyond the range") << big << qint64(INT64_MAX) << true;
        QTest::newRow("text 3.9") << QVariant(QStringLiteral("3.9")) << qint64(3) << true;
        QTest::newRow("text -3.9") << QVariant(QStringLiteral("-3.9")) << qint64(-3) << true;
        // Text is parsed as a number, so "0.0" reads as false although the text is not empty.
        QTest::newRow("text 0.0") << QVariant(QStringLiteral("0.0")) << qint64(0) << false;
        QTest::newRow("integer") << QVariant(qlonglong(7)) << qint64(7) << true;
        // Null reads as 0 and false.
        QTest::newRow("null") << QVariant() << qint64(0) << false;
    }

    void wholeNumbersAreCutTowardZero()
    {
        QFETCH(QVariant, value);
        QFETCH(qint64, expected);
        QFETCH(bool, truth);
        const db::Value v(value);
        QCOMPARE(v.asInt64(), expected);
        // For decimals the result must also agree with Decimal::toInt64.
        if (value.typeId() == qMetaTypeId<Decimal>())
            QCOMPARE(v.asInt64(), value.value<Decimal>().toInt64());
        QCOMPARE(v.asBool(), truth);
    }

    void wholeNumbersReadFromColumnsAreCut()
    {
        ScratchDatabase s;
        // qty 2.5 and price -1.75 are read as decimals and cut to 2 and -1; the double 2.9 cuts to
        // 2.
        s.exec(QStringLiteral("insert into item (id, qty, price) values (1, 2.5, -1.75)"));
        db::Transaction tr(s.connection());
        db::Query q(tr, QStringLiteral("select qty, price, cast(2.9 as double precision) as d "
                                       "from item"));
        q.execute();
        QCOMPARE(q.field("QTY").asInt64(), 2);
        QCOMPARE(q.field("PRICE").asInt(), -1);
        QCOMPARE(q.field("D").asInt(), 2);
    }

    void refusedParameterValueIsNamedInTurkish()
    {
        ScratchDatabase s;
        db::Transaction tr(s.connection());
        try {
            // The text cannot be converted for the numeric column, and the error message quotes
            // the refused value.
            db::execSql(tr, QStringLiteral("update item set qty = :Q"), {{"Q", "on iki"}});
            QFAIL("no error");
        } catch (const db::Error& e) {
            QCOMPARE(e.message(),
                     QStringLiteral("Parametre değeri sayı türüne çevrilemedi: \"on iki\""));
        }
    }

    void replacedSelectWithParameters()
    {
        ScratchDatabase s;
        s.exec(QStringLiteral("insert into item (id, name) values (1, 'a')"));
        s.exec(QStringLiteral("insert into item (id, name) values (2, 'b')"));
        db::Transaction tr(s.connection());
        auto ds = itemDataset(tr);
        ds->open();
        // The comma expression runs fetchAll before recordCount is read.
        QCOMPARE((ds->fetchAll(), ds->recordCount()), 2);
        // The dataset is closed first, then its select and parameter are replaced.
        ds->close();
        ds->setSelectSql(QStringLiteral("select * from item where name = :N"));
        ds->setParam(QStringLiteral("N"), QStringLiteral("b"));
        ds->open();
        QCOMPARE(ds->field("ID").asInt(), 2);
        // The modifying statements are still the table's.
        ds->field("NAME").setValue(QStringLiteral("c"));
        ds->post();
        // The held row shows the new name although it no longer matches the condition name = 'b'.
        QCOMPARE(ds->field("NAME").asString(), QStringLiteral("c"));
    }
};

// QTEST_GUILESS_MAIN supplies main with a QCoreApplication and no GUI; the moc include provides
// the code that Q_OBJECT needs for the slots.
QTEST_GUILESS_MAIN(TestDbLayer)
#include "test_db_layer.moc"
