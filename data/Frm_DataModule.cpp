/*
 * Sets up the data database module: one connection, six transactions on it, and datasets or
 * queries that each belong to one transaction. The constructor gives each dataset its table,
 * written columns, select and key generator. connectTo must open the connection before
 * startTransactions begins the transactions that the datasets work in. The TANIMLAR row then
 * supplies the two number formats and the receipt number.
 */
#include "data/Frm_DataModule.h"

#include "core/ReceiptNumber.h"

namespace data {

// MINIMUM is written with double quotes, which makes it a delimited identifier in SQL built from
// this list.
const QStringList TFrm_DataModule::StokColumns = {
    QStringLiteral("STOK_ADI"),    QStringLiteral("BARKOD"),      QStringLiteral("BIRIM"),
    QStringLiteral("ALIS_FIYAT"),  QStringLiteral("SATIS_FIYAT"), QStringLiteral("KDV"),
    QStringLiteral("KATEGORI_ID"), QStringLiteral("\"MINIMUM\""), QStringLiteral("MAKSIMUM")};

// The stok fields joined in by IslemSelect (barkod, birim, stok_adi) are not in this list.
const QStringList TFrm_DataModule::IslemColumns = {
    QStringLiteral("STOK_ID"),     QStringLiteral("MIKTAR"),      QStringLiteral("GIRIS_CIKIS"),
    QStringLiteral("TARIH"),       QStringLiteral("SAAT"),        QStringLiteral("GIRIS"),
    QStringLiteral("CIKIS"),       QStringLiteral("FIYAT"),       QStringLiteral("TUTAR"),
    QStringLiteral("GIRIS_TUTAR"), QStringLiteral("CIKIS_TUTAR"), QStringLiteral("EVRAK_NO"),
    QStringLiteral("ISLEM_YERI"),  QStringLiteral("KULLANICI")};

// BarkodSelect also brings every stok column, but only these BARKOD columns are listed for the
// table.
const QStringList TFrm_DataModule::BarkodColumns = {
    QStringLiteral("STOK_KART_ID"), QStringLiteral("BASIM_ADEDI"), QStringLiteral("OZELALAN1"),
    QStringLiteral("OZELALAN2"), QStringLiteral("OZELALAN3")};

// Shared by the four KASA_HAREKET datasets: Tbl_KasaIslem, Tbl_Gelir, Tbl_Gider and
// Tbl_KasaHareket.
const QStringList TFrm_DataModule::KasaColumns = {QStringLiteral("TARIH"),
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

// The LEFT join keeps movements whose stock row is missing, with their stok fields null.
const QString TFrm_DataModule::IslemSelect = QStringLiteral(
    "SELECT stok_hareket.*, stok.barkod, stok.birim, stok.stok_adi from stok_hareket LEFT join "
    "stok on (stok_hareket.stok_id = stok.id)");

// The inner join drops barcode rows with no matching stok row.
const QString TFrm_DataModule::BarkodSelect = QStringLiteral(
    "select barkod.*, stok.* from barkod inner join stok on (barkod.stok_kart_id = stok.id)");

namespace {

void name(QObject& o, const char* n)
{
    o.setObjectName(QString::fromLatin1(n));
}

} // namespace

// Members are built in declaration order, so IBDatabase exists before the transactions that take
// it, and they exist before the datasets. Tr_Tanim serves units, categories and definitions,
// Tr_Edit1 serves stock, movements and barcodes, Tr_Edit serves cash entry and Tbl_Genel, and
// Tr_List serves the lists and reports. Money starts at 3 decimals and right-aligned, quantity at
// 0.
TFrm_DataModule::TFrm_DataModule(QObject* parent)
    : QObject(parent), Tr_List(IBDatabase), Tr_Edit(IBDatabase), Tr_Edit1(IBDatabase),
      Tr_Tanim(IBDatabase), Tr_Satis(IBDatabase), Tr_Tmp(IBDatabase), Tbl_Birim(Tr_Tanim),
      Tbl_Stok_Grup(Tr_Tanim), Tbl_Stok_Kart(Tr_Edit1), Tbl_Tanimlar(Tr_Tanim), Tbl_Islem(Tr_Edit1),
      Tbl_Barkod(Tr_Edit1), Tbl_KasaIslem(Tr_Edit), Tbl_Gelir(Tr_List), Tbl_Gider(Tr_List),
      Tbl_KasaHareket(Tr_List), Tbl_Rapor1(Tr_List), Tbl_Rapor2(Tr_List), Tbl_Rapor11(Tr_List),
      Tbl_Tmp(Tr_List), Tbl_Genel(Tr_Edit),
      para_ondalik_format(ui::NumberFormatItem::Kind::Money, 3, Qt::AlignRight),
      miktar_ondalik_format(ui::NumberFormatItem::Kind::Quantity, 0, Qt::Alignment())
{
    name(*this, "Frm_DataModule");
    name(IBDatabase, "IBDatabase");
    name(Tr_List, "Tr_List");
    name(Tr_Edit, "Tr_Edit");
    name(Tr_Edit1, "Tr_Edit1");
    name(Tr_Tanim, "Tr_Tanim");
    name(Tr_Satis, "Tr_Satis");
    name(Tr_Tmp, "Tr_Tmp");
    name(para_ondalik_format, "para_ondalik_format");
    name(miktar_ondalik_format, "miktar_ondalik_format");

    name(Tbl_Birim, "Tbl_Birim");
    // The arguments are table, written columns, select and key generator; units write only their
    // BIRIM column.
    Tbl_Birim.setTable(QStringLiteral("BIRIM"), {QStringLiteral("BIRIM")},
                       QStringLiteral("select * from BIRIM"), QStringLiteral("GEN_BIRIM_ID"));
    name(Tbl_Stok_Grup, "Tbl_Stok_Grup");
    Tbl_Stok_Grup.setTable(QStringLiteral("KATEGORI"), {QStringLiteral("KATEGORI")},
                           QStringLiteral("select * from kategori"),
                           QStringLiteral("GEN_KATEGORI_ID"));
    name(Tbl_Stok_Kart, "Tbl_Stok_Kart");
    Tbl_Stok_Kart.setTable(QStringLiteral("STOK"), StokColumns,
                           QStringLiteral("select * from stok"), QStringLiteral("GEN_STOK_ID"));
    name(Tbl_Tanimlar, "Tbl_Tanimlar");
    // The settings row read by Para_Ondalik, Miktar_Ondalik and Fis_No.
    Tbl_Tanimlar.setTable(QStringLiteral("TANIMLAR"),
                          {QStringLiteral("PARA_ONDALIK"), QStringLiteral("MIKTAR_ONDALIK"),
                           QStringLiteral("FIS_NO")},
                          QStringLiteral("select * from tanimlar"),
                          QStringLiteral("GEN_TANIMLAR_ID"));
    name(Tbl_Islem, "Tbl_Islem");
    Tbl_Islem.setTable(QStringLiteral("STOK_HAREKET"), IslemColumns, IslemSelect,
                       QStringLiteral("GEN_STOK_HAREKET_ID"));
    name(Tbl_Barkod, "Tbl_Barkod");
    Tbl_Barkod.setTable(QStringLiteral("BARKOD"), BarkodColumns, BarkodSelect,
                        QStringLiteral("GEN_BARKOD_ID"));
    name(Tbl_KasaIslem, "Tbl_KasaIslem");
    Tbl_KasaIslem.setTable(QStringLiteral("KASA_HAREKET"), KasaColumns,
                           QStringLiteral("select * from kasa_hareket"),
                           QStringLiteral("GEN_KASA_HAREKET_ID"));

    const QString kasaList = QStringLiteral("select kasa_hareket.* from kasa_hareket");
    // The three list datasets are set up without a generator, unlike Tbl_KasaIslem on the same
    // table; ds points at each member in turn.
    for (auto [ds, n] : {std::pair{&Tbl_Gelir, "Tbl_Gelir"}, std::pair{&Tbl_Gider, "Tbl_Gider"},
                         std::pair{&Tbl_KasaHareket, "Tbl_KasaHareket"}}) {
        name(*ds, n);
        ds->setTable(QStringLiteral("KASA_HAREKET"), KasaColumns, kasaList);
    }
    // The report datasets and the two queries get only names here; no table or select is set for
    // them in this constructor.
    name(Tbl_Rapor1, "Tbl_Rapor1");
    name(Tbl_Rapor2, "Tbl_Rapor2");
    name(Tbl_Rapor11, "Tbl_Rapor11");
    name(Tbl_Tmp, "Tbl_Tmp");
    name(Tbl_Genel, "Tbl_Genel");
}

TFrm_DataModule::~TFrm_DataModule()
{
    // close can throw, and an exception leaving a destructor would end the program with
    // std::terminate.
    try {
        IBDatabase.close();
    } catch (...) {
        // The process is ending; nothing is left to tell.
    }
}

void TFrm_DataModule::connectTo(const QString& file, const QString& user, const QString& password)
{
    // Closing first lets the module be pointed at another file on a later call.
    IBDatabase.close();
    IBDatabase.setDatabaseName(file);
    IBDatabase.setUserName(user);
    IBDatabase.setPassword(password);
    IBDatabase.open();
}

void TFrm_DataModule::startTransactions()
{
    // If a start throws, the transactions after it in the list stay unstarted.
    for (db::Transaction* tr : {&Tr_List, &Tr_Tmp, &Tr_Edit, &Tr_Edit1, &Tr_Tanim, &Tr_Satis})
        tr->start();
}

void TFrm_DataModule::Para_Ondalik()
{
    // Reads the current Tbl_Tanimlar row, so that dataset must be open and positioned first.
    para_ondalik_format.setDecimals(Tbl_Tanimlar.field(QStringLiteral("PARA_ONDALIK")).asInt());
}

void TFrm_DataModule::Miktar_Ondalik()
{
    miktar_ondalik_format.setDecimals(Tbl_Tanimlar.field(QStringLiteral("MIKTAR_ONDALIK")).asInt());
}

QString TFrm_DataModule::Fis_No()
{
    const QString fisNo = QStringLiteral("FIS_NO");
    // Two cases share the seeding: TANIMLAR has no row at all, or its FIS_NO is null.
    if (Tbl_Tanimlar.isEmpty() || Tbl_Tanimlar.field(fisNo).isNull()) {
        Tbl_Tanimlar.edit(); // starts the row when TANIMLAR is empty
        // %.6d pads zero to six digits.
        Tbl_Tanimlar.field(fisNo).setValue(QString::asprintf("%.6d", 0));
        Tbl_Tanimlar.post();
    }
    // FIS_NO is only read here and never advanced; both lines compute the successor of the same
    // stored value.
    Sonraki_Fis_No = core::fisNoSonraki(Tbl_Tanimlar.field(fisNo).asString());
    return core::fisNoSonraki(Tbl_Tanimlar.field(fisNo).asString());
}

} // namespace data
