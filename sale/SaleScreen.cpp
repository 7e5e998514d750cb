/*
 * Runs a till's barcode sale window: it builds the controls, binds the function keys and keeps
 * this till's rows of TMP_SATIS in a dataset shown in a grid. A scan looks the code up in STOK
 * through productLookup, and addLine then appends, posts and re-reads a basket row. The dataset's
 * after-post and after-delete signals commit the basket transaction and re-sum the total through
 * totalQuery, and its after-scroll signal decides which buttons are enabled. The first
 * non-spontaneous show starts the transactions, opens the basket and starts the clock, and the
 * commands expect that to have happened. Product picking and finishing a sale are callbacks
 * plugged in from outside, and closing stops the clock, restores Caps Lock and emits closed.
 */
#include "sale/SaleScreen.h"

#include "core/Clock.h"
#include "core/DisplayText.h"
#include "core/NumberFormat.h"
#include "data/BasketLine.h"
#include "data/DataModules.h"
#include "data/ProductCode.h"
#include "sale/CapsLock.h"
#include "sale/CommandRibbon.h"
#include "sale/MakerInfo.h"
#include "sale/PriceCheckDialog.h"
#include "sale/PriceDialog.h"
#include "sale/QuantityDialog.h"
#include "sale/WindowRegistry.h"
#include "ui/CommandButton.h"
#include "ui/GridModel.h"
#include "ui/GridView.h"
#include "ui/NumberEdit.h"
#include "ui/Prompts.h"
#include "ui/WindowKeys.h"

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

// Set by the constructor to the latest screen built, and cleared by the destructor only while it
// still points at that screen.
SaleScreen* SaleScreen::instance = nullptr;

// The total box keeps two decimals whatever the money setting says.
const QString SaleScreen::TotalPattern = QStringLiteral(",0.00 ;-,0.00 ");

