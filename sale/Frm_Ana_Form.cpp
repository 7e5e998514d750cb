/*
 * Runs the barcode sale screen, which stays the application's main window for the whole run. The
 * constructor ties each dataset to a data-module transaction, builds the widgets and wires the
 * dataset signals: a post or delete on the basket commits Tr_Satis and re-totals, and a scroll
 * re-applies the button rule. The first real show starts the transactions, loads the settings, the
 * total and the ticket number, and starts the clock. scan() looks the barcode up in STOK and
 * appends a TMP_SATIS line in the current sale or return mode. Function keys from any widget of
 * this window reach handleKey through an application-wide event filter, and closing the window
 * empties the basket table unless the connection is already closed.
 */
#include "sale/Frm_Ana_Form.h"

#include "core/Clock.h"
#include "core/NumberFormat.h"
#include "data/DataModules.h"
#include "sale/CapsLock.h"
#include "sale/Frm_FiyatGiris.h"
#include "sale/Frm_MiktarGiris.h"
#include "sale/MakerInfo.h"
#include "sale/NumberEdit.h"
#include "sale/Ribbon.h"
#include "sale/WindowRegistry.h"
#include "stock/Frm_Barkod_Okut.h"
#include "ui/GridView.h"
#include "ui/Prompts.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDesktopServices>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace sale {

// Set by the constructor. The destructor clears it only while it still points at the instance
// being destroyed.
TFrm_Ana_Form* TFrm_Ana_Form::Frm_Ana_Form = nullptr;

// The total box keeps two decimals whatever the money setting says.
const QString TFrm_Ana_Form::TotalPattern = QStringLiteral(",0.00 ;-,0.00 ");

