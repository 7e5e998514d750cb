/*
 * Edits the escpos::PrinterProfile of this shop's till. The constructor builds the controls, loads
 * the saved profile with any file problem, and shows it through setProfile. profile() reads the
 * controls back. Combo indexes are turned into values through the Links, Cuts and DrawerPins
 * arrays, so each array must keep the order of its list's texts. updateFields enables only the
 * fields that the chosen link and drawer use. printTest sends the profile as shown, whether saved
 * or not; save checks it, writes it under the till number and accepts.
 */
#include "admin/ReceiptPrinterWindow.h"

#include "data/DataModules.h"
#include "data/ReceiptPrinter.h"
#include "ui/Caption.h"
#include "ui/CommandButton.h"
#include "ui/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSerialPortInfo>
#include <QShowEvent>
#include <QSpinBox>
#include <QVBoxLayout>

namespace admin {

namespace {

using escpos::PrinterProfile;
using Link = PrinterProfile::Link;

// The connections in the order of the list.
constexpr Link Links[] = {Link::None, Link::Device, Link::Network, Link::Serial, Link::Cups};
// The same order as cutBox's items: partial, full, no cut.
constexpr escpos::Writer::Cut Cuts[] = {escpos::Writer::Cut::Partial, escpos::Writer::Cut::Full,
                                        escpos::Writer::Cut::None};
// Index 0 is "no drawer", then pin 2 and pin 5, as in drawerBox's items; updateFields treats any
// index above 0 as a drawer.
constexpr int DrawerPins[] = {0, 2, 5};

// Gives each box an object name so it can be found by name.
QComboBox* listBox(QWidget* parent, const char* name, const QStringList& items)
{
    auto* box = new QComboBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->addItems(items);
    return box;
}

// Returns the position of the first match, or 0 when the value is absent, so an unknown value
// selects the list's first item. For example, indexIn(DrawerPins, 5) gives 2 and
// indexIn(DrawerPins, 3) gives 0.
template <typename T, std::size_t N> int indexIn(const T (&list)[N], T value)
{
    for (std::size_t i = 0; i < N; ++i) {
        if (list[i] == value)
            return int(i);
    }
    return 0;
}

} // namespace

ReceiptPrinterWindow::ReceiptPrinterWindow(QWidget* parent)
    : StayOpenDialog(parent), m_till(data::shop().till)
{
    setObjectName(QStringLiteral("receiptPrinterWindow"));
    setWindowTitle(QStringLiteral("Fiş Yazıcısı"));

    linkBox = listBox(this, "linkBox",
                      {QStringLiteral("Yok (rapor fişi)"), QStringLiteral("Aygıt dosyası"),
                       QStringLiteral("Ağ yazıcısı"), QStringLiteral("Seri port"),
                       QStringLiteral("CUPS kuyruğu (ham)")});
    deviceBox = new QLineEdit(this);
    deviceBox->setObjectName(QStringLiteral("deviceBox"));
    deviceBox->setPlaceholderText(QStringLiteral("/dev/usb/lp0"));
    hostBox = new QLineEdit(this);
    hostBox->setObjectName(QStringLiteral("hostBox"));
    portBox = new QSpinBox(this);
    portBox->setObjectName(QStringLiteral("portBox"));
    portBox->setRange(1, 65535);
    serialBox = new QComboBox(this);
    serialBox->setObjectName(QStringLiteral("serialBox"));
    serialBox->setEditable(true);
    // Ports are listed once at construction; a port plugged in later has to be typed, which the
    // editable box allows.
    for (const QSerialPortInfo& port : QSerialPortInfo::availablePorts())
        serialBox->addItem(port.systemLocation());
    baudBox = new QComboBox(this);
    baudBox->setObjectName(QStringLiteral("baudBox"));
    // Each item carries its number as data, so profile() reads currentData() and setProfile finds
    // it with findData().
    for (int baud : PrinterProfile::BaudChoices)
        baudBox->addItem(QString::number(baud), baud);
    queueBox = new QLineEdit(this);
    queueBox->setObjectName(QStringLiteral("queueBox"));

    columnsBox = new QComboBox(this);
    columnsBox->setObjectName(QStringLiteral("columnsBox"));
    for (int c : PrinterProfile::ColumnChoices)
        columnsBox->addItem(QString::number(c), c);
    dotsBox = new QComboBox(this);
    dotsBox->setObjectName(QStringLiteral("dotsBox"));
    for (int d : PrinterProfile::DotChoices)
        dotsBox->addItem(QStringLiteral("%1 (%2 mm kağıt)").arg(d).arg(d == 384 ? 58 : 80), d);
    codePageBox = new QComboBox(this);
    codePageBox->setObjectName(QStringLiteral("codePageBox"));
    // m_codePages runs parallel to codePageBox's items. The 1-based numbers in the captions are
    // the ones the test-receipt message asks the user to pick by.
    m_codePages = escpos::CodePage::offered();
    int n = 0;
    for (const escpos::CodePage& cp : m_codePages)
        codePageBox->addItem(QStringLiteral("%1) %2").arg(++n).arg(cp.caption()));
    cutBox = listBox(
        this, "cutBox",
        {QStringLiteral("Kısmi kesim"), QStringLiteral("Tam kesim"), QStringLiteral("Kesim yok")});
    drawerBox =
        listBox(this, "drawerBox",
                {QStringLiteral("Çekmece yok"), QStringLiteral("Pin 2"), QStringLiteral("Pin 5")});
    pulseBox = new QSpinBox(this);
    pulseBox->setObjectName(QStringLiteral("pulseBox"));
    // The step of 2 changes the pulse by 2 ms at each arrow press, within the profile's own
    // limits.
    pulseBox->setRange(PrinterProfile::MinPulseMs, PrinterProfile::MaxPulseMs);
    pulseBox->setSingleStep(2);
    pulseBox->setSuffix(QStringLiteral(" ms"));
    cashiersBox = new QCheckBox(QStringLiteral("Kasiyerler çekmeceyi açabilir"), this);
    cashiersBox->setObjectName(QStringLiteral("cashiersBox"));
    cashiersBox->setAccessibleName(cashiersBox->text());
    statusBox = new QCheckBox(QStringLiteral("Yazdırmadan önce yazıcının durumunu sor"), this);
    statusBox->setObjectName(QStringLiteral("statusBox"));
    statusBox->setAccessibleName(statusBox->text());
    statusBox->setToolTip(QStringLiteral("Kağıdı bitmiş ya da kapağı açık bir yazıcıya fiş "
                                         "gönderilmez. Durum sorusunu yanıtlamayan yazıcılarda "
                                         "kapatınız."));

    auto* fields = new QFormLayout;
    auto addRow = [this, fields](const QString& text, QWidget* box) {
        fields->addRow(ui::caption(text, box, this), box);
    };
    auto* till = new QLabel(QString::number(m_till), this);
    till->setObjectName(QStringLiteral("tillLabel"));
    addRow(QStringLiteral("Kasa No :"), till);
    addRow(QStringLiteral("Bağlantı :"), linkBox);
    addRow(QStringLiteral("Aygıt :"), deviceBox);
    addRow(QStringLiteral("Sunucu :"), hostBox);
    addRow(QStringLiteral("Port :"), portBox);
    addRow(QStringLiteral("Seri Port :"), serialBox);
    // A port not in the list is typed into the box's own line.
    serialBox->lineEdit()->setAccessibleName(serialBox->accessibleName());
    addRow(QStringLiteral("Hız :"), baudBox);
    addRow(QStringLiteral("Kuyruk :"), queueBox);
    addRow(QStringLiteral("Satır Genişliği (karakter) :"), columnsBox);
    addRow(QStringLiteral("Nokta Genişliği :"), dotsBox);
    addRow(QStringLiteral("Kod Sayfası :"), codePageBox);
    addRow(QStringLiteral("Kesim :"), cutBox);
    addRow(QStringLiteral("Çekmece :"), drawerBox);
    addRow(QStringLiteral("Darbe Süresi :"), pulseBox);
    // The check boxes carry their own text, so their rows get no caption.
    fields->addRow(QString(), cashiersBox);
    fields->addRow(QString(), statusBox);

    testButton = ui::commandButton(QStringLiteral("Türkçe Test Fişi"), "testButton", this);
    saveButton = ui::commandButton(QStringLiteral("Kaydet"), "saveButton", this);
    cancelButton = ui::commandButton(QStringLiteral("İptal"), "cancelButton", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(testButton);
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(cancelButton);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);

    // Done before the connections, so the index changes it makes trigger nothing; setProfile calls
    // updateFields itself at its end. m_fileProblem is filled by load() and shown in showEvent.
    setProfile(PrinterProfile::load(m_till, &m_fileProblem));
    connect(linkBox, &QComboBox::currentIndexChanged, this, &ReceiptPrinterWindow::updateFields);
    connect(drawerBox, &QComboBox::currentIndexChanged, this, &ReceiptPrinterWindow::updateFields);
    connect(testButton, &QPushButton::clicked, this, &ReceiptPrinterWindow::printTest);
    connect(saveButton, &QPushButton::clicked, this, &ReceiptPrinterWindow::save);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);
}

