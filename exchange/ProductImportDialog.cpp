/*
 * Builds the "Excel'den Veri Al" dialog and runs a product import from it. The dialog has six
 * column boxes in ProductImport field order, a first-row and a last-row box, and a category list
 * read from the kategori table. The import button copies these values into a ProductImport and
 * checks the rows, then the columns. It then opens a sheet, asks for confirmation over a preview
 * and runs the import under a progress dialog. A cancelled or failed run stops there; a finished
 * one reports how many products were added, re-reads the open product lists and accepts the
 * dialog.
 */
#include "exchange/ProductImportDialog.h"

#include "data/DataModules.h"
#include "db/Query.h"
#include "exchange/ImportPreviewDialog.h"
#include "exchange/ImportSteps.h"
#include "exchange/ProductImport.h"
#include "sheet/SheetReader.h"
#include "stock/ProductList.h"
#include "ui/CommandButton.h"
#include "ui/Prompts.h"
#include "ui/WindowKeys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace exchange {

namespace {

// The last row and column a spreadsheet can have.
constexpr int MaxRow = 1048576;
constexpr int MaxColumn = 16384;

// Builds a right-aligned spin box that holds values from minimum to maximum and starts at value.
QSpinBox* numberBox(QWidget* parent, const char* name, int minimum, int maximum, int value)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    // The range is set before the value because QSpinBox clamps to its current range: with the
    // default 0..99, a column box's -1 would become 0, and that field would no longer be left out.
    box->setRange(minimum, maximum);
    box->setValue(value);
    box->setAlignment(Qt::AlignRight);
    return box;
}

// A label whose text may run over lines, read out as one line by its box.
QLabel* labelFor(QWidget* box, const QString& text, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setBuddy(box);
    // A label such as "Aktarım Yapılacak\nBitiş Satır No :" is read out as "Aktarım Yapılacak
    // Bitiş Satır No :", with the line break turned into a space.
    box->setAccessibleName(QString(text).replace(u'\n', u' '));
    return label;
}

} // namespace

ProductImportDialog::ProductImportDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("productImport"));
    buildUi();
    // Categories are loaded after buildUi because loading fills categoryList, which buildUi
    // creates.
    loadCategories();
}

int ProductImportDialog::open(QWidget* parent)
{
    ProductImportDialog dialog(parent);
    // The dialog lives on the stack, so exec's result is Accepted only after a finished import and
    // Rejected from "Kapat" or Escape.
    return dialog.exec();
}

