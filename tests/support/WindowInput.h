#pragma once

// Input as a person gives it to the windows, for tests that drive them.

#include "ui/GridView.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QStringList>
#include <QTableView>
#include <QTest>
#include <algorithm>

namespace testsupport {

// Types into a box as a person does. QTest types only Latin-1 key by key;
// other text goes in as a whole, as an input method puts it.
inline void typeInto(QLineEdit* box, const QString& text)
{
    box->setFocus();
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    const bool latin1 =
        std::all_of(text.cbegin(), text.cend(), [](QChar c) { return c.unicode() < 0x100; });
    if (latin1) {
        QTest::keyClicks(box, text);
    } else {
        box->insert(text);
        emit box->textEdited(box->text());
    }
}

// Chooses an entry of a lookup box as a click in its list does.
inline void choose(QComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    box->setCurrentIndex(index);
    emit box->activated(index);
}

inline QStringList itemsOf(const QComboBox* box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out << box->itemText(i);
    return out;
}

// The editor that has the focus (a tree's item opened for editing): the
// text put in as a whole and left with Enter.
inline bool typeIntoEditor(const QString& text)
{
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor)
        return false;
    editor->selectAll();
    editor->insert(text);
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    return true;
}

// The grid's focused cell: the first key opens the editor, Enter leaves it.
inline bool typeIntoCell(ui::GridView* grid, const QString& text)
{
    // Keys reach the cell's editor only once its window is the active one;
    // a slow run (sanitizers) may get here before that.
    if (!QTest::qWaitForWindowActive(grid->window()))
        return false;
    QTableView* view = grid->centerView();
    view->setFocus();
    QTest::keyClicks(view, text.left(1));
    auto* editor = qobject_cast<QLineEdit*>(QApplication::focusWidget());
    if (!editor)
        return false;
    QTest::keyClicks(editor, text.mid(1));
    QTest::keyClick(editor, Qt::Key_Return);
    QCoreApplication::processEvents();
    return true;
}

} // namespace testsupport
