#pragma once

#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "ui/NumberFormatItem.h"

#include <QObject>
#include <QString>

namespace data {

// The data database of the company chosen at login: its connection, the
// six transactions, the shared datasets and statements, the two shared
// number formats and the receipt numbering.
class TFrm_DataModule : public QObject
{
    Q_OBJECT
public:
    explicit TFrm_DataModule(QObject* parent = nullptr);
    ~TFrm_DataModule() override;

    // Closes the connection, points it at the file and opens it. Throws
    // db::Error when it cannot be opened.
    void connectTo(const QString& file, const QString& user, const QString& password);

    // Starts Tr_List, Tr_Tmp, Tr_Edit, Tr_Edit1, Tr_Tanim and Tr_Satis, in
    // that order, as the sale screen does when it is shown.
    void startTransactions();

    // Set the two shared formats from the current Tbl_Tanimlar row. A number
    // of places outside the format's range leaves it as it was.
    void Para_Ondalik();
    void Miktar_Ondalik();

    // The receipt number the open sale carries: the successor of FIS_NO,
    // also kept in Sonraki_Fis_No. A null FIS_NO is first set to "000000"
    // (posted, not committed), an empty TANIMLAR gets its row that way.
    QString Fis_No();

    db::Connection IBDatabase;

    db::Transaction Tr_List;
    db::Transaction Tr_Edit;
    db::Transaction Tr_Edit1;
    db::Transaction Tr_Tanim;
    db::Transaction Tr_Satis;
    db::Transaction Tr_Tmp;

    db::Dataset Tbl_Birim;
    db::Dataset Tbl_Stok_Grup;
    db::Dataset Tbl_Stok_Kart;
    db::Dataset Tbl_Tanimlar;
    db::Dataset Tbl_Islem;
    db::Dataset Tbl_Barkod;
    db::Dataset Tbl_KasaIslem;
    db::Dataset Tbl_Gelir;
    db::Dataset Tbl_Gider;
    db::Dataset Tbl_KasaHareket;
    db::Dataset Tbl_Rapor1;
    db::Dataset Tbl_Rapor2;
    db::Dataset Tbl_Rapor11;
    db::Query Tbl_Tmp;
    db::Query Tbl_Genel;

    ui::NumberFormatItem para_ondalik_format;
    ui::NumberFormatItem miktar_ondalik_format;

    QString Sonraki_Fis_No;

    static const QStringList StokColumns;
    static const QStringList IslemColumns;
    static const QStringList BarkodColumns;
    static const QStringList KasaColumns;
    static const QString IslemSelect;
    static const QString BarkodSelect;
};

} // namespace data
