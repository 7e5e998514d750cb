/*
 * A QDateEdit that may hold no date: its lowest allowed date, 1900-01-01, stands for empty and
 * shows as a blank. value() and valueChanged turn that date into an invalid QDate, setValue turns
 * an invalid or too-early date into it, and Delete empties the box unless it is read-only.
 */
#include "stock/OptionalDateEdit.h"

#include "core/DisplayText.h"

#include <QKeyEvent>

namespace stock {

const QDate OptionalDateEdit::Empty(1900, 1, 1);

OptionalDateEdit::OptionalDateEdit(QWidget* parent) : QDateEdit(parent)
{
    setDisplayFormat(core::DateDisplayFormat.toString());
    setCalendarPopup(true);
    setMinimumDate(Empty);
    // The lowest date is the empty one: it shows as a blank.
    setSpecialValueText(QStringLiteral(" "));
    setDate(Empty);
    connect(this, &QDateEdit::dateChanged, this,
            [this](const QDate& date) { emit valueChanged(date == Empty ? QDate() : date); });
}

QDate OptionalDateEdit::value() const
{
    return date() == Empty ? QDate() : date();
}

void OptionalDateEdit::setValue(const QDate& value)
{
    // Anything not after Empty, e.g. 1899-12-31 or an invalid date, is stored as the empty date.
    setDate(value.isValid() && value > Empty ? value : Empty);
}

void OptionalDateEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Delete && !isReadOnly()) {
        clear();
        return;
    }
    QDateEdit::keyPressEvent(event);
}

} // namespace stock
