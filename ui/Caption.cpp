/*
 * Makes a label for a box and names the box after it. When the box has a focus proxy, the buddy
 * and the name go to that proxy too, so a date box's editor is reached and named.
 */
#include "ui/Caption.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>

namespace ui {

QLabel* caption(const QString& text, QWidget* box, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    QWidget* typing = box->focusProxy() ? box->focusProxy() : box;
    label->setBuddy(typing);
    typing->setAccessibleName(text);
    box->setAccessibleName(text);
    // A lookup box's drop-down list is a separate widget, so it is named as well.
    if (auto* lookup = qobject_cast<QComboBox*>(box))
        lookup->view()->setAccessibleName(text);
    return label;
}

} // namespace ui
