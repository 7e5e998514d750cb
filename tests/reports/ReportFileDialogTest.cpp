// "Çıktı Tasarla": browsing to definition files, the designer and the
// preview in both modes, and folders without definitions.
#include "reports/ReportFileDialog.h"

#include "app/SaleScreenWiring.h"
#include "core/ProgramPaths.h"
#include "data/DataModules.h"
#include "report-ui/DesignDocument.h"
#include "report-ui/DesignerWindow.h"
#include "report/Engine.h"
#include "sale/CommandRibbon.h"
#include "sale/SaleScreen.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/Modal.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/TillFixture.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTreeWidget>

using reports::ReportFileDialog;
using Mode = ReportFileDialog::Mode;
using Database = TillFixture::Database;

namespace {

// A label sheet over the label queue, one label per queued product with
// the settings' receipt number.
const char* LabelDefinition = R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Deneme Etiketi">
  <page size="A4" left="10" top="10">
    <labels columns="2" rows="5" width="90" height="50" columnPitch="95" rowPitch="55"/>
  </page>
  <data dataset="Fr_FU">
    <row height="50">
      <text x="2" y="2" w="80" h="6">[Fr_FU.STOK_ADI] / [Fr_FT.FIS_NO]</text>
    </row>
  </data>
</report>
)";

// Truncates any existing file and succeeds only if every byte was written; if the open fails,
// nothing is written and false comes back.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

// Folder tree items keep their full path in column 0 under Qt::UserRole. A null item gives an
// empty string, so a comparison fails rather than crashes.
QString pathOf(const QTreeWidgetItem* item)
{
    return item ? item->data(0, Qt::UserRole).toString() : QString();
}

// Lists the display names of an item's current children; a null item gives an empty list.
QStringList childNames(const QTreeWidgetItem* item)
{
    QStringList out;
    for (int i = 0; item && i < item->childCount(); ++i)
        out << item->child(i)->text(0);
    return out;
}

} // namespace

class ReportFileDialogTest : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for each test in init(), with a fresh login and started transactions.
    std::unique_ptr<TillFixture> till;
    std::unique_ptr<testsupport::PromptRecorder> prompts;
    // previews, previewDump and previewError are filled by the preview handler installed in
    // init(), so a test checks how many previews ran and what they laid out without any preview
    // window opening.
    int previews = 0;
    QString previewDump;
    QString previewError;

    // Cleaned so that it compares equal to the cleaned paths the dialog reports.
    QString reportDir() const { return QDir::cleanPath(core::ProgramPaths::reportDir()); }

    // An empty folder leaves the dialog on its mode's default folder: the report folder, or Barkod
    // below it for labels.
    std::unique_ptr<ReportFileDialog> openDialog(Mode mode, const QString& folder = {})
    {
        auto d = std::make_unique<ReportFileDialog>(mode, folder);
        d->show();
        QApplication::setActiveWindow(d.get());
        return d;
    }

