// The thermal printer's bytes, byte for byte: code pages and Turkish
// letters, receipts in 32 and 48 columns, pictures, the drawer's pulse, the
// cut and barcodes (golden files in golden/, VANTIRO_UPDATE_GOLDEN=1
// rewrites them); the Turkish test receipt read back; the printer profile
// file; and each connection's faults, which end within the time limit with
// one Turkish message naming the connection.

#include "escpos/CodePage.h"
#include "escpos/PrinterLink.h"
#include "escpos/PrinterProfile.h"
#include "escpos/PrinterStatus.h"
#include "escpos/Raster.h"
#include "escpos/ReceiptLayout.h"
#include "escpos/TestReceipt.h"
#include "escpos/Writer.h"
#include "tests/support/EscPosReader.h"
#include "tests/support/TestPrinter.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

using escpos::Charset;
using escpos::PrinterProfile;
using escpos::Writer;

namespace {

// Renders bytes as two-digit upper-case hex, separated by spaces. A newline follows each sixteenth
// byte and the last byte, so 20 bytes give one line of 16 and one of 4, and empty input gives an
// empty string. Comparing these strings instead of raw arrays makes a failing QCOMPARE print a
// readable dump.
QString hex(const QByteArray& bytes)
{
    QString out;
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        out += QString::asprintf("%02X", static_cast<unsigned char>(bytes.at(i)));
        out += (i % 16 == 15 || i + 1 == bytes.size()) ? u'\n' : u' ';
    }
    return out;
}

QString goldenPath(const QString& name)
{
    // The golden directory comes from VANTIRO_SOURCE_DIR; when that variable is unset it reads as
    // empty and the path starts at /tests.
    return qEnvironmentVariable("VANTIRO_SOURCE_DIR") + QStringLiteral("/tests/escpos/golden/") +
           name + QStringLiteral(".hex");
}

// Compares the bytes with the golden file, or writes it when asked to.
bool matchesGolden(const QString& name, const QByteArray& bytes)
{
    QFile f(goldenPath(name));
    // In update mode the file is rewritten and the check passes whatever the bytes are, so such a
    // run only records them.
    if (qEnvironmentVariableIntValue("VANTIRO_UPDATE_GOLDEN")) {
        if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return false;
        f.write(hex(bytes).toLatin1());
        return true;
    }
    if (!f.open(QIODevice::ReadOnly)) {
        qWarning("no golden file %s", qPrintable(f.fileName()));
        return false;
    }
    // The file holds the hex text, not raw bytes, so the comparison is done on text; a mismatch
    // logs the new dump for inspection.
    const QString expected = QString::fromLatin1(f.readAll());
    if (expected == hex(bytes))
        return true;
    qWarning("%s differs; got:\n%s", qPrintable(name), qPrintable(hex(bytes)));
    return false;
}

core::Decimal dec(const char* text)
{
    // Turns a literal amount into a core::Decimal; only well-formed literals are passed here.
    return *core::Decimal::parse(QString::fromLatin1(text));
}

escpos::Receipt sampleSale()
{
    // A sale whose numbers add up: 2 × 2.50 = 5.00, 1 × 12.75 = 12.75 and 1.25 × 1234.50 =
    // 1543.125, together 1560.875, given as the rounded total 1560.88. 1600.00 received leaves
    // 39.12 change. The third name is longer than either paper width, so the layout must wrap it,
    // and one company line is empty.
    escpos::Receipt r;
    r.companyName = QStringLiteral("Örnek Gıda Ltd. Şti.");
    r.companyLines = {QStringLiteral("Atatürk Cad. No: 12"), QString(),
                      QStringLiteral("Çankaya / Ankara"),
                      QStringLiteral("Çankaya V.D. 1234567890")};
    r.number = QStringLiteral("000042");
    r.date = QDate(2024, 3, 15);
    r.time = QTime(14, 30, 5);
    r.lines = {
        {QStringLiteral("Elma"), dec("2"), QStringLiteral("Kg"), dec("2.50"), dec("5.00")},
        {QStringLiteral("Süt"), dec("1"), QStringLiteral("Adet"), dec("12.75"), dec("12.75")},
        {QStringLiteral("İnce kıyım dana kuşbaşı et (birinci sınıf, ağırlığa göre)"), dec("1.25"),
         QStringLiteral("Kg"), dec("1234.50"), dec("1543.125")},
    };
    r.total = dec("1560.88");
    r.tenders = {{QStringLiteral("Nakit"), dec("1560.88")}};
    r.received = dec("1600.00");
    r.change = dec("39.12");
    r.cashier = QStringLiteral("Ayşe Yılmaz");
    r.footer = {QStringLiteral("Teşekkür ederiz")};
    return r;
}

