#pragma once

#include <QString>

class QPushButton;
class QWidget;

namespace ui {

// A window's command button. Enter belongs to the window's boxes and grids,
// so the button never becomes the default one. A caption whose last line is
// the key that gives the command ("SATIŞI BİTİR\n(F2)") is read out by the
// command, with the key as its description.
QPushButton* commandButton(const QString& caption, const char* objectName, QWidget* parent);

} // namespace ui