namespace {

// The LEFT join brings the barcode, unit and stock name that the grid shows, and keeps basket
// lines whose STOK_ID has no stock row.
const QString BasketSelect = QStringLiteral(
    "SELECT tmp_satis.*, stok.barkod, stok.birim, stok.stok_adi from tmp_satis LEFT join stok "
    "on (tmp_satis.stok_id = stok.id)");
// scan binds P1 to the scanned text, so the lookup matches the whole barcode exactly.
const QString StokSelect = QStringLiteral("SELECT * FROM STOK WHERE BARKOD=:P1");
// Has no WHERE clause, so sale and return lines alike go into one sum of every TMP_SATIS row.
const QString TotalSelect = QStringLiteral("Select Sum(Tutar) AS Tutar From TMP_SATIS ");
// Deletes every row of TMP_SATIS, not only the lines of the shown ticket number.
const QString BasketDelete = QStringLiteral("Delete From TMP_SATIS");
// These formats write the clock labels and scan parses the labels back with them, so a change must
// keep writing and parsing in step.
const QString DateFormat = QStringLiteral("dd.MM.yyyy");
const QString TimeFormat = QStringLiteral("HH:mm:ss");

// Puts the caption and the key on two lines. NoFocus keeps the keyboard focus in the entry boxes
// when a button is clicked.
QPushButton* commandButton(QWidget* parent, const char* name, const QString& caption,
                           const QString& key)
{
    auto* b = new QPushButton(caption + u'\n' + key, parent);
    b->setObjectName(QString::fromLatin1(name));
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(120, 56);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

QLabel* captionLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Draws the logo at run time on a 160×48 transparent pixmap, so no image file is needed.
QPixmap logoPixmap()
{
    QPixmap pm(160, 48);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(QColor(0xc0, 0x10, 0x10));
    p.setPen(Qt::NoPen);
    p.drawRoundedRect(pm.rect().adjusted(1, 1, -1, -1), 8, 8);
    QFont f = p.font();
    f.setBold(true);
    f.setPointSize(16);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(pm.rect(), Qt::AlignCenter, QStringLiteral("ZELVO"));
    return pm;
}

} // namespace

// Called from the event filter when the mouse is released over Image1.
void openMakerWebPage()
{
    QDesktopServices::openUrl(QUrl(MakerInfo::webUrl()));
}

// Each dataset's transaction matters later: afterPostOrDelete commits Tr_Satis after basket edits,
// emptyBasket commits Tr_List after deletes through Tbl_Toplam, and Tbl_Stok and Tbl_Aktar share
// Tr_Tmp.
TFrm_Ana_Form::TFrm_Ana_Form(QWidget* parent)
    : QWidget(parent), Tbl_TmpSatis(data::Frm_DataModule().Tr_Satis),
      Tbl_Stok(data::Frm_DataModule().Tr_Tmp), Tbl_Toplam(data::Frm_DataModule().Tr_List),
      Tbl_Aktar(data::Frm_DataModule().Tr_Tmp)
{
    Frm_Ana_Form = this;
    setObjectName(QStringLiteral("Frm_Ana_Form"));
    Tbl_TmpSatis.setObjectName(QStringLiteral("Tbl_TmpSatis"));
    Tbl_Stok.setObjectName(QStringLiteral("Tbl_Stok"));
    Tbl_Toplam.setObjectName(QStringLiteral("Tbl_Toplam"));
    Tbl_Aktar.setObjectName(QStringLiteral("Tbl_Aktar"));
    // Binds the basket to TMP_SATIS. The list names the columns of that table, BasketSelect
    // supplies the rows with the stock columns joined, and the last argument names
    // GEN_TMP_SATIS_ID.
    Tbl_TmpSatis.setTable(QStringLiteral("TMP_SATIS"),
                          {QStringLiteral("STOK_ID"), QStringLiteral("TARIH"),
                           QStringLiteral("SAAT"), QStringLiteral("MIKTAR"),
                           QStringLiteral("TUTAR"), QStringLiteral("FIYAT"),
                           QStringLiteral("EVRAK_NO"), QStringLiteral("GIRIS_CIKIS"),
                           QStringLiteral("ISLEM_YERI"), QStringLiteral("KULLANICI")},
                          BasketSelect, QStringLiteral("GEN_TMP_SATIS_ID"));

    // Creation: the process-wide formats, then Caps Lock.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Process-wide, and set before buildUi, which already formats the zero total with
    // TotalPattern.
    core::NumberFormatter::setSeparators({u'.', u','});
    ensureCapsLockOn();

    // Builds the widgets before the signal wiring below, because the user-name lambda writes to
    // lb_kullanici.
    buildUi();

    // Both edits of the basket, a posted line or a deleted line, end in a commit and a new total.
    connect(&Tbl_TmpSatis, &db::Dataset::afterPost, this, &TFrm_Ana_Form::afterPostOrDelete);
    connect(&Tbl_TmpSatis, &db::Dataset::afterDelete, this, &TFrm_Ana_Form::afterPostOrDelete);
    // The button rule runs on every change of the current basket row.
    connect(&Tbl_TmpSatis, &db::Dataset::afterScroll, this, &TFrm_Ana_Form::updateButtons);

    auto& firma = data::Frm_DataModule_Firma();
    // Captures the data module by reference, so that object has to outlive this form.
    auto showUser = [this, &firma] { lb_kullanici->setText(firma.kullaniciAdi()); };
    connect(&firma.Tbl_Kullanicilar, &db::Dataset::afterScroll, this, showUser);
    connect(&firma.Tbl_Kullanicilar, &db::Dataset::rowsReset, this, showUser);
    connect(&firma.Tbl_Kullanicilar, &db::Dataset::rowChanged, this, showUser);

    // Sees every event of the application, so the filter itself limits key handling to this window
    // and click handling to the logo.
    qApp->installEventFilter(this);
}

TFrm_Ana_Form::~TFrm_Ana_Form()
{
    // Leaves the static alone when another instance has replaced it in the meantime.
    if (Frm_Ana_Form == this)
        Frm_Ana_Form = nullptr;
}

void TFrm_Ana_Form::buildUi()
{
    setWindowTitle(QStringLiteral("ZELVO Yazılım - Vantiro (Barkodlu Satış) 1.0.2.1"));
    // Leaves out the maximize button. Together with setFixedSize this keeps the screen at one
    // size.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    auto& dm = data::Frm_DataModule();

    m_ribbon = new Ribbon(this);
    connect(m_ribbon, &Ribbon::exitRequested, this, &TFrm_Ana_Form::programdanCikis);

    // Information bar.
    auto* info = new QFrame(this);
    info->setObjectName(QStringLiteral("Panel1"));
    info->setFrameShape(QFrame::StyledPanel);
    auto* infoLayout = new QHBoxLayout(info);
    // The labels show "..." until showEvent and the first timerTick fill them.
    lb_kullanici = new QLabel(QStringLiteral("..."), info);
    lb_kullanici->setObjectName(QStringLiteral("cxDBLabel1"));
    lb_tarih = new QLabel(QStringLiteral("..."), info);
    lb_tarih->setObjectName(QStringLiteral("lb_tarih"));
    lb_saat = new QLabel(QStringLiteral("..."), info);
    lb_saat->setObjectName(QStringLiteral("lb_saat"));
    lb_fisno = new QLabel(QStringLiteral("..."), info);
    lb_fisno->setObjectName(QStringLiteral("lb_fisno"));
    infoLayout->addWidget(captionLabel(QStringLiteral("KULLANICI :"), info));
    infoLayout->addWidget(lb_kullanici);
    infoLayout->addSpacing(24);
    infoLayout->addWidget(captionLabel(QStringLiteral("TARİH :"), info));
    infoLayout->addWidget(lb_tarih);
    infoLayout->addWidget(lb_saat);
    infoLayout->addSpacing(24);
    infoLayout->addWidget(captionLabel(QStringLiteral("FİŞ NO :"), info));
    infoLayout->addWidget(lb_fisno);
    infoLayout->addStretch(1);

    // Entry row.
    auto* entry = new QGridLayout;
    Ed_Barkod = new QLineEdit(this);
    Ed_Barkod->setObjectName(QStringLiteral("Ed_Barkod"));
    QFont bold = Ed_Barkod->font();
    bold.setBold(true);
    bold.setPointSize(16);
    Ed_Barkod->setFont(bold);
    Ed_Barkod->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
    Ed_Barkod->setMinimumWidth(300);
    Ed_Miktar = new NumberEdit(this);
    Ed_Miktar->setObjectName(QStringLiteral("Ed_Miktar"));
    Ed_Miktar->setFont(bold);
    // Uses the data module's quantity format. Starting at 1 means a scan with an untouched box
    // adds one unit.
    Ed_Miktar->setFormatItem(&dm.miktar_ondalik_format);
    Ed_Miktar->setValue(1);
    Ed_Miktar->setMaximumWidth(140);
    Ed_Toplam = new QLineEdit(this);
    Ed_Toplam->setObjectName(QStringLiteral("Ed_Toplam"));
    Ed_Toplam->setReadOnly(true);
    Ed_Toplam->setFocusPolicy(Qt::NoFocus);
    Ed_Toplam->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont totalFont = Ed_Toplam->font();
    totalFont.setBold(true);
    totalFont.setPointSize(32);
    Ed_Toplam->setFont(totalFont);
    Ed_Toplam->setStyleSheet(
        QStringLiteral("QLineEdit { background: #d00000; color: white; border: none; }"));
    Ed_Toplam->setMinimumSize(320, 64);
    // Shows a zero total before the basket is first summed.
    Ed_Toplam->setText(core::NumberFormatter::format(core::Decimal(), TotalPattern));
    cxButton1 =
        commandButton(this, "cxButton1", QStringLiteral("ÜRÜN SEÇ"), QStringLiteral("(F10)"));
    // Stays disabled until setProductPicker supplies a callback.
    cxButton1->setEnabled(false);
    cxButton2 =
        commandButton(this, "cxButton2", QStringLiteral("ÜRÜN İADE"), QStringLiteral("(F7)"));
    entry->addWidget(captionLabel(QStringLiteral("BARKOD OKUT : (F5)"), this), 0, 0);
    entry->addWidget(captionLabel(QStringLiteral("MİKTAR : (F6)"), this), 0, 1);
    entry->addWidget(Ed_Barkod, 1, 0);
    entry->addWidget(Ed_Miktar, 1, 1);
    // The total spans both rows of column 2, and column 2 takes all the extra width.
    entry->addWidget(Ed_Toplam, 0, 2, 2, 1);
    entry->addWidget(cxButton1, 0, 3, 2, 1);
    entry->addWidget(cxButton2, 0, 4, 2, 1);
    entry->setColumnStretch(2, 1);

    // Return banner.
    Panel3 = new QFrame(this);
    Panel3->setObjectName(QStringLiteral("Panel3"));
    Panel3->setStyleSheet(QStringLiteral("QFrame { background: #d00000; }"));
    auto* bannerLayout = new QHBoxLayout(Panel3);
    auto* banner = new QLabel(QStringLiteral("ÜRÜN İADE İŞLEMİ"), Panel3);
    banner->setObjectName(QStringLiteral("Panel3Caption"));
    banner->setAlignment(Qt::AlignCenter);
    QFont bannerFont = banner->font();
    bannerFont.setBold(true);
    bannerFont.setPointSize(18);
    banner->setFont(bannerFont);
    banner->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    bannerLayout->addWidget(banner);
    // The banner is hidden in sale mode. urunIade uses its visibility as the sale/return switch.
    Panel3->hide();

    // Command column and basket.
    cxButton5 =
        commandButton(this, "cxButton5", QStringLiteral("ÜRÜN İPTAL"), QStringLiteral("(F9)"));
    cxButton8 = commandButton(this, "cxButton8", QStringLiteral("MİKTAR"), QStringLiteral("(F12)"));
    cxButton9 = commandButton(this, "cxButton9", QStringLiteral("FİYAT"), QStringLiteral("(F8)"));
    cxButton7 =
        commandButton(this, "cxButton7", QStringLiteral("FİYAT GÖR"), QStringLiteral("(F11)"));
    // These commands need a current line. updateButtons enables them once the open basket has
    // rows.
    for (QPushButton* b : {cxButton5, cxButton8, cxButton9})
        b->setEnabled(false);
    auto* column = new QVBoxLayout;
    for (QPushButton* b : {cxButton5, cxButton8, cxButton9, cxButton7})
        column->addWidget(b);
    column->addStretch(1);

    cxGrid1 = new ui::GridView(this);
    cxGrid1->setObjectName(QStringLiteral("cxGrid1"));
    // The name column's footer counts rows and the TUTAR footer sums the amounts.
    cxGrid1->setColumns({
        ui::GridColumn(QStringLiteral("STOK ADI"), QStringLiteral("STOK_ADI"))
            .setWidth(380)
            .setFooterCount(QStringLiteral("Satır :, 0")),
        ui::GridColumn(QStringLiteral("MİKTAR"), QStringLiteral("MIKTAR"))
            .setFormat(&dm.miktar_ondalik_format)
            .setWidth(110),
        ui::GridColumn(QStringLiteral("FİYAT"), QStringLiteral("FIYAT"))
            .setFormat(&dm.para_ondalik_format)
            .setWidth(120),
        ui::GridColumn(QStringLiteral("TUTAR"), QStringLiteral("TUTAR"))
            .setNumber()
            .setWidth(140)
            .setFooterSum(),
    });
    // Selects whole rows and allows no editing in the grid, so quantity and price change only
    // through the MİKTAR and FİYAT dialogs.
    cxGrid1->setRowSelect(true);
    cxGrid1->setEditable(false);
    cxGrid1->setDataset(&Tbl_TmpSatis);

    auto* middle = new QHBoxLayout;
    middle->addLayout(column);
    middle->addWidget(cxGrid1, 1);

    // Bottom bar.
    cxButton4 =
        commandButton(this, "cxButton4", QStringLiteral("SATIŞ İPTAL"), QStringLiteral("(F3)"));
    cxButton6 =
        commandButton(this, "cxButton6", QStringLiteral("SATIŞI BİTİR"), QStringLiteral("(F2)"));
    // Both start disabled. SATIŞ İPTAL waits for basket lines; SATIŞI BİTİR waits for lines and
    // for the setFinishSale callback.
    cxButton4->setEnabled(false);
    cxButton6->setEnabled(false);
    Image1 = new QLabel(this);
    Image1->setObjectName(QStringLiteral("Image1"));
    Image1->setPixmap(logoPixmap());
    Image1->setCursor(Qt::PointingHandCursor);
    Image1->setToolTip(MakerInfo::webAddress());
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cxButton4);
    bottom->addWidget(cxButton6);
    bottom->addStretch(1);
    bottom->addWidget(Image1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_ribbon);
    layout->addWidget(info);
    layout->addLayout(entry);
    layout->addWidget(Panel3);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    setFixedSize(1024, 720);

