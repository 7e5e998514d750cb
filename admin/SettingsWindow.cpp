/*
 * Edits the shop's money and quantity decimal places and its receipt number through the settings
 * object from data::shop(). The two decimal boxes are editable lists of 0 up to their maximum.
 * checkDecimals checks the typed text with ShopSettings::parseDecimals when editing finishes and
 * again in save. save writes the values and accepts, and discard cancels through the settings
 * object and rejects.
 */
#include "admin/SettingsWindow.h"

#include "data/DataModules.h"
#include "ui/CommandButton.h"
#include "ui/Prompts.h"
#include "ui/WindowKeys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QVBoxLayout>

namespace admin {

namespace {

using data::ShopSettings;

// Items run from 0 to max, so count() - 1 equals max, which maxOf relies on. For example, max 4
// gives five items, 0 to 4. NoInsert keeps typed text out of the list.
QComboBox* decimalsBox(int max, const char* name, QWidget* parent)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    for (int i = 0; i <= max; ++i)
        box->addItem(QString::number(i));
    return box;
}

int maxOf(const QComboBox* box)
{
    return box->count() - 1;
}

} // namespace

SettingsWindow::SettingsWindow(QWidget* parent) : StayOpenDialog(parent), settings(data::shop())
{
    setObjectName(QStringLiteral("settingsWindow"));
    setWindowTitle(QStringLiteral("Ayarlar"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    moneyBox = decimalsBox(ShopSettings::MaxMoneyDecimals, "moneyBox", this);
    quantityBox = decimalsBox(ShopSettings::MaxQuantityDecimals, "quantityBox", this);
    receiptNumberBox = new QLineEdit(this);
    receiptNumberBox->setObjectName(QStringLiteral("receiptNumberBox"));
    receiptNumberBox->setMaxLength(ShopSettings::ReceiptNumberLength);

    auto* fields = new QFormLayout;
    auto addRow = [this, fields](const QString& caption, QWidget* box) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        box->setAccessibleName(caption);
        // The open list reads out as its box does.
        if (auto* list = qobject_cast<QComboBox*>(box)) {
            list->view()->setAccessibleName(caption);
            list->lineEdit()->setAccessibleName(caption);
        }
        fields->addRow(label, box);
    };
    addRow(QStringLiteral("Fiyat Ondalık Hane :"), moneyBox);
    addRow(QStringLiteral("Miktar Ondalık Hane :"), quantityBox);
    addRow(QStringLiteral("Fiş No :"), receiptNumberBox);

    saveButton = ui::commandButton(QStringLiteral("Kaydet"), "saveButton", this);
    cancelButton = ui::commandButton(QStringLiteral("İptal"), "cancelButton", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    setFixedSize(340, 170);

    const ShopSettings::Values v = settings.current();
    // A value stored outside the lists (put there by hand) shows as it is,
    // and "Kaydet" asks for a listed one.
    moneyBox->setEditText(QString::number(v.moneyDecimals));
    quantityBox->setEditText(QString::number(v.quantityDecimals));
    receiptNumberBox->setText(v.receiptNumber);

    auto* keys = new ui::WindowKeys(this);
    // Enter moves on from the two lists only; the receipt number box gets no binding.
    for (QWidget* box : {static_cast<QWidget*>(moneyBox), static_cast<QWidget*>(quantityBox)}) {
        keys->on(
            Qt::Key_Return, [this] { focusNextChild(); }, box);
        keys->on(
            Qt::Key_Enter, [this] { focusNextChild(); }, box);
    }
    // The check runs as soon as the user leaves or confirms a box, not only at save.
    connect(moneyBox->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { checkDecimals(moneyBox); });
    connect(quantityBox->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { checkDecimals(quantityBox); });
    connect(saveButton, &QPushButton::clicked, this, &SettingsWindow::save);
    connect(cancelButton, &QPushButton::clicked, this, &SettingsWindow::discard);
}

QWidget* SettingsWindow::create(QWidget* parent)
{
    return new SettingsWindow(parent);
}

// Returns true for a text that parses within 0..maxOf(box). On refusal it warns once, puts back
// the stored value, or "0" when that is out of range, and returns the focus with the text
// selected. For example, with a maximum of 4, a stored 7 comes back as "0".
bool SettingsWindow::checkDecimals(QComboBox* box)
{
    if (ShopSettings::parseDecimals(box->currentText(), maxOf(box)))
        return true;
    // The message takes the focus away from the box, which finishes its
    // editing once more: tell only once.
    if (m_checking)
        return false;
    // The flag goes back to false when the function returns, so a later bad entry warns again.
    const QScopedValueRollback<bool> checking(m_checking, true);
    ui::Prompts::warning(this, QStringLiteral("Uyarı"),
                         box == moneyBox ? ShopSettings::moneyDecimalsRefusal()
                                         : ShopSettings::quantityDecimalsRefusal());
    const ShopSettings::Values v = settings.current();
    const int stored = box == moneyBox ? v.moneyDecimals : v.quantityDecimals;
    box->setEditText(stored >= 0 && stored <= maxOf(box) ? QString::number(stored)
                                                         : QStringLiteral("0"));
    box->setFocus();
    box->lineEdit()->selectAll();
    return false;
}

void SettingsWindow::save()
{
    // The money box is checked first; if it is refused, the quantity box is not checked in this
    // pass.
    if (!checkDecimals(moneyBox) || !checkDecimals(quantityBox))
        return;
    ShopSettings::Values v;
    // The dereferences rely on the checks just passed, on the same unchanged text.
    v.moneyDecimals = *ShopSettings::parseDecimals(moneyBox->currentText(), maxOf(moneyBox));
    v.quantityDecimals =
        *ShopSettings::parseDecimals(quantityBox->currentText(), maxOf(quantityBox));
    v.receiptNumber = receiptNumberBox->text();
    settings.save(v);
    accept();
}

void SettingsWindow::discard()
{
    settings.discard();
    // Naming QDialog::reject calls QDialog's own reject directly, not any override of it in the
    // class chain.
    QDialog::reject();
}

} // namespace admin
