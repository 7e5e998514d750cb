// The designer driven with the mouse and the keyboard: selecting, moving
// and resizing objects and bands, property edits, undo, field drops,
// saving and the live preview.

#include "tests/support/AccessibleTree.h"
#include "ReportUiFixture.h"
#include "report-ui/BandItem.h"
#include "report-ui/DefinitionEdits.h"
#include "report-ui/DesignDocument.h"
#include "report-ui/DesignScene.h"
#include "report-ui/DesignView.h"
#include "report-ui/DesignerWindow.h"
#include "report-ui/FieldTree.h"
#include "report-ui/LivePreview.h"
#include "report-ui/ObjectItem.h"
#include "report-ui/PropertyPanel.h"
#include "report-ui/ReportRunner.h"
#include "report-ui/TextPropertyEdit.h"
#include "report/DefinitionReader.h"
#include "tests/support/PromptRecorder.h"

#include <QAction>
#include <QApplication>
#include <QDoubleSpinBox>
#include <QLineEdit>
#include <QMimeData>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>
#include <map>

using namespace report_ui;

namespace {

// Shorthand references to the fixture's bands. The data header and the data row carry index 0
// because the fixture has exactly one data block. The title, summary and page footer are given by
// slot alone.
const BandRef Title{BandSlot::Title};
const BandRef Header{BandSlot::DataHeader, 0};
const BandRef Row{BandSlot::DataRow, 0};
const BandRef Summary{BandSlot::Summary};
const BandRef Footer{BandSlot::PageFooter};

// Wraps a single object reference in a vector, so the result can be compared directly with
// `selection().objects` in the tests below.
std::vector<ObjectRef> one(const BandRef& band, int index)
{
    return {ObjectRef{band, index}};
}

} // namespace

// Each test opens a fresh designer window on the definition file that `init` writes, and `cleanup`
// destroys that window again. Tests therefore never see one another's edits. A test that fails
// inside `open` or `openShowing` has to check `QTest::currentTestFailed()` itself, because
// `QVERIFY` only returns from the helper.
class DesignerTest : public QObject
{
    Q_OBJECT

private slots:
    // QtTest runs `init` before every test function and every data row, and runs `cleanup` after
    // each one.
    void init();
    void cleanup();
    void opensOnDefinition();
    void newFileStartsWithDefaults();
    void selectsByClick();
    void arrowKeys_data();
    void arrowKeys();
    void mouseDragMoves();
    void mouseDragIntoAnotherBand();
    void resizesWithHandle();
    void bandHeightByDrag();
    void propertyEditAndUndo();
    void refusesBadExpression();
    void dropsField();
    void addsAndRemoves();
    void savesAtomically();
    void livePreviewFollowsChanges();
    void closeAsksToSave_data();
    void closeAsksToSave();
    void escapeKeepsWindowOpen();
    void movesSeveralObjects();
    void runnerOpensDesignerAndReloadsEngine();
    void runnerRefusesBrokenFile();
    void everyControlIsNamed_data();
    void everyControlIsNamed();
    void findsControlsByText_data();
    void findsControlsByText();

private:
    // Loads `m_path` and shows the window modal and active, so that key clicks reach it. It then
    // sets the zoom that the mouse helpers rely on.
    void open();
    // The document's live definition. Each edit made through the window is visible through it at
    // once, so every check reads it again after an action.
    const report::Definition& def() const { return m_window->document()->definition(); }
    std::vector<ObjectRef> selectedObjects() const
    {
        return m_window->document()->selection().objects;
    }
    // The caller must name a band that exists and an index that is in range. The pointer from
    // `resolve` is used without a null check, and the index is used without a bounds check.
    const report::ReportObject& object(const BandRef& band, int index) const
    {
        return band.resolve(def())->objects[size_t(index)];
    }
    // The point in the view's viewport that shows a scene point.
    QPoint at(const QPointF& scenePos)
    {
        // Centring first scrolls the point into view. `mapFromScene` then yields viewport
        // coordinates that lie inside the viewport, so a click or press there actually hits the
        // item.
        m_window->view()->centerOn(scenePos);
        return m_window->view()->mapFromScene(scenePos);
    }
    // Turns millimetres inside a band into scene coordinates. Scene units are micrometres, so for
    // example (125, 2.5) mm becomes (125000, 2500) in the band item's frame, and `mapToScene` then
    // adds the band's own position on the page.
    QPointF sceneOf(const BandRef& band, double xMm, double yMm)
    {
        return m_window->scene()->bandItem(band)->mapToScene(QPointF(xMm * 1000, yMm * 1000));
    }
    void click(const QPointF& scenePos);
    void drag(const QPointF& from, const QPointF& to);
    void openShowing(const QString& what);
    // Finds an action by its object name. A missing name ends the whole run through `qFatal`
    // instead of handing a null pointer to `trigger()`.
    QAction* action(const char* name)
    {
        auto* a = m_window->findChild<QAction*>(QLatin1String(name));
        if (!a)
            qFatal("no action %s", name);
        return a;
    }

    // Replaced in every `init`. Destroying the previous `QTemporaryDir` removes the last test's
    // folder along with its saved files.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
    // One engine serves the whole class and gets 100 fresh rows in each `init`. It is declared
    // before `m_window`, so the window built over it is destroyed first.
    report::Engine m_engine;
    std::unique_ptr<DesignerWindow> m_window;
};

void DesignerTest::init()
{
    // A new temporary folder for each test, so that checks such as the file listing in
    // `savesAtomically` see only this test's files.
    m_dir = std::make_unique<QTemporaryDir>();
    m_path = m_dir->filePath(QStringLiteral("Liste.fr3"));
    // The definition is rewritten for every test, because saving tests overwrite it.
    QVERIFY(fixture::writeFile(m_path, fixture::listDefinition()));
    m_engine.bind(QStringLiteral("Fr_Rapor"), fixture::rows(100));
}

