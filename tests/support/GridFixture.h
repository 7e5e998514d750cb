/*
 * Wraps an empty test installation and gives tests its data database in three ways: raw statements
 * through exec() and execAll(), seed helpers for cash lines and products, and datasets from
 * open(). The connection and one transaction on it are made lazily, on the first call to
 * connection(), transaction() or open(). They live until close() or destruction, so every dataset
 * from open() shares that transaction.
 */
#pragma once

#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Transaction.h"
#include "tests/support/TestInstallation.h"

#include <QTest>
#include <memory>

// A fresh empty installation with a few rows of our own in its data
// database, and a dataset over them in a list transaction, as the windows
// have it.
class GridFixture
{
public:
    GridFixture() : m_inst(testsupport::TestInstallation::Kind::Empty) {}

    bool isValid() const { return m_inst.isValid(); }
    QString error() const { return m_inst.errorString(); }
    testsupport::TestInstallation& installation() { return m_inst; }

    void exec(const QString& sql)
    {
        m_inst.exec(testsupport::TestInstallation::Database::Data, sql);
    }
    void execAll(const QStringList& statements)
    {
        m_inst.execAll(testsupport::TestInstallation::Database::Data, statements);
    }

    // The cash lines the filter, footer and sort tests look at.
    void addCashLines()
    {
        // Five rows with fixed ids 1 to 5. Their descriptions mix dotted and dotless i in both
        // cases, and the last column is 1 on the income rows and 2 on the expense rows.
        execAll({
            QStringLiteral("insert into kasa_hareket (id, tarih, evrak_no, islem_yeri, gelir, "
                           "gider, aciklama, gelir_gider) values "
                           "(1, '05.01.2026', 'A-001', 1, 100.50, 0, 'İstanbul şubesi', 1)"),
            QStringLiteral("insert into kasa_hareket (id, tarih, evrak_no, islem_yeri, gelir, "
                           "gider, aciklama, gelir_gider) values "
                           "(2, '06.01.2026', 'A-002', 2, 0, 40.25, 'ISPARTA gideri', 2)"),
            QStringLiteral("insert into kasa_hareket (id, tarih, evrak_no, islem_yeri, gelir, "
                           "gider, aciklama, gelir_gider) values "
                           "(3, '07.01.2026', 'B-001', 2, 250, 0, 'ılık su', 1)"),
            QStringLiteral("insert into kasa_hareket (id, tarih, evrak_no, islem_yeri, gelir, "
                           "gider, aciklama, gelir_gider) values "
                           "(4, '08.01.2026', 'B-002', 1, 0, 10, 'Kira', 2)"),
            QStringLiteral("insert into kasa_hareket (id, tarih, evrak_no, islem_yeri, gelir, "
                           "gider, aciklama, gelir_gider) values "
                           "(5, '09.01.2026', 'C-001', 3, 1000.10, 0, 'istanbul kasası', 1)"),
        });
    }

    // n products named "Ürün 0001".. with a few chosen names in between.
    void addProducts(int n)
    {
        // One execute block inserts rows 1..n on the server. Each row's name and barcode are
        // padded to 4 and 10 digits: i = 7 gives 'Ürün 0007' and '869' followed by 0000000007.
        // Every row gets unit Adet, and the prices cycle every 50 ids; n = 0 inserts nothing.
        exec(QStringLiteral(
                 "execute block as declare i integer = 1; begin while (i <= %1) do begin "
                 "insert into stok (id, stok_adi, barkod, birim, alis_fiyat, satis_fiyat) "
                 "values (:i, 'Ürün ' || lpad(:i, 4, '0'), '869' || lpad(:i, 10, '0'), 'Adet', "
                 "mod(:i, 50) + 0.25, mod(:i, 50) + 1.5); i = i + 1; end end")
                 .arg(n));
        // Moves the id generator to n, past the inserted ids, so rows added later take ids after
        // them.
        exec(QStringLiteral("set generator gen_stok_id to %1").arg(n));
    }

    db::Connection& connection()
    {
        // Connects once; later calls reuse this connection and the transaction made on it.
        if (!m_conn) {
            m_conn = m_inst.connect(testsupport::TestInstallation::Database::Data);
            m_tr = std::make_unique<db::Transaction>(*m_conn);
        }
        return *m_conn;
    }
    db::Transaction& transaction()
    {
        connection();
        return *m_tr;
    }

    // Each call builds a new dataset on the shared transaction and opens it at once; the caller
    // owns it.
    std::unique_ptr<db::Dataset> open(const QString& select)
    {
        auto ds = std::make_unique<db::Dataset>(transaction());
        ds->setSelectSql(select);
        ds->open();
        return ds;
    }

    void close()
    {
        // The transaction goes first, then the connection is closed and released. A second call,
        // with nothing open, does nothing.
        m_tr.reset();
        if (m_conn)
            m_conn->close();
        m_conn.reset();
    }

    ~GridFixture() { close(); }

private:
    testsupport::TestInstallation m_inst;
    std::unique_ptr<db::Connection> m_conn;
    std::unique_ptr<db::Transaction> m_tr;
};
