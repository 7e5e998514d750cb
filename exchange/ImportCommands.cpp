/*
 * Turns on a product list's two import buttons and connects each one to its dialog's open(),
 * passing the list.
 */
#include "exchange/ImportCommands.h"

#include "exchange/MovementImportDialog.h"
#include "exchange/ProductImportDialog.h"
#include "stock/ProductList.h"

#include <QPushButton>

namespace exchange {

void plugImports(stock::ProductList& list)
{
    stock::ProductList* l = &list;
    // Both buttons are enabled and their tooltips cleared before they are connected.
    for (QPushButton* b : {list.importButton, list.movementImportButton}) {
        b->setEnabled(true);
        b->setToolTip(QString());
    }
    // The list is the connection's context object, so Qt drops these connections when the list is
    // destroyed.
    QObject::connect(list.importButton, &QPushButton::clicked, l,
                     [l] { ProductImportDialog::open(l); });
    QObject::connect(list.movementImportButton, &QPushButton::clicked, l,
                     [l] { MovementImportDialog::open(l); });
}

} // namespace exchange
