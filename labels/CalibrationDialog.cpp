/*
 * Edits and stores the label calibration of one printer at a time. The constructor fills the
 * printer list and the three number boxes, and any change of the printer text reloads the boxes
 * through data::LabelCalibration::forPrinter. save writes the boxes back under the trimmed printer
 * name. printTestPage saves first, then reads the chosen template, builds a test page with a
 * caption of the values, and prints it through a preview window onto a QPrinter of that name. A
 * refused save, an unreadable template or an unknown printer stops the print with a warning.
 */
#include "labels/CalibrationDialog.h"

#include "data/LabelCalibration.h"
#include "data/LabelTestPage.h"
#include "data/ReportCenter.h"
#include "report-ui/PreviewWindow.h"
#include "report/DefinitionReader.h"
#include "ui/CommandButton.h"
#include "ui/Prompts.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace labels {

namespace {

// Builds a calibration number box with one decimal and a 0.1 step, so a value such as 1.3 mm or
// 99.5 % is entered to a tenth; the spin box clamps typed values to min and max.
QDoubleSpinBox* numberBox(QWidget* parent, const char* name, double min, double max,
                          const QString& suffix)
{
    auto* box = new QDoubleSpinBox(parent);
    box->setObjectName(QString::fromLatin1(name));
    box->setRange(min, max);
    box->setDecimals(1);
    box->setSingleStep(0.1);
    box->setSuffix(suffix);
    return box;
}

} // namespace

