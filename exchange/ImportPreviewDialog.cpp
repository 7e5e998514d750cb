/*
 * Builds a read-only table from headings and row texts that the caller has already prepared, with
 * the file name and a line of explanation above it and two buttons below. confirm() runs it
 * modally and turns the outcome into a bool. The dialog reads no spreadsheet and touches no
 * database, so what it shows is exactly the rows it is handed.
 */
#include "exchange/ImportPreviewDialog.h"

#include "ui/CommandButton.h"

#include <QDir>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

namespace exchange {

ImportPreviewDialog::ImportPreviewDialog(const QString& file, const QString& about,
                                         const QStringList& headings,
                                         const QList<QStringList>& rows, QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("importPreview"));
    setWindowTitle(QStringLiteral("Aktarım Önizleme"));

    auto* fileLabel = new QLabel(QDir::toNativeSeparators(file), this);
    fileLabel->setObjectName(QStringLiteral("fileLabel"));
    aboutLabel = new QLabel(about, this);
    aboutLabel->setObjectName(QStringLiteral("aboutLabel"));
    aboutLabel->setWordWrap(true);

    // The table gets one row per given row and one column per heading. The inner loop drops any
    // texts a row has beyond the headings, and a shorter row leaves its last cells without an
    // item, so they show blank.
    rowTable = new QTableWidget(int(rows.size()), int(headings.size()), this);
    rowTable->setObjectName(QStringLiteral("rowTable"));
    rowTable->setAccessibleName(QStringLiteral("Aktarılacak satırlar"));
    rowTable->setHorizontalHeaderLabels(headings);
    rowTable->verticalHeader()->hide();
    // Nothing typed into the table is read back, so the table is only for looking.
    rowTable->setEditTriggers(QAbstractItemView::NoEditTriggers);
    rowTable->setSelectionBehavior(QAbstractItemView::SelectRows);
    for (int r = 0; r < rows.size(); ++r) {
        for (int c = 0; c < rows[r].size() && c < headings.size(); ++c)
            rowTable->setItem(r, c, new QTableWidgetItem(rows[r][c]));
    }
    rowTable->resizeColumnsToContents();
    rowTable->horizontalHeader()->setStretchLastSection(true);

    importButton = ui::commandButton(QStringLiteral("Aktar"), "importButton", this);
    cancelButton = ui::commandButton(QStringLiteral("Vazgeç"), "cancelButton", this);
    connect(importButton, &QPushButton::clicked, this, &QDialog::accept);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(importButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileLabel);
    layout->addWidget(aboutLabel);
    layout->addWidget(rowTable, 1);
    layout->addLayout(buttons);
    resize(760, 420);
    importButton->setFocus();
}

// Blocks in exec() until a button or Escape closes the dialog. The dialog lives on the stack, so
// it is gone when this returns.
bool ImportPreviewDialog::confirm(QWidget* parent, const QString& file, const QString& about,
                                  const QStringList& headings, const QList<QStringList>& rows)
{
    ImportPreviewDialog dialog(file, about, headings, rows, parent);
    return dialog.exec() == QDialog::Accepted;
}

} // namespace exchange