escpos::Receipt sampleReturnWithTax()
{
    // Keeps the first two lines, so the total is 5.00 + 12.75 = 17.75, and clearing received and
    // change drops those lines from the print. The tax rows are rate, base and tax: 4.95 + 10.63 =
    // 15.58 of base plus 0.05 + 2.12 = 2.17 of tax again make 17.75.
    escpos::Receipt r = sampleSale();
    r.isReturn = true;
    r.lines = r.lines.mid(0, 2);
    r.total = dec("17.75");
    r.tenders = {{QStringLiteral("Nakit"), dec("17.75")}};
    r.received.reset();
    r.change.reset();
    r.taxes = {{dec("1"), dec("4.95"), dec("0.05")}, {dec("20"), dec("10.63"), dec("2.12")}};
    return r;
}

PrinterProfile profile(int columns, int command, Charset charset)
{
    PrinterProfile p;
    p.link = PrinterProfile::Link::Network;
    p.host = QStringLiteral("127.0.0.1");
    p.columns = columns;
    // Only 32 columns get 384 dots and every other width gets 576, so 42 columns also get 576; 32
    // and 48 columns both come to 12 dots per column.
    p.dots = columns == 32 ? 384 : 576;
    p.codePage = {command, charset, escpos::CodePage::charsetKey(charset)};
    return p;
}

// A loopback port nobody listens on.
int closedPort()
{
    // Binding to port 0 lets the kernel pick a free loopback port. Reading it back with
    // getsockname and then closing the socket leaves a port number with no listener, so a
    // connection there is refused.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t size = sizeof a;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &size);
    ::close(fd);
    return ntohs(a.sin_port);
}

} // namespace

class EscPosTest : public QObject
{
    Q_OBJECT

private slots:
    void codePageAndLetters_data()
    {
        // Each row pairs a code-page command number and charset with the bytes expected for
        // selecting it and writing the four letters; rows that share a charset expect the same
        // letter bytes.
        QTest::addColumn<int>("command");
        QTest::addColumn<int>("charset");
        QTest::addColumn<QByteArray>("bytes");
        // ş ğ ı İ
        QTest::newRow("PC857 13") << 13 << int(Charset::Pc857)
                                  << QByteArray::fromHex("1B740D9FA78D98");
        QTest::newRow("CP1254 48")
            << 48 << int(Charset::Cp1254) << QByteArray::fromHex("1B7430FEF0FDDD");
        QTest::newRow("CP857 61") << 61 << int(Charset::Pc857)
                                  << QByteArray::fromHex("1B743D9FA78D98");
        QTest::newRow("CP1254 91")
            << 91 << int(Charset::Cp1254) << QByteArray::fromHex("1B745BFEF0FDDD");
    }
    void codePageAndLetters()
    {
        QFETCH(int, command);
        QFETCH(int, charset);
        QFETCH(QByteArray, bytes);
        Writer w;
        // selectCodePage returns the writer, so text can be chained. The golden name carries the
        // command number, so each row keeps its own file.
        w.selectCodePage(command, Charset(charset)).text(QStringLiteral("şğıİ"));
        QCOMPARE(hex(w.bytes()), hex(bytes));
        QVERIFY(matchesGolden(QStringLiteral("codepage-%1").arg(command), w.bytes()));
        // Every Turkish letter, read back by Qt's own converter for the
        // code page the printer was told.
        const QString letters = QStringLiteral("ŞşĞğİıÖöÜüÇç 1.234,50 TL");
        Writer all;
        all.selectCodePage(command, Charset(charset)).textLine(letters);
        const EscPosReader read(all.bytes());
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        // textLine ends the line, so the reader yields exactly one text, which must equal the
        // input.
        QCOMPARE(read.texts(), QStringList{letters});
    }

