#pragma once

#include "data/DataModules.h"
#include "tests/support/Modal.h"
#include "tests/support/TestInstallation.h"

#include <QString>
#include <QVariant>
#include <QWidget>
#include <functional>
#include <memory>

namespace sale {
class SaleScreen;
}

// The fixture's products by barcode.
namespace fixture {
inline const QString Elma = QStringLiteral("8690000000011");   // 2.50
inline const QString Sut = QStringLiteral("8690000000028");    // 12.75
inline const QString Ekmek = QStringLiteral("ABC123");         // 5.00
inline const QString Peynir = QStringLiteral("8690000000042"); // 1234.50
} // namespace fixture

// One till for one test: a fresh installation with a few known products,
// the three data modules, and a logged-in user (positioned as the login
// leaves it). The clock stands at 15.03.2024 14:30:05 while it lives.
//
//   code           name      price
//   8690000000011  Elma       2.50
//   8690000000028  Süt       12.75
//   ABC123         Ekmek      5.00
//   8690000000042  Peynir  1234.50
//
// With Shop::Fresh the installation stays as vantiro-setup made it: no
// products, no categories or units, and its own number settings.
class TillFixture
{
public:
    using Database = testsupport::TestInstallation::Database;
    enum class Shop
    {
        WithProducts,
        Fresh
    };

    explicit TillFixture(Shop shop = Shop::WithProducts);
    ~TillFixture();

    bool isValid() const { return inst.isValid(); }
    QString error() const { return inst.errorString(); }

    // Connects both databases and positions the company and user lists on
    // company "01" and the given user.
    void login(const QString& user = QStringLiteral("admin"));
    // Creates the sale screen and shows it, as the login does.
    sale::SaleScreen& openSaleScreen();
    sale::SaleScreen& screen() { return *m_screen; }
    void closeSaleScreen();
    // Types a code into the scan box and presses Enter, as a scanner does.
    void scan(const QString& code);

    // A user with the given administrator flag (null for an invalid QVariant).
    void addUser(const QString& name, const QVariant& yonetici);

    qint64 exec(Database which, const QString& sql, const QVariantMap& params = {})
    {
        return inst.exec(which, sql, params);
    }
    QVariant scalar(Database which, const QString& sql, const QVariantMap& params = {})
    {
        return inst.scalar(which, sql, params);
    }
    QList<QVariantList> rows(Database which, const QString& sql) { return inst.rows(which, sql); }
    int basketRows();

    testsupport::TestInstallation inst;
    std::unique_ptr<data::DataModules> modules;

private:
    std::unique_ptr<sale::SaleScreen> m_screen;
};
