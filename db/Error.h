#pragma once

#include <QList>
#include <QString>
#include <stdexcept>

namespace db {

// The one error type of the data layer. It carries the engine's own message
// text, its error code and the statement that failed, so that the place that
// shows it can say exactly what went wrong.
class Error : public std::runtime_error
{
public:
    Error(QString message, long gdsCode = 0, int sqlCode = 0, QString statement = {});

    // Firebird's message text, as the engine formats it (several lines for
    // chained errors).
    const QString& message() const { return m_message; }
    // The first ISC error code of the status vector (e.g. 335544349 for a
    // unique-key violation); 0 for errors raised by the layer itself.
    long gdsCode() const { return m_gdsCode; }
    // The SQLCODE that the engine maps the status to; 0 if none.
    int sqlCode() const { return m_sqlCode; }
    // The statement text that was being prepared or run; may be empty.
    const QString& statement() const { return m_statement; }
    // Every ISC error code of the status vector, in order (the first is
    // gdsCode()); the error number of the operating system that the engine
    // passed on (errno, e.g. 2 for a missing file; 0 if none). What went
    // wrong with a database file is told by the later codes and errno.
    const QList<long>& codes() const { return m_codes; }
    int osError() const { return m_osError; }
    bool hasCode(long code) const { return m_codes.contains(code); }
    // Another transaction holds the row (a lock conflict, a concurrent
    // update or a deadlock): nothing was changed, and the same work may
    // succeed a moment later.
    bool isLockConflict() const;
    void setStatusCodes(QList<long> codes, int osError);

    // Message plus the statement, for an error box.
    QString fullText() const;

private:
    QString m_message;
    long m_gdsCode;
    int m_sqlCode;
    QString m_statement;
    QList<long> m_codes;
    int m_osError = 0;
};

} // namespace db
