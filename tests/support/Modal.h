#pragma once

#include <QWidget>
#include <functional>

// Runs `trigger`, which opens a modal window, and calls `onModal` with that
// window once its loop runs. `onModal` must close the window. Returns false
// when no modal window appeared.
bool withModal(const std::function<void()>& trigger, const std::function<void(QWidget*)>& onModal);