namespace {

// This till's basket rows joined to their stock record for barcode, unit and name, ordered by the
// generated ID. The LEFT join keeps a line even when no stock row matches it. :KASA_NO is bound
// once, in the constructor.
const QString BasketSelect = QStringLiteral(
    "SELECT tmp_satis.*, stok.barkod, stok.birim, stok.stok_adi from tmp_satis LEFT join stok "
    "on (tmp_satis.stok_id = stok.id) WHERE COALESCE(tmp_satis.KASA_NO, 1) = :KASA_NO "
    "ORDER BY tmp_satis.ID");
// Exact-match product lookup, where P1 is bound to the scanned text in scan.
const QString StokSelect = QStringLiteral("SELECT * FROM STOK WHERE BARKOD=:P1");
// Every statement on the open sale sees this till's lines only (lines
// written before tills were told apart are till 1's).
const QString TillLines = QStringLiteral(" WHERE COALESCE(KASA_NO, 1) = :KASA_NO");
// Sum of TUTAR over this till's lines only, read back by updateTotal as the field Tutar.
const QString TotalSelect = QStringLiteral("Select Sum(Tutar) AS Tutar From TMP_SATIS") + TillLines;
// Deletes this till's whole open sale and is run by emptyBasket for a cancel or a close.
const QString BasketDelete = QStringLiteral("Delete From TMP_SATIS") + TillLines;
// Stamps one receipt number on every line of this till's open sale and is run by renumberReceipt.
const QString BasketNumber = QStringLiteral("UPDATE TMP_SATIS SET EVRAK_NO = :NO") + TillLines;

// Gives every command button the same look: the caption over its key hint on two lines, bold, and
// at least 120x56. NoFocus means a click leaves the keyboard focus in the scan box.
QPushButton* commandButton(QWidget* parent, const char* name, const QString& caption,
                           const QString& key)
{
    QPushButton* b = ui::commandButton(caption + u'\n' + key, name, parent);
    b->setFocusPolicy(Qt::NoFocus);
    b->setMinimumSize(120, 56);
    QFont f = b->font();
    f.setBold(true);
    b->setFont(f);
    return b;
}

// Bold caption, used beside the info values and above the entry boxes.
QLabel* captionLabel(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    return l;
}

// Draws the logo at run time on a transparent 160x48 pixmap: a rounded red rectangle inset by one
// pixel, with bold white text centred on it.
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

// Called from eventFilter when a mouse button is released on the logo.
void openMakerWebPage()
{
    QDesktopServices::openUrl(QUrl(MakerInfo::webUrl()));
}

// The basket, the product lookup and the total/delete query each run on a different transaction of
// the shop data module, so each commits on its own (see afterPostOrDelete and emptyBasket).
SaleScreen::SaleScreen(QWidget* parent)
    : QWidget(parent), basket(data::shop().basketTransaction),
      productLookup(data::shop().tillTransaction), totalQuery(data::shop().listTransaction)
{
    instance = this;
    setObjectName(QStringLiteral("saleScreen"));
    basket.setObjectName(QStringLiteral("basket"));
    productLookup.setObjectName(QStringLiteral("productLookup"));
    totalQuery.setObjectName(QStringLiteral("totalQuery"));
    // Writes go to these TMP_SATIS columns, and new IDs come from the named generator. Reads go
    // through BasketSelect, whose joined columns barkod, birim and stok_adi are not in the write
    // list.
    basket.setTable(QStringLiteral("TMP_SATIS"),
                    {QStringLiteral("STOK_ID"), QStringLiteral("TARIH"), QStringLiteral("SAAT"),
                     QStringLiteral("MIKTAR"), QStringLiteral("TUTAR"), QStringLiteral("FIYAT"),
                     QStringLiteral("EVRAK_NO"), QStringLiteral("GIRIS_CIKIS"),
                     QStringLiteral("ISLEM_YERI"), QStringLiteral("KULLANICI"),
                     QStringLiteral("KASA_NO")},
                    BasketSelect, QStringLiteral("GEN_TMP_SATIS_ID"));
    // Bound once here, so every later reopen of the basket still shows only this till's rows.
    basket.setParam(QStringLiteral("KASA_NO"), data::shop().till);

    // Creation: the process-wide formats, then Caps Lock.
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    // Process-wide separators, set before buildUi so that the zero total written there already
    // uses them.
    core::NumberFormatter::setSeparators({u'.', u','});
    // Forced on for the whole run, and undone by CapsLock::restore in closeEvent.
    CapsLock::ensureOn();

    // Must run before the connects and key bindings below, which use the controls it creates.
    buildUi();

    // Each post and each delete commits and re-sums the total, and each scroll re-decides which
    // buttons are enabled.
    connect(&basket, &db::Dataset::afterPost, this, &SaleScreen::afterPostOrDelete);
    connect(&basket, &db::Dataset::afterDelete, this, &SaleScreen::afterPostOrDelete);
    connect(&basket, &db::Dataset::afterScroll, this, &SaleScreen::updateButtons);

    auto& firma = data::company();
    // The user label follows the users dataset whenever it scrolls, is reset or has its current
    // row changed.
    auto showUser = [this, &firma] { userLabel->setText(firma.userName()); };
    connect(&firma.users, &db::Dataset::afterScroll, this, showUser);
    connect(&firma.users, &db::Dataset::rowsReset, this, showUser);
    connect(&firma.users, &db::Dataset::rowChanged, this, showUser);
    // Saving the settings can change the receipt number, so renumberReceipt applies the new one.
    connect(&data::shop().events, &data::ShopEvents::settingsChanged, this,
            &SaleScreen::renumberReceipt);

    // Runs after buildUi because the key handlers read the buttons' enabled state.
    bindKeys();
    // A click on the logo anywhere in it opens the maker's page.
    logo->installEventFilter(this);
}

void SaleScreen::bindKeys()
{
    // The till's keys, wherever the focus is on the screen. A key whose
    // button is disabled is swallowed and does nothing.
    auto* keys = new ui::WindowKeys(this);
    // Wraps a command so it runs only while its button is enabled, which makes F7, F8, F12 and F2
    // follow the same state rules as clicks. F9, F3 and F10 rely on checks inside their own
    // commands, and F11 always opens the price check.
    auto whenEnabled = [](QPushButton* button, auto command) {
        return [button, command] {
            if (button->isEnabled())
                command();
        };
    };
    keys->on(Qt::Key_F5, [this] { scanBox->setFocus(); });
    keys->on(Qt::Key_F6, [this] { quantityBox->setFocus(); });
    keys->on(Qt::Key_F10, [this] { pickProduct(); });
    keys->on(Qt::Key_F7, whenEnabled(returnButton, [this] { toggleReturnMode(); }));
    keys->on(Qt::Key_F8, whenEnabled(priceButton, [this] { editPrice(); }));
    keys->on(Qt::Key_F12, whenEnabled(quantityButton, [this] { editQuantity(); }));
    keys->on(Qt::Key_F9, [this] { removeLine(); });
    keys->on(Qt::Key_F11, [this] { checkPrice(); });
    keys->on(Qt::Key_F2, whenEnabled(finishSaleButton, [this] { finishSale(); }));
    keys->on(Qt::Key_F3, [this] { cancelSale(); });
}

SaleScreen::~SaleScreen()
{
    if (instance == this)
        instance = nullptr;
}

void SaleScreen::buildUi()
{
    setWindowTitle(QStringLiteral("ZELVO Yazılım - Vantiro (Barkodlu Satış) 1.0.2.1"));
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                   Qt::WindowCloseButtonHint);
    auto& dm = data::shop();

