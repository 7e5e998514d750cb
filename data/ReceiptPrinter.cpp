/*
 * Prints booked receipts and opens the cash drawer through the till's receipt-printer profile.
 * printBooked checks the profile, reads the booked receipt and adds the payment. It then builds a
 * text job, or for a raster profile a job from an image drawn by the receipt report, and sends it.
 * A drawer opening is logged only after a successful send. The last booked receipt number is
 * remembered per database and till in a property of the shop's data module.
 */
#include "data/ReceiptPrinter.h"

#include "data/BookedReceipt.h"
#include "data/CompanyData.h"
#include "data/DatasetReportSource.h"
#include "data/DrawerLog.h"
#include "data/ReportCenter.h"
#include "data/ShopData.h"
#include "escpos/PrinterLink.h"
#include "escpos/ReceiptLayout.h"
#include "escpos/TestReceipt.h"
#include "report/Engine.h"
#include "report/ImageExporter.h"
#include "report/TableDataSource.h"

#include <QPainter>

namespace data {

namespace {

// What this run booked last is kept on the shop's data module, which lives
// as long as the run: a new run starts without it and reads the database.
const char* const LastReceipts = "vantiro.lastReceipts";

QString profileRefusal(const QString& problem)
{
    return QStringLiteral("Fiş yazıcısı ayarı hatalı: %1 Fiş yazdırılmadı; \"Ayarlar\" altındaki "
                          "\"Fiş Yazıcısı\" penceresinden düzeltiniz.")
        .arg(problem);
}

} // namespace

ReceiptPrinter::ReceiptPrinter(ShopData& shop, CompanyData& company)
    : m_shop(shop), m_company(company)
{
}

escpos::PrinterProfile ReceiptPrinter::profile(QString* problem) const
{
    // The profile is loaded again on each call, and a reading problem is reported through problem.
    return escpos::PrinterProfile::load(m_shop.till, problem);
}

bool ReceiptPrinter::isThermal() const
{
    return profile().isConfigured();
}

QString ReceiptPrinter::printBooked(const QString& number, const Payment& payment, bool openDrawer,
                                    const QString& user)
{
    QString problem;
    const escpos::PrinterProfile p = profile(&problem);
    // A faulty profile stops the print before any database read.
    if (!problem.isEmpty())
        return profileRefusal(problem);
    std::optional<BookedReceipt> booked = BookedReceipt::read(m_shop, m_company, number);
    if (!booked)
        return QStringLiteral("%1 numaralı fiş bulunamadı.").arg(number);
    // Received and change come from the caller, not from the booked record.
    booked->receipt.received = payment.received;
    booked->receipt.change = payment.change;

    // A drawer request on a profile without a drawer still prints, just without the pulse and
    // without an error.
    const bool pulse = openDrawer && p.hasDrawer();
    QByteArray job;
    if (p.isRaster()) {
        QString error;
        const QImage page = drawReportReceipt(*booked, p.dots, &error);
        if (page.isNull())
            return error;
        job = escpos::ReceiptLayout::rasterJob(page, p, pulse);
    } else {
        job = escpos::ReceiptLayout::textJob(booked->receipt, p, pulse);
    }
    const escpos::PrinterLink::Result sent = escpos::PrinterLink::send(p, job);
    if (!sent.ok)
        return sent.error;
    // Logged only after the printer took the job, together with the receipt number.
    if (pulse)
        DrawerLog(m_shop).record(user, number);
    return {};
}

QString ReceiptPrinter::openDrawer(const QString& user)
{
    QString problem;
    const escpos::PrinterProfile p = profile(&problem);
    if (!problem.isEmpty())
        return profileRefusal(problem);
    if (!p.isConfigured())
        return QStringLiteral("Bu kasa için fiş yazıcısı tanımlı değil: çekmece fiş yazıcısı "
                              "üzerinden açılır.");
    if (!p.hasDrawer())
        return QStringLiteral("Bu kasanın fiş yazıcısı ayarında çekmece tanımlı değil.");
    const escpos::PrinterLink::Result sent =
        escpos::PrinterLink::send(p, escpos::ReceiptLayout::drawerJob(p));
    if (!sent.ok)
        return sent.error;
    DrawerLog(m_shop).record(user);
    return {};
}

QString ReceiptPrinter::printTestReceipt(const escpos::PrinterProfile& profile)
{
    const escpos::PrinterLink::Result sent =
        escpos::PrinterLink::send(profile, escpos::TestReceipt::job(profile));
    // Success gives an empty text, as the other printing methods do.
    return sent.ok ? QString() : sent.error;
}

QImage ReceiptPrinter::drawReportReceipt(const BookedReceipt& booked, int dots,
                                         QString* error) const
{
    const QString path = ReportCenter::reportPath(ReportCenter::Report::Receipt);
    report::Engine engine;
    report::LoadError loadError;
    if (!engine.load(path, &loadError)) {
        *error = QStringLiteral("Fiş tanımı okunamadı: %1").arg(loadError.toString());
        return {};
    }
    engine.bind(QStringLiteral("Fr_Firma"),
                std::make_shared<DatasetReportSource>(m_company.companies));
    engine.bind(QStringLiteral("Fr_Rapor"), booked.rows);
    // Names listed in ReportCenter::ValueNames, in any case, come from the booked receipt; all
    // other names are left to the engine.
    engine.setVariableProvider([&booked](const QString& name) -> std::optional<QVariant> {
        if (ReportCenter::ValueNames.contains(name, Qt::CaseInsensitive))
            return booked.reportValue(name);
        return std::nullopt;
    });
    const report::LayoutResult laid = engine.prepare();
    if (!laid.ok()) {
        *error = QStringLiteral("Fiş hazırlanamadı: %1").arg(laid.error);
        return {};
    }
    if (laid.list.pageCount() == 0) {
        *error = QStringLiteral("Fiş tanımı bulunamadı: %1").arg(path);
        return {};
    }
    // The page as wide as the paper's dots; pages one under the other.
    const double dpi = dots / (laid.list.pages().front().width / 25400.0);
    QList<QImage> pages;
    int height = 0;
    for (int i = 0; i < laid.list.pageCount(); ++i) {
        pages << report::ImageExporter::render(laid.list, i, dpi);
        height += pages.last().height();
    }
    // The white fill covers any strip a rendered page leaves, since each page is drawn at its own
    // size.
    QImage all(dots, height, QImage::Format_RGB32);
    all.fill(Qt::white);
    QPainter painter(&all);
    int y = 0;
    for (const QImage& page : pages) {
        painter.drawImage(0, y, page);
        y += page.height();
    }
    painter.end();
    return all;
}

QString ReceiptPrinter::memoryKey() const
{
    // For database "SHOP" and till 3 the key is "SHOP#3", so tills and databases that share one
    // run keep separate numbers.
    return m_shop.connection.databaseName() + u'#' + QString::number(m_shop.till);
}

QString ReceiptPrinter::lastReceipt() const
{
    const QString remembered = m_shop.property(LastReceipts).toMap().value(memoryKey()).toString();
    // When nothing is remembered, as at the start of a run, this falls back to the database's last
    // booked number.
    return remembered.isEmpty() ? BookedReceipt::lastBookedNumber(m_shop) : remembered;
}

void ReceiptPrinter::setLastReceipt(const QString& number)
{
    // property() gives a copy of the map, so the map is changed and set back whole.
    QVariantMap numbers = m_shop.property(LastReceipts).toMap();
    numbers.insert(memoryKey(), number);
    m_shop.setProperty(LastReceipts, numbers);
}

} // namespace data
