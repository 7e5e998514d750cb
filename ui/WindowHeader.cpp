/*
 * Builds a frame owned by the given window, holding an enlarged bold title and a close button.
 * Both widgets are returned through the reference parameters.
 */
#include "ui/WindowHeader.h"

#include "ui/CommandButton.h"

#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

namespace ui {

QFrame* windowHeader(QWidget* window, const QString& title, QLabel*& label,
                     QPushButton*& closeButton)
{
    auto* header = new QFrame(window);
    header->setObjectName(QStringLiteral("headerBar"));
    header->setFrameShape(QFrame::StyledPanel);
    label = new QLabel(title, header);
    label->setObjectName(QStringLiteral("headerLabel"));
    QFont font = label->font();
    font.setBold(true);
    // Scales the inherited size: a 10-point font becomes 14 points.
    font.setPointSizeF(font.pointSizeF() * 1.4);
    label->setFont(font);
    closeButton = commandButton(QStringLiteral("KAPAT"), "closeButton", header);
    auto* layout = new QHBoxLayout(header);
    layout->addWidget(label);
    // The stretch takes all spare width, so the button stays at the right edge however wide the
    // window is.
    layout->addStretch(1);
    layout->addWidget(closeButton);
    return header;
}

} // namespace ui
