#pragma once

#include "core/Decimal.h"
#include "db/Dataset.h"
#include "tests/support/TestInstallation.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVariant>

// The cash lines the cash book tests read: three months around March 2024,
// with lines before, inside and after that month.
//
//   ID  TARIH       EVRAK_NO  kind     amount   ISLEM_YERI  ACIKLAMA
//   1   20.12.2023  A-1       income   500      1           Açılış
//   2   15.02.2024  A-2       expense  120.25   1           Kira Şubat
//   3   01.03.2024  B-1       income   1000     1           Sermaye
//   4   10.03.2024  B-2       expense  300.50   1           Kira Mart
//   5   15.03.2024  B-3       income   75.10    2           VANTIRO
//   6   15.03.2024  B-4       expense  20       1           Çay ocağı
//   7   02.04.2024  C-1       income   60       1           Nisan
//
// Before March the cash holds 379.75; March ends at 1134.35, the whole book
// at 1194.35. The generator stands at 7.
namespace cashfixture {

inline void addLines(const testsupport::TestInstallation& inst)
{
    auto line = [](int id, const char* day, const char* doc, int kind, const char* amount,
                   int origin, const char* text) {
        return QStringLiteral("insert into kasa_hareket (id, tarih, evrak_no, islem_yeri, %1, "
                              "aciklama, gelir_gider) values (%2, '%3', '%4', %5, %6, '%7', %8)")
            .arg(kind == 1 ? QStringLiteral("gelir") : QStringLiteral("gider"))
            .arg(id)
            .arg(QString::fromLatin1(day), QString::fromLatin1(doc))
            .arg(origin)
            .arg(QString::fromLatin1(amount), QString::fromUtf8(text))
            .arg(kind);
    };
    inst.execAll(testsupport::TestInstallation::Database::Data,
                 {line(1, "20.12.2023", "A-1", 1, "500", 1, "Açılış"),
                  line(2, "15.02.2024", "A-2", 2, "120.25", 1, "Kira Şubat"),
                  line(3, "01.03.2024", "B-1", 1, "1000", 1, "Sermaye"),
                  line(4, "10.03.2024", "B-2", 2, "300.50", 1, "Kira Mart"),
                  line(5, "15.03.2024", "B-3", 1, "75.10", 2, "VANTIRO"),
                  line(6, "15.03.2024", "B-4", 2, "20", 1, "Çay ocağı"),
                  line(7, "02.04.2024", "C-1", 1, "60", 1, "Nisan"),
                  QStringLiteral("set generator gen_kasa_hareket_id to 7")});
}

// A value as the tests compare it: numbers without trailing zeros, days as
// dd.MM.yyyy, null as empty.
inline QString plain(const QVariant& v)
{
    if (v.isNull() || !v.isValid())
        return QString();
    if (v.metaType() == QMetaType::fromType<core::Decimal>())
        return v.value<core::Decimal>().normalized().toString();
    if (v.metaType() == QMetaType::fromType<QDateTime>())
        return v.toDateTime().toString(QStringLiteral("dd.MM.yyyy HH:mm:ss"));
    if (v.metaType() == QMetaType::fromType<QDate>())
        return v.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    return v.toString();
}

// Every row of a dataset, the fields joined by '|'.
inline QStringList rowsOf(db::Dataset& ds, const QStringList& fields)
{
    QStringList out;
    if (!ds.isActive())
        return out;
    ds.fetchAll();
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList cells;
        for (const QString& f : fields)
            cells << plain(ds.valueAt(r, ds.fieldIndex(f)));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

} // namespace cashfixture
