#pragma once

class QToolBar;

namespace report_ui {

// Names the buttons of a tool bar that show no text, so that a screen
// reader, and automation over the desktop's accessibility bus, finds them
// by what a person reads on hovering: a button that shows only its icon by
// its tooltip, the bar's overflow button by the tooltip it is given here.
// Call it once the bar's buttons have their final style.
void nameIconButtons(QToolBar* bar);

} // namespace report_ui
