#pragma once

#include "core/Decimal.h"
#include "db/Dataset.h"
#include "tests/support/TillFixture.h"

#include <QDate>
#include <QDateTime>
#include <QProcess>
#include <QTest>
#include <QTime>

// A till (clock at 15.03.2024 14:30:05, the fixture's four products) with
// a few days of stock movements by three cashiers, one of them with an
// apostrophe in the name, and a manual stock receipt among them:
//
//  #  day    time      doc  product qty  dir  origin  user          amount
//  1  13.03  23:59:59  S0   Elma      1  out  till    Ayşe Yılmaz     2.50
//  2  14.03  09:00:00  S1   Elma      4  out  till    Ayşe Yılmaz    10.00
//  3  14.03  23:59:59  S2   Süt       2  out  till    Ali O'Brien    25.50
//  4  15.03  00:00:00  S3   Peynir    1  out  till    Ali O'Brien  1234.50
//  5  15.03  10:15:00  S4   Süt       1  in   till    Ayşe Yılmaz    12.75  (return)
//  6  15.03  11:00:00  S5   Ekmek     3  out  till    Ayşe Yılmaz    15.00
//  7  15.03  12:00:00  G1   Elma    100  in   manual  (none)        250.00  (stock receipt)
//  8  15.03  13:00:00  S6   Elma      2  in   till    Canan Öz        5.00  (return)
//  9  15.03  14:30:05  S7   Elma      2  out  till    Ali O'Brien     5.00  (the clock's moment)
// 10  15.03  14:30:06  S8   Ekmek     1  out  till    Ayşe Yılmaz     5.00  (a second later)
//
// Purchase prices: Elma 1.50, Süt 9.00, Ekmek 3.00, Peynir 900.00. The
// users are in the company database with these full names; "Ali O" sold
// nothing.
class SalesFixture : public TillFixture
{
public:
    using Database = TillFixture::Database;

    static QString ayse() { return QStringLiteral("Ayşe Yılmaz"); }
    static QString ali() { return QStringLiteral("Ali O'Brien"); }
    static QString canan() { return QStringLiteral("Canan Öz"); }

    SalesFixture()
    {
        if (!isValid())
            return;
        for (const QString& name : {ayse(), ali(), canan(), QStringLiteral("Ali O")})
            addUser(name, QStringLiteral("False"));
        const std::pair<const char*, const char*> costs[] = {
            {"Elma", "1.5"}, {"Süt", "9"}, {"Ekmek", "3"}, {"Peynir", "900"}};
        for (const auto& [name, cost] : costs)
            exec(Database::Data,
                 QStringLiteral("UPDATE STOK SET ALIS_FIYAT = :C WHERE STOK_ADI = :N"),
                 {{QStringLiteral("C"), QString::fromLatin1(cost)},
                  {QStringLiteral("N"), QString::fromUtf8(name)}});
        struct Line
        {
            const char* day;
            const char* time;
            const char* doc;
            const char* product;
            int quantity;
            int direction;
            int origin;
            QString user;
        };
        const Line lines[] = {
            {"2024-03-13", "23:59:59", "S0", "Elma", 1, 2, 2, ayse()},
            {"2024-03-14", "09:00:00", "S1", "Elma", 4, 2, 2, ayse()},
            {"2024-03-14", "23:59:59", "S2", "Süt", 2, 2, 2, ali()},
            {"2024-03-15", "00:00:00", "S3", "Peynir", 1, 2, 2, ali()},
            {"2024-03-15", "10:15:00", "S4", "Süt", 1, 1, 2, ayse()},
            {"2024-03-15", "11:00:00", "S5", "Ekmek", 3, 2, 2, ayse()},
            {"2024-03-15", "12:00:00", "G1", "Elma", 100, 1, 1, QString()},
            {"2024-03-15", "13:00:00", "S6", "Elma", 2, 1, 2, canan()},
            {"2024-03-15", "14:30:05", "S7", "Elma", 2, 2, 2, ali()},
            {"2024-03-15", "14:30:06", "S8", "Ekmek", 1, 2, 2, ayse()},
        };
        for (const Line& l : lines) {
            // As the till writes them: the price of the product, the amounts
            // derived by the database.
            exec(Database::Data,
                 QStringLiteral(
                     "INSERT INTO STOK_HAREKET (ID, STOK_ID, MIKTAR, GIRIS_CIKIS, TARIH, SAAT, "
                     "FIYAT, EVRAK_NO, ISLEM_YERI, KULLANICI) SELECT NEXT VALUE FOR "
                     "GEN_STOK_HAREKET_ID, ID, :Q, :D, :T, :S, SATIS_FIYAT, :E, :O, :U FROM STOK "
                     "WHERE STOK_ADI = :N"),
                 {{QStringLiteral("Q"), l.quantity},
                  {QStringLiteral("D"), l.direction},
                  {QStringLiteral("T"), QDate::fromString(QString::fromLatin1(l.day), Qt::ISODate)},
                  {QStringLiteral("S"), QTime::fromString(QString::fromLatin1(l.time))},
                  {QStringLiteral("E"), QString::fromLatin1(l.doc)},
                  {QStringLiteral("O"), l.origin},
                  {QStringLiteral("U"), l.user.isEmpty() ? QVariant() : QVariant(l.user)},
                  {QStringLiteral("N"), QString::fromUtf8(l.product)}});
        }
    }

    static QDateTime at(int day, const char* time)
    {
        return QDateTime(QDate(2024, 3, day), QTime::fromString(QString::fromLatin1(time)));
    }

    // The dataset's rows, each as the named columns' values in text
    // (decimals with a point and their places trimmed, days as dd.MM).
    static QStringList rowsOf(db::Dataset& ds, const QStringList& columns)
    {
        QStringList out;
        ds.fetchAll();
        for (int row = 0; row < ds.recordCount(); ++row) {
            QStringList cells;
            for (const QString& c : columns) {
                const int i = ds.fieldIndex(c);
                if (i < 0)
                    return {QStringLiteral("no column ") + c};
                cells << text(ds.valueAt(row, i));
            }
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    static QString text(const QVariant& v)
    {
        if (v.isNull() || !v.isValid())
            return {};
        if (v.canConvert<core::Decimal>() && v.metaType() == QMetaType::fromType<core::Decimal>()) {
            QString s = v.value<core::Decimal>().toString();
            if (s.contains(QLatin1Char('.'))) {
                while (s.endsWith(QLatin1Char('0')))
                    s.chop(1);
                if (s.endsWith(QLatin1Char('.')))
                    s.chop(1);
            }
            return s;
        }
        if (v.metaType() == QMetaType::fromType<QDate>())
            return v.toDate().toString(QStringLiteral("dd.MM"));
        if (v.metaType() == QMetaType::fromType<QTime>())
            return v.toTime().toString(QStringLiteral("HH:mm:ss"));
        return v.toString();
    }
};

// The text of a PDF as pdftotext reads it, laid out as on the page.
inline QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}
