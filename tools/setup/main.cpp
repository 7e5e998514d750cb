// vantiro-setup: makes a new installation (settings, databases, report
// definitions, the program) in an empty or new folder.

#include "tools/setup/Installer.h"
#include "tools/setup/SetupError.h"

#include <QCoreApplication>
#include <QDir>
#include <QStringList>
#include <QTextStream>

namespace {

// Printed to stdout for -h/--help, and to stderr after the error message when the arguments are
// wrong.
const char* const usage =
    "Kullanım: vantiro-setup KLASÖR [seçenekler]\n"
    "\n"
    "Boş ya da henüz olmayan KLASÖR içine yeni bir kurulum yapar: Ayarlar/Db_Ayar.ini,\n"
    "Veri/FIRMA.FDB (ilk firma ve yönetici), Veri/Bos_Data/DATA.FDB (şablon),\n"
    "ilk firmanın veri tabanı, Rapor klasörü ve programın kopyası.\n"
    "\n"
    "Seçenekler:\n"
    "  --admin-password ŞİFRE  yöneticinin şifresi (--demo yoksa zorunlu)\n"
    "  --admin-user AD         yöneticinin kullanıcı adı (varsayılan: admin, --demo ile demo)\n"
    "  --company-code KOD      ilk firmanın kodu (varsayılan: 01)\n"
    "  --company-title ÜNVAN   ilk firmanın ünvanı (varsayılan: Merkez Mağaza)\n"
    "  --demo                  örnek ürün, stok ve kasa kayıtlarıyla bir demo mağaza kurar\n"
    "                          (şifre verilmezse yönetici demo / demo)\n"
    "  --db-user KULLANICI     veri tabanı kullanıcısı (varsayılan: SYSDBA)\n"
    "  --db-password ŞİFRE     veri tabanı şifresi (varsayılan: programın varsayılanı)\n"
    "                          verilen kullanıcı ve şifre Ayarlar/Db_Ayar.ini dosyasına\n"
    "                          yazılır; şifreli dosyayı yalnız sahibi okuyabilir\n"
    "  --no-program            programın kopyasını kurmaz\n"
    "  -h, --help              bu yardımı gösterir\n";

// Kept apart from SetupError so main can tell a bad command line (exit 2, with usage text) from a
// failed installation (exit 1).
struct UsageError
{
    QString message;
};

// args[0] is the program name, so scanning starts at 1. On -h or --help it returns at once with
// help set, and later arguments are never checked, even unknown ones.
setup::InstallOptions parse(const QStringList& args, bool& help)
{
    setup::InstallOptions o;
    // These take a value, given either as "--opt=value" or as the next argument.
    const QStringList valued = {
        QStringLiteral("--admin-password"), QStringLiteral("--admin-user"),
        QStringLiteral("--company-code"),   QStringLiteral("--company-title"),
        QStringLiteral("--db-user"),        QStringLiteral("--db-password"),
    };
    bool dirSeen = false;
    for (qsizetype i = 1; i < args.size(); ++i) {
        QString arg = args.at(i);
        if (arg == QLatin1String("-h") || arg == QLatin1String("--help")) {
            help = true;
            return o;
        }
        if (arg == QLatin1String("--demo")) {
            o.demo = true;
            continue;
        }
        if (arg == QLatin1String("--no-program")) {
            o.copyProgram = false;
            continue;
        }
        if (arg.startsWith(QLatin1String("--"))) {
            QString value;
            bool hasValue = false;
            // "--admin-password=" yields an empty value with hasValue set, so the next argument is
            // not taken. A name-only flag such as "--demo=x" fails below as an unknown option.
            const qsizetype eq = arg.indexOf(u'=');
            if (eq > 0) {
                value = arg.mid(eq + 1);
                arg = arg.left(eq);
                hasValue = true;
            }
            if (!valued.contains(arg))
                throw UsageError{QStringLiteral("Bilinmeyen seçenek: %1").arg(arg)};
            if (!hasValue) {
                if (i + 1 >= args.size())
                    throw UsageError{QStringLiteral("%1 seçeneği bir değer ister.").arg(arg)};
                // The next argument is taken whatever it looks like, so "--admin-password --demo"
                // sets the password to "--demo".
                value = args.at(++i);
            }
            if (arg == QLatin1String("--admin-password"))
                o.adminPassword = value;
            else if (arg == QLatin1String("--admin-user"))
                o.adminUser = value;
            else if (arg == QLatin1String("--company-code"))
                o.companyCode = value;
            else if (arg == QLatin1String("--company-title"))
                o.companyTitle = value;
            else if (arg == QLatin1String("--db-user"))
                o.dbUser = value;
            else if (arg == QLatin1String("--db-password"))
                o.dbPassword = value;
            continue;
        }
        // A lone "-" is not treated as an option; it is taken as the folder name.
        if (arg.startsWith(u'-') && arg.size() > 1)
            throw UsageError{QStringLiteral("Bilinmeyen seçenek: %1").arg(arg)};
        // Only one positional argument is allowed; a second one is refused rather than replacing
        // the first.
        if (dirSeen)
            throw UsageError{
                QStringLiteral("Fazla argüman: %1 (tek bir kurulum klasörü verilir)").arg(arg)};
        o.dir = arg;
        dirSeen = true;
    }
    if (!dirSeen)
        throw UsageError{QStringLiteral("Kurulum klasörü verilmedi.")};
    return o;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);

    bool help = false;
    setup::InstallOptions options;
    try {
        // Parse errors exit with 2 before any installer is made, so nothing is created on disk.
        options = parse(QCoreApplication::arguments(), help);
    } catch (const UsageError& e) {
        err << "vantiro-setup: " << e.message << "\n\n" << QString::fromUtf8(usage);
        return 2;
    }
    if (help) {
        out << QString::fromUtf8(usage);
        return 0;
    }

    // The installer keeps its own copy of the options, so the summary below reads them back from
    // installer.options() rather than from the parsed copy.
    setup::Installer installer(options);
    try {
        installer.run();
    } catch (const setup::SetupError& e) {
        err << "vantiro-setup: " << e.message() << '\n';
        err << "Kurulum yapılmadı.\n";
        return 1;
    }

    const setup::InstallOptions& o = installer.options();
    // A relative folder is resolved against the current directory and cleaned, so the person sees
    // the full path that was used.
    out << "Kurulum tamamlandı: " << QDir::cleanPath(QDir(o.dir).absolutePath()) << '\n';
    out << "  Firma: " << o.companyCode << " - " << o.companyTitle << '\n';
    // An administrator name that was never set prints as empty text instead of failing.
    out << "  Yönetici: " << o.adminUser.value_or(QString()) << '\n';
    for (const QString& note : installer.notes())
        out << "  " << note << '\n';
    return 0;
}