    // Ticks once a second, starting in showEvent.
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TFrm_Ana_Form::timerTick);

    // Enter in the barcode box, from a scanner or a typed code, runs scan.
    connect(Ed_Barkod, &QLineEdit::returnPressed, this, &TFrm_Ana_Form::scan);
    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Ana_Form::urunSec);
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Ana_Form::urunIade);
    connect(cxButton5, &QPushButton::clicked, this, &TFrm_Ana_Form::urunIptal);
    connect(cxButton8, &QPushButton::clicked, this, &TFrm_Ana_Form::miktar);
    connect(cxButton9, &QPushButton::clicked, this, &TFrm_Ana_Form::fiyat);
    connect(cxButton7, &QPushButton::clicked, this, &TFrm_Ana_Form::fiyatGor);
    connect(cxButton4, &QPushButton::clicked, this, &TFrm_Ana_Form::satisIptal);
    connect(cxButton6, &QPushButton::clicked, this, &TFrm_Ana_Form::finishSale);
}

void TFrm_Ana_Form::setProductPicker(std::function<void()> open)
{
    m_productPicker = std::move(open);
    // An empty function disables the button again. urunSec also checks for the callback, so F10
    // does nothing without it.
    cxButton1->setEnabled(static_cast<bool>(m_productPicker));
}