private slots:
    void init()
    {
        till = std::make_unique<TillFixture>();
        QVERIFY2(till->isValid(), qPrintable(till->error()));
        till->login();
        data::shop().startTransactions();
        prompts = std::make_unique<testsupport::PromptRecorder>();
        previews = 0;
        previewDump.clear();
        previewError.clear();
        // The handler lays the report out with prepare(), keeps its dump and error text, and
        // returns whether the layout succeeded.
        data::reports().setPreviewHandler([this](report::Engine& engine) {
            ++previews;
            const report::LayoutResult r = engine.prepare();
            previewDump = r.list.dump();
            previewError = r.error;
            return r.ok();
        });
    }
    void cleanup()
    {
        prompts.reset();
        till.reset();
    }

    // Each row gives a mode, the folder the dialog should open on relative to the report folder,
    // and the definition files it should list.
    void opening_data()
    {
        QTest::addColumn<Mode>("mode");
        QTest::addColumn<QString>("folder"); // under Rapor
        QTest::addColumn<QStringList>("files");
        // The report folder with the shipped definitions, sub-folders in the
        // tree; the label folder with its templates in number order.
        QTest::newRow("reports") << Mode::Reports << QString()
                                 << QStringList{"Rp1.fr3", "RpHS2.fr3", "Satis_Fisi.fr3"};
        QStringList labels;
        // Label templates 1.fr3 to 37.fr3 are expected in number order, so 2.fr3 comes before
        // 10.fr3, unlike plain text order.
        for (int n = 1; n <= 37; ++n)
            labels << QStringLiteral("%1.fr3").arg(n);
        QTest::newRow("labels") << Mode::Labels << QStringLiteral("/Barkod") << labels;
    }
    void opening()
    {
        QFETCH(Mode, mode);
        QFETCH(QString, folder);
        QFETCH(QStringList, files);
        auto d = openDialog(mode);
        QCOMPARE(d->windowTitle(), QStringLiteral("Çıktı Tasarla"));
        QCOMPARE(
            d->noteLabel->text(),
            QStringLiteral("Çıktı tasarımları ve yeni  etiket tasarımları için iletişim kurunuz."));
        // The design button's text starts with a space before its mnemonic ampersand.
        QCOMPARE(d->designButton->text(), QStringLiteral(" &Tasarla"));
        QCOMPARE(d->printButton->text(), QStringLiteral("&Yazdır"));
        QCOMPARE(d->closeButton->text(), QStringLiteral("&Kapat"));
        QCOMPARE(d->folder(), reportDir() + folder);
        QCOMPARE(pathOf(d->folderTree->currentItem()), reportDir() + folder);
        // Only the places a person can reach: roots and home, the one that
        // holds the folder chosen.
        QVERIFY(d->placeBox->findData(QDir::cleanPath(QDir::homePath())) >= 0);
        QVERIFY(d->folder().startsWith(d->placeBox->currentData().toString()));
        QCOMPARE(d->files(), files);
        // The first listed file is selected on opening; with no files the selection is empty.
        QCOMPARE(d->selectedFile(),
                 files.isEmpty() ? QString() : reportDir() + folder + '/' + files.first());
        // In report mode the current tree item is the report folder, which must list the Kasa and
        // Barkod sub-folders.
        if (mode == Mode::Reports) {
            const QStringList subFolders = childNames(d->folderTree->currentItem());
            QVERIFY(subFolders.contains(QStringLiteral("Kasa")));
            QVERIFY(subFolders.contains(QStringLiteral("Barkod")));
        }
    }

    // Every accessible node must be named, and each of the three buttons must be found exactly
    // once under its name without the ampersand.
    void readOut()
    {
        auto d = openDialog(Mode::Reports);
        const QList<accessible::Node> nodes = accessible::nodesOf(d.get());
        const QStringList unnamed = accessible::unnamed(nodes);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
        const QStringList wrong = accessible::buddiesNamedOtherwise(d.get());
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        for (const char* button : {"Tasarla", "Yazdır", "Kapat"})
            QCOMPARE(
                accessible::countNamed(nodes, QAccessible::PushButton, QString::fromUtf8(button)),
                1);
    }

    // The folder mixes an upper-case extension, a non-definition file, a backup ending in .fr3.bak
    // and a folder whose name ends in .fr3.
    void browsing()
    {
        QTemporaryDir dir;
        QDir(dir.path()).mkpath(QStringLiteral("Alt/Bos"));
        for (const char* name : {"b.fr3", "A.FR3", "notlar.txt", "c.fr3.bak"})
            QVERIFY(writeFile(dir.filePath(QString::fromLatin1(name)), "<report/>"));
        QDir(dir.path()).mkdir(QStringLiteral("klasor.fr3"));
        auto d = openDialog(Mode::Reports);
        d->setFolder(dir.path());
        // Definition files only, in name order whatever the letter case.
        QCOMPARE(d->files(), (QStringList{"A.FR3", "b.fr3"}));
        QCOMPARE(d->selectedFile(), QDir::cleanPath(dir.path()) + QStringLiteral("/A.FR3"));
        QVERIFY(d->selectFile(QStringLiteral("b.fr3")));
        QCOMPARE(d->selectedFile(), QDir::cleanPath(dir.path()) + QStringLiteral("/b.fr3"));
        // A folder picked in the tree shows its files.
        QTreeWidgetItem* here = d->folderTree->currentItem();
        QCOMPARE(pathOf(here), QDir::cleanPath(dir.path()));
        // The folder named klasor.fr3 shows up in the tree, because it is a folder.
        QCOMPARE(childNames(here), (QStringList{"Alt", "klasor.fr3"}));
        // Picking Alt in the tree switches the folder; Alt holds no definitions, so nothing is
        // selected.
        d->folderTree->setCurrentItem(here->child(0));
        QCOMPARE(d->folder(), QDir::cleanPath(dir.path()) + QStringLiteral("/Alt"));
        QVERIFY(d->files().isEmpty());
        QVERIFY(d->selectedFile().isEmpty());
        // Expanding Alt must show its own sub-folder Bos.
        here->child(0)->setExpanded(true);
        QCOMPARE(childNames(here->child(0)), QStringList{"Bos"});
        // Another place shows its own tree.
        const int home = d->placeBox->findData(QDir::cleanPath(QDir::homePath()));
        // setCurrentIndex does not emit activated, which Qt emits only for a user's pick, so the
        // test emits it by hand to reach the dialog's handler.
        d->placeBox->setCurrentIndex(home);
        emit d->placeBox->activated(home);
        QCOMPARE(d->folder(), QDir::cleanPath(QDir::homePath()));
        QCOMPARE(pathOf(d->folderTree->topLevelItem(0)), QDir::cleanPath(QDir::homePath()));
    }

    // Neither yok nor hic exists; the dialog falls back to the temporary folder two levels up,
    // which does exist.
    void missingStartFolderStartsAbove()
    {
        QTemporaryDir dir;
        auto d = openDialog(Mode::Labels, dir.filePath(QStringLiteral("yok/hic")));
        QCOMPARE(d->folder(), QDir::cleanPath(dir.path()));
        QVERIFY(d->files().isEmpty());
    }

    // In the report mode nothing is bound: a definition sees what the last
    // report left, here a basket bound as the receipt's rows.
    void reportsModePreviewBindsNothing()
    {
        // A one-row dataset is made with Firebird's one-row RDB$DATABASE table and bound as
        // Fr_Rapor, standing for what an earlier report left bound.
        db::Dataset& basket = data::shop().reportRows;
        basket.setSelectSql(QStringLiteral("SELECT 'Elma' AS STOK_ADI FROM RDB$DATABASE"));
        basket.open();
        data::reports().bind(QStringLiteral("Fr_Rapor"), basket);
        // The test definition is written into the real report folder so the dialog lists it.
        const QString other = reportDir() + QStringLiteral("/Deneme.fr3");
        QVERIFY(writeFile(other, R"(<report name="Deneme"><page size="A5"/>
  <data dataset="Fr_Rapor"><row height="6"><text x="0" y="0" w="60" h="5">Satır: [Fr_Rapor.STOK_ADI]</text></row></data>
</report>)"));
        auto d = openDialog(Mode::Reports);
        QVERIFY(d->selectFile(QStringLiteral("Deneme.fr3")));
        d->printButton->click();
        QCOMPARE(previews, 1);
        QVERIFY2(previewError.isEmpty(), qPrintable(previewError));
        QVERIFY2(previewDump.contains(QStringLiteral("Satır: Elma")), qPrintable(previewDump));
        // Printing in report mode binds no label dataset and leaves Fr_Rapor on the same basket;
        // the dialog stays open after the preview.
        QCOMPARE(data::reports().boundDataset(QStringLiteral("Fr_FU")), nullptr);
        QCOMPARE(data::reports().boundDataset(QStringLiteral("Fr_Rapor")), &basket);
        QVERIFY(d->isVisible());
    }

    // Each shipped definition previews from here as it is, also before
    // the command that hands it its data ever ran.
    void shippedDefinitionsPreview_data()
    {
        QTest::addColumn<QString>("file");
        QTest::newRow("daily") << "Rp1.fr3";
        QTest::newRow("detailed") << "RpHS2.fr3";
        QTest::newRow("receipt") << "Satis_Fisi.fr3";
    }
    // preview() is called directly instead of through the print button.
    void shippedDefinitionsPreview()
    {
        QFETCH(QString, file);
        auto d = openDialog(Mode::Reports);
        QVERIFY(d->selectFile(file));
        d->preview();
        QCOMPARE(previews, 1);
        QVERIFY2(previewError.isEmpty(), qPrintable(previewError));
    }

    // In label mode the queue is read again before each run, so rows
    // queued since the dialog opened are printed.
    void labelModeReadsTheQueue()
    {
        // The label definition replaces Barkod/1.fr3 in the report folder before the dialog lists
        // it.
        QVERIFY(writeFile(reportDir() + QStringLiteral("/Barkod/1.fr3"), LabelDefinition));
        auto d = openDialog(Mode::Labels);
        QVERIFY(d->selectFile(QStringLiteral("1.fr3")));
        // The queue row is inserted only after the dialog has opened, so the preview can show it
        // only if the queue is read again when printing.
        till->exec(Database::Data,
                   QStringLiteral("INSERT INTO BARKOD (ID, STOK_KART_ID, BASIM_ADEDI) SELECT NEXT "
                                  "VALUE FOR GEN_BARKOD_ID, ID, 1 FROM STOK WHERE STOK_ADI = "
                                  "'Peynir'"));
        d->printButton->click();
        QCOMPARE(previews, 1);
        QVERIFY2(previewError.isEmpty(), qPrintable(previewError));
        // Only the product name is checked; the receipt number after the slash depends on the
        // settings.
        QVERIFY2(previewDump.contains(QStringLiteral("Peynir / ")), qPrintable(previewDump));
        // Label mode binds Fr_FU to the label queue and Fr_FT to the settings dataset.
        QCOMPARE(data::reports().boundDataset(QStringLiteral("Fr_FU")), &data::shop().labelQueue);
        QCOMPARE(data::reports().boundDataset(QStringLiteral("Fr_FT")), &data::shop().settings);

        till->exec(Database::Data,
                   QStringLiteral("INSERT INTO BARKOD (ID, STOK_KART_ID, BASIM_ADEDI) SELECT NEXT "
                                  "VALUE FOR GEN_BARKOD_ID, ID, 1 FROM STOK WHERE STOK_ADI = "
                                  "'Elma'"));
        // A second print must pick up the row queued after the first one.
        d->printButton->click();
        QCOMPARE(previews, 2);
        QVERIFY2(previewDump.contains(QStringLiteral("Elma / ")), qPrintable(previewDump));

        // The label window may hand its own binder.
        int bound = 0;
        // After setBinder, printing calls the given binder; the counter shows that it ran exactly
        // once for one click.
        d->setBinder([&bound] { ++bound; });
        d->printButton->click();
        QCOMPARE(bound, 1);
    }

    void emptyFolder()
    {
        QTemporaryDir dir;
        auto d = openDialog(Mode::Labels, dir.path());
        QVERIFY(d->files().isEmpty());
        // "&Yazdır" previews an empty report.
        d->printButton->click();
        QCOMPARE(previews, 1);
        QVERIFY2(previewError.isEmpty(), qPrintable(previewError));
        QVERIFY(!previewDump.contains(QStringLiteral("page")));
        // " &Tasarla" asks for a new definition's name; cancelled, nothing
        // opens.
        d->designButton->click();
        // The recorder gives no answer to the name prompt, so the prompt counts as cancelled and
        // no designer opens.
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().title, QStringLiteral("Yeni Rapor Tasarımı"));
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // A new definition is made in the designer, saved, and listed.
    void newDefinitionInEmptyFolder()
    {
        QTemporaryDir dir;
        auto d = openDialog(Mode::Reports, dir.path());
        // The file prompt is answered in advance with the new definition's path.
        prompts->answerFile(dir.filePath(QStringLiteral("Yeni.fr3")));
        QString title;
        // The second callback gets the designer opened by the click; saving writes Yeni.fr3 and
        // reject() closes the designer, after which the dialog must list and select the new file.
        QVERIFY(withModal([&] { d->designButton->click(); },
                          [&](QWidget* w) {
                              auto* designer = qobject_cast<report_ui::DesignerWindow*>(w);
                              QVERIFY(designer);
                              title = designer->windowTitle();
                              QVERIFY(designer->save());
                              designer->reject();
                          }));
        QCOMPARE(title, QStringLiteral("Rapor Tasarımı - Yeni.fr3"));
        QCOMPARE(d->files(), QStringList{"Yeni.fr3"});
        QCOMPARE(d->selectedFile(), QDir::cleanPath(dir.path()) + QStringLiteral("/Yeni.fr3"));
    }

    // A shipped definition opened in the designer, changed and saved there,
    // shows the change in the next preview.
    void designedChangeShowsInPreview()
    {
        auto d = openDialog(Mode::Reports);
        QVERIFY(d->selectFile(QStringLiteral("Rp1.fr3")));
        QString title;
        QVERIFY(withModal([&] { d->designButton->click(); },
                          [&](QWidget* w) {
                              auto* designer = qobject_cast<report_ui::DesignerWindow*>(w);
                              QVERIFY(designer);
                              title = designer->windowTitle();
                              QString error;
                              // The edit runs through the document's change() under the name
                              // "Başlık"; it renames the title object with the old heading, and on
                              // failure the reason is written to error.
                              const bool changed = designer->document()->change(
                                  QStringLiteral("Başlık"),
                                  [](report::Definition& def, report_ui::DesignSelection&) {
                                      for (report::ReportObject& o : def.title->objects) {
                                          if (o.text == QStringLiteral("GÜNLÜK SATIŞ RAPORU"))
                                              o.text = QStringLiteral("GÜN SONU SATIŞLARI");
                                      }
                                  },
                                  &error);
                              QVERIFY2(changed, qPrintable(error));
                              QVERIFY(designer->save());
                              designer->reject();
                          }));
        QCOMPARE(title, QStringLiteral("Rapor Tasarımı - Rp1.fr3"));
        // The selection stays on Rp1.fr3 after the designer closes, so the next print uses the
        // saved definition.
        QCOMPARE(d->selectedFile(), reportDir() + QStringLiteral("/Rp1.fr3"));
        d->printButton->click();
        QCOMPARE(previews, 1);
        QVERIFY2(previewDump.contains(QStringLiteral("GÜN SONU SATIŞLARI")),
                 qPrintable(previewDump));
        // The old heading must be gone from the layout, not merely joined by the new one.
        QVERIFY(!previewDump.contains(QStringLiteral("GÜNLÜK SATIŞ RAPORU")));
    }

    void ribbonOpensReportsMode()
    {
        sale::SaleScreen& screen = till->openSaleScreen();
        app::wireSaleScreen(screen);
        QString folder;
        // The ribbon command opens the dialog modally in report mode on the report folder; the
        // folder is read before Kapat closes it.
        QVERIFY(withModal([&] { screen.ribbon()->trigger(QStringLiteral("designReports")); },
                          [&](QWidget* w) {
                              auto* d = qobject_cast<ReportFileDialog*>(w);
                              QVERIFY(d);
                              QCOMPARE(d->mode(), Mode::Reports);
                              folder = d->folder();
                              d->closeButton->click();
                          }));
        QCOMPARE(folder, reportDir());
    }
};

QTEST_MAIN(ReportFileDialogTest)
#include "ReportFileDialogTest.moc"
