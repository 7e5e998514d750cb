#pragma once

#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Transaction.h"

#include <QObject>

namespace data {

// The company database (FIRMA.FDB): companies and users. After the login
// the current row of users is the logged-in user and that of
// companies the logged-in company, for the whole run.
class CompanyData : public QObject
{
    Q_OBJECT
public:
    explicit CompanyData(QObject* parent = nullptr);
    ~CompanyData() override;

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
    QString userName();
    QString userFullName();

    db::Connection connection;
    db::Transaction transaction;

    db::Dataset companyRows;
    db::Dataset userRows;
    db::Dataset companies;
    db::Dataset users;

    static const QStringList companyColumns;
    static const QStringList userColumns;

private:
    void storeHash(const QString& typed);
};

} // namespace data