QWidget* ReceiptPrinterWindow::create(QWidget* parent)
{
    return new ReceiptPrinterWindow(parent);
}

void ReceiptPrinterWindow::showEvent(QShowEvent* event)
{
    StayOpenDialog::showEvent(event);
    // A value of the file that could not be read shows as the default; say
    // so once, so that "Kaydet" is a choice made knowingly.
    if (!m_fileProblem.isEmpty() && !m_told && !event->spontaneous()) {
        m_told = true;
        ui::Prompts::warning(this, QStringLiteral("Uyarı"), m_fileProblem);
    }
}

escpos::PrinterProfile ReceiptPrinterWindow::profile() const
{
    PrinterProfile p;
    // std::max turns a -1 index from a list with no selection into 0, so the arrays are never read
    // at -1.
    p.link = Links[std::max(linkBox->currentIndex(), 0)];
    p.device = deviceBox->text().trimmed();
    p.host = hostBox->text().trimmed();
    p.port = portBox->value();
    p.serialPort = serialBox->currentText().trimmed();
    // currentData() of a missing item converts to 0.
    p.baudRate = baudBox->currentData().toInt();
    p.queue = queueBox->text().trimmed();
    p.columns = columnsBox->currentData().toInt();
    p.dots = dotsBox->currentData().toInt();
    // An index outside the list falls back to the first offered code page.
    p.codePage = m_codePages.value(codePageBox->currentIndex(), m_codePages.first());
    p.cut = Cuts[std::max(cutBox->currentIndex(), 0)];
    p.drawerPin = DrawerPins[std::max(drawerBox->currentIndex(), 0)];
    p.drawerPulseMs = pulseBox->value();
    p.cashiersOpenDrawer = cashiersBox->isChecked();
    p.askStatus = statusBox->isChecked();
    return p;
}

