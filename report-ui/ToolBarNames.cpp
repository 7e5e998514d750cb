#include "report-ui/ToolBarNames.h"

#include <QAction>
#include <QToolBar>
#include <QToolButton>

namespace report_ui {

void nameIconButtons(QToolBar* bar)
{
    const auto actions = bar->actions();
    for (QAction* action : actions) {
        auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action));
        if (button && button->toolButtonStyle() == Qt::ToolButtonIconOnly &&
            !action->toolTip().isEmpty())
            button->setAccessibleName(action->toolTip());
    }
    // The bar makes this button itself; it shows its chevron when the
    // window is too narrow for every button, and opens the rest.
    if (auto* more = bar->findChild<QToolButton*>(QStringLiteral("qt_toolbar_ext_button"),
                                                  Qt::FindDirectChildrenOnly)) {
        more->setToolTip(QStringLiteral("Diğer araçlar"));
        more->setAccessibleName(more->toolTip());
    }
}

} // namespace report_ui
