// The schema of the company database and of the template data database:
// shape, derived values, procedures and the rules the program relies on,
// checked on real databases of a fresh installation.

#include "db/Value.h"
#include "tests/support/TestInstallation.h"

#include <QTest>
#include <memory>

using testsupport::TestInstallation;
using Db = TestInstallation::Database;

namespace {

// A number read back, as plain text without trailing zero decimals; "null"
// for a null.
QString num(const QVariant& v)
{
    // A null is spelled out as the word "null", so an expected string can tell a null from a zero
    // or an empty text.
    if (v.isNull())
        return QStringLiteral("null");
    // Trailing zero decimals are dropped before comparing, so a stored 7.500000 reads as "7.5" and
    // 10.000000 as "10". The expected strings in these tests depend on that.
    return db::Value(v).asDecimal().normalized().toString();
}

// Returns the column as text, or "null" for a null. An empty string stays empty, so an empty text
// and a missing one compare differently.
QString text(const QVariant& v)
{
    return v.isNull() ? QStringLiteral("null") : db::Value(v).asString();
}

// Copies basket rows into the movements with no ID column. The database has to supply the key and
// the derived columns, and saleCopy and derivedAmount check what it supplies.
const QString copySale = QStringLiteral(
    "INSERT INTO STOK_HAREKET "
    "\n(STOK_ID,TARIH,SAAT,MIKTAR,TUTAR,FIYAT,EVRAK_NO,GIRIS_CIKIS,ISLEM_YERI,KULLANICI) \n"
    "SELECT \nSTOK_ID,TARIH,SAAT,MIKTAR,TUTAR,FIYAT,EVRAK_NO,GIRIS_CIKIS,ISLEM_YERI,KULLANICI "
    "\nFROM TMP_SATIS");

} // namespace

class SchemaTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void tables_data();
    void tables();
    void columnKinds();
    void generators();
    void templateSettingsRow();

    void basketAmount();
    void derivedAmount_data();
    void derivedAmount();
    void halfEnteredRows();
    void saleCopy();
    void manualMovement();
    void onHandList();
    void turkishOrder();
    void cashProcedures();
    void cashProceduresWithoutEarlierLines();
    void cashLineOrigin();
    void deleteProductInUse();
    void newRowsWithOnlyAKey();
    void turkishText_data();
    void turkishText();

private:
    // A new installation is created for each test function in init and dropped in cleanup, so no
    // test sees another test's rows or generator values.
    std::unique_ptr<TestInstallation> m_inst;
    // GEN_ID(name, 1) advances the generator and returns the new value. Each call uses up one key,
    // which saleCopy relies on when it expects the copied rows to follow the key this call
    // reserved.
    qint64 next(const QString& generator, Db which = Db::Data)
    {
        return m_inst
            ->scalar(which, QStringLiteral("SELECT GEN_ID(%1, 1) FROM RDB$DATABASE").arg(generator))
            .toLongLong();
    }
    // Income and expense are passed as text, and a null pointer becomes a SQL null. The kind is 1
    // when an income is given and 2 otherwise, and the document number is "E" followed by the ID.
    void insertCash(int id, const QVariant& date, const char* income, const char* expense);
};

void SchemaTest::init()
{
    // The installation is checked before any test body runs. An invalid one stops the test with
    // its error text.
    m_inst = std::make_unique<TestInstallation>();
    QVERIFY2(m_inst->isValid(), qPrintable(m_inst->errorString()));
}

void SchemaTest::cleanup()
{
    m_inst.reset();
}

void SchemaTest::tables_data()
{
    QTest::addColumn<int>("database");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("columns");

    // The data tables are checked on the template database, from which data databases start, and
    // not on this installation's data database.
    const int company = int(Db::Company);
    const int data = int(Db::Template);
    QTest::newRow("FIRMA_TANIM")
        << company << "FIRMA_TANIM"
        << "ID,FIRMA_KODU,UNVANI,ADRES_1,ADRES_2,POSTA_KODU,ILCE,IL,TELEFON_1,TELEFON_2,FAKS,GSM,"
           "VERGI_DAIRESI,VERGI_NO,WEB_ADRESI,EMAIL_ADRESI,OZEL_ALAN_1,OZEL_ALAN_2,OZEL_ALAN_3,"
           "OZEL_ALAN_4,DATA_YOL,NOTLAR,FIRMA_LOGO";
    QTest::newRow("KULLANICI")
        << company << "KULLANICI"
        << "ID,KULLANICI_ADI,SIFRE,EKLE,SIL,DEGISTIR,INCELE,YONETICI,ADI_SOYADI,"
           "GOREVI,DAHILI_NO,GSM_NO,TEKLIF_NO,KASE,EPOSTA,TEL,FAKS";
    QTest::newRow("STOK")
        << data << "STOK"
        << "ID,STOK_ADI,BARKOD,BIRIM,ALIS_FIYAT,SATIS_FIYAT,KDV,KATEGORI_ID,MINIMUM,"
           "MAKSIMUM";
    QTest::newRow("KATEGORI") << data << "KATEGORI"
                              << "ID,KATEGORI";
    QTest::newRow("BIRIM") << data << "BIRIM"
                           << "ID,BIRIM";
    QTest::newRow("STOK_HAREKET")
        << data << "STOK_HAREKET"
        << "ID,STOK_ID,MIKTAR,GIRIS_CIKIS,TARIH,SAAT,GIRIS,CIKIS,FIYAT,TUTAR,"
           "GIRIS_TUTAR,CIKIS_TUTAR,EVRAK_NO,ISLEM_YERI,KULLANICI";
    QTest::newRow("TMP_SATIS") << data << "TMP_SATIS"
                               << "ID,STOK_ID,TARIH,SAAT,MIKTAR,TUTAR,FIYAT,EVRAK_NO,GIRIS_CIKIS,"
                                  "ISLEM_YERI,KULLANICI,KASA_NO";
    QTest::newRow("KASA_HAREKET")
        << data << "KASA_HAREKET"
        << "ID,TARIH,EVRAK_NO,ISLEM_YERI,GELIR,GIDER,ACIKLAMA,GELIR_GIDER,"
           "GIRIS_USER,GIRIS_TARIH,GUNCELEME_USER,GUNCELLEME_TARIH,NOTLAR";
    QTest::newRow("BARKOD") << data << "BARKOD"
                            << "ID,STOK_KART_ID,BASIM_ADEDI,OZELALAN1,OZELALAN2,OZELALAN3";
    QTest::newRow("TANIMLAR") << data << "TANIMLAR"
                              << "ID,PARA_ONDALIK,MIKTAR_ONDALIK,FIS_NO";
    QTest::newRow("CEKMECE_ACILIS") << data << "CEKMECE_ACILIS"
                                    << "ID,KASA_NO,KULLANICI,TARIH,EVRAK_NO";
}