void ReceiptPrinterWindow::setProfile(const escpos::PrinterProfile& p)
{
    linkBox->setCurrentIndex(indexIn(Links, p.link));
    deviceBox->setText(p.device);
    hostBox->setText(p.host);
    portBox->setValue(p.port);
    // An editable box takes any text, so a stored port that is not plugged in still shows.
    serialBox->setCurrentText(p.serialPort);
    // A stored value that is not among the choices gives -1 from findData, which is raised to 0,
    // so the first choice shows. For example, an unlisted baud rate shows as the first listed
    // rate.
    baudBox->setCurrentIndex(std::max(baudBox->findData(p.baudRate), 0));
    queueBox->setText(p.queue);
    columnsBox->setCurrentIndex(std::max(columnsBox->findData(p.columns), 0));
    dotsBox->setCurrentIndex(std::max(dotsBox->findData(p.dots), 0));
    qsizetype page = m_codePages.indexOf(p.codePage);
    if (page < 0) {
        // A pair written into the file by hand stays choosable.
        m_codePages << p.codePage;
        codePageBox->addItem(
            QStringLiteral("%1) %2").arg(m_codePages.size()).arg(p.codePage.caption()));
        page = m_codePages.size() - 1;
    }
    codePageBox->setCurrentIndex(int(page));
    cutBox->setCurrentIndex(indexIn(Cuts, p.cut));
    // A profile without a drawer maps to pin 0 and so to "Çekmece yok"; a pin not in the list also
    // lands on index 0.
    drawerBox->setCurrentIndex(indexIn(DrawerPins, p.hasDrawer() ? p.drawerPin : 0));
    pulseBox->setValue(p.drawerPulseMs);
    cashiersBox->setChecked(p.cashiersOpenDrawer);
    statusBox->setChecked(p.askStatus);
    updateFields();
}

// Runs on every link or drawer change and at the end of setProfile. Disabled fields keep their
// values, and profile() still reads and saves them.
void ReceiptPrinterWindow::updateFields()
{
    const Link link = Links[std::max(linkBox->currentIndex(), 0)];
    deviceBox->setEnabled(link == Link::Device);
    hostBox->setEnabled(link == Link::Network);
    portBox->setEnabled(link == Link::Network);
    serialBox->setEnabled(link == Link::Serial);
    baudBox->setEnabled(link == Link::Serial);
    queueBox->setEnabled(link == Link::Cups);
    // A CUPS queue hands nothing back.
    statusBox->setEnabled(link != Link::None && link != Link::Cups);
    const bool drawer = drawerBox->currentIndex() > 0;
    pulseBox->setEnabled(drawer);
    cashiersBox->setEnabled(drawer);
    // The test needs a printer, so it is off for "Yok".
    testButton->setEnabled(link != Link::None);
}

void ReceiptPrinterWindow::printTest()
{
    const PrinterProfile p = profile();
    // Problems with the shown values are reported before anything is sent. An empty error from
    // printTestReceipt means the receipt was sent.
    if (const QString problem = p.problem(); !problem.isEmpty()) {
        ui::Prompts::warning(this, QStringLiteral("Uyarı"), problem);
        return;
    }
    const QString error = data::ReceiptPrinter::printTestReceipt(p);
    if (!error.isEmpty()) {
        ui::Prompts::warning(this, QStringLiteral("Uyarı"), error);
        return;
    }
    ui::Prompts::information(this, QStringLiteral("Bilgi"),
                             QStringLiteral("Türkçe test fişi yazıcıya gönderildi. Harfleri doğru "
                                            "basılan satırın numarasını \"Kod Sayfası\" "
                                            "listesinden seçip kaydediniz."));
}

void ReceiptPrinterWindow::save()
{
    const PrinterProfile p = profile();
    // problem() is consulted only when isConfigured() holds; otherwise the profile saves as it
    // stands.
    if (p.isConfigured()) {
        if (const QString problem = p.problem(); !problem.isEmpty()) {
            ui::Prompts::warning(this, QStringLiteral("Uyarı"), problem);
            return;
        }
    }
    QString error;
    // On a failed write the window stays open with the message, so nothing typed is lost.
    if (!p.save(m_till, &error)) {
        ui::Prompts::warning(this, QStringLiteral("Uyarı"), error);
        return;
    }
    accept();
}

} // namespace admin
