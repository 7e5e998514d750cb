/*
 * Appends one CEKMECE_ACILIS row per drawer opening, inside its own transaction on the shop
 * connection. The row holds a generator-drawn id, the shop's till, the user, the clock time and
 * the receipt number.
 */
#include "data/DrawerLog.h"

#include "core/Clock.h"
#include "data/ShopData.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "db/TransactionGuard.h"

namespace data {

namespace {

const QString Insert = QStringLiteral(
    "INSERT INTO CEKMECE_ACILIS (ID, KASA_NO, KULLANICI, TARIH, EVRAK_NO) VALUES "
    "(NEXT VALUE FOR GEN_CEKMECE_ACILIS_ID, :KASA_NO, :KULLANICI, :TARIH, :EVRAK_NO)");

} // namespace

void DrawerLog::record(const QString& user, const QString& receiptNumber)
{
    db::Transaction tr(m_shop.connection);
    db::TransactionGuard guard(tr);
    // An exception from execSql leaves before guard.commit(), so the row is committed only when
    // the insert succeeded.
    db::execSql(tr, Insert,
                {{QStringLiteral("KASA_NO"), m_shop.till},
                 {QStringLiteral("KULLANICI"), user},
                 {QStringLiteral("TARIH"), core::Clock::now()},
                 {QStringLiteral("EVRAK_NO"),
                  receiptNumber.isEmpty() ? QVariant() : QVariant(receiptNumber)}});
    guard.commit();
}

} // namespace data
