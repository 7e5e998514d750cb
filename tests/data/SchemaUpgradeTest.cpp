/*
 * Tests the shop schema upgrade. Each SchemaStep has a name, a query that returns rows once the
 * step is in place, and the statement that applies it; missingSteps lists the steps whose query
 * returns nothing. A new installation needs no step. An older shop, made by dropping objects, is
 * upgraded when ShopData connects and keeps its rows, and a second upgrade applies nothing. The
 * run function returns the names of the steps it applied. It skips an optional step that fails and
 * throws db::Error when a required step fails.
 */
#include "data/SchemaUpgrade.h"

#include "data/ShopData.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "tests/support/TestInstallation.h"

#include <QTest>

using testsupport::TestInstallation;

// A shop made by an earlier version lacks what was added since; logging in
// with this version adds it, once, and keeps the shop's rows.
class SchemaUpgradeTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestInstallation> inst;

    // Each step's check query runs through rowsIn on the data database, and the result follows the
    // order of shopSteps.
    QStringList missingSteps() const
    {
        QStringList missing;
        for (const data::SchemaStep& step : data::SchemaUpgrade::shopSteps()) {
            if (TestInstallation::rowsIn(inst->dataDatabasePath(), step.done).isEmpty())
                missing << step.name;
        }
        return missing;
    }

private slots:
    void init()
    {
        inst = std::make_unique<TestInstallation>();
        QVERIFY2(inst->isValid(), qPrintable(inst->errorString()));
    }
    void cleanup() { inst.reset(); }

    // New installations have every step from the schema script already.
    void newShopNeedsNothing()
    {
        // An empty result from upgradeShop means no step was applied.
        QCOMPARE(missingSteps(), QStringList());
        auto connection = inst->connect(TestInstallation::Database::Data);
        QCOMPARE(data::SchemaUpgrade::upgradeShop(*connection), QStringList());
    }

    void olderShopIsUpgradedAtLogin()
    {
        // Builds an older shop: one stock row that must survive, two indexes removed, and the
        // drawer table and its sequence dropped.
        inst->execAll(TestInstallation::Database::Data,
                      {QStringLiteral("insert into stok (id, barkod, stok_adi) values "
                                      "(gen_id(gen_stok_id, 1), '869', 'Çay')"),
                       QStringLiteral("drop index IX_STOK_BARKOD_TR"),
                       QStringLiteral("drop index IX_STOK_KATEGORI_ID"),
                       QStringLiteral("drop table CEKMECE_ACILIS"),
                       QStringLiteral("drop sequence GEN_CEKMECE_ACILIS_ID")});
        // Expected order: the two indexes, then the sequence, the table and the table's own index,
        // which went away with the table.
        QCOMPARE(
            missingSteps(),
            (QStringList{QStringLiteral("IX_STOK_BARKOD_TR"), QStringLiteral("IX_STOK_KATEGORI_ID"),
                         QStringLiteral("GEN_CEKMECE_ACILIS_ID"), QStringLiteral("CEKMECE_ACILIS"),
                         QStringLiteral("IX_CEKMECE_ACILIS_KASA_TARIH")}));

        // Connecting is what runs the upgrade. The connection is closed before missingSteps checks
        // the result through separate reads.
        data::ShopData shop;
        shop.connectTo(inst->dataDatabasePath(), QStringLiteral("SYSDBA"),
                       TestInstallation::dbPassword());
        shop.connection.close();
        QCOMPARE(missingSteps(), QStringList());
        // The stock row inserted before the upgrade is still the only one.
        QCOMPARE(TestInstallation::rowsIn(inst->dataDatabasePath(),
                                          QStringLiteral("select stok_adi from stok"))
                     .size(),
                 1);
        // The drawer's log takes rows again.
        inst->exec(TestInstallation::Database::Data,
                   QStringLiteral("insert into cekmece_acilis (id, kasa_no) values "
                                  "(next value for gen_cekmece_acilis_id, 1)"));

        // A second upgrade finds every step done and applies nothing.
        auto connection = inst->connect(TestInstallation::Database::Data);
        QCOMPARE(data::SchemaUpgrade::upgradeShop(*connection), QStringList());
    }

    // A failed index is left for the next login and the steps after it still
    // run; a failed required step stops the login with the engine's error.
    void failedSteps()
    {
        // The never query returns no rows, so both steps always count as not done and both are
        // attempted.
        auto connection = inst->connect(TestInstallation::Database::Data);
        const QString never = QStringLiteral("select 1 from rdb$database where 1 = 0");
        const QString doneAfter =
            QStringLiteral("select 1 from rdb$indices where rdb$index_name = 'IX_TEST_AFTER'");
        // broken fails because NO_TABLE does not exist and is skipped without an error; after
        // still runs, so only its name is returned.
        const QList<data::SchemaStep> optional = {
            {QStringLiteral("broken"), never, QStringLiteral("CREATE INDEX IX_X ON NO_TABLE (A)")},
            {QStringLiteral("after"), doneAfter,
             QStringLiteral("CREATE INDEX IX_TEST_AFTER ON STOK (BIRIM)")}};
        QCOMPARE(data::SchemaUpgrade::run(*connection, optional),
                 QStringList{QStringLiteral("after")});

        // The fourth member true marks the step as required.
        const QList<data::SchemaStep> required = {
            {QStringLiteral("column"), never, QStringLiteral("ALTER TABLE NO_TABLE ADD A INTEGER"),
             true}};
        // A failed required step throws db::Error from run instead of being skipped.
        QVERIFY_THROWS_EXCEPTION(db::Error, data::SchemaUpgrade::run(*connection, required));
    }
};

QTEST_GUILESS_MAIN(SchemaUpgradeTest)
#include "SchemaUpgradeTest.moc"
