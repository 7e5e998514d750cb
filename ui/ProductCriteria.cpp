/*
 * Creates the product search controls as children of the given window and returns their pointers
 * in a ProductCriteria. The window owns the widgets, while the grid layout is returned without a
 * parent for the window to place.
 */
#include "ui/ProductCriteria.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QRadioButton>

namespace ui {

ProductCriteria ProductCriteria::build(QWidget* window, const Captions& captions)
{
    ProductCriteria c;
    c.barcodeBox = new QLineEdit(window);
    c.barcodeBox->setObjectName(QStringLiteral("barcodeBox"));
    // Lengths come from Captions, so each window caps the box at the length it passes.
    c.barcodeBox->setMaxLength(captions.barcodeLength);
    c.nameBox = new QLineEdit(window);
    c.nameBox->setObjectName(QStringLiteral("nameBox"));
    c.nameBox->setMaxLength(captions.nameLength);
    c.categoryBox = new QComboBox(window);
    c.categoryBox->setObjectName(QStringLiteral("categoryBox"));
    // A plain list of names, without header or grid lines.
    c.categoryBox->setView(new QListView(c.categoryBox));
    // The popup list is named after the category caption, so it reads out like its box.
    c.categoryBox->view()->setAccessibleName(captions.category);
    auto* barcodeLabel = new QLabel(QStringLiteral("Barkod"), window);
    barcodeLabel->setBuddy(c.barcodeBox);
    auto* nameLabel = new QLabel(QStringLiteral("Ürün Adı "), window);
    nameLabel->setBuddy(c.nameBox);
    auto* categoryLabel = new QLabel(captions.category, window);
    categoryLabel->setBuddy(c.categoryBox);
    // No parent: the layout belongs to whichever layout or widget the window puts it in.
    c.boxes = new QGridLayout;
    c.boxes->addWidget(barcodeLabel, 0, 0);
    c.boxes->addWidget(c.barcodeBox, 0, 1);
    c.boxes->addWidget(nameLabel, 1, 0);
    c.boxes->addWidget(c.nameBox, 1, 1);
    c.boxes->addWidget(categoryLabel, 2, 0);
    c.boxes->addWidget(c.categoryBox, 2, 1);

    c.sortBox = new QGroupBox(QStringLiteral("Sıralama"), window);
    c.sortBox->setObjectName(QStringLiteral("sortBox"));
    c.byBarcodeButton = new QRadioButton(captions.byBarcode, c.sortBox);
    c.byBarcodeButton->setObjectName(QStringLiteral("byBarcodeButton"));
    c.byNameButton = new QRadioButton(QStringLiteral("Ürün Adına Göre"), c.sortBox);
    c.byNameButton->setObjectName(QStringLiteral("byNameButton"));
    // The group sits on the window, not on the group box; the ids 1 and 2 let a window read the
    // chosen order with checkedId().
    c.sortGroup = new QButtonGroup(window);
    c.sortGroup->setObjectName(QStringLiteral("sortGroup"));
    c.sortGroup->addButton(c.byBarcodeButton, 1);
    c.sortGroup->addButton(c.byNameButton, 2);
    // Checking one button up front means the exclusive group starts at id 1 rather than -1.
    c.byBarcodeButton->setChecked(true);
    auto* sortLayout = new QHBoxLayout(c.sortBox);
    sortLayout->addWidget(c.byBarcodeButton);
    sortLayout->addWidget(c.byNameButton);
    return c;
}

} // namespace ui
