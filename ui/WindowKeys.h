#pragma once

#include <QList>
#include <QObject>
#include <functional>

class QWidget;

namespace ui {

// The keys a window answers wherever its focus is: the till's F-keys work
// the same whether the cursor is in a number box, on a button or in the
// grid. One application-wide filter per window sees each key press before
// the control that has the focus; a bound key runs its action and goes no
// further, any other key reaches the control as usual.
class WindowKeys : public QObject
{
    Q_OBJECT
public:
    explicit WindowKeys(QWidget* window);

    // `key` pressed anywhere in the window runs `action`; with `from`, only
    // a press while that control has the focus.
    void on(int key, std::function<void()> action, const QWidget* from = nullptr);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Binding
    {
        int key;
        std::function<void()> action;
        const QWidget* from;
    };

    QWidget* m_window;
    QList<Binding> m_bindings;
};

} // namespace ui