// The button needs both this callback and m_finishAllowed, so applyButtonStates recombines the
// two.
void TFrm_Ana_Form::setFinishSale(std::function<void()> open)
{
    m_finishSale = std::move(open);
    applyButtonStates();
}

// Returning true swallows the event before the target widget sees it, and false passes it on.
bool TFrm_Ana_Form::eventFilter(QObject* watched, QEvent* event)
{
    if (!watched->isWidgetType())
        return false;
    auto* w = static_cast<QWidget*>(watched);
    // A key pressed in a modal dialog has that dialog as its window, so the sale screen's keys act
    // only while the focus is in this window.
    if (event->type() == QEvent::KeyPress && w->window() == this)
        return handleKey(static_cast<QKeyEvent*>(event)->key());
    if (event->type() == QEvent::MouseButtonRelease && w == Image1) {
        openMakerWebPage();
        return true;
    }
    return false;
}

// F5 and F6 only move the focus. F7, F8, F12 and F2 first check their button's enabled state,
// while F10, F9, F11 and F3 call the command, which checks on its own. Each listed key is consumed
// even when nothing runs, so it never reaches the focused box; any other key returns false.
bool TFrm_Ana_Form::handleKey(int key)
{
    switch (key) {
    case Qt::Key_F5:
        Ed_Barkod->setFocus();
        return true;
    case Qt::Key_F6:
        Ed_Miktar->setFocus();
        return true;
    case Qt::Key_F10:
        urunSec();
        return true;
    // cxButton2 is enabled only while the open basket is empty, so the mode can switch only
    // between baskets.
    case Qt::Key_F7:
        if (cxButton2->isEnabled())
            urunIade();
        return true;
    case Qt::Key_F8:
        if (cxButton9->isEnabled())
            fiyat();
        return true;
    case Qt::Key_F12:
        if (cxButton8->isEnabled())
            miktar();
        return true;
    case Qt::Key_F9:
        urunIptal();
        return true;
    case Qt::Key_F11:
        fiyatGor();
        return true;
    case Qt::Key_F2:
        if (cxButton6->isEnabled())
            finishSale();
        return true;
    case Qt::Key_F3:
        satisIptal();
        return true;
    default:
        return false;
    }
}