    // A request to exit from the ribbon goes through exitProgram's confirmation.
    m_ribbon = new CommandRibbon(this);
    connect(m_ribbon, &CommandRibbon::exitRequested, this, &SaleScreen::exitProgram);

    // Information bar.
    auto* info = new QFrame(this);
    info->setObjectName(QStringLiteral("infoBar"));
    info->setFrameShape(QFrame::StyledPanel);
    auto* infoLayout = new QHBoxLayout(info);
    userLabel = new QLabel(QStringLiteral("..."), info);
    userLabel->setObjectName(QStringLiteral("userLabel"));
    dateLabel = new QLabel(QStringLiteral("..."), info);
    dateLabel->setObjectName(QStringLiteral("dateLabel"));
    timeLabel = new QLabel(QStringLiteral("..."), info);
    timeLabel->setObjectName(QStringLiteral("timeLabel"));
    receiptNumberLabel = new QLabel(QStringLiteral("..."), info);
    receiptNumberLabel->setObjectName(QStringLiteral("receiptNumberLabel"));
    // The values are named by the captions beside them.
    auto labelled = [info, infoLayout](const QString& caption, QLabel* value,
                                       const QString& name = {}) {
        QLabel* label = captionLabel(caption, info);
        label->setBuddy(value);
        value->setAccessibleName(name.isEmpty() ? caption : name);
        infoLayout->addWidget(label);
        infoLayout->addWidget(value);
    };
    labelled(QStringLiteral("KULLANICI :"), userLabel);
    infoLayout->addSpacing(24);
    labelled(QStringLiteral("TARİH :"), dateLabel);
    // The time has no caption of its own, so it gets an accessible name directly and sits right
    // after the date value.
    timeLabel->setAccessibleName(QStringLiteral("Saat"));
    infoLayout->addWidget(timeLabel);
    infoLayout->addSpacing(24);
    labelled(QStringLiteral("FİŞ NO :"), receiptNumberLabel);
    infoLayout->addStretch(1);

    // Entry row.
    auto* entry = new QGridLayout;
    scanBox = new QLineEdit(this);
    scanBox->setObjectName(QStringLiteral("scanBox"));
    QFont bold = scanBox->font();
    bold.setBold(true);
    bold.setPointSize(16);
    scanBox->setFont(bold);
    scanBox->setFocusPolicy(Qt::ClickFocus); // skipped by Tab
    scanBox->setMinimumWidth(300);
    quantityBox = new ui::NumberEdit(this);
    quantityBox->setObjectName(QStringLiteral("quantityBox"));
    quantityBox->setFont(bold);
    // Displays and parses using the shop's quantity format, and starts at 1.
    quantityBox->setFormatItem(&dm.quantityFormat);
    quantityBox->setValue(1);
    quantityBox->setMaximumWidth(140);
    totalBox = new QLineEdit(this);
    totalBox->setObjectName(QStringLiteral("totalBox"));
    totalBox->setReadOnly(true);
    totalBox->setFocusPolicy(Qt::NoFocus);
    totalBox->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    QFont totalFont = totalBox->font();
    totalFont.setBold(true);
    totalFont.setPointSize(32);
    totalBox->setFont(totalFont);
    totalBox->setStyleSheet(
        QStringLiteral("QLineEdit { background: #d00000; color: white; border: none; }"));
    totalBox->setMinimumSize(320, 64);
    // Shows a zero Decimal in TotalPattern until updateTotal runs on the first show.
    totalBox->setText(core::NumberFormatter::format(core::Decimal(), TotalPattern));
    pickProductButton = commandButton(this, "pickProductButton", QStringLiteral("ÜRÜN SEÇ"),
                                      QStringLiteral("(F10)"));
    // Stays disabled until setProductPicker supplies a picker.
    pickProductButton->setEnabled(false);
    returnButton =
        commandButton(this, "returnButton", QStringLiteral("ÜRÜN İADE"), QStringLiteral("(F7)"));
    QLabel* scanCaption = captionLabel(QStringLiteral("BARKOD OKUT : (F5)"), this);
    scanCaption->setBuddy(scanBox);
    QLabel* quantityCaption = captionLabel(QStringLiteral("MİKTAR : (F6)"), this);
    quantityCaption->setBuddy(quantityBox);
    // The big red total has no caption of its own.
    totalBox->setAccessibleName(QStringLiteral("Toplam"));
    entry->addWidget(scanCaption, 0, 0);
    entry->addWidget(quantityCaption, 0, 1);
    entry->addWidget(scanBox, 1, 0);
    entry->addWidget(quantityBox, 1, 1);
    // The total, the picker button and the return button each span both rows. Column stretch gives
    // the spare width to the total.
    entry->addWidget(totalBox, 0, 2, 2, 1);
    entry->addWidget(pickProductButton, 0, 3, 2, 1);
    entry->addWidget(returnButton, 0, 4, 2, 1);
    entry->setColumnStretch(2, 1);