CalibrationDialog::CalibrationDialog(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(QStringLiteral("Yazıcı Ayarı"));
    auto* note = new QLabel(
        QStringLiteral("Etiketler yazıcıda kayıyorsa ya da küçülüyorsa düzeltmeyi buradan "
                       "yapınız. Ayar yalnız seçili yazıcıdan basılan etiketlere uygulanır.\n"
                       "Sağa ve aşağı kaydırmak için artı, sola ve yukarı için eksi değer "
                       "giriniz."),
        this);
    note->setWordWrap(true);

    printerBox = new QComboBox(this);
    printerBox->setObjectName(QStringLiteral("printerBox"));
    printerBox->setEditable(true); // a printer not attached now can be set too
    const QString standard = QPrinterInfo::defaultPrinterName();
    // Filling the list makes the first name current, but currentTextChanged is not connected until
    // the end of the constructor, so nothing is reloaded yet.
    printerBox->addItems(QPrinterInfo::availablePrinterNames());
    const double maxOffset = data::LabelCalibration::MaxOffset;
    // The offset range is symmetric around zero because the sign carries the direction, as the
    // note explains: plus moves right or down, minus moves left or up.
    xBox = numberBox(this, "xBox", -maxOffset, maxOffset, QStringLiteral(" mm"));
    yBox = numberBox(this, "yBox", -maxOffset, maxOffset, QStringLiteral(" mm"));
    scaleBox = numberBox(this, "scaleBox", data::LabelCalibration::MinScale,
                         data::LabelCalibration::MaxScale, QStringLiteral(" %"));
    templateBox = new QSpinBox(this);
    templateBox->setObjectName(QStringLiteral("templateBox"));
    // Each value from 1 to 37 goes to ReportCenter::labelPath when the test page is printed.
    templateBox->setRange(1, 37);

    auto* form = new QFormLayout;
    const std::pair<QString, QWidget*> rows[] = {
        {QStringLiteral("Yazıcı :"), printerBox},
        {QStringLiteral("Yatay kaydırma :"), xBox},
        {QStringLiteral("Dikey kaydırma :"), yBox},
        {QStringLiteral("Ölçek :"), scaleBox},
        {QStringLiteral("Test için şablon :"), templateBox}};
    // Each caption becomes a label whose buddy is the box, so its mnemonic or a click on it
    // focuses the box.
    for (const auto& [caption, box] : rows) {
        auto* label = new QLabel(caption, this);
        label->setBuddy(box);
        // Read out as the label beside it reads.
        box->setAccessibleName(caption);
        form->addRow(label, box);
    }
    // The typed printer name and the list of printers are read by the
    // caption too.
    printerBox->lineEdit()->setAccessibleName(QStringLiteral("Yazıcı :"));
    printerBox->view()->setAccessibleName(QStringLiteral("Yazıcı :"));

    testButton = ui::commandButton(QStringLiteral("Test Sayfası Yazdır"), "testButton", this);
    testButton->setToolTip(QStringLiteral("Ayarı kaydeder ve seçili şablonun etiket "
                                          "çerçevelerini cetvelle birlikte yazıcıya basar."));
    saveButton = ui::commandButton(QStringLiteral("Kaydet"), "saveButton", this);
    closeButton = ui::commandButton(QStringLiteral("Kapat"), "closeButton", this);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(testButton);
    buttons->addStretch(1);
    buttons->addWidget(saveButton);
    buttons->addWidget(closeButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(note);
    layout->addLayout(form);
    layout->addLayout(buttons);

    connect(printerBox, &QComboBox::currentTextChanged, this, &CalibrationDialog::selectPrinter);
    connect(testButton, &QPushButton::clicked, this, &CalibrationDialog::printTestPage);
    connect(saveButton, &QPushButton::clicked, this, &CalibrationDialog::save);
    connect(closeButton, &QPushButton::clicked, this, &QDialog::reject);

    // The system default printer is chosen only if it is listed; otherwise the first listed name,
    // or empty text when none is attached, stays current. selectPrinter is called directly because
    // setting the same index emits no signal and the boxes would stay empty.
    if (const int i = printerBox->findText(standard); i >= 0)
        printerBox->setCurrentIndex(i);
    selectPrinter(printerBox->currentText());
}

void CalibrationDialog::selectPrinter(const QString& name)
{
    // This method runs both from the signal and from code. Setting another name emits
    // currentTextChanged, which re-enters with equal text, so the check stops after one nested
    // call. Both passes load the same stored values.
    if (printerBox->currentText() != name)
        printerBox->setCurrentText(name);
    // Any unsaved values in the three boxes are overwritten by the values stored for this name.
    const data::LabelCalibration c = data::LabelCalibration::forPrinter(name);
    xBox->setValue(c.x);
    yBox->setValue(c.y);
    scaleBox->setValue(c.scale);
}

bool CalibrationDialog::save()
{
    // The stored entry takes only the three box values. The key is the trimmed combo text, so
    // spaces typed around a name do not create a separate entry.
    data::LabelCalibration c;
    c.x = xBox->value();
    c.y = yBox->value();
    c.scale = scaleBox->value();
    QString error;
    // The reason for a refusal comes back in error and is shown as is. The false return lets
    // printTestPage stop before printing values that were not kept.
    if (!data::LabelCalibration::save(printerBox->currentText().trimmed(), c, &error)) {
        ui::Prompts::warning(this, QStringLiteral("Uyarı"), error);
        return false;
    }
    return true;
}

void CalibrationDialog::printTestPage()
{
    // Saving first keeps the stored calibration equal to the values the caption states; a refused
    // save has already shown its warning.
    if (!save())
        return;
    const QString printerName = printerBox->currentText().trimmed();
    report::LoadError loadError;
    const auto definition = report::DefinitionReader::readFile(
        data::ReportCenter::labelPath(templateBox->value()), &loadError);
    // A missing or unparsable template leaves definition empty, and loadError gives the reason
    // shown.
    if (!definition) {
        ui::Prompts::warning(this, QStringLiteral("Uyarı"),
                             QStringLiteral("Şablon okunamadı:\n%1").arg(loadError.toString()));
        return;
    }
    // Worked example: printer P with X 1.5, Y -0.5 and scale 98 gives "P — X 1.5 mm, Y -0.5 mm,
    // %98.0", since each value is formatted with one decimal.
    const QString caption = QStringLiteral("%1 — X %2 mm, Y %3 mm, %%4")
                                .arg(printerName, QString::number(xBox->value(), 'f', 1),
                                     QString::number(yBox->value(), 'f', 1),
                                     QString::number(scaleBox->value(), 'f', 1));
    // The preview window serves only to render the display list onto the device; it is never shown
    // here.
    report_ui::PreviewWindow printer(this);
    printer.setDisplayList(data::LabelTestPage::build(*definition, caption),
                           QStringLiteral("Etiket Test Sayfası"));
    QPrinter device(QPrinter::HighResolution);
    device.setPrinterName(printerName);
    // A name the system does not know leaves the device invalid or on another printer, so the name
    // read back is compared. A typed name for a printer not attached now ends here, after its
    // calibration was already saved.
    if (!device.isValid() || device.printerName() != printerName) {
        ui::Prompts::warning(this, QStringLiteral("Uyarı"),
                             QStringLiteral("Yazıcı bulunamadı: %1").arg(printerName));
        return;
    }
    QString error;
    // A false return with an empty error shows nothing; only a non-empty message is reported.
    if (!printer.printTo(device, &error) && !error.isEmpty())
        ui::Prompts::error(this, QStringLiteral("Hata"), error);
}

} // namespace labels