void TFrm_Ana_Form::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Runs the set-up once, on the first show caused by the program. Window-system shows, and
    // shows after a hide, return here.
    if (event->spontaneous() || m_shown)
        return;
    m_shown = true;
    // Centres the fixed-size window on its screen's available area.
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    auto& dm = data::Frm_DataModule();
    // Every session starts in sale mode, which matches the hidden return banner.
    Aktif_Giris_Cikis = 2;
    Ed_Barkod->setFocus();
    // The transactions start before any dataset below runs a query.
    dm.startTransactions();
    dm.Tbl_Tanimlar.open();
    // Runs after Tbl_Tanimlar is open.
    dm.Para_Ondalik();
    dm.Miktar_Ondalik();
    // Totals whatever TMP_SATIS already holds, so lines left from an earlier run count at once.
    Toplam();
    lb_fisno->setText(dm.Fis_No());
    lb_kullanici->setText(data::Frm_DataModule_Firma().kullaniciAdi());
    // The date and time are there at once, not only after the first tick.
    timerTick();
    Timer1->start();
}

void TFrm_Ana_Form::timerTick()
{
    lb_tarih->setText(core::Clock::today().toString(DateFormat));
    lb_saat->setText(core::Clock::currentTime().toString(TimeFormat));
}

// Re-executes the sum on every call, so it sees every committed change. For example, committed
// lines with TUTAR 12.5 and 3 give 15.5, shown with two decimals. m_toplam keeps the value for
// toplam(), which the payment dialog reads.
void TFrm_Ana_Form::Toplam()
{
    // Closes the query first, because the same query also serves emptyBasket's delete.
    Tbl_Toplam.close();
    Tbl_Toplam.setSql(TotalSelect);
    Tbl_Toplam.execute();
    m_toplam = Tbl_Toplam.field(QStringLiteral("Tutar")).asDecimal();
    Ed_Toplam->setText(core::NumberFormatter::format(m_toplam, TotalPattern));
}

