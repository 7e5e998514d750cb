#pragma once

#include <QDialog>
#include <array>

class QLabel;
class QPushButton;
class QSpinBox;
class QTreeWidget;

namespace exchange {

// "Excel'den Veri Al": new products in bulk from a supplier's spreadsheet.
// The user picks the category that receives them, says which spreadsheet
// column holds which product field (-1 leaves a field out) and which rows
// to read; "Excel'den Aktar" asks for the file, shows the first rows as
// they will be written, and adds them all or, on any problem, none
// (exchange::ProductImport). An open product list is re-read afterwards.
//
// A modal dialog without a close box, opened by the product list's
// "<< Excel'den Aktar". Escape closes it, Enter moves to the next box.
class ProductImportDialog : public QDialog
{
    Q_OBJECT
public:
    explicit ProductImportDialog(QWidget* parent = nullptr);

    // Shows the dialog modally; returns when it closes.
    static int open(QWidget* parent);

    // "Excel'den Aktar", as a click runs it.
    void importFromSheet();

    // In the order of exchange::ProductImport::Field.
    std::array<QSpinBox*, 6> columnBoxes{};
    QSpinBox* firstRowBox;
    QSpinBox* lastRowBox;
    QTreeWidget* categoryList;
    QPushButton* importButton;
    QPushButton* closeButton;

private:
    void buildUi();
    void loadCategories();
};

} // namespace exchange
