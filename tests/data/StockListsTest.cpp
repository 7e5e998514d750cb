// The statements of the movement list and the on-hand list, as the rows
// they return from one small shop, and the work of the movement entry on
// the shared movement dataset.
//
// Each search case also runs the statement the lists were first written
// with (texts and dates written into the statement, the movements summed by
// a grouped outer join, the products joined from the movements): the tuned
// statements must return exactly its rows, in its order.

#include "data/DataModules.h"
#include "data/MovementSearch.h"
#include "data/OnHandSearch.h"
#include "data/StockMovement.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "tests/support/TestInstallation.h"

#include <QTest>

using testsupport::TestInstallation;
using Database = TestInstallation::Database;
using Situation = data::OnHandSearch::Situation;

namespace {

// The shop:
//
//   products  name      barcode   category   minimum  maximum
//   1         Çay       CAY-1     Gıda       5        20
//   2         Şeker     869100    Gıda       2        10
//   3         Sabun     8691001   Temizlik   -        -
//   4         Deterjan  DET       Temizlik   0        0
//   5         Kibrit Küçük  KBR   -          3        3
//
//   movements  product  direction  quantity  date        origin  user            document
//   1          Çay      in         10        01.03.2024  (1)     -               A-1
//   2          Çay      out        3         05.03.2024  2       Ali Veli        000011
//   3          Şeker    in         2         10.03.2024  (1)     -               a-2
//   4          Şeker    out        4         31.03.2024  2       Ali Veli        000012
//   5          Sabun    in         1         01.04.2024  2       Mehmet O'Neil   000013
//   6          Kibrit K in         3         29.02.2024  (1)     -               -
//   7          (99)     out        1         05.03.2024  (1)     -               B-7
//
// (1): left empty, the database makes it 1. Product 99 was deleted.
const QStringList Shop = {
    QStringLiteral("insert into kategori (id, kategori) values (1, 'Gıda')"),
    QStringLiteral("insert into kategori (id, kategori) values (2, 'Temizlik')"),
    QStringLiteral("insert into stok (id, stok_adi, barkod, birim, kategori_id, \"MINIMUM\", "
                   "maksimum) values (1, 'Çay', 'CAY-1', 'Paket', 1, 5, 20)"),
    QStringLiteral("insert into stok (id, stok_adi, barkod, birim, kategori_id, \"MINIMUM\", "
                   "maksimum) values (2, 'Şeker', '869100', 'Kilo', 1, 2, 10)"),
    QStringLiteral("insert into stok (id, stok_adi, barkod, birim, kategori_id) values "
                   "(3, 'Sabun', '8691001', 'Adet', 2)"),
    QStringLiteral("insert into stok (id, stok_adi, barkod, birim, kategori_id, \"MINIMUM\", "
                   "maksimum) values (4, 'Deterjan', 'DET', 'Adet', 2, 0, 0)"),
    QStringLiteral("insert into stok (id, stok_adi, barkod, birim, \"MINIMUM\", maksimum) "
                   "values (5, 'Kibrit Küçük', 'KBR', 'Adet', 3, 3)"),
    QStringLiteral("set generator gen_stok_id to 5"),
    QStringLiteral("insert into stok_hareket (id, stok_id, giris_cikis, miktar, fiyat, tarih, "
                   "saat, evrak_no) values (1, 1, 1, 10, 2, '2024-03-01', '09:00:00', 'A-1')"),
    QStringLiteral("insert into stok_hareket (id, stok_id, giris_cikis, miktar, fiyat, tarih, "
                   "saat, evrak_no, islem_yeri, kullanici) values (2, 1, 2, 3, 3, '2024-03-05', "
                   "'10:00:00', '000011', 2, 'Ali Veli')"),
    QStringLiteral("insert into stok_hareket (id, stok_id, giris_cikis, miktar, fiyat, tarih, "
                   "saat, evrak_no) values (3, 2, 1, 2, 20, '2024-03-10', '11:00:00', 'a-2')"),
    QStringLiteral("insert into stok_hareket (id, stok_id, giris_cikis, miktar, fiyat, tarih, "
                   "saat, evrak_no, islem_yeri, kullanici) values (4, 2, 2, 4, 25, '2024-03-31', "
                   "'23:59:59', '000012', 2, 'Ali Veli')"),
    QStringLiteral("insert into stok_hareket (id, stok_id, giris_cikis, miktar, fiyat, tarih, "
                   "saat, evrak_no, islem_yeri, kullanici) values (5, 3, 1, 1, 8, '2024-04-01', "
                   "'00:00:00', '000013', 2, 'Mehmet O''Neil')"),
    QStringLiteral("insert into stok_hareket (id, stok_id, giris_cikis, miktar, fiyat, tarih, "
                   "saat) values (6, 5, 1, 3, 1, '2024-02-29', '08:00:00')"),
    QStringLiteral("insert into stok_hareket (id, stok_id, giris_cikis, miktar, fiyat, tarih, "
                   "saat, evrak_no) values (7, 99, 2, 1, 1, '2024-03-05', '12:00:00', 'B-7')"),
    QStringLiteral("set generator gen_stok_hareket_id to 7"),
};

// A text inside quotes, as the first statements wrote it.
QString quoted(const QString& text)
{
    // Doubles each single quote, for example Mehmet O'Neil becomes 'Mehmet O''Neil'.
    return QStringLiteral("'") + QString(text).replace(u'\'', QStringLiteral("''")) +
           QStringLiteral("'");
}
// Upper-cases only ASCII a to z and keeps every other character as typed, then wraps the text in
// %…% and quotes. For example, "kibrit küçük" becomes '%KIBRIT KüçüK%'. A typed % or _ stays a
// LIKE wildcard.
QString pattern(const QString& typed)
{
    QString upper;
    for (QChar c : typed)
        upper += (c >= u'a' && c <= u'z') ? c.toUpper() : c;
    return quoted(QStringLiteral("%") + upper + QStringLiteral("%"));
}
// For example, 5 March 2024 becomes '05.03.2024'.
QString dateText(const QDate& d)
{
    return quoted(d.toString(QStringLiteral("dd.MM.yyyy")));
}

// The movement list's statement as first written.
QString joinedMovements(const data::MovementSearch& s)
{
    // The left outer joins keep movement 7, whose product 99 no longer exists, with empty product
    // columns.
    QString sql = QStringLiteral(
        "SELECT stok_hareket.*, stok.stok_adi, stok.barkod,stok.birim,kategori.kategori "
        "from stok_hareket left outer join stok on (stok_hareket.stok_id = stok.id)"
        "left outer join kategori on (stok.kategori_id = kategori.id) ");
    // The first condition gets " where " and every later one " and "; with no filter, no where
    // clause is added.
    QString separator = QStringLiteral(" where ");
    auto add = [&](const QString& c) {
        sql += separator + c;
        separator = QStringLiteral(" and ");
    };
    // The pattern follows LIKE with no space, for example LIKE'%A-%'.
    if (!s.documentNumber.isEmpty())
        add(QStringLiteral("upper(evrak_no) LIKE") + pattern(s.documentNumber));
    // hasPeriod holds only when both dates are set, which the single-date cases rely on.
    if (s.hasPeriod())
        add(QStringLiteral("tarih between ") + dateText(s.from) + QStringLiteral(" and ") +
            dateText(s.to));
    // Direction and origin are QVariants, written into the statement as plain numbers when set.
    if (s.direction.isValid())
        add(QStringLiteral("stok_hareket.giris_cikis = ") + s.direction.toString());
    if (s.origin.isValid())
        add(QStringLiteral("stok_hareket.islem_yeri = ") + s.origin.toString());
    if (!s.user.isEmpty())
        add(QStringLiteral("stok_hareket.KULLANICI = ") + quoted(s.user));
    if (!s.barcode.isEmpty())
        add(QStringLiteral("upper(barkod) LIKE") + pattern(s.barcode));
    if (!s.name.isEmpty())
        add(QStringLiteral("upper(stok_adi) LIKE") + pattern(s.name));
    if (s.category.isValid())
        add(QStringLiteral("kategori_id = ") + s.category.toString());
    // Ordering by movement id gives the order in which the tuned statement's result is compared.
    return sql + QStringLiteral(" order by stok_hareket.id");
}

// The on-hand statement as first written.
QString groupedOnHand(const data::OnHandSearch& s)
{
    // Starting from stok with a left join lists products that have no movement; coalesce turns
    // their null sums into 0.
    QString sql = QStringLiteral(
        "SELECT stok.id, stok.barkod, stok_adi, stok.birim, stok.alis_fiyat, stok.satis_fiyat, "
        "kategori.kategori, coalesce(sum(stok_hareket.giris),0) tgiris, "
        "coalesce(sum(stok_hareket.cikis),0) tcikis, "
        "coalesce(sum(stok_hareket.giris-stok_hareket.cikis),0) mevcut from stok "
        "left outer join stok_hareket on (stok.id = stok_hareket.stok_id) "
        "left outer join kategori on (stok.kategori_id = kategori.id) ");
    QString separator = QStringLiteral(" where ");
    auto add = [&](const QString& c) {
        sql += separator + c;
        separator = QStringLiteral(" and ");
    };
    if (!s.barcode.isEmpty())
        add(QStringLiteral("upper(BARKOD) LIKE") + pattern(s.barcode));
    if (!s.name.isEmpty())
        add(QStringLiteral("upper(stok_adi) LIKE") + pattern(s.name));
    if (s.category.isValid())
        add(QStringLiteral("stok.KATEGORI_ID = ") + s.category.toString());
    // The period condition on STOK_HAREKET.tarih also drops the null-joined row of a product with
    // no movement in the period.
    if (s.hasPeriod())
        add(QStringLiteral("STOK_HAREKET.tarih between ") + dateText(s.from) +
            QStringLiteral(" and ") + dateText(s.to));
    // stok.minimum and stok.maksimum are grouped so that HAVING can compare the sum with them.
    sql += QStringLiteral(" group by stok.id, stok.barkod,stok_adi, stok.birim,stok.alis_fiyat, "
                          "stok.satis_fiyat,kategori.kategori,stok.minimum,stok.maksimum ");
    // The HAVING test is on in − out. With an empty minimum or maximum, the comparison is with
    // null and never true, so Sabun never counts as at minimum.
    const QString sum =
        QStringLiteral(" HAVING  coalesce(sum(STOK_HAREKET.giris-STOK_HAREKET.cikis),0) ");
    switch (s.situation) {
    case Situation::All:
        break;
    case Situation::InStock:
        sql += sum + QStringLiteral(">0 ");
        break;
    case Situation::AtMinimum:
        // For example, Kibrit 3 ≤ 3, Deterjan 0 ≤ 0 and Şeker −2 ≤ 2 qualify, while Çay 7 ≤ 5 does
        // not.
        sql += sum + QStringLiteral("<= stok.minimum ");
        break;
    case Situation::AtMaximum:
        sql += sum + QStringLiteral(">= stok.maksimum ");
        break;
    case Situation::Negative:
        sql += sum + QStringLiteral("<0 ");
        break;
    case Situation::Zero:
        sql += sum + QStringLiteral("=0 ");
        break;
    }
    // The expected rows put Çay and Şeker after Sabun in this order.
    return sql + QStringLiteral(" order by stok_adi  ");
}

// Rows as "column=value" texts, for comparing two statements and for
// reading a failure.
QStringList rowsOf(db::Dataset& ds, const QStringList& columns)
{
    // Opens the dataset, fetches every row and reads each column by name, then closes it. Decimals
    // are formatted with their own toString (for example 7.0000), other values with
    // QVariant::toString, and the cells of a row are joined by '|'.
    ds.open();
    ds.fetchAll();
    QStringList out;
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList cells;
        for (const QString& c : columns) {
            const QVariant v = ds.valueAt(r, ds.fieldIndex(c));
            cells << (v.metaType() == QMetaType::fromType<core::Decimal>()
                          ? v.value<core::Decimal>().toString()
                          : v.toString());
        }
        out << cells.join(u'|');
    }
    ds.close();
    return out;
}

} // namespace

