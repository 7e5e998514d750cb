#pragma once

#include "data/ReceiptPrinter.h"

#include <QString>

class QWidget;

namespace sale {

// The till's paper after a sale, and the two ribbon commands that go with
// the receipt printer: "Son Fişi Yazdır" and "Çekmeceyi Aç". The choice of
// printer is made here: a till with a thermal printer profile prints on it
// (escpos, through data::ReceiptPrinter); any other prints the report
// receipt (Rapor/Satis_Fisi.fr3) through the report engine.
//
// A printer fault is one Turkish message over the window that asked; the
// sale stays booked as it was and "Son Fişi Yazdır" prints it once the
// printer is back.
class ReceiptPrinting
{
public:
    // Runs once after a sale has been booked under `number` (the payment
    // dialog's completion), with the amount handed over and the change
    // when the cashier typed one. On a thermal printer: the booked receipt,
    // and the drawer opened when money moved through it (`cashPart`). On a
    // till without one nothing is printed here: the report receipt stays
    // the payment dialog's "Yazdır", as before.
    static void saleBooked(QWidget* parent, const QString& number,
                           const data::ReceiptPrinter::Payment& payment, bool cashPart);

    // "Son Fişi Yazdır": the last sale booked at this till, as booked, on
    // the thermal printer or in the report receipt's preview.
    static void reprintLast(QWidget* parent);

    // "Çekmeceyi Aç": the drawer's pulse alone, logged. For administrators,
    // and for every cashier when the till's profile allows it.
    static void openDrawer(QWidget* parent);
    static bool mayOpenDrawer();
};

} // namespace sale