QString TFrm_Ana_Form::userFullName() const
{
    return data::Frm_DataModule_Firma().adiSoyadi();
}

// Opens the basket lazily. Until the first scan or product pick, Tbl_TmpSatis is inactive and the
// line commands do nothing.
void TFrm_Ana_Form::openBasket()
{
    if (!Tbl_TmpSatis.isActive())
        Tbl_TmpSatis.open();
}

// Ignores empty text. A quantity that does not parse stops everything before any database work. A
// barcode with no stock row warns and adds nothing.
void TFrm_Ana_Form::scan()
{
    const QString barkod = Ed_Barkod->text();
    if (barkod.isEmpty())
        return;
    if (Ed_Miktar->hasBadText()) {
        ui::Prompts::warning(this, QStringLiteral("Uyarı"),
                             QStringLiteral("Miktar geçerli bir sayı değil."));
        Ed_Miktar->setFocus();
        return;
    }
    openBasket();

    Tbl_Stok.close();
    Tbl_Stok.setSql(StokSelect);
    Tbl_Stok.setParam(QStringLiteral("P1"), barkod);
    Tbl_Stok.execute();
    if (Tbl_Stok.rowsFetched() == 0) {
        ui::Prompts::warning(this, QStringLiteral("Uyarı"), QStringLiteral("Ürün Bulunamadı !"));
        Ed_Barkod->setFocus();
        return;
    }

    // Takes the date and time from the labels, so the line matches what the cashier sees. Labels
    // still showing "..." do not parse, and then the clock supplies the values.
    QDate tarih = QDate::fromString(lb_tarih->text(), DateFormat);
    QTime saat = QTime::fromString(lb_saat->text(), TimeFormat);
    if (!tarih.isValid())
        tarih = core::Clock::today();
    if (!saat.isValid())
        saat = core::Clock::currentTime();
    // An empty quantity box gives no value, and the line gets a quantity of 1.
    const auto miktar = Ed_Miktar->value();

    Tbl_TmpSatis.append();
    {
        // The new line is filled in before anybody looks at it: views hear
        // of it once, when it is posted.
        const QSignalBlocker quiet(&Tbl_TmpSatis);
        Tbl_TmpSatis.field(QStringLiteral("TARIH")).setValue(tarih);
        Tbl_TmpSatis.field(QStringLiteral("SAAT")).setValue(saat);
        Tbl_TmpSatis.field(QStringLiteral("EVRAK_NO")).setValue(lb_fisno->text());
        Tbl_TmpSatis.field(QStringLiteral("BARKOD")).setValue(barkod);
        Tbl_TmpSatis.field(QStringLiteral("STOK_ID"))
            .setValue(Tbl_Stok.field(QStringLiteral("ID")).asInt64());
        Tbl_TmpSatis.field(QStringLiteral("FIYAT"))
            .setValue(
                QVariant::fromValue(Tbl_Stok.field(QStringLiteral("SATIS_FIYAT")).asDecimal()));
        // Writes the current mode, 2 for sale and 1 for return, onto the line.
        Tbl_TmpSatis.field(QStringLiteral("GIRIS_CIKIS")).setValue(Aktif_Giris_Cikis);
        Tbl_TmpSatis.field(QStringLiteral("KULLANICI")).setValue(userFullName());
        Tbl_TmpSatis.field(QStringLiteral("MIKTAR"))
            .setValue(QVariant::fromValue(miktar ? *miktar : core::Decimal::fromInt(1)));
    }
    // The signal blocker has been released by now, so afterPost reaches afterPostOrDelete, which
    // commits and re-totals.
    Tbl_TmpSatis.post();
    // Re-reads the rows through BasketSelect so the new line shows the joined stock name and unit.
    Tbl_TmpSatis.fullRefresh();

    // Only the barcode is cleared. The quantity box keeps its value for the next scan.
    Ed_Barkod->clear();
    Ed_Barkod->setFocus();
}

