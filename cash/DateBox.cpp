/*
 * A masked line edit whose text is read as a day in core::DateDisplayFormat. setDate shows a day
 * without raising dateEdited, while user edits and Delete raise it.
 */
#include "cash/DateBox.h"

#include "core/DisplayText.h"

#include <QKeyEvent>

namespace cash {

DateBox::DateBox(QWidget* parent) : QLineEdit(parent)
{
    setInputMask(QStringLiteral("99.99.9999;_"));
    setPlaceholderText(QStringLiteral("gg.aa.yyyy"));
    connect(this, &QLineEdit::textEdited, this, &DateBox::dateEdited);
}

bool DateBox::isBlank() const
{
    // The mask leaves its separators in an empty box.
    QString digits = text();
    // Dropping the dots makes a box that holds only the mask's separators count as blank.
    digits.remove(QLatin1Char('.'));
    return digits.trimmed().isEmpty();
}

QDate DateBox::date() const
{
    if (isBlank())
        return QDate();
    return QDate::fromString(text(), core::DateDisplayFormat.toString());
}

void DateBox::setDate(const QDate& date)
{
    if (date.isValid())
        setText(date.toString(core::DateDisplayFormat.toString()));
    else
        clear();
}

void DateBox::keyPressEvent(QKeyEvent* event)
{
    // A plain Delete empties the whole box. clear() raises no textEdited, so dateEdited is sent by
    // hand.
    if (event->key() == Qt::Key_Delete && !isReadOnly() && event->modifiers() == Qt::NoModifier) {
        clear();
        emit dateEdited();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace cash