    // Return banner.
    returnBanner = new QFrame(this);
    returnBanner->setObjectName(QStringLiteral("returnBanner"));
    returnBanner->setStyleSheet(QStringLiteral("QFrame { background: #d00000; }"));
    auto* bannerLayout = new QHBoxLayout(returnBanner);
    auto* banner = new QLabel(QStringLiteral("ÜRÜN İADE İŞLEMİ"), returnBanner);
    banner->setObjectName(QStringLiteral("returnBannerCaption"));
    banner->setAlignment(Qt::AlignCenter);
    QFont bannerFont = banner->font();
    bannerFont.setBold(true);
    bannerFont.setPointSize(18);
    banner->setFont(bannerFont);
    banner->setStyleSheet(QStringLiteral("QLabel { color: white; }"));
    bannerLayout->addWidget(banner);
    // Hidden means sale mode, and toggleReturnMode reads this visibility as the current mode.
    returnBanner->hide();

    // Command column and basket.
    removeLineButton = commandButton(this, "removeLineButton", QStringLiteral("ÜRÜN İPTAL"),
                                     QStringLiteral("(F9)"));
    quantityButton =
        commandButton(this, "quantityButton", QStringLiteral("MİKTAR"), QStringLiteral("(F12)"));
    priceButton =
        commandButton(this, "priceButton", QStringLiteral("FİYAT"), QStringLiteral("(F8)"));
    priceCheckButton = commandButton(this, "priceCheckButton", QStringLiteral("FİYAT GÖR"),
                                     QStringLiteral("(F11)"));
    // The line commands start disabled, and updateButtons enables them once an opened basket has
    // rows.
    for (QPushButton* b : {removeLineButton, quantityButton, priceButton})
        b->setEnabled(false);
    auto* column = new QVBoxLayout;
    for (QPushButton* b : {removeLineButton, quantityButton, priceButton, priceCheckButton})
        column->addWidget(b);
    column->addStretch(1);

    basketGrid = new ui::GridView(this);
    basketGrid->setObjectName(QStringLiteral("basketGrid"));
    basketGrid->setAccessibleName(QStringLiteral("Sepet"));
    // Each column binds a caption to a dataset field. The name column counts rows in its footer
    // and TUTAR sums in its footer.
    basketGrid->setColumns({
        ui::GridColumn(QStringLiteral("STOK ADI"), QStringLiteral("STOK_ADI"))
            .setWidth(380)
            .setFooterCount(QStringLiteral("Satır :, 0")),
        ui::GridColumn(QStringLiteral("MİKTAR"), QStringLiteral("MIKTAR"))
            .setFormat(&dm.quantityFormat)
            .setWidth(110),
        ui::GridColumn(QStringLiteral("FİYAT"), QStringLiteral("FIYAT"))
            .setFormat(&dm.moneyFormat)
            .setWidth(120),
        ui::GridColumn(QStringLiteral("TUTAR"), QStringLiteral("TUTAR"))
            .setFormat(&dm.moneyFormat)
            .setWidth(140)
            .setFooterSum(),
    });
    basketGrid->setRowSelect(true);
    basketGrid->setEditable(false);
    basketGrid->setDataset(&basket);
    // The basket is read again after every scan: the grid keeps its layout
    // through it instead of building it again each time.
    basketGrid->model()->setRereadAsChanges(true);

    auto* middle = new QHBoxLayout;
    middle->addLayout(column);
    middle->addWidget(basketGrid, 1);

