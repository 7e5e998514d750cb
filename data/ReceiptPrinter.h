#pragma once

#include "core/Decimal.h"
#include "escpos/PrinterProfile.h"

#include <QImage>
#include <QString>
#include <optional>

namespace data {

struct BookedReceipt;
class CompanyData;
class ShopData;

// The till's thermal receipt printer: the booked receipt in text or as a
// picture, the cash drawer, the Turkish test receipt. Everything it sends
// is over within escpos::PrinterLink::Timeout; a fault comes back as one
// Turkish message and nothing else is undone (the sale stays booked and
// can be printed again).
//
// The profile is this till's (ShopData::till) in Ayarlar/Fis_Yazici.ini,
// read at every command, so a profile saved in "Fiş Yazıcısı" applies
// from the next receipt.
class ReceiptPrinter
{
public:
    struct Payment
    {
        std::optional<core::Decimal> received;
        std::optional<core::Decimal> change;
    };

    ReceiptPrinter(ShopData& shop, CompanyData& company);

    // This till's profile; a value the file holds wrongly is named in
    // `problem` (and the till does not print until it is mended).
    escpos::PrinterProfile profile(QString* problem = nullptr) const;
    // Whether this till prints its receipts on a thermal printer (else
    // through the report engine).
    bool isThermal() const;

    // Prints booked receipt `number` with the payment as far as it is
    // known, and opens the drawer when asked and the profile has one; an
    // opening is logged (DrawerLog) under `user`. Returns the message to
    // show, empty when printed. Throws db::Error when the database refuses
    // to read the sale or to log the opening.
    QString printBooked(const QString& number, const Payment& payment, bool openDrawer,
                        const QString& user);
    // "Çekmeceyi Aç": the pulse alone, logged without a receipt number.
    QString openDrawer(const QString& user);
    // "Türkçe Test Fişi" on the given profile (saved or not).
    static QString printTestReceipt(const escpos::PrinterProfile& profile);

    // The report receipt (Rapor/Satis_Fisi.fr3) of a booked sale drawn at
    // `dots` across, for a printer in raster mode. A null image with the
    // reason in `error` when the definition cannot be read or laid out.
    QImage drawReportReceipt(const BookedReceipt& booked, int dots, QString* error) const;

    // The receipt number of the last sale this run of the program booked at
    // this till in this database; before the run's first, the last sale
    // booked in the database (by any till: the movements do not say which).
    QString lastReceipt() const;
    void setLastReceipt(const QString& number);

private:
    QString memoryKey() const;

    ShopData& m_shop;
    CompanyData& m_company;
};

} // namespace data
