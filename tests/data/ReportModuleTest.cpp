/*
 * Tests the report module, which turns report and label numbers into definition files under the
 * installation's Rapor folder, binds report dataset names to datasets, loads definitions and
 * answers the period date variables. Each test gets a fresh installation that is used as the
 * program folder, fresh data modules and a temporary folder from init, and cleanup releases them
 * again. The helpers work as a chain: openData opens the shop datasets, definition writes
 * ListDefinition into the temporary folder, load reads it into the engine, and prepared lays it
 * out and returns the dump. The preview handler and the period source are callbacks that the
 * report centre calls back into while it shows a report or reads a variable.
 */
#include "core/ProgramPaths.h"
#include "data/DataModules.h"
#include "tests/support/TestInstallation.h"

#include <QFile>
#include <QGuiApplication>
#include <QTemporaryDir>
#include <QTest>

using testsupport::TestInstallation;
using Database = TestInstallation::Database;
using Rapor = data::ReportCenter;

namespace {

// Rows of Fr_R1 and Fr_R2 under the same column name, Fr_R1's current row
// in the title, and the two date variables.
const char* ListDefinition = R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Liste">
  <page size="A4" left="10" top="10" right="10" bottom="10" font="DejaVu Sans" fontSize="8"/>
  <title height="10">
    <text x="0" y="0" w="150" h="4">Seçili:[Fr_R1.AD]</text>
    <text x="0" y="5" w="150" h="4">Dönem:[Ilk_Tarih]-[SON_TARIH]</text>
  </title>
  <data dataset="Fr_R1"><row height="5"><text x="0" y="0" w="150" h="4">R1:[Fr_R1.AD]</text></row></data>
  <data dataset="Fr_R2"><row height="5"><text x="0" y="0" w="150" h="4">R2:[Fr_R2.AD]</text></row></data>
</report>
)";

// True only when the file opens and every byte is written; a short write also counts as a failure.
bool writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
}

} // namespace

class ReportModuleTest : public QObject
{
    Q_OBJECT

private:
    // The modules connect to this installation's data database, so cleanup releases the modules
    // before the installation.
    std::unique_ptr<TestInstallation> inst;
    std::unique_ptr<data::DataModules> modules;
    std::unique_ptr<QTemporaryDir> dir;

    // Valid only between init and cleanup, while the modules exist.
    Rapor& rapor() { return modules->reports(); }
    // Connects the shop module to the installation's data database as SYSDBA and starts its
    // transactions; the datasets bound in the tests come from it.
    data::ShopData& openData()
    {
        auto& dm = modules->shop();
        dm.connectTo(inst->dataDatabasePath(), QStringLiteral("SYSDBA"),
                     TestInstallation::dbPassword());
        dm.startTransactions();
        return dm;
    }
    // Writes the list definition again on each call and returns its path, or an empty string when
    // writing fails.
    QString definition()
    {
        const QString path = dir->filePath(QStringLiteral("Liste.fr3"));
        return writeFile(path, ListDefinition) ? path : QString();
    }
    // A layout error is returned as text with the "HATA: " prefix instead of a dump, so contains
    // checks fail and startsWith can detect the error.
    QString prepared()
    {
        const report::LayoutResult r = rapor().engine.prepare();
        if (!r.ok())
            return QStringLiteral("HATA: ") + r.error;
        return r.list.dump();
    }

private slots:
    // useAsProgramDir makes the report paths resolve under inst->rootDir(), which the path tests
    // compare against, and the modules are created only after that.
    void init()
    {
        inst = std::make_unique<TestInstallation>();
        QVERIFY2(inst->isValid(), qPrintable(inst->errorString()));
        inst->useAsProgramDir();
        modules = std::make_unique<data::DataModules>();
        dir = std::make_unique<QTemporaryDir>();
    }
    void cleanup()
    {
        modules.reset();
        inst.reset();
        dir.reset();
    }

