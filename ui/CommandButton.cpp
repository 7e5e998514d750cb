/*
 * Creates a command button that Enter never presses. A caption ending in a parenthesised key line
 * is split, so the text above the break becomes the accessible name and the key line the
 * description.
 */
#include "ui/CommandButton.h"

#include <QPushButton>

namespace ui {

QPushButton* commandButton(const QString& caption, const char* objectName, QWidget* parent)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(objectName));
    b->setAutoDefault(false);
    b->setDefault(false);
    // For "SATIŞI BİTİR\n(F2)", key is "(F2)". Without a newline, lineBreak is -1, key is the
    // whole caption, and the check fails.
    const qsizetype lineBreak = caption.lastIndexOf(u'\n');
    const QString key = caption.mid(lineBreak + 1);
    if (lineBreak >= 0 && key.startsWith(u'(') && key.endsWith(u')')) {
        b->setAccessibleName(caption.left(lineBreak));
        b->setAccessibleDescription(key);
    }
    return b;
}

} // namespace ui
