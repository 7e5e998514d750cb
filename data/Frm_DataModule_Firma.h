#pragma once

#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Transaction.h"

#include <QObject>

namespace data {

// The company database (FIRMA.FDB): companies and users. After the login
// the current row of Tbl_Kullanicilar is the logged-in user and that of
// Tbl_Firmalar the logged-in company, for the whole run.
class TFrm_DataModule_Firma : public QObject
{
    Q_OBJECT
public:
    explicit TFrm_DataModule_Firma(QObject* parent = nullptr);
    ~TFrm_DataModule_Firma() override;

    // Closes the connection, points it at the file and opens it with the
    // account of Db_Ayar.ini. Throws db::Error when it cannot be opened.
    void connectTo(const QString& file, const QString& user, const QString& password);

    // The access rule: the logged-in user's YONETICI is exactly "True".
    // Read from the row at every call, never cached, so that a change saved
    // in the user editor applies from the next command.
    bool isAdministrator();

    // Checks a typed password against the logged-in user's stored SIFRE.
    // A value stored in the clear (put into the table outside the program)
    // is compared as typed and, on success, replaced by its salted hash.
    bool checkPassword(const QString& typed);

    // What other windows read from the logged-in user.
    QString kullaniciAdi();
    QString adiSoyadi();

    db::Connection IBDatabase;
    db::Transaction IBTransaction;

    db::Dataset Tbl_Firma_Tanim;
    db::Dataset Tbl_Kullanici;
    db::Dataset Tbl_Firmalar;
    db::Dataset Tbl_Kullanicilar;

    static const QStringList FirmaColumns;
    static const QStringList KullaniciColumns;

private:
    void storeHash(const QString& typed);
};

} // namespace data
