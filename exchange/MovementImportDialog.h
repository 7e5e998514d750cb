#pragma once

#include <QDialog>

class QPushButton;
class QSpinBox;

namespace exchange {

// "Excel'den Veri Aktar": stock receipts in bulk from a spreadsheet, a
// delivery or the first stock count. Each row's barcode, quantity and unit
// price columns are given; "Excel'den Aktar" asks for the file, shows the
// first rows with the products their barcodes find, and books every row
// whose barcode matches a product as a stock-in movement, all of them or,
// on any problem, none (exchange::MovementImport). Rows whose barcode
// matches no product are skipped and named at the end.
//
// A modal dialog without a close box, opened by the product list's
// "Excel'den Toplu Stok Giriş". Escape closes it.
class MovementImportDialog : public QDialog
{
    Q_OBJECT
public:
    explicit MovementImportDialog(QWidget* parent = nullptr);

    static int open(QWidget* parent);

    // "Excel'den Aktar", as a click runs it.
    void importFromSheet();

    QSpinBox* barcodeColumnBox;
    QSpinBox* quantityColumnBox;
    QSpinBox* priceColumnBox;
    QSpinBox* firstRowBox;
    QSpinBox* lastRowBox; // labelled a record count, read as the last row
    QPushButton* importButton;
    QPushButton* closeButton;

private:
    void buildUi();
};

} // namespace exchange
