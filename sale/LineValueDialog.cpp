/*
 * Edits one numeric column of the basket's current row in place. The number box is bound to that
 * column, so typing changes the row itself, and the dialog ends in one of two ways: the row is
 * posted or its edit is cancelled. confirm checks the value and the row's quantity and price
 * together before posting. Both cancel and the window's reject path discard the pending edit
 * before closing. Only a reference to the dataset is held, so the dataset has to outlive the
 * dialog.
 */
#include "sale/LineValueDialog.h"

#include "data/BasketLine.h"
#include "db/Dataset.h"
#include "ui/NumberEdit.h"
#include "ui/Prompts.h"
#include "ui/WindowKeys.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sale {

LineValueDialog::LineValueDialog(db::Dataset& basket, const QString& field, const QString& caption,
                                 const QString& heading, const core::NumberFormatItem& format,
                                 QWidget* parent)
    : StayOpenDialog(parent), m_basket(basket)
{
    setWindowTitle(caption);
    // Without WindowCloseButtonHint the title bar has no close button, so the only way out are the
    // two buttons, F2/F3 and Escape, which QDialog routes through reject() and so through cancel.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    headingLabel = new QLabel(heading, this);
    headingLabel->setObjectName(QStringLiteral("headingLabel"));
    QFont headingFont = headingLabel->font();
    headingFont.setBold(true);
    headingFont.setPointSize(12);
    headingLabel->setFont(headingFont);

    valueBox = new ui::NumberEdit(this);
    valueBox->setObjectName(QStringLiteral("valueBox"));
    QFont big = valueBox->font();
    big.setPointSize(18);
    big.setBold(true);
    valueBox->setFont(big);
    valueBox->setFormatItem(&format);
    // Binding makes the row the only store of the value: there is no local copy to write back on
    // confirm.
    valueBox->bind(&m_basket, field);
    headingLabel->setBuddy(valueBox);

    barcodeLabel = new QLabel(this);
    barcodeLabel->setObjectName(QStringLiteral("barcodeLabel"));
    barcodeLabel->setAlignment(Qt::AlignCenter);
    productNameLabel = new QLabel(this);
    productNameLabel->setObjectName(QStringLiteral("productNameLabel"));
    // The line's barcode and name have no caption beside them.
    barcodeLabel->setAccessibleName(QStringLiteral("Barkod"));
    productNameLabel->setAccessibleName(QStringLiteral("Ürün"));
    productNameLabel->setAlignment(Qt::AlignCenter);
    productNameLabel->setWordWrap(true);
    // With no active dataset or no current row, both labels stay empty instead of reading a field
    // that is not there.
    if (m_basket.isActive() && m_basket.currentIndex() >= 0) {
        barcodeLabel->setText(m_basket.field(QStringLiteral("BARKOD")).asString());
        productNameLabel->setText(m_basket.field(QStringLiteral("STOK_ADI")).asString());
    }

    okButton = new QPushButton(QStringLiteral("Tamam (F2)"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    cancelButton = new QPushButton(QStringLiteral("İptal (F3)"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    // With no default button, QDialog never turns Return into a button click, so Return and Enter
    // reach only the key bindings below.
    for (QPushButton* b : {okButton, cancelButton}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(okButton, &QPushButton::clicked, this, &LineValueDialog::confirm);
    connect(cancelButton, &QPushButton::clicked, this, &LineValueDialog::cancel);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(okButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(headingLabel);
    layout->addWidget(valueBox);
    layout->addWidget(barcodeLabel);
    layout->addWidget(productNameLabel);
    layout->addLayout(buttons);
    setFixedSize(360, 240);

    // F2 and F3 work wherever the focus is; Enter in the box confirms.
    auto* keys = new ui::WindowKeys(this);
    keys->on(Qt::Key_F2, [this] { confirm(); });
    keys->on(Qt::Key_F3, [this] { cancel(); });
    keys->on(
        Qt::Key_Return, [this] { confirm(); }, valueBox);
    keys->on(
        Qt::Key_Enter, [this] { confirm(); }, valueBox);
    valueBox->setFocus();
}

void LineValueDialog::confirm()
{
    // An empty box would post a null quantity or price: a line of nothing.
    QString refused;
    // value() yields no value for an empty box, and a box whose text does not parse is refused as
    // well. Only a readable number goes on to the line check.
    if (valueBox->hasBadText() || !valueBox->value())
        refused = QStringLiteral("Geçerli bir sayı giriniz.");
    else
        refused = data::BasketLine::check(m_basket.field(QStringLiteral("MIKTAR")).asDecimal(),
                                          m_basket.field(QStringLiteral("FIYAT")).asDecimal());
    if (!refused.isEmpty()) {
        ui::Prompts::warning(this, QStringLiteral("Uyarı"), refused);
        valueBox->setFocus();
        return;
    }
    // post() needs the row in edit state. Typing usually puts it there already; a box left
    // untouched may not have.
    if (!m_basket.isEditing())
        m_basket.edit();
    try {
        m_basket.post();
    } catch (...) {
        // The line goes back to what it was; the dialog stays for another
        // value.
        m_basket.cancelUpdates();
        valueBox->reload();
        // The exception still propagates, so accept() is skipped. reload() shows the restored
        // value so the box and the row agree again.
        throw;
    }
    accept();
}

void LineValueDialog::cancel()
{
    m_basket.cancelUpdates();
    // QDialog::reject is called directly, because calling reject() would re-enter cancel through
    // the override below and never end.
    QDialog::reject();
}

void LineValueDialog::reject()
{
    cancel();
}

} // namespace sale
