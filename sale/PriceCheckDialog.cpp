/*
 * Provides a fixed-size price-check window with a barcode box, a product name label, a disabled
 * red price box and a close button. Enter in the barcode box runs lookup(). It checks the typed
 * text, then searches the stok table with a LIKE on upper(barkod) through productSearch. It shows
 * the first row's STOK_ADI and SATIS_FIYAT, or a not-found text with a zero price, and then
 * empties the box for the next scan. The shown price is kept in m_price, so a change of the shop's
 * money format redraws it.
 */
#include "sale/PriceCheckDialog.h"

#include "data/DataModules.h"
#include "data/ProductCode.h"
#include "ui/Prompts.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace sale {

// Set by each constructor and cleared only by the destructor of that same object.
PriceCheckDialog* PriceCheckDialog::instance = nullptr;

PriceCheckDialog::PriceCheckDialog(QWidget* parent)
    : QDialog(parent), productSearch(data::shop().listTransaction)
{
    instance = this;
    setObjectName(QStringLiteral("priceCheckDialog"));
    productSearch.setObjectName(QStringLiteral("productSearch"));
    setWindowTitle(QStringLiteral("Fiyat Gör"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    auto* caption = new QLabel(QStringLiteral("BARKODU OKUTUN"), this);
    caption->setObjectName(QStringLiteral("captionLabel"));
    QFont big = caption->font();
    big.setPointSize(14);
    big.setBold(true);
    caption->setFont(big);
    caption->setAlignment(Qt::AlignCenter);

    barcodeBox = new QLineEdit(this);
    barcodeBox->setObjectName(QStringLiteral("barcodeBox"));
    barcodeBox->setFont(big);
    caption->setBuddy(barcodeBox);

    productNameLabel = new QLabel(this);
    productNameLabel->setObjectName(QStringLiteral("productNameLabel"));
    productNameLabel->setWordWrap(true);
    productNameLabel->setAlignment(Qt::AlignCenter);
    productNameLabel->setFont(big);
    productNameLabel->setMinimumHeight(60);

    priceBox = new QLineEdit(this);
    priceBox->setObjectName(QStringLiteral("priceBox"));
    // Disabled, so the cashier cannot edit the price and Tab cannot move the focus into it.
    priceBox->setEnabled(false);
    priceBox->setAccessibleName(QStringLiteral("Fiyat"));
    productNameLabel->setAccessibleName(QStringLiteral("Ürün"));
    priceBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont priceFont = big;
    priceFont.setPointSize(24);
    priceBox->setFont(priceFont);
    priceBox->setStyleSheet(QStringLiteral("QLineEdit { background: #d00000; color: white; }"));

    closeButton = new QPushButton(QStringLiteral("Kapat"), this);
    closeButton->setObjectName(QStringLiteral("closeButton"));
    // Not auto-default, so this button never becomes the default button that Enter would press.
    closeButton->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(barcodeBox);
    layout->addWidget(productNameLabel);
    layout->addWidget(priceBox);
    layout->addLayout(bottom);
    setFixedSize(420, 300);

    // Enter in the box runs lookup(); keyPressEvent swallows the same key so it does not reach
    // QDialog.
    connect(barcodeBox, &QLineEdit::returnPressed, this, &PriceCheckDialog::lookup);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::close);
    // Redraws the stored value in the new format; before the first lookup, m_price is an empty
    // QVariant and is formatted as such.
    connect(&data::shop().moneyFormat, &core::NumberFormatItem::changed, this,
            [this] { showPrice(m_price); });
    barcodeBox->setFocus();
}

PriceCheckDialog::~PriceCheckDialog()
{
    // The pointer is cleared only while it still points here, so a newer dialog stays registered
    // when an older one goes away.
    if (instance == this)
        instance = nullptr;
}

void PriceCheckDialog::showPrice(const QVariant& price)
{
    // Kept so that the money-format connection can redraw the same value later.
    m_price = price;
    priceBox->setText(data::shop().moneyFormat.format(price));
}

void PriceCheckDialog::lookup()
{
    const QString typed = barcodeBox->text();
    // When the check refuses the typed text, the name, price and box are left as they were.
    if (!ui::Prompts::checkTyped({{barcodeBox, QStringLiteral("Barkodda")}},
                                 data::ProductCode::refusal))
        return;
    // Drops the previous statement and its result before a new statement is built.
    productSearch.close();
    productSearch.clearSql();
    // The typed text goes in as a parameter, never into the statement. It
    // is a LIKE pattern: "%" and "_" typed by the cashier match anything,
    // as the search is meant to. The wildcards around it are added by the
    // statement, so that the parameter itself is never longer than the
    // column it is compared with.
    QString sql = QStringLiteral("SELECT * from stok ");
    bool found = false;
    // There are three cases: an empty box selects every stok row and shows the first one; text
    // that canMatch accepts is searched; any other text runs no query and ends as not found.
    if (!typed.isEmpty()) {
        if (data::ProductCode::canMatch(typed)) {
            // For example, with MaxLength 20 the condition reads CAST(:BARKOD AS VARCHAR(20)), and
            // any barkod containing the parameter anywhere matches.
            sql += QStringLiteral(
                       " where upper(barkod) LIKE '%' || CAST(:BARKOD AS VARCHAR(%1)) || '%'")
                       .arg(data::ProductCode::MaxLength);
            productSearch.setSql(sql);
            productSearch.setParam(QStringLiteral("BARKOD"), data::ProductCode::searchCase(typed));
            productSearch.execute();
            // Any row counts as found; only the first row's fields are read below.
            found = productSearch.rowsFetched() > 0;
        }
    } else {
        productSearch.setSql(sql);
        productSearch.execute();
        found = productSearch.rowsFetched() > 0;
    }
    if (!found) {
        productNameLabel->setText(QStringLiteral("Ürün Bulunamadı !"));
        // A default core::Decimal goes through the money format, so the price box shows zero in
        // the shop's format.
        showPrice(QVariant::fromValue(core::Decimal()));
    } else {
        productNameLabel->setText(productSearch.field(QStringLiteral("STOK_ADI")).asString());
        showPrice(
            QVariant::fromValue(productSearch.field(QStringLiteral("SATIS_FIYAT")).asDecimal()));
    }
    // Closed once its fields are read, so the query is not left open between scans.
    productSearch.close();
    // Emptied and refocused, so the next scan does not append to the last code.
    barcodeBox->clear();
    barcodeBox->setFocus();
}

void PriceCheckDialog::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Enter belongs to the barcode box; it must not close the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    // Every other key gets QDialog's usual handling.
    QDialog::keyPressEvent(event);
}

} // namespace sale
