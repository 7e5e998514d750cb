/*
 * Installs a new setup into an empty or new folder. run() first checks and completes the options,
 * then accepts or creates the folder, and only then calls build(). build() creates the subfolders,
 * writes Db_Ayar.ini, and builds an empty data database from a script as a template. It copies
 * that template to the first data database and, in demo mode, fills the copy. After that it
 * creates the company database with the company row and users, and copies reports and, if asked,
 * the program. Any failure inside build() removes what was created and is thrown as SetupError.
 * m_notes gathers the messages shown afterwards.
 */
#include "tools/setup/Installer.h"

#include "core/Clock.h"
#include "core/IniFile.h"
#include "core/PasswordHash.h"
#include "core/ProgramPaths.h"
#include "db/Connection.h"
#include "db/Engine.h"
#include "db/Error.h"
#include "db/ErrorText.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "tools/setup/DemoData.h"
#include "tools/setup/SetupError.h"
#include "tools/setup/SqlScript.h"

#include <QCoreApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

namespace setup {

namespace {

const QString adminFullName = QStringLiteral("Yönetici");
const QString demoAdminFullName = QStringLiteral("Demo Yönetici");
const QString demoCashierFullName = QStringLiteral("Ayşe Kasiyer");

// The path is a Qt resource path such as ":/schema/data.sql". A missing resource stops the install
// with SetupError.
QString readResource(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw SetupError(
            QStringLiteral("Kurulum aracının içindeki %1 dosyası okunamadı.").arg(path));
    return QString::fromUtf8(f.readAll());
}

// An empty hash means hashing failed, so no user is stored with an empty SIFRE. Rights are stored
// as the strings "True" and "False". INCELE is "True" for every user, admin or not.
void insertUser(db::Transaction& tr, const QString& name, const QString& password, bool admin,
                const QString& fullName)
{
    const QString hash = core::PasswordHash::hashPassword(password);
    if (hash.isEmpty())
        throw SetupError(QStringLiteral("Şifre özeti oluşturulamadı (libsodium kullanılamıyor)."));
    const QString flag = admin ? QStringLiteral("True") : QStringLiteral("False");
    db::execSql(
        tr,
        QStringLiteral(
            "INSERT INTO KULLANICI (ID, KULLANICI_ADI, SIFRE, EKLE, SIL, DEGISTIR, INCELE, "
            "YONETICI, ADI_SOYADI) VALUES (NEXT VALUE FOR GEN_FIRMA_TANIM_ID, :KULLANICI_ADI, "
            ":SIFRE, :EKLE, :SIL, :DEGISTIR, :INCELE, :YONETICI, :ADI_SOYADI)"),
        {{QStringLiteral("KULLANICI_ADI"), name},
         {QStringLiteral("SIFRE"), hash},
         {QStringLiteral("EKLE"), flag},
         {QStringLiteral("SIL"), flag},
         {QStringLiteral("DEGISTIR"), flag},
         {QStringLiteral("INCELE"), QStringLiteral("True")},
         {QStringLiteral("YONETICI"), flag},
         {QStringLiteral("ADI_SOYADI"), fullName}});
}

// simplified() collapses whitespace and toUpper() ignores case, so "commit\n  work" also matches.
bool isCommit(const QString& sql)
{
    const QString s = sql.simplified().toUpper();
    return s == QLatin1String("COMMIT") || s == QLatin1String("COMMIT WORK");
}

} // namespace

Installer::Installer(InstallOptions options) : m_options(std::move(options)) {}

// checkOptions and prepareFolder run outside the try block. Their errors escape before anything is
// written, so there is nothing to remove.
void Installer::run()
{
    checkOptions();
    prepareFolder();
    // Before the first database is made: the engine reads the setting once.
    QString lockError;
    // An empty result means the lock folder could not be set. The reason becomes a note, and the
    // install goes on.
    if (db::useInstallationLockFolder(m_root, &lockError).isEmpty())
        m_notes << lockError;
    try {
        build();
    } catch (const SetupError&) {
        removeCreated();
        throw;
    } catch (const db::Error& e) {
        removeCreated();
        throw SetupError(QStringLiteral("Veri tabanı hatası: %1").arg(db::errorText(e).sentence));
    } catch (const std::exception& e) {
        removeCreated();
        throw SetupError(QString::fromUtf8(e.what()));
    }
}

// Fills in defaults before checking. An omitted admin user becomes the demo user or "admin", and
// demo mode also supplies its password.
void Installer::checkOptions()
{
    InstallOptions& o = m_options;
    if (o.dir.trimmed().isEmpty())
        throw SetupError(QStringLiteral("Kurulum klasörü verilmedi."));
    if (!o.adminUser)
        o.adminUser = o.demo ? QString::fromLatin1(DemoUser) : QStringLiteral("admin");
    if (!o.adminPassword && o.demo) {
        o.adminPassword = QString::fromLatin1(DemoPassword);
        // Only a password supplied by demo mode is echoed later in the notes.
        m_showPassword = true;
    }
    if (!o.adminPassword)
        throw SetupError(QStringLiteral(
            "Yönetici şifresi verilmedi. --admin-password ŞİFRE ya da --demo ile çalıştırın."));
    if (o.adminPassword->isEmpty())
        throw SetupError(
            QStringLiteral("Yönetici şifresi boş olamaz: boş şifreyle giriş yapılamaz."));
    if (o.adminUser->trimmed().isEmpty())
        throw SetupError(QStringLiteral("Yönetici kullanıcı adı boş olamaz."));
    if (o.companyCode.trimmed().isEmpty())
        throw SetupError(QStringLiteral("Firma kodu boş olamaz."));
    // An omitted dbUser falls back to the default, but one given as empty is refused.
    if (o.dbUser && o.dbUser->isEmpty())
        throw SetupError(QStringLiteral("Veri tabanı kullanıcısı boş olamaz."));
}

// An existing folder is used only if it is a directory with no earlier install and no entries,
// hidden or system ones included. Otherwise the folder is created. m_createdRoot tells
// removeCreated whether it may delete the root itself.
void Installer::prepareFolder()
{
    const QFileInfo info(m_options.dir);
    m_root = QDir::cleanPath(info.absoluteFilePath());
    m_dbDir = m_root + u'/' + QString::fromLatin1(DatabaseFolder);
    if (info.exists()) {
        if (!info.isDir())
            throw SetupError(QStringLiteral("'%1' bir klasör değil.").arg(m_root));
        const QDir dir(m_root);
        if (dir.exists(QStringLiteral("Ayarlar/Db_Ayar.ini")) ||
            dir.exists(QStringLiteral("FIRMA.FDB")) || dir.exists(QStringLiteral("Veri/FIRMA.FDB")))
            throw SetupError(
                QStringLiteral("'%1' klasöründe zaten bir kurulum var; üzerine kurulum yapılmaz.")
                    .arg(m_root));
        if (!dir.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot)
                 .isEmpty())
            throw SetupError(
                QStringLiteral(
                    "'%1' klasörü boş değil. Kurulum boş ya da yeni bir klasöre yapılır.")
                    .arg(m_root));
        m_createdRoot = false;
    } else {
        if (!QDir().mkpath(m_root))
            throw SetupError(QStringLiteral("'%1' klasörü oluşturulamadı.").arg(m_root));
        m_createdRoot = true;
    }
    // Set only after the folder has been accepted, so removeCreated never touches a folder that
    // was rejected.
    m_touched = true;
}

