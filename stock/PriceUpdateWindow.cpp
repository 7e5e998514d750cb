/*
 * Adds the "Fiyat Değiştir" panel to ProductUpdateWindow's product list and runs one bulk price
 * change over the listed products. The panel's price, method and value boxes are read by
 * changePrices(), which builds a data::PriceChange, asks before changing more than one row, and
 * runs it over productRows under a window-modal progress dialog whose cancel button the run polls.
 * The outcome is reported in statusLabel; after a success the rows are re-read and productsChanged
 * is emitted.
 */
#include "stock/PriceUpdateWindow.h"

#include "core/NumberFormatItem.h"
#include "data/PriceChange.h"
#include "db/Error.h"
#include "ui/CommandButton.h"
#include "ui/GridView.h"
#include "ui/NumberEdit.h"
#include "ui/Prompts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QLabel>
#include <QProgressDialog>
#include <QPushButton>
#include <QVBoxLayout>

namespace stock {

// The one open window; create() refuses a second while it is set.
PriceUpdateWindow* PriceUpdateWindow::instance = nullptr;

namespace {

// Status texts; Choose stays shown until the first run.
const QString Choose = QStringLiteral(" Güncelleme İşlemi Seçiniz :");
const QString Running = QStringLiteral("Fiyat güncelleniyor lütfen bekleyiniz...");
const QString Done = QStringLiteral(" Fiyat güncellemesi tamamlandı.");
const QString Failed = QStringLiteral(" Fiyat güncellemesi yapılamadı, hiçbir fiyat değişmedi.");
const QString Cancelled =
    QStringLiteral(" Fiyat güncellemesi iptal edildi, hiçbir fiyat değişmedi.");

// The value box takes four decimal places.
constexpr int ValuePlaces = 4;

} // namespace

PriceUpdateWindow::PriceUpdateWindow(QWidget* parent)
    : ProductUpdateWindow(QStringLiteral("priceUpdateWindow"),
                          QStringLiteral("Hızlı Fiyat Değişiklik"),
                          QStringLiteral("HIZLI FİYAT DEĞİŞİKLİK"), Columns::PricesOnly, parent),
      m_valueFormat(new core::NumberFormatItem(core::NumberFormatItem::Kind::Quantity, ValuePlaces,
                                               Qt::AlignRight, this))
{
    instance = this;
    buildPanel();
}

PriceUpdateWindow::~PriceUpdateWindow()
{
    if (instance == this)
        instance = nullptr;
}

QWidget* PriceUpdateWindow::create(QWidget* parent)
{
    if (instance)
        return nullptr;
    return new PriceUpdateWindow(parent);
}

void PriceUpdateWindow::buildPanel()
{
    auto* group = new QGroupBox(QStringLiteral("Fiyat Değiştir"), this);
    group->setObjectName(QStringLiteral("priceGroup"));

    priceBox = new QComboBox(group);
    priceBox->setObjectName(QStringLiteral("priceBox"));
    // Item data holds the PriceChange::Price value that changePrices() casts back.
    priceBox->addItem(QStringLiteral("Satış Fiyatı"), int(data::PriceChange::Price::Sale));
    priceBox->addItem(QStringLiteral("Alış Fiyatı"), int(data::PriceChange::Price::Purchase));
    // No price, and below no method, is chosen at first; changePrices() does nothing until both
    // are.
    priceBox->setCurrentIndex(-1);

    methodBox = new QComboBox(group);
    methodBox->setObjectName(QStringLiteral("methodBox"));
    // Methods are added as 1..MethodCount in order, so a combo index is the method number minus
    // one; the formula lambda below relies on that.
    for (int m = 1; m <= data::PriceChange::MethodCount; ++m)
        methodBox->addItem(data::PriceChange::caption(data::PriceChange::Method(m)), m);
    methodBox->setCurrentIndex(-1);

    valueBox = new ui::NumberEdit(group);
    valueBox->setObjectName(QStringLiteral("valueBox"));
    valueBox->setFormatItem(m_valueFormat);

    formulaLabel = new QLabel(group);
    formulaLabel->setObjectName(QStringLiteral("formulaLabel"));
    formulaLabel->setWordWrap(true);
    statusLabel = new QLabel(Choose, group);
    statusLabel->setObjectName(QStringLiteral("statusLabel"));
    changeButton = ui::commandButton(QStringLiteral("Fiyat \nDeğiştir"), "changeButton", group);
    changeButton->setAccessibleName(QStringLiteral("Fiyat Değiştir"));
    changeButton->setMinimumHeight(48);

    // The drop-down lists read out under their boxes' captions.
    priceBox->view()->setAccessibleName(QStringLiteral("Fiyat Seçiniz :"));
    methodBox->view()->setAccessibleName(QStringLiteral("İşlem Şekli :"));

    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("Fiyat Seçiniz :"), priceBox);
    form->addRow(QStringLiteral("İşlem Şekli :"), methodBox);
    form->addRow(QStringLiteral("Değer/Oran :"), valueBox);
    auto* layout = new QVBoxLayout(group);
    layout->addLayout(form);
    layout->addWidget(formulaLabel);
    layout->addWidget(statusLabel);
    layout->addWidget(changeButton);
    panelArea()->addWidget(group);

