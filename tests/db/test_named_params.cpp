/*
 * Checks db::NamedParams::translate, which turns each :name parameter in an SQL text into a
 * positional ? and returns the rewritten text with the names in the order they appear. The data
 * rows feed the single test function, which compares both the SQL and the name list. The rows
 * cover case folding, repeated names, quoted names, string literals, comments, procedure bodies
 * and non-ASCII names.
 */
#include "db/NamedParams.h"

#include <QTest>

class TestNamedParams : public QObject
{
    Q_OBJECT
private slots:
    void translate_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("plain") << "SELECT * FROM STOK WHERE BARKOD=:P1"
                               << "SELECT * FROM STOK WHERE BARKOD=?" << QStringList{"P1"};
        // Names come back upper-cased, and an underscore belongs to the name, so :old_id yields
        // OLD_ID.
        QTest::newRow("lower case upper-cased")
            << "update t set a = :a where id = :old_id"
            << "update t set a = ? where id = ?" << QStringList{"A", "OLD_ID"};
        // A repeated name is listed once per use, so binding by position needs no lookup.
        QTest::newRow("name used twice binds both")
            << "select :x, :X from rdb$database"
            << "select ?, ? from rdb$database" << QStringList{"X", "X"};
        // Colons inside string literals are left alone, including after a doubled quote within the
        // literal.
        QTest::newRow("inside string literal")
            << "select ':NOT' || 'it''s :no' from t where a = :YES"
            << "select ':NOT' || 'it''s :no' from t where a = ?" << QStringList{"YES"};
        // A quoted parameter loses its quotes in the name list, while the quoted column name stays
        // as it was.
        QTest::newRow("quoted identifier and quoted parameter")
            << "INSERT INTO STOK(\"MINIMUM\") VALUES(:\"MINIMUM\")"
            << "INSERT INTO STOK(\"MINIMUM\") VALUES(?)" << QStringList{"MINIMUM"};
        QTest::newRow("comments left alone")
            << "select 1 -- :a\nfrom t /* :b */ where c = :C"
            << "select 1 -- :a\nfrom t /* :b */ where c = ?" << QStringList{"C"};
        // Procedure and execute-block texts come back unchanged with no names, since a colon there
        // marks a local variable.
        QTest::newRow("procedure body untouched")
            << "CREATE OR ALTER PROCEDURE P AS DECLARE X INT; BEGIN SELECT 1 FROM T INTO :X; END"
            << "CREATE OR ALTER PROCEDURE P AS DECLARE X INT; BEGIN SELECT 1 FROM T INTO :X; END"
            << QStringList{};
        QTest::newRow("execute block untouched")
            << "execute block as declare v int; begin v = :v; end"
            << "execute block as declare v int; begin v = :v; end" << QStringList{};
        QTest::newRow("procedure call with parameters")
            << "SELECT SP_KASA_HAREKET1.*  from SP_KASA_HAREKET1(:p2,:p3)"
            << "SELECT SP_KASA_HAREKET1.*  from SP_KASA_HAREKET1(?,?)" << QStringList{"P2", "P3"};
        QTest::newRow("turkish name")
            << "select * from t where a = :ŞEHİR"
            << "select * from t where a = ?" << QStringList{QStringLiteral("ŞEHİR")};
        // A colon with no name after it is kept and yields no name.
        QTest::newRow("colon alone") << "select 'a' from t where x = 1 :"
                                     << "select 'a' from t where x = 1 :" << QStringList{};
    }
    void translate()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QFETCH(QStringList, names);
        // The result carries both the rewritten SQL and the name list, and both are compared.
        const auto out = db::NamedParams::translate(sql);
        QCOMPARE(out.sql, expected);
        QCOMPARE(out.names, names);
    }
};

QTEST_APPLESS_MAIN(TestNamedParams)
#include "test_named_params.moc"
