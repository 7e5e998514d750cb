/*
 * Builds the command bar from the static command table and routes each click. The constructor
 * makes one action per command, with only the exit action enabled. It then lays out the drop-down
 * and large buttons and fills each drop-down menu with the entries that name it. setCommand and
 * setWindow later attach what a command runs and enable its action. trigger, which every action
 * reaches, prefers a plain command over a window factory, checks access for guarded entries and
 * opens windows through the registry.
 */
#include "sale/CommandRibbon.h"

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
const QString Ayarlar = QStringLiteral("Ayarlar");
const QString Exit = QStringLiteral("exit");

} // namespace

const QList<CommandRibbon::Command>& CommandRibbon::commands()
{
    // The entry order fixes the order inside each drop-down. The third field marks entries that
    // only an administrator may run, and the last names the drop-down the entry goes in, empty for
    // none.
    static const QList<Command> list = {
        {QStringLiteral("Ürün Tanımları"), QStringLiteral("products"), true, Opening::Single,
         Urunler},
        {QStringLiteral("Ürün Hareketler"), QStringLiteral("movements"), true, Opening::Single,
         Urunler},
        {QStringLiteral("Ürün Mevcut Listesi"), QStringLiteral("onHand"), true, Opening::Single,
         Urunler},
        {QStringLiteral("Barkod Yazdır"), QStringLiteral("labels"), true, Opening::Single, Urunler},
        {QStringLiteral("Ürün Hızlı Güncelleme"), QStringLiteral("quickEdit"), true,
         Opening::Single, Urunler},
        {QStringLiteral("Hızlı Fiyat Değişiklik"), QStringLiteral("priceUpdate"), true,
         Opening::Single, Urunler},
        {QStringLiteral("Kasa"), QStringLiteral("cashBook"), false, Opening::Modal, {}},
        {QStringLiteral("Son Fişi Yazdır"),
         QStringLiteral("reprintReceipt"),
         false,
         Opening::Modal,
         {}},
        {QStringLiteral("Çekmeceyi Aç"), QStringLiteral("openDrawer"), false, Opening::Modal, {}},
        {QStringLiteral("Gün Sonu Özet Rapor"), QStringLiteral("dayEndSummary"), false,
         Opening::Modal, Rapor},
        {QStringLiteral("Günlük Satış Raporu"), QStringLiteral("dailySales"), false, Opening::Modal,
         Rapor},
        {QStringLiteral("Detaylı Günlük Satış Raporu"), QStringLiteral("dailySalesDetail"), false,
         Opening::Modal, Rapor},
        {QStringLiteral("Genel Ayarlar"), QStringLiteral("settings"), true, Opening::Modal,
         Ayarlar},
        {QStringLiteral("Fiş Yazıcısı"), QStringLiteral("receiptPrinter"), true, Opening::Modal,
         Ayarlar},
        {QStringLiteral("Çıktı Tasarla"), QStringLiteral("designReports"), false, Opening::Modal,
         Tanimlar},
        {QStringLiteral("Kullanıcı Tanımları"), QStringLiteral("users"), true, Opening::Modal,
         Tanimlar},
        {QStringLiteral("Şirketim"), QStringLiteral("companies"), true, Opening::Modal, Tanimlar},
        {QStringLiteral("Programdan Çıkış"), Exit, false, Opening::Modal, {}},
    };
    return list;
}

CommandRibbon::CommandRibbon(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("commandRibbon"));
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(4, 2, 4, 2);
    layout->setSpacing(2);

    for (const Command& c : commands()) {
        auto* a = new QAction(c.caption, this);
        a->setObjectName(c.id);
        a->setToolTip(c.caption);
        // Every action except exit starts disabled and is enabled only when setCommand or
        // setWindow attaches something to it.
        a->setEnabled(c.id == Exit);
        const QString id = c.id;
        // The id is copied into the lambda, so each action triggers its own command even after the
        // loop variable has moved on.
        connect(a, &QAction::triggered, this, [this, id] { trigger(id); });
        m_actions.insert(c.id, a);
    }

    // Drop-down buttons open their menu at the pointer, also on a click on
    // the button's body.
    auto dropDown = [this](const QString& caption, const QString& name, int icon) {
        QToolButton* b = addLargeButton(caption, name + QStringLiteral("Button"), icon);
        auto* m = new QMenu(b);
        m->setObjectName(name + QStringLiteral("Menu"));
        // Menus are stored under their caption, which is the key that menu() looks up.
        m_menus.insert(caption, m);
        // A click on the button's body pops the menu up at the pointer instead of under the
        // button.
        connect(b, &QToolButton::clicked, m, [m] { m->popup(QCursor::pos()); });
        return m;
    };
    auto large = [this](const QString& id, int icon) {
        // The id must come from the table, because only those ids got an action in the loop above.
        QAction* a = m_actions.value(id);
        QToolButton* b = addLargeButton(a->text(), id + QStringLiteral("Button"), icon);
        // The default action replaces the button's picture with its own:
        // hand the picture over first, or the button shows none and its
        // caption drops out of line with its neighbours.
        a->setIcon(b->icon());
        b->setDefaultAction(a);
    };

    // The number is a position in addLargeButton's icon table; 0 picks SP_FileDialogDetailedView.
    QMenu* urunler = dropDown(Urunler, QStringLiteral("products"), 0);
    large(QStringLiteral("cashBook"), 1);
    large(QStringLiteral("reprintReceipt"), 6);
    large(QStringLiteral("openDrawer"), 7);
    addSeparator();
    QMenu* rapor = dropDown(Rapor, QStringLiteral("reports"), 2);
    addSeparator();
    QMenu* ayarlar = dropDown(Ayarlar, QStringLiteral("settings"), 3);
    QMenu* tanimlar = dropDown(Tanimlar, QStringLiteral("definitions"), 4);
    // The stretch pushes everything added after it, here the separator and the exit button, to the
    // right edge; ">" records that in layoutCaptions.
    layout->addStretch(1);
    m_layout << QStringLiteral(">");
    addSeparator();
    large(Exit, 5);

    // Entries whose menu is empty or names no drop-down, such as Kasa and exit, are skipped; they
    // have their own large buttons.
    for (const Command& c : commands()) {
        QMenu* m = c.menu == Urunler    ? urunler
                   : c.menu == Rapor    ? rapor
                   : c.menu == Tanimlar ? tanimlar
                   : c.menu == Ayarlar  ? ayarlar
                                        : nullptr;
        if (!m)
            continue;
        m->addAction(m_actions.value(c.id));
        // A separator follows designReports, so for example Tanımlar lists Çıktı Tasarla, then a
        // line, then Kullanıcı Tanımları and Şirketim.
        if (c.id == QLatin1String("designReports"))
            m->addSeparator();
    }
}