void ProductImportDialog::buildUi()
{
    setWindowTitle(QStringLiteral("Excel'den Veri Al"));
    // No close box: "Kapat" and Escape close it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* heading = new QLabel(
        QStringLiteral("Aktarım yapılacak alanların\nexcel'deki kolon numaralarını giriniz."),
        this);
    heading->setObjectName(QStringLiteral("headingLabel"));
    QFont bold = heading->font();
    bold.setBold(true);
    heading->setFont(bold);

    static const char* const names[] = {"barcodeColumnBox",       "nameColumnBox",
                                        "unitColumnBox",          "vatColumnBox",
                                        "purchasePriceColumnBox", "salePriceColumnBox"};
    auto* boxes = new QGridLayout;
    int row = 0;
    // row moves on with f, so after the loop it equals FieldCount (6): the row boxes go at rows 6
    // and 7, and the stretch at row 8 takes the spare height.
    for (int f = 0; f < ProductImport::FieldCount; ++f, ++row) {
        // -1 is both the lowest value and the start value, so every field is left out until the
        // user types a column.
        columnBoxes[size_t(f)] = numberBox(this, names[f], -1, MaxColumn, -1);
        boxes->addWidget(
            labelFor(columnBoxes[size_t(f)], ProductImport::label(ProductImport::Field(f)), this),
            row, 0);
        boxes->addWidget(columnBoxes[size_t(f)], row, 1);
    }
    // Both row boxes start at 1, so an untouched dialog reads a single row.
    firstRowBox = numberBox(this, "firstRowBox", 1, MaxRow, 1);
    lastRowBox = numberBox(this, "lastRowBox", 1, MaxRow, 1);
    boxes->addWidget(
        labelFor(firstRowBox, QStringLiteral("Aktarım Yapılacak\nBaşlanğıç Satır No :"), this), row,
        0);
    boxes->addWidget(firstRowBox, row++, 1);
    boxes->addWidget(
        labelFor(lastRowBox, QStringLiteral("Aktarım Yapılacak\nBitiş Satır No :"), this), row, 0);
    boxes->addWidget(lastRowBox, row++, 1);
    boxes->setRowStretch(row, 1);

    categoryList = new QTreeWidget(this);
    categoryList->setObjectName(QStringLiteral("categoryList"));
    const QString listHeader = QStringLiteral("Aktarım yapılacak ürün kategori seçiniz.");
    categoryList->setHeaderLabels({listHeader});
    categoryList->setAccessibleName(listHeader);
    categoryList->setRootIsDecorated(false);
    // Single selection, because every imported row goes into the one category that is current.
    categoryList->setSelectionMode(QAbstractItemView::SingleSelection);
    categoryList->header()->setSectionsClickable(false);

    auto* note = new QLabel(
        QStringLiteral("Not : Aktarım yapılmayacak kolonları -1 olarak değiştiriniz."), this);
    note->setObjectName(QStringLiteral("noteLabel"));

    importButton = ui::commandButton(QStringLiteral("Excel'den Aktar"), "importButton", this);
    closeButton = ui::commandButton(QStringLiteral("Kapat"), "closeButton", this);
    connect(importButton, &QPushButton::clicked, this, &ProductImportDialog::importFromSheet);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* middle = new QHBoxLayout;
    middle->addLayout(boxes);
    middle->addWidget(categoryList, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(note, 1);
    buttons->addWidget(importButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(heading);
    layout->addLayout(middle, 1);
    layout->addLayout(buttons);
    resize(640, 400);

    auto* keys = new ui::WindowKeys(this);
    keys->on(Qt::Key_Escape, [this] { reject(); });
    // Return and Enter move on to the next box, so a user can type each number and press Enter
    // down the grid.
    keys->on(Qt::Key_Return, [this] { focusNextChild(); });
    keys->on(Qt::Key_Enter, [this] { focusNextChild(); });
    columnBoxes[0]->setFocus();
}

void ProductImportDialog::loadCategories()
{
    db::Query query(data::shop().listTransaction,
                    QStringLiteral("select id, kategori from kategori order by id"));
    query.execute();
    for (; !query.eof(); query.next()) {
        // The name is shown, and the id is kept as UserRole data for importFromSheet to read back.
        auto* item = new QTreeWidgetItem(categoryList, {query.field(1).asString()});
        item->setData(0, Qt::UserRole, query.field(0).asInt64());
    }
    // With an empty kategori table there is no current item, and importFromSheet falls back to
    // category 0.
    if (categoryList->topLevelItemCount() > 0)
        categoryList->setCurrentItem(categoryList->topLevelItem(0));
}

void ProductImportDialog::importFromSheet()
{
    ProductImport import;
    for (int f = 0; f < ProductImport::FieldCount; ++f)
        import.columns[size_t(f)] = columnBoxes[size_t(f)]->value();
    import.firstRow = firstRowBox->value();
    import.lastRow = lastRowBox->value();
    // Without any category the products get 0, as the shop has always had.
    const QTreeWidgetItem* category = categoryList->currentItem();
    import.categoryId = category ? category->data(0, Qt::UserRole) : QVariant(0);

    // Row problems are checked before column problems, and each problem stops the import before a
    // file is asked for.
    if (const QString problem = import.rowProblem(); !problem.isEmpty()) {
        ui::Prompts::warning(this, QString(), problem);
        return;
    }
    if (const QString problem = import.columnProblem(); !problem.isEmpty()) {
        ui::Prompts::warning(this, QStringLiteral("Uyarı"), problem);
        return;
    }
    QString path;
    // path receives the chosen file for the preview's heading; a null reader ends the import
    // quietly.
    const std::unique_ptr<sheet::SheetReader> sheet = ImportSteps::openSheet(this, &path);
    if (!sheet)
        return;

    // Counts are shown in Turkish grouping, so 1234 rows read "1.234".
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const QString about =
        QStringLiteral("%1 satır aktarılacak; her satır \"%2\" kategorisinde yeni bir ürün olur.")
            .arg(turkish.toString(import.rowCount()),
                 category ? category->text(0) : QStringLiteral("(kategorisiz)"));
    // The preview shows the first PreviewRows rows as they will be written; declining ends here,
    // before anything is written.
    if (!ImportPreviewDialog::confirm(this, path, about, import.previewHeadings(),
                                      import.preview(*sheet, ImportSteps::PreviewRows)))
        return;

    // added is set inside the lambda that withProgress runs, so it is valid only when finished is
    // true.
    qint64 added = 0;
    try {
        const bool finished =
            ImportSteps::withProgress(this, import.rowCount(), [&](const ImportProgress& p) {
                added = import.run(data::shop().connection, *sheet, p);
            });
        if (!finished) {
            ImportSteps::showCancelled(this);
            return;
        }
    } catch (const ImportError& e) {
        ImportSteps::showFailure(this, e);
        return;
    }

    ui::Prompts::information(this, QStringLiteral("Bilgi"),
                             QStringLiteral("Aktarım İşlemi Tamamlandı.\n%1 ürün eklendi.")
                                 .arg(turkish.toString(added)));
    // The list window, and the list this import was opened from (the label
    // window's product side is one of its own).
    auto* opener = qobject_cast<stock::ProductList*>(parentWidget());
    // qobject_cast gives null when the parent is not a ProductList. The opener is dropped when it
    // is the instance itself, so that list is not re-read twice.
    stock::ProductList* lists[] = {stock::ProductList::instance,
                                   opener == stock::ProductList::instance ? nullptr : opener};
    for (stock::ProductList* list : lists) {
        // Only lists whose productRows are active are re-read.
        if (list && list->productRows.isActive())
            list->reread();
    }
    accept();
}

} // namespace exchange