// A created root is removed whole. In a folder that was already there, only its contents are
// removed. Symlinks to directories are deleted as links, so their targets are not followed.
void Installer::removeCreated()
{
    if (!m_touched)
        return;
    QDir root(m_root);
    if (m_createdRoot) {
        root.removeRecursively();
        return;
    }
    // The folder was empty before: everything in it is ours.
    const QStringList entries =
        root.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    for (const QString& name : entries) {
        const QString path = root.filePath(name);
        if (QFileInfo(path).isDir() && !QFileInfo(path).isSymLink())
            QDir(path).removeRecursively();
        else
            QFile::remove(path);
    }
}

// The order matters. The template is built first and then copied, so demo rows go only into the
// copy and Bos_Data/DATA.FDB stays empty.
void Installer::build()
{
    const QDir root(m_root);
    for (const char* sub : {"Ayarlar", "Veri/Bos_Data", "Rapor/Kasa", "Rapor/Barkod"})
        if (!root.mkpath(QString::fromLatin1(sub)))
            throw SetupError(QStringLiteral("'%1' klasörü oluşturulamadı.")
                                 .arg(root.filePath(QString::fromLatin1(sub))));

    // Written before any database is created. If creation fails, the ini is removed along with
    // everything else.
    writeDbIni();

    const QString templatePath = m_dbDir + QStringLiteral("/Bos_Data/DATA.FDB");
    createDatabase(templatePath, QStringLiteral(":/schema/data.sql"));

    const QString dataPath =
        core::ProgramPaths::dataDatabasePath(m_dbDir, QString::fromLatin1(FirstDataYol));
    copyTemplate(templatePath, dataPath);

    const QString adminName = m_options.demo ? demoAdminFullName : adminFullName;
    if (m_options.demo) {
        db::Connection connection;
        openDatabase(connection, dataPath);
        db::Transaction tr(connection);
        // DemoData::fill commits nothing, so the commit here is what keeps the demo rows.
        DemoData::fill(tr, core::Clock::today(), adminName);
        tr.commit();
        connection.close();
        // A password typed on the command line is not echoed.
        if (m_showPassword)
            m_notes << QStringLiteral("Demo yönetici: kullanıcı adı \"%1\", şifre \"%2\"")
                           .arg(*m_options.adminUser, *m_options.adminPassword);
        // The cashier's fixed login is noted in every demo install.
        m_notes << QStringLiteral(
                       "Demo kasiyer (yönetici değil): kullanıcı adı \"%1\", şifre \"%2\"")
                       .arg(QString::fromLatin1(DemoCashier),
                            QString::fromLatin1(DemoCashierPassword));
    }

    const QString companyPath = core::ProgramPaths::companyDatabasePath(m_dbDir);
    createDatabase(companyPath, QStringLiteral(":/schema/company.sql"));
    // Uses adminName for the admin user's full name, so a demo install gets the demo name.
    fillCompanyDatabase(companyPath, adminName);

    copyReports();
    if (m_options.copyProgram)
        copyProgram();
}

