/*
 * Sets up the company database module: one connection and one transaction shared by four datasets,
 * a pair over FIRMA_TANIM and a pair over KULLANICI. In each pair one dataset gets the key
 * generator and the other is set up without one. Once the login has positioned Tbl_Kullanicilar,
 * the user accessors read its current row. checkPassword upgrades an outdated stored value through
 * storeHash.
 */
#include "data/Frm_DataModule_Firma.h"

#include "core/PasswordHash.h"
#include "db/Query.h"

namespace data {

const QStringList TFrm_DataModule_Firma::FirmaColumns = {
    QStringLiteral("FIRMA_KODU"),  QStringLiteral("UNVANI"),      QStringLiteral("ADRES_1"),
    QStringLiteral("ADRES_2"),     QStringLiteral("POSTA_KODU"),  QStringLiteral("ILCE"),
    QStringLiteral("IL"),          QStringLiteral("TELEFON_1"),   QStringLiteral("TELEFON_2"),
    QStringLiteral("FAKS"),        QStringLiteral("GSM"),         QStringLiteral("VERGI_DAIRESI"),
    QStringLiteral("VERGI_NO"),    QStringLiteral("WEB_ADRESI"),  QStringLiteral("EMAIL_ADRESI"),
    QStringLiteral("OZEL_ALAN_1"), QStringLiteral("OZEL_ALAN_2"), QStringLiteral("OZEL_ALAN_3"),
    QStringLiteral("OZEL_ALAN_4"), QStringLiteral("DATA_YOL"),    QStringLiteral("NOTLAR"),
    QStringLiteral("FIRMA_LOGO")};

const QStringList TFrm_DataModule_Firma::KullaniciColumns = {
    QStringLiteral("KULLANICI_ADI"), QStringLiteral("SIFRE"),      QStringLiteral("EKLE"),
    QStringLiteral("SIL"),           QStringLiteral("DEGISTIR"),   QStringLiteral("INCELE"),
    QStringLiteral("YONETICI"),      QStringLiteral("ADI_SOYADI"), QStringLiteral("GOREVI"),
    QStringLiteral("DAHILI_NO"),     QStringLiteral("GSM_NO"),     QStringLiteral("TEKLIF_NO"),
    QStringLiteral("KASE"),          QStringLiteral("EPOSTA"),     QStringLiteral("TEL"),
    QStringLiteral("FAKS")};

// IBDatabase is declared before IBTransaction, and that before the datasets, so each is built
// before anything that takes it.
TFrm_DataModule_Firma::TFrm_DataModule_Firma(QObject* parent)
    : QObject(parent), IBDatabase(), IBTransaction(IBDatabase), Tbl_Firma_Tanim(IBTransaction),
      Tbl_Kullanici(IBTransaction), Tbl_Firmalar(IBTransaction), Tbl_Kullanicilar(IBTransaction)
{
    setObjectName(QStringLiteral("Frm_DataModule_Firma"));
    IBTransaction.setObjectName(QStringLiteral("IBTransaction"));
    // With NoWait, a statement that meets a lock held by another transaction fails at once instead
    // of waiting.
    IBTransaction.setLockWait(db::Transaction::LockWait::NoWait);

    const QString firmaSelect = QStringLiteral("SELECT * FROM FIRMA_TANIM");
    const QString kullaniciSelect = QStringLiteral("select * from kullanici");
    const QString generator = QStringLiteral("GEN_FIRMA_TANIM_ID");

    Tbl_Firma_Tanim.setObjectName(QStringLiteral("Tbl_Firma_Tanim"));
    Tbl_Firma_Tanim.setTable(QStringLiteral("FIRMA_TANIM"), FirmaColumns, firmaSelect, generator);
    // Users draw their keys from the company generator on purpose: no user
    // key equals a company key.
    Tbl_Kullanici.setObjectName(QStringLiteral("Tbl_Kullanici"));
    Tbl_Kullanici.setTable(QStringLiteral("KULLANICI"), KullaniciColumns, kullaniciSelect,
                           generator);
    Tbl_Firmalar.setObjectName(QStringLiteral("Tbl_Firmalar"));
    // These two list datasets get no generator.
    Tbl_Firmalar.setTable(QStringLiteral("FIRMA_TANIM"), FirmaColumns, firmaSelect);
    Tbl_Kullanicilar.setObjectName(QStringLiteral("Tbl_Kullanicilar"));
    Tbl_Kullanicilar.setTable(QStringLiteral("KULLANICI"), KullaniciColumns, kullaniciSelect);
}

TFrm_DataModule_Firma::~TFrm_DataModule_Firma()
{
    try {
        IBDatabase.close();
    } catch (...) {
        // The process is ending; nothing is left to tell.
    }
}

void TFrm_DataModule_Firma::connectTo(const QString& file, const QString& user,
                                      const QString& password)
{
    IBDatabase.close();
    IBDatabase.setDatabaseName(file);
    IBDatabase.setUserName(user);
    IBDatabase.setPassword(password);
    IBDatabase.open();
}

bool TFrm_DataModule_Firma::isAdministrator()
{
    // With no user loaded, access is denied instead of reading a missing row.
    if (!Tbl_Kullanicilar.isActive() || Tbl_Kullanicilar.isEmpty())
        return false;
    // The comparison is case-sensitive, so "true" or "1" do not grant access.
    return Tbl_Kullanicilar.field(QStringLiteral("YONETICI")).asString() == u"True";
}

QString TFrm_DataModule_Firma::kullaniciAdi()
{
    // Empty when no user row is loaded.
    if (!Tbl_Kullanicilar.isActive() || Tbl_Kullanicilar.isEmpty())
        return {};
    return Tbl_Kullanicilar.field(QStringLiteral("KULLANICI_ADI")).asString();
}

QString TFrm_DataModule_Firma::adiSoyadi()
{
    if (!Tbl_Kullanicilar.isActive() || Tbl_Kullanicilar.isEmpty())
        return {};
    return Tbl_Kullanicilar.field(QStringLiteral("ADI_SOYADI")).asString();
}

bool TFrm_DataModule_Firma::checkPassword(const QString& typed)
{
    // Unlike the accessors, this skips the active and empty check, so the login must already have
    // positioned Tbl_Kullanicilar on the user.
    const QString stored = Tbl_Kullanicilar.field(QStringLiteral("SIFRE")).asString();
    if (!core::PasswordHash::verifyPassword(stored, typed))
        return false;
    // Rehashing happens only after a successful check, when the typed text is known to be the
    // password.
    if (core::PasswordHash::needsRehash(stored))
        storeHash(typed);
    return true;
}

void TFrm_DataModule_Firma::storeHash(const QString& typed)
{
    const QString hash = core::PasswordHash::hashPassword(typed);
    if (hash.isEmpty())
        return; // the hashing library is unusable; the old value keeps working
    // Runs on IBTransaction, the one the datasets use, and targets the current row's ID.
    db::Query q(IBTransaction,
                QStringLiteral("UPDATE KULLANICI SET SIFRE = :SIFRE WHERE ID = :ID"));
    q.setParam(QStringLiteral("SIFRE"), hash);
    q.setParam(QStringLiteral("ID"),
               Tbl_Kullanicilar.field(QStringLiteral("ID")).value().variant());
    q.execute();
    // commitRetaining makes the update durable while keeping the transaction, and the datasets
    // open in it, alive.
    IBTransaction.commitRetaining();
    // The list keeps standing on the same user, now with the stored hash.
    Tbl_Kullanicilar.fullRefresh();
}

} // namespace data
