#pragma once

#include "core/Decimal.h"

#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>

namespace db {
class Transaction;
}

// What the sales of a till that keeps being killed must have left in the
// shop's database, kept from the events the till reported (see
// SaleKillWorker), and the comparison of the database with it after each
// kill. A kill may cut off one step at most: the line being scanned or the
// sale being completed is stored whole or not at all; everything the till
// reported is stored; nothing else changes.
class SaleLedger
{
public:
    struct Line
    {
        qint64 id = 0; // TMP_SATIS.ID while in the basket
        qint64 product = 0;
        core::Decimal quantity;
        core::Decimal amount;
    };
    // Where a kill landed, by the last thing the till reported before it.
    enum class Phase
    {
        Attach,  // logging in, opening the databases and the screen
        Scan,    // scanning a line
        Booking, // completing a sale
        Idle     // between steps or pausing
    };

    // The products the till scans (barcode and key) and their stock before
    // the first sale.
    SaleLedger(QMap<QString, qint64> productsByBarcode, QMap<qint64, core::Decimal> opening);

    // A new till process starts: it shows the basket the last one left.
    void beginRun();
    // One event line of the till. Returns what contradicts the ledger.
    QStringList apply(const QString& line);
    Phase phase() const { return m_phase; }

    // Compares the database (read in tr) with the ledger and returns every
    // difference. The ledger then takes on the database's state, with the
    // step a kill cut off settled either way, so that a fault is reported
    // once and the run goes on.
    QStringList check(db::Transaction& tr);

    int bookedSales() const { return static_cast<int>(m_sales.size()); }
    int scannedLines() const { return m_scannedLines; }
    // Of the steps a kill cut off, how many were stored all the same (the
    // kill came after the commit) and how many were not.
    struct CutOff
    {
        int stored = 0;
        int lost = 0;
    };
    CutOff cutOffScans() const { return m_cutOffScans; }
    CutOff cutOffSales() const { return m_cutOffSales; }

private:
    QMap<QString, qint64> m_products;
    QMap<qint64, core::Decimal> m_opening;
    // Booked sales by receipt number (the number as stored, "000001").
    QMap<QString, QList<Line>> m_sales;
    // The open basket, as shown.
    QList<Line> m_basket;
    QString m_lastBooked;
    Phase m_phase = Phase::Attach;
    qint64 m_scanning = 0; // the product of the scan in progress
    QString m_bookingNumber;
    int m_scannedLines = 0;
    CutOff m_cutOffScans;
    CutOff m_cutOffSales;
};