// Needed so that addColumn and QFETCH can carry the two search types.
Q_DECLARE_METATYPE(data::MovementSearch)
Q_DECLARE_METATYPE(data::OnHandSearch)

class StockListsTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestInstallation> inst;
    std::unique_ptr<data::DataModules> modules;

    data::ShopData& shop() { return modules->shop(); }

    // A fresh dataset on the shop's list transaction. With first set, it runs the statement text
    // written by the helpers; otherwise the search fills the dataset itself through applyTo.
    QStringList movementIds(const data::MovementSearch& s, bool first)
    {
        db::Dataset ds(shop().listTransaction);
        if (first)
            ds.setSelectSql(joinedMovements(s));
        else
            s.applyTo(ds);
        return rowsOf(ds, {QStringLiteral("ID")});
    }
    // Same as movementIds, returning name, in, out and on hand for each product.
    QStringList onHand(const data::OnHandSearch& s, bool first)
    {
        db::Dataset ds(shop().listTransaction);
        if (first)
            ds.setSelectSql(groupedOnHand(s));
        else
            s.applyTo(ds);
        return rowsOf(ds, {QStringLiteral("STOK_ADI"), QStringLiteral("TGIRIS"),
                           QStringLiteral("TCIKIS"), QStringLiteral("MEVCUT")});
    }
    // Counts through the installation's own connection, not through the shop's transactions.
    qlonglong count(const QString& sql) { return inst->scalar(Database::Data, sql).toLongLong(); }

