#pragma once

#include "sale/WindowRegistry.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QWidget>
#include <functional>

class QAction;
class QMenu;
class QToolButton;

namespace sale {

// The command bar across the top of the sale screen, opened with it. Every
// command beyond selling is an action with a short id (products, cashBook,
// ...) as its object name. A command opens its window through the registry, modal or single, and a
// guarded one only for an administrator. A command whose window is not in
// the program yet has no factory and stays disabled.
class CommandRibbon : public QWidget
{
    Q_OBJECT
public:
    struct Command
    {
        QString caption;
        QString id;
        bool guarded = false;
        WindowRegistry::Opening how = WindowRegistry::Opening::Modal;
        QString menu; // the drop-down button it is in; empty for a large button
    };

    // The commands in the order of the bar; drop-down entries follow their
    // button's caption.
    static const QList<Command>& commands();

    explicit CommandRibbon(QWidget* parent = nullptr);

    // Plugs a window into a command and enables it.
    void setWindow(const QString& id, WindowRegistry::Factory factory);
    // Plugs a command that opens no window ("Son Fişi Yazdır") and enables
    // it; the access rule still comes first for a guarded one.
    void setCommand(const QString& id, std::function<void()> run);
    QAction* action(const QString& id) const;
    // The large button of a caption ("Ürünler", "Kasa", ...).
    QToolButton* button(const QString& caption) const;
    // The drop-down menu of a large button.
    QMenu* menu(const QString& caption) const;
    // Captions of the bar from the left, "|" for a separator, ">" where the
    // rest is pushed to the right edge.
    QStringList layoutCaptions() const;

    // Runs a command as a click does: the access rule first, then the
    // window. Commands without a window do nothing.
    void trigger(const QString& id);

    WindowRegistry& windows() { return m_windows; }

    // Shows "Yetkiniz Yok !" and returns false unless the logged-in user is
    // an administrator. Every guarded command of the program goes through it.
    static bool checkAccess(QWidget* parent);

signals:
    // "Programdan Çıkış"
    void exitRequested();

private:
    QToolButton* addLargeButton(const QString& caption, const QString& objectName, int iconIndex);
    void addSeparator();

    QHash<QString, QAction*> m_actions;
    QHash<QString, WindowRegistry::Factory> m_factories;
    QHash<QString, std::function<void()>> m_commands;
    QHash<QString, QToolButton*> m_buttons;
    QHash<QString, QMenu*> m_menus;
    QStringList m_layout;
    WindowRegistry m_windows;
};

} // namespace sale
