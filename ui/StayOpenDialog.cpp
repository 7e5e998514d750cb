/*
 * Swallows Escape, Return and Enter before QDialog's default handling can close the dialog.
 */
#include "ui/StayOpenDialog.h"

#include <QKeyEvent>

namespace ui {

void StayOpenDialog::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Escape:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return;
    default:
        QDialog::keyPressEvent(event);
    }
}

} // namespace ui