// Exactly these columns in this order, ID first; the copy commands of the
// lists rely on the order.
void SchemaTest::tables()
{
    // Column names are read in RDB$FIELD_POSITION order and joined with commas. A column added,
    // dropped or moved changes the string and fails the row.
    QFETCH(int, database);
    QFETCH(QString, table);
    QFETCH(QString, columns);
    // System table names are fixed-width and padded, so TRIM is needed before they can equal the
    // plain names.
    const auto rows =
        m_inst->rows(Db(database),
                     QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS "
                                    "WHERE RDB$RELATION_NAME = :T ORDER BY RDB$FIELD_POSITION"),
                     {{QStringLiteral("T"), table}});
    QStringList found;
    for (const auto& r : rows)
        found << text(r.at(0));
    QCOMPARE(found.join(u','), columns);
}

// Text in WIN1254, exact numbers of the agreed precision, nulls accepted
// everywhere but in ID, no foreign keys, and no other tables.
void SchemaTest::columnKinds()
{
    // Reads every user column of every non-system table, with its type, subtype, scale, precision,
    // character set and whether it is declared NOT NULL. COALESCE turns a missing null flag into
    // 0.
    const QString sql = QStringLiteral(
        "SELECT TRIM(RF.RDB$RELATION_NAME), TRIM(RF.RDB$FIELD_NAME), F.RDB$FIELD_TYPE, "
        "F.RDB$FIELD_SUB_TYPE, "
        "F.RDB$FIELD_SCALE, F.RDB$FIELD_PRECISION, TRIM(CS.RDB$CHARACTER_SET_NAME), "
        "COALESCE(RF.RDB$NULL_FLAG, 0) "
        "FROM RDB$RELATION_FIELDS RF "
        "JOIN RDB$RELATIONS R ON R.RDB$RELATION_NAME = RF.RDB$RELATION_NAME "
        "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
        "LEFT JOIN RDB$CHARACTER_SETS CS ON CS.RDB$CHARACTER_SET_ID = F.RDB$CHARACTER_SET_ID "
        "WHERE COALESCE(R.RDB$SYSTEM_FLAG, 0) = 0");
    // Only these column names may have scale -4. Every other scaled column must have scale -6.
    const QStringList quantities = {QStringLiteral("MIKTAR"),   QStringLiteral("GIRIS"),
                                    QStringLiteral("CIKIS"),    QStringLiteral("MINIMUM"),
                                    QStringLiteral("MAKSIMUM"), QStringLiteral("KDV")};
    QStringList tables;
    // Tables are collected from both databases into one list. The list is sorted at the end, so
    // the final comparison does not depend on the order the rows came in.
    for (Db which : {Db::Company, Db::Template}) {
        const auto rows = m_inst->rows(which, sql);
        QVERIFY(!rows.isEmpty());
        for (const auto& r : rows) {
            const QString table = text(r.at(0));
            const QString column = text(r.at(1));
            const QString where = table + u'.' + column;
            const int type = r.at(2).toInt();
            const int subType = r.at(3).toInt();
            const int scale = r.at(4).toInt();
            if (!tables.contains(table))
                tables << table;
            // The failure message names these two type codes as floating-point, and no column may
            // use them.
            QVERIFY2(type != 10 && type != 27, qPrintable(where + " is a floating-point column"));
            // The codes checked here are the text-bearing kinds, a blob only with subtype 1. Each
            // of them must use WIN1254.
            if (type == 37 || type == 14 || (type == 261 && subType == 1))
                QVERIFY2(text(r.at(6)) == QLatin1String("WIN1254"),
                         qPrintable(where + " is " + text(r.at(6))));
            // A negative scale marks an exact decimal column. It must have precision 18 and the
            // agreed scale. For example, MIKTAR needs -4 and FIYAT needs -6.
            if (scale < 0) {
                QCOMPARE(r.at(5).toInt(), 18);
                QVERIFY2(scale == (quantities.contains(column) ? -4 : -6), qPrintable(where));
            }
            // NOT NULL is set exactly on the ID columns. An ID column that allows null fails, and
            // so does any other column that is NOT NULL.
            QVERIFY2((r.at(7).toInt() == 1) == (column == QLatin1String("ID")), qPrintable(where));
        }
        // No foreign keys exist in either database. deleteProductInUse depends on this when it
        // deletes a product that is still referenced.
        QCOMPARE(m_inst
                     ->scalar(which, QStringLiteral("SELECT COUNT(*) FROM RDB$RELATION_CONSTRAINTS "
                                                    "WHERE RDB$CONSTRAINT_TYPE = 'FOREIGN KEY'"))
                     .toInt(),
                 0);
    }
    tables.sort();
    QCOMPARE(tables.join(u','),
             QStringLiteral("BARKOD,BIRIM,CEKMECE_ACILIS,FIRMA_TANIM,KASA_HAREKET,KATEGORI,"
                            "KULLANICI,STOK,STOK_HAREKET,TANIMLAR,TMP_SATIS"));
}