    // Index 0 shows method 1's formula; index -1 (nothing chosen) empties the label.
    connect(methodBox, &QComboBox::currentIndexChanged, this, [this](int index) {
        formulaLabel->setText(
            index < 0 ? QString()
                      : data::PriceChange::formulaText(data::PriceChange::Method(index + 1)));
    });
    connect(changeButton, &QPushButton::clicked, this, &PriceUpdateWindow::changePrices);
}

void PriceUpdateWindow::showEvent(QShowEvent* event)
{
    // Keeps a stale formula from showing when the window is shown without a method chosen.
    if (methodBox->currentIndex() < 0)
        formulaLabel->clear();
    ProductUpdateWindow::showEvent(event);
}

void PriceUpdateWindow::changePrices()
{
    // A grid edit that cannot be finished stops the change.
    if (!finishEditing())
        return;
    // Without a list, a price, a method or a value other than 0 nothing
    // happens, and nothing is said.
    const std::optional<core::Decimal> typed =
        valueBox->hasBadText() ? std::nullopt : valueBox->value();
    if (!productRows.isActive() || productRows.isEmpty() || priceBox->currentIndex() < 0 ||
        methodBox->currentIndex() < 0 || !typed || typed->isZero())
        return;
    // A value with more than four decimal places is cut to four before use; if that leaves zero,
    // nothing happens.
    const core::Decimal value =
        typed->scale() > ValuePlaces ? typed->rescaled(ValuePlaces) : *typed;
    if (value.isZero())
        return;
    const auto price = data::PriceChange::Price(priceBox->currentData().toInt());
    const data::PriceChange change(
        price, data::PriceChange::Method(methodBox->currentData().toInt()), value);

    // Fetches every row first, so the count asked about and the progress range cover the whole
    // search result, not only the rows read so far.
    productRows.fetchAll();
    const qint64 rows = productRows.recordCount();
    // A single product is changed without asking.
    if (rows > 1 && !ui::Prompts::question(
                        this, QStringLiteral("Dikkat"),
                        QStringLiteral("%1 ürünün %2 fiyatı değiştirilecek. Devam edilsin mi?")
                            .arg(rows)
                            .arg(data::PriceChange::priceWord(price)),
                        QMessageBox::Warning, false))
        return;

    statusLabel->setText(Running);
    // Repainted at once so the text shows before the run blocks the event loop.
    statusLabel->repaint();
    QProgressDialog progress(QStringLiteral("Fiyatlar güncelleniyor..."), QStringLiteral("İptal"),
                             0, int(rows), this);
    progress.setObjectName(QStringLiteral("priceProgress"));
    progress.setWindowTitle(windowTitle());
    progress.setWindowModality(Qt::WindowModal);
    progress.setMinimumDuration(progressDelay);
    // Neither close nor reset at the maximum: the dialog stays until closed below and
    // wasCanceled() stays readable.
    progress.setAutoClose(false);
    progress.setAutoReset(false);
    progress.setValue(0);
    // Called by the run with rows done and rows in all; returns false once "İptal" has been
    // pressed.
    const auto report = [&progress](qint64 done, qint64 all) {
        progress.setLabelText(QStringLiteral("Fiyatlar güncelleniyor: %1 / %2").arg(done).arg(all));
        progress.setValue(int(done));
        return !progress.wasCanceled();
    };

    // Either kind of exception ends in one message and the Failed status.
    QString failure;
    data::PriceChange::Result result;
    try {
        result = change.run(productRows, report);
    } catch (const db::Error& e) {
        failure = e.fullText();
    } catch (const std::exception& e) { // a price too large for the column
        failure = QString::fromUtf8(e.what());
    }
    // Closed before any message box is shown.
    progress.close();
    if (!failure.isEmpty()) {
        statusLabel->setText(Failed);
        ui::Prompts::error(this, QApplication::applicationDisplayName(), failure);
        return;
    }
    // A cancelled run only reports; the rows are not re-read.
    if (result.outcome == data::PriceChange::Outcome::Cancelled) {
        statusLabel->setText(Cancelled);
        return;
    }
    // The new prices, as the database keeps them.
    productRows.refresh();
    statusLabel->setText(Done);
    // Emitted only after a completed run and the refresh.
    emit productsChanged();
}

} // namespace stock
