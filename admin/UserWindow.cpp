/*
 * Runs the user list window over a data::UserAccounts object. The grid shows accounts.list;
 * showDetails() fills the editor page's boxes from accounts.current(), and typed() reads them back
 * into a Details for accounts.save(). m_editing is set only through setEditing() and splits the
 * window into two modes. Outside editing, the list, its three commands and "Kapat" act; inside it,
 * only "Kaydet" and "Vazgeç" act, and moves of the list are ignored. Every refusal the account
 * rules return is shown through tell(), and closeWindow() settles pending deletions before the
 * window accepts.
 */
#include "admin/UserWindow.h"

#include "admin/RecordForm.h"
#include "data/DataModules.h"
#include "ui/CommandButton.h"
#include "ui/GridView.h"
#include "ui/Prompts.h"
#include "ui/WindowKeys.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace admin {

using Refusal = data::UserAccounts::Refusal;

// Shown in the empty password box. showDetails() always clears that box, so the stored password is
// never loaded into the editor.
const QString UserWindow::PasswordHint = QStringLiteral("(değiştirmek için yazınız)");

// The accounts object is built for data::company() before the body runs. The body builds the
// controls first, because the grid must exist before it is bound to accounts.list.
UserWindow::UserWindow(QWidget* parent) : StayOpenDialog(parent), accounts(data::company())
{
    setObjectName(QStringLiteral("userWindow"));
    setWindowTitle(QStringLiteral("Kullanıcı Bilgisi"));
    // Leaves only a title bar with no close box. Together with the empty reject() override,
    // neither Escape nor the title bar can end the window; only closeWindow() can.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    buildUi();
    accounts.open();
    userGrid->setDataset(&accounts.list);
    // Each move of the list's cursor refreshes the editor from the new row. While editing, the
    // move is ignored, so a record being added or changed is not overwritten by another row.
    connect(&accounts.list, &db::Dataset::afterScroll, this, [this] {
        if (m_editing)
            return;
        accounts.followList();
        showDetails();
    });
    // setEditing(false) selects the list page and disables the editor before the first row is
    // shown.
    setEditing(false);
    showDetails();
}

UserWindow::~UserWindow()
{
    try {
        accounts.close();
    } catch (...) {
        // Closing a cursor fails only with a lost connection, which the
        // next command reports.
    }
}

QWidget* UserWindow::create(QWidget* parent)
{
    return new UserWindow(parent);
}