QToolButton* CommandRibbon::addLargeButton(const QString& caption, const QString& objectName,
                                           int iconIndex)
{
    // iconIndex is a position in this table; the constructor's calls use 0 to 7.
    static const QStyle::StandardPixmap icons[] = {QStyle::SP_FileDialogDetailedView,
                                                   QStyle::SP_DriveHDIcon,
                                                   QStyle::SP_FileDialogContentsView,
                                                   QStyle::SP_FileDialogInfoView,
                                                   QStyle::SP_DirHomeIcon,
                                                   QStyle::SP_DialogCloseButton,
                                                   QStyle::SP_FileIcon,
                                                   QStyle::SP_DialogOpenButton};
    auto* b = new QToolButton(this);
    b->setObjectName(objectName);
    b->setText(caption);
    b->setToolTip(caption);
    b->setAccessibleName(caption);
    b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    b->setIconSize(QSize(24, 24));
    b->setIcon(style()->standardIcon(icons[iconIndex]));
    b->setAutoRaise(true);
    b->setMinimumWidth(72);
    layout()->addWidget(b);
    // Buttons are keyed by caption, so button() finds a drop-down button by its menu caption and a
    // large button by its action's text.
    m_buttons.insert(caption, b);
    m_layout << caption;
    return b;
}

void CommandRibbon::addSeparator()
{
    auto* line = new QFrame(this);
    line->setFrameShape(QFrame::VLine);
    line->setFrameShadow(QFrame::Sunken);
    layout()->addWidget(line);
    m_layout << QStringLiteral("|");
}

void CommandRibbon::setCommand(const QString& id, std::function<void()> run)
{
    QAction* a = action(id);
    // An unknown id does nothing, and exit cannot be taken over, so it keeps emitting
    // exitRequested.
    if (!a || id == Exit)
        return;
    // Inserting again replaces a command already set for the same id.
    m_commands.insert(id, std::move(run));
    a->setEnabled(true);
}

void CommandRibbon::setWindow(const QString& id, WindowRegistry::Factory factory)
{
    QAction* a = action(id);
    if (!a || id == Exit)
        return;
    m_factories.insert(id, std::move(factory));
    a->setEnabled(true);
}

QAction* CommandRibbon::action(const QString& id) const
{
    return m_actions.value(id);
}

QToolButton* CommandRibbon::button(const QString& caption) const
{
    return m_buttons.value(caption);
}

QMenu* CommandRibbon::menu(const QString& caption) const
{
    return m_menus.value(caption);
}

QStringList CommandRibbon::layoutCaptions() const
{
    return m_layout;
}

bool CommandRibbon::checkAccess(QWidget* parent)
{
    return ui::Prompts::checkAccess(parent, data::isAdministrator());
}

void CommandRibbon::trigger(const QString& id)
{
    if (id == Exit) {
        emit exitRequested();
        return;
    }
    const auto it = std::find_if(commands().cbegin(), commands().cend(),
                                 [&](const Command& c) { return c.id == id; });
    if (it == commands().cend())
        return;
    // A plain command wins over a factory: when an id has both, the factory is never used. For a
    // guarded entry a refused access check returns before anything runs.
    if (const auto command = m_commands.constFind(id); command != m_commands.cend()) {
        if (!it->guarded || checkAccess(window()))
            (*command)();
        return;
    }
    // value() gives an empty factory for an id that was never given one, so nothing opens.
    const WindowRegistry::Factory factory = m_factories.value(id);
    if (!factory)
        return;
    if (it->guarded && !checkAccess(window()))
        return;
    // The registry receives the opening kind from the table, modal or single, with the top-level
    // window as parent.
    m_windows.open(it->how, id, window(), factory);
}

} // namespace sale
