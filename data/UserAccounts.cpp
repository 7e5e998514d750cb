/*
 * Manages the company's KULLANICI rows on two datasets: a read-only list that shows only a
 * password mask, and the editable userRows that followList() keeps on the list's current ID.
 * save() refuses an empty name, a missing password, a name that matches another user's after
 * Turkish-aware folding, and the loss of the last administrator. Only then does it hash, write,
 * commit and reread(). Removal happens in two steps: checkRemove(), then remove(), which leaves
 * the delete pending until commitPending() or discard(). Every commit or rollback ends in
 * reread(), which also refreshes the logged-in user's dataset.
 */
#include "data/UserAccounts.h"

#include "core/PasswordHash.h"
#include "data/CompanyData.h"
#include "db/Error.h"
#include "db/Query.h"

namespace data {

namespace {

const QString IdField = QStringLiteral("ID");
const QString NameField = QStringLiteral("KULLANICI_ADI");
const QString PasswordField = QStringLiteral("SIFRE");
const QString AdminField = QStringLiteral("YONETICI");
// YONETICI holds these exact strings and is compared against True; any other text counts as not an
// administrator.
const QString True = QStringLiteral("True");
const QString False = QStringLiteral("False");

// An emptied box leaves the column empty (null), as a new row has it.
QVariant textValue(const QString& text)
{
    return text.isEmpty() ? QVariant() : QVariant(text);
}

QString foldName(QString name)
{
    // The Turkish capitals İ and I and the dotless ı all meet in i, so that
    // "ALİ", "ALI", "alı" and "ali" are one name.
    name.replace(QChar(0x0130), u'i');
    name.replace(QChar(0x0131), u'i');
    return name.toCaseFolded();
}

} // namespace

const QString UserAccounts::PasswordMask = QStringLiteral("******");

QString UserAccounts::message(Refusal refusal)
{
    // None and NoRow have no text to show the user.
    switch (refusal) {
    case Refusal::None:
    case Refusal::NoRow:
        return {};
    case Refusal::NameOrPasswordEmpty:
        return QStringLiteral("Kullanıcı Adı ve Şifre  Boş Bırakılamaz !");
    case Refusal::NameTaken:
        return QStringLiteral("Bu kullanıcı adı zaten var !");
    case Refusal::LastAdministrator:
        return QStringLiteral("En az bir yönetici kalmalıdır !");
    case Refusal::OnlyUser:
        return QStringLiteral("Tek Kullanıcıda Silme İşlemi Yapılamaz !");
    case Refusal::LoggedInUser:
        return QStringLiteral("Oturumu açık olan kullanıcı silinemez !");
    }
    return {};
}

UserAccounts::UserAccounts(CompanyData& company) : list(company.transaction), m_company(company)
{
    list.setObjectName(QStringLiteral("userList"));
    // The stored password (a salted hash) never reaches the list.
    list.setSelectSql(QStringLiteral("select ID, KULLANICI_ADI, iif(coalesce(SIFRE, '') = '', '', "
                                     "'%1') as SIFRE from KULLANICI")
                          .arg(PasswordMask));
    list.setReadOnly(true);
}

db::Dataset& UserAccounts::rows()
{
    return m_company.userRows;
}

void UserAccounts::open()
{
    // userRows opens before the list, so followList() has rows to locate in.
    rows().open();
    list.open();
    followList();
}

void UserAccounts::close()
{
    list.close();
    rows().close();
}

bool UserAccounts::followList()
{
    if (!list.isActive() || list.currentIndex() < 0)
        return false;
    // False when the list is closed or has no current row, or when the ID is not found in
    // userRows.
    return rows().locate(IdField, list.field(IdField).value().variant());
}

QVariant UserAccounts::currentId()
{
    return rows().field(IdField).value().variant();
}

void UserAccounts::add()
{
    db::Dataset& ds = rows();
    ds.open();
    ds.append();
    // The new row is posted with a name and password still empty, so save() will insist on both.
    ds.field(AdminField).setValue(False);
    ds.post();
}

UserAccounts::Details UserAccounts::current()
{
    Details d;
    db::Dataset& ds = rows();
    if (!ds.isActive() || ds.currentIndex() < 0)
        return d;
    d.name = ds.field(NameField).asString();
    d.fullName = ds.field(QStringLiteral("ADI_SOYADI")).asString();
    d.jobTitle = ds.field(QStringLiteral("GOREVI")).asString();
    d.extension = ds.field(QStringLiteral("DAHILI_NO")).asString();
    d.phone = ds.field(QStringLiteral("TEL")).asString();
    d.fax = ds.field(QStringLiteral("FAKS")).asString();
    d.mobile = ds.field(QStringLiteral("GSM_NO")).asString();
    d.email = ds.field(QStringLiteral("EPOSTA")).asString();
    d.administrator = ds.field(AdminField).asString() == True;
    return d;
}

UserAccounts::Refusal UserAccounts::save(const Details& details)
{
    db::Dataset& ds = rows();
    if (!ds.isActive() || ds.currentIndex() < 0)
        return Refusal::NoRow;
    const QVariant id = currentId();
    // A stored hash lets an empty password box keep it; a new row has none, so it must get one.
    const bool passwordStored = !ds.field(PasswordField).asString().isEmpty();
    if (details.name.trimmed().isEmpty() || (details.password.isEmpty() && !passwordStored))
        return Refusal::NameOrPasswordEmpty;

    // The login finds a user by name: two of the same name would leave one
    // of them unable to log in. Rows posted and not committed count too.
    db::Query others(
        m_company.transaction,
        QStringLiteral("select KULLANICI_ADI, YONETICI from KULLANICI where ID <> :ID"));
    others.setParam(IdField, id);
    others.execute();
    bool otherAdministrator = false;
    // The current row is left out by ID, so keeping one's own name is not a clash.
    for (; !others.eof(); others.next()) {
        if (sameName(others.field(NameField).asString(), details.name))
            return Refusal::NameTaken;
        otherAdministrator = otherAdministrator || others.field(AdminField).asString() == True;
    }
    others.close();
    // Without an administrator nobody could reach the user list again.
    if (!details.administrator && !otherAdministrator)
        return Refusal::LastAdministrator;

    QString hash;
    if (!details.password.isEmpty()) {
        // The hash is made before edit(), so a failed hash throws while the row is still
        // unchanged.
        hash = core::PasswordHash::hashPassword(details.password);
        if (hash.isEmpty())
            throw db::Error(QStringLiteral("Şifre saklanamadı: parola özeti oluşturulamadı."));
    }

    ds.edit();
    ds.field(NameField).setValue(details.name);
    // An empty password box leaves the stored hash as it was.
    if (!hash.isEmpty())
        ds.field(PasswordField).setValue(hash);
    ds.field(QStringLiteral("ADI_SOYADI")).setValue(textValue(details.fullName));
    ds.field(QStringLiteral("GOREVI")).setValue(textValue(details.jobTitle));
    ds.field(QStringLiteral("DAHILI_NO")).setValue(textValue(details.extension));
    ds.field(QStringLiteral("TEL")).setValue(textValue(details.phone));
    ds.field(QStringLiteral("FAKS")).setValue(textValue(details.fax));
    ds.field(QStringLiteral("GSM_NO")).setValue(textValue(details.mobile));
    ds.field(QStringLiteral("EPOSTA")).setValue(textValue(details.email));
    ds.field(AdminField).setValue(details.administrator ? True : False);
    ds.post();
    m_company.transaction.commitRetaining();
    m_pending = false;
    reread();
    return Refusal::None;
}

void UserAccounts::discard()
{
    rows().cancelUpdates();
    m_company.transaction.rollbackRetaining();
    m_pending = false;
    reread();
}

UserAccounts::Refusal UserAccounts::checkRemove()
{
    db::Dataset& ds = rows();
    if (!ds.isActive() || ds.currentIndex() < 0)
        return Refusal::NoRow;
    const QVariant id = currentId();
    const int users =
        db::queryValue(m_company.transaction, QStringLiteral("select count(*) from KULLANICI"))
            .toInt();
    // A count of 0 or 1 is refused.
    if (users < 2)
        return Refusal::OnlyUser;
    // The administrator count runs only when the row being removed is itself an administrator.
    if (ds.field(AdminField).asString() == True &&
        db::queryValue(m_company.transaction,
                       QStringLiteral("select count(*) from KULLANICI where YONETICI = 'True' "
                                      "and ID <> :ID"),
                       {{IdField, id}})
                .toInt() == 0)
        return Refusal::LastAdministrator;
    // The session goes on as the user who logged in: the row it reads the
    // name and the rights from must stay.
    db::Dataset& loggedIn = m_company.users;
    if (loggedIn.isActive() && loggedIn.currentIndex() >= 0 &&
        loggedIn.field(IdField).value().variant() == id)
        return Refusal::LoggedInUser;
    return Refusal::None;
}

void UserAccounts::remove()
{
    rows().remove();
    // The delete stays pending until commitPending() or discard() clears this flag.
    m_pending = true;
    list.fullRefresh();
    // Moves userRows to whichever row the refreshed list now stands on.
    followList();
}

void UserAccounts::commitPending()
{
    rows().applyUpdates();
    m_company.transaction.commitRetaining();
    m_pending = false;
    reread();
}

void UserAccounts::reread()
{
    rows().fullRefresh();
    if (list.isActive()) {
        // The list stands on the row just saved.
        const QVariant id = rows().currentIndex() >= 0 ? currentId() : QVariant();
        list.fullRefresh();
        if (!id.isNull())
            list.locate(IdField, id);
    }
    if (m_company.users.isActive())
        m_company.users.fullRefresh();
}

bool UserAccounts::sameName(const QString& a, const QString& b)
{
    // For example, "ALİ" and "alı" both fold to "ali" and count as the same name.
    return foldName(a) == foldName(b);
}

} // namespace data
