#include "sale/LineValueDialog.h"

#include "db/Dataset.h"
#include "sale/NumberEdit.h"
#include "ui/Prompts.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace sale {

LineValueDialog::LineValueDialog(db::Dataset& basket, const QString& field, const QString& caption,
                                 const QString& heading, const ui::NumberFormatItem& format,
                                 QWidget* parent)
    : QDialog(parent), m_basket(basket)
{
    setWindowTitle(caption);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    lb_baslik = new QLabel(heading, this);
    lb_baslik->setObjectName(QStringLiteral("cxLabel1"));
    QFont headingFont = lb_baslik->font();
    headingFont.setBold(true);
    headingFont.setPointSize(12);
    lb_baslik->setFont(headingFont);

    cxDBCurrencyEdit2 = new NumberEdit(this);
    cxDBCurrencyEdit2->setObjectName(QStringLiteral("cxDBCurrencyEdit2"));
    QFont big = cxDBCurrencyEdit2->font();
    big.setPointSize(18);
    big.setBold(true);
    cxDBCurrencyEdit2->setFont(big);
    cxDBCurrencyEdit2->setFormatItem(&format);
    cxDBCurrencyEdit2->bind(&m_basket, field);

    lb_barkod = new QLabel(this);
    lb_barkod->setObjectName(QStringLiteral("cxDBLabel1"));
    lb_barkod->setAlignment(Qt::AlignCenter);
    lb_stok_adi = new QLabel(this);
    lb_stok_adi->setObjectName(QStringLiteral("cxDBLabel2"));
    lb_stok_adi->setAlignment(Qt::AlignCenter);
    lb_stok_adi->setWordWrap(true);
    if (m_basket.isActive() && m_basket.currentIndex() >= 0) {
        lb_barkod->setText(m_basket.field(QStringLiteral("BARKOD")).asString());
        lb_stok_adi->setText(m_basket.field(QStringLiteral("STOK_ADI")).asString());
    }

    cxButton1 = new QPushButton(QStringLiteral("Tamam (F2)"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    cxButton2 = new QPushButton(QStringLiteral("İptal (F3)"), this);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    for (QPushButton* b : {cxButton1, cxButton2}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(cxButton1, &QPushButton::clicked, this, &LineValueDialog::tamam);
    connect(cxButton2, &QPushButton::clicked, this, &LineValueDialog::iptal);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cxButton1);
    buttons->addWidget(cxButton2);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lb_baslik);
    layout->addWidget(cxDBCurrencyEdit2);
    layout->addWidget(lb_barkod);
    layout->addWidget(lb_stok_adi);
    layout->addLayout(buttons);
    setFixedSize(360, 240);

    // The dialog sees every key before its controls.
    qApp->installEventFilter(this);
    cxDBCurrencyEdit2->setFocus();
}

bool LineValueDialog::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != this)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (key == Qt::Key_F2) {
        tamam();
        return true;
    }
    if (key == Qt::Key_F3) {
        iptal();
        return true;
    }
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && watched == cxDBCurrencyEdit2) {
        tamam();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void LineValueDialog::keyPressEvent(QKeyEvent* event)
{
    // Neither Escape nor Enter closes the dialog by themselves.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

void LineValueDialog::tamam()
{
    if (cxDBCurrencyEdit2->hasBadText()) {
        ui::Prompts::warning(this, QStringLiteral("Uyarı"),
                             QStringLiteral("Geçerli bir sayı giriniz."));
        cxDBCurrencyEdit2->setFocus();
        return;
    }
    if (!m_basket.isEditing())
        m_basket.edit();
    m_basket.post();
    accept();
}

void LineValueDialog::iptal()
{
    m_basket.cancelUpdates();
    QDialog::reject();
}

void LineValueDialog::reject()
{
    iptal();
}

} // namespace sale
