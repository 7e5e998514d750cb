/*
 * Implements a price-check dialog. A barcode typed or scanned into the box and confirmed with
 * Enter is looked up in the stock table with a LIKE match. The name and sale price of the first
 * matching row are shown, then the box is cleared and focused for the next scan. The price is
 * formatted with the shared money format and shown again whenever that format changes. The static
 * pointer holds the live instance and is cleared when it is destroyed.
 */
#include "stock/Frm_Barkod_Okut.h"

#include "data/DataModules.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace stock {

TFrm_Barkod_Okut* TFrm_Barkod_Okut::Frm_Barkod_Okut = nullptr;

namespace {

// Only a-z are upper-cased, as the lists do it: the database's UPPER is
// applied to the column, and a Turkish "i" must not become "İ" here.
QString asciiUpper(const QString& text)
{
    QString out = text;
    for (QChar& c : out) {
        // For example, "abcı" becomes "ABCı": only the ASCII letters change.
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return out;
}

} // namespace

TFrm_Barkod_Okut::TFrm_Barkod_Okut(QWidget* parent)
    : QDialog(parent), Tbl_Stok_Liste(data::Frm_DataModule().Tr_List)
{
    Frm_Barkod_Okut = this;
    setObjectName(QStringLiteral("Frm_Barkod_Okut"));
    Tbl_Stok_Liste.setObjectName(QStringLiteral("Tbl_Stok_Liste"));
    setWindowTitle(QStringLiteral("Fiyat Gör"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);

    auto* caption = new QLabel(QStringLiteral("BARKODU OKUTUN"), this);
    caption->setObjectName(QStringLiteral("Label1"));
    QFont big = caption->font();
    big.setPointSize(14);
    big.setBold(true);
    caption->setFont(big);
    caption->setAlignment(Qt::AlignCenter);

    ed_barkod = new QLineEdit(this);
    ed_barkod->setObjectName(QStringLiteral("ed_barkod"));
    ed_barkod->setFont(big);

    Label2 = new QLabel(this);
    Label2->setObjectName(QStringLiteral("Label2"));
    Label2->setWordWrap(true);
    Label2->setAlignment(Qt::AlignCenter);
    Label2->setFont(big);
    Label2->setMinimumHeight(60);

    cxCurrencyEdit1 = new QLineEdit(this);
    cxCurrencyEdit1->setObjectName(QStringLiteral("cxCurrencyEdit1"));
    // Disabled, so the price can only be displayed.
    cxCurrencyEdit1->setEnabled(false);
    cxCurrencyEdit1->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont priceFont = big;
    priceFont.setPointSize(24);
    cxCurrencyEdit1->setFont(priceFont);
    cxCurrencyEdit1->setStyleSheet(
        QStringLiteral("QLineEdit { background: #d00000; color: white; }"));

    cxButton9 = new QPushButton(QStringLiteral("Kapat"), this);
    cxButton9->setObjectName(QStringLiteral("cxButton9"));
    // Without auto-default, Enter in the barcode box does not press Kapat.
    cxButton9->setAutoDefault(false);

    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(cxButton9);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(caption);
    layout->addWidget(ed_barkod);
    layout->addWidget(Label2);
    layout->addWidget(cxCurrencyEdit1);
    layout->addLayout(bottom);
    setFixedSize(420, 300);

    connect(ed_barkod, &QLineEdit::returnPressed, this, &TFrm_Barkod_Okut::lookup);
    connect(cxButton9, &QPushButton::clicked, this, &QDialog::close);
    // Redraws the last shown price in the new format. m_price holds that price.
    connect(&data::Frm_DataModule().para_ondalik_format, &ui::NumberFormatItem::changed, this,
            [this] { showPrice(m_price); });
    ed_barkod->setFocus();
}

TFrm_Barkod_Okut::~TFrm_Barkod_Okut()
{
    if (Frm_Barkod_Okut == this)
        Frm_Barkod_Okut = nullptr;
}

void TFrm_Barkod_Okut::showPrice(const QVariant& price)
{
    // The value is stored so that a later format change can show it again.
    m_price = price;
    cxCurrencyEdit1->setText(data::Frm_DataModule().para_ondalik_format.format(price));
}

void TFrm_Barkod_Okut::lookup()
{
    Tbl_Stok_Liste.close();
    Tbl_Stok_Liste.clearSql();
    // The typed text goes in as a parameter, never into the statement.
    QString sql = QStringLiteral("SELECT * from stok ");
    const QString typed = ed_barkod->text();
    if (!typed.isEmpty()) {
        // Matches any barcode that contains the text, so typing "ab12" binds "%AB12%".
        sql += QStringLiteral(" where upper(barkod) LIKE :BARKOD");
        Tbl_Stok_Liste.setSql(sql);
        Tbl_Stok_Liste.setParam(QStringLiteral("BARKOD"),
                                QStringLiteral("%") + asciiUpper(typed) + QStringLiteral("%"));
    } else {
        // With an empty box, the whole stock table is queried and the first row is shown.
        Tbl_Stok_Liste.setSql(sql);
    }
    Tbl_Stok_Liste.execute();
    if (Tbl_Stok_Liste.rowsFetched() == 0) {
        Label2->setText(QStringLiteral("Ürün Bulunamadı !"));
        // With no match, the price box shows a zero decimal instead of the previous price.
        showPrice(QVariant::fromValue(core::Decimal()));
    } else {
        // When several rows match, the name and price come from the current row after execute().
        Label2->setText(Tbl_Stok_Liste.field(QStringLiteral("STOK_ADI")).asString());
        showPrice(
            QVariant::fromValue(Tbl_Stok_Liste.field(QStringLiteral("SATIS_FIYAT")).asDecimal()));
    }
    // Closes the query so no result set stays open between scans.
    Tbl_Stok_Liste.close();
    ed_barkod->clear();
    ed_barkod->setFocus();
}

void TFrm_Barkod_Okut::keyPressEvent(QKeyEvent* event)
{
    // Escape closes the window in the same way the Kapat button does.
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    // Enter belongs to the barcode box; it must not close the window.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

} // namespace stock