void Installer::writeDbIni()
{
    core::IniFile ini;
    ini.setValue(QStringLiteral("DB_YOL"), QStringLiteral("Veri Tabani Yol"), m_dbDir);
    // The program reads the account under these keys; what is not written
    // takes the same default there as here.
    if (m_options.dbUser)
        ini.setValue(QStringLiteral("DB_YOL"), QStringLiteral("Kullanici"), *m_options.dbUser);
    // The ini holds a password only when one was given, and only then is the file limited to its
    // owner.
    if (m_options.dbPassword) {
        ini.setValue(QStringLiteral("DB_YOL"), QStringLiteral("Sifre"), *m_options.dbPassword);
        ini.setOwnerOnly(true);
    }
    QString error;
    if (!ini.save(m_root + QStringLiteral("/Ayarlar/Db_Ayar.ini"), &error))
        throw SetupError(error);
}

// Opens with the given account or with the defaults, the same way createDatabase creates the file.
void Installer::openDatabase(db::Connection& connection, const QString& path) const
{
    connection.setDatabaseName(path);
    connection.setUserName(dbUser());
    connection.setPassword(dbPassword());
    connection.open();
}

QString Installer::dbUser() const
{
    return m_options.dbUser.value_or(QString::fromLatin1(DefaultDbUser));
}

QString Installer::dbPassword() const
{
    return m_options.dbPassword.value_or(QString::fromLatin1(DefaultDbPassword));
}

// The script is read and split before the database file is made, so a bad resource leaves no empty
// database behind.
void Installer::createDatabase(const QString& path, const QString& script)
{
    const QString scriptName = QFileInfo(script).fileName();
    const QList<SqlScript::Statement> statements = SqlScript::split(readResource(script));
    try {
        db::Connection::createDatabase(path, dbUser(), dbPassword());
    } catch (const db::Error& e) {
        throw SetupError(QStringLiteral("%1 veri tabanı oluşturulamadı: %2")
                             .arg(path, db::errorText(e, path).sentence));
    }
    db::Connection connection;
    openDatabase(connection, path);
    db::Transaction tr(connection);
    // Each statement is committed at once: the engine uses new tables,
    // generators and procedures only after their creation is committed.
    for (const SqlScript::Statement& s : statements) {
        try {
            // A COMMIT line in the script is not sent to the engine. The loop's own commit stands
            // in for it.
            if (!isCommit(s.sql))
                db::execSql(tr, s.sql);
            tr.commit();
        } catch (const db::Error& e) {
            // The message names the script file and the statement's starting line, then the
            // engine's message.
            throw SetupError(
                QStringLiteral("%1, satır %2: %3").arg(scriptName).arg(s.line).arg(e.message()));
        }
    }
    connection.close();
}

// QFile::copy fails if the target already exists, which stops the install.
void Installer::copyTemplate(const QString& from, const QString& to)
{
    if (!QFile::copy(from, to))
        throw SetupError(
            QStringLiteral("Şablon veri tabanı '%1' dosyasına kopyalanamadı.").arg(to));
}