void TFrm_Ana_Form::afterPostOrDelete()
{
    // The commit must come before Toplam: the sum runs in Tr_List and would not see a line that
    // Tr_Satis has not yet committed.
    data::Frm_DataModule().Tr_Satis.commitRetaining();
    Toplam();
}

// Does nothing while the basket is closed, so the buttons keep their built-in disabled state until
// the basket opens.
void TFrm_Ana_Form::updateButtons()
{
    if (!Tbl_TmpSatis.isActive())
        return;
    const bool rows = !Tbl_TmpSatis.isEmpty();
    // An empty basket enables only the sale/return switch. A basket with lines enables the line
    // commands and the cancel, and disables the switch.
    cxButton2->setEnabled(!rows);
    for (QPushButton* b : {cxButton8, cxButton9, cxButton5, cxButton4})
        b->setEnabled(rows);
    // The flag is stored so that setFinishSale can re-apply the rule later without re-reading the
    // basket.
    m_finishAllowed = rows;
    applyButtonStates();
}

void TFrm_Ana_Form::applyButtonStates()
{
    cxButton6->setEnabled(m_finishAllowed && static_cast<bool>(m_finishSale));
}

void TFrm_Ana_Form::urunSec()
{
    if (!m_productPicker)
        return;
    // Opens the basket before the picker runs, so the picker finds it active.
    openBasket();
    m_productPicker();
    Ed_Barkod->setFocus();
}

// Toggles on the banner's visibility. Return mode shows the banner and sets 1; sale mode hides it
// and sets 2. The button caption names the mode a press would switch to.
void TFrm_Ana_Form::urunIade()
{
    if (!Panel3->isHidden()) {
        Panel3->hide();
        cxButton2->setText(QStringLiteral("ÜRÜN İADE\n(F7)"));
        Aktif_Giris_Cikis = 2;
    } else {
        Panel3->show();
        cxButton2->setText(QStringLiteral("ÜRÜN SATIŞ\n(F7)"));
        Aktif_Giris_Cikis = 1;
    }
    Ed_Barkod->setFocus();
}

