#include "data/SaleBooking.h"

#include "core/Clock.h"
#include "core/ReceiptNumber.h"
#include "data/CompanyData.h"
#include "data/ShopData.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/TransactionGuard.h"

#include <QThread>
#include <QVariantMap>

namespace data {

namespace {

const QString ReceiptLock = QStringLiteral("SELECT FIS_NO FROM TANIMLAR WHERE ID = :ID WITH LOCK");
const QString SettingsUpdate =
    QStringLiteral("UPDATE TANIMLAR SET FIS_NO = :FIS_NO WHERE ID = :ID");
const QString CashLineInsert = QStringLiteral(
    "INSERT INTO KASA_HAREKET (ID, TARIH, EVRAK_NO, ISLEM_YERI, GELIR, GIDER, ACIKLAMA, "
    "GELIR_GIDER, GIRIS_USER, GIRIS_TARIH) VALUES (NEXT VALUE FOR GEN_KASA_HAREKET_ID, :TARIH, "
    ":EVRAK_NO, :ISLEM_YERI, :GELIR, :GIDER, :ACIKLAMA, :GELIR_GIDER, :GIRIS_USER, "
    ":GIRIS_TARIH)");
// Only this till's lines: lines written before tills were told apart
// belong to till 1.
const QString TillLines = QStringLiteral(" WHERE COALESCE(KASA_NO, 1) = :KASA_NO");
const QString BasketNumber =
    QStringLiteral("UPDATE TMP_SATIS SET EVRAK_NO = :EVRAK_NO") + TillLines;
const QString MovementCopy =
    QStringLiteral(
        "INSERT INTO STOK_HAREKET "
        "(STOK_ID,TARIH,SAAT,MIKTAR,TUTAR,FIYAT,EVRAK_NO,GIRIS_CIKIS,ISLEM_YERI,KULLANICI) "
        "SELECT "
        "STOK_ID,TARIH,SAAT,MIKTAR,TUTAR,FIYAT,EVRAK_NO,GIRIS_CIKIS,ISLEM_YERI,KULLANICI "
        "FROM TMP_SATIS") +
    TillLines;
const QString BasketDelete = QStringLiteral("Delete From TMP_SATIS") + TillLines;

} // namespace

SaleBooking::SaleBooking(ShopData& shop, CompanyData& company) : m_shop(shop), m_company(company) {}

QString SaleBooking::book(const Sale& sale)
{
    // A settings row that nextReceiptNumber has just created (or any change
    // of it) is committed first: no other transaction may hold an
    // uncommitted version of the row that the booking updates. The same for
    // basket lines, which the booking deletes.
    m_shop.settingsTransaction.commitRetaining();
    m_shop.basketTransaction.commitRetaining();
    for (int attempt = 1;; ++attempt) {
        try {
            return bookOnce(sale);
        } catch (const db::Error& e) {
            // Another till holds the settings row while it books its own sale.
            if (!e.isLockConflict())
                throw;
            if (attempt == MaxAttempts)
                throw db::Error(QStringLiteral("Fiş numarası alınamadı: başka bir kasa aynı anda "
                                               "satış tamamlıyor. Satış kaydedilmedi; lütfen "
                                               "tekrar deneyin."),
                                e.gdsCode(), e.sqlCode(), e.statement());
            // The other till's booking is a few statements long.
            QThread::msleep(10 * attempt);
        }
    }
}

QString SaleBooking::bookOnce(const Sale& sale)
{
    const QVariant settingsId = m_shop.settings.field(QStringLiteral("ID")).value().variant();
    db::TransactionGuard guard(m_shop.tillTransaction, db::TransactionGuard::Mode::Retaining);
    db::Transaction& tr = guard.transaction();

    // The number follows the last one booked by any till, read and locked
    // in this transaction: two tills completing at once cannot both take
    // it. On a till of its own it is the number the screen showed.
    QString last = db::queryValue(tr, ReceiptLock, {{QStringLiteral("ID"), settingsId}}).toString();
    if (last.isEmpty())
        last = QString::asprintf("%.6d", 0);
    const QString number = core::fisNoSonraki(last);
    const QVariant till = m_shop.till;

    QVariantMap cashLine{{QStringLiteral("TARIH"), core::Clock::today()},
                         {QStringLiteral("EVRAK_NO"), number},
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

    db::execSql(tr, SettingsUpdate,
                {{QStringLiteral("FIS_NO"), number}, {QStringLiteral("ID"), settingsId}});
    if (number != sale.documentNumber)
        db::execSql(tr, BasketNumber,
                    {{QStringLiteral("EVRAK_NO"), number}, {QStringLiteral("KASA_NO"), till}});
    db::execSql(tr, CashLineInsert, cashLine);
    db::execSql(tr, MovementCopy, {{QStringLiteral("KASA_NO"), till}});
    db::execSql(tr, BasketDelete, {{QStringLiteral("KASA_NO"), till}});
    guard.commit();
    m_shop.pendingReceiptNumber = number;
    return number;
}

} // namespace data
