#include "stock/ProductUpdateWindow.h"

#include "data/DataModules.h"
#include "data/ProductCode.h"
#include "data/ProductSearch.h"
#include "db/Error.h"
#include "ui/CommandButton.h"
#include "ui/GridView.h"
#include "ui/ProductCriteria.h"
#include "ui/Prompts.h"
#include "ui/WindowHeader.h"
#include "ui/WindowKeys.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace stock {

namespace {

// The row is written back whole: every product column as the row holds it.
const QString UpdateProduct =
    QStringLiteral("UPDATE STOK SET STOK_ADI = :STOK_ADI, BARKOD = :BARKOD, BIRIM = :BIRIM, "
                   "ALIS_FIYAT = :ALIS_FIYAT, SATIS_FIYAT = :SATIS_FIYAT, KDV = :KDV, "
                   "KATEGORI_ID = :KATEGORI_ID WHERE ID = :OLD_ID");
// After each write the row is read again with its category's name.
const QString RereadProduct =
    QStringLiteral("SELECT stok.*,kategori.kategori from stok left outer join kategori on "
                   "(stok.kategori_id = kategori.id) where stok.id = :OLD_ID");

} // namespace

ProductUpdateWindow::ProductUpdateWindow(const QString& objectName, const QString& title,
                                         const QString& header, Columns columns, QWidget* parent)
    : QWidget(parent), categories(data::shop().listTransaction),
      productRows(data::shop().listTransaction)
{
    setObjectName(objectName);
    categories.setObjectName(QStringLiteral("categories"));
    productRows.setObjectName(QStringLiteral("productRows"));
    categories.setReadOnly(true);
    buildUi(title, header, columns);
    bindKeys();
    data::shop().listTransaction.start(); // nothing happens when it runs already
    loadCategories();
    barcodeBox->setFocus();
}

ProductUpdateWindow::~ProductUpdateWindow()
{
    productGrid->setDataset(nullptr);
}

void ProductUpdateWindow::buildUi(const QString& title, const QString& header, Columns columns)
{
    setWindowTitle(title);
    // A fixed border and only the close box; above the sale screen.
    setWindowFlags(Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                   Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::WindowStaysOnTopHint);

    QFrame* headerBar = ui::windowHeader(this, header, headerLabel, closeButton);

    const ui::ProductCriteria criteria = ui::ProductCriteria::build(
        this, {QStringLiteral("Kategori"), QStringLiteral("Barkod Koduna  Göre"),
               data::ProductSearch::BarcodeMaxLength, data::ProductSearch::NameMaxLength});
    barcodeBox = criteria.barcodeBox;
    nameBox = criteria.nameBox;
    categoryBox = criteria.categoryBox;
    byBarcodeButton = criteria.byBarcodeButton;
    byNameButton = criteria.byNameButton;
    sortGroup = criteria.sortGroup;
    searchButton = ui::commandButton(QStringLiteral("Sorgula"), "searchButton", this);
    searchButton->setMinimumHeight(48);
    exportButton = ui::commandButton(QStringLiteral("Excel'e Aktar >>"), "exportButton", this);

    auto* searchPanel = new QHBoxLayout;
    searchPanel->addLayout(criteria.boxes, 3);
    auto* sortAndSearch = new QVBoxLayout;
    sortAndSearch->addWidget(criteria.sortBox);
    sortAndSearch->addWidget(searchButton);
    searchPanel->addLayout(sortAndSearch, 2);
    m_panelArea = new QVBoxLayout;
    searchPanel->addLayout(m_panelArea, 3);

    auto* commands = new QHBoxLayout;
    commands->addStretch(1);
    commands->addWidget(exportButton);

    productGrid = new ui::GridView(this);
    productGrid->setObjectName(QStringLiteral("productGrid"));
    productGrid->setAccessibleName(title);
    const core::NumberFormatItem* money = &data::shop().moneyFormat;
    const bool all = columns == Columns::All;
    auto textColumn = [all](const QString& caption, const QString& field, int width) {
        return ui::GridColumn(caption, field).setWidth(width).setEditable(all).setFocusable(all);
    };
    productGrid->setColumns({
        textColumn(QStringLiteral("Ürün Adı"), QStringLiteral("STOK_ADI"), 300),
        textColumn(QStringLiteral("Barkod"), QStringLiteral("BARKOD"), 150),
        // The name is joined in: where it can be edited, a drop-down of
        // the window's own writes the key (setCategoryEditor).
        textColumn(QStringLiteral("Kategori"), QStringLiteral("KATEGORI"), 150),
        ui::GridColumn(QStringLiteral("Alış Fiyatı"), QStringLiteral("ALIS_FIYAT"))
            .setFormat(money)
            .setWidth(100),
        ui::GridColumn(QStringLiteral("Satış Fiyatı"), QStringLiteral("SATIS_FIYAT"))
            .setFormat(money)
            .setWidth(100),
        ui::GridColumn(QStringLiteral("Kategori Kodu"), QStringLiteral("KATEGORI_ID"))
            .setHidden()
            .setFocusable(false),
    });
    productGrid->setEditable(true);
    productGrid->setEnterMovesToNextCell(true);
    productGrid->setAutoWidth(true);
    productGrid->setDataset(&productRows);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headerBar);
    layout->addLayout(searchPanel);
    layout->addLayout(commands);
    layout->addWidget(productGrid, 1);
    setFixedSize(980, 620);

    connect(closeButton, &QPushButton::clicked, this, &QWidget::close);
    connect(searchButton, &QPushButton::clicked, this, &ProductUpdateWindow::search);
    connect(exportButton, &QPushButton::clicked, this, &ProductUpdateWindow::exportToExcel);
    connect(productGrid, &ui::GridView::cellEdited, this, &ProductUpdateWindow::writeRow);
}

