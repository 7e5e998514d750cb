#include "data/SchemaUpgrade.h"

#include "db/Connection.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "db/TransactionGuard.h"

#include <QLoggingCategory>
#include <QStringList>

namespace data {

namespace {

Q_LOGGING_CATEGORY(upgradeLog, "vantiro.schema")

QString indexExists(const char* name)
{
    return QStringLiteral("select 1 from rdb$indices where rdb$index_name = '%1'")
        .arg(QLatin1String(name));
}

QString columnExists(const char* table, const char* column)
{
    return QStringLiteral("select 1 from rdb$relation_fields where rdb$relation_name = '%1' "
                          "and rdb$field_name = '%2'")
        .arg(QLatin1String(table), QLatin1String(column));
}

bool isDone(db::Connection& connection, const SchemaStep& step)
{
    db::Transaction tr(connection);
    tr.setReadOnly(true);
    db::Query q(tr, step.done);
    q.execute();
    const bool done = !q.eof();
    q.close();
    tr.commit();
    return done;
}

// Which of the steps are done. Every login asks this, and nearly always
// every step is done: one statement in one read-only transaction answers it
// for all of them, instead of a transaction and a prepare per step.
QList<bool> doneSteps(db::Connection& connection, const QList<SchemaStep>& steps)
{
    QList<bool> done(steps.size(), false);
    if (steps.isEmpty())
        return done;
    QStringList checks;
    for (qsizetype i = 0; i < steps.size(); ++i)
        checks << QStringLiteral("select %1 from rdb$database where exists (%2)")
                      .arg(i)
                      .arg(steps[i].done);
    db::Transaction tr(connection);
    tr.setReadOnly(true);
    db::Query q(tr, checks.join(QStringLiteral(" union all ")));
    for (q.execute(); !q.eof(); q.next()) {
        const int i = q.field(0).asInt();
        if (i >= 0 && i < done.size())
            done[i] = true;
    }
    q.close();
    tr.commit();
    return done;
}

} // namespace

const QList<SchemaStep>& SchemaUpgrade::shopSteps()
{
    // The product lists sort by barcode or name in Turkish collation; these
    // two indexes let the engine read a sorted list's first screen from the
    // index instead of sorting the whole table, and the category index
    // serves a category's products.
    static const QList<SchemaStep> steps = {
        {QStringLiteral("IX_STOK_BARKOD_TR"), indexExists("IX_STOK_BARKOD_TR"),
         QStringLiteral("CREATE INDEX IX_STOK_BARKOD_TR ON STOK COMPUTED BY "
                        "(BARKOD COLLATE PXW_TURK)")},
        {QStringLiteral("IX_STOK_ADI_TR"), indexExists("IX_STOK_ADI_TR"),
         QStringLiteral("CREATE INDEX IX_STOK_ADI_TR ON STOK COMPUTED BY "
                        "(STOK_ADI COLLATE PXW_TURK)")},
        {QStringLiteral("IX_STOK_KATEGORI_ID"), indexExists("IX_STOK_KATEGORI_ID"),
         QStringLiteral("CREATE INDEX IX_STOK_KATEGORI_ID ON STOK (KATEGORI_ID)")},
        // The on-hand list reads products in name order and each one's
        // movements (within a period) by product key and date.
        {QStringLiteral("IX_STOK_STOK_ADI"), indexExists("IX_STOK_STOK_ADI"),
         QStringLiteral("CREATE INDEX IX_STOK_STOK_ADI ON STOK (STOK_ADI)")},
        {QStringLiteral("IX_STOK_HAREKET_STOK_TARIH"), indexExists("IX_STOK_HAREKET_STOK_TARIH"),
         QStringLiteral(
             "CREATE INDEX IX_STOK_HAREKET_STOK_TARIH ON STOK_HAREKET (STOK_ID, TARIH)")},
        // The movement list's search by a part of a barcode.
        {QStringLiteral("IX_STOK_BARKOD_UPPER"), indexExists("IX_STOK_BARKOD_UPPER"),
         QStringLiteral("CREATE INDEX IX_STOK_BARKOD_UPPER ON STOK COMPUTED BY (UPPER(BARKOD))")},
        {QStringLiteral("IX_STOK_BARKOD_LEN"), indexExists("IX_STOK_BARKOD_LEN"),
         QStringLiteral("CREATE INDEX IX_STOK_BARKOD_LEN ON STOK COMPUTED BY "
                        "(CHAR_LENGTH(BARKOD))")},
        // Each till's open sale apart when several share the database.
        {QStringLiteral("TMP_SATIS.KASA_NO"), columnExists("TMP_SATIS", "KASA_NO"),
         QStringLiteral("ALTER TABLE TMP_SATIS ADD KASA_NO INTEGER"), true},
        // The log of the tills' cash drawer openings.
        {QStringLiteral("GEN_CEKMECE_ACILIS_ID"),
         QStringLiteral("select 1 from rdb$generators where rdb$generator_name = "
                        "'GEN_CEKMECE_ACILIS_ID'"),
         QStringLiteral("CREATE SEQUENCE GEN_CEKMECE_ACILIS_ID"), true},
        {QStringLiteral("CEKMECE_ACILIS"),
         QStringLiteral("select 1 from rdb$relations where rdb$relation_name = 'CEKMECE_ACILIS'"),
         QStringLiteral("CREATE TABLE CEKMECE_ACILIS (ID INTEGER NOT NULL, KASA_NO INTEGER, "
                        "KULLANICI VARCHAR(100), TARIH TIMESTAMP, EVRAK_NO VARCHAR(50), "
                        "CONSTRAINT PK_CEKMECE_ACILIS PRIMARY KEY (ID))"),
         true},
        {QStringLiteral("IX_CEKMECE_ACILIS_KASA_TARIH"),
         indexExists("IX_CEKMECE_ACILIS_KASA_TARIH"),
         QStringLiteral(
             "CREATE INDEX IX_CEKMECE_ACILIS_KASA_TARIH ON CEKMECE_ACILIS (KASA_NO, TARIH)")},
    };
    return steps;
}

QStringList SchemaUpgrade::upgradeShop(db::Connection& connection)
{
    return run(connection, shopSteps());
}

QStringList SchemaUpgrade::run(db::Connection& connection, const QList<SchemaStep>& steps)
{
    QStringList ran;
    const QList<bool> done = doneSteps(connection, steps);
    for (qsizetype i = 0; i < steps.size(); ++i) {
        const SchemaStep& step = steps[i];
        if (done[i])
            continue;
        try {
            db::Transaction tr(connection);
            db::TransactionGuard guard(tr);
            db::execSql(tr, step.ddl);
            guard.commit();
            ran << step.name;
            qCInfo(upgradeLog, "added %s", qPrintable(step.name));
        } catch (const db::Error& e) {
            // Another program may have added it at the same moment.
            if (isDone(connection, step))
                continue;
            if (step.required)
                throw;
            qCWarning(upgradeLog, "could not add %s: %s", qPrintable(step.name), e.what());
        }
    }
    return ran;
}

} // namespace data
