/*
 * Rebuilds a booked till receipt (ISLEM_YERI = 2) from its stock movements and its cash entry.
 * read runs both queries in one read-only transaction, filling an escpos::Receipt and, side by
 * side, a TableDataSource of the raw line rows; the header comes from the company set's current
 * row. lastBookedNumber gives the newest receipt number, and reportValue serves the cashier and
 * payment fields a report asks for by name.
 */
#include "data/BookedReceipt.h"

#include "data/CompanyData.h"
#include "data/ShopData.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "report/TableDataSource.h"

namespace data {

namespace {

// The left join keeps lines whose product row is gone, with null name, unit and barcode; ordering
// by ID keeps posting order.
const QString LinesSelect = QStringLiteral(
    "SELECT h.EVRAK_NO, h.TARIH, h.SAAT, h.STOK_ID, s.STOK_ADI, s.BIRIM, s.BARKOD, h.MIKTAR, "
    "h.FIYAT, h.TUTAR, h.GIRIS_CIKIS, h.KULLANICI FROM STOK_HAREKET h LEFT JOIN STOK s ON "
    "s.ID = h.STOK_ID WHERE h.EVRAK_NO = :NO AND h.ISLEM_YERI = 2 ORDER BY h.ID");
// Only the newest cash row for the number counts.
const QString CashSelect =
    QStringLiteral("SELECT FIRST 1 GELIR, GIDER, GELIR_GIDER, GIRIS_USER FROM KASA_HAREKET "
                   "WHERE EVRAK_NO = :NO AND ISLEM_YERI = 2 ORDER BY ID DESC");
const QString LastSelect = QStringLiteral(
    "SELECT FIRST 1 EVRAK_NO FROM KASA_HAREKET WHERE ISLEM_YERI = 2 ORDER BY ID DESC");

// Must match the column names of LinesSelect, since each row is read back by these names in this
// order.
const QStringList RowColumns = {
    QStringLiteral("EVRAK_NO"), QStringLiteral("TARIH"),       QStringLiteral("SAAT"),
    QStringLiteral("STOK_ID"),  QStringLiteral("STOK_ADI"),    QStringLiteral("BIRIM"),
    QStringLiteral("BARKOD"),   QStringLiteral("MIKTAR"),      QStringLiteral("FIYAT"),
    QStringLiteral("TUTAR"),    QStringLiteral("GIRIS_CIKIS"), QStringLiteral("KULLANICI")};

QString companyText(CompanyData& company, const char* column)
{
    return company.companies.field(QString::fromLatin1(column)).asString().trimmed();
}

// The header as the report receipt prints it: the name; the address
// lines; district and city; tax office and number.
void readCompany(CompanyData& company, escpos::Receipt& r)
{
    // Without an open company set or a current row the header stays empty.
    if (!company.companies.isActive() || company.companies.currentIndex() < 0)
        return;
    r.companyName = companyText(company, "UNVANI");
    r.companyLines << companyText(company, "ADRES_1") << companyText(company, "ADRES_2");
    const QString ilce = companyText(company, "ILCE");
    const QString il = companyText(company, "IL");
    // With ILCE "A" and IL "B" the line is "A / B"; when one is empty the other stands alone, and
    // with both empty an empty line is still added.
    r.companyLines << (ilce.isEmpty() || il.isEmpty() ? ilce + il
                                                      : ilce + QStringLiteral(" / ") + il);
    const QString office = companyText(company, "VERGI_DAIRESI");
    const QString number = companyText(company, "VERGI_NO");
    if (!office.isEmpty() || !number.isEmpty())
        r.companyLines << QStringLiteral("%1 V.D. %2").arg(office, number).trimmed();
    const QByteArray logo = company.companies.field(QStringLiteral("FIRMA_LOGO")).asBytes();
    if (!logo.isEmpty())
        r.logo = QImage::fromData(logo);
}

} // namespace

std::optional<BookedReceipt> BookedReceipt::read(ShopData& shop, CompanyData& company,
                                                 const QString& number)
{
    // An empty number is not looked up.
    if (number.isEmpty())
        return std::nullopt;
    BookedReceipt b;
    escpos::Receipt& r = b.receipt;
    b.rows = std::make_shared<report::TableDataSource>(RowColumns);
    r.number = number;

    db::Transaction tr(shop.connection);
    tr.setReadOnly(true);
    tr.start();
    // Rolls the read-only transaction back on every way out of read, early returns and exceptions
    // included.
    struct Ending
    {
        db::Transaction& tr;
        ~Ending()
        {
            if (tr.isActive())
                tr.rollback();
        }
    } ending{tr};

    db::Query lines(tr, LinesSelect);
    lines.setParam(QStringLiteral("NO"), number);
    core::Decimal sum(0, 2);
    QString stampedUser;
    for (lines.execute(); !lines.eof(); lines.next()) {
        escpos::Receipt::Line l;
        l.name = lines.field(QStringLiteral("STOK_ADI")).asString();
        l.quantity = lines.field(QStringLiteral("MIKTAR")).asDecimal();
        l.unit = lines.field(QStringLiteral("BIRIM")).asString();
        l.price = lines.field(QStringLiteral("FIYAT")).asDecimal();
        l.amount = lines.field(QStringLiteral("TUTAR")).asDecimal();
        sum += l.amount;
        // Date, time, return flag and user are taken from the first line only.
        if (r.lines.isEmpty()) {
            r.date = lines.field(QStringLiteral("TARIH")).asDate();
            r.time = lines.field(QStringLiteral("SAAT")).asTime();
            r.isReturn = lines.field(QStringLiteral("GIRIS_CIKIS")).asInt() == 1;
            stampedUser = lines.field(QStringLiteral("KULLANICI")).asString();
        }
        r.lines << l;
        QVariantList row;
        for (const QString& c : RowColumns)
            row << lines.field(c).variant();
        b.rows->addRow(row);
    }
    // The line query is closed before the cash query runs in the same transaction.
    lines.close();

    db::Query cash(tr, CashSelect);
    cash.setParam(QStringLiteral("NO"), number);
    cash.execute();
    const bool hasCash = !cash.eof();
    // Neither lines nor a cash row: the number names no booked receipt.
    if (!hasCash && r.lines.isEmpty())
        return std::nullopt;
    // The line sum is the total only when no cash row exists.
    r.total = sum.rescaled(2);
    if (hasCash) {
        // GELIR_GIDER 2 reads the amount from GIDER, any other value from GELIR.
        const bool expense = cash.field(QStringLiteral("GELIR_GIDER")).asInt() == 2;
        const core::Decimal amount =
            cash.field(expense ? QStringLiteral("GIDER") : QStringLiteral("GELIR")).asDecimal();
        // A receipt with lines keeps the return flag of its first line; without lines it is taken
        // from the cash direction.
        if (r.lines.isEmpty())
            r.isReturn = expense;
        // What the drawer took (or gave back) is the sale's total.
        r.total = amount.rescaled(2);
        r.tenders << escpos::Receipt::Tender{QStringLiteral("Nakit"), r.total};
        r.cashier = cash.field(QStringLiteral("GIRIS_USER")).asString();
    }
    cash.close();
    // Falls back to the user stamped on the first line when the cash row names nobody or is
    // missing.
    if (r.cashier.isEmpty())
        r.cashier = stampedUser;
    readCompany(company, r);
    r.footer << QStringLiteral("Teşekkür ederiz");
    return b;
}

QString BookedReceipt::lastBookedNumber(ShopData& shop)
{
    db::Transaction tr(shop.connection);
    tr.setReadOnly(true);
    tr.start();
    const QString number = db::queryValue(tr, LastSelect).toString();
    // Nothing was written, so committing only ends the read.
    tr.commit();
    return number;
}

QVariant BookedReceipt::reportValue(const QString& name) const
{
    // Names are matched case-insensitively; received and change give a null QVariant while unset,
    // and read never sets them.
    if (name.compare(QLatin1String("Kasiyer"), Qt::CaseInsensitive) == 0)
        return receipt.cashier;
    if (name.compare(QLatin1String("Alinan"), Qt::CaseInsensitive) == 0)
        return receipt.received ? QVariant::fromValue(*receipt.received) : QVariant();
    if (name.compare(QLatin1String("Para_Ustu"), Qt::CaseInsensitive) == 0)
        return receipt.change ? QVariant::fromValue(*receipt.change) : QVariant();
    return {};
}

} // namespace data
