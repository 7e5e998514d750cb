/*
 * Builds the modal payment dialog that run() opens over the sale screen; it copies the screen's
 * total once, when constructed. The cashier types or adds the amount received, and the change
 * follows it. F2 writes the sale in Tbl_Aktar's transaction and refreshes the screen: the next
 * ticket number, a cash row, the stock moves and the basket delete, committed together or rolled
 * back. F3 or the close button cancels without writing, and F5 prints the basket as a sale
 * receipt.
 */
#include "sale/Frm_Satis_Onay.h"

#include "core/Clock.h"
#include "data/DataModules.h"
#include "db/Query.h"
#include "sale/Frm_Ana_Form.h"
#include "sale/NumberEdit.h"
#include "sale/WindowRegistry.h"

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

// Stores dm.Sonraki_Fis_No into the settings row whose ID is read in writeSale.
const QString TanimlarUpdate =
    QStringLiteral("UPDATE TANIMLAR SET FIS_NO = :FIS_NO WHERE ID = :ID");
// The cash row's ID comes from the database generator inside the INSERT itself.
const QString KasaInsert = QStringLiteral(
    "INSERT INTO KASA_HAREKET (ID, TARIH, EVRAK_NO, ISLEM_YERI, GELIR, GIDER, ACIKLAMA, "
    "GELIR_GIDER, GIRIS_USER, GIRIS_TARIH) VALUES (NEXT VALUE FOR GEN_KASA_HAREKET_ID, :TARIH, "
    ":EVRAK_NO, :ISLEM_YERI, :GELIR, :GIDER, :ACIKLAMA, :GELIR_GIDER, :GIRIS_USER, "
    ":GIRIS_TARIH)");
// Empties the whole basket table inside the sale's transaction, so the delete commits or rolls
// back with the rest of the sale.
const QString BasketDelete = QStringLiteral("Delete From TMP_SATIS");