    // Bottom bar.
    cancelSaleButton = commandButton(this, "cancelSaleButton", QStringLiteral("SATIŞ İPTAL"),
                                     QStringLiteral("(F3)"));
    finishSaleButton = commandButton(this, "finishSaleButton", QStringLiteral("SATIŞI BİTİR"),
                                     QStringLiteral("(F2)"));
    // Finishing also needs the m_finishSale callback, which applyButtonStates checks.
    cancelSaleButton->setEnabled(false);
    finishSaleButton->setEnabled(false);
    logo = new QLabel(this);
    logo->setObjectName(QStringLiteral("logo"));
    logo->setPixmap(logoPixmap());
    logo->setCursor(Qt::PointingHandCursor);
    logo->setToolTip(MakerInfo::webAddress());
    logo->setAccessibleName(MakerInfo::webAddress());
    auto* bottom = new QHBoxLayout;
    bottom->addWidget(cancelSaleButton);
    bottom->addWidget(finishSaleButton);
    bottom->addStretch(1);
    bottom->addWidget(logo);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_ribbon);
    layout->addWidget(info);
    layout->addLayout(entry);
    layout->addWidget(returnBanner);
    layout->addLayout(middle, 1);
    layout->addLayout(bottom);
    // The size is fixed, and showEvent centres the window on its screen.
    setFixedSize(1024, 720);

    clockTimer = new QTimer(this);
    clockTimer->setObjectName(QStringLiteral("clockTimer"));
    // Ticks once a second, but is started only in showEvent, right after a direct timerTick.
    clockTimer->setInterval(1000);
    connect(clockTimer, &QTimer::timeout, this, &SaleScreen::timerTick);

    // Enter in the scan box runs scan. The other controls are wired for clicks here and for keys
    // in bindKeys.
    connect(scanBox, &QLineEdit::returnPressed, this, &SaleScreen::scan);
    connect(pickProductButton, &QPushButton::clicked, this, &SaleScreen::pickProduct);
    connect(returnButton, &QPushButton::clicked, this, &SaleScreen::toggleReturnMode);
    connect(removeLineButton, &QPushButton::clicked, this, &SaleScreen::removeLine);
    connect(quantityButton, &QPushButton::clicked, this, &SaleScreen::editQuantity);
    connect(priceButton, &QPushButton::clicked, this, &SaleScreen::editPrice);
    connect(priceCheckButton, &QPushButton::clicked, this, &SaleScreen::checkPrice);
    connect(cancelSaleButton, &QPushButton::clicked, this, &SaleScreen::cancelSale);
    connect(finishSaleButton, &QPushButton::clicked, this, &SaleScreen::finishSale);
}

// An empty function disables the button again.
void SaleScreen::setProductPicker(std::function<void()> open)
{
    m_productPicker = std::move(open);
    pickProductButton->setEnabled(static_cast<bool>(m_productPicker));
}

// The finish button is enabled only when this callback exists and the basket has lines.
void SaleScreen::setFinishSale(std::function<void()> open)
{
    m_finishSale = std::move(open);
    applyButtonStates();
}

bool SaleScreen::eventFilter(QObject* watched, QEvent* event)
{
    // A release on the logo opens the maker's page and consumes the event. Every other event
    // passes on unchanged.
    if (watched == logo && event->type() == QEvent::MouseButtonRelease) {
        openMakerWebPage();
        return true;
    }
    return false;
}

void SaleScreen::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Spontaneous shows, such as a restore from minimised, and every show after the first return
    // here, so the setup below runs once.
    if (event->spontaneous() || m_shown)
        return;
    m_shown = true;
    if (QScreen* screen = this->screen())
        move(screen->availableGeometry().center() - rect().center());
    auto& dm = data::shop();
    // Starts in sale mode (2), while until now the constructor's 0 was in place.
    activeDirection = 2;
    scanBox->setFocus();
    // Order matters here: the transactions start before the settings are read and before the
    // basket opens, and the decimal counts are applied before the basket's values are displayed.
    dm.startTransactions();
    dm.settings.open();
    dm.applyMoneyDecimals();
    dm.applyQuantityDecimals();
    // A sale left in the basket by an earlier run is shown at once, so that
    // it can be finished or cancelled.
    openBasket();
    updateButtons();
    updateTotal();
    receiptNumberLabel->setText(dm.nextReceiptNumber());
    userLabel->setText(data::company().userName());
    // The date and time are there at once, not only after the first tick.
    timerTick();
    clockTimer->start();
}