    // The enum is stored as an int because the column is declared as int; the relative part keeps
    // subfolders such as Kasa.
    void reportPaths_data()
    {
        QTest::addColumn<int>("report");
        QTest::addColumn<QString>("relative");
        QTest::newRow("receipt") << int(Rapor::Report::Receipt) << "Satis_Fisi.fr3";
        QTest::newRow("income list") << int(Rapor::Report::CashIncome) << "Kasa/Rp1.fr3";
        QTest::newRow("expense list") << int(Rapor::Report::CashExpense) << "Kasa/Rp2.fr3";
        QTest::newRow("movements") << int(Rapor::Report::CashMovements) << "Kasa/Rp3.fr3";
        QTest::newRow("cash book") << int(Rapor::Report::CashBook) << "Kasa/Rp301.fr3";
        QTest::newRow("daily sales") << int(Rapor::Report::DailySales) << "Rp1.fr3";
        QTest::newRow("detailed") << int(Rapor::Report::DailySalesDetail) << "RpHS2.fr3";
    }
    void reportPaths()
    {
        QFETCH(int, report);
        QFETCH(QString, relative);
        // Expected path: root + "/Rapor/" + relative, for example root/Rapor/Kasa/Rp301.fr3 for
        // the cash book.
        QCOMPARE(Rapor::reportPath(Rapor::Report(report)),
                 inst->rootDir() + QStringLiteral("/Rapor/") + relative);
    }

    void labelPaths()
    {
        // The label number becomes the file name under Rapor/Barkod, for example 37 gives
        // Rapor/Barkod/37.fr3.
        QCOMPARE(Rapor::labelPath(1), inst->rootDir() + QStringLiteral("/Rapor/Barkod/1.fr3"));
        QCOMPARE(Rapor::labelPath(37), inst->rootDir() + QStringLiteral("/Rapor/Barkod/37.fr3"));
    }

    // The filter ID > 100 keeps only Adet, Kg and Litre, in that order, for Fr_R1, and Fr_R2 lists
    // the two categories.
    void bindingsStayUntilRebound()
    {
        inst->execAll(Database::Data,
                      {QStringLiteral("INSERT INTO BIRIM (ID, BIRIM) VALUES (101, 'Adet')"),
                       QStringLiteral("INSERT INTO BIRIM (ID, BIRIM) VALUES (102, 'Kg')"),
                       QStringLiteral("INSERT INTO BIRIM (ID, BIRIM) VALUES (103, 'Litre')"),
                       QStringLiteral("INSERT INTO KATEGORI (ID, KATEGORI) VALUES (1, 'Meyve')"),
                       QStringLiteral("INSERT INTO KATEGORI (ID, KATEGORI) VALUES (2, 'Süt')")});
        auto& dm = openData();
        dm.reportRows.setSelectSql(
            QStringLiteral("select BIRIM AS AD from BIRIM where ID > 100 order by ID"));
        dm.reportSideRows.setSelectSql(
            QStringLiteral("select KATEGORI AS AD from KATEGORI order by ID"));
        dm.reportRows.open();
        dm.reportSideRows.open();
        // Index 1 is Kg, so the title shows the current row (Seçili:Kg) while the data band still
        // lists all three units.
        dm.reportRows.moveTo(1);

        rapor().bind(QStringLiteral("Fr_R1"), dm.reportRows);
        rapor().bind(QStringLiteral("Fr_R2"), dm.reportSideRows);
        QVERIFY(rapor().load(definition()));
        QString dump = prepared();
        // Each expected line is checked on its own, and a failure message names the missing line.
        for (const char* line : {"Seçili:Kg", "R1:Adet", "R1:Kg", "R1:Litre", "R2:Meyve", "R2:Süt"})
            QVERIFY2(dump.contains(QString::fromUtf8(line)), line);
        // Every row was read, the lists stay open where they stood.
        QVERIFY(dm.reportRows.allFetched());
        // Laying out reads every row but leaves each dataset open at the row it stood on: 1 for
        // the units and 0 for the categories.
        QVERIFY(dm.reportRows.isActive() && dm.reportSideRows.isActive());
        QCOMPARE(dm.reportRows.currentIndex(), 1);
        QCOMPARE(dm.reportSideRows.currentIndex(), 0);

        // Loading another definition keeps the bindings; binding one name
        // leaves the other as it was.
        QVERIFY(rapor().load(dir->filePath(QStringLiteral("Yok.fr3"))));
        // The load of a nonexistent file just before this succeeds; reloading the list definition
        // afterwards finds the earlier bindings still in place.
        QVERIFY(rapor().load(definition()));
        rapor().bind(QStringLiteral("Fr_R2"), dm.reportRows);
        // Fr_R2 now shows the unit rows too, so R2:Litre appears and the categories are gone.
        dump = prepared();
        QVERIFY(dump.contains(QStringLiteral("R1:Litre")));
        QVERIFY(dump.contains(QStringLiteral("R2:Litre")));
        QVERIFY(!dump.contains(QStringLiteral("R2:Meyve")));
        // Names match in any letter case.
        rapor().bind(QStringLiteral("fr_r1"), dm.reportSideRows);
        // "fr_r1" replaced the Fr_R1 binding, so the title shows the categories' current row,
        // Meyve at index 0.
        dump = prepared();
        QVERIFY(dump.contains(QStringLiteral("Seçili:Meyve")));
        QVERIFY(dump.contains(QStringLiteral("R1:Süt")));
        QVERIFY(!dump.contains(QStringLiteral("R1:Adet")));
        // boundDataset returns the address of the bound dataset, so the comparison checks for the
        // same object.
        QCOMPARE(rapor().boundDataset(QStringLiteral("Fr_R1")), &dm.reportSideRows);
        QCOMPARE(rapor().boundDataset(QStringLiteral("Fr_R2")), &dm.reportRows);
        // The settings component Fr_Ft is the report's "Fr_FT".
        rapor().bind(QStringLiteral("Fr_Ft"), dm.settings);
        // A differently cased lookup finds the Fr_Ft binding, and an unbound name gives a null
        // pointer.
        QCOMPARE(rapor().boundDataset(QStringLiteral("Fr_FT")), &dm.settings);
        QVERIFY(!rapor().boundDataset(QStringLiteral("Fr_FU")));
        QVERIFY(Rapor::ReportDatasetNames.contains(QStringLiteral("Fr_FT")));
        // ReportDatasetNames holds exactly nine names.
        QCOMPARE(Rapor::ReportDatasetNames.size(), 9);

        // A closed dataset shows no rows; nothing fails.
        dm.reportSideRows.close();
        // The closed categories dataset is the one now bound to Fr_R1, so no R1 rows appear and
        // layout still succeeds.
        dump = prepared();
        QVERIFY(!dump.startsWith(QStringLiteral("HATA")));
        QVERIFY(!dump.contains(QStringLiteral("R1:")));
    }

