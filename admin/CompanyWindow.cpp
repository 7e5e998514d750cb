/*
 * Lists the installation's companies in a grid bound to data::CompanyEditor's dataset and edits
 * one company at a time on a second tab. Add and change first put the editor into its add or
 * change state, then setEditing(true) locks the list tab and the close button until save or
 * discard. The form is filled from the editor's current row by showDetails, both on demand and on
 * each dataset scroll outside editing, and read back by typed(). Logo bytes live in m_logo between
 * a pick and a save; chooseLogo always stores them as PNG.
 */
#include "admin/CompanyWindow.h"

#include "admin/RecordForm.h"
#include "data/DataModules.h"
#include "data/DbSettings.h"
#include "ui/CommandButton.h"
#include "ui/GridView.h"
#include "ui/Prompts.h"
#include "ui/WindowKeys.h"

#include <QBuffer>
#include <QFile>
#include <QHBoxLayout>
#include <QImage>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>

namespace admin {

using Refusal = data::CompanyEditor::Refusal;

// buildUi must run before open() so the grid exists when the dataset is attached. The afterScroll
// handler is skipped while editing, so a scroll of the dataset during an edit cannot overwrite
// what was typed.
CompanyWindow::CompanyWindow(QWidget* parent)
    : StayOpenDialog(parent), companies(data::company(), data::DbSettings::load().folder)
{
    setObjectName(QStringLiteral("companyWindow"));
    setWindowTitle(QStringLiteral("Firma Bilgisi"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    buildUi();
    companies.open();
    companyGrid->setDataset(&companies.rows());
    connect(&companies.rows(), &db::Dataset::afterScroll, this, [this] {
        if (!m_editing)
            showDetails();
    });
    // Puts the tabs, buttons and focus into list mode, then fills the form from whatever row is
    // current after open().
    setEditing(false);
    showDetails();
}

CompanyWindow::~CompanyWindow()
{
    // An exception must not leave a destructor (which is noexcept by default and would end the
    // program), so every failure is swallowed here.
    try {
        companies.close();
    } catch (...) {
        // Closing a cursor fails only with a lost connection, which the
        // next command reports.
    }
}

QWidget* CompanyWindow::create(QWidget* parent)
{
    // The window is owned by parent through Qt's parent-child ownership.
    return new CompanyWindow(parent);
}

// The list page is added first and the edit page second; setEditing relies on these tab indexes 0
// and 1.
void CompanyWindow::buildUi()
{
    pages = new QTabWidget(this);
    pages->setObjectName(QStringLiteral("pages"));

    auto* listPage = new QWidget(pages);
    companyGrid = new ui::GridView(listPage);
    companyGrid->setObjectName(QStringLiteral("companyGrid"));
    companyGrid->setAccessibleName(QStringLiteral("Firma Listesi"));
    // The third argument names the dataset field each column shows; DATA_YOL is also read directly
    // by showDetails.
    companyGrid->setColumns({
        ui::GridColumn(QStringLiteral("Firma Kodu"), QStringLiteral("FIRMA_KODU")).setWidth(100),
        ui::GridColumn(QStringLiteral("Firma Ünvanı"), QStringLiteral("UNVANI")).setWidth(260),
        ui::GridColumn(QStringLiteral("Veri Tabanı Adı"), QStringLiteral("DATA_YOL")).setWidth(160),
    });
    companyGrid->setRowSelect(true);
    // The grid only selects rows; every change goes through the edit tab.
    companyGrid->setEditable(false);
    companyGrid->setAutoWidth(true);
    addButton = ui::commandButton(QStringLiteral("Firma Ekle"), "addButton", listPage);
    changeButton = ui::commandButton(QStringLiteral("Firma Değiştir"), "changeButton", listPage);
    auto* listButtons = new QHBoxLayout;
    listButtons->addWidget(addButton);
    listButtons->addWidget(changeButton);
    listButtons->addStretch(1);
    auto* listLayout = new QVBoxLayout(listPage);
    listLayout->addWidget(companyGrid, 1);
    listLayout->addLayout(listButtons);
    pages->addTab(listPage, QStringLiteral("Firma Listesi"));

    auto* editPage = new QWidget(pages);
    editor = new RecordForm(editPage);
    editor->setObjectName(QStringLiteral("editor"));
    codeBox = editor->addText(QStringLiteral("Firma Kodu"), "codeBox");
    titleBox = editor->addText(QStringLiteral("Firma Ünvanı"), "titleBox");
    address1Box = editor->addText(QStringLiteral("Adresi"), "address1Box");
    address2Box = editor->addText(QStringLiteral("Adres Devamı"), "address2Box");
    phoneBox = editor->addText(QStringLiteral("Telefon No"), "phoneBox");
    faxBox = editor->addText(QStringLiteral("Faks No"), "faxBox");
    mobileBox = editor->addPhone(QStringLiteral("Gsm No"), "mobileBox");
    taxOfficeBox = editor->addText(QStringLiteral("Vergi Dairesi"), "taxOfficeBox");
    taxNumberBox = editor->addText(QStringLiteral("Vergi No"), "taxNumberBox");
    webBox = editor->addText(QStringLiteral("Web Adresi"), "webBox");
    emailBox = editor->addText(QStringLiteral("E-Mail Adresi"), "emailBox");
    // A memo is not in RecordForm's Enter list, so Enter inside the notes types a new line.
    notesBox = editor->addMemo(QStringLiteral("Notlar"), "notesBox");
    // Made by the program when the company is added; never typed.
    dataNameBox = new QLineEdit(editor);
    dataNameBox->setObjectName(QStringLiteral("dataNameBox"));
    dataNameBox->setReadOnly(true);
    dataNameBox->setFocusPolicy(Qt::NoFocus);
    // Added through addRow rather than addText, so Enter handling skips it.
    editor->addRow(QStringLiteral("Veri Tabanı Adı"), dataNameBox);

    auto* logoRow = new QWidget(editor);
    logoView = new QLabel(logoRow);
    logoView->setObjectName(QStringLiteral("logoView"));
    // showLogo scales each picture to this fixed box, so a wide 600x300 logo shows at 120x60.
    logoView->setFixedSize(120, 60);
    logoView->setAlignment(Qt::AlignCenter);
    logoView->setFrameShape(QFrame::StyledPanel);
    chooseLogoButton =
        ui::commandButton(QStringLiteral("Logo Seç..."), "chooseLogoButton", logoRow);
    removeLogoButton =
        ui::commandButton(QStringLiteral("Logoyu Kaldır"), "removeLogoButton", logoRow);
    auto* logoLayout = new QHBoxLayout(logoRow);
    logoLayout->setContentsMargins(0, 0, 0, 0);
    logoLayout->addWidget(logoView);
    logoLayout->addWidget(chooseLogoButton);
    logoLayout->addWidget(removeLogoButton);
    logoLayout->addStretch(1);
    editor->addRow(QStringLiteral("Logo"), logoRow);
    logoView->setAccessibleName(QStringLiteral("Logo"));

    auto* note = new QLabel(QStringLiteral("Uyarı : Firma Kodunu boş bırakmayınız."), editPage);
    note->setObjectName(QStringLiteral("note"));
    saveButton = ui::commandButton(QStringLiteral("Kaydet"), "saveButton", editPage);
    cancelButton = ui::commandButton(QStringLiteral("Vazgeç"), "cancelButton", editPage);
    auto* editButtons = new QHBoxLayout;
    editButtons->addWidget(note, 1);
    editButtons->addWidget(saveButton);
    editButtons->addWidget(cancelButton);
    auto* editLayout = new QVBoxLayout(editPage);
    editLayout->addWidget(editor);
    editLayout->addStretch(1);
    editLayout->addLayout(editButtons);
    pages->addTab(editPage, QStringLiteral("Firma Tanımları"));

    closeButton = ui::commandButton(QStringLiteral("Kapat"), "closeButton", this);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(closeButton);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages, 1);
    layout->addLayout(bottom);
    resize(620, 640);

    // The key table is parented to the window and lives as long as it. bindKeys only binds boxes
    // added before it runs, so it must come after every addText and addPhone call.
    auto* keys = new ui::WindowKeys(this);
    editor->bindKeys(*keys);

    connect(addButton, &QPushButton::clicked, this, &CompanyWindow::addCompany);
    connect(changeButton, &QPushButton::clicked, this, &CompanyWindow::changeCompany);
    connect(saveButton, &QPushButton::clicked, this, &CompanyWindow::save);
    connect(cancelButton, &QPushButton::clicked, this, &CompanyWindow::discard);
    connect(closeButton, &QPushButton::clicked, this, &CompanyWindow::closeWindow);
    connect(chooseLogoButton, &QPushButton::clicked, this, &CompanyWindow::chooseLogo);
    connect(removeLogoButton, &QPushButton::clicked, this, &CompanyWindow::removeLogo);
}

void CompanyWindow::showEvent(QShowEvent* event)
{
    StayOpenDialog::showEvent(event);
    // While editing, setEditing has already put the focus in the code box.
    if (!m_editing)
        companyGrid->setFocus();
}

// Disabling the list tab keeps the grid from being scrolled mid-edit, and disabling close stops
// the window being left with unsaved text; closeWindow checks the same flag.
void CompanyWindow::setEditing(bool editing)
{
    m_editing = editing;
    pages->setTabEnabled(0, !editing);
    pages->setCurrentIndex(editing ? 1 : 0);
    editor->setEnabled(editing);
    saveButton->setEnabled(editing);
    cancelButton->setEnabled(editing);
    closeButton->setEnabled(!editing);
    if (editing) {
        codeBox->setFocus();
        codeBox->selectAll();
    } else {
        // Leaving an edit puts the focus back on the list, so the arrow keys move through
        // companies again.
        companyGrid->setFocus();
    }
}

void CompanyWindow::showDetails()
{
    const data::CompanyEditor::Details d = companies.current();
    codeBox->setText(d.code);
    titleBox->setText(d.title);
    address1Box->setText(d.address1);
    address2Box->setText(d.address2);
    phoneBox->setText(d.phone);
    faxBox->setText(d.fax);
    mobileBox->setText(d.mobile);
    taxOfficeBox->setText(d.taxOffice);
    taxNumberBox->setText(d.taxNumber);
    webBox->setText(d.web);
    emailBox->setText(d.email);
    notesBox->setPlainText(d.notes);
    db::Dataset& rows = companies.rows();
    // The database name is read from the dataset itself, and only when it is open with a current
    // row; otherwise the box is emptied.
    dataNameBox->setText(rows.isActive() && rows.currentIndex() >= 0
                             ? rows.field(QStringLiteral("DATA_YOL")).asString()
                             : QString());
    // Replacing m_logo drops any logo picked but not saved.
    m_logo = d.logo;
    showLogo();
}

// Empty bytes and bytes that do not decode as an image both show "(yok)". The remove button
// depends on the bytes, not on the picture, so undecodable bytes can still be removed.
void CompanyWindow::showLogo()
{
    QPixmap picture;
    if (!m_logo.isEmpty())
        picture.loadFromData(m_logo);
    if (picture.isNull()) {
        logoView->setPixmap(QPixmap());
        logoView->setText(QStringLiteral("(yok)"));
    } else {
        logoView->setPixmap(
            picture.scaled(logoView->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    }
    removeLogoButton->setEnabled(!m_logo.isEmpty());
}

data::CompanyEditor::Details CompanyWindow::typed() const
{
    data::CompanyEditor::Details d;
    d.code = codeBox->text();
    d.title = titleBox->text();
    d.address1 = address1Box->text();
    d.address2 = address2Box->text();
    d.phone = phoneBox->text();
    d.fax = faxBox->text();
    // phoneText turns a mask with no digits into an empty string, so an untouched mobile box saves
    // as empty.
    d.mobile = RecordForm::phoneText(mobileBox);
    d.taxOffice = taxOfficeBox->text();
    d.taxNumber = taxNumberBox->text();
    d.web = webBox->text();
    d.email = emailBox->text();
    d.notes = notesBox->toPlainText();
    // The stored bytes are sent, not the scaled picture on screen.
    d.logo = m_logo;
    return d;
}

void CompanyWindow::addCompany()
{
    // The guard makes a call during an edit, such as one from a test, a no-op rather than a
    // restart.
    if (m_editing)
        return;
    companies.add();
    // Shows the details the editor reports for the record it is adding.
    showDetails();
    setEditing(true);
}

void CompanyWindow::changeCompany()
{
    if (m_editing)
        return;
    // change() returning false means there is no row to change; the window stays in list mode.
    if (!companies.change()) {
        ui::Prompts::information(this, QStringLiteral("Bilgi"),
                                 QStringLiteral("Değiştirilecek firma kaydı bulunamadı !"));
        return;
    }
    showDetails();
    setEditing(true);
}

void CompanyWindow::save()
{
    if (!m_editing)
        return;
    // Only CodeEmpty keeps the form open with focus on the code; any other result ends editing and
    // shows the row the editor then reports.
    const Refusal refusal = companies.save(typed());
    if (refusal == Refusal::CodeEmpty) {
        ui::Prompts::information(this, QStringLiteral("Bilgi"),
                                 data::CompanyEditor::message(refusal));
        codeBox->setFocus();
        return;
    }
    setEditing(false);
    showDetails();
}

// Returns to list mode and refills the form from the current row, dropping typed text and any logo
// pick.
void CompanyWindow::discard()
{
    companies.discard();
    setEditing(false);
    showDetails();
}

void CompanyWindow::closeWindow()
{
    if (m_editing)
        return;
    // reject() is overridden to do nothing, so Esc does not close the window and only this
    // accept() does.
    accept();
}

void CompanyWindow::chooseLogo()
{
    if (!m_editing)
        return;
    const QString file = ui::Prompts::openFileName(
        this, QStringLiteral("Logo Seç"), {},
        {QStringLiteral("Resim Dosyaları (*.png *.jpg *.jpeg *.bmp *.gif)")});
    if (file.isEmpty())
        return;
    QImageReader reader(file);
    // Applies the orientation stored in the file, so a photo taken sideways is stored upright.
    reader.setAutoTransform(true);
    QImage image = reader.read();
    if (image.isNull()) {
        ui::Prompts::warning(this, QStringLiteral("Uyarı"),
                             QStringLiteral("%1 bir resim dosyası olarak okunamadı.").arg(file));
        return;
    }
    // Only the larger side is capped: 1200x800 becomes 600x400 and 800x1600 becomes 300x600, while
    // 500x300 is kept as it is.
    if (image.width() > LogoMaxPixels || image.height() > LogoMaxPixels)
        image = image.scaled(LogoMaxPixels, LogoMaxPixels, Qt::KeepAspectRatio,
                             Qt::SmoothTransformation);
    // One form for every logo, whatever file it came from.
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    // m_logo is replaced only after a successful read; the database sees it only when "Kaydet"
    // saves.
    m_logo = bytes;
    showLogo();
}

void CompanyWindow::removeLogo()
{
    if (!m_editing)
        return;
    // Clears only the pending bytes; the stored logo goes when the company is saved.
    m_logo.clear();
    showLogo();
}

} // namespace admin
