/*
 * Reads and writes each till's printer settings in an INI file with one "Kasa N" section per till,
 * and checks a profile before it is used. load starts from a default PrinterProfile and overrides
 * each field whose key is present, reading every value through Reader. Reader keeps only the first
 * bad value as the error text and puts a fallback in its place, so the caller still gets a profile
 * when an error is reported. save loads the existing file, sets this till's keys and saves it.
 * problem is the check PrinterLink::send runs before any job.
 */
#include "escpos/PrinterProfile.h"

#include "core/IniFile.h"
#include "core/ProgramPaths.h"

#include <QDir>
#include <QFileInfo>
#include <algorithm>
#include <iterator>

namespace escpos {

namespace {

// Keys of a till's section; load and save share them, so a saved file reads back the same way.
const QString Baglanti = QStringLiteral("Baglanti");
const QString Aygit = QStringLiteral("Aygit");
const QString Sunucu = QStringLiteral("Sunucu");
const QString Port = QStringLiteral("Port");
const QString SeriPort = QStringLiteral("Seri Port");
const QString Hiz = QStringLiteral("Hiz");
const QString Kuyruk = QStringLiteral("Kuyruk");
const QString Karakter = QStringLiteral("Karakter");
const QString Nokta = QStringLiteral("Nokta");
const QString KodSayfasi = QStringLiteral("Kod Sayfasi");
const QString KarakterSeti = QStringLiteral("Karakter Seti");
const QString Kesim = QStringLiteral("Kesim");
const QString CekmecePin = QStringLiteral("Cekmece Pin");
const QString CekmeceSure = QStringLiteral("Cekmece Sure");
const QString KasiyerCekmece = QStringLiteral("Kasiyer Cekmece");
const QString DurumSor = QStringLiteral("Durum Sor");

struct LinkName
{
    PrinterProfile::Link link;
    const char* key;
};
// Each connection kind with the word the file uses for it. load matches the word
// case-insensitively, and save writes it as spelled here.
constexpr LinkName LinkNames[] = {
    {PrinterProfile::Link::None, "Yok"},   {PrinterProfile::Link::Device, "Aygit"},
    {PrinterProfile::Link::Network, "Ag"}, {PrinterProfile::Link::Serial, "Seri"},
    {PrinterProfile::Link::Cups, "CUPS"},
};

struct CutName
{
    Writer::Cut cut;
    const char* key;
};
// The same mapping for the cut after a receipt; a missing Kesim key reads as Kismi.
constexpr CutName CutNames[] = {
    {Writer::Cut::Partial, "Kismi"}, {Writer::Cut::Full, "Tam"}, {Writer::Cut::None, "Yok"}};

// Whether value is in a fixed list; used for settings that allow only certain values.
template <std::size_t N> bool oneOf(int value, const int (&choices)[N])
{
    return std::find(std::begin(choices), std::end(choices), value) != std::end(choices);
}

// Reads the file's values one by one; the first that cannot be read is
// the one reported.
class Reader
{
public:
    Reader(const core::IniFile& ini, QString section, QString file)
        : m_ini(ini), m_section(std::move(section)), m_file(std::move(file))
    {
    }

