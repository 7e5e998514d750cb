#include "tests/support/Modal.h"

#include <QApplication>
#include <QTimer>

bool withModal(const std::function<void()>& trigger, const std::function<void(QWidget*)>& onModal)
{
    bool seen = false;
    int tries = 0;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        if (QWidget* w = QApplication::activeModalWidget()) {
            poll.stop();
            seen = true;
            onModal(w);
            return;
        }
        if (++tries > 300)
            poll.stop();
    });
    poll.start();
    trigger();
    poll.stop();
    return seen;
}
