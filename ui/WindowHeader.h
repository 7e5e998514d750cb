#pragma once

#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

namespace ui {

// The bar across the top of the list windows: the window's name in large
// bold letters on the left, "KAPAT" on the right. The label and the button
// are handed back for the window to keep; connecting the button is the
// window's own business.
QFrame* windowHeader(QWidget* window, const QString& title, QLabel*& label,
                     QPushButton*& closeButton);

} // namespace ui
