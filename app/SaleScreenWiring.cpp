/*
 * Fills a sale screen with what its buttons and ribbon open: the payment step, the product picker
 * with its product card, and one factory per ribbon window name. Each ribbon window is registered
 * as a function that takes a parent widget and returns the new window. Both product lists get the
 * import commands plugged in. Two ribbon names run plain commands instead of opening windows. The
 * callbacks are handed to the screen they belong to and capture only a pointer to it, and main
 * wires a screen once, after the login has made it.
 */
#include "app/SaleScreenWiring.h"

#include "admin/CompanyWindow.h"
#include "admin/ReceiptPrinterWindow.h"
#include "admin/SettingsWindow.h"
#include "admin/UserWindow.h"
#include "cash/CashBook.h"
#include "exchange/ImportCommands.h"
#include "labels/LabelWindow.h"
#include "reports/DayEndSummary.h"
#include "reports/ReportFileDialog.h"
#include "reports/SalesReportDialog.h"
#include "sale/CommandRibbon.h"
#include "sale/PaymentDialog.h"
#include "sale/ProductPicker.h"
#include "sale/ReceiptPrinting.h"
#include "sale/SaleScreen.h"
#include "stock/MovementList.h"
#include "stock/OnHandList.h"
#include "stock/PriceUpdateWindow.h"
#include "stock/ProductCard.h"
#include "stock/ProductList.h"
#include "stock/QuickEditWindow.h"

#include <QAction>

namespace app {

void wireSaleScreen(sale::SaleScreen& screen)
{
    sale::SaleScreen* s = &screen;
    // The lambdas capture a raw pointer to the screen and are handed to that same screen.
    s->setFinishSale([s] { sale::PaymentDialog::run(*s); });
    s->setProductPicker([s] {
        // The picker's "Yeni" has posted an empty product row by then.
        sale::ProductPicker::open(*s, [] {
            stock::ProductCard::open(sale::ProductPicker::instance, stock::ProductCard::Mode::Edit);
        });
    });
    s->ribbon()->setWindow(QStringLiteral("products"), [](QWidget* parent) -> QWidget* {
        QWidget* list = stock::ProductList::create(parent);
        // create may return null; the import commands are plugged only into a list that was made,
        // and the cast treats what create returns as a ProductList.
        if (list)
            exchange::plugImports(*static_cast<stock::ProductList*>(list));
        return list;
    });
    s->ribbon()->setWindow(QStringLiteral("movements"), &stock::MovementList::create);
    s->ribbon()->setWindow(QStringLiteral("labels"), [](QWidget* parent) -> QWidget* {
        QWidget* window = labels::LabelWindow::create(parent);
        // qobject_cast returns null for anything that is not a label window, and then nothing is
        // plugged; the imports go onto the product list inside the label window.
        if (auto* labelWindow = qobject_cast<labels::LabelWindow*>(window))
            exchange::plugImports(*labelWindow->productList);
        return window;
    });
    // An open label window is left as it is by the ribbon; it comes to the
    // front instead of doing nothing.
    if (QAction* labelCommand = s->ribbon()->action(QStringLiteral("labels")))
        QObject::connect(labelCommand, &QAction::triggered, s, [] {
            // Acts only when a label window already exists; with the screen as context, the
            // connection ends when the screen is destroyed.
            if (labels::LabelWindow::instance)
                labels::LabelWindow::create(nullptr);
        });
    s->ribbon()->setWindow(QStringLiteral("onHand"), &stock::OnHandList::create);
    s->ribbon()->setWindow(QStringLiteral("priceUpdate"), &stock::PriceUpdateWindow::create);
    s->ribbon()->setWindow(QStringLiteral("quickEdit"), &stock::QuickEditWindow::create);
    s->ribbon()->setWindow(QStringLiteral("cashBook"), &cash::CashBook::create);
    s->ribbon()->setWindow(QStringLiteral("dayEndSummary"), &reports::DayEndSummary::create);
    // The daily and the detailed sales reports are the same dialog, made through two different
    // factories.
    s->ribbon()->setWindow(QStringLiteral("dailySales"), &reports::SalesReportDialog::createDaily);
    s->ribbon()->setWindow(QStringLiteral("dailySalesDetail"),
                           &reports::SalesReportDialog::createDetailed);
    s->ribbon()->setWindow(QStringLiteral("designReports"), &reports::ReportFileDialog::create);
    s->ribbon()->setWindow(QStringLiteral("users"), &admin::UserWindow::create);
    s->ribbon()->setWindow(QStringLiteral("companies"), &admin::CompanyWindow::create);
    s->ribbon()->setWindow(QStringLiteral("settings"), &admin::SettingsWindow::create);
    s->ribbon()->setWindow(QStringLiteral("receiptPrinter"), &admin::ReceiptPrinterWindow::create);
    // These two names run an action on the screen rather than opening a window: reprinting the
    // last receipt and opening the cash drawer.
    s->ribbon()->setCommand(QStringLiteral("reprintReceipt"),
                            [s] { sale::ReceiptPrinting::reprintLast(s); });
    s->ribbon()->setCommand(QStringLiteral("openDrawer"),
                            [s] { sale::ReceiptPrinting::openDrawer(s); });
}

} // namespace app
