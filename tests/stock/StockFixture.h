#pragma once

#include "data/DataModules.h"
#include "db/Query.h"
#include "tests/support/TestInstallation.h"

#include <QTest>
#include <QWidget>
#include <memory>

// A fresh empty installation with a few categories, units and products of
// our own, and the data modules connected to it with their transactions
// started, as the sale screen leaves them.
//
//   categories (ID  name)        units (ID  name)     products
//   1  Zeytin                    1  Adet              Kalem    unit Adet, category 2
//   2  Çay                       2  Kilo              Defter   unit Paket, category 2
//   3  Ayakkabı                  3  Paket
// Both generators stand at 3: the next category and unit take 4.
class StockFixture
{
public:
    using Database = testsupport::TestInstallation::Database;

    StockFixture()
    {
        if (!inst.isValid())
            return;
        inst.execAll(Database::Data,
                     {QStringLiteral("insert into kategori (id, kategori) values (3, 'Ayakkabı')"),
                      QStringLiteral("insert into kategori (id, kategori) values (1, 'Zeytin')"),
                      QStringLiteral("insert into kategori (id, kategori) values (2, 'Çay')"),
                      QStringLiteral("set generator gen_kategori_id to 3"),
                      QStringLiteral("insert into birim (id, birim) values (2, 'Kilo')"),
                      QStringLiteral("insert into birim (id, birim) values (1, 'Adet')"),
                      QStringLiteral("insert into birim (id, birim) values (3, 'Paket')"),
                      QStringLiteral("set generator gen_birim_id to 3"),
                      QStringLiteral("insert into stok (id, stok_adi, birim, kategori_id) values "
                                     "(next value for gen_stok_id, 'Kalem', 'Adet', 2)"),
                      QStringLiteral("insert into stok (id, stok_adi, birim, kategori_id) values "
                                     "(next value for gen_stok_id, 'Defter', 'Paket', 2)")});
        modules = std::make_unique<data::DataModules>();
        shop().connectTo(inst.dataDatabasePath(), QStringLiteral("SYSDBA"),
                         testsupport::TestInstallation::dbPassword());
        shop().startTransactions();
    }
    ~StockFixture() { modules.reset(); }

    bool isValid() const { return inst.isValid(); }
    QString error() const { return inst.errorString(); }
    data::ShopData& shop() { return modules->shop(); }

    // Committed rows, as another workstation reads them.
    QStringList names(const QString& table, const QString& column)
    {
        QStringList out;
        const auto rows = inst.rows(
            Database::Data, QStringLiteral("select %1 from %2 order by id").arg(column, table));
        for (const QVariantList& row : rows)
            out << row.value(0).toString();
        return out;
    }
    QList<qlonglong> keys(const QString& table)
    {
        QList<qlonglong> out;
        const auto rows =
            inst.rows(Database::Data, QStringLiteral("select id from %1 order by id").arg(table));
        for (const QVariantList& row : rows)
            out << row.value(0).toLongLong();
        return out;
    }

    // What a lookup box over a dataset offers (sorted: the select has no
    // order of its own).
    static QStringList offered(db::Dataset& ds, const QString& field)
    {
        QStringList out;
        ds.fetchAll();
        const int f = ds.fieldIndex(field);
        for (int r = 0; r < ds.recordCount(); ++r)
            out << ds.valueAt(r, f).toString();
        return sorted(out);
    }
    static QStringList sorted(QStringList list)
    {
        list.sort();
        return list;
    }

    testsupport::TestInstallation inst;
    std::unique_ptr<data::DataModules> modules;
};

// Shows a window and makes it the active one, so that focus and editors
// behave as on a desktop.
inline bool showActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    return QTest::qWaitForWindowActive(&window);
}
