/*
 * Drives the unit-definition window over a stock fixture whose units dataset init() opens, as the
 * product card does, and checks both what a person sees and what reaches the database. Each slot
 * builds its own window, shows it and acts on it through clicks, keys or direct calls. A
 * PromptRecorder in scope captures every message and question and hands back queued answers, so no
 * real dialog blocks. Grid and footer reads show the uncommitted state, while the fixture's
 * names() and keys() read the committed tables. init() builds a new fixture before each slot and
 * cleanup() releases it afterwards.
 */
#include "stock/UnitWindow.h"

#include "tests/stock/StockFixture.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/WindowInput.h"
#include "ui/GridView.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTimer>

using stock::UnitWindow;

namespace {

using testsupport::typeIntoCell;

// Field name of the unit column: it is the grid's column key and also the column read back from
// the birim table.
const QString Birim = QStringLiteral("BIRIM");

// Reads the unit text of every grid row in display order. It reads the grid, not the table, so
// pending inserts and deletes show; an empty grid gives an empty list.
QStringList gridTexts(const ui::GridView* grid)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->text(r, Birim);
    return out;
}

} // namespace

class UnitWindowTest : public QObject
{
    Q_OBJECT

private:
    // Created in init() and destroyed in cleanup(), so each slot's window works on that slot's
    // fixture only.
    std::unique_ptr<StockFixture> f;

private slots:
    void init()
    {
        f = std::make_unique<StockFixture>();
        QVERIFY2(f->isValid(), qPrintable(f->error()));
        f->shop().units.open(); // as the product card does
    }
    void cleanup() { f.reset(); }

    // Checks the window's face: the title, no close button, the static instance pointing at the
    // shown window, and the three units with 3 in the footer. Escape in the grid leaves the window
    // open.
    void showsUnitsByKeyWithTheirCount()
    {
        UnitWindow w;
        QVERIFY(showActive(w));
        QCOMPARE(w.windowTitle(), QStringLiteral("Birim Tanımları"));
        QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(UnitWindow::instance, &w);
        QCOMPARE(gridTexts(w.unitGrid), (QStringList{"Adet", "Kilo", "Paket"}));
        QCOMPARE(w.unitGrid->visibleColumns().size(), 1);
        QCOMPARE(w.unitGrid->footerText(Birim), QStringLiteral("3"));
        QTest::keyClick(w.unitGrid->centerView(), Qt::Key_Escape);
        QVERIFY(w.isVisible());
    }

    // Same script, two endings: saving commits the added Koli, and cancelling leaves the table at
    // its three units.
    void addedUnitEndsWithTheWindow_data()
    {
        QTest::addColumn<bool>("save");
        QTest::addColumn<QStringList>("committed");
        QTest::newRow("Kaydet") << true << QStringList{"Adet", "Kilo", "Paket", "Koli"};
        QTest::newRow("İptal") << false << QStringList{"Adet", "Kilo", "Paket"};
    }
    // The Add button posts an empty row at once: the state is back to Browse, there are four rows,
    // and the cursor is on row 3 in the unit field. Typing then fills the row. Before the window
    // closes, the shared dataset already offers Koli while the table still holds three names. The
    // button that closes the window decides whether Koli stays.
    void addedUnitEndsWithTheWindow()
    {
        QFETCH(bool, save);
        QFETCH(QStringList, committed);
        testsupport::PromptRecorder prompts;
        db::Dataset& units = f->shop().units;
        UnitWindow w;
        QVERIFY(showActive(w));
        QTest::mouseClick(w.addButton, Qt::LeftButton);
        // Posted at once, empty, with the cursor on its name.
        QCOMPARE(units.state(), db::Dataset::State::Browse);
        QCOMPARE(w.unitGrid->rowCount(), 4);
        QCOMPARE(w.unitGrid->currentRow(), 3);
        QCOMPARE(w.unitGrid->currentField(), Birim);
        QCOMPARE(w.unitGrid->footerText(Birim), QStringLiteral("4"));
        QVERIFY(typeIntoCell(w.unitGrid, QStringLiteral("Koli")));
        QCOMPARE(gridTexts(w.unitGrid), (QStringList{"Adet", "Kilo", "Paket", "Koli"}));
        // The card's unit box reads the same rows: it offers the new unit
        // before anything is committed.
        QCOMPARE(StockFixture::offered(units, Birim),
                 StockFixture::sorted({"Adet", "Kilo", "Paket", "Koli"}));
        QCOMPARE(f->names(QStringLiteral("birim"), Birim), (QStringList{"Adet", "Kilo", "Paket"}));

        // Either button hides the window. Afterwards the table and the dataset's offered units
        // both match the row's expected list.
        QTest::mouseClick(save ? w.saveButton : w.cancelButton, Qt::LeftButton);
        QVERIFY(!w.isVisible());
        QCOMPARE(f->names(QStringLiteral("birim"), Birim), committed);
        if (save)
            QCOMPARE(f->keys(QStringLiteral("birim")).last(), 4); // the generator's next
        QCOMPARE(StockFixture::offered(units, Birim), StockFixture::sorted(committed));
        // Neither Save nor Cancel raises any prompt.
        QVERIFY(prompts.isEmpty());
    }