void SaleScreen::timerTick()
{
    dateLabel->setText(core::Clock::today().toString(core::DateDisplayFormat));
    timeLabel->setText(core::Clock::currentTime().toString(core::TimeDisplayFormat));
}

void SaleScreen::updateTotal()
{
    // The query is closed and both its SQL and its parameter are set on every call, because
    // emptyBasket reuses totalQuery for its delete statement.
    totalQuery.close();
    totalQuery.setSql(TotalSelect);
    totalQuery.setParam(QStringLiteral("KASA_NO"), data::shop().till);
    totalQuery.execute();
    // The total is summed again from the table each time rather than adjusted by one line's
    // amount, so it also follows quantity and price edits and deletes.
    m_total = totalQuery.field(QStringLiteral("Tutar")).asDecimal();
    totalBox->setText(core::NumberFormatter::format(m_total, TotalPattern));
}

// The labels change once a second, lines may come faster: a text is read
// back into a date or time once.
QDate SaleScreen::shownDate()
{
    // Only a label text different from the last one parsed is parsed again. A text that won't
    // parse gives an invalid date, which addLine replaces with the clock.
    const QString text = dateLabel->text();
    if (text != m_dateText) {
        m_dateText = text;
        m_date = QDate::fromString(text, core::DateDisplayFormat);
    }
    return m_date;
}

QTime SaleScreen::shownTime()
{
    // Same caching as shownDate, applied to the time label.
    const QString text = timeLabel->text();
    if (text != m_timeText) {
        m_timeText = text;
        m_time = QTime::fromString(text, core::TimeDisplayFormat);
    }
    return m_time;
}

QString SaleScreen::userFullName() const
{
    return data::company().userFullName();
}

void SaleScreen::openBasket()
{
    if (!basket.isActive())
        basket.open();
}

void SaleScreen::scan()
{
    // Each check returns without touching the basket: an empty code does nothing, and a bad
    // quantity text is reported before any lookup or code check.
    const QString barkod = scanBox->text();
    if (barkod.isEmpty())
        return;
    if (quantityBox->hasBadText()) {
        ui::Prompts::warning(this, QStringLiteral("Uyarı"),
                             QStringLiteral("Miktar geçerli bir sayı değil."));
        quantityBox->setFocus();
        return;
    }
    // The scan box text is checked with ProductCode::refusal, and a false result ends the scan.
    if (!ui::Prompts::checkTyped({{scanBox, QStringLiteral("Barkodda")}},
                                 data::ProductCode::refusal))
        return;
    openBasket();

    bool found = false;
    // A code that can't match skips the query and counts as not found.
    if (data::ProductCode::canMatch(barkod)) {
        productLookup.close();
        productLookup.setSql(StokSelect);
        productLookup.setParam(QStringLiteral("P1"), barkod);
        productLookup.execute();
        // Counts as found when at least one row came back, and the current row's ID and
        // SATIS_FIYAT are used below.
        found = productLookup.rowsFetched() > 0;
    }
    if (!found) {
        ui::Prompts::warning(this, QStringLiteral("Uyarı"), QStringLiteral("Ürün Bulunamadı !"));
        // The code stays to be read, selected so that the next scan
        // replaces it instead of being appended to it.
        scanBox->setFocus();
        scanBox->selectAll();
        return;
    }

    // An empty quantity box means 1, so a scan with the box cleared adds one unit.
    const core::Decimal miktar = quantityBox->value().value_or(core::Decimal::fromInt(1));
    QString refused;
    try {
        refused = addLine(productLookup.field(QStringLiteral("ID")).asInt64(), barkod,
                          productLookup.field(QStringLiteral("SATIS_FIYAT")).asDecimal(), miktar);
    } catch (...) {
        // The database refused the line (a full disk, a lost server): the
        // code stays selected, so that the next scan replaces it instead of
        // being appended to it.
        scanBox->setFocus();
        scanBox->selectAll();
        // Rethrown after the focus is restored, so the error still reaches the caller.
        throw;
    }
    // BasketLine::check refused the quantity or price. The quantity box takes the focus, and the
    // scanned text stays.
    if (!refused.isEmpty()) {
        ui::Prompts::warning(this, QStringLiteral("Uyarı"), refused);
        quantityBox->setFocus();
        return;
    }

    // Only a successful add clears the scan box, while the quantity box keeps its value for the
    // next scan.
    scanBox->clear();
    scanBox->setFocus();
}