void DesignerTest::cleanup()
{
    // Closes and deletes the window before the next `init` replaces the folder and rebinds the
    // engine.
    m_window.reset();
}

void DesignerTest::open()
{
    report::LoadError error;
    // Returns something that tests false on failure and fills `error`. `QVERIFY2` prints that
    // error text if the load fails.
    auto definition = DesignerWindow::load(m_path, &error);
    QVERIFY2(definition, qPrintable(error.toString()));
    m_window = std::make_unique<DesignerWindow>(m_engine, *definition, m_path);
    m_window->show();
    QApplication::setActiveWindow(m_window.get());
    // Key clicks and focus changes are only delivered reliably once the window really is active.
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
    // Ten pixels a millimetre: one pixel is the mouse's 0.1 mm step.
    m_window->view()->setZoom(10 * 25.4 / m_window->view()->logicalDpiX());
    // Arrow keys and Delete go to the view, so it must hold the focus at the start of each test.
    m_window->view()->setFocus();
}

void DesignerTest::click(const QPointF& scenePos)
{
    // `at` scrolls the point into view first, so any scene point can be clicked whatever the
    // current scroll position.
    QTest::mouseClick(m_window->view()->viewport(), Qt::LeftButton, {}, at(scenePos));
}

void DesignerTest::drag(const QPointF& from, const QPointF& to)
{
    QWidget* viewport = m_window->view()->viewport();
    const QPoint start = at(from);
    // Only the start point is centred. The end point is found as a pixel offset: at 10 px per mm,
    // one pixel is 100 µm. For example, a 10 mm by 2.5 mm move is (10000, 2500) µm, which becomes
    // (100, 25) px.
    const QPoint end = start + (to - from).toPoint() / 100;
    QTest::mousePress(viewport, Qt::LeftButton, {}, start);
    // One move to the midpoint and one to the end, so the view sees a real motion between the
    // press and the release.
    QTest::mouseMove(viewport, (start + end) / 2);
    QTest::mouseMove(viewport, end);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, end);
}

void DesignerTest::opensOnDefinition()
{
    open();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Rapor Tasarımı - Liste.fr3"));
    QVERIFY(m_window->isModal());
    // The page and its bands to scale: scene units are micrometres.
    QCOMPARE(m_window->scene()->paperRect(), QRectF(0, 0, 210000, 297000));
    const std::vector<BandRef> bands{Title, Header, Row, Summary, Footer};
    // The band heights from the fixture, in millimetres times 1000: title 12, header 6, row 6,
    // summary 8, footer 6.
    const int heights[] = {12000, 6000, 6000, 8000, 6000};
    double lastY = 0;
    for (size_t i = 0; i < bands.size(); ++i) {
        BandItem* item = m_window->scene()->bandItem(bands[i]);
        QVERIFY(item);
        QCOMPARE(item->bandHeight(), heights[i]);
        QCOMPARE(item->pos().x(), 10000.0); // the left margin
        // Each band must start strictly below the bottom of the one before it. `lastY` holds that
        // bottom, as y plus height.
        QVERIFY(item->pos().y() > lastY);
        lastY = item->pos().y() + item->bandHeight();
    }
    ObjectItem* amount = m_window->scene()->objectItem({Row, 2});
    QVERIFY(amount);
    // The amount text sits at x = 110 mm in the row band, and that offset is relative to the
    // band's own position.
    QCOMPARE(amount->scenePos(), m_window->scene()->bandItem(Row)->pos() + QPointF(110000, 0));
    // Only asks that the item be wider than the 30 mm given by w = 30; no exact size is required.
    QCOMPARE(amount->boundingRect().width() > 30000, true);

    FieldTree* fields = m_window->fields();
    QVERIFY(fields->findField(QStringLiteral("Fr_Rapor"), QStringLiteral("TUTAR")));
    QCOMPARE(fields->boundDatasets(), QStringList{QStringLiteral("Fr_Rapor")});
    QStringList top;
    for (int i = 0; i < fields->topLevelItemCount(); ++i)
        top << fields->topLevelItem(i)->text(0);
    // The top-level order of the field list: the bound dataset first, then two further groups.
    QCOMPARE(top, (QStringList{QStringLiteral("Fr_Rapor"), QStringLiteral("Değişkenler"),
                               QStringLiteral("Sistem")}));
    // `expressionOf` gives the text inserted for a tree item. Here that is the first entry of the
    // second group and the second entry of the third group.
    QCOMPARE(FieldTree::expressionOf(fields->topLevelItem(1)->child(0)),
             QStringLiteral("Ilk_Tarih"));
    QCOMPARE(FieldTree::expressionOf(fields->topLevelItem(2)->child(1)),
             QStringLiteral("TOTALPAGES"));
    // With nothing selected, the property panel shows the page's properties.
    QCOMPARE(m_window->properties()->heading(), QStringLiteral("Sayfa"));
}

void DesignerTest::newFileStartsWithDefaults()
{
    // This file does not exist in the fresh folder, yet `open` still has to succeed and give a
    // default definition.
    m_path = m_dir->filePath(QStringLiteral("Yeni.fr3"));
    open();
    QCOMPARE(m_window->windowTitle(), QStringLiteral("Rapor Tasarımı - Yeni.fr3"));
    const report::PageSetup& page = def().page;
    QCOMPARE(page.width, 210000);
    QCOMPARE(page.height, 297000);
    // The default margins are 10 mm on every side, and the default definition has no bands at all.
    QCOMPARE(page.left, 10000);
    QCOMPARE(page.top, 10000);
    QCOMPARE(page.right, 10000);
    QCOMPARE(page.bottom, 10000);
    QVERIFY(BandRef::all(def()).empty());

    // A report built from nothing: a data band, a field on it, saved.
    m_window->addBand(BandSlot::DataRow);
    QCOMPARE(def().blocks.size(), size_t(1));
    QCOMPARE(def().blocks[0].dataset, QStringLiteral("Fr_Rapor"));
    m_window->addObject(report::ObjectKind::Text);
    QVERIFY(m_window->save());
    report::LoadError error;
    auto saved = report::DefinitionReader::readFile(m_path, &error);
    QVERIFY2(saved, qPrintable(error.toString()));
    // Read back from disk, not from the window, so the check covers what was written.
    QVERIFY(saved->loaded);
    QCOMPARE(saved->page.left, 10000);
    QCOMPARE(saved->blocks[0].row.objects.size(), size_t(1));
}