    // The answer to the question decides the outcome: Yes removes Adet from row 0, No keeps all
    // three units.
    void deleting_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QStringList>("committed");
        QTest::newRow("Yes") << true << QStringList{"Kilo", "Paket"};
        QTest::newRow("No") << false << QStringList{"Adet", "Kilo", "Paket"};
    }
    // "Adet" is the unit of a product: it goes all the same, and the
    // product keeps the text.
    void deleting()
    {
        QFETCH(bool, answer);
        QFETCH(QStringList, committed);
        testsupport::PromptRecorder prompts;
        // Queued before the click so the recorder returns it when the window asks. With nothing
        // queued, the recorder would answer false.
        prompts.answerQuestion(answer);
        UnitWindow w;
        QVERIFY(showActive(w));
        w.unitGrid->setCurrentRow(0);
        QTest::mouseClick(w.deleteButton, Qt::LeftButton);
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().kind, ui::Prompt::Kind::Question);
        QCOMPARE(prompts.last().title, QStringLiteral("Dikkat"));
        QCOMPARE(prompts.last().text, QStringLiteral("Seçili kaydı silmek istiyor musunuz?"));
        QCOMPARE(prompts.last().icon, QMessageBox::Warning);
        // The grid follows the answer at once, and so does the footer: 2 after Yes, 3 after No.
        QCOMPARE(gridTexts(w.unitGrid), committed);
        QCOMPARE(w.unitGrid->footerText(Birim), QString::number(committed.size()));
        // Commits by calling the slot directly. The birim table then matches the grid, while stok
        // still reads Adet and Paket, so a deleted unit's text stays on its product.
        w.save();
        QCOMPARE(f->names(QStringLiteral("birim"), Birim), committed);
        QCOMPARE(f->names(QStringLiteral("stok"), QStringLiteral("birim")),
                 (QStringList{"Adet", "Paket"}));
    }

    // With the birim table emptied, deleteUnit() finds no row and shows one warning message
    // instead of asking a question.
    void deletingWithNoUnits()
    {
        // The dataset is closed around the delete and opened again after it, so the window's
        // dataset reads the emptied table.
        f->shop().units.close();
        f->inst.exec(StockFixture::Database::Data, QStringLiteral("delete from birim"));
        f->shop().units.open();
        testsupport::PromptRecorder prompts;
        UnitWindow w;
        QVERIFY(showActive(w));
        w.deleteUnit();
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().kind, ui::Prompt::Kind::Message);
        QCOMPARE(prompts.last().title, QStringLiteral("Uyarı"));
        QCOMPARE(prompts.last().text, QStringLiteral("Silinecek kayıt bulunamadı !"));
        QCOMPARE(prompts.last().icon, QMessageBox::Warning);
    }

    // The grid's own keys: Insert starts a unit, Ctrl+Delete deletes one
    // after the grid's own question; plain Delete does nothing to the rows.
    void gridKeys()
    {
        testsupport::PromptRecorder prompts;
        UnitWindow w;
        QVERIFY(showActive(w));
        QTableView* view = w.unitGrid->centerView();
        view->setFocus();
        w.unitGrid->setCurrentRow(2);
        // Insert from row 2 adds a fourth row and leaves the dataset in Insert state. The Add
        // button, by contrast, posts its row at once and returns to Browse.
        QTest::keyClick(view, Qt::Key_Insert);
        QCOMPARE(w.unitGrid->rowCount(), 4);
        QCOMPARE(f->shop().units.state(), db::Dataset::State::Insert);
        QVERIFY(typeIntoCell(w.unitGrid, QStringLiteral("Litre")));

        w.unitGrid->setCurrentRow(0);
        view->setFocus();
        // Plain Delete asks nothing and removes nothing: the row count stays at 4.
        QTest::keyClick(view, Qt::Key_Delete);
        QVERIFY(prompts.isEmpty());
        QCOMPARE(w.unitGrid->rowCount(), 4);

        // The first Ctrl+Delete is answered No. The grid's own Onay question appears once, and all
        // four rows remain.
        prompts.answerQuestion(false);
        QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().kind, ui::Prompt::Kind::Question);
        QCOMPARE(prompts.last().title, QStringLiteral("Onay"));
        QCOMPARE(prompts.last().text, QStringLiteral("Kayıt silinsin mi?"));
        QCOMPARE(w.unitGrid->rowCount(), 4);

        // The second Ctrl+Delete, answered Yes, removes Adet. Prompts now total two and the footer
        // reads 3 (Kilo, Paket, Litre).
        prompts.answerQuestion(true);
        w.unitGrid->setCurrentRow(0);
        QCOMPARE(w.unitGrid->text(w.unitGrid->currentRow(), Birim), QStringLiteral("Adet"));
        QTest::keyClick(view, Qt::Key_Delete, Qt::ControlModifier);
        QCOMPARE(prompts.count(), 2);
        QCOMPARE(w.unitGrid->footerText(Birim), QStringLiteral("3"));

        // The button commits the insert and the delete together. The names are compared sorted, so
        // the order the table returns them in does not matter.
        QTest::mouseClick(w.saveButton, Qt::LeftButton);
        QCOMPARE(StockFixture::sorted(f->names(QStringLiteral("birim"), Birim)),
                 StockFixture::sorted({"Kilo", "Paket", "Litre"}));
        QCOMPARE(f->names(QStringLiteral("stok"), QStringLiteral("birim")),
                 (QStringList{"Adet", "Paket"}));
    }

    // open() runs the window modally. The zero-delay timer fires inside that loop and finds the
    // single instance shown and modal. It then checks that a second open() leaves the instance as
    // it is, and cancels. Once open() returns, the instance pointer is cleared.
    void openedOnceAndFreed()
    {
        bool sawOne = false;
        QTimer::singleShot(0, [&] {
            UnitWindow* open = UnitWindow::instance;
            QVERIFY(open);
            sawOne = open->isModal() && open->isVisible();
            UnitWindow::open(nullptr); // a second one does not come
            QCOMPARE(UnitWindow::instance, open);
            QTest::mouseClick(open->cancelButton, Qt::LeftButton);
        });
        UnitWindow::open(nullptr);
        QVERIFY(sawOne);
        QVERIFY(!UnitWindow::instance);
    }

    // Walks the window's accessible tree. Every interactive control must have a name, and every
    // label's buddy must be read by that label's text. Each of the four captions must name exactly
    // one push button.
    void readByItsCaptions()
    {
        UnitWindow w;
        QVERIFY(showActive(w));
        const auto nodes = accessible::nodesOf(&w);
        const QStringList unnamed = accessible::unnamed(nodes);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
        const QStringList wrong = accessible::buddiesNamedOtherwise(&w);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        for (const char* caption : {"Kayıt Ekle", "Kayıt Sil", "Kaydet", "İptal"})
            QCOMPARE(
                accessible::countNamed(nodes, QAccessible::PushButton, QString::fromUtf8(caption)),
                1);
    }
};

// Builds the QApplication the window's widgets need, then runs every private slot of the test
// object with the command-line options.
int main(int argc, char** argv)
{
    QApplication application(argc, argv);
    UnitWindowTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "UnitWindowTest.moc"