void SchemaTest::generators()
{
    const QString sql = QStringLiteral("SELECT TRIM(RDB$GENERATOR_NAME) FROM RDB$GENERATORS "
                                       "WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 ORDER BY 1");
    // Lists the user generators of one database, sorted by name and joined with commas.
    auto names = [&](Db which) {
        QStringList out;
        for (const auto& r : m_inst->rows(which, sql))
            out << text(r.at(0));
        return out.join(u',');
    };
    // The company database has a single generator. Both KULLANICI and FIRMA_TANIM take their keys
    // from it, as newRowsWithOnlyAKey shows.
    QCOMPARE(names(Db::Company), QStringLiteral("GEN_FIRMA_TANIM_ID"));
    QCOMPARE(names(Db::Template),
             QStringLiteral("GEN_BARKOD_ID,GEN_BIRIM_ID,GEN_CEKMECE_ACILIS_ID,GEN_KASA_HAREKET_ID,"
                            "GEN_KATEGORI_ID,"
                            "GEN_STOK_HAREKET_ID,GEN_STOK_ID,GEN_TANIMLAR_ID,"
                            "GEN_TMP_SATIS_ID"));
}

void SchemaTest::templateSettingsRow()
{
    // The data database must start exactly like the template: a single settings row and empty data
    // tables.
    for (Db which : {Db::Template, Db::Data}) {
        const auto rows = m_inst->rows(
            which, QStringLiteral("SELECT PARA_ONDALIK, MIKTAR_ONDALIK, FIS_NO FROM TANIMLAR"));
        // Only one settings row exists, with 2 money decimals, 0 quantity decimals and receipt
        // number "000000". After two bookings FIS_NO reads "000002", so this value means nothing
        // has been booked yet.
        QCOMPARE(rows.size(), 1);
        QCOMPARE(rows[0][0].toInt(), 2);
        QCOMPARE(rows[0][1].toInt(), 0);
        QCOMPARE(text(rows[0][2]), QStringLiteral("000000"));
        for (const char* table :
             {"STOK", "KATEGORI", "BIRIM", "STOK_HAREKET", "TMP_SATIS", "KASA_HAREKET", "BARKOD"})
            QCOMPARE(
                m_inst
                    ->scalar(which,
                             QStringLiteral("SELECT COUNT(*) FROM %1").arg(QLatin1String(table)))
                    .toInt(),
                0);
    }
}

// The sale screen writes quantity and price; the amount is the database's.
void SchemaTest::basketAmount()
{
    // TUTAR is given as NULL and ISLEM_YERI as NULL. The row comes back with 3 × 2.5 = 7.5.
    m_inst->exec(
        Db::Data,
        QStringLiteral(
            "INSERT INTO TMP_SATIS (ID, STOK_ID, MIKTAR, TUTAR, FIYAT, GIRIS_CIKIS, ISLEM_YERI) "
            "VALUES (1, 1, 3, NULL, 2.5, 2, NULL)"));
    QCOMPARE(
        num(m_inst->scalar(Db::Data, QStringLiteral("SELECT TUTAR FROM TMP_SATIS WHERE ID = 1"))),
        QStringLiteral("7.5"));
    // The update still carries the old amount, as the dataset's update does.
    m_inst->exec(
        Db::Data,
        QStringLiteral("UPDATE TMP_SATIS SET STOK_ID = 1, MIKTAR = 4, TUTAR = 7.5, FIYAT = 2.5, "
                       "ISLEM_YERI = 1 WHERE ID = 1"));
    // The update set MIKTAR to 4 and left TUTAR at its stale 7.5, yet the row reads 4 × 2.5 = 10.
    // ISLEM_YERI reads 2 although the update set it to 1.
    const auto row = m_inst->rows(
        Db::Data, QStringLiteral("SELECT TUTAR, ISLEM_YERI FROM TMP_SATIS WHERE ID = 1"));
    QCOMPARE(num(row[0][0]), QStringLiteral("10"));
    QCOMPARE(row[0][1].toInt(), 2);
    // The sum over the single basket row reads 10, the recomputed amount and not the stale one.
    QCOMPARE(
        num(m_inst->scalar(Db::Data, QStringLiteral("Select Sum(Tutar) AS Tutar From TMP_SATIS "))),
        QStringLiteral("10"));
}

void SchemaTest::derivedAmount_data()
{
    QTest::addColumn<QVariant>("quantity");
    QTest::addColumn<QVariant>("price");
    QTest::addColumn<QString>("amount");

    // Each row gives quantity × price and the amount expected back with trailing zeros dropped.
    // For example, 0.75 × 185 = 138.75.
    QTest::newRow("3 x 2.5") << QVariant("3") << QVariant("2.5") << "7.5";
    QTest::newRow("weighed") << QVariant("0.75") << QVariant("185") << "138.75";
    // 0.0001 × 0.005 = 0.0000005, exactly half of the sixth decimal, and it must come back as
    // 0.000001. With 0.004 the product is 0.0000004, which must come back as 0.
    QTest::newRow("half rounds up") << QVariant("0.0001") << QVariant("0.005") << "0.000001";
    QTest::newRow("below half rounds down") << QVariant("0.0001") << QVariant("0.004") << "0";
    // The negative half must round away from zero to -0.000001, not toward zero to 0.
    QTest::newRow("negative half rounds away from zero")
        << QVariant("-0.0001") << QVariant("0.005") << "-0.000001";
    QTest::newRow("negative price") << QVariant("2") << QVariant("-1.5") << "-3";
    // Quantity has four decimals and price six, so the plain product carries ten decimals. 1000000
    // × 1000000.123457 then needs more than 18 digits. The expected 1000000123457 shows the amount
    // must still come out exact at the stored scale.
    QTest::newRow("above the plain product's range")
        << QVariant("1000000") << QVariant("1000000.123457") << "1000000123457";
    QTest::newRow("large with fractions")
        << QVariant("1234567.8912") << QVariant("9876.543219") << "12193263134.22649";
    QTest::newRow("large negative with fractions")
        << QVariant("-1234567.8912") << QVariant("9876.543219") << "-12193263134.22649";
    // A null quantity or a null price gives an amount of 0, not a null.
    QTest::newRow("no quantity") << QVariant() << QVariant("5") << "0";
    QTest::newRow("no price") << QVariant("3") << QVariant() << "0";
}