    void characterOutsideTheSet()
    {
        // The lira sign has no place in PC857 and becomes one question mark, while the digit and
        // the space pass through.
        QCOMPARE(escpos::CodePage::encode(u"5 ₺", Charset::Pc857), QByteArray("5 ?"));
        // The euro sign exists in CP1254 as a single byte but not in PC857, where it becomes a
        // question mark.
        QCOMPARE(escpos::CodePage::encode(u"€", Charset::Cp1254), QByteArray("\x80"));
        QCOMPARE(escpos::CodePage::encode(u"€", Charset::Pc857), QByteArray("?"));
        // A character beyond 16 bits is one question mark.
        QCOMPARE(escpos::CodePage::encode(QStringLiteral("a😀b"), Charset::Pc857),
                 QByteArray("a?b"));
        // Encoding and then decoding all twelve Turkish letters in either charset must give them
        // back unchanged.
        for (Charset c : {Charset::Pc857, Charset::Cp1254})
            QCOMPARE(escpos::CodePage::decode(escpos::CodePage::encode(u"ÇĞİÖŞÜçğıöşü", c), c),
                     QStringLiteral("ÇĞİÖŞÜçğıöşü"));
    }

    void receipt_data()
    {
        QTest::addColumn<int>("columns");
        QTest::addColumn<QString>("golden");
        // The 32-column row prints the sale on PC857 with the profile's default cut and drawer;
        // the 48-column row prints the return on CP1254.
        QTest::newRow("32 columns, sale") << 32 << "receipt-32";
        QTest::newRow("48 columns, return with KDV") << 48 << "receipt-48";
    }
    void receipt()
    {
        QFETCH(int, columns);
        QFETCH(QString, golden);
        const bool narrow = columns == 32;
        PrinterProfile p =
            narrow ? profile(32, 13, Charset::Pc857) : profile(48, 48, Charset::Cp1254);
        // The wide profile asks for a full cut and drawer pin 0, which the checks below see as no
        // pulse at all.
        if (!narrow) {
            p.cut = Writer::Cut::Full;
            p.drawerPin = 0;
        }
        const escpos::Receipt r = narrow ? sampleSale() : sampleReturnWithTax();
        // The golden file pins every byte, and the reader then checks the same job line by line,
        // so the layout rules are still checked while golden files are being rewritten.
        const QByteArray job = escpos::ReceiptLayout::textJob(r, p, true);
        QVERIFY(matchesGolden(golden, job));

        const EscPosReader read(job);
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        // No decoded line may be longer than the paper's column count.
        for (const EscPosReader::Line& l : read.lines)
            QVERIFY2(l.text.size() <= columns, qPrintable(l.text));
        const QStringList t = read.texts();
        QCOMPARE(t.first(), QStringLiteral("Örnek Gıda Ltd. Şti."));
        QVERIFY(read.lines.first().bold);
        QCOMPARE(read.lines.first().align, 1);
        QVERIFY(t.contains(narrow ? QStringLiteral("SATIŞ FİŞİ") : QStringLiteral("İADE FİŞİ")));
        const QString rule(columns, u'-');
        QVERIFY(t.contains(rule));
        // Builds a full-width line, with the left text flush left and the right text flush right.
        // For 32 columns, "Fiş No: 000042" (14 characters) and "Tarih: 15.03.2024" (17) get one
        // space between them.
        auto line = [columns](const QString& left, const QString& right) {
            return left + QString(columns - left.size() - right.size(), u' ') + right;
        };
        if (narrow) {
            QVERIFY(t.contains(
                line(QStringLiteral("Fiş No: 000042"), QStringLiteral("Tarih: 15.03.2024"))));
            QVERIFY(t.contains(line(QStringLiteral("  2 Kg x 2,50"), QStringLiteral("5,00"))));
            // The long name wraps at a word; its amount is rounded to kuruş.
            QVERIFY(t.contains(QStringLiteral("İnce kıyım dana kuşbaşı et")));
            // 1543.125 appears as 1.543,13: two places, a dot for thousands and a comma for
            // decimals.
            QVERIFY(t.contains(
                line(QStringLiteral("  1,25 Kg x 1.234,50"), QStringLiteral("1.543,13"))));
            // The total must be found and must not be the first line. It prints bold and double
            // height, and the tender, received and change lines follow it in that order.
            const int total =
                int(t.indexOf(line(QStringLiteral("TOPLAM"), QStringLiteral("1.560,88 TL"))));
            QVERIFY(total > 0);
            QVERIFY(read.lines[total].bold && read.lines[total].doubleHeight);
            QCOMPARE(t.mid(total + 1, 3),
                     (QStringList{line(QStringLiteral("Nakit"), QStringLiteral("1.560,88 TL")),
                                  line(QStringLiteral("Alınan"), QStringLiteral("1.600,00 TL")),
                                  line(QStringLiteral("Para Üstü"), QStringLiteral("39,12 TL"))}));
            // With the narrow profile's drawer settings left as they are, the job pulses pin 2
            // once for 100 ms and cuts partially. Pulse, feed and cut are the last three steps in
            // the trail.
            QCOMPARE(read.pulses.size(), 1);
            QCOMPARE(read.pulses[0].pin, 2);
            QCOMPARE(read.pulses[0].onMs, 100);
            QCOMPARE(read.cuts, QList<EscPosReader::Cut>{EscPosReader::Cut::Partial});
            QCOMPARE(read.trail.mid(read.trail.size() - 3),
                     (QStringList{QStringLiteral("pulse"), QStringLiteral("feed"),
                                  QStringLiteral("cut")}));
        } else {
            // Each tax rate gets a base line and an amount line, and the total tax is 0.05 + 2.12
            // = 2.17.
            QVERIFY(t.contains(line(QStringLiteral("KDV %20 Matrah"), QStringLiteral("10,63"))));
            QVERIFY(t.contains(line(QStringLiteral("KDV %1"), QStringLiteral("0,05"))));
            QVERIFY(t.contains(line(QStringLiteral("Toplam KDV"), QStringLiteral("2,17 TL"))));
            // With received cleared no Alınan line appears, and drawer pin 0 gives no pulse.
            QVERIFY(!t.join(u'\n').contains(QStringLiteral("Alınan")));
            QVERIFY(read.pulses.isEmpty());
            QCOMPARE(read.cuts, QList<EscPosReader::Cut>{EscPosReader::Cut::Full});
        }
        // Exactly FeedBeforeCut texts follow the footer, so the footer sits that many lines above
        // the last text.
        QCOMPARE(t.at(t.size() - 1 - Writer::FeedBeforeCut), QStringLiteral("Teşekkür ederiz"));
    }

