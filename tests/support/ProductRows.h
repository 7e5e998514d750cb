/*
 * Turns the product list's grid into values a test can compare. rowsOf() reads each row's name,
 * barcode and category in display order. The QTest toString specialization and the metatype
 * declaration let QCOMPARE and data-driven tests use ProductRow, printing a mismatch as (name,
 * barcode, category).
 */
#pragma once

// The product list's rows as a test compares them.

#include "stock/ProductList.h"
#include "ui/GridView.h"

#include <QList>
#include <QMetaType>
#include <QString>
#include <QTest>

namespace testsupport {

// A product as the list shows it.
struct ProductRow
{
    QString name;
    QString barcode;
    QString category;
    // Defaulted equality compares the three strings member by member.
    friend bool operator==(const ProductRow&, const ProductRow&) = default;
};

inline QList<ProductRow> rowsOf(const stock::ProductList& list)
{
    QList<ProductRow> rows;
    for (int row = 0; row < list.productGrid->rowCount(); ++row)
        rows.append({list.productGrid->value(row, QStringLiteral("STOK_ADI")).toString(),
                     list.productGrid->value(row, QStringLiteral("BARKOD")).toString(),
                     list.productGrid->value(row, QStringLiteral("KATEGORI")).toString()});
    return rows;
}

} // namespace testsupport

namespace QTest {
template <> inline char* toString(const testsupport::ProductRow& row)
{
    return qstrdup(
        qPrintable(QStringLiteral("(%1, %2, %3)").arg(row.name, row.barcode, row.category)));
}
} // namespace QTest

Q_DECLARE_METATYPE(testsupport::ProductRow)