QPushButton* button(QWidget* parent, const char* name, const QString& caption)
{
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    // Neither flag is set, so no button becomes the dialog's default and Enter never presses one.
    b->setDefault(false);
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

// The box keeps a pointer to the format item. That item is m_format, which has to outlive the
// boxes, and the destructor sees to that.
NumberEdit* amountBox(QWidget* parent, const char* name, const ui::NumberFormatItem& format)
{
    auto* e = new NumberEdit(parent);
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

// m_format is initialised before buildUi hands it to the boxes: money with two decimals. m_screen
// is a reference, so the sale screen must outlive the dialog.
TFrm_Satis_Onay::TFrm_Satis_Onay(TFrm_Ana_Form& screen, QWidget* parent)
    : QDialog(parent), m_screen(screen), m_format(ui::NumberFormatItem::Kind::Money, 2)
{
    setObjectName(QStringLiteral("Frm_Satis_Onay"));
    buildUi();

    // Showing: the sale screen's total.
    m_total = m_screen.toplam();
    // The total is a snapshot. Later changes on the sale screen do not reach an open dialog.
    Ed_Toplam->setValue(QVariant::fromValue(m_total));

    // The dialog sees every key before its controls.
    qApp->installEventFilter(this);
    // The constructor sets the focus now, and showEvent sets it again once the dialog is actually
    // shown.
    Ed_Alinan->setFocus();
}

TFrm_Satis_Onay::~TFrm_Satis_Onay()
{
    // Hiding moves the focus and the boxes render once more: that has to
    // happen while their format item still exists.
    hide();
}

void TFrm_Satis_Onay::buildUi()
{
    setWindowTitle(QStringLiteral("Ödeme Al"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    Ed_Toplam = amountBox(this, "Ed_Toplam", m_format);
    Ed_Toplam->setReadOnly(true);
    Ed_Toplam->setFocusPolicy(Qt::NoFocus);
    QFont totalFont = Ed_Toplam->font();
    totalFont.setPointSize(32);
    Ed_Toplam->setFont(totalFont);
    Ed_Toplam->setMinimumHeight(72);
    Ed_Toplam->setStyleSheet(
        QStringLiteral("QLineEdit { background: #d00000; color: white; border: none; }"));

    Ed_Alinan = amountBox(this, "Ed_Alinan", m_format);
    Ed_ParaUstu = amountBox(this, "Ed_ParaUstu", m_format);
    Ed_ParaUstu->setReadOnly(true);
    Ed_ParaUstu->setFocusPolicy(Qt::NoFocus);
    // textEdited fires only on the user's typing, not on setValue, so addAmount and clearAmount
    // call updateChange themselves.
    connect(Ed_Alinan, &QLineEdit::textEdited, this, &TFrm_Satis_Onay::updateChange);

    auto* boxes = new QGridLayout;
    boxes->addWidget(Ed_Toplam, 0, 0, 1, 2);
    boxes->addWidget(caption(QStringLiteral("ALINAN PARA"), this), 1, 0);
    boxes->addWidget(Ed_Alinan, 1, 1);
    boxes->addWidget(caption(QStringLiteral("PARA ÜSTÜ"), this), 2, 0);
    boxes->addWidget(Ed_ParaUstu, 2, 1);
    boxes->setRowStretch(3, 1);

    // Quick amounts, in units of 0.01.
    struct Quick
    {
        QPushButton** target;
        const char* name;
        const char* caption;
        qint64 cents;
    };
    // The twelve quick buttons fill a 4-column grid row by row; for example, i = 5 goes to row 1,
    // column 1. Row 3 is left for the zero button and GİRİŞ.
    const Quick quick[] = {
        {&cxButton3, "cxButton3", "1 Kr", 1},         {&cxButton4, "cxButton4", "5 Kr", 5},
        {&cxButton5, "cxButton5", "10 Kr", 10},       {&cxButton6, "cxButton6", "25 Kr", 25},
        {&cxButton7, "cxButton7", "50 Kr", 50},       {&cxButton8, "cxButton8", "1 TL", 100},
        {&cxButton10, "cxButton10", "5 TL", 500},     {&cxButton11, "cxButton11", "10 TL", 1000},
        {&cxButton12, "cxButton12", "20 TL", 2000},   {&cxButton13, "cxButton13", "50 TL", 5000},
        {&cxButton15, "cxButton15", "100 TL", 10000}, {&cxButton16, "cxButton16", "200 TL", 20000},
    };
    auto* amounts = new QGridLayout;
    int i = 0;
    for (const Quick& q : quick) {
        QPushButton* b = button(this, q.name, QString::fromUtf8(q.caption));
        b->setMinimumSize(84, 48);
        *q.target = b;
        // Two decimals of scale: 25 becomes 0.25 and 10000 becomes 100.00.
        const core::Decimal amount(q.cents, 2);
        connect(b, &QPushButton::clicked, this, [this, amount] { addAmount(amount); });
        amounts->addWidget(b, i / 4, i % 4);
        ++i;
    }
    cxButton14 = button(this, "cxButton14", QStringLiteral("0,00"));
    cxButton14->setMinimumSize(84, 48);
    connect(cxButton14, &QPushButton::clicked, this, &TFrm_Satis_Onay::clearAmount);
    cxButton17 = button(this, "cxButton17", QStringLiteral("GİRİŞ"));
    cxButton17->setMinimumHeight(48);
    connect(cxButton17, &QPushButton::clicked, this, &TFrm_Satis_Onay::giris);
    amounts->addWidget(cxButton14, 3, 0);
    amounts->addWidget(cxButton17, 3, 1, 1, 3);

    auto* top = new QHBoxLayout;
    top->addLayout(boxes, 1);
    top->addSpacing(12);
    top->addLayout(amounts);

    cxButton9 = button(this, "cxButton9", QStringLiteral("İptal\n(F3)"));
    cxButton1 = button(this, "cxButton1", QStringLiteral("Tamam\n(F2)"));
    cxButton2 = button(this, "cxButton2", QStringLiteral("Yazdır\n(F5)"));
    for (QPushButton* b : {cxButton9, cxButton1, cxButton2})
        b->setMinimumSize(120, 56);
    connect(cxButton9, &QPushButton::clicked, this, &TFrm_Satis_Onay::iptal);
    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Satis_Onay::tamam);
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Satis_Onay::yazdir);
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cxButton2);
    bottom->addStretch(1);
    bottom->addWidget(cxButton9);
    bottom->addWidget(cxButton1);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(8);
    layout->addLayout(bottom);
    // The dialog takes its layout's size, but never less than 760×320, and then stays fixed.
    setFixedSize(sizeHint().expandedTo(QSize(760, 320)));
}

// The lambda builds the dialog with the parent that WindowRegistry supplies, and passes on the
// sale screen whose total and basket the dialog uses.
void TFrm_Satis_Onay::run(TFrm_Ana_Form& screen)
{
    WindowRegistry::openModal(&screen,
                              [&screen](QWidget* p) { return new TFrm_Satis_Onay(screen, p); });
}

// Every show caused by the program puts the cursor in the received box.
void TFrm_Satis_Onay::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (!event->spontaneous())
        Ed_Alinan->setFocus();
}