void UserWindow::buildUi()
{
    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));

    auto* listPage = new QWidget(pages);
    userGrid = new ui::GridView(listPage);
    userGrid->setObjectName(QStringLiteral("userGrid"));
    userGrid->setAccessibleName(QStringLiteral("Kullanıcı Listesi"));
    // Each column pairs a heading with a field name of accounts.list.
    userGrid->setColumns({
        ui::GridColumn(QStringLiteral("Kullanıcı Adı"), QStringLiteral("KULLANICI_ADI"))
            .setWidth(220),
        ui::GridColumn(QStringLiteral("Şifre"), QStringLiteral("SIFRE")).setWidth(120),
    });
    userGrid->setRowSelect(true);
    userGrid->setEditable(false);
    userGrid->setAutoWidth(true);
    addButton = ui::commandButton(QStringLiteral("Kullanıcı Ekle"), "addButton", listPage);
    changeButton =
        ui::commandButton(QStringLiteral("Kullanıcı Değiştir"), "changeButton", listPage);
    deleteButton = ui::commandButton(QStringLiteral("Kullanıcı Sil"), "deleteButton", listPage);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(addButton);
    listButtons->addWidget(changeButton);
    listButtons->addWidget(deleteButton);
    listButtons->addStretch(1);
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->addWidget(userGrid, 1);
    listLayout->addLayout(listButtons);
    pages->addTab(listPage, QStringLiteral("Kullanıcı Listesi"));

    auto* editPage = new QWidget(pages);
    editor = new RecordForm(editPage);
    editor->setObjectName(QStringLiteral("editor"));
    nameBox = editor->addText(QStringLiteral("Kullanıcı Adı"), "nameBox");
    passwordBox = editor->addText(QStringLiteral("Şifre"), "passwordBox");
    passwordBox->setEchoMode(QLineEdit::Password);
    passwordBox->setPlaceholderText(PasswordHint);
    fullNameBox = editor->addText(QStringLiteral("Adı Soyadı"), "fullNameBox");
    jobTitleBox = editor->addText(QStringLiteral("Görevi"), "jobTitleBox");
    extensionBox = editor->addText(QStringLiteral("Dahili No"), "extensionBox");
    phoneBox = editor->addText(QStringLiteral("Telefon"), "phoneBox");
    faxBox = editor->addText(QStringLiteral("Faks"), "faxBox");
    // The mobile number uses the form's phone box, and typed() reads it through
    // RecordForm::phoneText rather than text().
    mobileBox = editor->addPhone(QStringLiteral("Gsm No"), "mobileBox");
    emailBox = editor->addText(QStringLiteral("E-Posta Adresi"), "emailBox");
    administratorBox = editor->addCheck(QStringLiteral("Yönetici"), "administratorBox");
    auto* note = new QLabel(
        QStringLiteral("Uyarı : Tam erişim için \"Yönetici\" seçeneğini işaretleyiniz."), editPage);
    note->setObjectName(QStringLiteral("note"));
    saveButton = ui::commandButton(QStringLiteral("Kaydet"), "saveButton", editPage);
    cancelButton = ui::commandButton(QStringLiteral("Vazgeç"), "cancelButton", editPage);
    auto* editButtons = new QHBoxLayout;
    editButtons->addStretch(1);
    editButtons->addWidget(saveButton);
    editButtons->addWidget(cancelButton);
    auto* editLayout = new QVBoxLayout(editPage);
    editLayout->addWidget(note);
    editLayout->addWidget(editor);
    editLayout->addStretch(1);
    editLayout->addLayout(editButtons);
    pages->addTab(editPage, QStringLiteral("Kullanıcı Tanımları"));

    closeButton = ui::commandButton(QStringLiteral("Kapat"), "closeButton", this);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(bottom);
    resize(520, 520);

    auto* keys = new ui::WindowKeys(this);
    // The editor's shortcuts are attached to this window through one WindowKeys object parented to
    // the window.
    editor->bindKeys(*keys);

    // The buttons only forward to the public commands. Each command checks m_editing itself, so a
    // call from a test obeys the same mode rules as a click.
    connect(addButton, &QPushButton::clicked, this, &UserWindow::addUser);
    connect(changeButton, &QPushButton::clicked, this, &UserWindow::changeUser);
    connect(deleteButton, &QPushButton::clicked, this, &UserWindow::deleteUser);
    connect(saveButton, &QPushButton::clicked, this, &UserWindow::save);
    connect(cancelButton, &QPushButton::clicked, this, &UserWindow::discard);
    connect(closeButton, &QPushButton::clicked, this, &UserWindow::closeWindow);
}

void UserWindow::showEvent(QShowEvent* event)
{
    StayOpenDialog::showEvent(event);
    // Focus goes to the grid only outside editing, so a window shown during an edit keeps the
    // editor's focus.
    if (!m_editing)
        userGrid->setFocus();
}

void UserWindow::setEditing(bool editing)
{
    m_editing = editing;
    // While one user is edited the list cannot move to another.
    pages->setTabEnabled(0, !editing);
    // Page 1 is the editor and page 0 the list; switching pages together with the mode keeps the
    // visible page in step with m_editing.
    pages->setCurrentIndex(editing ? 1 : 0);
    editor->setEnabled(editing);
    saveButton->setEnabled(editing);
    cancelButton->setEnabled(editing);
    // "Kapat" is disabled while editing, matching closeWindow()'s own check.
    closeButton->setEnabled(!editing);
    if (editing) {
        nameBox->setFocus();
        // Selecting the whole name lets typing replace it at once.
        nameBox->selectAll();
    } else {
        userGrid->setFocus();
    }
}

void UserWindow::showDetails()
{
    // Refills every box from the record accounts.current() returns, not from what was typed;
    // discard() and a successful save() rely on this.
    const data::UserAccounts::Details d = accounts.current();
    nameBox->setText(d.name);
    // The stored password is never shown, not even masked.
    passwordBox->clear();
    fullNameBox->setText(d.fullName);
    jobTitleBox->setText(d.jobTitle);
    extensionBox->setText(d.extension);
    phoneBox->setText(d.phone);
    faxBox->setText(d.fax);
    mobileBox->setText(d.mobile);
    emailBox->setText(d.email);
    administratorBox->setChecked(d.administrator);
}