// Same rule in the basket and in the movements, whatever amount the
// statement supplies.
void SchemaTest::derivedAmount()
{
    // The same quantity and price go into the basket and into a movement of direction 1.
    QFETCH(QVariant, quantity);
    QFETCH(QVariant, price);
    QFETCH(QString, amount);
    const QVariantMap params = {{QStringLiteral("M"), quantity}, {QStringLiteral("F"), price}};
    // TUTAR 99 is supplied on purpose. The expected amount proves the database replaces whatever
    // amount the statement gives.
    m_inst->exec(Db::Data,
                 QStringLiteral("INSERT INTO TMP_SATIS (ID, MIKTAR, FIYAT, TUTAR, GIRIS_CIKIS) "
                                "VALUES (1, :M, :F, 99, 2)"),
                 params);
    m_inst->exec(Db::Data,
                 QStringLiteral("INSERT INTO STOK_HAREKET (ID, MIKTAR, FIYAT, TUTAR, GIRIS_CIKIS) "
                                "VALUES (1, :M, :F, 99, 1)"),
                 params);
    QCOMPARE(num(m_inst->scalar(Db::Data, QStringLiteral("SELECT TUTAR FROM TMP_SATIS"))), amount);
    const auto row = m_inst->rows(
        Db::Data, QStringLiteral("SELECT TUTAR, GIRIS_TUTAR, CIKIS_TUTAR FROM STOK_HAREKET"));
    // With direction 1 the whole amount lands in GIRIS_TUTAR and CIKIS_TUTAR stays 0.
    QCOMPARE(num(row[0][0]), amount);
    QCOMPARE(num(row[0][1]), amount);
    QCOMPARE(num(row[0][2]), QStringLiteral("0"));
}

// Rows posted with nothing but a key (manual entry completes them later)
// carry zeros, never nulls that a sum would skip.
void SchemaTest::halfEnteredRows()
{
    // Only keys are given. Every amount column must then read 0, because a null would be skipped
    // by a sum and leave totals short.
    m_inst->execAll(Db::Data, {QStringLiteral("INSERT INTO TMP_SATIS (ID) VALUES (1)"),
                               QStringLiteral("INSERT INTO STOK_HAREKET (ID) VALUES (1)")});
    const auto basket =
        m_inst->rows(Db::Data, QStringLiteral("SELECT TUTAR, ISLEM_YERI FROM TMP_SATIS"));
    QCOMPARE(num(basket[0][0]), QStringLiteral("0"));
    // A bare basket row gets origin 2, while a bare movement gets origin 1, as the last check
    // shows.
    QCOMPARE(basket[0][1].toInt(), 2);
    const auto move = m_inst->rows(
        Db::Data,
        QStringLiteral(
            "SELECT TUTAR, GIRIS, CIKIS, GIRIS_TUTAR, CIKIS_TUTAR, ISLEM_YERI FROM STOK_HAREKET"));
    // Columns 0 to 4 are TUTAR, GIRIS, CIKIS, GIRIS_TUTAR and CIKIS_TUTAR, and all five must be 0.
    for (int c = 0; c < 5; ++c)
        QCOMPARE(num(move[0][c]), QStringLiteral("0"));
    QCOMPARE(move[0][5].toInt(), 1);
}

