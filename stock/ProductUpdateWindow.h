#pragma once

#include "db/Dataset.h"

#include <QWidget>

class QBoxLayout;
class QButtonGroup;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace ui {
class GridView;
}

namespace stock {

// What the two windows that change many products in place have in common
// (the price update and the quick edit): the product list's search, a grid
// of the found products that is edited in place, "Excel'e Aktar >>" and
// "KAPAT". Each changed cell is written to the product and committed at
// once in the list transaction: there is no save step and no undo.
//
// Rows are neither added nor deleted here, and a click on a column header
// does not sort. The derived window says which columns take the focus and
// adds its own panel beside the search.
class ProductUpdateWindow : public QWidget
{
    Q_OBJECT
public:
    ~ProductUpdateWindow() override;

    // "Sorgula": the products that match the search boxes.
    void search();
    // "Excel'e Aktar >>"
    void exportToExcel();
    // Writes a cell still being typed into its product (as leaving the
    // cell does); false when the database refused it.
    bool finishEditing();

    // ---- Data ----------------------------------------------------------
    db::Dataset categories;  // the category choice
    db::Dataset productRows; // the found products, written back row by row

    // ---- Controls ------------------------------------------------------
    QLabel* headerLabel;
    QPushButton* closeButton;
    QLineEdit* barcodeBox;
    QLineEdit* nameBox;
    QComboBox* categoryBox;
    QRadioButton* byBarcodeButton;
    QRadioButton* byNameButton;
    QButtonGroup* sortGroup; // 1 by barcode, 2 by name, none checked: no order
    QPushButton* searchButton;
    QPushButton* exportButton;
    ui::GridView* productGrid;

signals:
    // A product was changed and committed from this window.
    void productsChanged();

protected:
    // Which of the five columns the cursor may reach and edit.
    enum class Columns
    {
        PricesOnly,
        All
    };

    ProductUpdateWindow(const QString& objectName, const QString& title, const QString& header,
                        Columns columns, QWidget* parent);

    // Where the derived window puts its own panel, right of the search.
    QBoxLayout* panelArea() const { return m_panelArea; }
    // Commits and tells the others that products changed.
    void commitChanges();

    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

    // A cell editor of the derived window's own (a drop-down) that search
    // and export write first, like the grid's own editors.
    virtual void commitOwnEditor() {}

private:
    void buildUi(const QString& title, const QString& header, Columns columns);
    void bindKeys();
    void loadCategories();
    void clearSort();
    // Closes a cell editor that has the focus without writing it; false
    // when none is open.
    bool dropOpenEditor();
    // A changed cell: post the row and commit at once.
    void writeRow();

    QBoxLayout* m_panelArea = nullptr;
    bool m_centred = false;
};

} // namespace stock