    void rasterLine()
    {
        // Two lines of 16 dots: every other dot, then the left half.
        QImage image(16, 2, QImage::Format_RGB32);
        image.fill(Qt::white);
        for (int x = 0; x < 16; x += 2)
            image.setPixel(x, 0, qRgb(0, 0, 0));
        for (int x = 0; x < 8; ++x)
            image.setPixel(x, 1, qRgb(40, 40, 40));
        // Row 0 inks dots 0, 2, …, 14, so both of its bytes read 10101010, that is AA. Row 1 inks
        // dots 0 to 7 in dark grey, which still counts as black, giving FF and then 00. The image
        // is not widened to the 576-dot paper: each row stays two bytes wide.
        Writer w;
        w.raster(image, 576);
        QCOMPARE(hex(w.bytes()), hex(QByteArray::fromHex("1D763000020002"
                                                         "00AAAAFF00")));
        QVERIFY(matchesGolden(QStringLiteral("raster-line"), w.bytes()));
    }

    void rasterBandsAndWidth()
    {
        // A long picture goes in bands; a wide one is scaled to the paper.
        QImage tall(8, 300, QImage::Format_RGB32);
        tall.fill(Qt::black);
        // The reader joins the bands back into one 300-row picture, while the raw bytes hold that
        // three-byte header twice, so 300 rows at 384 dots are split into two bands.
        const EscPosReader bands(Writer().raster(tall, 384).bytes());
        QCOMPARE(bands.pictures.size(), 1);
        QCOMPARE(bands.pictures[0].height, 300);
        QCOMPARE(Writer().raster(tall, 384).bytes().count(QByteArray("\x1Dv0", 3)), 2);
        QImage wide(1000, 10, QImage::Format_ARGB32);
        wide.fill(Qt::transparent);
        // 1000 pixels scaled to 576 dots give 72 bytes per row, and the height keeps the ratio: 10
        // × 576 / 1000 = 5.76, which becomes 6 rows.
        const escpos::Raster r = escpos::Raster::fromImage(wide, 576);
        QCOMPARE(r.widthBytes, 72);
        QCOMPARE(r.height, 6);
        QVERIFY(!r.bits.contains('\xFF')); // transparent is paper
    }

