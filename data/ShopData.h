#pragma once

#include "core/NumberFormatItem.h"
#include "data/ShopEvents.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QObject>
#include <QString>

namespace data {

// The data database of the company chosen at login: its connection, the
// six transactions, the shared datasets and statements, the two shared
// number formats and the receipt numbering.
class ShopData : public QObject
{
    Q_OBJECT
public:
    explicit ShopData(QObject* parent = nullptr);
    ~ShopData() override;

    // Closes the connection, points it at the file and opens it, then
    // brings a database of an earlier version up to date (SchemaUpgrade).
    // Throws db::Error when it cannot be opened.
    void connectTo(const QString& file, const QString& user, const QString& password);

    // Starts listTransaction, tillTransaction, editTransaction, stockTransaction,
    // settingsTransaction and basketTransaction, in that order, as the sale screen does when it is
    // shown.
    void startTransactions();

    // Set the two shared formats from the current settings row. A number
    // of places outside the format's range leaves it as it was.
    void applyMoneyDecimals();
    void applyQuantityDecimals();
    // After the settings row was saved: both formats from it, then
    // events.settingsChanged(). Grids and boxes follow the formats by themselves;
    // the signal is for what shows other settings (the receipt number).
    void applySettings();

    // The receipt number the open sale carries: the successor of FIS_NO,
    // also kept in pendingReceiptNumber. A null FIS_NO is first set to "000000"
    // (posted, not committed), an empty TANIMLAR gets its row that way.
    QString nextReceiptNumber();

    db::Connection connection;
    // This program's till (Db_Ayar.ini [KASA] Kasa No): the open sale's
    // lines in TMP_SATIS carry it in KASA_NO, so tills sharing a database
    // never see or book each other's lines. Lines without one are till 1's.
    int till = 1;

    db::Transaction listTransaction;
    db::Transaction editTransaction;
    db::Transaction stockTransaction;
    db::Transaction settingsTransaction;
    db::Transaction basketTransaction;
    db::Transaction tillTransaction;

    db::Dataset units;
    db::Dataset categories;
    db::Dataset products;
    db::Dataset settings;
    db::Dataset movements;
    db::Dataset labelQueue;
    db::Dataset cashLines;
    db::Dataset incomeList;
    db::Dataset expenseList;
    db::Dataset cashMovementList;
    db::Dataset reportRows;
    db::Dataset reportSideRows;
    db::Dataset reportDetailRows;
    db::Query listQuery;
    db::Query editQuery;

    core::NumberFormatItem moneyFormat;
    core::NumberFormatItem quantityFormat;

    QString pendingReceiptNumber;

    // Committed changes, for the windows that show them.
    ShopEvents events;

    static const QStringList productColumns;
    static const QStringList movementColumns;
    static const QStringList labelQueueColumns;
    static const QStringList cashColumns;
    static const QString movementSelect;
    static const QString labelQueueSelect;
};

} // namespace data
