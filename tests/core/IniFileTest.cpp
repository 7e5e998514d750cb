/*
 * Exercises an INI reader and writer. Loading matches sections and keys without regard to case,
 * trims blanks, keeps the first of duplicate keys, and reads UTF-8 or Turkish Windows code page
 * bytes. Saving rewrites changed values in place and keeps comments, blank lines and line endings.
 * New keys go after a section's last key and new sections go at the end of the file, written as
 * UTF-8. init gives each test a fresh temporary folder. write puts raw bytes in and read takes
 * UTF-8 text out, so the exact file contents can be compared.
 */
#include "core/IniFile.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

using core::IniFile;

class IniFileTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void readsAsWritten();
    void missingFile();
    void writeKeepsLayout();
    void newFileRoundTrip();
    void windows1254File();
    void ownerOnly();
    void saveFailureReported();

private:
    QString write(const QByteArray& bytes);
    QString read(const QString& path);

    // The folder lives until the next init replaces it, so no test sees another test's file.
    std::unique_ptr<QTemporaryDir> m_dir;
};

void IniFileTest::init()
{
    // QtTest calls init before every test slot, which gives each test an empty folder.
    m_dir = std::make_unique<QTemporaryDir>();
    QVERIFY(m_dir->isValid());
}

QString IniFileTest::write(const QByteArray& bytes)
{
    const QString path = m_dir->filePath(QStringLiteral("test.ini"));
    QFile f(path);
    // A failed or short write stops the whole run, because every later check would be testing the
    // wrong file.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

QString IniFileTest::read(const QString& path)
{
    QFile f(path);
    // A file that cannot be opened reads back as empty text.
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QString::fromUtf8(f.readAll());
}

void IniFileTest::readsAsWritten()
{
    const QString path = write("; kurulumda hazırlandı\n"
                               "[DB_YOL]\n"
                               "Veri Tabani Yol = /srv/veri/ \n"
                               "Bos=\n"
                               "[ACILIS]\n"
                               "ANIMSA=True\n"
                               "FIRMA=a=b\n"
                               "animsa=False\n");
    IniFile ini;
    QVERIFY(ini.load(path));
    // Blanks around the key and the value are trimmed, so the trailing space after "/srv/veri/" is
    // gone.
    QCOMPARE(ini.value("DB_YOL", "Veri Tabani Yol"), QStringLiteral("/srv/veri/"));
    QCOMPARE(ini.value("db_yol", "VERI TABANI YOL"), QStringLiteral("/srv/veri/"));
    // "ANIMSA" and "animsa" name the same key, and the first line in the file wins.
    QCOMPARE(ini.value("ACILIS", "ANIMSA"), QStringLiteral("True")); // the first wins
    // Only the first '=' separates the key, so the value keeps its own '='.
    QCOMPARE(ini.value("ACILIS", "FIRMA"), QStringLiteral("a=b"));
    QVERIFY(ini.contains("DB_YOL", "Bos"));
    // A key that is present but empty gives the empty text, not the default.
    QCOMPARE(ini.value("DB_YOL", "Bos", "x"), QString());
    QVERIFY(!ini.contains("ACILIS", "SIFRE"));
    QCOMPARE(ini.value("ACILIS", "SIFRE"), QString());
    QCOMPARE(ini.value("ACILIS", "SIFRE", "x"), QStringLiteral("x"));
    QCOMPARE(ini.value("YOK", "ANIMSA"), QString());
    // Sections and keys come back in file order, spelled as in the file.
    QCOMPARE(ini.sections(), QStringList({"DB_YOL", "ACILIS"}));
    QCOMPARE(ini.keys("DB_YOL"), QStringList({"Veri Tabani Yol", "Bos"}));
}

void IniFileTest::missingFile()
{
    IniFile ini;
    ini.setValue("A", "B", "C");
    // A failed load still clears the value set before it, leaving no sections.
    QVERIFY(!ini.load(m_dir->filePath("yok.ini")));
    QCOMPARE(ini.value("A", "B"), QString());
    QVERIFY(ini.sections().isEmpty());
}

void IniFileTest::writeKeepsLayout()
{
    const QString path = write("; yorum\r\n"
                               "[DB_YOL]\r\n"
                               "Veri Tabani Yol=/srv/veri\r\n"
                               "\r\n"
                               "[ACILIS]\r\n"
                               "ANIMSA = False\r\n"
                               "FIRMA=\r\n"
                               "KULLANICI=\r\n"
                               "SIFRE=\r\n"
                               "\r\n"
                               "[Diger]\r\n"
                               "x=1\r\n");
    IniFile ini;
    QVERIFY(ini.load(path));
    // A changed line is written as "key=value" without the blanks the file had around '='.
    ini.setValue("ACILIS", "ANIMSA", "True");
    ini.setValue("ACILIS", "FIRMA", QStringLiteral("ŞUBE-1"));
    // The newline inside the value is written as a space, so the entry stays on one line.
    ini.setValue("ACILIS", "YENI", "a\nb");
    // A section that is not in the file is added at the end.
    ini.setValue("Son", "k", "v");
    QString error;
    QVERIFY2(ini.save(path, &error), qPrintable(error));
    // New lines also get the file's CRLF endings. YENI goes after SIFRE, before the blank line
    // that ends the section.
    QCOMPARE(read(path), QStringLiteral("; yorum\r\n"
                                        "[DB_YOL]\r\n"
                                        "Veri Tabani Yol=/srv/veri\r\n"
                                        "\r\n"
                                        "[ACILIS]\r\n"
                                        "ANIMSA=True\r\n"
                                        "FIRMA=ŞUBE-1\r\n"
                                        "KULLANICI=\r\n"
                                        "SIFRE=\r\n"
                                        "YENI=a b\r\n"
                                        "\r\n"
                                        "[Diger]\r\n"
                                        "x=1\r\n"
                                        "[Son]\r\n"
                                        "k=v\r\n"));
}

void IniFileTest::newFileRoundTrip()
{
    const QString path = m_dir->filePath("Acilis.ini");
    const QString turkish = QStringLiteral("Çağrı Işıklı İğdeli Öğüş");
    {
        IniFile ini;
        ini.setValue("ACILIS", "ANIMSA", "True");
        ini.setValue("ACILIS", "FIRMA", turkish);
        ini.setValue("ACILIS", "KULLANICI", "kasa 1");
        ini.setValue("ACILIS", "SIFRE", "pkce-_");
        QVERIFY(ini.save(path));
    }
    // A file created from nothing uses "\n" endings and keeps keys in the order they were set.
    QCOMPARE(read(path), QStringLiteral("[ACILIS]\nANIMSA=True\nFIRMA=") + turkish +
                             QStringLiteral("\nKULLANICI=kasa 1\nSIFRE=pkce-_\n"));
    IniFile back;
    QVERIFY(back.load(path));
    QCOMPARE(back.value("ACILIS", "FIRMA"), turkish);
    QCOMPARE(back.keys("ACILIS"), QStringList({"ANIMSA", "FIRMA", "KULLANICI", "SIFRE"}));
}

void IniFileTest::windows1254File()
{
    // "Şirket Verisi" and "İğne" in the Turkish Windows code page.
    const QString path = write("[DB_YOL]\r\n"
                               "Veri Tabani Yol=C:\\\xDEirket Verisi\r\n"
                               "[\xDD\xF0ne]\r\n"
                               "\xFE=\xFD\r\n");
    IniFile ini;
    QVERIFY(ini.load(path));
    QCOMPARE(ini.value("DB_YOL", "Veri Tabani Yol"), QStringLiteral("C:\\Şirket Verisi"));
    // Section and key names are decoded from the code page too, not only values.
    QCOMPARE(ini.value(QStringLiteral("İğne"), QStringLiteral("ş")), QStringLiteral("ı"));

    // Written back as UTF-8.
    QVERIFY(ini.save(path));
    QVERIFY(read(path).contains(QStringLiteral("Şirket Verisi")));
}

void IniFileTest::ownerOnly()
{
    const QString path = write("[ACILIS]\nSIFRE=\n");
    // Opening the file to others first means the check below shows that save removed the access.
    QVERIFY(QFile::setPermissions(path, QFile::permissions(path) | QFileDevice::ReadOther));
    IniFile ini;
    QVERIFY(ini.load(path));
    ini.setValue("ACILIS", "SIFRE", "x");
    // With this set, save leaves read and write for the owner only and clears every group and
    // other bit.
    ini.setOwnerOnly(true);
    QVERIFY(ini.save(path));
    const auto others = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                        QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    const QFileDevice::Permissions perms = QFile::permissions(path);
    QCOMPARE(perms & others, QFileDevice::Permissions());
    QVERIFY(perms.testFlags(QFileDevice::ReadOwner | QFileDevice::WriteOwner));
    QCOMPARE(read(path), QStringLiteral("[ACILIS]\nSIFRE=x\n"));
}

void IniFileTest::saveFailureReported()
{
    IniFile ini;
    ini.setValue("A", "B", "C");
    QString error;
    // The subfolder does not exist, so the save fails and must fill in the error text.
    QVERIFY(!ini.save(m_dir->filePath("yok/Acilis.ini"), &error));
    QVERIFY(error.startsWith(QStringLiteral("Ayar dosyası yazılamadı")));
}

QTEST_APPLESS_MAIN(IniFileTest)
#include "IniFileTest.moc"
