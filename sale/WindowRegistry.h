#pragma once

#include <QHash>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <functional>

namespace sale {

// The two ways a command opens a window.
//   Modal:  a new instance is created, shown modally and freed when it
//           closes.
//   Single: while an instance is open the command does nothing (it does not
//           bring the open one to the front); otherwise one is created and
//           shown beside the sale screen. The reference is cleared when the
//           window is destroyed, so the command works again afterwards.
class WindowRegistry
{
public:
    using Factory = std::function<QWidget*(QWidget* parent)>;
    enum class Opening
    {
        Modal,
        Single
    };

    // Opens a window the given way. Returns false when a single window of
    // that key was already open (nothing happened).
    bool open(Opening how, const QString& key, QWidget* parent, const Factory& factory);

    // A modal window: the factory's widget (a QDialog is run with exec();
    // any other widget is shown application-modal and waited for) is freed
    // when it closes. Returns the dialog's result (0 for other widgets).
    static int openModal(QWidget* parent, const Factory& factory);
    bool openSingle(const QString& key, QWidget* parent, const Factory& factory);

    // The open single window of a key, or nullptr.
    QWidget* instance(const QString& key) const;

private:
    QHash<QString, QPointer<QWidget>> m_single;
};

} // namespace sale