void DesignerTest::selectsByClick()
{
    open();
    // (125, 2.5) mm is the centre of the amount text, which spans x 110–140 and y 0–5 in the row
    // band.
    click(sceneOf(Row, 110 + 15, 2.5));
    QCOMPARE(selectedObjects(), one(Row, 2));
    QCOMPARE(m_window->properties()->heading(), QStringLiteral("Metin"));
    auto* x = qobject_cast<QDoubleSpinBox*>(m_window->properties()->editor("prop_x"));
    QVERIFY(x);
    // The panel shows millimetres (110.0), while the model stores micrometres (110000).
    QCOMPARE(x->value(), 110.0);
    auto* text = qobject_cast<TextPropertyEdit*>(m_window->properties()->editor("prop_text"));
    QCOMPARE(text->value(), QStringLiteral("[Fr_Rapor.TUTAR]"));

    // A click on a band's caption bar selects the band.
    click(sceneOf(Summary, 50, -2));
    QVERIFY(m_window->document()->selection().objects.empty());
    QCOMPARE(m_window->document()->selection().band, std::optional<BandRef>(Summary));
    QCOMPARE(m_window->properties()->heading(), QStringLiteral("Rapor Özeti"));
}

void DesignerTest::arrowKeys_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<int>("presses");
    // A `QRect` is used only as a carrier for four integers: x, y, width and height stand for dx,
    // dy, dw and dh.
    QTest::addColumn<QRect>("change"); // dx, dy, dw, dh in micrometres

    const int none = Qt::NoModifier;
    QTest::newRow("right 1 mm") << int(Qt::Key_Right) << none << 1 << QRect(1000, 0, 0, 0);
    QTest::newRow("down 3 x 1 mm") << int(Qt::Key_Down) << none << 3 << QRect(0, 3000, 0, 0);
    QTest::newRow("up 1 mm") << int(Qt::Key_Up) << none << 1 << QRect(0, -1000, 0, 0);
    // Two presses at 0.1 mm each give 200 µm.
    QTest::newRow("shift right 0.1 mm")
        << int(Qt::Key_Right) << int(Qt::ShiftModifier) << 2 << QRect(200, 0, 0, 0);
    QTest::newRow("ctrl right widens")
        << int(Qt::Key_Right) << int(Qt::ControlModifier) << 1 << QRect(0, 0, 1000, 0);
    QTest::newRow("ctrl shift down 0.1 mm taller")
        << int(Qt::Key_Down) << int(Qt::ControlModifier | Qt::ShiftModifier) << 1
        << QRect(0, 0, 0, 100);
    // The title text stands at y = 2 mm: it stops at the band's top.
    QTest::newRow("up stops at the band's edge")
        << int(Qt::Key_Up) << none << 5 << QRect(0, -2000, 0, 0);
}

void DesignerTest::arrowKeys()
{
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(int, presses);
    QFETCH(QRect, change);
    open();
    // (30, 5) mm lies inside the title text, which covers x 0–120 and y 2–10.
    click(sceneOf(Title, 30, 5));
    QCOMPARE(selectedObjects(), one(Title, 0));
    // Copied by value. `after` is a reference into the definition and reflects each press.
    const report::ReportObject before = object(Title, 0);
    for (int i = 0; i < presses; ++i)
        QTest::keyClick(m_window->view(), Qt::Key(key), Qt::KeyboardModifiers(modifiers));
    const report::ReportObject& after = object(Title, 0);
    QCOMPARE(after.x - before.x, change.x());
    QCOMPARE(after.y - before.y, change.y());
    QCOMPARE(after.w - before.w, change.width());
    QCOMPARE(after.h - before.h, change.height());
    // Repeated steps are one undo step; undo puts the object back.
    QUndoStack* undo = m_window->document()->undoStack();
    // However many presses a row makes (up to 5), the undo stack holds a single command.
    QCOMPARE(undo->count(), 1);
    QVERIFY(m_window->document()->isModified());
    QTest::keyClick(m_window->view(), Qt::Key_Z, Qt::ControlModifier);
    QCOMPARE(object(Title, 0).x, before.x);
    QCOMPARE(object(Title, 0).y, before.y);
    QCOMPARE(object(Title, 0).w, before.w);
    QCOMPARE(object(Title, 0).h, before.h);
    // Undoing back to the starting state also clears the modified flag.
    QVERIFY(!m_window->document()->isModified());
    // The object is still selected after the undo.
    QCOMPARE(selectedObjects(), one(Title, 0));
}

void DesignerTest::mouseDragMoves()
{
    open();
    // Drag the quantity column 10 mm right and 2.5 mm down.
    drag(sceneOf(Header, 90, 2), sceneOf(Header, 100, 4.5));
    QCOMPARE(object(Header, 1).x, 90000);
    QCOMPARE(object(Header, 1).y, 2500);
    // The width stays at 30000, so the drag moved the object and did not resize it.
    QCOMPARE(object(Header, 1).w, 30000);
    QCOMPARE(m_window->document()->undoStack()->count(), 1);
    QCOMPARE(m_window->document()->undoStack()->undoText(), QStringLiteral("Taşı"));
    action("undoAction")->trigger();
    QCOMPARE(object(Header, 1).x, 80000);
    QCOMPARE(object(Header, 1).y, 0);
    action("redoAction")->trigger();
    QCOMPARE(object(Header, 1).x, 90000);
}

