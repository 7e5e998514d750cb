/*
 * setValue records the last value and replaces the text only when it differs, which leaves the
 * cursor alone while the user is typing. commit runs on focus loss and on Ctrl+Enter. It emits
 * committed only when the text differs from that record, then updates the record, so each edit is
 * reported once.
 */
#include "report-ui/TextPropertyEdit.h"

#include <QKeyEvent>

namespace report_ui {

TextPropertyEdit::TextPropertyEdit(QWidget* parent) : QPlainTextEdit(parent)
{
    // Tab moves to the next editor instead of inserting a tab character.
    setTabChangesFocus(true);
    // The height is four text lines plus 10 pixels of frame.
    setFixedHeight(fontMetrics().lineSpacing() * 4 + 10);
}

void TextPropertyEdit::setValue(const QString& text)
{
    m_value = text;
    if (toPlainText() != text)
        setPlainText(text);
}

void TextPropertyEdit::commit()
{
    const QString text = toPlainText();
    if (text == m_value)
        return;
    m_value = text;
    emit committed(text);
}

void TextPropertyEdit::focusOutEvent(QFocusEvent* event)
{
    QPlainTextEdit::focusOutEvent(event);
    commit();
}

void TextPropertyEdit::keyPressEvent(QKeyEvent* event)
{
    // Plain Enter falls through and inserts a newline; Ctrl+Enter is not passed on, so it commits
    // without adding a line.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        (event->modifiers() & Qt::ControlModifier)) {
        commit();
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

} // namespace report_ui