// Completing a sale copies the basket without keys; the database numbers
// the rows from the program's own generator and derives the out side.
void SchemaTest::saleCopy()
{
    // Reserves one key the way a manual entry would, and uses it for an existing movement. The
    // copied rows must come after it.
    const qint64 manual = next(QStringLiteral("GEN_STOK_HAREKET_ID"));
    m_inst->exec(Db::Data,
                 QStringLiteral("INSERT INTO STOK_HAREKET (ID, STOK_ID, MIKTAR, GIRIS_CIKIS, "
                                "FIYAT) VALUES (:ID, 9, 10, 1, 1)"),
                 {{QStringLiteral("ID"), manual}});
    m_inst->execAll(Db::Data, {QStringLiteral("INSERT INTO TMP_SATIS (ID, STOK_ID, TARIH, SAAT, "
                                              "MIKTAR, FIYAT, EVRAK_NO, GIRIS_CIKIS, "
                                              "KULLANICI) VALUES (1, 5, '13.03.2024', '10:15:00', "
                                              "3, 2.5, '000001', 2, 'Ayşe Kasiyer')"),
                               QStringLiteral("INSERT INTO TMP_SATIS (ID, STOK_ID, TARIH, SAAT, "
                                              "MIKTAR, FIYAT, EVRAK_NO, GIRIS_CIKIS, "
                                              "KULLANICI) VALUES (2, 6, '13.03.2024', '10:15:05', "
                                              "0.5, 185, '000001', 2, 'Ayşe Kasiyer')")});
    // exec returns the number of affected rows, so 2 means both basket lines were copied.
    QCOMPARE(m_inst->exec(Db::Data, copySale), 2);

    const auto rows =
        m_inst->rows(Db::Data, QStringLiteral("SELECT ID, STOK_ID, MIKTAR, GIRIS, CIKIS, TUTAR, "
                                              "GIRIS_TUTAR, CIKIS_TUTAR, ISLEM_YERI, "
                                              "TARIH, SAAT, EVRAK_NO, KULLANICI FROM STOK_HAREKET "
                                              "WHERE EVRAK_NO = '000001' ORDER BY ID"));
    QCOMPARE(rows.size(), 2);
    const qint64 first = rows[0][0].toLongLong();
    // The database numbered the copied rows from the same generator, as manual + 1 and manual + 2.
    QCOMPARE(first, manual + 1);
    QCOMPARE(rows[1][0].toLongLong(), manual + 2);
    // The program's next key comes after them.
    QCOMPARE(next(QStringLiteral("GEN_STOK_HAREKET_ID")), manual + 3);

    // The expected amounts are 3 × 2.5 = 7.5 and 0.5 × 185 = 92.5.
    const QStringList amounts = {QStringLiteral("7.5"), QStringLiteral("92.5")};
    // For a sale of direction 2, GIRIS and GIRIS_TUTAR are 0, CIKIS equals MIKTAR and CIKIS_TUTAR
    // equals TUTAR. Origin 2 is carried over from the basket.
    for (int i = 0; i < 2; ++i) {
        const QVariantList& r = rows[i];
        QCOMPARE(num(r[3]), QStringLiteral("0"));
        QCOMPARE(num(r[4]), num(r[2]));
        QCOMPARE(num(r[5]), amounts[i]);
        QCOMPARE(num(r[6]), QStringLiteral("0"));
        QCOMPARE(num(r[7]), amounts[i]);
        QCOMPARE(r[8].toInt(), 2);
        QCOMPARE(r[9].toDate(), QDate(2024, 3, 13));
        QCOMPARE(text(r[11]), QStringLiteral("000001"));
        QCOMPARE(text(r[12]), QStringLiteral("Ayşe Kasiyer"));
    }

    // A customer return comes in on the in side.
    m_inst->execAll(
        Db::Data,
        {QStringLiteral("DELETE FROM TMP_SATIS"),
         QStringLiteral("INSERT INTO TMP_SATIS (ID, STOK_ID, MIKTAR, FIYAT, EVRAK_NO, GIRIS_CIKIS) "
                        "VALUES (3, 5, 1, 2.5, '000002', 1)"),
         copySale});
    // The return was entered with direction 1, so quantity 1 and amount 2.5 land on the in side.
    // Its origin is still 2.
    const auto ret = m_inst->rows(
        Db::Data, QStringLiteral("SELECT GIRIS, CIKIS, GIRIS_TUTAR, CIKIS_TUTAR, ISLEM_YERI "
                                 "FROM STOK_HAREKET WHERE EVRAK_NO = '000002'"));
    QCOMPARE(num(ret[0][0]), QStringLiteral("1"));
    QCOMPARE(num(ret[0][1]), QStringLiteral("0"));
    QCOMPARE(num(ret[0][2]), QStringLiteral("2.5"));
    QCOMPARE(num(ret[0][3]), QStringLiteral("0"));
    QCOMPARE(ret[0][4].toInt(), 2);
}

// A manual movement gets origin 1; its direction decides the side, also
// after a change, and supplied derived values do not stick.
void SchemaTest::manualMovement()
{
    // GIRIS 99, CIKIS 7, TUTAR 1, GIRIS_TUTAR 2 and CIKIS_TUTAR 3 are supplied, along with a null
    // origin. The reads below show each of them replaced by the derived value.
    m_inst->exec(
        Db::Data,
        QStringLiteral(
            "INSERT INTO STOK_HAREKET (ID, STOK_ID, MIKTAR, GIRIS_CIKIS, TARIH, SAAT, GIRIS, "
            "CIKIS, "
            "FIYAT, TUTAR, GIRIS_TUTAR, CIKIS_TUTAR, EVRAK_NO, ISLEM_YERI, KULLANICI) VALUES "
            "(1, 1, 5, 1, '01.03.2024', '09:00:00', 99, 7, 2, 1, 2, 3, 'A-1', NULL, NULL)"));
    const QString read =
        QStringLiteral("SELECT ISLEM_YERI, GIRIS, CIKIS, TUTAR, GIRIS_TUTAR, CIKIS_TUTAR "
                       "FROM STOK_HAREKET WHERE ID = 1");
    auto r = m_inst->rows(Db::Data, read);
    // The null origin becomes 1. Direction 1 with quantity 5 and price 2 gives GIRIS 5, CIKIS 0,
    // TUTAR 10 and GIRIS_TUTAR 10.
    QCOMPARE(r[0][0].toInt(), 1);
    QCOMPARE(num(r[0][1]), QStringLiteral("5"));
    QCOMPARE(num(r[0][2]), QStringLiteral("0"));
    QCOMPARE(num(r[0][3]), QStringLiteral("10"));
    QCOMPARE(num(r[0][4]), QStringLiteral("10"));
    QCOMPARE(num(r[0][5]), QStringLiteral("0"));

    // The movement list's update names every column with the values read.
    m_inst->exec(
        Db::Data,
        QStringLiteral(
            "UPDATE STOK_HAREKET SET STOK_ID = 1, MIKTAR = 5, GIRIS_CIKIS = 2, TARIH = "
            "'01.03.2024', "
            "SAAT = '09:00:00', GIRIS = 5, CIKIS = 0, FIYAT = 2, TUTAR = 10, GIRIS_TUTAR = 10, "
            "CIKIS_TUTAR = 0, EVRAK_NO = 'A-1', ISLEM_YERI = 1, KULLANICI = NULL WHERE ID = 1"));
    // The update switched the direction to 2 but still sent the old GIRIS 5 and GIRIS_TUTAR 10.
    // The derived columns move to the out side anyway, and origin 1 is kept.
    r = m_inst->rows(Db::Data, read);
    QCOMPARE(r[0][0].toInt(), 1);
    QCOMPARE(num(r[0][1]), QStringLiteral("0"));
    QCOMPARE(num(r[0][2]), QStringLiteral("5"));
    QCOMPARE(num(r[0][4]), QStringLiteral("0"));
    QCOMPARE(num(r[0][5]), QStringLiteral("10"));

    // A given origin is kept.
    m_inst->exec(
        Db::Data,
        QStringLiteral(
            "INSERT INTO STOK_HAREKET (ID, MIKTAR, GIRIS_CIKIS, ISLEM_YERI) VALUES (2, 1, 2, 2)"));
    // A supplied origin of 2 survives the insert. A basket row behaves differently: it reads 2
    // even after an update sets 1.
    QCOMPARE(
        m_inst->scalar(Db::Data, QStringLiteral("SELECT ISLEM_YERI FROM STOK_HAREKET WHERE ID = 2"))
            .toInt(),
        2);
}

