#pragma once

#include <QString>

class QLabel;
class QWidget;

namespace ui {

// A caption that names its box, for the keyboard and for assistive
// technology alike: the label's buddy is the control that takes the typing,
// and that control, the box and a lookup box's list are called by the
// caption's text. A label names only its siblings, so a box made of several
// widgets (a date box) is named on its typing control by hand.
QLabel* caption(const QString& text, QWidget* box, QWidget* parent);

} // namespace ui
