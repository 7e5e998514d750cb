/*
 * Builds and drives the payment dialog. It shows a fixed total, keeps the change box in step with
 * the received box, previews the receipt through the shared report object, and books the sale. The
 * total is passed in once at construction and is never re-read from the basket. complete books
 * through SaleBooking first. Only when that returns does it emit saleBooked, so the sale screen
 * moves on, then print on the till, and then close. If the booking throws, none of that happens
 * and the dialog stays open.
 */
#include "sale/PaymentDialog.h"

#include "data/DataModules.h"
#include "data/SaleBooking.h"
#include "db/Dataset.h"
#include "report-ui/ReportRunner.h"
#include "sale/ReceiptPrinting.h"
#include "sale/SaleScreen.h"
#include "sale/WindowRegistry.h"
#include "ui/CommandButton.h"
#include "ui/NumberEdit.h"
#include "ui/WindowKeys.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace sale {

namespace {

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    // Every button built here shares the same bold font and focus rule, so the received box keeps
    // the keyboard.
    QPushButton* b = ui::commandButton(caption, name, parent);
    // The focus stays in the received box while the buttons are used.
    b->setFocusPolicy(Qt::NoFocus);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

QLabel* caption(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    f.setPointSize(14);
    l->setFont(f);
    return l;
}

ui::NumberEdit* amountBox(QWidget* parent, const char* name, const core::NumberFormatItem& format)
{
    auto* e = new ui::NumberEdit(parent);
    e->setObjectName(QString::fromLatin1(name));
    e->setFormatItem(&format);
    QFont f = e->font();
    f.setBold(true);
    f.setPointSize(20);
    e->setFont(f);
    e->setMinimumHeight(48);
    return e;
}

} // namespace

PaymentDialog::PaymentDialog(db::Dataset& basket, const core::Decimal& total, QWidget* parent)
    : StayOpenDialog(parent), m_basket(basket), m_format(core::NumberFormatItem::Kind::Money, 2),
      m_total(total)
{
    setObjectName(QStringLiteral("paymentDialog"));
    buildUi();

    // Showing: the sale screen's total.
    totalBox->setValue(QVariant::fromValue(m_total));

    // F2, F3 and F5 work wherever the focus is.
    auto* keys = new ui::WindowKeys(this);
    keys->on(Qt::Key_F2, [this] { complete(); });
    keys->on(Qt::Key_F3, [this] { cancel(); });
    keys->on(Qt::Key_F5, [this] { printReceipt(); });
    receivedBox->setFocus();
}

PaymentDialog::~PaymentDialog()
{
    // Hiding moves the focus and the boxes render once more: that has to
    // happen while their format item still exists.
    hide();
}