void DesignerTest::mouseDragIntoAnotherBand()
{
    open();
    // The amount column goes from the row band into the summary band.
    const QPointF grab = sceneOf(Row, 112, 1);
    // The grab point was 2 mm right of and 1 mm below the object's corner (110, 0). Dropping at
    // (152, 2) therefore puts the corner at (150, 1) mm in the summary.
    const QPointF target = sceneOf(Summary, 152, 2); // its corner lands at (150, 1)
    drag(grab, target);
    QCOMPARE(Row.resolve(def())->objects.size(), size_t(2));
    // The row goes from three objects to two, and the summary from one to two. The moved object is
    // appended at index 1, and the selection follows it there.
    QCOMPARE(Summary.resolve(def())->objects.size(), size_t(2));
    const report::ReportObject& moved = object(Summary, 1);
    QCOMPARE(moved.text, QStringLiteral("[Fr_Rapor.TUTAR]"));
    QCOMPARE(moved.x, 150000);
    QCOMPARE(moved.y, 1000);
    QCOMPARE(selectedObjects(), one(Summary, 1));
    action("undoAction")->trigger();
    // A single undo brings the object back into the row.
    QCOMPARE(Row.resolve(def())->objects.size(), size_t(3));
    QCOMPARE(Summary.resolve(def())->objects.size(), size_t(1));
}

void DesignerTest::resizesWithHandle()
{
    open();
    // Selects the text first, so its handles are present for the drag.
    click(sceneOf(Title, 30, 5));
    // The lower right handle of the title text (120 x 8 mm at 0, 2).
    drag(sceneOf(Title, 120, 10), sceneOf(Title, 125, 13));
    const report::ReportObject& o = object(Title, 0);
    QCOMPARE(QRect(o.x, o.y, o.w, o.h), QRect(0, 2000, 125000, 11000));
    QCOMPARE(m_window->document()->undoStack()->undoText(), QStringLiteral("Boyutlandır"));
    // The left middle handle moves the left edge only.
    drag(sceneOf(Title, 0, 7.5), sceneOf(Title, 4, 7.5));
    QCOMPARE(QRect(object(Title, 0).x, object(Title, 0).y, object(Title, 0).w, object(Title, 0).h),
             QRect(4000, 2000, 121000, 11000));
}

void DesignerTest::bandHeightByDrag()
{
    open();
    // y = 6 mm is the row band's bottom edge, since its height is 6 mm. x = 150 is clear of the
    // row's objects, which end at 140 mm. Dragging that edge to 10 mm sets the height to 10000.
    drag(sceneOf(Row, 150, 6), sceneOf(Row, 150, 10));
    QCOMPARE(Row.resolve(def())->height, 10000);
    QCOMPARE(m_window->scene()->bandItem(Row)->bandHeight(), 10000);
    // The bands below move down with it.
    QCOMPARE(m_window->scene()->bandItem(Summary)->pos().y(),
             m_window->scene()->bandItem(Row)->pos().y() + 10000 + 1500 + BandItem::CaptionHeight);
    action("undoAction")->trigger();
    QCOMPARE(Row.resolve(def())->height, 6000);
}

void DesignerTest::propertyEditAndUndo()
{
    open();
    click(sceneOf(Row, 5, 2));
    auto* x = qobject_cast<QDoubleSpinBox*>(m_window->properties()->editor("prop_x"));
    QVERIFY(x);
    x->setFocus();
    x->selectAll();
    // The spin box takes millimetres, so typing 25 stores 25000 µm.
    QTest::keyClicks(x, QStringLiteral("25"));
    QTest::keyClick(x, Qt::Key_Return);
    QCOMPARE(object(Row, 0).x, 25000);
    // The page follows the panel.
    QCOMPARE(m_window->scene()->objectItem({Row, 0})->pos().x(), 25000.0);

    auto* text = qobject_cast<TextPropertyEdit*>(m_window->properties()->editor("prop_text"));
    text->setFocus();
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("Ad: [UPPER(Fr_Rapor.STOK_ADI)]"));
    // The text box commits on losing focus, not on each key press.
    m_window->view()->setFocus(); // leaving the box applies it
    QCOMPARE(object(Row, 0).text, QStringLiteral("Ad: [UPPER(Fr_Rapor.STOK_ADI)]"));

    auto* bold = m_window->properties()->editor("prop_bold");
    // Clicked near the left edge, at half the control's height.
    QTest::mouseClick(bold, Qt::LeftButton, {}, QPoint(5, bold->height() / 2));
    QVERIFY(object(Row, 0).font.bold);

    QUndoStack* undo = m_window->document()->undoStack();
    // Three separate edits mean three commands. Undoing them in reverse order also refreshes the
    // panel's editors, as the `value()` checks show.
    QCOMPARE(undo->count(), 3);
    undo->undo();
    QVERIFY(!object(Row, 0).font.bold);
    undo->undo();
    QCOMPARE(object(Row, 0).text, QStringLiteral("[Fr_Rapor.STOK_ADI]"));
    QCOMPARE(text->value(), QStringLiteral("[Fr_Rapor.STOK_ADI]"));
    undo->undo();
    QCOMPARE(object(Row, 0).x, 0);
    QCOMPARE(x->value(), 0.0);
}

void DesignerTest::refusesBadExpression()
{
    open();
    click(sceneOf(Row, 5, 2));
    // Created before the edit so that the warning is recorded in it.
    testsupport::PromptRecorder prompts;
    auto* visible = qobject_cast<QLineEdit*>(m_window->properties()->editor("prop_visible"));
    QVERIFY(visible);
    visible->setFocus();
    // An expression with nothing after `>`. The checks below expect one warning, an unchanged
    // model and an unchanged box, and no undo command.
    QTest::keyClicks(visible, QStringLiteral("Fr_Rapor.MIKTAR >"));
    QTest::keyClick(visible, Qt::Key_Return);
    QCOMPARE(prompts.count(), 1);
    QCOMPARE(prompts.last().title, QStringLiteral("Uyarı"));
    QVERIFY(!prompts.last().text.isEmpty());
    QCOMPARE(object(Row, 0).visible, QString());
    QCOMPARE(visible->text(), QString());
    QCOMPARE(m_window->document()->undoStack()->count(), 0);
}

