#pragma once

#include "core/Decimal.h"

#include <QDate>
#include <QImage>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTime>
#include <optional>

namespace escpos {

// What one receipt says, as booked: the company's header, the lines, the
// totals, how it was paid and the footer. Filled from the database by the
// data layer (data::BookedReceipt) and laid out for a printer's width by
// ReceiptLayout, so that a reprint says exactly what the first print said.
struct Receipt
{
    struct Line
    {
        QString name;
        core::Decimal quantity;
        QString unit; // may be empty
        core::Decimal price;
        core::Decimal amount;
    };
    // One way the customer paid (or was paid back): "Nakit", "Kredi Kartı"...
    struct Tender
    {
        QString name;
        core::Decimal amount;
    };
    // One KDV rate of the sale: the base and the tax in it.
    struct Tax
    {
        core::Decimal rate; // percent
        core::Decimal base;
        core::Decimal tax;
    };

    // Header: the company's name, then its address and tax lines, and its
    // logo (null when it has none).
    QString companyName;
    QStringList companyLines;
    QImage logo;

    bool isReturn = false; // "İADE FİŞİ" instead of "SATIŞ FİŞİ"
    QString number;        // the booked receipt number
    QDate date;
    QTime time;

    QList<Line> lines;
    core::Decimal total;
    QList<Tender> tenders;
    // The amount handed over and the change, when the cashier typed one.
    std::optional<core::Decimal> received;
    std::optional<core::Decimal> change;
    QList<Tax> taxes; // empty: no KDV block

    QString cashier;
    QStringList footer;
};

} // namespace escpos