QString SaleScreen::addLine(qint64 productId, const QString& barcode, const core::Decimal& price,
                            const core::Decimal& quantity)
{
    // Checked before the basket is touched, so a refusal adds nothing.
    if (const QString refused = data::BasketLine::check(quantity, price); !refused.isEmpty())
        return refused;
    openBasket();
    // The line gets the date and time the labels show. Either one falls back to the clock when its
    // label won't parse, for example the "..." placeholder set in buildUi.
    QDate tarih = shownDate();
    QTime saat = shownTime();
    if (!tarih.isValid())
        tarih = core::Clock::today();
    if (!saat.isValid())
        saat = core::Clock::currentTime();

    {
        // The new line is started and filled in before anybody looks at
        // it: the grid hears of it once, from the re-read below, instead of
        // laying itself out for the new row and again for the re-read.
        const QSignalBlocker quiet(&basket);
        basket.append();
        basket.field(QStringLiteral("TARIH")).setValue(tarih);
        basket.field(QStringLiteral("SAAT")).setValue(saat);
        // Taken from the label, so the line carries the receipt number shown on screen.
        basket.field(QStringLiteral("EVRAK_NO")).setValue(receiptNumberLabel->text());
        basket.field(QStringLiteral("BARKOD")).setValue(barcode);
        basket.field(QStringLiteral("STOK_ID")).setValue(productId);
        basket.field(QStringLiteral("FIYAT")).setValue(QVariant::fromValue(price));
        // 2 marks a sale and 1 a return.
        basket.field(QStringLiteral("GIRIS_CIKIS")).setValue(activeDirection);
        basket.field(QStringLiteral("KULLANICI")).setValue(userFullName());
        basket.field(QStringLiteral("MIKTAR")).setValue(QVariant::fromValue(quantity));
        // Ties the row to this till, matching the KASA_NO filter used by every statement.
        basket.field(QStringLiteral("KASA_NO")).setValue(data::shop().till);
    }
    try {
        // The blocker's scope has already ended, so afterPost reaches afterPostOrDelete, which
        // commits and re-sums.
        basket.post();
    } catch (...) {
        // Nothing half-made stays behind: a row left unposted would be
        // posted again, and fail again, before every later line.
        basket.cancel();
        throw;
    }
    // Re-reads the basket after a successful post so that the grid shows the joined name and unit
    // for the new line.
    basket.fullRefresh();
    return {};
}

void SaleScreen::afterPostOrDelete()
{
    // Commits each posted or deleted line at once on the basket transaction, then re-sums.
    data::shop().basketTransaction.commitRetaining();
    updateTotal();
}

void SaleScreen::updateButtons()
{
    // Nothing changes while the basket is closed.
    if (!basket.isActive())
        return;
    const bool rows = !basket.isEmpty();
    // The mode can't be switched by button or by F7 once lines exist. The line commands and cancel
    // need at least one line.
    returnButton->setEnabled(!rows);
    for (QPushButton* b : {quantityButton, priceButton, removeLineButton, cancelSaleButton})
        b->setEnabled(rows);
    // Kept separately from the callback, so finishSaleAllowed reports the rule even before
    // setFinishSale is called.
    m_finishAllowed = rows;
    applyButtonStates();
}

void SaleScreen::applyButtonStates()
{
    finishSaleButton->setEnabled(m_finishAllowed && static_cast<bool>(m_finishSale));
}

void SaleScreen::pickProduct()
{
    if (!m_productPicker)
        return;
    // Opened first so a picker that calls addLine finds the basket open.
    openBasket();
    m_productPicker();
    scanBox->setFocus();
}

void SaleScreen::toggleReturnMode()
{
    // The banner's visibility is the mode: a shown banner switches back to sale (2), and a hidden
    // one switches to return (1). The button caption always names the mode it switches to.
    if (!returnBanner->isHidden()) {
        returnBanner->hide();
        returnButton->setText(QStringLiteral("ÜRÜN İADE\n(F7)"));
        returnButton->setAccessibleName(QStringLiteral("ÜRÜN İADE"));
        activeDirection = 2;
    } else {
        returnBanner->show();
        returnButton->setText(QStringLiteral("ÜRÜN SATIŞ\n(F7)"));
        returnButton->setAccessibleName(QStringLiteral("ÜRÜN SATIŞ"));
        activeDirection = 1;
    }
    scanBox->setFocus();
}

void SaleScreen::removeLine()
{
    // remove deletes the dataset's current row, and afterDelete then commits and re-sums. Nothing
    // happens without an open, non-empty basket and a yes to the question.
    if (basket.isActive() && !basket.isEmpty() &&
        ui::Prompts::question(this, QStringLiteral("Uyarı"),
                              QStringLiteral("Seçili Ürünü İptal Etmek İstiyor musunuz ?"),
                              QMessageBox::Warning, true))
        basket.remove();
    scanBox->setFocus();
}

