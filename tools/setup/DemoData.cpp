/*
 * Fills an empty data database with a small shop, inside the caller's transaction, with dates
 * counted back from a given day. Categories and products take their IDs from generators before
 * they are inserted. The IDs are kept in lists parallel to the static arrays, so later rows can
 * refer to a product by its array position. Each sale goes through TMP_SATIS in a fixed order. The
 * basket lines are inserted, their TUTAR is summed into a KASA_HAREKET line, the rows are copied
 * into STOK_HAREKET, and the basket is emptied. Nothing is committed here.
 */
#include "tools/setup/DemoData.h"

#include "db/Query.h"

#include <QTime>
#include <QVariantMap>

namespace setup {

namespace {

// One row of the product table. Prices and the KDV rate are kept as decimal strings and passed to
// the database unchanged.
struct Product
{
    const char* name;
    // Must be a valid position in categories, because categoryIds.at() is looked up with it.
    int category; // index into categories
    // Index 1 marks a product sold by weight, which gets smaller stock limits in fill().
    int unit;     // index into units
    const char* purchase;
    const char* sale;
    const char* vat;
    // Inserted as MIKTAR of a GIRIS_CIKIS 1 movement dated twenty days before today.
    int receipt; // quantity of the first stock receipt; 0: no movements
};

// The order must match the product category indexes: categoryIds is built in this order, so index
// 0 gets the first generated ID.
const char* const categories[] = {
    "İçecek",    "Süt Ürünleri", "Temizlik",      "Atıştırmalık",
    "Şarküteri", "Kahvaltılık",  "Unlu Mamuller", "Temel Gıda",
};

// Stored in STOK.BIRIM by name, not by ID, so only the array index needs to stay stable.
const char* const units[] = {"Adet", "Kg", "Lt", "Paket"};

// Position matters: the barcode serial is position + 1, and sales, restocked and labelled refer to
// products by position. Adding an entry anywhere but the end changes those references.
const Product products[] = {
    {"Su 0,5 Lt", 0, 0, "2.50", "5.00", "10", 120},
    {"Su 1,5 Lt", 0, 0, "4.00", "8.00", "10", 60},
    {"Maden Suyu 200 ml", 0, 0, "3.00", "6.50", "20", 48},
    {"Kola 1 Lt", 0, 0, "18.00", "30.00", "20", 24},
    {"Gazoz 250 ml", 0, 0, "7.50", "12.50", "20", 24},
    {"Şalgam Suyu 1 Lt", 0, 0, "14.00", "22.00", "20", 12},
    {"Ayran 300 ml", 0, 0, "6.00", "10.00", "10", 40},
    {"Vişne Suyu 1 Lt", 0, 0, "20.00", "32.50", "20", 12},
    {"Ihlamur 20'li", 0, 3, "22.00", "34.90", "20", 10},
    {"Çay 1000 gr", 0, 3, "95.00", "139.90", "20", 20},
    {"Türk Kahvesi 100 gr", 0, 3, "32.00", "49.90", "20", 20},
    {"Süt 1 Lt", 1, 2, "17.00", "24.50", "10", 36},
    {"Yoğurt 1 Kg", 1, 0, "30.00", "44.90", "10", 20},
    {"Beyaz Peynir", 1, 1, "120.00", "185.00", "10", 10},
    {"Kaşar Peyniri", 1, 1, "160.00", "239.90", "10", 8},
    {"Tereyağı 250 gr", 1, 0, "55.00", "82.50", "10", 15},
    {"Kefir 500 ml", 1, 0, "15.00", "23.75", "10", 12},
    {"Lor Peyniri", 1, 1, "45.00", "69.90", "10", 5},
    {"Çamaşır Suyu 1 Lt", 2, 0, "12.00", "19.90", "20", 24},
    {"Bulaşık Deterjanı 750 ml", 2, 0, "28.00", "42.50", "20", 12},
    {"Sıvı Sabun 1,5 Lt", 2, 0, "35.00", "54.90", "20", 12},
    {"Tuvalet Kağıdı 12'li", 2, 3, "85.00", "129.90", "20", 10},
    {"Kağıt Havlu 6'lı", 2, 3, "60.00", "94.90", "20", 10},
    {"Yüzey Temizleyici", 2, 0, "30.00", "47.50", "20", 0},
    {"Toz Deterjan 4 Kg", 2, 0, "140.00", "214.90", "20", 6},
    {"Çikolatalı Gofret", 3, 0, "5.00", "8.50", "10", 48},
    {"Patates Cipsi", 3, 0, "15.00", "24.90", "10", 24},
    {"Fıstık 200 gr", 3, 3, "40.00", "64.90", "10", 12},
    {"Leblebi", 3, 1, "80.00", "129.00", "10", 5},
    {"Bisküvi", 3, 0, "8.00", "13.50", "10", 36},
    {"Sütlü Çikolata 80 gr", 3, 0, "18.00", "29.90", "10", 24},
    {"Kuru Üzüm", 3, 1, "90.00", "145.00", "10", 0},
    {"Ayçekirdeği", 3, 3, "20.00", "32.50", "10", 20},
    {"Sucuk", 4, 1, "280.00", "420.00", "10", 6},
    {"Dana Salam", 4, 1, "190.00", "289.90", "10", 4},
    {"Hindi Füme", 4, 1, "210.00", "319.90", "10", 3},
    {"Pastırma", 4, 1, "650.00", "949.00", "10", 0},
    {"Siyah Zeytin", 4, 1, "110.00", "169.90", "10", 10},
    {"Yeşil Zeytin", 4, 1, "95.00", "149.90", "10", 8},
    {"Bal 460 gr", 5, 0, "110.00", "169.90", "10", 10},
    {"Reçel Çilek 380 gr", 5, 0, "38.00", "57.50", "10", 12},
    {"Tahin 300 gr", 5, 0, "45.00", "69.90", "10", 8},
    {"Pekmez 700 gr", 5, 0, "55.00", "84.90", "10", 0},
    {"Yumurta 30'lu", 5, 3, "95.00", "139.90", "1", 15},
    {"Fındık Ezmesi", 5, 0, "60.00", "92.50", "10", 6},
    {"Ekmek", 6, 0, "7.00", "10.00", "1", 50},
    {"Simit", 6, 0, "6.00", "10.00", "1", 40},
    {"Poğaça", 6, 0, "8.00", "15.00", "1", 30},
    {"Açma", 6, 0, "8.00", "15.00", "1", 30},
    {"Galeta", 6, 3, "12.00", "19.90", "1", 0},
    {"Pirinç 1 Kg", 7, 3, "45.00", "69.90", "1", 20},
    {"Bulgur 1 Kg", 7, 3, "28.00", "42.90", "1", 20},
    {"Kırmızı Mercimek 1 Kg", 7, 3, "40.00", "59.90", "1", 15},
    {"İrmik 500 gr", 7, 3, "18.00", "27.50", "1", 10},
    {"Şeker 1 Kg", 7, 3, "30.00", "44.90", "1", 30},
    {"Un 2 Kg", 7, 3, "35.00", "52.50", "1", 20},
    {"Ayçiçek Yağı 1 Lt", 7, 2, "55.00", "79.90", "1", 24},
};

constexpr int productCount = int(std::size(products));

struct SaleLine
{
    // A position in products, or -1 for an unused slot, which fill() skips.
    int product;
    // Passed as a string. Weighed products use three decimals, such as "0.750".
    const char* quantity;
};

struct Sale
{
    // Subtracted from today, so 0 means the given day itself.
    int daysAgo;
    // Parsed with the format "HH:mm:ss", so it must have exactly that form.
    const char* time;
    int direction; // 2 sale, 1 customer return
    // Four fixed slots. Sales with fewer lines fill the rest with {-1, nullptr}.
    SaleLine lines[4];
};

// Receipt numbers 000001, 000002, ... in this order.
const Sale sales[] = {
    {5, "10:12:40", 2, {{45, "3"}, {11, "2"}, {25, "4"}, {9, "1"}}},
    {3, "17:45:05", 2, {{13, "0.750"}, {33, "0.500"}, {0, "6"}, {44, "1"}}},
    {1, "09:30:15", 2, {{46, "5"}, {6, "2"}, {29, "1"}, {-1, nullptr}}},
    {1, "11:02:51", 1, {{3, "1"}, {-1, nullptr}, {-1, nullptr}, {-1, nullptr}}},
    {0, "08:55:00", 2, {{12, "1"}, {50, "2"}, {54, "1"}, {18, "1"}}},
};

// Zero-padded, one-based receipt number six digits wide: index 0 gives "000001" and index 4 gives
// "000005".
QString receiptNumber(int index)
{
    return QStringLiteral("%1").arg(index + 1, 6, 10, QLatin1Char('0'));
}

// Gives every insert below the same short call shape. It returns whatever db::execSql returns.
qint64 exec(db::Transaction& tr, const QString& sql, const QVariantMap& params)
{
    return db::execSql(tr, sql, params);
}

} // namespace

// Needs at least twelve digit characters. Digits at even positions weigh 1 and odd ones weigh 3,
// and the check digit is (10 - sum % 10) % 10. For "869123400001", 23 + 3·11 = 56, which gives 4
// and "8691234000014". The outer % 10 turns 10 into 0 when the sum is a multiple of ten.
QString DemoData::ean13(const QString& twelveDigits)
{
    int sum = 0;
    for (int i = 0; i < 12; ++i) {
        const int digit = twelveDigits.at(i).digitValue();
        sum += (i % 2 == 0) ? digit : 3 * digit;
    }
    return twelveDigits + QString::number((10 - sum % 10) % 10);
}

// With five sales this is receiptNumber(4), "000005". It stays right when sales grows, because it
// is counted from the array.
QString DemoData::lastReceiptNumber()
{
    return receiptNumber(int(std::size(sales)) - 1);
}

// Needs the empty schema and an empty TMP_SATIS, since every sale sums and copies the whole table.
void DemoData::fill(db::Transaction& tr, const QDate& today, const QString& userName)
{
    QList<qint64> categoryIds;
    for (const char* name : categories) {
        // The generator value is read first so that products can point at it through categoryIds.
        const qint64 id =
            db::queryValue(
                tr, QStringLiteral("SELECT NEXT VALUE FOR GEN_KATEGORI_ID FROM RDB$DATABASE"))
                .toLongLong();
        exec(tr, QStringLiteral("INSERT INTO KATEGORI (ID, KATEGORI) VALUES (:ID, :KATEGORI)"),
             {{QStringLiteral("ID"), id}, {QStringLiteral("KATEGORI"), QString::fromUtf8(name)}});
        categoryIds.append(id);
    }
    // Nothing refers to units by ID, so the generator is called inline.
    for (const char* name : units)
        exec(tr,
             QStringLiteral(
                 "INSERT INTO BIRIM (ID, BIRIM) VALUES (NEXT VALUE FOR GEN_BIRIM_ID, :BIRIM)"),
             {{QStringLiteral("BIRIM"), QString::fromUtf8(name)}});

    // Products, and the opening stock receipt of those that have one.
    const QDate receiptDate = today.addDays(-20);
    // productIds[i] is the database ID of products[i]. Every later product reference goes through
    // it.
    QList<qint64> productIds;
    for (int i = 0; i < productCount; ++i) {
        const Product& p = products[i];
        const qint64 id =
            db::queryValue(tr,
                           QStringLiteral("SELECT NEXT VALUE FOR GEN_STOK_ID FROM RDB$DATABASE"))
                .toLongLong();
        productIds.append(id);
        // "8691234" followed by the five-digit serial makes twelve digits. For i = 0 that is
        // "869123400001", and ean13 appends its check digit.
        const QString barcode =
            ean13(QStringLiteral("8691234%1").arg(i + 1, 5, 10, QLatin1Char('0')));
        // Weighed products get MINIMUM 2 and MAKSIMUM 20. All others get 5 and 100.
        const bool weighed = p.unit == 1;
        exec(tr,
             QStringLiteral(
                 "INSERT INTO STOK (ID, STOK_ADI, BARKOD, BIRIM, ALIS_FIYAT, SATIS_FIYAT, KDV, "
                 "KATEGORI_ID, \"MINIMUM\", MAKSIMUM) VALUES (:ID, :STOK_ADI, :BARKOD, :BIRIM, "
                 ":ALIS_FIYAT, :SATIS_FIYAT, :KDV, :KATEGORI_ID, :MINIMUM, :MAKSIMUM)"),
             {{QStringLiteral("ID"), id},
              {QStringLiteral("STOK_ADI"), QString::fromUtf8(p.name)},
              {QStringLiteral("BARKOD"), barcode},
              {QStringLiteral("BIRIM"), QString::fromUtf8(units[p.unit])},
              {QStringLiteral("ALIS_FIYAT"), QString::fromLatin1(p.purchase)},
              {QStringLiteral("SATIS_FIYAT"), QString::fromLatin1(p.sale)},
              {QStringLiteral("KDV"), QString::fromLatin1(p.vat)},
              {QStringLiteral("KATEGORI_ID"), categoryIds.at(p.category)},
              {QStringLiteral("MINIMUM"), weighed ? 2 : 5},
              {QStringLiteral("MAKSIMUM"), weighed ? 20 : 100}});
        // A product with receipt 0 has no movements at all, so it starts with no stock.
        if (p.receipt == 0)
            continue;
        // Opening receipts are written at 09:00, twenty days ago, at the purchase price, with a
        // NULL KULLANICI.
        exec(tr,
             QStringLiteral(
                 "INSERT INTO STOK_HAREKET (ID, STOK_ID, MIKTAR, GIRIS_CIKIS, TARIH, SAAT, FIYAT, "
                 "EVRAK_NO, KULLANICI) VALUES (NEXT VALUE FOR GEN_STOK_HAREKET_ID, :STOK_ID, "
                 ":MIKTAR, 1, :TARIH, :SAAT, :FIYAT, :EVRAK_NO, NULL)"),
             {{QStringLiteral("STOK_ID"), id},
              {QStringLiteral("MIKTAR"), p.receipt},
              {QStringLiteral("TARIH"), receiptDate},
              {QStringLiteral("SAAT"), QTime(9, 0)},
              {QStringLiteral("FIYAT"), QString::fromLatin1(p.purchase)},
              {QStringLiteral("EVRAK_NO"), QStringLiteral("A-2001")}});
    }

    // A second delivery for a few fast movers, and spoiled goods written off.
    const int restocked[] = {0, 11, 45, 46};
    // Positions 0, 11, 45 and 46 each get 24 more units six days ago, under document A-2002.
    for (int i : restocked)
        exec(tr,
             QStringLiteral(
                 "INSERT INTO STOK_HAREKET (ID, STOK_ID, MIKTAR, GIRIS_CIKIS, TARIH, SAAT, FIYAT, "
                 "EVRAK_NO) VALUES (NEXT VALUE FOR GEN_STOK_HAREKET_ID, :STOK_ID, 24, 1, :TARIH, "
                 "'08:30:00', :FIYAT, 'A-2002')"),
             {{QStringLiteral("STOK_ID"), productIds.at(i)},
              {QStringLiteral("TARIH"), today.addDays(-6)},
              {QStringLiteral("FIYAT"), QString::fromLatin1(products[i].purchase)}});
    // Writes off two units of products[12] four days ago, as an outgoing movement (GIRIS_CIKIS 2)
    // under FİRE-01.
    exec(tr,
         QStringLiteral(
             "INSERT INTO STOK_HAREKET (ID, STOK_ID, MIKTAR, GIRIS_CIKIS, TARIH, SAAT, FIYAT, "
             "EVRAK_NO) VALUES (NEXT VALUE FOR GEN_STOK_HAREKET_ID, :STOK_ID, 2, 2, :TARIH, "
             "'19:00:00', :FIYAT, 'FİRE-01')"),
         {{QStringLiteral("STOK_ID"), productIds.at(12)},
          {QStringLiteral("TARIH"), today.addDays(-4)},
          {QStringLiteral("FIYAT"), QString::fromLatin1(products[12].purchase)}});

    // Cash lines entered by hand.
    struct CashLine
    {
        int daysAgo;
        // Picks which of GELIR or GIDER gets the amount. It is also written to GELIR_GIDER.
        int kind; // 1 income, 2 expense
        const char* amount;
        const char* text;
        // A-2001 and A-2002 repeat the EVRAK_NO of the stock receipts written above.
        const char* document;
    };
    // The 21-day line comes one day before the opening receipts, so capital is in the till before
    // the first payment.
    const CashLine cash[] = {
        {21, 1, "15000.00", "Açılış sermayesi", "K-001"},
        {20, 2, "6500.00", "Toptancı ödemesi", "A-2001"},
        {14, 2, "850.40", "Elektrik faturası", "E-4471"},
        {7, 2, "3000.00", "Dükkân kirası", "K-002"},
        {6, 2, "1200.00", "Toptancı ödemesi", "A-2002"},
        {2, 2, "250.00", "Nakliye ücreti", "K-003"},
    };
    // Each line fills only one of GELIR and GIDER and leaves the other NULL. The entry time is set
    // to 18:00 on that day.
    for (const CashLine& c : cash) {
        const QDate day = today.addDays(-c.daysAgo);
        exec(tr,
             QStringLiteral(
                 "INSERT INTO KASA_HAREKET (ID, TARIH, EVRAK_NO, GELIR, GIDER, ACIKLAMA, "
                 "GELIR_GIDER, GIRIS_USER, GIRIS_TARIH) VALUES (NEXT VALUE FOR "
                 "GEN_KASA_HAREKET_ID, :TARIH, :EVRAK_NO, :GELIR, :GIDER, :ACIKLAMA, :GELIR_GIDER, "
                 ":GIRIS_USER, :GIRIS_TARIH)"),
             {{QStringLiteral("TARIH"), day},
              {QStringLiteral("EVRAK_NO"), QString::fromUtf8(c.document)},
              {QStringLiteral("GELIR"),
               c.kind == 1 ? QVariant(QString::fromLatin1(c.amount)) : QVariant()},
              {QStringLiteral("GIDER"),
               c.kind == 2 ? QVariant(QString::fromLatin1(c.amount)) : QVariant()},
              {QStringLiteral("ACIKLAMA"), QString::fromUtf8(c.text)},
              {QStringLiteral("GELIR_GIDER"), c.kind},
              {QStringLiteral("GIRIS_USER"), userName},
              {QStringLiteral("GIRIS_TARIH"), QDateTime(day, QTime(18, 0))}});
    }

    // Sales rung up at the till: basket lines, then the cash line, the copy
    // into the movements and the emptied basket, as a completed sale does.
    for (int s = 0; s < int(std::size(sales)); ++s) {
        const Sale& sale = sales[s];
        const QDate day = today.addDays(-sale.daysAgo);
        const QTime time =
            QTime::fromString(QString::fromLatin1(sale.time), QStringLiteral("HH:mm:ss"));
        // Sale s gets receipt s + 1, which keeps the numbers in array order, as the comment on
        // sales requires.
        const QString receipt = receiptNumber(s);
        for (const SaleLine& line : sale.lines) {
            // Skips unused slots. Sale 3, the return, has a single line.
            if (line.product < 0)
                continue;
            // Every line is priced at the product's sale price. GIRIS_CIKIS takes the sale's
            // direction, so a return is written as 1.
            exec(tr,
                 QStringLiteral(
                     "INSERT INTO TMP_SATIS (ID, STOK_ID, TARIH, SAAT, MIKTAR, FIYAT, EVRAK_NO, "
                     "GIRIS_CIKIS, KULLANICI) VALUES (NEXT VALUE FOR GEN_TMP_SATIS_ID, :STOK_ID, "
                     ":TARIH, :SAAT, :MIKTAR, :FIYAT, :EVRAK_NO, :GIRIS_CIKIS, :KULLANICI)"),
                 {{QStringLiteral("STOK_ID"), productIds.at(line.product)},
                  {QStringLiteral("TARIH"), day},
                  {QStringLiteral("SAAT"), time},
                  {QStringLiteral("MIKTAR"), QString::fromLatin1(line.quantity)},
                  {QStringLiteral("FIYAT"), QString::fromLatin1(products[line.product].sale)},
                  {QStringLiteral("EVRAK_NO"), receipt},
                  {QStringLiteral("GIRIS_CIKIS"), sale.direction},
                  {QStringLiteral("KULLANICI"), userName}});
        }
        // Sums every TMP_SATIS row. That equals this receipt's total only because the table is
        // emptied at the end of each sale.
        const QVariant total =
            db::queryValue(tr, QStringLiteral("SELECT SUM(TUTAR) FROM TMP_SATIS"));
        // A sale books the total as GELIR with GELIR_GIDER 1. A return books it as GIDER with
        // GELIR_GIDER 2 and a different ACIKLAMA.
        const bool isSale = sale.direction == 2;
        exec(
            tr,
            QStringLiteral(
                "INSERT INTO KASA_HAREKET (ID, TARIH, EVRAK_NO, ISLEM_YERI, GELIR, GIDER, "
                "ACIKLAMA, "
                "GELIR_GIDER, GIRIS_USER, GIRIS_TARIH) VALUES (NEXT VALUE FOR GEN_KASA_HAREKET_ID, "
                ":TARIH, :EVRAK_NO, 2, :GELIR, :GIDER, :ACIKLAMA, :GELIR_GIDER, :GIRIS_USER, "
                ":GIRIS_TARIH)"),
            {{QStringLiteral("TARIH"), day},
             {QStringLiteral("EVRAK_NO"), receipt},
             {QStringLiteral("GELIR"), isSale ? total : QVariant()},
             {QStringLiteral("GIDER"), isSale ? QVariant() : total},
             {QStringLiteral("ACIKLAMA"),
              isSale ? QStringLiteral("VANTIRO") : QStringLiteral("VANTIRO (İADE)")},
             {QStringLiteral("GELIR_GIDER"), isSale ? 1 : 2},
             {QStringLiteral("GIRIS_USER"), userName},
             {QStringLiteral("GIRIS_TARIH"), QDateTime(day, time)}});
        // Copies the basket into the stock movements with its TUTAR and direction. It must come
        // before the delete below.
        exec(
            tr,
            QStringLiteral(
                "INSERT INTO STOK_HAREKET "
                "(STOK_ID,TARIH,SAAT,MIKTAR,TUTAR,FIYAT,EVRAK_NO,GIRIS_CIKIS,ISLEM_YERI,KULLANICI) "
                "SELECT "
                "STOK_ID,TARIH,SAAT,MIKTAR,TUTAR,FIYAT,EVRAK_NO,GIRIS_CIKIS,ISLEM_YERI,KULLANICI "
                "FROM TMP_SATIS"),
            {});
        // Empties the basket, so the next sale's sum and copy see only that sale's lines.
        exec(tr, QStringLiteral("DELETE FROM TMP_SATIS"), {});
    }
    // Cheese and sausage are sold by weight: quantities with 3 decimals.
    exec(tr, QStringLiteral("UPDATE TANIMLAR SET FIS_NO = :FIS_NO, MIKTAR_ONDALIK = 3"),
         {{QStringLiteral("FIS_NO"), lastReceiptNumber()}});

    // Two products waiting in the label queue.
    const int labelled[] = {9, 40};
    // Each queued label is for products[9] and products[40], with BASIM_ADEDI 3 and OZELALAN1
    // "Kampanya".
    for (int i : labelled)
        exec(tr,
             QStringLiteral(
                 "INSERT INTO BARKOD (ID, STOK_KART_ID, BASIM_ADEDI, OZELALAN1) VALUES (NEXT VALUE "
                 "FOR GEN_BARKOD_ID, :STOK_KART_ID, 3, :OZELALAN1)"),
             {{QStringLiteral("STOK_KART_ID"), productIds.at(i)},
              {QStringLiteral("OZELALAN1"), QStringLiteral("Kampanya")}});
}

} // namespace setup