void ProductUpdateWindow::bindKeys()
{
    // The window sees every key before the focused control does.
    auto* keys = new ui::WindowKeys(this);
    // Escape in a cell being typed drops what was typed, as in any grid;
    // otherwise it closes the window. Closing writes an open cell, so a
    // wrong value the user meant to abandon would be kept.
    keys->on(Qt::Key_Escape, [this] {
        if (!dropOpenEditor())
            close();
    });
    keys->on(
        Qt::Key_Delete, [this] { categoryBox->setCurrentIndex(-1); }, categoryBox);
    keys->on(
        Qt::Key_Delete, [this] { clearSort(); }, byBarcodeButton);
    keys->on(
        Qt::Key_Delete, [this] { clearSort(); }, byNameButton);
}

void ProductUpdateWindow::showEvent(QShowEvent* event)
{
    if (!m_centred && parentWidget()) {
        m_centred = true;
        const QWidget* owner = parentWidget()->window();
        move(owner->frameGeometry().center() - rect().center());
    }
    data::shop().listTransaction.start();
    QWidget::showEvent(event);
}

void ProductUpdateWindow::closeEvent(QCloseEvent* event)
{
    // A cell still being typed is written as leaving it would write it.
    if (!finishEditing()) {
        event->ignore();
        return;
    }
    productRows.close();
    categories.close();
    QWidget::closeEvent(event);
}

void ProductUpdateWindow::loadCategories()
{
    const QVariant chosen =
        categoryBox->currentIndex() >= 0 ? categoryBox->currentData() : QVariant();
    categoryBox->clear();
    categories.close();
    categories.setSelectSql(QStringLiteral("select * from kategori"));
    categories.open();
    categories.fetchAll();
    const int name = categories.fieldIndex(QStringLiteral("KATEGORI"));
    const int id = categories.fieldIndex(QStringLiteral("ID"));
    for (int row = 0; row < categories.recordCount(); ++row)
        categoryBox->addItem(categories.valueAt(row, name).toString(), categories.valueAt(row, id));
    categoryBox->setCurrentIndex(chosen.isValid() ? categoryBox->findData(chosen) : -1);
}

bool ProductUpdateWindow::dropOpenEditor()
{
    QWidget* focus = QApplication::focusWidget();
    for (QTableView* part :
         {productGrid->leftView(), productGrid->centerView(), productGrid->rightView()}) {
        if (!focus || !part->viewport()->isAncestorOf(focus))
            continue;
        // The editor is the viewport's child that holds the focus.
        QWidget* editor = focus;
        while (editor->parentWidget() != part->viewport())
            editor = editor->parentWidget();
        QAbstractItemDelegate* delegate = part->itemDelegateForIndex(part->currentIndex());
        if (!delegate)
            return false;
        emit delegate->closeEditor(editor, QAbstractItemDelegate::RevertModelCache);
        part->setFocus();
        return true;
    }
    return false;
}

void ProductUpdateWindow::clearSort()
{
    // An exclusive group keeps one button checked; let go of it for a moment.
    sortGroup->setExclusive(false);
    for (QAbstractButton* b : sortGroup->buttons())
        b->setChecked(false);
    sortGroup->setExclusive(true);
}

bool ProductUpdateWindow::finishEditing()
{
    commitOwnEditor();
    productGrid->commitEditor();
    // A row still in edit mode is one the database refused: it stays so,
    // and nothing else is done until it is put right or left.
    if (productRows.isEditing()) {
        try {
            productRows.post();
            commitChanges();
        } catch (const db::Error& e) {
            ui::Prompts::error(this, QApplication::applicationDisplayName(), e.fullText());
            return false;
        }
    }
    return true;
}

void ProductUpdateWindow::search()
{
    if (!finishEditing())
        return;
    // A character the columns cannot hold would only fail in the engine.
    if (!ui::Prompts::checkTyped(
            {{barcodeBox, QStringLiteral("Barkodda")}, {nameBox, QStringLiteral("Ürün adında")}},
            data::ProductCode::refusal))
        return;
    data::ProductSearch criteria;
    criteria.barcode = barcodeBox->text();
    criteria.name = nameBox->text();
    if (categoryBox->currentIndex() >= 0)
        criteria.category = categoryBox->currentData();
    criteria.order = sortGroup->checkedId() == 1   ? data::ProductSearch::Order::ByBarcode
                     : sortGroup->checkedId() == 2 ? data::ProductSearch::Order::ByName
                                                   : data::ProductSearch::Order::None;
    productRows.close();
    criteria.applyTo(productRows);
    productRows.setUpdateSql(UpdateProduct);
    productRows.setRefreshSql(RereadProduct);
    productRows.open();
    productGrid->centerView()->setFocus();
}

void ProductUpdateWindow::exportToExcel()
{
    if (!finishEditing())
        return;
    productGrid->exportToExcel();
}

void ProductUpdateWindow::writeRow()
{
    try {
        productRows.post();
        commitChanges();
    } catch (const db::Error& e) {
        // The row stays in edit mode with what was typed.
        ui::Prompts::error(this, QApplication::applicationDisplayName(), e.fullText());
    }
}

void ProductUpdateWindow::commitChanges()
{
    data::shop().listTransaction.commitRetaining();
    emit productsChanged();
}

} // namespace stock