    void drawerPulse_data()
    {
        QTest::addColumn<int>("pin");
        QTest::addColumn<int>("ms");
        QTest::addColumn<QString>("golden");
        QTest::addColumn<QByteArray>("bytes");
        // Rows give the pin, the pulse length and the exact bytes. The 9999 ms and 0 ms rows have
        // no golden file and only check that out-of-range lengths still give fixed bytes.
        QTest::newRow("pin 2, 100 ms")
            << 2 << 100 << "drawer-pin2" << QByteArray::fromHex("1B70003232");
        QTest::newRow("pin 5, 250 ms")
            << 5 << 250 << "drawer-pin5" << QByteArray::fromHex("1B70017D7D");
        QTest::newRow("longest") << 2 << 9999 << "" << QByteArray::fromHex("1B7000FFFF");
        QTest::newRow("shortest") << 2 << 0 << "" << QByteArray::fromHex("1B70000101");
    }
    void drawerPulse()
    {
        QFETCH(int, pin);
        QFETCH(int, ms);
        QFETCH(QString, golden);
        QFETCH(QByteArray, bytes);
        Writer w;
        w.drawerPulse(pin, ms);
        QCOMPARE(hex(w.bytes()), hex(bytes));
        // An empty golden name skips the golden comparison for that row.
        if (!golden.isEmpty())
            QVERIFY(matchesGolden(golden, w.bytes()));
    }

    void cutsAndBarcodes()
    {
        // All three cut variants start with the same three bytes, and Cut::None sends only those.
        QCOMPARE(hex(Writer().cut(Writer::Cut::Partial).bytes()),
                 hex(QByteArray::fromHex("1B64041D5601")));
        QCOMPARE(hex(Writer().cut(Writer::Cut::Full).bytes()),
                 hex(QByteArray::fromHex("1B64041D5600")));
        QCOMPARE(hex(Writer().cut(Writer::Cut::None).bytes()), hex(QByteArray::fromHex("1B6404")));
        Writer w;
        w.initialize()
            .barcode(Writer::Barcode::Ean13, "869000000001")
            .barcode(Writer::Barcode::Code128, "000042");
        QVERIFY(matchesGolden(QStringLiteral("barcodes"), w.bytes()));
        const EscPosReader read(w.bytes());
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        // The reader returns the Code 128 data with {B in front of the digits, while the EAN-13
        // data comes back as given.
        QCOMPARE(read.barcodes, (QList<QByteArray>{"869000000001", "{B000042"}));
    }

    void turkishTestReceipt_data()
    {
        QTest::addColumn<int>("columns");
        QTest::newRow("58 mm") << 32;
        QTest::newRow("80 mm") << 48;
    }
    void turkishTestReceipt()
    {
        QFETCH(int, columns);
        const PrinterProfile p = profile(columns, 13, Charset::Pc857);
        const EscPosReader read(escpos::TestReceipt::job(p));
        QVERIFY2(read.error.isEmpty(), qPrintable(read.error));
        const QStringList t = read.texts();
        // Every offered code page is counted, Raster included, so n matches the numbers the test
        // receipt prints. Text pages are checked in the loop; the raster entry is checked after it
        // with the final n.
        int n = 0;
        for (const escpos::CodePage& cp : escpos::CodePage::offered()) {
            ++n;
            if (cp.charset == Charset::Raster)
                continue;
            const int at = int(
                t.indexOf(QStringLiteral("%1) %2 (ESC t %3)").arg(n).arg(cp.name).arg(cp.command)));
            QVERIFY2(at >= 0, qPrintable(cp.name));
            // The line under its number prints right on a printer whose
            // command n selects that character set.
            QCOMPARE(t.at(at + 1), QStringLiteral("ŞşĞğİıÖöÜüÇç 1.234,50 TL"));
            // The reader records which code-page command was active for each line.
            QCOMPARE(read.lines.at(at + 1).codePage, cp.command);
        }
        QVERIFY(t.contains(QStringLiteral("%1) Raster (resim)").arg(n)));
        // The raster entry prints one picture as wide as the paper, p.dots / 8 bytes per row (48
        // for 384 dots, 72 for 576), and it must contain at least one nonzero byte.
        QCOMPARE(read.pictures.size(), 1);
        QCOMPARE(read.pictures[0].widthBytes, p.dots / 8);
        QVERIFY(read.pictures[0].bits.count('\0') < read.pictures[0].bits.size());
        for (const QString& l : t)
            QVERIFY2(l.size() <= columns, qPrintable(l));
        QCOMPARE(read.cuts.size(), 1);
    }

