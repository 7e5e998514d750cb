#pragma once

#include "escpos/CodePage.h"
#include "escpos/Writer.h"

#include <QString>

namespace escpos {

// How one till reaches its thermal receipt printer and what the printer
// understands. Kept per till in Ayarlar/Fis_Yazici.ini, one section for
// each till number (Db_Ayar.ini [KASA] Kasa No):
//
//   [Kasa 1]
//   Baglanti=Ag               Yok, Aygit, Ag, Seri or CUPS
//   Aygit=/dev/usb/lp0        the device file
//   Sunucu=192.168.1.50       the network printer and its port
//   Port=9100
//   Seri Port=/dev/ttyUSB0    the serial port and its speed
//   Hiz=9600
//   Kuyruk=fis                a CUPS queue, printed to in raw mode
//   Karakter=48               characters on a line: 32, 42 or 48
//   Nokta=576                 dots on a line: 384 or 576
//   Kod Sayfasi=13            n of ESC t n
//   Karakter Seti=PC857       PC857, CP1254 or Raster
//   Kesim=Kismi               Kismi, Tam or Yok
//   Cekmece Pin=2             2 or 5; 0: no drawer
//   Cekmece Sure=100          the pulse in milliseconds
//   Kasiyer Cekmece=Hayir     Evet: every cashier may open the drawer
//   Durum Sor=Evet            ask the printer for paper and cover first
//
// A till without a section, or with "Baglanti=Yok", prints its receipts
// through the report engine as before.
struct PrinterProfile
{
    enum class Link
    {
        None,
        Device,
        Network,
        Serial,
        Cups
    };

    Link link = Link::None;
    QString device = QStringLiteral("/dev/usb/lp0");
    QString host;
    int port = 9100;
    QString serialPort = QStringLiteral("/dev/ttyUSB0");
    int baudRate = 9600;
    QString queue;

    int columns = 48;
    int dots = 576;
    CodePage codePage = CodePage::offered().first();
    Writer::Cut cut = Writer::Cut::Partial;
    int drawerPin = 2; // 0: none
    int drawerPulseMs = 100;
    bool cashiersOpenDrawer = false;
    bool askStatus = true;

    static constexpr int ColumnChoices[] = {32, 42, 48};
    static constexpr int DotChoices[] = {384, 576};
    static constexpr int BaudChoices[] = {9600, 19200, 38400, 57600, 115200};
    static constexpr int MinPulseMs = 2;
    static constexpr int MaxPulseMs = 510;

    bool isConfigured() const { return link != Link::None; }
    bool hasDrawer() const { return drawerPin == 2 || drawerPin == 5; }
    bool isRaster() const { return codePage.charset == Charset::Raster; }

    // The connection as a person names it in a message:
    // "ağ yazıcısı 192.168.1.50:9100", "aygıt /dev/usb/lp0",
    // "seri port /dev/ttyUSB0 (9600 baud)", "CUPS kuyruğu fis".
    QString linkDescription() const;

    // The first value a person must mend before this profile can print,
    // in Turkish; empty when it is good.
    QString problem() const;

    static QString filePath(); // <program>/Ayarlar/Fis_Yazici.ini
    static QString sectionName(int till);

    // The till's profile from the file. A missing file or section gives an
    // unconfigured profile. A value that cannot be read leaves the default
    // in its place and says so in `error` (the file and key named), so the
    // till can refuse to print with a clear message instead of guessing.
    static PrinterProfile load(int till, QString* error = nullptr);
    static PrinterProfile load(const QString& path, int till, QString* error = nullptr);
    // Writes the till's section (other tills' sections and comments stay).
    // False with a Turkish message when the file cannot be written.
    bool save(int till, QString* error = nullptr) const;
    bool save(const QString& path, int till, QString* error = nullptr) const;

    bool operator==(const PrinterProfile&) const = default;
};

} // namespace escpos