bool TFrm_Satis_Onay::eventFilter(QObject* watched, QEvent* event)
{
    // Keys of other windows, and every event that is not a key press, go on to the base class
    // unchanged.
    if (event->type() != QEvent::KeyPress || !watched->isWidgetType() ||
        static_cast<QWidget*>(watched)->window() != this)
        return QDialog::eventFilter(watched, event);
    switch (static_cast<QKeyEvent*>(event)->key()) {
    case Qt::Key_F2:
        tamam();
        return true;
    case Qt::Key_F3:
        iptal();
        return true;
    case Qt::Key_F5:
        yazdir();
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}

void TFrm_Satis_Onay::keyPressEvent(QKeyEvent* event)
{
    // Neither Escape nor Enter closes the dialog by themselves.
    if (event->key() == Qt::Key_Escape || event->key() == Qt::Key_Return ||
        event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

// A total of zero or less leaves the change box as it is. With a total of 37.50, receiving 50
// gives 12.50, and receiving 20 gives 0.00 rather than a negative change. An empty received box
// counts as 0.
void TFrm_Satis_Onay::updateChange()
{
    if (m_total <= core::Decimal())
        return;
    const core::Decimal alinan = Ed_Alinan->value().value_or(core::Decimal());
    const core::Decimal paraUstu = alinan > m_total ? alinan - m_total : core::Decimal(0, 2);
    Ed_ParaUstu->setValue(QVariant::fromValue(paraUstu));
}

// Adds to whatever is in the box; for example, 10.00 followed by a click on 25 Kr gives 10.25.
void TFrm_Satis_Onay::addAmount(const core::Decimal& amount)
{
    const core::Decimal alinan = Ed_Alinan->value().value_or(core::Decimal());
    Ed_Alinan->setValue(QVariant::fromValue(alinan + amount));
    updateChange();
}

// Sets the received amount to 0.00, which also brings the change down to 0.00 when the total is
// positive.
void TFrm_Satis_Onay::clearAmount()
{
    Ed_Alinan->setValue(QVariant::fromValue(core::Decimal(0, 2)));
    updateChange();
}

void TFrm_Satis_Onay::giris()
{
    Ed_Alinan->setFocus();
}

void TFrm_Satis_Onay::yazdir()
{
    auto& rapor = data::Frm_DataModule_Rapor();
    rapor.bind(QStringLiteral("Fr_Firma"), data::Frm_DataModule_Firma().Tbl_Firmalar);
    // Prints the basket's lines, so it has to be used before Tamam empties the basket.
    rapor.bind(QStringLiteral("Fr_Rapor"), m_screen.Tbl_TmpSatis);
    rapor.showReport(this, rapor.reportPath(data::TFrm_DataModule_Rapor::Report::SatisFisi));
}

// Calls the base reject directly, so the override below does not call back into itself.
void TFrm_Satis_Onay::iptal()
{
    QDialog::reject();
}

// The close button ends up here, since keyPressEvent holds Escape back. It cancels the same way F3
// does.
void TFrm_Satis_Onay::reject()
{
    iptal();
}

void TFrm_Satis_Onay::tamam()
{
    db::Dataset& basket = m_screen.Tbl_TmpSatis;
    // A closed basket or one with no current row closes the dialog without writing anything.
    if (!basket.isActive() || basket.currentIndex() < 0) {
        // Nothing to complete: the sale screen offers "SATIŞI BİTİR" only
        // with lines in the basket.
        QDialog::accept();
        return;
    }
    // If writeSale throws, no close guard exists yet: the dialog stays open and the error
    // propagates.
    writeSale();
    // The sale is stored. Whatever happens while the screen is brought up
    // to date, the dialog closes, so that the sale cannot be booked twice.
    struct CloseAnyway
    {
        TFrm_Satis_Onay* dialog;
        ~CloseAnyway() { dialog->QDialog::accept(); }
    } closeAnyway{this};
    // The guard is built after writeSale succeeds, so the dialog closes even when the refresh
    // throws.
    refreshScreen();
}

void TFrm_Satis_Onay::writeSale()
{
    auto& dm = data::Frm_DataModule();
    db::Dataset& basket = m_screen.Tbl_TmpSatis;
    // The mode and ticket number come from the current line. The mode switch is locked while the
    // basket has lines, so all its lines share one mode.
    const int direction = basket.field(QStringLiteral("GIRIS_CIKIS")).asInt();
    const QString evrakNo = basket.field(QStringLiteral("EVRAK_NO")).asString();

    // A settings row that Fis_No has just created (or any change of it) is
    // committed first: no other transaction may hold an uncommitted version
    // of the row that the sale's transaction updates. The same for lines
    // of the basket, which the sale deletes.
    dm.Tr_Tanim.commitRetaining();
    // Commits the basket's transaction as well, because the sale deletes those lines.
    dm.Tr_Satis.commitRetaining();
    // Reads the settings row's ID after the commits above.
    const QVariant tanimId = dm.Tbl_Tanimlar.field(QStringLiteral("ID")).value().variant();

    // GELIR, GIDER, ACIKLAMA and GELIR_GIDER start as null. Only a direction of 2 or 1 fills them,
    // so any other value stores a cash row with none of them.
    QVariantMap kasa{{QStringLiteral("TARIH"), core::Clock::today()},
                     {QStringLiteral("EVRAK_NO"), evrakNo},
                     {QStringLiteral("ISLEM_YERI"), 2},
                     {QStringLiteral("GELIR"), QVariant()},
                     {QStringLiteral("GIDER"), QVariant()},
                     {QStringLiteral("ACIKLAMA"), QVariant()},
                     {QStringLiteral("GELIR_GIDER"), QVariant()},
                     {QStringLiteral("GIRIS_USER"), data::Frm_DataModule_Firma().adiSoyadi()},
                     {QStringLiteral("GIRIS_TARIH"), core::Clock::now()}};
    // A sale (2) books the total as income with GELIR_GIDER 1. A return (1) books it as expense
    // with GELIR_GIDER 2.
    if (direction == 2) {
        kasa[QStringLiteral("GELIR_GIDER")] = 1;
        kasa[QStringLiteral("GELIR")] = QVariant::fromValue(m_screen.toplam());
        kasa[QStringLiteral("ACIKLAMA")] = QStringLiteral("VANTIRO");
    } else if (direction == 1) {
        kasa[QStringLiteral("GELIR_GIDER")] = 2;
        kasa[QStringLiteral("GIDER")] = QVariant::fromValue(m_screen.toplam());
        kasa[QStringLiteral("ACIKLAMA")] = QStringLiteral("VANTIRO (İADE)");
    }

    // All four statements run in the transaction that Tbl_Aktar belongs to.
    db::Query& aktar = m_screen.Tbl_Aktar;
    db::Transaction& tr = aktar.transaction();
    try {
        db::execSql(
            tr, TanimlarUpdate,
            {{QStringLiteral("FIS_NO"), dm.Sonraki_Fis_No}, {QStringLiteral("ID"), tanimId}});
        db::execSql(tr, KasaInsert, kasa);

        // Copies every TMP_SATIS row into STOK_HAREKET column for column.
        aktar.close();
        aktar.clearSql();
        aktar.addLine(QStringLiteral("INSERT INTO STOK_HAREKET "));
        aktar.addLine(QStringLiteral(
            "(STOK_ID,TARIH,SAAT,MIKTAR,TUTAR,FIYAT,EVRAK_NO,GIRIS_CIKIS,ISLEM_YERI,KULLANICI) "));
        aktar.addLine(QStringLiteral("SELECT "));
        aktar.addLine(QStringLiteral(
            "STOK_ID,TARIH,SAAT,MIKTAR,TUTAR,FIYAT,EVRAK_NO,GIRIS_CIKIS,ISLEM_YERI,KULLANICI "));
        // Has no WHERE clause, so the whole basket table is copied.
        aktar.addLine(QStringLiteral("FROM TMP_SATIS"));
        aktar.prepare();
        aktar.execute();
        aktar.close();

        aktar.setSql(BasketDelete);
        aktar.prepare();
        aktar.execute();
        aktar.close();

        // A single commit after all four statements: the ticket number, the cash row, the stock
        // moves and the basket delete are stored together.
        tr.commitRetaining();
    } catch (...) {
        // The clean-up has its own try, so an error while rolling back cannot replace the error
        // being rethrown.
        try {
            aktar.close();
            tr.rollbackRetaining();
        } catch (...) {
            // The first error is the one to show.
        }
        // Rethrows the first error unchanged.
        throw;
    }
}

void TFrm_Satis_Onay::refreshScreen()
{
    auto& dm = data::Frm_DataModule();
    // Reloads the settings row so Fis_No works from the number the sale has just stored.
    dm.Tbl_Tanimlar.fullRefresh();

    db::Dataset& basket = m_screen.Tbl_TmpSatis;
    // Commits the basket's transaction before re-reading it.
    dm.Tr_Satis.commitRetaining();
    basket.fullRefresh();
    // Reopening makes the grid drop the deleted lines. That empties the basket, so updateButtons
    // can disable the line commands.
    basket.close();
    basket.open();
    // The basket table is empty now, so the total is recomputed and shows zero.
    m_screen.Toplam();
    m_screen.lb_fisno->setText(dm.Fis_No());
    m_screen.Ed_Barkod->setFocus();
}

} // namespace sale
