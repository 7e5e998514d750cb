#pragma once

#include <QDateTime>
#include <QString>

namespace data {
class ReportCenter;
}
namespace db {
class Dataset;
}

namespace reports {

// The statements behind the two sales reports, over the stock movements.
// Both take a range of moments (a line's moment is its date plus its time
// of day, both ends included) and optionally one user's full name. The
// range and the name are bound as parameters, so a name with an apostrophe
// matches itself and the moments never pass through a locale's text.
class SalesReportQuery
{
public:
    struct Range
    {
        QDateTime from;
        QDateTime to;
        QString user; // empty: every user
    };

    // One row per day that has lines of the sale screen, in date order:
    // TARIH, MALIYET (quantity times the product's purchase price as it
    // stands now, sales and returns alike), CIRO (sold), IADE (taken back).
    static QString dailySql(bool oneUser);
    // Every movement line of the range, of any origin, by day and then by
    // key: every column of STOK_HAREKET, then CIRO, IADE, BARKOD, STOK_ADI.
    static QString detailSql(bool oneUser);

    // Close the dataset, give it the statement and the range, and open it.
    static void openDaily(db::Dataset& dataset, const Range& range);
    static void openDetail(db::Dataset& dataset, const Range& range);

    // The values the two definitions print in their heading: the range
    // ("Rapor_Baslangic", "Rapor_Bitis", dates and times) and the chosen
    // user's name ("Rapor_Kullanici", empty for every user).
    static void handTo(data::ReportCenter& center, const Range& range);

private:
    static void open(db::Dataset& dataset, const QString& sql, const Range& range);
};

} // namespace reports