// The on-hand list's own statement: a product without movements shows
// 0 / 0 / 0, and the minimum filter reads the quoted column unquoted.
void SchemaTest::onHandList()
{
    // Ayran receives 10 in and 3 out against a minimum of 8. Bal has no movements and no minimum.
    m_inst->execAll(
        Db::Data, {QStringLiteral("INSERT INTO STOK (ID, STOK_ADI, BARKOD, \"MINIMUM\", MAKSIMUM) "
                                  "VALUES (1, 'Ayran', '1', 8, 20)"),
                   QStringLiteral("INSERT INTO STOK (ID, STOK_ADI, BARKOD) VALUES (2, 'Bal', '2')"),
                   QStringLiteral("INSERT INTO STOK_HAREKET (ID, STOK_ID, MIKTAR, GIRIS_CIKIS, "
                                  "FIYAT) VALUES (1, 1, 10, 1, 1)"),
                   QStringLiteral("INSERT INTO STOK_HAREKET (ID, STOK_ID, MIKTAR, GIRIS_CIKIS, "
                                  "FIYAT) VALUES (2, 1, 3, 2, 1)")});
    // The left join keeps a product without movements. The COALESCE calls turn its null sums into
    // 0.
    const QString head = QStringLiteral(
        "SELECT    stok.id,   stok.barkod,   stok_adi,     stok.birim,      stok.alis_fiyat,    "
        "stok.satis_fiyat,  "
        "  kategori.kategori,   coalesce(sum(stok_hareket.giris),0) tgiris,   "
        "coalesce(sum(stok_hareket.cikis),0) tcikis,   "
        "coalesce(sum(stok_hareket.giris-stok_hareket.cikis),0) mevcut  "
        " from stok     left outer join stok_hareket on (stok.id = stok_hareket.stok_id)    "
        "left outer join kategori on (stok.kategori_id = kategori.id)  "
        " group by stok.id, stok.barkod,stok_adi, stok.birim,stok.alis_fiyat, "
        "stok.satis_fiyat,kategori.kategori,"
        "stok.minimum,stok.maksimum ");
    const QString order = QStringLiteral(" order by stok_adi  ");

    auto all = m_inst->rows(Db::Data, head + order);
    QCOMPARE(all.size(), 2);
    // Ordered by name, Ayran comes first with 10/3/7 (7 = 10 − 3), and Bal follows with 0/0/0.
    QCOMPARE(QStringList({num(all[0][7]), num(all[0][8]), num(all[0][9])}).join(u'/'),
             QStringLiteral("10/3/7"));
    QCOMPARE(QStringList({num(all[1][7]), num(all[1][8]), num(all[1][9])}).join(u'/'),
             QStringLiteral("0/0/0"));

    // Ayran's 7 is at most its minimum of 8, so it is listed. Bal's 0 is compared with a null
    // minimum, the comparison is not true, and Bal drops out.
    auto low = m_inst->rows(
        Db::Data,
        head +
            QStringLiteral(" HAVING  coalesce(sum(STOK_HAREKET.giris-STOK_HAREKET.cikis),0) <= "
                           "stok.minimum ") +
            order);
    QCOMPARE(low.size(), 1);
    QCOMPARE(text(low[0][2]), QStringLiteral("Ayran"));
    // Only Bal has a total of exactly 0 on hand.
    auto zero = m_inst->rows(
        Db::Data,
        head +
            QStringLiteral(" HAVING  coalesce(sum(STOK_HAREKET.giris-STOK_HAREKET.cikis),0) =0 ") +
            order);
    QCOMPARE(zero.size(), 1);
    QCOMPARE(text(zero[0][2]), QStringLiteral("Bal"));
}

void SchemaTest::turkishOrder()
{
    const QStringList expected = {"Cips", "Çay",   "Gazoz", "Ğ harfi", "Irmak", "İnci",
                                  "Odun", "Ördek", "Sabun", "Şeker",   "Uzay",  "Ürün"};
    // The IDs count up as the list is walked backwards, so "Ürün" gets ID 1 and "Cips" gets ID 12.
    // Reading in key order would give the list reversed.
    QStringList inserts;
    // Inserted in reverse so that key order cannot pass for the sort.
    for (qsizetype i = expected.size() - 1; i >= 0; --i)
        inserts << QStringLiteral("INSERT INTO STOK (ID, STOK_ADI, BARKOD) VALUES (%1, '%2', '%2')")
                       .arg(expected.size() - i)
                       .arg(expected[i]);
    m_inst->execAll(Db::Data, inserts);
    // The same text is stored in both the name and the barcode, so the collation has to produce
    // the same order on either column.
    for (const char* column : {"stok_adi", "BARKOD"}) {
        QStringList found;
        for (const auto& r : m_inst->rows(
                 Db::Data, QStringLiteral("select * from stok order by %1 collate pxw_turk")
                               .arg(QLatin1String(column))))
            found << text(r[1]);
        QCOMPARE(found, expected);
    }
}

