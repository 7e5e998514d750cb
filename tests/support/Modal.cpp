#include "tests/support/Modal.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>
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
            QPointer<QWidget> modal = w;
            onModal(w);
            // A check that failed inside onModal returns early and leaves the
            // window open: close it, or its loop would wait for ever.
            if (modal && modal->isVisible()) {
                if (auto* dialog = qobject_cast<QDialog*>(modal.data()))
                    dialog->done(QDialog::Rejected);
                else
                    modal->close();
            }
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
