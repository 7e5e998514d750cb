/*
 * Builds one test's copy of a prebuilt installation and gives one-shot database access to it. The
 * constructor copies the template tree for the chosen kind into a temporary folder. It then
 * rewrites Db_Ayar.ini so that its database folder points at the copy, adding the SYSDBA account
 * when a server is set. Any failure goes into m_error instead of being thrown. Every path derives
 * from m_root, and location() adds the "host:" prefix. The query helpers open a fresh SYSDBA
 * connection through connectTo, run in one transaction, commit and close; the member versions
 * first turn a Database value into a path.
 */
#include "tests/support/TestInstallation.h"

#include "core/IniFile.h"
#include "core/ProgramPaths.h"
#include "data/DbSettings.h"
#include "db/Connection.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace testsupport {

namespace {

// The environment variable wins over the compile-time bin folder, so a run can use templates built
// somewhere else.
QString binDir()
{
    const QString env = qEnvironmentVariable("VANTIRO_BIN_DIR");
    if (!env.isEmpty())
        return env;
    return QStringLiteral(VANTIRO_BUILD_BIN_DIR);
}

// Copies a folder tree; returns an error text or an empty one.
QString copyTree(const QString& from, const QString& to)
{
    // Only files are walked here, hidden ones included; folders that hold no file are made by the
    // second walk below.
    QDirIterator it(from, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    const QDir source(from);
    while (it.hasNext()) {
        const QString file = it.next();
        // relativeFilePath keeps the layout, e.g. from/Veri/FIRMA.FDB becomes to/Veri/FIRMA.FDB.
        const QString target = to + u'/' + source.relativeFilePath(file);
        // QFile::copy creates no folders, so the target's parent is made first.
        QDir().mkpath(QFileInfo(target).absolutePath());
        // Stops at the first failed copy and leaves a partial tree; the returned text names both
        // files.
        if (!QFile::copy(file, target))
            return QStringLiteral("cannot copy %1 to %2").arg(file, target);
    }
    // Empty folders (Rapor/Kasa, Rapor/Barkod) too.
    QDirIterator dirs(from, QDir::Dirs | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    // Runs after the file copy, so mkpath just succeeds for folders that already exist.
    while (dirs.hasNext())
        QDir().mkpath(to + u'/' + source.relativeFilePath(dirs.next()));
    return {};
}

// Lets the server's own user read and write a test's folder tree.
QString openToServer(const QString& root)
{
    // Folders get read, write and enter for everyone and files get read and write, so a server
    // running as another user can open the databases and create files beside them.
    const auto dirPerms = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                          QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup |
                          QFile::ReadOther | QFile::WriteOther | QFile::ExeOther;
    const auto filePerms = QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                           QFile::WriteGroup | QFile::ReadOther | QFile::WriteOther;
    // The iterator never returns the root itself, so the root is set first.
    if (!QFile::setPermissions(root, dirPerms))
        return QStringLiteral("cannot open %1 to the server").arg(root);
    QDirIterator it(root, QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString entry = it.next();
        if (!QFile::setPermissions(entry, it.fileInfo().isDir() ? dirPerms : filePerms))
            return QStringLiteral("cannot open %1 to the server").arg(entry);
    }
    return {};
}

} // namespace

QString TestInstallation::serverHost()
{
    return qEnvironmentVariable("VANTIRO_TEST_SERVER");
}

QString TestInstallation::dbPassword()
{
    const QString password = qEnvironmentVariable("VANTIRO_TEST_DB_PASSWORD");
    return password.isEmpty() ? QString::fromLatin1(data::DbSettings::DefaultPassword) : password;
}

QString TestInstallation::location(const QString& file)
{
    const QString host = serverHost();
    // E.g. host "localhost" and file "/tmp/x/Veri/FIRMA.FDB" give
    // "localhost:/tmp/x/Veri/FIRMA.FDB".
    return host.isEmpty() ? file : host + u':' + file;
}

TestInstallation::TestInstallation(Kind kind) : m_kind(kind)
{
    // Every later step needs the temporary folder, so the object stays invalid and keeps the
    // reason.
    if (!m_tmp.isValid()) {
        m_error = QStringLiteral("no temporary folder: %1").arg(m_tmp.errorString());
        return;
    }
    const QString name = kind == Kind::Demo ? QStringLiteral("demo") : QStringLiteral("empty");
    const QString from = templatesDir() + u'/' + name;
    // FIRMA.FDB serves as the marker that the template was built at all.
    if (!QFileInfo::exists(from + QStringLiteral("/Veri/FIRMA.FDB"))) {
        m_error =
            QStringLiteral(
                "prebuilt installation %1 is missing; build the target vantiro_test_templates")
                .arg(from);
        return;
    }
    m_root = QDir::cleanPath(m_tmp.path() + QStringLiteral("/kurulum"));
    m_error = copyTree(from, m_root);
    if (!m_error.isEmpty())
        return;

    core::IniFile ini;
    // Only the database folder entry and, with a server, the account are rewritten; the ini's
    // other settings keep their copied values.
    ini.load(dbIniPath());
    ini.setValue(QStringLiteral("DB_YOL"), QStringLiteral("Veri Tabani Yol"),
                 location(databaseDir()));
    if (!serverHost().isEmpty()) {
        ini.setValue(QStringLiteral("DB_YOL"), QStringLiteral("Kullanici"),
                     QStringLiteral("SYSDBA"));
        ini.setValue(QStringLiteral("DB_YOL"), QStringLiteral("Sifre"), dbPassword());
        // The server works on the files as its own user.
        m_error = openToServer(m_tmp.path());
        if (!m_error.isEmpty())
            return;
    }
    QString error;
    // On an earlier failure this save is never reached, so the copy keeps the template's ini.
    if (!ini.save(dbIniPath(), &error))
        m_error = error;
}

TestInstallation::~TestInstallation()
{
    // Only an object that called useAsProgramDir resets the process-wide program folder.
    if (m_programDirSet)
        core::ProgramPaths::setProgramDir(QString());
}

QString TestInstallation::rootDir() const
{
    return m_root;
}

QString TestInstallation::databaseDir() const
{
    return m_root + QStringLiteral("/Veri");
}

QString TestInstallation::companyDatabasePath() const
{
    return location(core::ProgramPaths::companyDatabasePath(databaseDir()));
}

QString TestInstallation::dataDatabasePath() const
{
    return location(core::ProgramPaths::dataDatabasePath(databaseDir(), dataYol()));
}

QString TestInstallation::templateDatabasePath() const
{
    return location(databaseDir() + QStringLiteral("/Bos_Data/DATA.FDB"));
}

QString TestInstallation::dbIniPath() const
{
    return m_root + QStringLiteral("/Ayarlar/Db_Ayar.ini");
}

QString TestInstallation::path(Database which) const
{
    switch (which) {
    case Database::Company:
        return companyDatabasePath();
    case Database::Data:
        return dataDatabasePath();
    case Database::Template:
        return templateDatabasePath();
    }
    return {};
}

QString TestInstallation::adminUser() const
{
    return m_kind == Kind::Demo ? QStringLiteral("demo") : QStringLiteral("admin");
}

QString TestInstallation::adminPassword() const
{
    return m_kind == Kind::Demo ? QStringLiteral("demo") : QStringLiteral("admin");
}

std::unique_ptr<db::Connection> TestInstallation::connectTo(const QString& databasePath)
{
    auto connection = std::make_unique<db::Connection>();
    connection->setDatabaseName(databasePath);
    connection->setUserName(QStringLiteral("SYSDBA"));
    connection->setPassword(dbPassword());
    // Nothing is caught here, so whatever open() reports reaches the caller.
    connection->open();
    return connection;
}

qint64 TestInstallation::execIn(const QString& databasePath, const QString& sql,
                                const QVariantMap& params)
{
    auto connection = connectTo(databasePath);
    // If execSql throws, commit and close are skipped and the transaction and connection are
    // simply destroyed.
    db::Transaction tr(*connection);
    const qint64 affected = db::execSql(tr, sql, params);
    tr.commit();
    connection->close();
    return affected;
}

QList<QVariantList> TestInstallation::rowsIn(const QString& databasePath, const QString& sql,
                                             const QVariantMap& params)
{
    auto connection = connectTo(databasePath);
    QList<QVariantList> result;
    {
        // The inner block destroys q and tr before close() below.
        db::Transaction tr(*connection);
        db::Query q(tr, sql);
        // Each map key is bound by name, e.g. {"N": "x"} fills :N.
        for (auto it = params.cbegin(); it != params.cend(); ++it)
            q.setParam(it.key(), it.value());
        q.execute();
        const int columns = int(q.columns().size());
        // A row is read before next(), so an empty result gives an empty list.
        while (!q.eof()) {
            QVariantList row;
            for (int c = 0; c < columns; ++c)
                row.append(q.field(c).variant());
            result.append(row);
            q.next();
        }
        q.close();
        tr.commit();
    }
    connection->close();
    return result;
}

std::unique_ptr<db::Connection> TestInstallation::connect(Database which) const
{
    return connectTo(path(which));
}

qint64 TestInstallation::exec(Database which, const QString& sql, const QVariantMap& params) const
{
    return execIn(path(which), sql, params);
}

void TestInstallation::execAll(Database which, const QStringList& statements) const
{
    auto connection = connect(which);
    db::Transaction tr(*connection);
    // All statements share one transaction; an exception in any of them leaves the commit
    // unreached.
    for (const QString& sql : statements)
        db::execSql(tr, sql);
    tr.commit();
    connection->close();
}

QVariant TestInstallation::scalar(Database which, const QString& sql,
                                  const QVariantMap& params) const
{
    // Reads every row and keeps only the first column of the first row; with no row or no column
    // the result is an invalid QVariant.
    const QList<QVariantList> result = rows(which, sql, params);
    if (result.isEmpty() || result.first().isEmpty())
        return {};
    return result.first().first();
}

QList<QVariantList> TestInstallation::rows(Database which, const QString& sql,
                                           const QVariantMap& params) const
{
    return rowsIn(path(which), sql, params);
}

void TestInstallation::useAsProgramDir()
{
    core::ProgramPaths::setProgramDir(m_root);
    m_programDirSet = true;
}

QString TestInstallation::templatesDir()
{
    return binDir() + QStringLiteral("/test-templates");
}

QString TestInstallation::setupProgram()
{
    return binDir() + QStringLiteral("/vantiro-setup");
}

} // namespace testsupport