void SchemaTest::insertCash(int id, const QVariant& date, const char* income, const char* expense)
{
    m_inst->exec(
        Db::Data,
        QStringLiteral(
            "INSERT INTO KASA_HAREKET (ID, TARIH, EVRAK_NO, GELIR, GIDER, ACIKLAMA, GELIR_GIDER) "
            "VALUES (:ID, :TARIH, :EVRAK_NO, :GELIR, :GIDER, 'satır', :GELIR_GIDER)"),
        {{QStringLiteral("ID"), id},
         {QStringLiteral("TARIH"), date},
         {QStringLiteral("EVRAK_NO"), QStringLiteral("E%1").arg(id)},
         {QStringLiteral("GELIR"), income ? QVariant(QString::fromLatin1(income)) : QVariant()},
         {QStringLiteral("GIDER"), expense ? QVariant(QString::fromLatin1(expense)) : QVariant()},
         {QStringLiteral("GELIR_GIDER"), income ? 1 : 2}});
}

// The cash book's two procedures, read through the cash book's own
// statements for one month.
void SchemaTest::cashProcedures()
{
    insertCash(1, QDate(2024, 2, 15), "100", nullptr);
    insertCash(2, QDate(2024, 3, 20), nullptr, "30");
    insertCash(3, QDate(2024, 3, 5), "50", nullptr);
    insertCash(4, QDate(2024, 3, 31), "20", nullptr);
    insertCash(5, QDate(2024, 3, 1), nullptr, "10");
    insertCash(6, QDate(2024, 4, 1), "1000", nullptr);
    insertCash(7, QVariant(), "5", nullptr); // no date: counts as booked first

    auto lines = [&](const QString& sql, const QVariantMap& params = {}) {
        QStringList out;
        for (const auto& r : m_inst->rows(Db::Data, sql, params)) {
            // ID, date, income, expense, kind, balance
            out << QStringLiteral("%1 %2 %3 %4 %5 %6")
                       .arg(text(r[0]), r[1].toDate().toString(QStringLiteral("dd.MM")), num(r[5]),
                            num(r[6]), text(r[7]), num(r[8]));
        }
        return out;
    };

    // The whole book: date order, a day's lines by ID.
    QCOMPARE(lines(QStringLiteral("SELECT SP_KASA_HAREKET.* from SP_KASA_HAREKET")),
             QStringList({"7  5 null 1 5", "1 15.02 100 null 1 105", "5 01.03 null 10 2 95",
                          "3 05.03 50 null 1 145", "2 20.03 null 30 2 115", "4 31.03 20 null 1 135",
                          "6 01.04 1000 null 1 1135"}));

    // The filter applies to the procedure's output, so the March lines keep balances that were run
    // over the whole book. The first March balance is 95, not −10.
    const QStringList march = {"5 01.03 null 10 2 95", "3 05.03 50 null 1 145",
                               "2 20.03 null 30 2 115", "4 31.03 20 null 1 135"};
    QCOMPARE(lines(QStringLiteral(
                 "SELECT SP_KASA_HAREKET.* from SP_KASA_HAREKET  where tarih>='01.03.2024' and "
                 "tarih<='31.03.2024'")),
             march);
    QCOMPARE(lines(QStringLiteral(
                 "SELECT SP_KASA_HAREKET.* from SP_KASA_HAREKET where tarih>='01.03.2024' and "
                 "tarih<='31.03.2024' AND gelir_gider=2  ")),
             QStringList({march[0], march[2]}));

    // Carried over: the opening line with what came before, then the month.
    const QVariantMap period = {{QStringLiteral("p2"), QStringLiteral("01.03.2024")},
                                {QStringLiteral("p3"), QStringLiteral("31.03.2024")}};
    const QString carried =
        QStringLiteral("SELECT SP_KASA_HAREKET1.*  from SP_KASA_HAREKET1(:p2,:p3)");
    // The opening line has no ID or kind and zero income and expense. It carries 105, which is 5 +
    // 100 from the lines before 01.03, and the month's lines follow it.
    QCOMPARE(lines(carried, period), QStringList({"null 01.03 0 0 null 105"}) + march);
    const auto opening = m_inst->rows(Db::Data, carried, period).first();
    // The document number is an empty string, not a null, so text() must return an empty QString.
    QVERIFY(!opening[2].isNull()); // EVRAK_NO, empty
    QCOMPARE(text(opening[2]), QString());
    QCOMPARE(text(opening[4]), QStringLiteral("DEVİR")); // ACIKLAMA
    // Filtering by kind also drops the opening line, because its kind is null.
    QCOMPARE(lines(carried + QStringLiteral(" where gelir_gider=1  "), period),
             QStringList({march[1], march[3]}));
    QCOMPARE(lines(carried + QStringLiteral(" where gelir_gider=2  "), period),
             QStringList({march[0], march[2]}));
}

void SchemaTest::cashProceduresWithoutEarlierLines()
{
    // With nothing before March, the opening balance is 0 and the single income brings it to 50.
    insertCash(1, QDate(2024, 3, 5), "50", nullptr);
    const auto rows = m_inst->rows(
        Db::Data, QStringLiteral("SELECT * FROM SP_KASA_HAREKET1('01.03.2024', '31.03.2024')"));
    QCOMPARE(rows.size(), 2);
    QCOMPARE(num(rows[0][8]), QStringLiteral("0"));
    QCOMPARE(num(rows[1][8]), QStringLiteral("50"));
    // A month with no lines still returns its opening line, and nothing else.
    QCOMPARE(m_inst
                 ->rows(Db::Data, QStringLiteral(
                                      "SELECT * FROM SP_KASA_HAREKET1('01.04.2024', '30.04.2024')"))
                 .size(),
             1);
}

