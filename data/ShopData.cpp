/*
 * Builds the shop database's connection, its six transactions, the shared datasets and queries and
 * the two number formats, and binds each dataset to one transaction and to its table, written
 * columns and select. After connectTo() has opened and upgraded the file, startTransactions()
 * starts every transaction. The settings dataset feeds the formats through applySettings() and the
 * receipt number through nextReceiptNumber(). Other code (ShopSettings, StockMovement) works
 * directly on these public members, so the column lists and selects set here are what they read
 * and write.
 */
#include "data/ShopData.h"

#include "core/ReceiptNumber.h"
#include "data/SchemaUpgrade.h"

namespace data {

// The STOK columns the products dataset writes; MINIMUM stays in double quotes so that the
// database takes it as a delimited column name.
const QStringList ShopData::productColumns = {
    QStringLiteral("STOK_ADI"),    QStringLiteral("BARKOD"),      QStringLiteral("BIRIM"),
    QStringLiteral("ALIS_FIYAT"),  QStringLiteral("SATIS_FIYAT"), QStringLiteral("KDV"),
    QStringLiteral("KATEGORI_ID"), QStringLiteral("\"MINIMUM\""), QStringLiteral("MAKSIMUM")};

// The STOK_HAREKET columns the movements dataset writes; the key ID is not among them, so copying
// these values into a new row leaves the key out.
const QStringList ShopData::movementColumns = {
    QStringLiteral("STOK_ID"),     QStringLiteral("MIKTAR"),      QStringLiteral("GIRIS_CIKIS"),
    QStringLiteral("TARIH"),       QStringLiteral("SAAT"),        QStringLiteral("GIRIS"),
    QStringLiteral("CIKIS"),       QStringLiteral("FIYAT"),       QStringLiteral("TUTAR"),
    QStringLiteral("GIRIS_TUTAR"), QStringLiteral("CIKIS_TUTAR"), QStringLiteral("EVRAK_NO"),
    QStringLiteral("ISLEM_YERI"),  QStringLiteral("KULLANICI")};

const QStringList ShopData::labelQueueColumns = {
    QStringLiteral("STOK_KART_ID"), QStringLiteral("BASIM_ADEDI"), QStringLiteral("OZELALAN1"),
    QStringLiteral("OZELALAN2"), QStringLiteral("OZELALAN3")};

const QStringList ShopData::cashColumns = {QStringLiteral("TARIH"),
                                           QStringLiteral("EVRAK_NO"),
                                           QStringLiteral("ISLEM_YERI"),
                                           QStringLiteral("GELIR"),
                                           QStringLiteral("GIDER"),
                                           QStringLiteral("ACIKLAMA"),
                                           QStringLiteral("GELIR_GIDER"),
                                           QStringLiteral("GIRIS_USER"),
                                           QStringLiteral("GIRIS_TARIH"),
                                           QStringLiteral("GUNCELEME_USER"),
                                           QStringLiteral("GUNCELLEME_TARIH"),
                                           QStringLiteral("NOTLAR")};

// The LEFT join keeps a movement whose product is gone, with a null barcode, unit and name.
// Callers append a where clause to this text, so it must end without one.
const QString ShopData::movementSelect = QStringLiteral(
    "SELECT stok_hareket.*, stok.barkod, stok.birim, stok.stok_adi from stok_hareket LEFT join "
    "stok on (stok_hareket.stok_id = stok.id)");

// The inner join leaves out any queue row whose STOK row no longer exists.
const QString ShopData::labelQueueSelect = QStringLiteral(
    "select barkod.*, stok.* from barkod inner join stok on (barkod.stok_kart_id = stok.id)");

namespace {

// The literal names passed in are plain ASCII, so Latin-1 decoding gives the same text.
void name(QObject& o, const char* n)
{
    o.setObjectName(QString::fromLatin1(n));
}

} // namespace

// Members are built in their declaration order, not this list's: connection comes before the
// transactions and they come before the datasets. Each transaction and dataset therefore receives
// an object that already exists. The money format starts at 3 places until the settings row is
// applied.
ShopData::ShopData(QObject* parent)
    : QObject(parent), listTransaction(connection), editTransaction(connection),
      stockTransaction(connection), settingsTransaction(connection), basketTransaction(connection),
      tillTransaction(connection), units(settingsTransaction), categories(settingsTransaction),
      products(stockTransaction), settings(settingsTransaction), movements(stockTransaction),
      labelQueue(stockTransaction), cashLines(editTransaction), incomeList(listTransaction),
      expenseList(listTransaction), cashMovementList(listTransaction), reportRows(listTransaction),
      reportSideRows(listTransaction), reportDetailRows(listTransaction),
      listQuery(listTransaction), editQuery(editTransaction),
      moneyFormat(core::NumberFormatItem::Kind::Money, 3, Qt::AlignRight),
      quantityFormat(core::NumberFormatItem::Kind::Quantity, 0, Qt::Alignment())
{
    name(*this, "shop");
    name(connection, "connection");
    name(listTransaction, "listTransaction");
    name(editTransaction, "editTransaction");
    name(stockTransaction, "stockTransaction");
    name(settingsTransaction, "settingsTransaction");
    name(basketTransaction, "basketTransaction");
    name(tillTransaction, "tillTransaction");
    name(moneyFormat, "moneyFormat");
    name(quantityFormat, "quantityFormat");

    name(units, "units");
    // Each call gives the table, the columns written back, the select and a GEN_ name.
    units.setTable(QStringLiteral("BIRIM"), {QStringLiteral("BIRIM")},
                   QStringLiteral("select * from BIRIM"), QStringLiteral("GEN_BIRIM_ID"));
    name(categories, "categories");
    categories.setTable(QStringLiteral("KATEGORI"), {QStringLiteral("KATEGORI")},
                        QStringLiteral("select * from kategori"),
                        QStringLiteral("GEN_KATEGORI_ID"));
    name(products, "products");
    products.setTable(QStringLiteral("STOK"), productColumns, QStringLiteral("select * from stok"),
                      QStringLiteral("GEN_STOK_ID"));
    name(settings, "settings");
    // Only these three TANIMLAR columns are ever written through this dataset.
    settings.setTable(QStringLiteral("TANIMLAR"),
                      {QStringLiteral("PARA_ONDALIK"), QStringLiteral("MIKTAR_ONDALIK"),
                       QStringLiteral("FIS_NO")},
                      QStringLiteral("select * from tanimlar"), QStringLiteral("GEN_TANIMLAR_ID"));
    name(movements, "movements");
    movements.setTable(QStringLiteral("STOK_HAREKET"), movementColumns, movementSelect,
                       QStringLiteral("GEN_STOK_HAREKET_ID"));
    name(labelQueue, "labelQueue");
    labelQueue.setTable(QStringLiteral("BARKOD"), labelQueueColumns, labelQueueSelect,
                        QStringLiteral("GEN_BARKOD_ID"));
    name(cashLines, "cashLines");
    cashLines.setTable(QStringLiteral("KASA_HAREKET"), cashColumns,
                       QStringLiteral("select * from kasa_hareket"),
                       QStringLiteral("GEN_KASA_HAREKET_ID"));

    // The three cash lists share one select and the cash columns, get no GEN_ name, and all live
    // in listTransaction.
    const QString kasaList = QStringLiteral("select kasa_hareket.* from kasa_hareket");
    for (auto [ds, n] :
         {std::pair{&incomeList, "incomeList"}, std::pair{&expenseList, "expenseList"},
          std::pair{&cashMovementList, "cashMovementList"}}) {
        name(*ds, n);
        ds->setTable(QStringLiteral("KASA_HAREKET"), cashColumns, kasaList);
    }
    name(reportRows, "reportRows");
    name(reportSideRows, "reportSideRows");
    name(reportDetailRows, "reportDetailRows");
    name(listQuery, "listQuery");
    name(editQuery, "editQuery");
}

ShopData::~ShopData()
{
    // connection.close() may throw. An exception leaving a destructor would end the program, so it
    // is swallowed here.
    try {
        connection.close();
    } catch (...) {
        // The process is ending; nothing is left to tell.
    }
}

void ShopData::connectTo(const QString& file, const QString& user, const QString& password)
{
    // Closing first lets a second call switch to another file.
    connection.close();
    connection.setDatabaseName(file);
    connection.setUserName(user);
    connection.setPassword(password);
    connection.open();
    // The upgrade runs on every open, before any dataset reads the file.
    SchemaUpgrade::upgradeShop(connection);
}

void ShopData::startTransactions()
{
    // The order in this list is the order in which the transactions start.
    for (db::Transaction* tr : {&listTransaction, &tillTransaction, &editTransaction,
                                &stockTransaction, &settingsTransaction, &basketTransaction})
        tr->start();
}

void ShopData::applyMoneyDecimals()
{
    // Reads the current row of settings, so that dataset must already be open on its row.
    moneyFormat.setDecimals(settings.field(QStringLiteral("PARA_ONDALIK")).asInt());
}

void ShopData::applyQuantityDecimals()
{
    quantityFormat.setDecimals(settings.field(QStringLiteral("MIKTAR_ONDALIK")).asInt());
}

void ShopData::applySettings()
{
    // The formats change before the signal, so listeners already see the new places.
    applyMoneyDecimals();
    applyQuantityDecimals();
    emit events.settingsChanged();
}

QString ShopData::nextReceiptNumber()
{
    const QString fisNo = QStringLiteral("FIS_NO");
    // Covers both an empty TANIMLAR and a row whose FIS_NO is null.
    if (settings.isEmpty() || settings.field(fisNo).isNull()) {
        settings.edit(); // starts the row when TANIMLAR is empty
        // "%.6d" pads 0 to six digits, "000000", which is the value the successor is taken from.
        settings.field(fisNo).setValue(QString::asprintf("%.6d", 0));
        settings.post();
    }
    // FIS_NO itself is not advanced here; the successor is stored in pendingReceiptNumber and also
    // returned.
    pendingReceiptNumber = core::fisNoSonraki(settings.field(fisNo).asString());
    return core::fisNoSonraki(settings.field(fisNo).asString());
}

} // namespace data
