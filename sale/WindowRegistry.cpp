/*
 * Opens factory-made widgets either modally, blocking the caller until the window goes away, or as
 * at most one live window per key. open only dispatches; openSingle consults instance(), which
 * reads the QPointer kept in m_single, and that pointer turns null once the widget is destroyed,
 * so after the window closes the same key can open a new one.
 */
#include "sale/WindowRegistry.h"

#include <QDialog>
#include <QEvent>
#include <QEventLoop>
#include <memory>

namespace sale {

bool WindowRegistry::open(Opening how, const QString& key, QWidget* parent, const Factory& factory)
{
    if (how == Opening::Modal) {
        openModal(parent, factory);
        return true;
    }
    return openSingle(key, parent, factory);
}

int WindowRegistry::openModal(QWidget* parent, const Factory& factory)
{
    // Held as a QPointer so that a widget deleting itself during exec() shows up as null, and the
    // guard is then released instead of deleting it a second time.
    QPointer<QWidget> w = factory(parent);
    if (!w)
        return 0;
    // Freed when it closes, also when it deletes itself on close.
    std::unique_ptr<QWidget, void (*)(QWidget*)> guard(w.data(), [](QWidget* p) { delete p; });
    if (auto* dialog = qobject_cast<QDialog*>(w.data())) {
        const int result = dialog->exec();
        if (!w)
            (void)guard.release();
        return result;
    }
    // Closing then only hides the widget; the loop below quits on that hide and the guard frees
    // it.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->setWindowModality(Qt::ApplicationModal);
    QEventLoop loop;
    QObject::connect(w, &QObject::destroyed, &loop, &QEventLoop::quit);
    struct CloseWatcher : QObject
    {
        QEventLoop* loop;
        explicit CloseWatcher(QEventLoop* l) : loop(l) {}
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::Hide)
                loop->quit();
            return false;
        }
    } watcher(&loop);
    w->installEventFilter(&watcher);
    w->show();
    loop.exec();
    if (!w)
        (void)guard.release();
    else
        w->removeEventFilter(&watcher);
    return 0;
}

bool WindowRegistry::openSingle(const QString& key, QWidget* parent, const Factory& factory)
{
    if (instance(key))
        return false;
    QWidget* w = factory(parent);
    if (!w)
        return true;
    w->setAttribute(Qt::WA_DeleteOnClose, true);
    if (parent && !w->isWindow())
        w->setWindowFlag(Qt::Window, true);
    m_single.insert(key, w);
    w->show();
    return true;
}

QWidget* WindowRegistry::instance(const QString& key) const
{
    const auto it = m_single.constFind(key);
    return it == m_single.cend() ? nullptr : it->data();
}

} // namespace sale
