#pragma once

#include <QWidget>
#include <functional>

// Runs `trigger`, which opens a modal window, and calls `onModal` with that
// window once its loop runs. `onModal` closes the window; if it returns with
// the window still open (a check failed), the window is closed for it, so
// that a failing test never hangs. Returns false when no modal window
// appeared.
bool withModal(const std::function<void()>& trigger, const std::function<void(QWidget*)>& onModal);