// Everything goes in one transaction that is committed at the end. The demo UPDATE has no WHERE
// clause and relies on the just-inserted FIRMA_TANIM row being the only one.
void Installer::fillCompanyDatabase(const QString& path, const QString& adminName)
{
    db::Connection connection;
    openDatabase(connection, path);
    db::Transaction tr(connection);
    db::execSql(
        tr,
        QStringLiteral("INSERT INTO FIRMA_TANIM (ID, FIRMA_KODU, UNVANI, DATA_YOL) VALUES "
                       "(NEXT VALUE FOR GEN_FIRMA_TANIM_ID, :FIRMA_KODU, :UNVANI, :DATA_YOL)"),
        {{QStringLiteral("FIRMA_KODU"), m_options.companyCode},
         {QStringLiteral("UNVANI"), m_options.companyTitle},
         {QStringLiteral("DATA_YOL"), QString::fromLatin1(FirstDataYol)}});
    if (m_options.demo) {
        db::execSql(
            tr,
            QStringLiteral("UPDATE FIRMA_TANIM SET ADRES_1 = :ADRES_1, ILCE = :ILCE, IL = :IL, "
                           "POSTA_KODU = :POSTA_KODU, TELEFON_1 = :TELEFON_1, GSM = :GSM, "
                           "VERGI_DAIRESI = :VERGI_DAIRESI, VERGI_NO = :VERGI_NO, "
                           "EMAIL_ADRESI = :EMAIL_ADRESI"),
            {{QStringLiteral("ADRES_1"), QStringLiteral("Gül Sokak No: 7")},
             {QStringLiteral("ILCE"), QStringLiteral("Çankaya")},
             {QStringLiteral("IL"), QStringLiteral("Ankara")},
             {QStringLiteral("POSTA_KODU"), QStringLiteral("06690")},
             {QStringLiteral("TELEFON_1"), QStringLiteral("(312)555-0147")},
             {QStringLiteral("GSM"), QStringLiteral("(532)555-0199")},
             {QStringLiteral("VERGI_DAIRESI"), QStringLiteral("Kavaklıdere")},
             {QStringLiteral("VERGI_NO"), QStringLiteral("1234567890")},
             {QStringLiteral("EMAIL_ADRESI"), QStringLiteral("magaza@example.com")}});
    }
    insertUser(tr, *m_options.adminUser, *m_options.adminPassword, true, adminName);
    if (m_options.demo)
        insertUser(tr, QString::fromLatin1(DemoCashier), QString::fromLatin1(DemoCashierPassword),
                   false, demoCashierFullName);
    tr.commit();
    connection.close();
}

// Mirrors the tree under ":/rapor" into Rapor/. For example, ":/rapor/Kasa/a" is copied to
// Rapor/Kasa/a. An existing target is removed first, because QFile::copy does not overwrite.
void Installer::copyReports()
{
    const QString base = QStringLiteral(":/rapor");
    QDirIterator it(base, QDir::Files, QDirIterator::Subdirectories);
    int copied = 0;
    while (it.hasNext()) {
        const QString source = it.next();
        const QString relative = source.mid(base.size() + 1);
        const QString target = m_root + QStringLiteral("/Rapor/") + relative;
        QDir().mkpath(QFileInfo(target).absolutePath());
        QFile::remove(target);
        if (!QFile::copy(source, target))
            throw SetupError(QStringLiteral("Rapor dosyası '%1' kopyalanamadı.").arg(target));
        // Files copied out of the tool's resources are read-only.
        QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                          QFile::ReadOther);
        ++copied;
    }
    // With no report files in the resources, the install still succeeds, and only the folders made
    // by build() exist.
    if (copied == 0)
        m_notes << QStringLiteral("Rapor tanım dosyası yok; yalnız Rapor klasörleri oluşturuldu.");
}

// Without programFile, the source is looked for next to the running tool. A missing source only
// adds a note, while a failed copy stops the install.
void Installer::copyProgram()
{
    QString source = m_options.programFile;
    if (source.isEmpty())
        source = QCoreApplication::applicationDirPath() + QStringLiteral("/vantiro");
    if (!QFileInfo(source).isFile()) {
        m_notes << QStringLiteral("Program dosyası bulunamadı (%1); kopyalanmadı.").arg(source);
        return;
    }
    const QString target = m_root + QStringLiteral("/vantiro");
    if (!QFile::copy(source, target))
        throw SetupError(QStringLiteral("Program dosyası '%1' kopyalanamadı.").arg(target));
    // The copy is made executable for owner, group and others.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner |
                                      QFile::ReadGroup | QFile::ExeGroup | QFile::ReadOther |
                                      QFile::ExeOther);
}

} // namespace setup
