#pragma once

#include "db/Connection.h"
#include "db/Transaction.h"

#include <QTemporaryDir>
#include <memory>

// A new embedded database in a temporary folder with a few tables shaped
// like the system's (key first, a generator, a trigger-derived column), for
// testing the data layer on its own.
class ScratchDatabase
{
public:
    ScratchDatabase();
    QString path() const { return m_path; }
    db::Connection& connection() { return *m_conn; }
    // Runs DDL or DML in its own transaction and commits.
    void exec(const QString& sql);

private:
    QTemporaryDir m_dir;
    QString m_path;
    std::unique_ptr<db::Connection> m_conn;
};