private slots:
    void init()
    {
        inst = std::make_unique<TestInstallation>();
        QVERIFY2(inst->isValid(), qPrintable(inst->errorString()));
        // The shop rows are inserted before the modules connect and start their transactions.
        inst->execAll(Database::Data, Shop);
        modules = std::make_unique<data::DataModules>();
        shop().connectTo(inst->dataDatabasePath(), QStringLiteral("SYSDBA"),
                         testsupport::TestInstallation::dbPassword());
        shop().startTransactions();
    }
    void cleanup()
    {
        modules.reset();
        inst.reset();
    }

    void movementList_data()
    {
        QTest::addColumn<data::MovementSearch>("search");
        QTest::addColumn<QStringList>("ids");
        // fill sets the search fields for one case, and the expected ids may be listed in any
        // order because the test sorts them.
        auto row = [](const char* name, auto fill, QStringList ids) {
            data::MovementSearch s;
            fill(s);
            QTest::newRow(name) << s << ids;
        };
        using S = data::MovementSearch;
        row("no filter", [](S&) {}, {"1", "2", "3", "4", "5", "6", "7"});
        // Direction 2 is out, as in the giris_cikis values of the shop rows.
        row("out", [](S& s) { s.direction = 2; }, {"2", "4", "7"});
        row("quick sale", [](S& s) { s.origin = 2; }, {"2", "4", "5"});
        // These rows were inserted without an origin, and the database filled in 1.
        row("manual entries got origin 1", [](S& s) { s.origin = 1; }, {"1", "3", "6", "7"});
        // The comma operator sets both fields in one statement.
        row("out and quick sale", [](S& s) { s.direction = 2, s.origin = 2; }, {"2", "4"});
        // Upper-casing "a-" to A- matches both A-1 and a-2.
        row("document part in lower case", [](S& s) { s.documentNumber = QStringLiteral("a-"); },
            {"1", "3"});
        row("only the first date: no period", [](S& s) { s.from = QDate(2024, 3, 5); },
            {"1", "2", "3", "4", "5", "6", "7"});
        row("only the last date: no period", [](S& s) { s.to = QDate(2024, 3, 5); },
            {"1", "2", "3", "4", "5", "6", "7"});
        // Movement 7 of the deleted product is listed too.
        row("one day", [](S& s) { s.from = s.to = QDate(2024, 3, 5); }, {"2", "7"});
        // Movement 4 at 23:59:59 on 31.03 is included; movement 6 on 29.02 and movement 5 on 01.04
        // are not.
        row("a month, both ends included",
            [](S& s) {
                s.from = QDate(2024, 3, 1);
                s.to = QDate(2024, 3, 31);
            },
            {"1", "2", "3", "4", "7"});
        row("a user", [](S& s) { s.user = QStringLiteral("Ali Veli"); }, {"2", "4"});
        row("a quote in the user's name", [](S& s) { s.user = QStringLiteral("Mehmet O'Neil"); },
            {"5"});
        // 869100 is also part of Sabun's 8691001, so Sabun's movement 5 appears beside Şeker's 3
        // and 4.
        row("a barcode inside another", [](S& s) { s.barcode = QStringLiteral("869100"); },
            {"3", "4", "5"});
        row("barcode and name, as the on-hand list fills them",
            [](S& s) {
                s.barcode = QStringLiteral("869100");
                s.name = QStringLiteral("Sabun");
            },
            {"5"});
        row("a whole barcode typed in lower case",
            [](S& s) { s.barcode = QStringLiteral("cay-1"); }, {"1", "2"});
        row("a part in the middle of a barcode", [](S& s) { s.barcode = QStringLiteral("AY-"); },
            {"1", "2"});
        // The trailing blank is searched as well, so KBR does not match.
        row("a whole barcode with a blank after it",
            [](S& s) { s.barcode = QStringLiteral("KBR "); }, {});
        row("name in lower ASCII", [](S& s) { s.name = QStringLiteral("sab"); }, {"5"});
        row("a category", [](S& s) { s.category = 1; }, {"1", "2", "3", "4"});
        // Of the Gıda movements, only 3 (10.03) and 4 (31.03) fall on or after 06.03.
        row("category and period",
            [](S& s) {
                s.category = 1;
                s.from = QDate(2024, 3, 6);
                s.to = QDate(2024, 12, 31);
            },
            {"3", "4"});
        // No document number contains a literal %, so the tuned statement returns nothing.
        row("a percent sign is a percent sign",
            [](S& s) { s.documentNumber = QStringLiteral("%"); }, {});
        // With both the barcode and the full name, only Kibrit Küçük's movement 6 matches.
        row("a product's own name with a lower-case Turkish letter",
            [](S& s) {
                s.barcode = QStringLiteral("KBR");
                s.name = QStringLiteral("Kibrit Küçük");
            },
            {"6"});
        // The typed ü and ç stay lower case in the pattern, and nothing matches.
        row("a lower-case Turkish letter typed is searched as typed",
            [](S& s) { s.name = QStringLiteral("kibrit küçük"); }, {});
    }
    void movementList()
    {
        QFETCH(data::MovementSearch, search);
        QFETCH(QStringList, ids);
        // The tuned statement's ids must equal the expected ones sorted as strings, which here is
        // also numeric order because every id is one digit.
        QStringList got = movementIds(search, false);
        QStringList want = ids;
        std::sort(want.begin(), want.end());
        QCOMPARE(got, want);
        // The rows of the statement as first written, in its order. It has
        // no escape for "%", and it misses a product's own name when the
        // database upper-cases a letter of it that the search text keeps:
        // those cases stand alone.
        const bool ownName = search.name == QStringLiteral("Kibrit Küçük");
        // For every other case, the tuned rows must match the original statement's rows exactly,
        // in the same order.
        if (search.documentNumber != QStringLiteral("%") && !ownName)
            QCOMPARE(got, movementIds(search, true));
        if (ownName)
            QCOMPARE(movementIds(search, true), QStringList());
    }

    void onHandList_data()
    {
        QTest::addColumn<data::OnHandSearch>("search");
        // Each expected row is name|in|out|on hand, with sums shown to four decimals.
        QTest::addColumn<QStringList>("rows"); // name|in|out|on hand, in order
        auto row = [](const char* name, auto fill, QStringList rows) {
            data::OnHandSearch s;
            fill(s);
            QTest::newRow(name) << s << rows;
        };
        using S = data::OnHandSearch;
        const QString deterjan = QStringLiteral("Deterjan|0.0000|0.0000|0.0000");
        const QString kibrit = QStringLiteral("Kibrit Küçük|3.0000|0.0000|3.0000");
        const QString sabun = QStringLiteral("Sabun|1.0000|0.0000|1.0000");
        const QString cay = QStringLiteral("Çay|10.0000|3.0000|7.0000");
        const QString seker = QStringLiteral("Şeker|2.0000|4.0000|-2.0000");
        // Deterjan has no movement and shows zeros from coalesce.
        row("every product, without movements too, by name", [](S&) {},
            {deterjan, kibrit, sabun, cay, seker});
        // Only products whose on-hand total is above zero: Kibrit 3, Sabun 1 and Çay 7.
        row("in stock", [](S& s) { s.situation = Situation::InStock; }, {kibrit, sabun, cay});
        row("at minimum: equal counts, an empty minimum never",
            [](S& s) { s.situation = Situation::AtMinimum; }, {deterjan, kibrit, seker});
        // Deterjan 0 ≥ 0 and Kibrit 3 ≥ 3 qualify; Çay 7 ≥ 20 and Şeker −2 ≥ 10 do not.
        row("at maximum", [](S& s) { s.situation = Situation::AtMaximum; }, {deterjan, kibrit});
        // Şeker has 2 in and 4 out, so its total is −2.
        row("negative: out more than in", [](S& s) { s.situation = Situation::Negative; }, {seker});
        row("zero", [](S& s) { s.situation = Situation::Zero; }, {deterjan});
        row("a category", [](S& s) { s.category = 1; }, {cay, seker});
        row("a barcode inside another", [](S& s) { s.barcode = QStringLiteral("869100"); },
            {sabun, seker});
        // E is found in DETERJAN and ŞEKER and in no other name.
        row("a name part in lower ASCII", [](S& s) { s.name = QStringLiteral("e"); },
            {deterjan, seker});
        // In March, Çay has 10 in and 3 out and Şeker 2 in and 4 out; Kibrit (29.02) and Sabun
        // (01.04) have no March movement.
        row("a month: only its movements, only products with one",
            [](S& s) {
                s.from = QDate(2024, 3, 1);
                s.to = QDate(2024, 3, 31);
            },
            {cay, seker});
        // On 05.03 only Çay's 3 out counts; movement 7 on the same day has no product, so it has
        // no row.
        row("one day: the change within it", [](S& s) { s.from = s.to = QDate(2024, 3, 5); },
            {QStringLiteral("Çay|0.0000|3.0000|-3.0000")});
        // Deterjan's overall total is 0, but it has no movement on that day, so Zero finds
        // nothing.
        row("a period without a product's movements drops it, whatever the situation",
            [](S& s) {
                s.from = s.to = QDate(2024, 3, 5);
                s.situation = Situation::Zero;
            },
            {});
        row("period and negative",
            [](S& s) {
                s.from = s.to = QDate(2024, 3, 5);
                s.situation = Situation::Negative;
            },
            {QStringLiteral("Çay|0.0000|3.0000|-3.0000")});
        row("only one date: no period", [](S& s) { s.from = QDate(2024, 3, 5); },
            {deterjan, kibrit, sabun, cay, seker});
    }
    void onHandList()
    {
        QFETCH(data::OnHandSearch, search);
        QFETCH(QStringList, rows);
        const QStringList got = onHand(search, false);
        // Rows must match in content and order, and the original grouped statement must give the
        // same rows.
        QCOMPARE(got, rows);
        QCOMPARE(got, onHand(search, true));
    }

    // A deleted movement is gone from the sums at the next search.
    void deletedMovementChangesOnHand()
    {
        data::OnHandSearch negative;
        negative.situation = Situation::Negative;
        // Şeker is the only negative product, at −2.
        QCOMPARE(onHand(negative, false).size(), 1);
        // The delete runs on the installation's connection; the next search opens a new dataset
        // and sees it.
        inst->exec(Database::Data, QStringLiteral("delete from stok_hareket where id = 4"));
        QCOMPARE(onHand(negative, false), QStringList());
        data::OnHandSearch all;
        // Without movement 4, Şeker has 2 in, 0 out and 2 on hand.
        QVERIFY(onHand(all, false).contains(QStringLiteral("Şeker|2.0000|0.0000|2.0000")));
    }

    void labelCount_data()
    {
        QTest::addColumn<QString>("quantity"); // empty: none
        // The quantity becomes a label count by rounding to the nearest whole number, with halves
        // going to the even neighbour: 2.5 to 2, 3.5 to 4, −2.5 to −2.
        QTest::addColumn<qint64>("labels");
        QTest::newRow("2.5 to the even 2") << "2.5" << qint64(2);
        QTest::newRow("3.5 to the even 4") << "3.5" << qint64(4);
        QTest::newRow("0.5 to 0") << "0.5" << qint64(0);
        QTest::newRow("just below a half") << "3.4999" << qint64(3);
        QTest::newRow("just above a half") << "2.5001" << qint64(3);
        QTest::newRow("whole") << "7" << qint64(7);
        QTest::newRow("negative half") << "-2.5" << qint64(-2);
        QTest::newRow("negative") << "-3.6" << qint64(-4);
        QTest::newRow("empty") << "" << qint64(0);
    }
    void labelCount()
    {
        QFETCH(QString, quantity);
        QFETCH(qint64, labels);
        // An empty text is passed as no quantity and counts as 0 labels; any other text goes
        // through Decimal::parse.
        const auto q = quantity.isEmpty() ? std::nullopt : core::Decimal::parse(quantity);
        QCOMPARE(data::StockMovement::labelCount(q), labels);
    }

    // A manual stock-in: priced from the product, read back with its
    // product and amounts; rolled back, nothing remains.
    void newMovementThenDiscard()
    {
        // Purchase price 2.5 and sale price 4, so the direction of the movement decides which
        // price FIYAT takes.
        inst->exec(
            Database::Data,
            QStringLiteral("update stok set alis_fiyat = 2.5, satis_fiyat = 4 where id = 1"));
        const qlonglong before = count(QStringLiteral("select count(*) from stok_hareket"));
        // Opening a new movement for product 1 copies its barcode and unit, takes the purchase
        // price for an incoming movement and sets the origin to 1.
        QVERIFY(data::StockMovement::openNew(shop(), 1, data::StockMovement::Direction::In,
                                             QDate(2024, 5, 1), QTime(9, 30)));
        db::Dataset& ds = shop().movements;
        QCOMPARE(ds.field(QStringLiteral("BARKOD")).asString(), QStringLiteral("CAY-1"));
        QCOMPARE(ds.field(QStringLiteral("BIRIM")).asString(), QStringLiteral("Paket"));
        QCOMPARE(ds.field(QStringLiteral("FIYAT")).asDecimal().toString(),
                 QStringLiteral("2.500000"));
        QCOMPARE(ds.field(QStringLiteral("ISLEM_YERI")).asInt(), 1);
        ds.field(QStringLiteral("MIKTAR")).setValue(3);
        // Recalculating after MIKTAR = 3 gives TUTAR 3 × 2.5 = 7.500000 and GIRIS 3.0000.
        data::StockMovement::recalculate(shop());
        QCOMPARE(ds.field(QStringLiteral("TUTAR")).asDecimal().toString(),
                 QStringLiteral("7.500000"));
        QCOMPARE(ds.field(QStringLiteral("GIRIS")).asDecimal().toString(),
                 QStringLiteral("3.0000"));
        // Discard then close removes the pending row, so the count stays as before.
        data::StockMovement::discard(shop());
        data::StockMovement::close(shop());
        QCOMPARE(count(QStringLiteral("select count(*) from stok_hareket")), before);

        // Out takes the sale price.
        QVERIFY(data::StockMovement::openNew(shop(), 1, data::StockMovement::Direction::Out,
                                             QDate(2024, 5, 1), QTime(9, 30)));
        QCOMPARE(ds.field(QStringLiteral("FIYAT")).asDecimal().toString(),
                 QStringLiteral("4.000000"));
        data::StockMovement::discard(shop());
        data::StockMovement::close(shop());
        // Product 42 does not exist, so openNew returns false.
        QVERIFY(!data::StockMovement::openNew(shop(), 42, data::StockMovement::Direction::In,
                                              QDate(2024, 5, 1), QTime(9, 30)));
    }

    // The labels commit the movement with them: a later discard keeps both.
    void queueLabelsCommitsTheMovement()
    {
        QVERIFY(data::StockMovement::openNew(shop(), 2, data::StockMovement::Direction::In,
                                             QDate(2024, 5, 1), QTime(9, 30)));
        db::Dataset& ds = shop().movements;
        // 3.5 is set as a Decimal, which rounds to 4 labels.
        ds.field(QStringLiteral("MIKTAR"))
            .setValue(QVariant::fromValue(*core::Decimal::parse(QStringLiteral("3.5"))));
        data::StockMovement::recalculate(shop());
        // The key is read before queueLabels because the later check looks the saved row up by it.
        const qlonglong id = ds.field(QStringLiteral("ID")).asInt64();
        // Queueing the labels commits the movement, so the discard after it leaves both the
        // movement and the queue row in place.
        data::StockMovement::queueLabels(shop());
        data::StockMovement::discard(shop());
        data::StockMovement::close(shop());
        QCOMPARE(inst->scalar(Database::Data,
                              QStringLiteral("select miktar from stok_hareket where id = :I"),
                              {{QStringLiteral("I"), id}})
                     .value<core::Decimal>()
                     .toString(),
                 QStringLiteral("3.5000"));
        const auto queue = inst->rows(
            Database::Data, QStringLiteral("select stok_kart_id, basim_adedi from barkod"));
        QCOMPARE(queue.size(), 1);
        QCOMPARE(queue[0][0].toLongLong(), 2);
        // One queue row for product 2 with 4 labels, as 3.5 rounds to 4.
        QCOMPARE(queue[0][1].toLongLong(), 4);
    }

    // A copy carries every column but the key; the original stays.
    void copyCarriesEverythingButTheKey()
    {
        // Copying movement 5 gives the new row a key above 7, the value the generator was set to.
        QVERIFY(data::StockMovement::openCopy(shop(), 5));
        db::Dataset& ds = shop().movements;
        const qlonglong id = ds.field(QStringLiteral("ID")).asInt64();
        QVERIFY(id > 7);
        data::StockMovement::save(shop());
        data::StockMovement::close(shop());
        const QString columns = QStringLiteral(
            "stok_id, miktar, giris_cikis, tarih, saat, giris, cikis, fiyat, tutar, giris_tutar, "
            "cikis_tutar, evrak_no, islem_yeri, kullanici");
        const auto both =
            inst->rows(Database::Data,
                       QStringLiteral("select %1 from stok_hareket where id in (5, :I) order by id")
                           .arg(columns),
                       {{QStringLiteral("I"), id}});
        QCOMPARE(both.size(), 2);
        // Ordered by id, so the copy comes second; every listed column must equal the original's.
        QCOMPARE(both[1], both[0]);
        // Copying a movement id that does not exist returns false.
        QVERIFY(!data::StockMovement::openCopy(shop(), 999));
    }
};

QTEST_GUILESS_MAIN(StockListsTest)
#include "StockListsTest.moc"