data::UserAccounts::Details UserWindow::typed() const
{
    data::UserAccounts::Details d;
    d.name = nameBox->text();
    d.password = passwordBox->text();
    d.fullName = fullNameBox->text();
    d.jobTitle = jobTitleBox->text();
    d.extension = extensionBox->text();
    d.phone = phoneBox->text();
    d.fax = faxBox->text();
    d.mobile = RecordForm::phoneText(mobileBox);
    d.email = emailBox->text();
    d.administrator = administratorBox->isChecked();
    return d;
}

void UserWindow::tell(Refusal refusal)
{
    const QString text = data::UserAccounts::message(refusal);
    // An empty text from data::UserAccounts::message() shows nothing at all.
    if (text.isEmpty())
        return;
    if (refusal == Refusal::NameOrPasswordEmpty || refusal == Refusal::OnlyUser)
        ui::Prompts::information(this, QStringLiteral("Bilgi"), text);
    else
        ui::Prompts::warning(this, QStringLiteral("Uyarı"), text);
}

void UserWindow::addUser()
{
    if (m_editing)
        return;
    accounts.add();
    showDetails();
    setEditing(true);
}

void UserWindow::changeUser()
{
    if (m_editing)
        return;
    // An empty list and a followList() that returns false both end with the same message, and the
    // mode stays unchanged.
    if (accounts.list.isEmpty() || !accounts.followList()) {
        ui::Prompts::information(this, QStringLiteral("Bilgi"),
                                 QStringLiteral("Değiştirilecek kullanici kaydı bulunamadı !"));
        return;
    }
    showDetails();
    setEditing(true);
}

void UserWindow::save()
{
    if (!m_editing)
        return;
    const Refusal refusal = accounts.save(typed());
    // On a refusal the window stays in editing with the typed values kept. Focus goes where the
    // refusal can be corrected: the administrator box for LastAdministrator, otherwise the name
    // box.
    if (refusal != Refusal::None) {
        tell(refusal);
        QWidget* back = refusal == Refusal::LastAdministrator
                            ? static_cast<QWidget*>(administratorBox)
                            : nameBox;
        back->setFocus();
        return;
    }
    // Leaving editing first re-enables the list; showDetails() then reloads the saved record and
    // clears the password box.
    setEditing(false);
    showDetails();
}

void UserWindow::discard()
{
    // accounts.discard() runs first to drop the abandoned record. Only then is the list re-enabled
    // and followed, so the editor shows the row the list points at.
    accounts.discard();
    setEditing(false);
    accounts.followList();
    showDetails();
}

void UserWindow::deleteUser()
{
    // Returns silently while editing or when followList() gives false. The rules are checked
    // before the confirmation question, so a forbidden deletion is refused without asking.
    if (m_editing || !accounts.followList())
        return;
    const Refusal refusal = accounts.checkRemove();
    if (refusal != Refusal::None) {
        tell(refusal);
        return;
    }
    if (!ui::Prompts::question(this, QStringLiteral("Bilgi"),
                               QStringLiteral("Kullanıcı kaydını silmek istiyor musunuz ?"),
                               QMessageBox::Warning))
        return;
    // After remove() the deletion stays pending until closeWindow() commits or discards it.
    accounts.remove();
    showDetails();
}

void UserWindow::closeWindow()
{
    if (m_editing)
        return;
    // Refuses to close on an empty list, so "Kapat" cannot leave the installation without any
    // user.
    if (accounts.list.isEmpty()) {
        ui::Prompts::message(this, QCoreApplication::applicationName(),
                             QStringLiteral("Kullanıcı ekleyiniz"), QMessageBox::NoIcon);
        return;
    }
    // A deletion waits for a commit: it is kept or undone now, never left
    // pending behind a closed window.
    if (accounts.hasPendingWork()) {
        if (ui::Prompts::question(this, QStringLiteral("Onay"),
                                  QStringLiteral("Yaptığınız değişiklikleri kaydetmek istiyor "
                                                 "musunuz?"),
                                  QMessageBox::Information))
            accounts.commitPending();
        else
            accounts.discard();
    }
    // accept() ends the modal run only after any pending work has been committed or discarded.
    accept();
}

} // namespace admin
