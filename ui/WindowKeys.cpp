/*
 * Filters key presses across the whole application. Only presses in one window count, and the
 * first matching binding consumes the press.
 */
#include "ui/WindowKeys.h"

#include <QApplication>
#include <QKeyEvent>
#include <QWidget>

namespace ui {

// Parenting to the window deletes the filter along with the window.
WindowKeys::WindowKeys(QWidget* window) : QObject(window), m_window(window)
{
    qApp->installEventFilter(this);
}

void WindowKeys::on(int key, std::function<void()> action, const QWidget* from)
{
    m_bindings.append({key, std::move(action), from});
}

bool WindowKeys::eventFilter(QObject* watched, QEvent* event)
{
    // Presses in other windows, such as a dialog opened on top, pass through untouched.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != m_window)
        return false;
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Bindings are tried in the order added, so a `from` binding must come before a window-wide
    // one for the same key.
    for (const Binding& b : std::as_const(m_bindings)) {
        if (b.key != key || (b.from && b.from != watched))
            continue;
        // The action may close the window and with it this filter: run a
        // copy.
        const auto action = b.action;
        action();
        return true;
    }
    return false;
}

} // namespace ui
