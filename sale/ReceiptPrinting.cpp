/*
 * Builds a fresh data::ReceiptPrinter from the shop and company modules for each call.
 * saleBooked() records the receipt number first and prints only on a thermal till. reprintLast()
 * reads that number back and either prints it on the thermal printer again, or loads the booked
 * lines into the report receipt. Each printer error returned as text becomes a warning over the
 * calling window.
 */
#include "sale/ReceiptPrinting.h"

#include "data/BookedReceipt.h"
#include "data/DataModules.h"
#include "report-ui/ReportRunner.h"
#include "report/TableDataSource.h"
#include "ui/Prompts.h"

namespace sale {

namespace {

data::ReceiptPrinter printer()
{
    return data::ReceiptPrinter(data::shop(), data::company());
}

void warn(QWidget* parent, const QString& text)
{
    ui::Prompts::warning(parent, QStringLiteral("Uyarı"), text);
}

} // namespace

void ReceiptPrinting::saleBooked(QWidget* parent, const QString& number,
                                 const data::ReceiptPrinter::Payment& payment, bool cashPart)
{
    data::ReceiptPrinter p = printer();
    // Recorded before the thermal check, so "Son Fişi Yazdır" finds the number on every till.
    p.setLastReceipt(number);
    if (!p.isThermal())
        return;
    const QString error = p.printBooked(number, payment, cashPart, data::company().userFullName());
    if (!error.isEmpty())
        warn(parent, error + QStringLiteral(" Satış kaydedildi; yazıcı hazır olunca \"Son Fişi "
                                            "Yazdır\" ile yazdırabilirsiniz."));
}

void ReceiptPrinting::reprintLast(QWidget* parent)
{
    data::ReceiptPrinter p = printer();
    const QString number = p.lastReceipt();
    // No receipt has been recorded at this till yet, so there is nothing to print.
    if (number.isEmpty()) {
        ui::Prompts::information(parent, QStringLiteral("Bilgi"),
                                 QStringLiteral("Yazdırılacak fiş bulunamadı !"));
        return;
    }
    if (p.isThermal()) {
        // Passes an empty payment and cashPart false, unlike the call made at sale time.
        const QString error = p.printBooked(number, {}, false, data::company().userFullName());
        if (!error.isEmpty())
            warn(parent, error);
        return;
    }
    const std::optional<data::BookedReceipt> booked =
        data::BookedReceipt::read(data::shop(), data::company(), number);
    // The recorded number no longer reads back as a booked receipt.
    if (!booked) {
        warn(parent, QStringLiteral("%1 numaralı fiş bulunamadı.").arg(number));
        return;
    }
    // The report receipt, on the booked lines instead of the open basket.
    auto& rapor = data::reports();
    rapor.bind(QStringLiteral("Fr_Firma"), data::company().companies);
    rapor.engine.bind(QStringLiteral("Fr_Rapor"), booked->rows);
    // Cleared first, so the three values below are the only report values set for this receipt.
    rapor.clearValues();
    for (const QString& name :
         {QStringLiteral("Kasiyer"), QStringLiteral("Alinan"), QStringLiteral("Para_Ustu")})
        rapor.setValue(name, booked->reportValue(name));
    report_ui::ReportRunner::showReport(parent, rapor,
                                        rapor.reportPath(data::ReportCenter::Report::Receipt));
}

bool ReceiptPrinting::mayOpenDrawer()
{
    // Administrators always may; other users may only when the printer profile allows cashiers to.
    return data::isAdministrator() || printer().profile().cashiersOpenDrawer;
}

void ReceiptPrinting::openDrawer(QWidget* parent)
{
    if (!ui::Prompts::checkAccess(parent, mayOpenDrawer()))
        return;
    const QString error = printer().openDrawer(data::company().userFullName());
    if (!error.isEmpty())
        warn(parent, error);
}

} // namespace sale
