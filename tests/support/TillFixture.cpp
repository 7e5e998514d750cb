/*
 * Sets up a till for one test. The constructor fixes the clock, makes the installation the program
 * folder, seeds four products and the number settings when asked, and creates the data modules.
 * login connects the company and shop modules, openSaleScreen builds and shows the screen, and
 * scan drives it with keys. The destructor tears down in reverse order.
 */
#include "tests/support/TillFixture.h"

#include "core/Clock.h"
#include "core/ProgramPaths.h"
#include "sale/SaleScreen.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QTimer>

TillFixture::TillFixture(Shop shop)
{
    // The clock is fixed before the validity check, so the destructor's reset always matches it.
    core::Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5)));
    // On failure modules stays null, so login and openSaleScreen need a valid fixture.
    if (!inst.isValid())
        return;
    inst.useAsProgramDir();
    if (shop == Shop::WithProducts)
        inst.execAll(
            Database::Data,
            {QStringLiteral("INSERT INTO STOK (ID, STOK_ADI, BARKOD, SATIS_FIYAT) VALUES "
                            "(NEXT VALUE FOR GEN_STOK_ID, 'Elma', '8690000000011', 2.5)"),
             QStringLiteral("INSERT INTO STOK (ID, STOK_ADI, BARKOD, SATIS_FIYAT) VALUES "
                            "(NEXT VALUE FOR GEN_STOK_ID, 'Süt', '8690000000028', 12.75)"),
             QStringLiteral("INSERT INTO STOK (ID, STOK_ADI, BARKOD, SATIS_FIYAT) VALUES "
                            "(NEXT VALUE FOR GEN_STOK_ID, 'Ekmek', 'ABC123', 5)"),
             QStringLiteral("INSERT INTO STOK (ID, STOK_ADI, BARKOD, SATIS_FIYAT) VALUES "
                            "(NEXT VALUE FOR GEN_STOK_ID, 'Peynir', '8690000000042', 1234.5)"),
             QStringLiteral("UPDATE TANIMLAR SET PARA_ONDALIK = 2, MIKTAR_ONDALIK = 0")});
    modules = std::make_unique<data::DataModules>();
}

TillFixture::~TillFixture()
{
    // The screen goes first, then the modules, the reverse of their creation.
    m_screen.reset();
    modules.reset();
    core::Clock::reset();
}

void TillFixture::addUser(const QString& name, const QVariant& yonetici)
{
    // :N fills the name, the password and the full name, so a user logs in with its own name as
    // password.
    inst.exec(Database::Company,
              QStringLiteral("INSERT INTO KULLANICI (ID, KULLANICI_ADI, SIFRE, YONETICI, "
                             "ADI_SOYADI) VALUES (NEXT VALUE FOR GEN_FIRMA_TANIM_ID, :N, :N, :Y, "
                             ":N)"),
              {{QStringLiteral("N"), name}, {QStringLiteral("Y"), yonetici}});
}

void TillFixture::login(const QString& user)
{
    auto& firma = modules->company();
    firma.connectTo(inst.companyDatabasePath(), QStringLiteral("SYSDBA"),
                    testsupport::TestInstallation::dbPassword());
    firma.users.open();
    firma.companies.open();
    firma.companies.locate(QStringLiteral("FIRMA_KODU"), QStringLiteral("01"));
    firma.users.locate(QStringLiteral("KULLANICI_ADI"), user);
    modules->shop().connectTo(inst.dataDatabasePath(), QStringLiteral("SYSDBA"),
                              testsupport::TestInstallation::dbPassword());
}

sale::SaleScreen& TillFixture::openSaleScreen()
{
    m_screen = std::make_unique<sale::SaleScreen>();
    m_screen->show();
    m_screen->activateWindow();
    // Makes this the active window, so that the key clicks sent by scan reach its focused box.
    QApplication::setActiveWindow(m_screen.get());
    return *m_screen;
}

void TillFixture::closeSaleScreen()
{
    if (m_screen)
        m_screen->close();
    m_screen.reset();
}

void TillFixture::scan(const QString& code)
{
    m_screen->scanBox->setFocus();
    QTest::keyClicks(m_screen->scanBox, code);
    QTest::keyClick(m_screen->scanBox, Qt::Key_Return);
}

int TillFixture::basketRows()
{
    // Runs on a separate connection, so it sees only the basket rows that have been committed.
    return inst.scalar(Database::Data, QStringLiteral("SELECT COUNT(*) FROM TMP_SATIS")).toInt();
}
