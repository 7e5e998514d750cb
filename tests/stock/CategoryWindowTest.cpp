/*
 * Drives CategoryWindow against a fresh StockFixture database in each test slot and checks what
 * the window shows, how edits flow and when they reach the database. Edits made in the window land
 * first in the shared categories dataset, which the product card's category box reads through
 * StockFixture::offered, while StockFixture::names reads committed rows. Comparing the two shows
 * whether save(), discard() or the two buttons have committed anything. PromptRecorder captures
 * message boxes instead of showing them and supplies the answer to questions. The static instance
 * pointer and open() are checked for one window at a time and for freeing on close.
 */
#include "stock/CategoryWindow.h"

#include "tests/stock/StockFixture.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/WindowInput.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

using stock::CategoryWindow;

namespace {

using testsupport::typeIntoEditor;

// Column name handed to StockFixture::offered and StockFixture::names in every comparison below.
const QString Kategori = QStringLiteral("KATEGORI");

// Collects the column 0 text of the top-level items in tree order; children are not visited, which
// fits the one-level tree checked below.
QStringList treeTexts(const QTreeWidget* tree)
{
    QStringList out;
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        out << tree->topLevelItem(i)->text(0);
    return out;
}

// Returns the first top-level item whose column 0 text equals name, or nullptr when none does;
// deleting() compares that nullptr against its gone column.
QTreeWidgetItem* itemNamed(const QTreeWidget* tree, const QString& name)
{
    for (int i = 0; i < tree->topLevelItemCount(); ++i)
        if (tree->topLevelItem(i)->text(0) == name)
            return tree->topLevelItem(i);
    return nullptr;
}

} // namespace

class CategoryWindowTest : public QObject
{
    Q_OBJECT

private:
    // Rebuilt in init() and dropped in cleanup(), so every slot starts from the same three
    // categories and no edit carries into the next test.
    std::unique_ptr<StockFixture> f;

private slots:
    void init()
    {
        f = std::make_unique<StockFixture>();
        // QVERIFY2 stops the slot with the fixture's own error text when the database could not be
        // set up.
        QVERIFY2(f->isValid(), qPrintable(f->error()));
    }
    void cleanup() { f.reset(); }

