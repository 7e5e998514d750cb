/*
 * Builds a horizontal ribbon from the static commands() table. Each command gets one QAction,
 * keyed by its component name. Three drop-down menus and a few large buttons show these actions.
 * Actions start disabled except exit; setWindow() registers a WindowRegistry::Factory and enables
 * one. trigger() emits exitRequested for exit. Otherwise it needs a registered factory and, for
 * guarded commands, administrator access, then opens the window through m_windows as the command's
 * Opening says. m_layout records the visible order as captions, with "|" for separators and ">"
 * for the stretch.
 */
#include "sale/Ribbon.h"

#include "data/DataModules.h"
#include "ui/Prompts.h"

#include <QAction>
#include <QCursor>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QStyle>
#include <QToolButton>

namespace sale {

namespace {

using Opening = WindowRegistry::Opening;

const QString Urunler = QStringLiteral("Ürünler");
const QString Rapor = QStringLiteral("Rapor");
const QString Tanimlar = QStringLiteral("Tanımlar");
// The only component handled without a factory; trigger() turns it into exitRequested.
const QString Exit = QStringLiteral("dxBarLargeButton1");

} // namespace

const QList<Ribbon::Command>& Ribbon::commands()
{
    // The entries are in menu order; an empty menu value keeps the command out of every drop-down,
    // which is the case for Kasa, Ayarlar and exit.
    static const QList<Command> list = {
        {QStringLiteral("Ürün Tanımları"), QStringLiteral("dxBarButton6"), true, Opening::Single,
         Urunler},
        {QStringLiteral("Ürün Hareketler"), QStringLiteral("dxBarButton7"), true, Opening::Single,
         Urunler},
        {QStringLiteral("Ürün Mevcut Listesi"), QStringLiteral("dxBarButton3"), true,
         Opening::Single, Urunler},
        {QStringLiteral("Barkod Yazdır"), QStringLiteral("dxBarButton4"), true, Opening::Single,
         Urunler},
        {QStringLiteral("Ürün Hızlı Güncelleme"), QStringLiteral("dxBarButton5"), true,
         Opening::Single, Urunler},
        {QStringLiteral("Hızlı Fiyat Değişiklik"), QStringLiteral("dxBarButton8"), true,
         Opening::Single, Urunler},
        {QStringLiteral("Kasa"), QStringLiteral("dxBarLargeButton3"), false, Opening::Modal, {}},
        {QStringLiteral("Gün Sonu Özet Rapor"), QStringLiteral("dxBarButton9"), false,
         Opening::Modal, Rapor},
        {QStringLiteral("Günlük Satış Raporu"), QStringLiteral("dxBarButton10"), false,
         Opening::Modal, Rapor},
        {QStringLiteral("Detaylı Günlük Satış Raporu"), QStringLiteral("dxBarButton12"), false,
         Opening::Modal, Rapor},
        {QStringLiteral("Ayarlar"), QStringLiteral("dxBarLargeButton9"), true, Opening::Modal, {}},
        {QStringLiteral("Çıktı Tasarla"), QStringLiteral("dxBarButton11"), false, Opening::Modal,
         Tanimlar},
        {QStringLiteral("Kullanıcı Tanımları"), QStringLiteral("dxBarButton1"), true,
         Opening::Modal, Tanimlar},
        {QStringLiteral("Şirketim"), QStringLiteral("dxBarButton2"), true, Opening::Modal,
         Tanimlar},
        {QStringLiteral("Programdan Çıkış"), Exit, false, Opening::Modal, {}},
    };
    return list;
}

Ribbon::Ribbon(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("dxBarManager1"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);

    for (const Command& c : commands()) {
        auto* a = new QAction(c.caption, this);
        a->setObjectName(c.component);
        a->setToolTip(c.caption);
        // Only exit works from the start; every other action waits for setWindow().
        a->setEnabled(c.component == Exit);
        // Copied so that the lambda keeps its own string.
        const QString component = c.component;
        connect(a, &QAction::triggered, this, [this, component] { trigger(component); });
        m_actions.insert(c.component, a);
    }

    // Drop-down buttons open their menu at the pointer, also on a click on
    // the button's body.
    auto dropDown = [this](const QString& caption, const QString& name, int icon) {
        QToolButton* b = addLargeButton(caption, name, icon);
        auto* m = new QMenu(b);
        m->setObjectName(name + QStringLiteral("Menu"));
        m_menus.insert(caption, m);
        // The menu opens at the pointer's position, not under the button.
        connect(b, &QToolButton::clicked, m, [m] { m->popup(QCursor::pos()); });
        return m;
    };
    // setDefaultAction makes the button follow the action, including its enabled state.
    auto large = [this](const QString& component, int icon) {
        QAction* a = m_actions.value(component);
        QToolButton* b = addLargeButton(a->text(), component + QStringLiteral("Button"), icon);
        b->setDefaultAction(a);
    };

    QMenu* urunler = dropDown(Urunler, QStringLiteral("dxBarSubItem1"), 0);
    large(QStringLiteral("dxBarLargeButton3"), 1);
    addSeparator();
    QMenu* rapor = dropDown(Rapor, QStringLiteral("dxBarSubItem2"), 2);
    addSeparator();
    large(QStringLiteral("dxBarLargeButton9"), 3);
    QMenu* tanimlar = dropDown(Tanimlar, QStringLiteral("dxBarSubItem3"), 4);
    layout->addStretch(1);
    // Marks the stretch, so the items recorded after it sit at the right edge.
    m_layout << QStringLiteral(">");
    addSeparator();
    large(Exit, 5);

    // A second pass over the table, made now that the three menus exist.
    for (const Command& c : commands()) {
        QMenu* m = c.menu == Urunler    ? urunler
                   : c.menu == Rapor    ? rapor
                   : c.menu == Tanimlar ? tanimlar
                                        : nullptr;
        if (!m)
            continue;
        m->addAction(m_actions.value(c.component));
        // Çıktı Tasarla is followed by a separator inside its menu.
        if (c.component == QLatin1String("dxBarButton11"))
            m->addSeparator();
    }
}

QToolButton* Ribbon::addLargeButton(const QString& caption, const QString& objectName,
                                    int iconIndex)
{
    // iconIndex 0 to 5 picks from these six standard pixmaps, in the order the constructor passes
    // them.
    static const QStyle::StandardPixmap icons[] = {QStyle::SP_FileDialogDetailedView,
                                                   QStyle::SP_DriveHDIcon,
                                                   QStyle::SP_FileDialogContentsView,
                                                   QStyle::SP_FileDialogInfoView,
                                                   QStyle::SP_DirHomeIcon,
                                                   QStyle::SP_DialogCloseButton};
    auto* b = new QToolButton(this);
    b->setObjectName(objectName);
    b->setText(caption);
    b->setToolTip(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(24, 24));
    b->setIcon(style()->standardIcon(icons[iconIndex]));
    b->setAutoRaise(true);
    b->setMinimumWidth(72);
    layout()->addWidget(b);
    // Buttons are found by caption, while actions are found by component name.
    m_buttons.insert(caption, b);
    m_layout << caption;
    return b;
}

void Ribbon::addSeparator()
{
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    layout()->addWidget(line);
    m_layout << QStringLiteral("|");
}

void Ribbon::setWindow(const QString& component, WindowRegistry::Factory factory)
{
    QAction* a = action(component);
    // Unknown components and exit are ignored, so exit never gets a factory.
    if (!a || component == Exit)
        return;
    // A second call for the same component replaces the earlier factory.
    m_factories.insert(component, std::move(factory));
    a->setEnabled(true);
}

QAction* Ribbon::action(const QString& component) const
{
    return m_actions.value(component);
}

QToolButton* Ribbon::button(const QString& caption) const
{
    return m_buttons.value(caption);
}

QMenu* Ribbon::menu(const QString& caption) const
{
    return m_menus.value(caption);
}

QStringList Ribbon::layoutCaptions() const
{
    return m_layout;
}

bool Ribbon::checkAccess(QWidget* parent)
{
    // Administrators pass silently; everyone else sees "Yetkiniz Yok !" and gets false.
    if (data::isAdministrator())
        return true;
    ui::Prompts::warning(parent, QStringLiteral("Uyarı"), QStringLiteral("Yetkiniz Yok !"));
    return false;
}

void Ribbon::trigger(const QString& component)
{
    if (component == Exit) {
        emit exitRequested();
        return;
    }
    const auto it = std::find_if(commands().cbegin(), commands().cend(),
                                 [&](const Command& c) { return c.component == component; });
    if (it == commands().cend())
        return;
    const WindowRegistry::Factory factory = m_factories.value(component);
    // Commands without a registered factory do nothing, and no access warning is shown for them.
    if (!factory)
        return;
    if (it->guarded && !checkAccess(window()))
        return;
    // window() is the ribbon's top-level widget, used as the parent of the window opened.
    m_windows.open(it->how, component, window(), factory);
}

} // namespace sale
