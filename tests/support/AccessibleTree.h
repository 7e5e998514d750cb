// A window as assistive technology reads it: the tree of accessible
// interfaces below the window, walked through child(i) as a screen reader
// or automation over the desktop's accessibility bus walks it.
//
// Offscreen there is no accessibility bridge and QAccessible::isActive()
// stays false, yet queryAccessibleInterface() builds the whole tree.
#pragma once

#include <QAccessible>
#include <QLabel>
#include <QMenu>
#include <QSet>
#include <QStringList>
#include <QWidget>

namespace accessible {

// The text of the label that names the node (a QLabel whose buddy it is).
inline QString labelOf(QAccessibleInterface* iface)
{
    const auto labels = iface->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.constFirst().first->text(QAccessible::Name);
}

// What a person hears a control called. On this platform Qt gives a combo
// box the item it shows as its name (setAccessibleName is ignored there)
// and names it by the label relation instead, as screen readers read it.
inline QString readAs(QAccessibleInterface* iface)
{
    if (iface->role() == QAccessible::ComboBox)
        return labelOf(iface);
    return iface->text(QAccessible::Name);
}

struct Node
{
    QAccessibleInterface* iface = nullptr;
    QAccessible::Role role = QAccessible::NoRole;
    QString name; // as read: see readAs()
    QString path; // object names and roles from the window down, for messages
};

// The roles a person acts on: each needs a name to be found. Scroll bars
// and splitter handles are left out: screen readers call them by their kind.
inline bool isInteractive(QAccessible::Role role)
{
    switch (role) {
    case QAccessible::EditableText:
    case QAccessible::SpinBox:
    case QAccessible::ComboBox:
    case QAccessible::CheckBox:
    case QAccessible::RadioButton:
    case QAccessible::PushButton:
    case QAccessible::ButtonMenu:
    case QAccessible::ButtonDropDown:
    case QAccessible::ButtonDropGrid:
    case QAccessible::MenuItem:
    case QAccessible::Slider:
    case QAccessible::Dial:
    case QAccessible::PageTab:
    case QAccessible::Link:
    case QAccessible::Tree:
    case QAccessible::TreeItem:
    case QAccessible::List:
    case QAccessible::ListItem:
    case QAccessible::Table:
    case QAccessible::Cell:
        return true;
    default:
        return false;
    }
}

inline QString describe(QAccessibleInterface* iface)
{
    QString what = QString::number(int(iface->role()), 16);
    if (QObject* o = iface->object()) {
        what += u' ';
        what += o->objectName().isEmpty() ? QString::fromLatin1(o->metaObject()->className())
                                          : o->objectName();
    }
    return what;
}

inline void collect(QAccessibleInterface* iface, const QString& path, QList<Node>* out,
                    QSet<QAccessibleInterface*>* seen, int depth = 0)
{
    if (!iface || !iface->isValid() || depth > 60 || seen->contains(iface))
        return;
    seen->insert(iface);
    const QString here = path.isEmpty() ? describe(iface) : path + u'/' + describe(iface);
    out->append(Node{iface, iface->role(), readAs(iface), here});
    for (int i = 0; i < iface->childCount(); ++i)
        collect(iface->child(i), here, out, seen, depth + 1);
}

// Every node below the window, and below each menu the window owns: a
// menu is a window of its own, reached from its button only when it opens.
inline QList<Node> nodesOf(QWidget* window)
{
    QList<Node> nodes;
    QSet<QAccessibleInterface*> seen;
    collect(QAccessible::queryAccessibleInterface(window), QString(), &nodes, &seen);
    const auto menus = window->findChildren<QMenu*>();
    for (QMenu* menu : menus)
        collect(QAccessible::queryAccessibleInterface(menu), QString(), &nodes, &seen);
    return nodes;
}

// The interactive nodes without a name, described for a failure message.
inline QStringList unnamed(const QList<Node>& nodes)
{
    QStringList missing;
    for (const Node& n : nodes) {
        // A grid cell is read by what it shows, and an empty cell shows
        // nothing: its column header names it.
        if (n.role == QAccessible::Cell)
            continue;
        if (isInteractive(n.role) && n.name.trimmed().isEmpty())
            missing << n.path;
    }
    return missing;
}

// The nodes of the role a person would find by the name.
inline int countNamed(const QList<Node>& nodes, QAccessible::Role role, const QString& name)
{
    int count = 0;
    for (const Node& n : nodes)
        if (n.role == role && n.name == name)
            ++count;
    return count;
}

// Labels whose buddy is not named by the label's text (a name set by hand
// that says something else than what is shown beside the field).
inline QStringList buddiesNamedOtherwise(QWidget* window)
{
    QStringList wrong;
    const auto labels = window->findChildren<QLabel*>();
    for (QLabel* label : labels) {
        if (!label->buddy())
            continue;
        QString shown = label->text();
        shown.remove(u'&');
        QAccessibleInterface* buddy = QAccessible::queryAccessibleInterface(label->buddy());
        const QString name = buddy ? readAs(buddy) : QString();
        if (name != shown)
            wrong << QStringLiteral("%1: \"%2\" named \"%3\"")
                         .arg(label->buddy()->objectName(), shown, name);
    }
    return wrong;
}

} // namespace accessible