void DesignerTest::dropsField()
{
    open();
    QTreeWidgetItem* field =
        m_window->fields()->findField(QStringLiteral("Fr_Rapor"), QStringLiteral("MIKTAR"));
    QVERIFY(field);
    QTreeWidget* tree = m_window->fields();
    const QModelIndex index =
        tree->model()->index(field->parent()->indexOfChild(field), 0, tree->model()->index(0, 0));
    QCOMPARE(index.data().toString(), QStringLiteral("MIKTAR"));
    // The model's own mime data for that item: the same payload that a drag out of the list
    // carries.
    std::unique_ptr<QMimeData> mime(tree->model()->mimeData({index}));
    QVERIFY(mime);

    // What a drag from the list onto the summary band delivers.
    QWidget* viewport = m_window->view()->viewport();
    const QPoint pos = at(sceneOf(Summary, 100, 1));
    // The events are sent one by one, as a real drag delivers them. Enter and move must be
    // accepted before the drop is sent.
    QDragEnterEvent enter(pos, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(pos, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(pos, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
    QApplication::sendEvent(viewport, &drop);

    QCOMPARE(Summary.resolve(def())->objects.size(), size_t(2));
    const report::ReportObject& added = object(Summary, 1);
    QCOMPARE(added.kind, report::ObjectKind::Text);
    QCOMPARE(added.text, QStringLiteral("[Fr_Rapor.MIKTAR]"));
    // The drop point (100, 1) mm in the summary becomes the new object's position.
    QCOMPARE(added.x, 100000);
    QCOMPARE(added.y, 1000);
    QCOMPARE(selectedObjects(), one(Summary, 1));
    QCOMPARE(m_window->document()->undoStack()->undoText(), QStringLiteral("Alan Ekle"));
}

void DesignerTest::addsAndRemoves()
{
    open();
    testsupport::PromptRecorder prompts;
    // y = −2 mm hits the summary's caption, so the band is selected and the add actions put new
    // objects into it.
    click(sceneOf(Summary, 100, -2)); // the summary band
    action("addTextAction")->trigger();
    QCOMPARE(Summary.resolve(def())->objects.size(), size_t(2));
    // New objects are appended after the summary's existing text: text at index 1, barcode at 2
    // and picture at 3.
    QCOMPARE(object(Summary, 1).text, QStringLiteral("Metin"));
    action("addBarcodeAction")->trigger();
    QCOMPARE(object(Summary, 2).kind, report::ObjectKind::Barcode);
    // A picture asks for its file, kept relative to the definition.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    QVERIFY(logo.save(m_dir->filePath(QStringLiteral("logo.png"))));
    prompts.answerFile(m_dir->filePath(QStringLiteral("logo.png")));
    action("addPictureAction")->trigger();
    QCOMPARE(prompts.last().kind, ui::Prompt::Kind::OpenFile);
    QCOMPARE(object(Summary, 3).kind, report::ObjectKind::Picture);
    // The chosen file lies in the definition's folder and is stored as a name relative to it.
    QCOMPARE(object(Summary, 3).file, QStringLiteral("logo.png"));
    action("addPictureAction")->trigger(); // cancelled: nothing added
    QCOMPARE(Summary.resolve(def())->objects.size(), size_t(4));
    // Resets the count, so that the later checks see only the prompt from the refused band.
    prompts.clear();

    // The report has a summary already.
    m_window->addBand(BandSlot::Summary);
    // Adding a second summary is refused with a message, and the undo checks below show it adds no
    // undo command.
    QCOMPARE(prompts.count(), 1);
    QCOMPARE(prompts.last().text, QStringLiteral("Raporda bu band zaten var."));

    // Delete removes the selected object, then the selected band.
    m_window->view()->setFocus();
    QTest::keyClick(m_window->view(), Qt::Key_Delete);
    // Delete removes one object: the summary goes from 4 objects to 3.
    QCOMPARE(Summary.resolve(def())->objects.size(), size_t(3));
    click(sceneOf(Summary, 100, -2));
    QTest::keyClick(m_window->view(), Qt::Key_Delete);
    // With the band selected, Delete removes the summary band itself, from both the model and the
    // scene.
    QVERIFY(!def().summary);
    QVERIFY(!m_window->scene()->bandItem(Summary));

    // A group over the field picked in the list.
    m_window->fields()->setCurrentItem(
        m_window->fields()->findField(QStringLiteral("Fr_Rapor"), QStringLiteral("TARIH")));
    // A group header is grouped by the field that is current in the list, written as
    // `dataset.field`.
    m_window->addBand(BandSlot::GroupHeader);
    QCOMPARE(def().blocks[0].groups.size(), size_t(1));
    QCOMPARE(def().blocks[0].groups[0].by, QStringLiteral("Fr_Rapor.TARIH"));
    // The reference addresses block 0, group 0.
    QVERIFY(m_window->scene()->bandItem({BandSlot::GroupHeader, 0, 0}));

    QUndoStack* undo = m_window->document()->undoStack();
    undo->undo();
    // The two undos reverse the group and then the band deletion, in that order. The summary
    // returns with its 3 objects, and no new prompt appears.
    undo->undo();
    QVERIFY(def().summary);
    QCOMPARE(Summary.resolve(def())->objects.size(), size_t(3));
    QCOMPARE(prompts.count(), 1);
}

void DesignerTest::savesAtomically()
{
    open();
    click(sceneOf(Title, 30, 5));
    // Moves the title text 1 mm right, to x = 1000.
    QTest::keyClick(m_window->view(), Qt::Key_Right);
    // What is typed in a field and not yet entered is saved too.
    auto* format = qobject_cast<QLineEdit*>(m_window->properties()->editor("prop_format"));
    format->setFocus();
    QTest::keyClicks(format, QStringLiteral("0.00"));
    // Ctrl+S is pressed while the format box still holds unentered text. The saved file must
    // contain that text.
    QTest::keyClick(format, Qt::Key_S, Qt::ControlModifier);
    QVERIFY(!m_window->document()->isModified());
    report::LoadError error;
    auto saved = report::DefinitionReader::readFile(m_path, &error);
    QVERIFY2(saved, qPrintable(error.toString()));
    QCOMPARE(saved->title->objects[0].x, 1000);
    QCOMPARE(saved->title->objects[0].text, QStringLiteral("Stok Listesi"));
    QCOMPARE(saved->title->objects[0].format, QStringLiteral("0.00"));
    QCOMPARE(saved->blocks[0].row.objects.size(), size_t(3));
    QCOMPARE(saved->name, QStringLiteral("Stok Listesi"));
    // The new file took the old one's place: nothing else in the folder.
    QCOMPARE(QDir(m_dir->path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("Liste.fr3")});
    // Saved: closing asks nothing.
    testsupport::PromptRecorder prompts;
    action("closeAction")->trigger();
    QVERIFY(prompts.isEmpty());
    QVERIFY(!m_window->isVisible());
}

void DesignerTest::livePreviewFollowsChanges()
{
    open();
    LivePreview* preview = m_window->livePreview();
    // `QTRY_VERIFY` keeps processing events until the first layout has finished.
    QTRY_VERIFY(preview->layoutCount() >= 1 && !preview->isPending());
    QVERIFY(preview->list().dump().contains(QStringLiteral("Stok Listesi")));
    QVERIFY(preview->list().dump().contains(QStringLiteral("Ürün 2")));
    const int layouts = preview->layoutCount();

    click(sceneOf(Title, 30, 5));
    auto* text = qobject_cast<TextPropertyEdit*>(m_window->properties()->editor("prop_text"));
    text->setFocus();
    text->selectAll();
    QTest::keyClicks(text, QStringLiteral("Yeni Baslik"));
    m_window->view()->setFocus();
    // The layout does not happen at once. It is still pending right after the edit is committed.
    QVERIFY(preview->isPending()); // laid out a moment after the change
    QTRY_VERIFY(preview->list().dump().contains(QStringLiteral("Yeni Baslik")));
    // Exactly one more layout covers the edit.
    QCOMPARE(preview->layoutCount(), layouts + 1);
    QVERIFY(!preview->list().dump().contains(QStringLiteral("Stok Listesi")));

    // An undo shows again in the preview.
    action("undoAction")->trigger();
    QTRY_VERIFY(preview->list().dump().contains(QStringLiteral("Stok Listesi")));
}

void DesignerTest::closeAsksToSave_data()
{
    QTest::addColumn<bool>("answer");
    QTest::newRow("yes saves") << true;
    QTest::newRow("no discards") << false;
}

void DesignerTest::closeAsksToSave()
{
    QFETCH(bool, answer);
    open();
    click(sceneOf(Title, 30, 5));
    // Moves the title text 1 mm down, from y = 2000 to 3000, so the document is modified.
    QTest::keyClick(m_window->view(), Qt::Key_Down);
    testsupport::PromptRecorder prompts;
    prompts.answerQuestion(answer);
    action("closeAction")->trigger();
    QCOMPARE(prompts.count(), 1);
    QCOMPARE(prompts.last().kind, ui::Prompt::Kind::Question);
    QCOMPARE(prompts.last().text, QStringLiteral("Değişiklikler kaydedilsin mi?"));
    QVERIFY(!m_window->isVisible());
    auto saved = report::DefinitionReader::readFile(m_path, nullptr);
    QVERIFY(saved);
    // "Yes" saves the moved text (3000). "No" closes without writing, so the file keeps 2000. The
    // window is hidden in both cases.
    QCOMPARE(saved->title->objects[0].y, answer ? 3000 : 2000);
}

void DesignerTest::escapeKeepsWindowOpen()
{
    open();
    click(sceneOf(Title, 30, 5));
    QVERIFY(!m_window->document()->selection().isEmpty());
    // Escape clears the selection and returns the panel to the page. It does not close the window.
    QTest::keyClick(m_window->view(), Qt::Key_Escape);
    QVERIFY(m_window->isVisible());
    QVERIFY(m_window->document()->selection().isEmpty());
    QCOMPARE(m_window->properties()->heading(), QStringLiteral("Sayfa"));
}

void DesignerTest::movesSeveralObjects()
{
    open();
    // Two row objects selected with Ctrl, dragged down into the summary.
    click(sceneOf(Row, 5, 2));
    // The Ctrl-click on (115, 2) adds the amount text (x 110–140) to the already selected name
    // text.
    QTest::mouseClick(m_window->view()->viewport(), Qt::LeftButton, Qt::ControlModifier,
                      at(sceneOf(Row, 115, 2)));
    QCOMPARE(selectedObjects().size(), size_t(2));
    // The scene distance from the row's top to 1 mm inside the summary. The name text starts at y
    // 0 in the row, so it lands at y = 1 mm.
    const double down = sceneOf(Summary, 0, 1).y() - sceneOf(Row, 0, 0).y();
    drag(sceneOf(Row, 5, 2), sceneOf(Row, 5, 2) + QPointF(0, down));
    QCOMPARE(Row.resolve(def())->objects.size(), size_t(1));
    QCOMPARE(object(Row, 0).text, QStringLiteral("[Fr_Rapor.MIKTAR]"));
    QCOMPARE(Summary.resolve(def())->objects.size(), size_t(3));
    QCOMPARE(object(Summary, 1).text, QStringLiteral("[Fr_Rapor.STOK_ADI]"));
    QCOMPARE(object(Summary, 2).text, QStringLiteral("[Fr_Rapor.TUTAR]"));
    // Both objects move by the same offset: the amount keeps x = 110 mm and lands at y = 1 mm.
    QCOMPARE(object(Summary, 2).x, 110000);
    QCOMPARE(object(Summary, 2).y, 1000);
    // The moved objects are appended in their row order, and the selection follows them to their
    // new places.
    QCOMPARE(selectedObjects(), (std::vector<ObjectRef>{{Summary, 1}, {Summary, 2}}));

    // An object that stays in its band while one before it leaves moves up
    // one place; the references given back say where each one now is.
    auto d = report::DefinitionReader::read(QByteArray(fixture::listDefinition()),
                                            QStringLiteral("Liste.fr3"), nullptr);
    QVERIFY(d);
    const auto refs =
        DefinitionEdits::moveObjects(*d, {{{Row, 0}, Title, 0, 0}, {{Row, 2}, Row, 5000, 0}});
    // The title already had one object, so the first lands at index 1. Row 2 becomes Row 1 because
    // the object before it left. The references come back in input order.
    QCOMPARE(refs, (std::vector<ObjectRef>{{Title, 1}, {Row, 1}}));
    QCOMPARE(Title.resolve(*d)->objects[1].text, QStringLiteral("[Fr_Rapor.STOK_ADI]"));
    QCOMPARE(Row.resolve(*d)->objects[1].text, QStringLiteral("[Fr_Rapor.TUTAR]"));
    QCOMPARE(Row.resolve(*d)->objects[1].x, 5000);
}

void DesignerTest::runnerOpensDesignerAndReloadsEngine()
{
    // Loads the definition into the engine before the designer opens, so the final check shows
    // that a reload took place.
    m_engine.load(m_path);
    bool seen = false;
    QTimer timer;
    timer.setInterval(20);
    // `showDesigner` does not return until the designer closes. The timer therefore acts inside
    // its event loop, on the active modal widget, once the widget is a `DesignerWindow`.
    connect(&timer, &QTimer::timeout, this, [&] {
        auto* w = qobject_cast<DesignerWindow*>(QApplication::activeModalWidget());
        // `seen` makes later ticks do nothing after the first has run. A failed `QCOMPARE` here
        // returns only from the lambda.
        if (!w || seen)
            return;
        seen = true;
        QCOMPARE(w->windowTitle(), QStringLiteral("Rapor Tasarımı - Liste.fr3"));
        w->document()->setSelection({{{Title, 0}}, {}});
        // As the last check shows, with this flag the title's height grows from 8000 to 9000 µm.
        w->nudge(0, 1000, true);
        QVERIFY(w->save());
        // Closes the window after saving, which lets `showDesigner` return.
        w->reject();
    });
    timer.start();
    testsupport::PromptRecorder prompts;
    QVERIFY(ReportRunner::showDesigner(nullptr, m_engine, m_path));
    QVERIFY(seen);
    QVERIFY(prompts.isEmpty());
    // The engine prints what was saved.
    QCOMPARE(m_engine.definition().title->objects[0].h, 9000);
}

void DesignerTest::runnerRefusesBrokenFile()
{
    const QByteArray broken = "<report>\n  <page size=\"B9\"/>\n</report>\n";
    QVERIFY(fixture::writeFile(m_path, broken));
    testsupport::PromptRecorder prompts;
    QVERIFY(!ReportRunner::showDesigner(nullptr, m_engine, m_path));
    QCOMPARE(prompts.count(), 1);
    QCOMPARE(prompts.last().icon, QMessageBox::Critical);
    // The error names the file and the line.
    QVERIFY2(prompts.last().text.contains(QStringLiteral("Liste.fr3: satır 2")),
             qPrintable(prompts.last().text));
    // A refused file is left exactly as it was.
    QCOMPARE(fixture::readFile(m_path), broken);
}

// Opens the designer with the property panel showing `what`: "page",
// "labels page", a band ("title band", "page header", "data header", "data
// band", "group header", "page footer"), an object of each kind ("text",
// "line", "rect", "picture", "barcode") or "two objects".
void DesignerTest::openShowing(const QString& what)
{
    if (what == u"labels page") {
        // A separate definition with a label layout, so the page panel shows its label controls.
        // It opens without further edits.
        QVERIFY(fixture::writeFile(m_path, R"(<report name="Raf etiketi">
  <page width="100" height="60" left="2" top="3" right="2" bottom="3">
    <labels columns="2" rows="3" width="48" height="18"/>
  </page>
  <data dataset="Fr_Rapor">
    <row><text x="1" y="1" w="46" h="4">[Fr_Rapor.STOK_ADI]</text></row>
  </data>
</report>
)"));
        open();
        return;
    }
    open();
    // `QVERIFY` inside `open` returns only from `open`, so a failure has to be checked here before
    // the window is used.
    if (QTest::currentTestFailed())
        return;
    const BandRef pageHeader{BandSlot::PageHeader};
    const BandRef group{BandSlot::GroupHeader, 0, 0};
    QString error;
    // All additions go into one change, so they form a single undo entry named "Ekle". The "undo"
    // row of `findsControlsByText` expects that name.
    const bool added = m_window->document()->change(
        QStringLiteral("Ekle"),
        [&](report::Definition& d, DesignSelection&) {
            DefinitionEdits::addBand(d, BandSlot::PageHeader, -1, {}, {}, &error);
            DefinitionEdits::addBand(d, BandSlot::GroupHeader, 0, {},
                                     QStringLiteral("Fr_Rapor.TARIH"), &error);
            for (auto kind : {report::ObjectKind::Line, report::ObjectKind::Rect,
                              report::ObjectKind::Picture, report::ObjectKind::Barcode})
                d.summary->objects.push_back(DefinitionEdits::newObject(kind));
            d.summary->objects[3].file = QStringLiteral("logo.png");
        },
        &error);
    QVERIFY2(added, qPrintable(error));
    // Maps each test row's word to the selection that makes the panel show it. An empty selection
    // shows the page.
    const std::map<QString, DesignSelection> selections{
        {QStringLiteral("page"), {}},
        {QStringLiteral("title band"), {{}, Title}},
        {QStringLiteral("page header"), {{}, pageHeader}},
        {QStringLiteral("data header"), {{}, Header}},
        {QStringLiteral("data band"), {{}, Row}},
        {QStringLiteral("group header"), {{}, group}},
        {QStringLiteral("page footer"), {{}, Footer}},
        {QStringLiteral("text"), {one(Title, 0), {}}},
        {QStringLiteral("line"), {one(Summary, 1), {}}},
        {QStringLiteral("rect"), {one(Summary, 2), {}}},
        {QStringLiteral("picture"), {one(Summary, 3), {}}},
        {QStringLiteral("barcode"), {one(Summary, 4), {}}},
        {QStringLiteral("two objects"), {{{Row, 0}, {Row, 1}}, {}}}};
    // An unknown word fails here and prints the word.
    QVERIFY2(selections.count(what), qPrintable(what));
    m_window->document()->setSelection(selections.at(what));
    // Checks that the selection went in unchanged before the panel is inspected.
    QCOMPARE(m_window->document()->selection(), selections.at(what));
}

// What a screen reader reads: every button, menu item, box and list of the
// designer, with each state of the property panel, by the text a person
// reads on or beside it.
void DesignerTest::everyControlIsNamed_data()
{
    QTest::addColumn<QString>("showing");
    // One row for each panel state handled by `openShowing`.
    for (const char* what : {"page", "labels page", "title band", "page header", "data header",
                             "data band", "group header", "page footer", "text", "line", "rect",
                             "picture", "barcode", "two objects"})
        QTest::newRow(what) << QString::fromLatin1(what);
}

void DesignerTest::everyControlIsNamed()
{
    QFETCH(QString, showing);
    openShowing(showing);
    if (QTest::currentTestFailed())
        return;
    const QList<accessible::Node> nodes = accessible::nodesOf(m_window.get());
    const QStringList missing = accessible::unnamed(nodes);
    // The failure message lists each offending entry on its own line.
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u'\n')));
    const QStringList wrong = accessible::buddiesNamedOtherwise(m_window.get());
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

void DesignerTest::findsControlsByText_data()
{
    QTest::addColumn<QString>("showing");
    QTest::addColumn<int>("role");
    QTest::addColumn<QString>("name");
    const QString page = QStringLiteral("page");
    QTest::newRow("save") << page << int(QAccessible::PushButton) << "Kaydet";
    // The undo button reads what it undoes: here the test's own change.
    QTest::newRow("undo") << page << int(QAccessible::PushButton) << "Geri Al Ekle";
    QTest::newRow("add band") << page << int(QAccessible::ButtonMenu) << "Band Ekle";
    QTest::newRow("band menu") << page << int(QAccessible::MenuItem) << "Veri Bandı";
    QTest::newRow("live preview switch") << page << int(QAccessible::CheckBox) << "Canlı Önizleme";
    QTest::newRow("design area") << page << int(QAccessible::Client) << "Tasarım alanı";
    QTest::newRow("field list") << page << int(QAccessible::Tree) << "Veri Alanları";
    QTest::newRow("field") << page << int(QAccessible::TreeItem) << "STOK_ADI";
    QTest::newRow("live preview page") << page << int(QAccessible::Client) << "Önizleme sayfası";
    QTest::newRow("live preview page box") << page << int(QAccessible::SpinBox) << "Sayfa";
    QTest::newRow("report name") << page << int(QAccessible::EditableText) << "Rapor Adı";
    QTest::newRow("paper width") << page << int(QAccessible::SpinBox) << "Kağıt Genişliği";
    QTest::newRow("roll") << page << int(QAccessible::CheckBox) << "Rulo (boy içeriğe göre)";
    QTest::newRow("page font") << page << int(QAccessible::ComboBox) << "Yazı Tipi";
    QTest::newRow("label columns") << "labels page" << int(QAccessible::SpinBox) << "Etiket Sütunu";
    QTest::newRow("label order") << "labels page" << int(QAccessible::ComboBox) << "Sıra";
    QTest::newRow("dataset") << "data band" << int(QAccessible::ComboBox) << "Veri Kümesi";
    QTest::newRow("block name") << "data band" << int(QAccessible::EditableText) << "Band Adı";
    QTest::newRow("group by") << "group header" << int(QAccessible::EditableText) << "Grup İfadesi";
    QTest::newRow("text") << "text" << int(QAccessible::EditableText) << "Metin";
    QTest::newRow("text align") << "text" << int(QAccessible::ComboBox) << "Yatay Hizalama";
    QTest::newRow("bold") << "text" << int(QAccessible::CheckBox) << "Kalın";
    QTest::newRow("colour") << "text" << int(QAccessible::EditableText) << "Renk";
    QTest::newRow("barcode type") << "barcode" << int(QAccessible::ComboBox) << "Barkod Türü";
    QTest::newRow("printer dpi") << "barcode" << int(QAccessible::SpinBox)
                                 << "Yazıcı Çözünürlüğü (dpi)";
}

void DesignerTest::findsControlsByText()
{
    QFETCH(QString, showing);
    QFETCH(int, role);
    QFETCH(QString, name);
    openShowing(showing);
    if (QTest::currentTestFailed())
        return;
    // Exactly one match is required, so both a missing control and a duplicate name for that role
    // fail.
    QCOMPARE(
        accessible::countNamed(accessible::nodesOf(m_window.get()), QAccessible::Role(role), name),
        1);
}

// Creates the application and runs each private slot as a test. The `.moc` include is needed
// because the class has `Q_OBJECT` and is declared in this `.cpp`.
QTEST_MAIN(DesignerTest)
#include "test_report_designer.moc"
