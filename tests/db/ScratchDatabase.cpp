/*
 * Creates a new embedded database file in the object's temporary folder and opens one connection
 * on it. It then creates ITEM, its key generator and a trigger, each through exec in its own
 * committed transaction.
 */
#include "ScratchDatabase.h"

#include "db/Query.h"

ScratchDatabase::ScratchDatabase()
{
    m_path = m_dir.filePath(QStringLiteral("scratch.fdb"));
    db::Connection::createDatabase(m_path, QStringLiteral("SYSDBA"), QString());
    m_conn = std::make_unique<db::Connection>();
    m_conn->setDatabaseName(m_path);
    // exec runs over this connection, so it must be open before the schema statements.
    m_conn->open();
    exec(QStringLiteral(
        "CREATE TABLE ITEM (ID INTEGER NOT NULL PRIMARY KEY, NAME VARCHAR(60), CODE CHAR(8), "
        "QTY NUMERIC(18,4), PRICE NUMERIC(18,6), AMOUNT NUMERIC(18,6), DAY_ DATE, AT_ TIME, "
        "STAMP TIMESTAMP, NOTE BLOB SUB_TYPE 1, \"MINIMUM\" NUMERIC(18,4))"));
    exec(QStringLiteral("CREATE GENERATOR GEN_ITEM_ID"));
    // Tests insert their own low keys; generated ones start above them.
    exec(QStringLiteral("SET GENERATOR GEN_ITEM_ID TO 100000"));
    // AMOUNT becomes QTY times PRICE on every insert or update, with null taken as zero: QTY 2 and
    // no PRICE give 0.
    exec(QStringLiteral(
        "CREATE TRIGGER ITEM_BIU FOR ITEM ACTIVE BEFORE INSERT OR UPDATE POSITION 0 AS\n"
        "BEGIN\n  NEW.AMOUNT = COALESCE(NEW.QTY, 0) * COALESCE(NEW.PRICE, 0);\nEND"));
}

void ScratchDatabase::exec(const QString& sql)
{
    db::Transaction tr(*m_conn);
    db::Query q(tr, sql);
    q.execute();
    tr.commit();
}
