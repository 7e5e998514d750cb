#include "ErrorText.h"

#include <QRegularExpression>
#include <cerrno>
#include <ibase.h>

namespace db {

namespace {

using Cause = ErrorText::Cause;

bool hasAny(const Error& e, std::initializer_list<ISC_STATUS> codes)
{
    for (ISC_STATUS c : codes)
        if (e.hasCode(static_cast<long>(c)))
            return true;
    return false;
}

Cause causeOf(const Error& e)
{
    // Checked from the most particular to the most general: the second
    // program's refusal, for one, is also an I/O error.
    if (e.hasCode(isc_already_opened))
        return Cause::AlreadyOpen;
    if (e.hasCode(isc_login))
        return Cause::LoginRefused;
    if (hasAny(e, {isc_network_error, isc_net_connect_err, isc_net_connect_listen_err,
                   isc_net_lookup_err}))
        return Cause::ServerUnreachable;
    if (e.hasCode(isc_bad_db_format))
        return Cause::NotADatabase;
    // The same code stands for missing SQL rights ("no permission for
    // SELECT access to TABLE ..."); only the database-wide one is ours.
    if (e.hasCode(isc_no_priv) && e.message().contains(QLatin1String("read-write access")))
        return Cause::NotWritable;
    if (e.hasCode(isc_io_error)) {
        switch (e.osError()) {
        case ENOENT:
            return Cause::FileMissing;
        case EACCES:
        case EPERM:
        case EROFS:
            return Cause::NotWritable;
        case ENOSPC:
        case EDQUOT:
            return Cause::DiskFull;
        default:
            break;
        }
        // Through a server the system's error number arrives as its text.
        const QString& m = e.message();
        if (m.contains(QLatin1String("No such file or directory")))
            return Cause::FileMissing;
        if (m.contains(QLatin1String("No space left on device")) ||
            m.contains(QLatin1String("Disk quota exceeded")))
            return Cause::DiskFull;
        if (m.contains(QLatin1String("Permission denied")) ||
            m.contains(QLatin1String("Read-only file system")))
            return Cause::NotWritable;
        // A file shorter than its header says, or one that cannot be read
        // through: damaged.
        if (e.hasCode(isc_io_read_err) || e.message().contains(QLatin1String("\"read\"")))
            return Cause::NotADatabase;
    }
    return Cause::Other;
}

// The file the engine names in its message, for callers that do not know it.
QString fileInMessage(const QString& message)
{
    static const QRegularExpression patterns[] = {
        QRegularExpression(QStringLiteral("for file \"([^\"]+)\"")),
        QRegularExpression(QStringLiteral("file (.+) is not a valid database")),
        // To the end of the line: folders are often named with blanks.
        QRegularExpression(QStringLiteral("access to database ([^\\r\\n]+)")),
    };
    for (const QRegularExpression& re : patterns) {
        const auto m = re.match(message);
        if (m.hasMatch())
            return m.captured(1);
    }
    return QString();
}

// "server" of "server:/path" or "server/3050:/path"; empty for a local file.
QString serverOf(const QString& database)
{
    const qsizetype colon = database.indexOf(u':');
    // "C:\..." is a drive, not a server.
    if (colon <= 1)
        return QString();
    const QString host = database.left(colon);
    return host.contains(u'/') ? host.left(host.indexOf(u'/')) : host;
}

} // namespace

ErrorText errorText(const Error& e, const QString& database)
{
    ErrorText t;
    t.cause = causeOf(e);
    t.detail = e.fullText();
    const QString file = database.isEmpty() ? fileInMessage(e.message()) : database;
    switch (t.cause) {
    case Cause::NotADatabase:
        t.sentence = QStringLiteral("%1 bir veri tabanı dosyası değil veya bozuk.").arg(file);
        break;
    case Cause::NotWritable:
        t.sentence = QStringLiteral("%1 dosyasına yazma izni yok.").arg(file);
        break;
    case Cause::AlreadyOpen:
        t.sentence = QStringLiteral("Program bu bilgisayarda zaten açık.");
        break;
    case Cause::LoginRefused:
        t.sentence = QStringLiteral(
            "Veri tabanı sunucusu kullanıcı adını veya şifreyi kabul etmedi. "
            "'Ayarlar/Db_Ayar.ini' dosyasındaki kullanıcı adını ve şifreyi kontrol edin.");
        break;
    case Cause::ServerUnreachable: {
        const QString server = serverOf(database);
        t.sentence =
            (server.isEmpty()
                 ? QStringLiteral("Veri tabanı sunucusuna ulaşılamıyor.")
                 : QStringLiteral("Veri tabanı sunucusuna (%1) ulaşılamıyor.").arg(server)) +
            QStringLiteral(" Sunucunun adresini ve sunucunun çalıştığını kontrol edin.");
        break;
    }
    case Cause::FileMissing:
        t.sentence = QStringLiteral("Veri tabanı dosyası bulunamadı: %1").arg(file);
        break;
    case Cause::DiskFull:
        // What failed was not stored: the engine undoes the statement, and
        // the callers' transactions roll back.
        t.sentence = QStringLiteral("%1 dosyasının bulunduğu diskte yer kalmadı; veri tabanına "
                                    "yazılamadı. Diskte yer açıp tekrar deneyin.")
                         .arg(file);
        break;
    case Cause::Other:
        t.sentence = e.message();
        break;
    }
    return t;
}

} // namespace db