    void profileFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("Fis_Yazici.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The file starts with a comment and holds a section for register 2 only, so register 1
        // has no section.
        f.write("; kasa 2 ofiste\n[Kasa 2]\nBaglanti=Aygit\nAygit=/dev/usb/lp1\n");
        f.close();
        QString error;
        // A missing section leaves the profile unconfigured without reporting an error.
        QVERIFY(!PrinterProfile::load(path, 1, &error).isConfigured());
        QVERIFY(error.isEmpty());

        PrinterProfile p = profile(42, 91, Charset::Cp1254);
        p.port = 9101;
        p.cut = Writer::Cut::None;
        p.drawerPin = 5;
        p.drawerPulseMs = 120;
        p.cashiersOpenDrawer = true;
        p.askStatus = false;
        // Saving register 1 must round-trip every field and leave the comment and the [Kasa 2]
        // section in place.
        QVERIFY(p.save(path, 1, &error));
        QCOMPARE(PrinterProfile::load(path, 1, &error), p);
        QVERIFY(error.isEmpty());
        // The code-page name read back from the file is CP1254.
        QCOMPARE(PrinterProfile::load(path, 1).codePage.name, QStringLiteral("CP1254"));
        const PrinterProfile other = PrinterProfile::load(path, 2);
        QCOMPARE(other.link, PrinterProfile::Link::Device);
        QCOMPARE(other.device, QStringLiteral("/dev/usb/lp1"));
        QVERIFY(f.open(QIODevice::ReadOnly));
        QVERIFY(f.readAll().startsWith("; kasa 2 ofiste\n"));
        f.close();

        PrinterProfile raster = p;
        // The last offered code page is the raster one; a profile saved with it loads as raster.
        raster.codePage = escpos::CodePage::offered().last();
        QVERIFY(raster.save(path, 1));
        QVERIFY(PrinterProfile::load(path, 1).isRaster());
    }

