#include "data/SaleBooking.h"

#include "core/Clock.h"
#include "data/CompanyData.h"
#include "data/ShopData.h"
#include "db/Query.h"
#include "db/TransactionGuard.h"

#include <QVariantMap>

namespace data {

namespace {

const QString SettingsUpdate =
    QStringLiteral("UPDATE TANIMLAR SET FIS_NO = :FIS_NO WHERE ID = :ID");
const QString CashLineInsert = QStringLiteral(
    "INSERT INTO KASA_HAREKET (ID, TARIH, EVRAK_NO, ISLEM_YERI, GELIR, GIDER, ACIKLAMA, "
    "GELIR_GIDER, GIRIS_USER, GIRIS_TARIH) VALUES (NEXT VALUE FOR GEN_KASA_HAREKET_ID, :TARIH, "
    ":EVRAK_NO, :ISLEM_YERI, :GELIR, :GIDER, :ACIKLAMA, :GELIR_GIDER, :GIRIS_USER, "
    ":GIRIS_TARIH)");
const QString MovementCopy = QStringLiteral(
    "INSERT INTO STOK_HAREKET "
    "(STOK_ID,TARIH,SAAT,MIKTAR,TUTAR,FIYAT,EVRAK_NO,GIRIS_CIKIS,ISLEM_YERI,KULLANICI) "
    "SELECT "
    "STOK_ID,TARIH,SAAT,MIKTAR,TUTAR,FIYAT,EVRAK_NO,GIRIS_CIKIS,ISLEM_YERI,KULLANICI "
    "FROM TMP_SATIS");
const QString BasketDelete = QStringLiteral("Delete From TMP_SATIS");

} // namespace

SaleBooking::SaleBooking(ShopData& shop, CompanyData& company) : m_shop(shop), m_company(company) {}

void SaleBooking::book(const Sale& sale)
{
    // A settings row that nextReceiptNumber has just created (or any change
    // of it) is committed first: no other transaction may hold an
    // uncommitted version of the row that the booking updates. The same for
    // basket lines, which the booking deletes.
    m_shop.settingsTransaction.commitRetaining();
    m_shop.basketTransaction.commitRetaining();
    const QVariant settingsId = m_shop.settings.field(QStringLiteral("ID")).value().variant();

    QVariantMap cashLine{{QStringLiteral("TARIH"), core::Clock::today()},
                         {QStringLiteral("EVRAK_NO"), sale.documentNumber},
                         {QStringLiteral("ISLEM_YERI"), 2},
                         {QStringLiteral("GELIR"), QVariant()},
                         {QStringLiteral("GIDER"), QVariant()},
                         {QStringLiteral("ACIKLAMA"), QVariant()},
                         {QStringLiteral("GELIR_GIDER"), QVariant()},
                         {QStringLiteral("GIRIS_USER"), m_company.userFullName()},
                         {QStringLiteral("GIRIS_TARIH"), core::Clock::now()}};
    if (sale.direction == 2) {
        cashLine[QStringLiteral("GELIR_GIDER")] = 1;
        cashLine[QStringLiteral("GELIR")] = QVariant::fromValue(sale.total);
        cashLine[QStringLiteral("ACIKLAMA")] = QStringLiteral("VANTIRO");
    } else if (sale.direction == 1) {
        cashLine[QStringLiteral("GELIR_GIDER")] = 2;
        cashLine[QStringLiteral("GIDER")] = QVariant::fromValue(sale.total);
        cashLine[QStringLiteral("ACIKLAMA")] = QStringLiteral("VANTIRO (İADE)");
    }

    db::TransactionGuard guard(m_shop.tillTransaction, db::TransactionGuard::Mode::Retaining);
    db::Transaction& tr = guard.transaction();
    db::execSql(tr, SettingsUpdate,
                {{QStringLiteral("FIS_NO"), m_shop.pendingReceiptNumber},
                 {QStringLiteral("ID"), settingsId}});
    db::execSql(tr, CashLineInsert, cashLine);
    db::execSql(tr, MovementCopy);
    db::execSql(tr, BasketDelete);
    guard.commit();
}

} // namespace data