    bool has(const QString& key) const { return m_ini.contains(m_section, key); }
    QString text(const QString& key, const QString& fallback) const
    {
        return has(key) ? m_ini.value(m_section, key).trimmed() : fallback;
    }
    // An absent key gives the fallback silently. A present key that is not an integer in [min,
    // max] records an error and also gives the fallback; for example, Port = 70000 against the
    // range 1-65535 fails, and the port keeps its default.
    int number(const QString& key, int fallback, int min, int max)
    {
        if (!has(key))
            return fallback;
        bool ok = false;
        const int v = text(key, {}).toInt(&ok);
        if (ok && v >= min && v <= max)
            return v;
        fail(key, QStringLiteral("%1 ile %2 arasında bir sayı olmalı").arg(min).arg(max));
        return fallback;
    }
    bool yesNo(const QString& key, bool fallback)
    {
        if (!has(key))
            return fallback;
        const QString v = text(key, {});
        // Evet and Hayir/Hayır compare case-insensitively; any other text is an error and keeps
        // the fallback.
        if (v.compare(QLatin1String("Evet"), Qt::CaseInsensitive) == 0)
            return true;
        if (v.compare(QLatin1String("Hayir"), Qt::CaseInsensitive) == 0 ||
            v.compare(QStringLiteral("Hayır"), Qt::CaseInsensitive) == 0)
            return false;
        fail(key, QStringLiteral("Evet ya da Hayir olmalı"));
        return fallback;
    }
    void fail(const QString& key, const QString& what)
    {
        // Only the first failure is kept, so the message names the earliest bad key in load's
        // reading order.
        if (!m_error.isEmpty())
            return;
        // The value shown is the key's trimmed text, so the person sees exactly what was read.
        m_error = QStringLiteral("%1 dosyasındaki [%2] '%3' değeri (%4) %5.")
                      .arg(m_file, m_section, key, text(key, {}), what);
    }
    const QString& error() const { return m_error; }

private:
    const core::IniFile& m_ini;
    QString m_section;
    QString m_file;
    QString m_error;
};

// Keeps only the last folder and the file name: /a/b/settings/Fis_Yazici.ini gives
// settings/Fis_Yazici.ini.
QString shortPath(const QString& path)
{
    const QFileInfo info(path);
    return info.dir().dirName() + u'/' + info.fileName();
}

} // namespace

QString PrinterProfile::linkDescription() const
{
    switch (link) {
    case Link::None:
        return QStringLiteral("tanımlı yazıcı yok");
    case Link::Device:
        return QStringLiteral("aygıt %1").arg(device);
    case Link::Network:
        return QStringLiteral("ağ yazıcısı %1:%2").arg(host).arg(port);
    case Link::Serial:
        return QStringLiteral("seri port %1 (%2 baud)").arg(serialPort).arg(baudRate);
    case Link::Cups:
        return QStringLiteral("CUPS kuyruğu %1").arg(queue);
    }
    return {};
}

// Returns empty text when the profile can be used. The chosen connection's own fields are checked
// first, then the layout, code page, drawer pin and pulse length, and the first failing check's
// message is returned.
QString PrinterProfile::problem() const
{
    switch (link) {
    case Link::None:
        return QStringLiteral("Bu kasa için fiş yazıcısı tanımlı değil.");
    case Link::Device:
        if (device.trimmed().isEmpty())
            return QStringLiteral("Yazıcının aygıt dosyasını yazınız (örneğin /dev/usb/lp0).");
        break;
    case Link::Network:
        if (host.trimmed().isEmpty())
            return QStringLiteral("Ağ yazıcısının adresini yazınız.");
        if (port < 1 || port > 65535)
            return QStringLiteral("Port 1 ile 65535 arasında olmalı.");
        break;
    case Link::Serial:
        if (serialPort.trimmed().isEmpty())
            return QStringLiteral("Seri portu yazınız (örneğin /dev/ttyUSB0).");
        if (!oneOf(baudRate, BaudChoices))
            return QStringLiteral("Seri port hızı listedekilerden biri olmalı.");
        break;
    case Link::Cups:
        if (queue.trimmed().isEmpty())
            return QStringLiteral("CUPS kuyruğunun adını yazınız.");
        // The name goes to lp as one argument; a leading "-" would read as
        // an option.
        if (queue.trimmed().startsWith(u'-') || queue.contains(u'/') || queue.contains(u' '))
            return QStringLiteral("CUPS kuyruğunun adı boşluk, \"/\" içeremez ve \"-\" ile "
                                  "başlayamaz.");
        break;
    }
    if (!oneOf(columns, ColumnChoices))
        return QStringLiteral("Satır genişliği 32, 42 ya da 48 karakter olmalı.");
    if (!oneOf(dots, DotChoices))
        return QStringLiteral("Nokta genişliği 384 ya da 576 olmalı.");
    // Raster sends no ESC t, so its command of -1 is exempt from the 0-255 range.
    if (codePage.charset != Charset::Raster && (codePage.command < 0 || codePage.command > 255))
        return QStringLiteral("Kod sayfası numarası 0 ile 255 arasında olmalı.");
    // Pin 0 means no drawer and passes; any other pin must be one that hasDrawer accepts.
    if (drawerPin != 0 && !hasDrawer())
        return QStringLiteral("Çekmece pini 2 ya da 5 olmalı.");
    if (drawerPulseMs < MinPulseMs || drawerPulseMs > MaxPulseMs)
        return QStringLiteral("Çekmece darbe süresi %1 ile %2 ms arasında olmalı.")
            .arg(MinPulseMs)
            .arg(MaxPulseMs);
    return {};
}

QString PrinterProfile::filePath()
{
    return core::ProgramPaths::settingsDir() + QStringLiteral("/Fis_Yazici.ini");
}

QString PrinterProfile::sectionName(int till)
{
    return QStringLiteral("Kasa %1").arg(till);
}

PrinterProfile PrinterProfile::load(int till, QString* error)
{
    return load(filePath(), till, error);
}

PrinterProfile PrinterProfile::load(const QString& path, int till, QString* error)
{
    PrinterProfile p;
    if (error)
        error->clear();
    core::IniFile ini;
    // A missing or unreadable file gives the default profile with the error left empty.
    if (!ini.load(path))
        return p;
    const QString section = sectionName(till);
    Reader r(ini, section, shortPath(path));

    const QString linkKey = r.text(Baglanti, QStringLiteral("Yok"));
    bool linkKnown = false;
    for (const LinkName& n : LinkNames) {
        if (linkKey.compare(QLatin1String(n.key), Qt::CaseInsensitive) == 0) {
            p.link = n.link;
            linkKnown = true;
        }
    }
    // An unknown word records an error and leaves the link at the default.
    if (!linkKnown)
        r.fail(Baglanti, QStringLiteral("Yok, Aygit, Ag, Seri ya da CUPS olmalı"));
    // Absent text keys keep their defaults. The fields of every connection kind are read,
    // whichever link is chosen, so they survive a change of link.
    p.device = r.text(Aygit, p.device);
    p.host = r.text(Sunucu, p.host);
    p.port = r.number(Port, p.port, 1, 65535);
    p.serialPort = r.text(SeriPort, p.serialPort);
    p.baudRate = r.number(Hiz, p.baudRate, 1200, 921600);
    // The range check above only rejects numbers outside 1200-921600. A number inside it that
    // BaudChoices lacks is reported here and replaced by 9600.
    if (!oneOf(p.baudRate, BaudChoices)) {
        r.fail(Hiz, QStringLiteral("9600, 19200, 38400, 57600 ya da 115200 olmalı"));
        p.baudRate = 9600;
    }
    p.queue = r.text(Kuyruk, p.queue);

    p.columns = r.number(Karakter, p.columns, 1, 255);
    // Same two-step check: a width inside 1-255 that ColumnChoices lacks is reported and becomes
    // 48.
    if (!oneOf(p.columns, ColumnChoices)) {
        r.fail(Karakter, QStringLiteral("32, 42 ya da 48 olmalı"));
        p.columns = 48;
    }
    p.dots = r.number(Nokta, p.dots, 1, 4096);
    if (!oneOf(p.dots, DotChoices)) {
        r.fail(Nokta, QStringLiteral("384 ya da 576 olmalı"));
        p.dots = 576;
    }

    Charset charset = p.codePage.charset;
    // A bad Karakter Seti is reported, and the charset stays at the default's.
    if (r.has(KarakterSeti) && !CodePage::charsetFromKey(r.text(KarakterSeti, {}), &charset))
        r.fail(KarakterSeti, QStringLiteral("PC857, CP1254 ya da Raster olmalı"));
    // Raster ignores Kod Sayfasi and takes the last offered pair, which CodePage keeps as raster.
    if (charset == Charset::Raster) {
        p.codePage = CodePage::offered().last();
    } else {
        const int command = r.number(KodSayfasi, p.codePage.command, 0, 255);
        // Any command from 0 to 255 is accepted with its charset. If the pair matches an offered
        // one, that entry replaces it so the name follows the manuals; otherwise the name is the
        // bare charset key, such as PC857.
        p.codePage = {command, charset, CodePage::charsetKey(charset)};
        // The name printer manuals give the pair, when it is one offered.
        for (const CodePage& offered : CodePage::offered()) {
            if (offered.command == command && offered.charset == charset)
                p.codePage = offered;
        }
    }

    const QString cutKey = r.text(Kesim, QStringLiteral("Kismi"));
    bool cutKnown = false;
    for (const CutName& n : CutNames) {
        if (cutKey.compare(QLatin1String(n.key), Qt::CaseInsensitive) == 0) {
            p.cut = n.cut;
            cutKnown = true;
        }
    }
    if (!cutKnown)
        r.fail(Kesim, QStringLiteral("Kismi, Tam ya da Yok olmalı"));
    // First the 0-5 range, then hasDrawer. A pin inside the range that hasDrawer refuses is
    // reported and set to 0.
    p.drawerPin = r.number(CekmecePin, p.drawerPin, 0, 5);
    if (p.drawerPin != 0 && !p.hasDrawer()) {
        r.fail(CekmecePin, QStringLiteral("2, 5 ya da 0 (çekmece yok) olmalı"));
        p.drawerPin = 0;
    }
    p.drawerPulseMs = r.number(CekmeceSure, p.drawerPulseMs, MinPulseMs, MaxPulseMs);
    p.cashiersOpenDrawer = r.yesNo(KasiyerCekmece, p.cashiersOpenDrawer);
    p.askStatus = r.yesNo(DurumSor, p.askStatus);

    // The error text stays empty when every present value was read.
    if (error)
        *error = r.error();
    return p;
}

bool PrinterProfile::save(int till, QString* error) const
{
    // Makes sure the settings folder exists before the file is saved into it.
    QDir().mkpath(core::ProgramPaths::settingsDir());
    return save(filePath(), till, error);
}

bool PrinterProfile::save(const QString& path, int till, QString* error) const
{
    core::IniFile ini;
    ini.load(path); // a new file starts empty
    const QString s = sectionName(till);
    for (const LinkName& n : LinkNames) {
        if (n.link == link)
            ini.setValue(s, Baglanti, QString::fromLatin1(n.key));
    }
    ini.setValue(s, Aygit, device.trimmed());
    ini.setValue(s, Sunucu, host.trimmed());
    ini.setValue(s, Port, QString::number(port));
    ini.setValue(s, SeriPort, serialPort.trimmed());
    ini.setValue(s, Hiz, QString::number(baudRate));
    ini.setValue(s, Kuyruk, queue.trimmed());
    ini.setValue(s, Karakter, QString::number(columns));
    ini.setValue(s, Nokta, QString::number(dots));
    // Raster writes an empty Kod Sayfasi, which load does not read for raster.
    ini.setValue(s, KodSayfasi, isRaster() ? QString() : QString::number(codePage.command));
    ini.setValue(s, KarakterSeti, CodePage::charsetKey(codePage.charset));
    for (const CutName& n : CutNames) {
        if (n.cut == cut)
            ini.setValue(s, Kesim, QString::fromLatin1(n.key));
    }
    // A pin that hasDrawer refuses is saved as 0, so the file reads back without a Cekmece Pin
    // error.
    ini.setValue(s, CekmecePin, QString::number(hasDrawer() ? drawerPin : 0));
    ini.setValue(s, CekmeceSure, QString::number(drawerPulseMs));
    ini.setValue(s, KasiyerCekmece,
                 cashiersOpenDrawer ? QStringLiteral("Evet") : QStringLiteral("Hayir"));
    ini.setValue(s, DurumSor, askStatus ? QStringLiteral("Evet") : QStringLiteral("Hayir"));
    return ini.save(path, error);
}

} // namespace escpos