void PaymentDialog::buildUi()
{
    setWindowTitle(QStringLiteral("Ödeme Al"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    totalBox = amountBox(this, "totalBox", m_format);
    totalBox->setReadOnly(true);
    totalBox->setFocusPolicy(Qt::NoFocus);
    QFont totalFont = totalBox->font();
    totalFont.setPointSize(32);
    totalBox->setFont(totalFont);
    totalBox->setMinimumHeight(72);
    totalBox->setStyleSheet(
        QStringLiteral("QLineEdit { background: #d00000; color: white; border: none; }"));

    receivedBox = amountBox(this, "receivedBox", m_format);
    changeBox = amountBox(this, "changeBox", m_format);
    changeBox->setReadOnly(true);
    changeBox->setFocusPolicy(Qt::NoFocus);
    // textEdited fires only for typing, not for setValue. For that reason addAmount and
    // clearAmount call updateChange themselves.
    connect(receivedBox, &QLineEdit::textEdited, this, &PaymentDialog::updateChange);

    auto* boxes = new QGridLayout;
    boxes->addWidget(totalBox, 0, 0, 1, 2);
    QLabel* receivedCaption = caption(QStringLiteral("ALINAN PARA"), this);
    receivedCaption->setBuddy(receivedBox);
    QLabel* changeCaption = caption(QStringLiteral("PARA ÜSTÜ"), this);
    changeCaption->setBuddy(changeBox);
    // The total at the top has no caption of its own.
    totalBox->setAccessibleName(QStringLiteral("Toplam"));
    boxes->addWidget(receivedCaption, 1, 0);
    boxes->addWidget(receivedBox, 1, 1);
    boxes->addWidget(changeCaption, 2, 0);
    boxes->addWidget(changeBox, 2, 1);
    boxes->setRowStretch(3, 1);

    // Quick amounts, in units of 0.01.
    struct Quick
    {
        QPushButton** target;
        const char* name;
        const char* caption;
        qint64 cents;
    };
    const Quick quick[] = {
        {&kurus1Button, "kurus1Button", "1 Kr", 1},
        {&kurus5Button, "kurus5Button", "5 Kr", 5},
        {&kurus10Button, "kurus10Button", "10 Kr", 10},
        {&kurus25Button, "kurus25Button", "25 Kr", 25},
        {&kurus50Button, "kurus50Button", "50 Kr", 50},
        {&lira1Button, "lira1Button", "1 TL", 100},
        {&lira5Button, "lira5Button", "5 TL", 500},
        {&lira10Button, "lira10Button", "10 TL", 1000},
        {&lira20Button, "lira20Button", "20 TL", 2000},
        {&lira50Button, "lira50Button", "50 TL", 5000},
        {&lira100Button, "lira100Button", "100 TL", 10000},
        {&lira200Button, "lira200Button", "200 TL", 20000},
    };
    auto* amounts = new QGridLayout;
    int i = 0;
    for (const Quick& q : quick) {
        QPushButton* b = button(this, q.name, QString::fromUtf8(q.caption));
        b->setMinimumSize(84, 48);
        *q.target = b;
        // The second argument is the number of places, so the entry 25 becomes 0.25 and 2000
        // becomes 20.00.
        const core::Decimal amount(q.cents, 2);
        connect(b, &QPushButton::clicked, this, [this, amount] { addAmount(amount); });
        // Twelve buttons fill rows 0 to 2, four per row. For example, 1 TL at i = 5 goes to row 1,
        // column 1. Row 3 is left for the clear and entry buttons.
        amounts->addWidget(b, i / 4, i % 4);
        ++i;
    }
    clearAmountButton = button(this, "clearAmountButton", QStringLiteral("0,00"));
    clearAmountButton->setMinimumSize(84, 48);
    connect(clearAmountButton, &QPushButton::clicked, this, &PaymentDialog::clearAmount);
    enterAmountButton = button(this, "enterAmountButton", QStringLiteral("GİRİŞ"));
    enterAmountButton->setMinimumHeight(48);
    connect(enterAmountButton, &QPushButton::clicked, this, &PaymentDialog::focusReceived);
    amounts->addWidget(clearAmountButton, 3, 0);
    amounts->addWidget(enterAmountButton, 3, 1, 1, 3);

    auto* top = new QHBoxLayout;
    top->addLayout(boxes, 1);
    top->addSpacing(12);
    top->addLayout(amounts);

    cancelButton = button(this, "cancelButton", QStringLiteral("İptal\n(F3)"));
    okButton = button(this, "okButton", QStringLiteral("Tamam\n(F2)"));
    printButton = button(this, "printButton", QStringLiteral("Yazdır\n(F5)"));
    for (QPushButton* b : {cancelButton, okButton, printButton})
        b->setMinimumSize(120, 56);
    connect(cancelButton, &QPushButton::clicked, this, &PaymentDialog::cancel);
    connect(okButton, &QPushButton::clicked, this, &PaymentDialog::complete);
    connect(printButton, &QPushButton::clicked, this, &PaymentDialog::printReceipt);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(printButton);
    bottom->addStretch(1);
    bottom->addWidget(cancelButton);
    bottom->addWidget(okButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(bottom);
    // The window is fixed at its natural size, but never smaller than 760 by 320.
    setFixedSize(sizeHint().expandedTo(QSize(760, 320)));
}

PaymentDialog* PaymentDialog::create(SaleScreen& screen, QWidget* parent)
{
    auto* dialog = new PaymentDialog(screen.basket, screen.total(), parent);
    connect(dialog, &PaymentDialog::saleBooked, &screen, &SaleScreen::showNextSale);
    return dialog;
}

void PaymentDialog::run(SaleScreen& screen)
{
    // The factory receives the parent that the registry chooses, so the dialog's lifetime and
    // modality are left to WindowRegistry.
    WindowRegistry::openModal(&screen, [&screen](QWidget* p) { return create(screen, p); });
}

void PaymentDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Spontaneous shows come from the window system, for example a restore. Only a show started by
    // the program puts the focus back on the received box.
    if (!event->spontaneous())
        receivedBox->setFocus();
}

void PaymentDialog::updateChange()
{
    // While the total is zero or negative, the change box keeps whatever it last showed.
    if (m_total <= core::Decimal())
        return;
    const core::Decimal alinan = receivedBox->value().value_or(core::Decimal());
    // An empty received box counts as zero. For example, with a total of 37.50, receiving 50.00
    // gives 12.50, and receiving 20.00 gives 0.00, not a negative change.
    const core::Decimal paraUstu = alinan > m_total ? alinan - m_total : core::Decimal(0, 2);
    changeBox->setValue(QVariant::fromValue(paraUstu));
}

void PaymentDialog::addAmount(const core::Decimal& amount)
{
    // Amounts add up on top of what is typed. An empty box starts from zero, so pressing 20 TL and
    // then 5 TL gives 25.00.
    const core::Decimal alinan = receivedBox->value().value_or(core::Decimal());
    receivedBox->setValue(QVariant::fromValue(alinan + amount));
    updateChange();
}

void PaymentDialog::clearAmount()
{
    receivedBox->setValue(QVariant::fromValue(core::Decimal(0, 2)));
    updateChange();
}

void PaymentDialog::focusReceived()
{
    receivedBox->setFocus();
}

void PaymentDialog::printReceipt()
{
    // The report object is shared, so clearValues below keeps values from an earlier preview out
    // of this one.
    auto& rapor = data::reports();
    rapor.bind(QStringLiteral("Fr_Firma"), data::company().companies);
    rapor.bind(QStringLiteral("Fr_Rapor"), m_basket);
    // The cashier is whoever is logged in, not whoever scanned the first
    // line; the amount received and the change only when one was given.
    rapor.clearValues();
    rapor.setValue(QStringLiteral("Kasiyer"), data::company().userFullName());
    const std::optional<core::Decimal> alinan = receivedBox->value();
    if (alinan && *alinan > core::Decimal()) {
        rapor.setValue(QStringLiteral("Alinan"), QVariant::fromValue(*alinan));
        // The change is passed as a null value when the change box is empty, so the receipt leaves
        // it blank instead of printing a zero.
        rapor.setValue(QStringLiteral("Para_Ustu"), changeBox->value().has_value()
                                                        ? QVariant::fromValue(*changeBox->value())
                                                        : QVariant());
    } else {
        rapor.setValue(QStringLiteral("Alinan"), QVariant());
        rapor.setValue(QStringLiteral("Para_Ustu"), QVariant());
    }
    report_ui::ReportRunner::showReport(this, rapor,
                                        rapor.reportPath(data::ReportCenter::Report::Receipt));
}

void PaymentDialog::cancel()
{
    // QDialog::reject is called directly, because reject() is overridden to call cancel and
    // calling it here would loop.
    QDialog::reject();
}

void PaymentDialog::reject()
{
    cancel();
}

void PaymentDialog::complete()
{
    // With no active basket or no current row there is nothing to read the direction and document
    // number from, so the dialog just closes.
    if (!m_basket.isActive() || m_basket.currentIndex() < 0) {
        // Nothing to complete: the sale screen offers "SATIŞI BİTİR" only
        // with lines in the basket.
        QDialog::accept();
        return;
    }
    data::SaleBooking::Sale sale;
    sale.direction = m_basket.field(QStringLiteral("GIRIS_CIKIS")).asInt();
    sale.documentNumber = m_basket.field(QStringLiteral("EVRAK_NO")).asString();
    sale.total = m_total;
    // The receipt number is returned from book() and used only for printing below.
    const QString number = data::SaleBooking(data::shop(), data::company()).book(sale);
    // The sale is stored. Whatever happens while the screen is brought up
    // to date, the dialog closes, so that the sale cannot be booked twice.
    struct CloseAnyway
    {
        PaymentDialog* dialog;
        // QDialog::accept is called even while an exception from the signal or the printing
        // unwinds, so the dialog closes on every path that follows a successful booking.
        ~CloseAnyway() { dialog->QDialog::accept(); }
    } closeAnyway{this};
    // The screen is refreshed before anything is printed, so a printing failure cannot leave the
    // old basket on screen.
    emit saleBooked();
    // The booked receipt on the till's receipt printer, and its drawer.
    data::ReceiptPrinter::Payment paid;
    // Received and change reach the printer only when a positive amount was entered, the same rule
    // printReceipt uses.
    if (const std::optional<core::Decimal> alinan = receivedBox->value();
        alinan && *alinan > core::Decimal()) {
        paid.received = alinan;
        paid.change = changeBox->value();
    }
    ReceiptPrinting::saleBooked(this, number, paid, !m_total.isZero());
}

} // namespace sale