void SchemaTest::cashLineOrigin()
{
    // A cash line with a null origin gets 1, and an origin of 2 that is given is kept.
    m_inst->execAll(
        Db::Data,
        {QStringLiteral("INSERT INTO KASA_HAREKET (ID, TARIH, ISLEM_YERI, GELIR, GELIR_GIDER) "
                        "VALUES (1, '01.03.2024', NULL, 5, 1)"),
         QStringLiteral("INSERT INTO KASA_HAREKET (ID, TARIH, ISLEM_YERI, GELIR, GELIR_GIDER) "
                        "VALUES (2, '01.03.2024', 2, 5, 1)")});
    const auto rows =
        m_inst->rows(Db::Data, QStringLiteral("SELECT ISLEM_YERI FROM KASA_HAREKET ORDER BY ID"));
    QCOMPARE(rows[0][0].toInt(), 1);
    QCOMPARE(rows[1][0].toInt(), 2);
}

// No key refuses the deletion of a product that is still in the basket or
// in the label queue; the queue's join then drops the row.
void SchemaTest::deleteProductInUse()
{
    // Product 1 is still in the basket and in the label queue when it is deleted.
    m_inst->execAll(
        Db::Data,
        {QStringLiteral("INSERT INTO STOK (ID, STOK_ADI) VALUES (1, 'Çay')"),
         QStringLiteral("INSERT INTO STOK (ID, STOK_ADI) VALUES (2, 'Su')"),
         QStringLiteral("INSERT INTO BARKOD (ID, STOK_KART_ID, BASIM_ADEDI) VALUES (1, 1, 3)"),
         QStringLiteral("INSERT INTO BARKOD (ID, STOK_KART_ID, BASIM_ADEDI) VALUES (2, 2, 1)"),
         QStringLiteral("INSERT INTO TMP_SATIS (ID, STOK_ID, MIKTAR, FIYAT) VALUES (1, 1, 1, 1)")});
    const QString queue = QStringLiteral(
        "select barkod.*, stok.* from barkod inner join stok on (barkod.stok_kart_id = stok.id)");
    QCOMPARE(m_inst->rows(Db::Data, queue).size(), 2);
    // The delete succeeds and reports one row, because no foreign key stands in its way.
    QCOMPARE(m_inst->exec(Db::Data, QStringLiteral("DELETE FROM STOK WHERE ID = 1")), 1);
    // The inner join loses the queue row of the deleted product. Only queue row 2 is left.
    const auto rows = m_inst->rows(Db::Data, queue);
    QCOMPARE(rows.size(), 1);
    QCOMPARE(rows[0][0].toInt(), 2); // the queue row's own ID comes first
}

// The user and company forms post a new row before anything is typed.
void SchemaTest::newRowsWithOnlyAKey()
{
    // Both rows draw keys from the company's single generator, so two calls give different keys
    // even though the rows go into different tables.
    const qint64 user = next(QStringLiteral("GEN_FIRMA_TANIM_ID"), Db::Company);
    m_inst->exec(Db::Company,
                 QStringLiteral("INSERT INTO KULLANICI (ID, YONETICI) VALUES (:ID, 'False')"),
                 {{QStringLiteral("ID"), user}});
    const qint64 company = next(QStringLiteral("GEN_FIRMA_TANIM_ID"), Db::Company);
    m_inst->exec(Db::Company, QStringLiteral("INSERT INTO FIRMA_TANIM (ID) VALUES (:ID)"),
                 {{QStringLiteral("ID"), company}});
    const auto r =
        m_inst->rows(Db::Company,
                     QStringLiteral("SELECT KULLANICI_ADI, SIFRE, YONETICI FROM KULLANICI "
                                    "WHERE ID = :ID"),
                     {{QStringLiteral("ID"), user}});
    // A user row posted with only a key and the admin flag keeps null login and password.
    QVERIFY(r[0][0].isNull());
    QVERIFY(r[0][1].isNull());
    QCOMPARE(text(r[0][2]), QStringLiteral("False"));
    QVERIFY(company != user);
}

void SchemaTest::turkishText_data()
{
    QTest::addColumn<int>("database");
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");

    // Covers the Turkish dotless and dotted i in both cases, the other Turkish letters, and a
    // circumflex â.
    const QString letters = QStringLiteral("çğıiöşü ÇĞIİÖŞÜ â");
    const int data = int(Db::Data);
    QTest::newRow("product name") << data << "STOK"
                                  << "STOK_ADI" << letters;
    // Stores 250 copies of one Turkish letter, to check that a name of that length comes back
    // unchanged.
    QTest::newRow("product name of 250 letters") << data << "STOK"
                                                 << "STOK_ADI" << QString(250, u'ş');
    QTest::newRow("category") << data << "KATEGORI"
                              << "KATEGORI" << letters;
    QTest::newRow("cash description (memo)") << data << "KASA_HAREKET"
                                             << "ACIKLAMA" << letters;
    // The memo value has a line break in it, so both lines must survive the round trip.
    QTest::newRow("cash notes (memo)") << data << "KASA_HAREKET"
                                       << "NOTLAR" << letters + u'\n' + letters;
    QTest::newRow("company title") << int(Db::Company) << "FIRMA_TANIM"
                                   << "UNVANI" << letters;
    QTest::newRow("user full name") << int(Db::Company) << "KULLANICI"
                                    << "ADI_SOYADI" << letters;
}

void SchemaTest::turkishText()
{
    QFETCH(int, database);
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(QString, value);
    // Table and column names are spliced into the statement text. Only the value goes in as a
    // bound parameter.
    m_inst->exec(Db(database),
                 QStringLiteral("INSERT INTO %1 (ID, %2) VALUES (1000, :V)").arg(table, column),
                 {{QStringLiteral("V"), value}});
    QCOMPARE(
        text(m_inst->scalar(
            Db(database), QStringLiteral("SELECT %2 FROM %1 WHERE ID = 1000").arg(table, column))),
        value);
}

// Runs without a widget application, because these checks only query the databases.
QTEST_GUILESS_MAIN(SchemaTest)
#include "SchemaTest.moc"