// Needs an open basket with lines and a confirmation. The deletion then goes through
// afterPostOrDelete, which commits and re-totals.
void TFrm_Ana_Form::urunIptal()
{
    if (Tbl_TmpSatis.isActive() && !Tbl_TmpSatis.isEmpty() &&
        ui::Prompts::question(this, QStringLiteral("Uyarı"),
                              QStringLiteral("Seçili Ürünü İptal Etmek İstiyor musunuz ?"),
                              QMessageBox::Warning, true))
        Tbl_TmpSatis.remove();
    Ed_Barkod->setFocus();
}

// The dialog edits the basket's current row. The same guard as urunIptal applies, and F12 also
// checks the button.
void TFrm_Ana_Form::miktar()
{
    if (Tbl_TmpSatis.isActive() && !Tbl_TmpSatis.isEmpty())
        WindowRegistry::openModal(
            this, [this](QWidget* p) { return new TFrm_MiktarGiris(Tbl_TmpSatis, p); });
    Ed_Barkod->setFocus();
}

void TFrm_Ana_Form::fiyat()
{
    if (Tbl_TmpSatis.isActive() && !Tbl_TmpSatis.isEmpty())
        WindowRegistry::openModal(
            this, [this](QWidget* p) { return new TFrm_FiyatGiris(Tbl_TmpSatis, p); });
    Ed_Barkod->setFocus();
}

// Opens the price lookup whether or not the basket is open.
void TFrm_Ana_Form::fiyatGor()
{
    WindowRegistry::openModal(this, [](QWidget* p) { return new stock::TFrm_Barkod_Okut(p); });
    Ed_Barkod->setFocus();
}

void TFrm_Ana_Form::finishSale()
{
    if (m_finishSale)
        m_finishSale();
    Ed_Barkod->setFocus();
}

// Runs the delete through Tbl_Toplam and commits Tr_List. Tbl_TmpSatis keeps showing the old rows
// until it is reopened.
void TFrm_Ana_Form::emptyBasket()
{
    Tbl_Toplam.close();
    Tbl_Toplam.setSql(BasketDelete);
    Tbl_Toplam.execute();
    data::Frm_DataModule().Tr_List.commitRetaining();
}

// After the confirmed delete, the basket is reopened so the grid drops the removed rows, and the
// new total is zero.
void TFrm_Ana_Form::satisIptal()
{
    if (Tbl_TmpSatis.isActive() && !Tbl_TmpSatis.isEmpty() &&
        ui::Prompts::question(this, QStringLiteral("Uyarı"),
                              QStringLiteral("Satışı İptal Etmek İstiyor musunuz ?"),
                              QMessageBox::Warning, true)) {
        emptyBasket();
        Tbl_TmpSatis.close();
        Tbl_TmpSatis.open();
        Toplam();
    }
    Ed_Barkod->setFocus();
}

void TFrm_Ana_Form::programdanCikis()
{
    if (!ui::Prompts::question(this, QStringLiteral("Bilgi"),
                               QStringLiteral("Programdan çıkmak istiyor musunuz?"),
                               QMessageBox::Information, true))
        return;
    // Closing the connection commits what is open and closes the basket, so
    // an unfinished basket stays in the table for the next run.
    data::Frm_DataModule().IBDatabase.setConnected(false);
    // The connection is dropped before close(), so closeEvent finds the basket inactive and skips
    // emptyBasket.
    close();
}

void TFrm_Ana_Form::closeEvent(QCloseEvent* event)
{
    // The guard's destructor emits closed() on every way out of closeEvent, including an exception
    // thrown by emptyBasket.
    struct Closed
    {
        TFrm_Ana_Form* form;
        ~Closed() { emit form->closed(); }
    } closed{this};
    // Sets 0 so the mode reads as closing, neither sale nor return.
    Aktif_Giris_Cikis = 0;
    Timer1->stop();
    event->accept();
    // Only a basket still open is emptied. This is the case when the window is closed directly
    // rather than through programdanCikis.
    if (Tbl_TmpSatis.isActive()) {
        emptyBasket();
        Tbl_Toplam.close();
    }
}

} // namespace sale
