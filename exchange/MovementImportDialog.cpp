/*
 * Collects column and row numbers in spin boxes. On a click it copies them into a MovementImport
 * and takes it through the steps in order: the checks, choosing the file, the preview and
 * confirmation, the import under a progress window, and the closing message. A step that stops
 * leaves the dialog open with its numbers for another try, and only a finished import closes it
 * with accept().
 */
#include "exchange/MovementImportDialog.h"

#include "data/DataModules.h"
#include "exchange/ImportPreviewDialog.h"
#include "exchange/ImportSteps.h"
#include "exchange/MovementImport.h"
#include "sheet/SheetReader.h"
#include "ui/CommandButton.h"
#include "ui/Prompts.h"
#include "ui/WindowKeys.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace exchange {

namespace {

constexpr int MaxRow = 1048576;
constexpr int MaxColumn = 16384;

QSpinBox* numberBox(QWidget* parent, const char* name, int minimum, int maximum, int value)
{
    auto* box = new QSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(minimum, maximum);
    box->setValue(value);
    box->setAlignment(Qt::AlignRight);
    return box;
}

} // namespace

MovementImportDialog::MovementImportDialog(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("movementImport"));
    buildUi();
}

// Returns exec()'s result: Accepted after a finished import, Rejected after "Kapat" or Escape.
int MovementImportDialog::open(QWidget* parent)
{
    MovementImportDialog dialog(parent);
    return dialog.exec();
}

void MovementImportDialog::buildUi()
{
    setWindowTitle(QStringLiteral("Excel'den Veri Aktar"));
    // Only the dialog frame and its title are asked for, so the title bar gets no close button
    // hint.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    barcodeColumnBox = numberBox(this, "barcodeColumnBox", 1, MaxColumn, 1);
    quantityColumnBox = numberBox(this, "quantityColumnBox", 1, MaxColumn, 2);
    // The price column has no lower bound of its own; one that addresses no
    // cell is refused when the import starts.
    priceColumnBox = numberBox(this, "priceColumnBox", -MaxColumn, MaxColumn, 3);
    firstRowBox = numberBox(this, "firstRowBox", 1, MaxRow, 1);
    lastRowBox = numberBox(this, "lastRowBox", 1, MaxRow, 1);

    const std::pair<QSpinBox*, QString> rows[] = {
        {barcodeColumnBox, QStringLiteral("Barkod No Kolon No :")},
        {quantityColumnBox, QStringLiteral("Miktar Kolon No :")},
        {priceColumnBox, QStringLiteral("Birim Fiyat Kolon No :")},
        {firstRowBox, QStringLiteral("Aktarıma Başlanacak \nSatır No :")},
        {lastRowBox, QStringLiteral("Aktarım Yapılacak\nKayıt Sayısı :")},
    };
    auto* boxes = new QGridLayout;
    int row = 0;
    // Each label is its box's buddy. The same text, with newlines turned to spaces and runs
    // collapsed, becomes the box's accessible name, so "Aktarıma Başlanacak \nSatır No :" becomes
    // "Aktarıma Başlanacak Satır No :".
    for (const auto& [box, text] : rows) {
        auto* label = new QLabel(text, this);
        label->setBuddy(box);
        box->setAccessibleName(QString(text).replace(u'\n', u' ').simplified());
        boxes->addWidget(label, row, 0);
        boxes->addWidget(box, row++, 1);
    }

    importButton = ui::commandButton(QStringLiteral("Excel'den Aktar"), "importButton", this);
    closeButton = ui::commandButton(QStringLiteral("Kapat"), "closeButton", this);
    connect(importButton, &QPushButton::clicked, this, &MovementImportDialog::importFromSheet);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(importButton);
    buttons->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(boxes);
    layout->addLayout(buttons);

    auto* keys = new ui::WindowKeys(this);
    keys->on(Qt::Key_Escape, [this] { reject(); });
    barcodeColumnBox->setFocus();
}

void MovementImportDialog::importFromSheet()
{
    // A fresh importer is built for each click, so the numbers are read as they stand at the
    // moment of the click.
    MovementImport import;
    import.barcodeColumn = barcodeColumnBox->value();
    import.quantityColumn = quantityColumnBox->value();
    import.priceColumn = priceColumnBox->value();
    import.firstRow = firstRowBox->value();
    import.lastRow = lastRowBox->value();

    // The row check comes first, and its warning has no title. The column check follows, and both
    // stop before any file is asked for.
    if (const QString problem = import.rowProblem(); !problem.isEmpty()) {
        ui::Prompts::warning(this, QString(), problem);
        return;
    }
    if (const QString problem = import.columnProblem(); !problem.isEmpty()) {
        ui::Prompts::warning(this, QStringLiteral("Uyarı"), problem);
        return;
    }
    QString path;
    const std::unique_ptr<sheet::SheetReader> sheet = ImportSteps::openSheet(this, &path);
    if (!sheet)
        return;

    // The row count is written with Turkish digit grouping, so 2000 shows as "2.000".
    const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    const QString about = QStringLiteral("%1 satır okunacak; barkodu bir ürünle eşleşen her "
                                         "satır o ürüne stok girişi olarak kaydedilir.")
                              .arg(turkish.toString(import.rowCount()));
    // The preview looks up product names through the shop's list transaction. Nothing is written
    // until the user confirms, and a "Vazgeç" here simply returns.
    if (!ImportPreviewDialog::confirm(
            this, path, about, import.previewHeadings(),
            import.preview(data::shop().listTransaction, *sheet, ImportSteps::PreviewRows)))
        return;

    MovementImport::Result result;
    try {
        // run() opens its own transaction on the shop's connection, and result is assigned only
        // when run() returns normally.
        const bool finished =
            ImportSteps::withProgress(this, import.rowCount(), [&](const ImportProgress& p) {
                result = import.run(data::shop().connection, *sheet, p);
            });
        // After a cancel the dialog stays open, once the user has been told nothing was kept.
        if (!finished) {
            ImportSteps::showCancelled(this);
            return;
        }
    } catch (const ImportError& e) {
        ImportSteps::showFailure(this, e);
        return;
    }

    // Told once the movements are committed, never before.
    ui::Prompts::information(this, QStringLiteral("Bilgi"),
                             QStringLiteral("Aktarım İşlemi Tamamlandı.\n") +
                                 MovementImport::summary(result));
    accept();
}

} // namespace exchange
