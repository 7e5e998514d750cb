#pragma once

#include "data/UserAccounts.h"
#include "ui/StayOpenDialog.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class GridView;
}

namespace admin {

class RecordForm;

// "Kullanıcı Bilgisi": the users of the installation, who may log in to
// any company, listed, added, changed and deleted. Opened modally by the
// ribbon's "Kullanıcı Tanımları" (administrators only) through create().
//
// Two pages: the list, whose "Şifre" column shows a fixed mask, never what
// is stored; and the editor of one user, enabled only while a user is being
// added or changed, where the password box starts empty and a typed
// password replaces the stored one. The rules (a name and a password, one
// user per name whatever the letter case, at least one administrator) are
// data::UserAccounts'. The window has no close box: "Kapat" ends it, and
// only outside editing.
//
// Each command is a public method, so a test runs it as a click would.
class UserWindow : public ui::StayOpenDialog
{
    Q_OBJECT
public:
    explicit UserWindow(QWidget* parent = nullptr);
    ~UserWindow() override;

    // The ribbon's factory.
    static QWidget* create(QWidget* parent);

    // ---- Commands ----------------------------------------------------
    void addUser();     // "Kullanıcı Ekle"
    void changeUser();  // "Kullanıcı Değiştir"
    void deleteUser();  // "Kullanıcı Sil"
    void save();        // "Kaydet"
    void discard();     // "Vazgeç"
    void closeWindow(); // "Kapat"

    bool isEditing() const { return m_editing; }

    // ---- Controls ------------------------------------------------------
    QTabWidget* pages;
    ui::GridView* userGrid;
    QPushButton* addButton;
    QPushButton* changeButton;
    QPushButton* deleteButton;
    RecordForm* editor;
    QLineEdit* nameBox;
    QLineEdit* passwordBox;
    QLineEdit* fullNameBox;
    QLineEdit* jobTitleBox;
    QLineEdit* extensionBox;
    QLineEdit* phoneBox;
    QLineEdit* faxBox;
    QLineEdit* mobileBox;
    QLineEdit* emailBox;
    QCheckBox* administratorBox;
    QPushButton* saveButton;
    QPushButton* cancelButton;
    QPushButton* closeButton;

    data::UserAccounts accounts;

    static const QString PasswordHint;

    // Only "Kapat" ends the window.
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    void setEditing(bool editing);
    void showDetails();
    data::UserAccounts::Details typed() const;
    // Shows a refusal of the rules; Bilgi for the empty boxes and the only
    // user, as the list always said them, Uyarı for the others.
    void tell(data::UserAccounts::Refusal refusal);

    bool m_editing = false;
};

} // namespace admin