    void missingDefinitionIsAnEmptyReport()
    {
        // The handler counts its calls and records the page count of its own layout, or -1 when
        // layout fails; returning true lets showReport report success.
        int shown = 0;
        int pages = -1;
        rapor().setPreviewHandler([&](report::Engine& engine) {
            ++shown;
            const report::LayoutResult r = engine.prepare();
            pages = r.ok() ? r.list.pageCount() : -1;
            return true;
        });
        // Loading replaces the whole definition, also with nothing.
        QVERIFY(rapor().showReport(definition()));
        // Showing the written definition calls the handler once, with at least one page.
        QCOMPARE(shown, 1);
        QVERIFY(pages > 0);
        QString error;
        // A missing file loads successfully with no error text, and layout then yields zero pages,
        // so the earlier definition is gone.
        QVERIFY(rapor().load(dir->filePath(QStringLiteral("Yok.fr3")), &error));
        QVERIFY(error.isEmpty());
        QCOMPARE(rapor().engine.prepare().list.pageCount(), 0);
        // A shipped report whose file was deleted from the installation.
        const QString deleted = Rapor::reportPath(Rapor::Report::DailySales);
        // The handler is still called for the deleted shipped file, with an empty layout.
        QFile::remove(deleted);
        QVERIFY(rapor().showReport(deleted));
        QCOMPARE(shown, 2);
        QCOMPARE(pages, 0);
    }

    void brokenDefinitionIsReported()
    {
        // The module shows nothing itself: the caller gets the reason.
        int shown = 0;
        // The handler only counts calls; its return value is true whenever it runs.
        rapor().setPreviewHandler([&](report::Engine&) { return ++shown > 0; });
        const QString path = dir->filePath(QStringLiteral("Bozuk.fr3"));
        // The title height "x" is not a number.
        QVERIFY(writeFile(path, "<report><page width=\"80\"/><title height=\"x\"/></report>"));
        QString error;
        // showReport returns false, never calls the handler, and names the file in the error.
        QVERIFY(!rapor().showReport(path, &error));
        QCOMPARE(shown, 0);
        QVERIFY(error.contains(QStringLiteral("Bozuk.fr3")));
    }

