/*
 * Holds the company database's connection, its one transaction and four datasets over FIRMA_TANIM
 * and KULLANICI, all on that transaction. companyRows and userRows are editing datasets with a key
 * generator; companies and users are plain lists whose current rows the login leaves on the chosen
 * company and user. The user getters read the users row at every call and return empty or false
 * when it is closed or has no rows. checkPassword verifies the typed text against the stored SIFRE
 * and, when the stored form needs a rehash, has storeHash write, commit and refresh.
 */
#include "data/CompanyData.h"

#include "core/PasswordHash.h"
#include "db/Query.h"

namespace data {

// Passed to setTable as the column list of both datasets over FIRMA_TANIM.
const QStringList CompanyData::companyColumns = {
    QStringLiteral("FIRMA_KODU"),  QStringLiteral("UNVANI"),      QStringLiteral("ADRES_1"),
    QStringLiteral("ADRES_2"),     QStringLiteral("POSTA_KODU"),  QStringLiteral("ILCE"),
    QStringLiteral("IL"),          QStringLiteral("TELEFON_1"),   QStringLiteral("TELEFON_2"),
    QStringLiteral("FAKS"),        QStringLiteral("GSM"),         QStringLiteral("VERGI_DAIRESI"),
    QStringLiteral("VERGI_NO"),    QStringLiteral("WEB_ADRESI"),  QStringLiteral("EMAIL_ADRESI"),
    QStringLiteral("OZEL_ALAN_1"), QStringLiteral("OZEL_ALAN_2"), QStringLiteral("OZEL_ALAN_3"),
    QStringLiteral("OZEL_ALAN_4"), QStringLiteral("DATA_YOL"),    QStringLiteral("NOTLAR"),
    QStringLiteral("FIRMA_LOGO")};

// Passed to setTable as the column list of both datasets over KULLANICI.
const QStringList CompanyData::userColumns = {
    QStringLiteral("KULLANICI_ADI"), QStringLiteral("SIFRE"),      QStringLiteral("EKLE"),
    QStringLiteral("SIL"),           QStringLiteral("DEGISTIR"),   QStringLiteral("INCELE"),
    QStringLiteral("YONETICI"),      QStringLiteral("ADI_SOYADI"), QStringLiteral("GOREVI"),
    QStringLiteral("DAHILI_NO"),     QStringLiteral("GSM_NO"),     QStringLiteral("TEKLIF_NO"),
    QStringLiteral("KASE"),          QStringLiteral("EPOSTA"),     QStringLiteral("TEL"),
    QStringLiteral("FAKS")};

// Members are initialised in declaration order: the connection comes before the transaction that
// uses it, and the transaction before the datasets built on it.
CompanyData::CompanyData(QObject* parent)
    : QObject(parent), connection(), transaction(connection), companyRows(transaction),
      userRows(transaction), companies(transaction), users(transaction)
{
    setObjectName(QStringLiteral("company"));
    transaction.setObjectName(QStringLiteral("transaction"));
    // Lock conflicts are not waited on (NoWait).
    transaction.setLockWait(db::Transaction::LockWait::NoWait);

    const QString firmaSelect = QStringLiteral("SELECT * FROM FIRMA_TANIM");
    const QString kullaniciSelect = QStringLiteral("select * from kullanici");
    const QString generator = QStringLiteral("GEN_FIRMA_TANIM_ID");

    companyRows.setObjectName(QStringLiteral("companyRows"));
    companyRows.setTable(QStringLiteral("FIRMA_TANIM"), companyColumns, firmaSelect, generator);
    // Users draw their keys from the company generator on purpose: no user
    // key equals a company key.
    userRows.setObjectName(QStringLiteral("userRows"));
    userRows.setTable(QStringLiteral("KULLANICI"), userColumns, kullaniciSelect, generator);
    companies.setObjectName(QStringLiteral("companies"));
    companies.setTable(QStringLiteral("FIRMA_TANIM"), companyColumns, firmaSelect);
    users.setObjectName(QStringLiteral("users"));
    users.setTable(QStringLiteral("KULLANICI"), userColumns, kullaniciSelect);
}

CompanyData::~CompanyData()
{
    // Nothing may escape a destructor, so any failure to close is swallowed.
    try {
        connection.close();
    } catch (...) {
        // The process is ending; nothing is left to tell.
    }
}

void CompanyData::connectTo(const QString& file, const QString& user, const QString& password)
{
    // Closing first lets connectTo be called again to switch to another file or account.
    connection.close();
    connection.setDatabaseName(file);
    connection.setUserName(user);
    connection.setPassword(password);
    connection.open();
}

bool CompanyData::isAdministrator()
{
    if (!users.isActive() || users.isEmpty())
        return false;
    // The comparison is exact, so a stored "true" or "1" counts as no administrator.
    return users.field(QStringLiteral("YONETICI")).asString() == u"True";
}

QString CompanyData::userName()
{
    if (!users.isActive() || users.isEmpty())
        return {};
    return users.field(QStringLiteral("KULLANICI_ADI")).asString();
}

QString CompanyData::userFullName()
{
    if (!users.isActive() || users.isEmpty())
        return {};
    return users.field(QStringLiteral("ADI_SOYADI")).asString();
}

bool CompanyData::checkPassword(const QString& typed)
{
    // Unlike the getters, this does not check that users is open and on a row; it relies on the
    // login having left it on the user.
    const QString stored = users.field(QStringLiteral("SIFRE")).asString();
    if (!core::PasswordHash::verifyPassword(stored, typed))
        return false;
    // A rehash happens only after a successful check, so a wrong password never leads to a write.
    if (core::PasswordHash::needsRehash(stored))
        storeHash(typed);
    return true;
}

void CompanyData::storeHash(const QString& typed)
{
    const QString hash = core::PasswordHash::hashPassword(typed);
    if (hash.isEmpty())
        return; // the hashing library is unusable; the old value keeps working
    // The hash is written by ID through a separate query, not through the users dataset.
    db::Query q(transaction, QStringLiteral("UPDATE KULLANICI SET SIFRE = :SIFRE WHERE ID = :ID"));
    q.setParam(QStringLiteral("SIFRE"), hash);
    q.setParam(QStringLiteral("ID"), users.field(QStringLiteral("ID")).value().variant());
    q.execute();
    // The retaining commit makes the hash durable and keeps the datasets open. It also commits
    // anything else pending on this shared transaction.
    transaction.commitRetaining();
    // The list keeps standing on the same user, now with the stored hash.
    users.fullRefresh();
}

} // namespace data
