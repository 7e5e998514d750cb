#pragma once

#include "db/Dataset.h"

#include <QString>

namespace data {

class CompanyData;

// The rules of the user list, apart from its window. Work happens in the
// company database's one transaction (CompanyData::transaction) over its
// user dataset (CompanyData::userRows): a new user is posted at once, a
// deletion is written at once, and both stay uncommitted until save()
// commits or discard() rolls everything back, as the window's "Kaydet" and
// "Vazgeç" do.
//
// Passwords never leave the table as they are: list shows a fixed mask in
// place of SIFRE, and a password typed into the editor replaces the stored
// hash only when something was typed.
class UserAccounts
{
public:
    // Why a save or a deletion was refused; None when it went ahead.
    enum class Refusal
    {
        None,
        NameOrPasswordEmpty, // "Kullanıcı Adı ve Şifre  Boş Bırakılamaz !"
        NameTaken,           // "Bu kullanıcı adı zaten var !"
        LastAdministrator,   // "En az bir yönetici kalmalıdır !"
        OnlyUser,            // "Tek Kullanıcıda Silme İşlemi Yapılamaz !"
        LoggedInUser,        // "Oturumu açık olan kullanıcı silinemez !"
        NoRow                // nothing to delete
    };
    static QString message(Refusal refusal);

    // What the editor shows and writes of one user. The four stored-only
    // rights and the stamp picture are left as they are.
    struct Details
    {
        QString name;     // KULLANICI_ADI
        QString password; // as typed; empty keeps the stored one
        QString fullName; // ADI_SOYADI
        QString jobTitle; // GOREVI
        QString extension;
        QString phone;
        QString fax;
        QString mobile; // GSM_NO
        QString email;
        bool administrator = false;
    };

    // What the grid shows in place of a stored password.
    static const QString PasswordMask;

    explicit UserAccounts(CompanyData& company);

    // The users for the list: ID, KULLANICI_ADI and SIFRE as PasswordMask
    // (empty when none is stored), in table order, in the company
    // transaction, so rows posted and not yet committed show too.
    db::Dataset list;

    // Opens the user dataset and the list.
    void open();
    void close();

    // The user dataset, on the row being edited.
    db::Dataset& rows();
    // Puts the user dataset on the list's current row.
    bool followList();

    // "Kullanıcı Ekle": a new row, not an administrator, posted at once.
    void add();
    // The editor's values of the current row (an empty password).
    Details current();
    // "Kaydet": checks the rules, writes the row, commits the company
    // transaction and re-reads the users, the logged-in one included, so
    // that a changed administrator flag counts from the next command.
    // Database errors throw db::Error and leave the work pending.
    Refusal save(const Details& details);
    // "Vazgeç": everything since the last commit is undone.
    void discard();
    // "Kullanıcı Sil" before it asks: whether the current user may go.
    Refusal checkRemove();
    // Deletes the current user (after checkRemove() and the question). The
    // deletion stays pending until save() or commitPending().
    void remove();
    // Whether a deletion waits for a commit.
    bool hasPendingWork() const { return m_pending; }
    // Commits what is pending (a deletion) and re-reads.
    void commitPending();

    // Names that count as the same login name: letter case aside, with the
    // dotted and dotless i of Turkish treated alike.
    static bool sameName(const QString& a, const QString& b);

private:
    QVariant currentId();
    void reread();

    CompanyData& m_company;
    bool m_pending = false;
};

} // namespace data