    void profileFileErrors_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("message");
        // Each row gives a bad line and the full Turkish message. The message names the file by
        // its Ayarlar folder and file name, then the section, the key and the bad value.
        QTest::newRow("port")
            << "Port=abc"
            << "Ayarlar/Fis_Yazici.ini dosyasındaki [Kasa 1] 'Port' değeri (abc) 1 ile "
               "65535 arasında bir sayı olmalı.";
        QTest::newRow("link")
            << "Baglanti=USB"
            << "Ayarlar/Fis_Yazici.ini dosyasındaki [Kasa 1] 'Baglanti' değeri (USB) Yok, "
               "Aygit, Ag, Seri ya da CUPS olmalı.";
        QTest::newRow("columns")
            << "Karakter=40"
            << "Ayarlar/Fis_Yazici.ini dosyasındaki [Kasa 1] 'Karakter' değeri (40) 32, "
               "42 ya da 48 olmalı.";
        QTest::newRow("charset")
            << "Karakter Seti=UTF8"
            << "Ayarlar/Fis_Yazici.ini dosyasındaki [Kasa 1] 'Karakter Seti' değeri "
               "(UTF8) PC857, CP1254 ya da Raster olmalı.";
        QTest::newRow("pin")
            << "Cekmece Pin=3"
            << "Ayarlar/Fis_Yazici.ini dosyasındaki [Kasa 1] 'Cekmece Pin' değeri (3) 2, 5 "
               "ya da 0 (çekmece yok) olmalı.";
    }
    void profileFileErrors()
    {
        QFETCH(QString, line);
        QFETCH(QString, message);
        QTemporaryDir dir;
        // The file sits in an Ayarlar folder because the expected messages name it as
        // Ayarlar/Fis_Yazici.ini.
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("Ayarlar")));
        const QString path = dir.filePath(QStringLiteral("Ayarlar/Fis_Yazici.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // The first of two equal keys counts: the line under test comes first.
        f.write("[Kasa 1]\n" + line.toUtf8() + "\nBaglanti=Ag\nSunucu=127.0.0.1\n");
        f.close();
        QString error;
        // The loaded profile is discarded; only the error text is checked.
        PrinterProfile::load(path, 1, &error);
        QCOMPARE(error, message);
    }

    void sends_data()
    {
        QTest::addColumn<int>("link");
        QTest::newRow("network") << int(PrinterProfile::Link::Network);
        QTest::newRow("device file") << int(PrinterProfile::Link::Device);
        QTest::newRow("CUPS queue, raw") << int(PrinterProfile::Link::Cups);
    }
    void sends()
    {
        QFETCH(int, link);
        // Each link ends with the job either in a file or at the test printer, so the bytes can be
        // compared with the job that was built.
        QTemporaryDir dir;
        TestPrinter printer;
        QVERIFY(printer.isListening());
        PrinterProfile p = profile(32, 13, Charset::Pc857);
        p.link = PrinterProfile::Link(link);
        p.host = printer.host();
        p.port = printer.port();
        p.device = dir.filePath(QStringLiteral("lp0"));
        p.queue = QStringLiteral("fis");
        // The device file exists, empty, before sending, so device writes land in a plain file
        // that can be read back.
        QFile device(p.device);
        QVERIFY(device.open(QIODevice::WriteOnly));
        device.close();
        const QByteArray path = qgetenv("PATH");
        if (p.link == PrinterProfile::Link::Cups) {
            // lp as the CUPS client runs it: the arguments and the bytes.
            QFile lp(dir.filePath(QStringLiteral("lp")));
            QVERIFY(lp.open(QIODevice::WriteOnly));
            // The lp script placed first on PATH records its arguments in args and copies standard
            // input to lp0, so the CUPS case can be read back like the device case.
            lp.write("#!/bin/sh\necho \"$@\" > \"$(dirname \"$0\")/args\"\ncat > \"$(dirname "
                     "\"$0\")/lp0\"\n");
            lp.close();
            lp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
            qputenv("PATH", dir.path().toLocal8Bit() + ':' + path);
        }
        const QByteArray job = escpos::ReceiptLayout::textJob(sampleSale(), p, true);
        const escpos::PrinterLink::Result r = escpos::PrinterLink::send(p, job);
        // PATH is restored before any check, so a failure below leaves it as it was.
        qputenv("PATH", path);
        QVERIFY2(r.ok, qPrintable(r.error));
        QByteArray received;
        if (p.link == PrinterProfile::Link::Network) {
            QVERIFY(printer.waitForJobs(1));
            received = printer.jobs().first();
            // Asked before and after the job, each time for its offline
            // cause and its paper.
            QCOMPARE(EscPosReader(received).statusQueries, 4);
            // The first six bytes received are the status question sent before the job, the same
            // length as PrinterStatus::Query, so the job starts at offset 6.
            received = received.mid(6, job.size());
        } else {
            QFile f(p.device);
            QVERIFY(f.open(QIODevice::ReadOnly));
            received = f.readAll();
        }
        QCOMPARE(hex(received), hex(job));
        if (p.link == PrinterProfile::Link::Cups) {
            QFile args(dir.filePath(QStringLiteral("args")));
            QVERIFY(args.open(QIODevice::ReadOnly));
            // lp must be called with the queue and raw mode, so CUPS passes the bytes on without
            // filtering.
            QCOMPARE(args.readAll().trimmed(), QByteArray("-d fis -o raw"));
        }
    }

    void faults_data()
    {
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("message");
        // Each fault names its expected message; %1 is filled with the connection as the test
        // named it, either host:port or the device path.
        QTest::newRow("printer off (refused)")
            << "refused"
            << "Fiş yazıcısına yazdırılamadı (ağ yazıcısı %1): yazıcı bağlantıyı "
               "reddetti; açık mı, port doğru mu?";
        QTest::newRow("printer stops reading")
            << "not reading"
            << "Fiş yazıcısına yazdırılamadı (ağ yazıcısı %1): yazıcı 3 saniye içinde "
               "yanıt vermedi; açık ve bağlı mı, kağıdı takılı mı?";
        QTest::newRow("out of paper")
            << "paper out"
            << "Fiş yazıcısına yazdırılamadı (ağ yazıcısı %1): yazıcının kağıdı bitmiş.";
        QTest::newRow("unplugged") << "missing device"
                                   << "Fiş yazıcısına yazdırılamadı (aygıt %1): aygıt bulunamadı; "
                                      "yazıcı takılı ve açık mı?";
        QTest::newRow("device refuses writing")
            << "full device"
            << "Fiş yazıcısına yazdırılamadı (aygıt /dev/full): aygıt yazmayı reddetti (yer yok).";
        QTest::newRow("nobody at the device")
            << "pipe without reader"
            << "Fiş yazıcısına yazdırılamadı (aygıt %1): yazıcı bağlı değil ya da kapalı.";
        QTest::newRow("device stops reading")
            << "pipe not read"
            << "Fiş yazıcısına yazdırılamadı (aygıt %1): yazıcı veriyi almıyor (3 saniyede "
               "gönderilemedi); açık mı, kağıdı var mı?";
        QTest::newRow("CUPS refuses")
            << "cups refuses"
            << "Fiş yazıcısına yazdırılamadı (CUPS kuyruğu yok): CUPS işi kabul etmedi (lp: The "
               "printer or class does not exist).";
        QTest::newRow("serial port missing")
            << "serial missing"
            << "Fiş yazıcısına yazdırılamadı (seri port /dev/ttyVANTIRO9 (9600 baud)): seri port "
               "bulunamadı; kablo takılı mı?";
    }
    void faults()
    {
        QFETCH(QString, fault);
        QFETCH(QString, message);
        QTemporaryDir dir;
        TestPrinter printer;
        PrinterProfile p = profile(32, 13, Charset::Pc857);
        p.host = printer.host();
        p.port = printer.port();
        QByteArray job = escpos::ReceiptLayout::textJob(sampleSale(), p, true);
        // named starts as the test printer's address; faults on another connection overwrite it
        // with what their message should name.
        QString named = QStringLiteral("%1:%2").arg(p.host).arg(p.port);
        int reader = -1;
        const QByteArray path = qgetenv("PATH");
        if (fault == u"refused") {
            p.host = QStringLiteral("127.0.0.1");
            p.port = closedPort();
            named = QStringLiteral("127.0.0.1:%1").arg(p.port);
        } else if (fault == u"not reading") {
            printer.setMode(TestPrinter::Mode::NotReading);
        } else if (fault == u"paper out") {
            printer.setMode(TestPrinter::Mode::PaperOut);
        } else if (fault == u"missing device") {
            p.link = PrinterProfile::Link::Device;
            // The device path is never created, so the device is missing.
            p.device = named = dir.filePath(QStringLiteral("lp0"));
        } else if (fault == u"full device") {
            p.link = PrinterProfile::Link::Device;
            // Every write to /dev/full fails for lack of space, which the message reports.
            p.device = QStringLiteral("/dev/full");
        } else if (fault.startsWith(u"pipe")) {
            p.link = PrinterProfile::Link::Device;
            p.device = named = dir.filePath(QStringLiteral("lp0"));
            // A FIFO with no reader open gives a device that nobody answers on.
            QCOMPARE(::mkfifo(QFile::encodeName(p.device).constData(), 0600), 0);
            if (fault == u"pipe not read") {
                // Opening the read end without blocking keeps open from waiting for a writer; the
                // end is then held but never read.
                reader = ::open(QFile::encodeName(p.device).constData(), O_RDONLY | O_NONBLOCK);
                QVERIFY(reader >= 0);
                // More than the pipe holds: a long receipt as a picture.
                QImage picture(576, 4000, QImage::Format_RGB32);
                picture.fill(Qt::black);
                job = escpos::ReceiptLayout::rasterJob(picture, p, false);
            }
        } else if (fault == u"cups refuses") {
            p.link = PrinterProfile::Link::Cups;
            p.queue = QStringLiteral("yok");
            QFile lp(dir.filePath(QStringLiteral("lp")));
            QVERIFY(lp.open(QIODevice::WriteOnly));
            // This lp discards the job, prints a refusal on standard error and exits with 1; the
            // expected message quotes that refusal.
            lp.write("#!/bin/sh\ncat > /dev/null\necho 'lp: The printer or class does not exist.' "
                     ">&2\nexit 1\n");
            lp.close();
            lp.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                              QFileDevice::ExeOwner);
            qputenv("PATH", dir.path().toLocal8Bit() + ':' + path);
        } else if (fault == u"serial missing") {
            p.link = PrinterProfile::Link::Serial;
            // The serial port path does not exist.
            p.serialPort = QStringLiteral("/dev/ttyVANTIRO9");
        }
        // The clock covers only send, which must give up within Timeout plus 500 ms.
        QElapsedTimer clock;
        clock.start();
        const escpos::PrinterLink::Result r = escpos::PrinterLink::send(p, job);
        const qint64 took = clock.elapsed();
        qputenv("PATH", path);
        // The read end is closed only after send returns, so the FIFO keeps a reader during the
        // whole write.
        if (reader >= 0)
            ::close(reader);
        QVERIFY(!r.ok);
        QCOMPARE(r.error, message.contains(u"%1") ? message.arg(named) : message);
        QVERIFY2(took < escpos::PrinterLink::Timeout + 500, qPrintable(QString::number(took)));
        // Only after a paper-out answer is the received traffic checked for the absence of the
        // job.
        if (fault == u"paper out") {
            // Nothing but the question reached a printer that cannot print.
            QVERIFY(printer.waitForJobs(1));
            QCOMPARE(printer.jobs().first(), QByteArray(escpos::PrinterStatus::Query, 6));
        }
    }
};

QTEST_MAIN(EscPosTest)
#include "EscPosTest.moc"
