#pragma once

#include <QObject>
#include <QString>
#include <memory>

namespace Firebird {
class IAttachment;
}

namespace db {

class Transaction;

// One attachment to a Firebird database. A plain file path goes to the
// embedded engine; "host:/path" (or "host/port:/path") goes to a server.
// The connection speaks UTF8 so that Qt strings round-trip through the
// WIN1254 columns.
class Connection : public QObject
{
    Q_OBJECT
public:
    explicit Connection(QObject* parent = nullptr);
    ~Connection() override;

    void setDatabaseName(const QString& name);
    QString databaseName() const { return m_databaseName; }
    void setUserName(const QString& user) { m_user = user; }
    QString userName() const { return m_user; }
    void setPassword(const QString& password) { m_password = password; }
    void setCharacterSet(const QString& charset) { m_charset = charset; }
    // Page cache of this attachment (0: the engine's default). Bulk loads
    // want a large one.
    void setCacheBuffers(int pages) { m_cacheBuffers = pages; }

    // Throws db::Error when the database cannot be opened; stays closed then.
    void open();
    // Commits every active transaction of this connection (as the engine's
    // components do on disconnect), closes every dataset and query on it and
    // detaches. Never throws for a connection that is already closed.
    void close();
    // Rolls back every active transaction, closes every dataset and query
    // on it and detaches; for a program that is being stopped, whose
    // unfinished work must not be committed. Never throws.
    void abandon();
    // The two halves of abandon() for a program that is being ended: every
    // transaction rolled back, then, once the engine has been shut down
    // (which ends the attachments itself), the attachment forgotten without
    // another call into the engine.
    void rollBackAll();
    void forgetAttachment();
    bool isOpen() const { return m_attachment != nullptr; }
    // Every connection of the process that is open now.
    static QList<Connection*> openConnections();
    void setConnected(bool on);

    // Next value of a generator (sequence), in its own short transaction-free
    // call through the given transaction.
    qint64 generatorValue(Transaction& tr, const QString& generator, int step = 1);

    // Creates a new, empty database file (tools only; the program never does).
    // Dialect 3, UTF8 connection, WIN1254 as the database character set.
    static void createDatabase(const QString& path, const QString& user, const QString& password,
                               int pageSize = 8192);

    Firebird::IAttachment* attachment() const { return m_attachment; }

signals:
    void opened();
    void aboutToClose();
    void closed();

private:
    friend class Transaction;
    void registerTransaction(Transaction* tr);
    void unregisterTransaction(Transaction* tr);
    void detach();

    QString m_databaseName;
    QString m_user = QStringLiteral("SYSDBA");
    QString m_password;
    QString m_charset = QStringLiteral("UTF8");
    int m_cacheBuffers = 0;
    Firebird::IAttachment* m_attachment = nullptr;
    QList<Transaction*> m_transactions;
};

} // namespace db