    void variables_data()
    {
        // A null expected date means the returned QVariant must be null. The names Ilk_Tarih and
        // Son_Tarih are answered even without a source, while other names are never answered.
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("withSource");
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QDate>("expected"); // null: a null value
        const QDate start(2024, 1, 1);
        const QDate end(2024, 1, 31);
        QTest::newRow("start, no cash book") << "Ilk_Tarih" << false << true << QDate();
        QTest::newRow("end, no cash book") << "Son_Tarih" << false << true << QDate();
        QTest::newRow("start") << "Ilk_Tarih" << true << true << start;
        // The source returns a QDateTime for the end field, and the variable must still come back
        // as the QDate 2024-01-31.
        QTest::newRow("end as a moment") << "Son_Tarih" << true << true << end;
        // Names match whatever their letter case.
        QTest::newRow("capitals") << "ILK_TARIH" << true << true << start;
        QTest::newRow("small letters") << "son_tarih" << true << true << end;
        QTest::newRow("other name") << "Tarih" << true << false << QDate();
        QTest::newRow("other name, no cash book") << "Baska" << false << false << QDate();
    }
    void variables()
    {
        QFETCH(QString, name);
        QFETCH(bool, withSource);
        QFETCH(bool, answered);
        QFETCH(QDate, expected);
        QStringList asked;
        if (withSource)
            rapor().setPeriodSource([&asked](const QString& field) -> QVariant {
                asked << field;
                if (field == u"ftarih")
                    return QDate(2024, 1, 1);
                if (field == u"etarih")
                    return QDateTime(QDate(2024, 1, 31), QTime(23, 59));
                return QVariant();
            });
        // An empty optional means the name is not a period variable, which differs from a value
        // that is present but null.
        const std::optional<QVariant> v = rapor().variableValue(name);
        QCOMPARE(v.has_value(), answered);
        if (!answered)
            return;
        if (expected.isNull()) {
            QVERIFY(v->isNull());
        } else {
            QCOMPARE(v->toDate(), expected);
            // The value must be a real QDate even when the source returned a QDateTime, and
            // exactly one field is asked per variable.
            QCOMPARE(v->metaType(), QMetaType::fromType<QDate>());
            QCOMPARE(asked.size(), 1);
        }
    }

    void variablesInAReport()
    {
        QVERIFY(rapor().load(definition()));
        // No cash book open: the dates are empty and nothing fails.
        QString dump = prepared();
        // The title line Dönem:[Ilk_Tarih]-[SON_TARIH] renders both dates empty.
        QVERIFY2(dump.contains(QStringLiteral("Dönem:-")), qPrintable(dump));

        // The source is registered with this owner, and destroying the owner removes the source.
        auto owner = std::make_unique<QObject>();
        QVariant ftarih = QDate(2024, 2, 1);
        // ftarih is captured by reference, so each layout reads its current value; any other field
        // answers 29.02.2024.
        rapor().setPeriodSource(
            [&ftarih](const QString& field) {
                return field == u"ftarih" ? ftarih : QVariant(QDate(2024, 2, 29));
            },
            owner.get());
        // The report prints dates as dd.MM.yyyy.
        QVERIFY(prepared().contains(QStringLiteral("Dönem:01.02.2024-29.02.2024")));
        // Read at the moment the report asks; an empty start is null.
        ftarih = QVariant();
        // The start date goes blank once ftarih is null, while the end date is still printed.
        QVERIFY(prepared().contains(QStringLiteral("Dönem:-29.02.2024")));
        // The cash book closes: no source any more.
        owner.reset();
        // With the owner gone, the variable is still answered, but its value is invalid.
        QVERIFY(!rapor().variableValue(QStringLiteral("Son_Tarih"))->isValid());
        QVERIFY(prepared().contains(QStringLiteral("Dönem:-")));
    }
};

int main(int argc, char** argv)
{
    // Laying reports out measures text: a GUI application (offscreen).
    QGuiApplication app(argc, argv);
    // The test object is created after the application, which must exist before layout.
    ReportModuleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ReportModuleTest.moc"