    void showsOneLevelInCreationOrder()
    {
        CategoryWindow w;
        // Constructing the window leaves the dataset inactive; only showing the window activates
        // it, as the check after showActive confirms.
        QVERIFY(!f->shop().categories.isActive());
        QVERIFY(showActive(w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Kategori - İşlemler"));
        QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
        // The static instance points at the shown window; openedOnceAndFreed checks that it is
        // cleared again when the window goes.
        QCOMPARE(CategoryWindow::instance, &w);
        QVERIFY(f->shop().categories.isActive());
        QCOMPARE(treeTexts(w.categoryTree),
                 (QStringList{"Zeytin", "Çay", "Ayakkabı"})); // by key, not by name
        // No top-level item has children: categories appear on one level only.
        for (int i = 0; i < w.categoryTree->topLevelItemCount(); ++i)
            QCOMPARE(w.categoryTree->topLevelItem(i)->childCount(), 0);
        QVERIFY(w.categoryTree->isHeaderHidden());
        // The menu: the sub-group command is there but hidden.
        QCOMPARE(w.actionsButton->menu(), w.categoryMenu);
        const auto actions = w.categoryMenu->actions();
        // Four entries: add, the hidden sub-group add, a separator and delete, so the delete
        // command sits at index 3.
        QCOMPARE(actions.size(), 4);
        QCOMPARE(actions.at(0)->text(), QStringLiteral("Kategori Ekle"));
        QCOMPARE(actions.at(1)->text(), QStringLiteral("Alt Grup Ekle"));
        QVERIFY(!actions.at(1)->isVisible());
        QVERIFY(actions.at(2)->isSeparator());
        QCOMPARE(actions.at(3)->text(), QStringLiteral("Kategori Sil"));
        // Escape and Enter do not end the window.
        QTest::keyClick(w.categoryTree, Qt::Key_Escape);
        QTest::keyClick(w.saveButton, Qt::Key_Return);
        QVERIFY(w.isVisible());
    }

    void addedCategoryEndsWithTheWindow_data()
    {
        // Each row gives whether the window is left by the save or the cancel button, the names
        // committed afterwards and the names the category box offers afterwards; cancel leaves
        // both at the original three.
        QTest::addColumn<bool>("save");
        QTest::addColumn<QStringList>("committed");
        QTest::addColumn<QStringList>("offeredAfter");
        const QStringList before{"Zeytin", "Çay", "Ayakkabı"};
        QTest::newRow("Kaydet") << true << (before + QStringList{"Kırtasiye"})
                                << (before + QStringList{"Kırtasiye"});
        QTest::newRow("Vazgeç") << false << before << before;
    }
    void addedCategoryEndsWithTheWindow()
    {
        QFETCH(bool, save);
        QFETCH(QStringList, committed);
        QFETCH(QStringList, offeredAfter);
        testsupport::PromptRecorder prompts;
        db::Dataset& categories = f->shop().categories;
        CategoryWindow w;
        QVERIFY(showActive(w));
        w.addCategoryAction->trigger();
        // The editor is open on the new node, which is already a row.
        QCOMPARE(w.categoryTree->topLevelItemCount(), 4);
        QCOMPARE(w.categoryTree->currentItem(), w.categoryTree->topLevelItem(3));
        // The dataset already holds a fourth record before any name is typed, matching the fourth
        // tree row.
        QCOMPARE(categories.recordCount(), 4);
        QVERIFY(typeIntoEditor(QStringLiteral("Kırtasiye")));
        QCOMPARE(treeTexts(w.categoryTree).last(), QStringLiteral("Kırtasiye"));
        // The product card's category box reads the same rows: it offers
        // the new category at once, before anything is committed.
        QCOMPARE(StockFixture::offered(categories, Kategori),
                 StockFixture::sorted({"Zeytin", "Çay", "Ayakkabı", "Kırtasiye"}));
        // names reads committed rows only, so the database still has three names while the dataset
        // has four.
        QCOMPARE(f->names(QStringLiteral("kategori"), Kategori),
                 (QStringList{"Zeytin", "Çay", "Ayakkabı"}));

        // One slot covers both buttons; either one hides the window.
        QTest::mouseClick(save ? w.saveButton : w.cancelButton, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(f->names(QStringLiteral("kategori"), Kategori), committed);
        // Only the saved path has a new committed row whose key can be checked.
        if (save)
            QCOMPARE(f->keys(QStringLiteral("kategori")).last(), 4); // the generator's next
        QCOMPARE(StockFixture::offered(categories, Kategori), StockFixture::sorted(offeredAfter));
        // Neither path asks a question or reports a message.
        QVERIFY(prompts.isEmpty());
    }

    void renamedInPlace()
    {
        CategoryWindow w;
        QVERIFY(showActive(w));
        QTreeWidgetItem* tea = itemNamed(w.categoryTree, QStringLiteral("Çay"));
        QVERIFY(tea);
        w.categoryTree->setCurrentItem(tea);
        // editItem opens the inline editor on the current item so typeIntoEditor has an editor to
        // type into.
        w.categoryTree->editItem(tea);
        QVERIFY(typeIntoEditor(QStringLiteral("Kahve")));
        // Posted, not yet committed.
        QCOMPARE(f->names(QStringLiteral("kategori"), Kategori),
                 (QStringList{"Zeytin", "Çay", "Ayakkabı"}));
        // save() commits the posted rename; the row keeps its position, so the second name changes
        // from Çay to Kahve.
        w.save();
        QCOMPARE(f->names(QStringLiteral("kategori"), Kategori),
                 (QStringList{"Zeytin", "Kahve", "Ayakkabı"}));
    }

    void deleting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("icon");
        QTest::addColumn<bool>("gone");
        // Rows: a category that products use, which gets an information message and stays; an
        // unused one, which gets a warning question and goes only when the answer is yes.
        QTest::newRow("used by products")
            << "Çay" << true << "Bilgi"
            << "Bu grup silinemez !" << int(QMessageBox::Information) << false;
        QTest::newRow("unused, Yes")
            << "Ayakkabı" << true << "Dikkat"
            << "Bu kaydı silmek istiyor musunuz?" << int(QMessageBox::Warning) << true;
        QTest::newRow("unused, No")
            << "Ayakkabı" << false << "Dikkat"
            << "Bu kaydı silmek istiyor musunuz?" << int(QMessageBox::Warning) << false;
    }
    void deleting()
    {
        QFETCH(QString, name);
        QFETCH(bool, answer);
        QFETCH(QString, title);
        QFETCH(QString, text);
        QFETCH(int, icon);
        QFETCH(bool, gone);
        testsupport::PromptRecorder prompts;
        // The recorded answer is given to the question prompt; the first row's information prompt
        // takes no answer.
        prompts.answerQuestion(answer);
        CategoryWindow w;
        QVERIFY(showActive(w));
        w.categoryTree->setCurrentItem(itemNamed(w.categoryTree, name));
        w.deleteCategoryAction->trigger();
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().title, title);
        QCOMPARE(prompts.last().text, text);
        QCOMPARE(int(prompts.last().icon), icon);
        // listQuery must be closed again once the delete command returns, whichever prompt was
        // shown.
        QVERIFY(!f->shop().listQuery.isOpen());
        QCOMPARE(itemNamed(w.categoryTree, name) == nullptr, gone);
        // save() commits a removal; where the category stayed, the name remains in both the
        // database and the offered list.
        w.save();
        QCOMPARE(f->names(QStringLiteral("kategori"), Kategori).contains(name), !gone);
        // After the save the card's category box offers what is left.
        QCOMPARE(StockFixture::offered(f->shop().categories, Kategori).contains(name), !gone);
    }

    void deletingNothingSelected()
    {
        testsupport::PromptRecorder prompts;
        CategoryWindow w;
        QVERIFY(showActive(w));
        // With no current item the delete command does nothing: no prompt at all, and all three
        // rows remain.
        w.categoryTree->setCurrentItem(nullptr);
        w.deleteCategory();
        QVERIFY(prompts.isEmpty());
        QCOMPARE(w.categoryTree->topLevelItemCount(), 3);
    }

    // A deletion and an addition, then "Vazgeç": both undone in the
    // database and in the shared rows.
    void discardUndoesEverySinceTheLastSave()
    {
        testsupport::PromptRecorder prompts;
        // The yes answer lets the deletion of Zeytin go through, so discard has both a removal and
        // an addition to undo.
        prompts.answerQuestion(true);
        CategoryWindow w;
        QVERIFY(showActive(w));
        w.categoryTree->setCurrentItem(itemNamed(w.categoryTree, QStringLiteral("Zeytin")));
        w.deleteCategory();
        w.addCategory();
        QVERIFY(typeIntoEditor(QStringLiteral("Oyuncak")));
        // Before discard the shared rows already lack Zeytin and hold Oyuncak.
        QCOMPARE(StockFixture::offered(f->shop().categories, Kategori),
                 StockFixture::sorted({"Çay", "Ayakkabı", "Oyuncak"}));
        w.discard();
        QCOMPARE(StockFixture::offered(f->shop().categories, Kategori),
                 StockFixture::sorted({"Zeytin", "Çay", "Ayakkabı"}));
        QCOMPARE(f->names(QStringLiteral("kategori"), Kategori),
                 (QStringList{"Zeytin", "Çay", "Ayakkabı"}));
    }

    void openedOnceAndFreed()
    {
        bool sawOne = false;
        // open() blocks in the modal window's event loop, so the checks are queued on a zero timer
        // and run while the window is up.
        QTimer::singleShot(0, [&] {
            CategoryWindow* open = CategoryWindow::instance;
            QVERIFY(open);
            sawOne = open->isModal() && open->isVisible();
            // A second open() while a window exists leaves instance pointing at the first one.
            CategoryWindow::open(nullptr); // a second one does not come
            QCOMPARE(CategoryWindow::instance, open);
            // Cancel ends the modal loop and lets the outer open() return.
            QTest::mouseClick(open->cancelButton, Qt::LeftButton);
        });
        CategoryWindow::open(nullptr);
        QVERIFY(sawOne);
        // Once open() has returned, the window is freed and instance is null.
        QVERIFY(!CategoryWindow::instance);
    }

    void readByItsCaptions()
    {
        CategoryWindow w;
        QVERIFY(showActive(w));
        const auto nodes = accessible::nodesOf(&w);
        const QStringList unnamed = accessible::unnamed(nodes);
        // Every accessible node must carry a name, and every widget with a buddy label must be
        // named by that label.
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
        const QStringList wrong = accessible::buddiesNamedOtherwise(&w);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        // The save and cancel buttons, the menu button, both visible commands and the tree must
        // each appear exactly once under their captions.
        for (const char* caption : {"Kaydet", "Vazgeç"})
            QCOMPARE(
                accessible::countNamed(nodes, QAccessible::PushButton, QString::fromUtf8(caption)),
                1);
        QCOMPARE(accessible::countNamed(nodes, QAccessible::ButtonMenu,
                                        QStringLiteral("Kategori İşlemler")),
                 1);
        for (const char* command : {"Kategori Ekle", "Kategori Sil"})
            QCOMPARE(
                accessible::countNamed(nodes, QAccessible::MenuItem, QString::fromUtf8(command)),
                1);
        QCOMPARE(accessible::countNamed(nodes, QAccessible::Tree, QStringLiteral("Kategori")), 1);
    }
};

int main(int argc, char** argv)
{
    // A QApplication must exist before any widget is created; qExec then runs every private slot
    // between init and cleanup.
    QApplication application(argc, argv);
    CategoryWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "CategoryWindowTest.moc"
