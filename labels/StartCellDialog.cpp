/*
 * Asks which cell of a part-used label sheet printing should start at. ask builds the dialog for
 * the given number of cells, runs it modally, and returns the chosen one-based cell, or 0 when the
 * dialog is not accepted.
 */
#include "labels/StartCellDialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace labels {

StartCellDialog::StartCellDialog(int cells, QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Başlangıç Etiketi"));
    auto* note = new QLabel(QStringLiteral("Yarım kullanılmış bir sayfaya basmak için ilk boş "
                                           "etiketin sırasını giriniz.\nSıra soldan sağa, "
                                           "yukarıdan aşağıya sayılır; sayfada %1 etiket var.")
                                .arg(cells),
                            this);
    note->setObjectName(QStringLiteral("noteLabel"));
    startBox = new QSpinBox(this);
    startBox->setObjectName(QStringLiteral("startBox"));
    // The upper bound is at least 1, so a count of zero or less still gives the valid range 1 to
    // 1; for 24 cells the box accepts 1 to 24.
    startBox->setRange(1, std::max(1, cells));
    startBox->setValue(1);
    auto* caption = new QLabel(QStringLiteral("Başlangıç etiketi :"), this);
    caption->setBuddy(startBox);
    startBox->setAccessibleName(caption->text());

    auto* buttons = new QDialogButtonBox(this);
    okButton = buttons->addButton(QStringLiteral("Tamam"), QDialogButtonBox::AcceptRole);
    okButton->setObjectName(QStringLiteral("okButton"));
    cancelButton = buttons->addButton(QStringLiteral("İptal"), QDialogButtonBox::RejectRole);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    okButton->setDefault(true);

    auto* form = new QFormLayout;
    form->addRow(caption, startBox);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addWidget(buttons);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // The value is selected and focused so that typing replaces the 1 at once, and Enter accepts
    // through the default OK button.
    startBox->selectAll();
    startBox->setFocus();
}

int StartCellDialog::ask(QWidget* parent, int cells)
{
    StartCellDialog dialog(cells, parent);
    // Any result other than Accepted, including closing the window, returns 0, which printTemplate
    // treats as a cancel.
    if (dialog.exec() != QDialog::Accepted)
        return 0;
    return dialog.startBox->value();
}

} // namespace labels