void SaleScreen::editQuantity()
{
    // The dialog receives the basket itself and edits its current line. The scan box gets the
    // focus back either way.
    if (basket.isActive() && !basket.isEmpty())
        WindowRegistry::openModal(this,
                                  [this](QWidget* p) { return new QuantityDialog(basket, p); });
    scanBox->setFocus();
}

void SaleScreen::editPrice()
{
    if (basket.isActive() && !basket.isEmpty())
        WindowRegistry::openModal(this, [this](QWidget* p) { return new PriceDialog(basket, p); });
    scanBox->setFocus();
}

void SaleScreen::checkPrice()
{
    // Opens whatever state the basket is in.
    WindowRegistry::openModal(this, [](QWidget* p) { return new PriceCheckDialog(p); });
    scanBox->setFocus();
}

void SaleScreen::showNextSale()
{
    auto& dm = data::shop();
    // Settings are re-read for the next number, the basket is committed, re-read and reopened, and
    // only then are the total and the number refreshed.
    dm.settings.fullRefresh();
    dm.basketTransaction.commitRetaining();
    basket.fullRefresh();
    basket.close();
    basket.open();
    updateTotal();
    receiptNumberLabel->setText(dm.nextReceiptNumber());
    scanBox->setFocus();
}

void SaleScreen::renumberReceipt()
{
    // Skipped before the first show, when the basket and the label have not been set up yet.
    if (!m_shown)
        return;
    auto& dm = data::shop();
    const QString number = dm.nextReceiptNumber();
    receiptNumberLabel->setText(number);
    // While a row is being edited only the label changes, and the stored lines keep their old
    // number.
    if (basket.isActive() && !basket.isEmpty() && !basket.isEditing()) {
        db::execSql(dm.basketTransaction, BasketNumber,
                    {{QStringLiteral("NO"), number}, {QStringLiteral("KASA_NO"), dm.till}});
        dm.basketTransaction.commitRetaining();
        basket.fullRefresh();
    }
}

void SaleScreen::finishSale()
{
    // Without a callback this only returns the focus to the scan box.
    if (m_finishSale)
        m_finishSale();
    scanBox->setFocus();
}

void SaleScreen::emptyBasket()
{
    // Borrows totalQuery and commits on listTransaction, its own transaction, not the basket's.
    // updateTotal sets its own SQL again before its next use.
    totalQuery.close();
    totalQuery.setSql(BasketDelete);
    totalQuery.setParam(QStringLiteral("KASA_NO"), data::shop().till);
    totalQuery.execute();
    data::shop().listTransaction.commitRetaining();
}

void SaleScreen::cancelSale()
{
    if (basket.isActive() && !basket.isEmpty() &&
        ui::Prompts::question(this, QStringLiteral("Uyarı"),
                              QStringLiteral("Satışı İptal Etmek İstiyor musunuz ?"),
                              QMessageBox::Warning, true)) {
        // After the delete, the basket is closed and reopened so the grid drops the deleted rows,
        // and the total is summed again.
        emptyBasket();
        basket.close();
        basket.open();
        updateTotal();
    }
    scanBox->setFocus();
}

void SaleScreen::exitProgram()
{
    // Exits only on a yes. Otherwise nothing is closed.
    if (!ui::Prompts::question(this, QStringLiteral("Bilgi"),
                               QStringLiteral("Programdan çıkmak istiyor musunuz?"),
                               QMessageBox::Information, true))
        return;
    // Closing the connection commits what is open and closes the basket, so
    // an unfinished basket stays in the table for the next run.
    data::shop().connection.setConnected(false);
    close();
}

void SaleScreen::closeEvent(QCloseEvent* event)
{
    // The guard's destructor emits closed when the scope ends, after the steps below and also when
    // one of them throws.
    struct Closed
    {
        SaleScreen* form;
        ~Closed() { emit form->closed(); }
    } closed{this};
    // 0 marks the closing state.
    activeDirection = 0;
    clockTimer->stop();
    CapsLock::restore();
    event->accept();
    // Only a basket that is still active has this till's lines deleted here. A basket already
    // closed, as after exitProgram's disconnect, keeps its lines for the next run.
    if (basket.isActive()) {
        emptyBasket();
        totalQuery.close();
    }
}

} // namespace sale
