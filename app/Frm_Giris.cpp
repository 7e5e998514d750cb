/*
 * Runs the login form. On its first show it reads the database settings, connects to the company
 * database, lists the company codes and restores a remembered login from the login ini file.
 * login() checks the company code, user name and password against the company database's tables.
 * It then connects the data database named by the company's DATA_YOL, builds and shows the main
 * form through m_factory, writes the ini file and accepts. The folder and database credentials
 * read by onShow() stay in members for that second connection, and the dialog owns the main form
 * until takeMainForm() hands it over.
 */
#include "app/Frm_Giris.h"

#include "app/Application.h"
#include "core/IniFile.h"
#include "core/PasswordCodec.h"
#include "core/ProgramPaths.h"
#include "data/DataModules.h"
#include "data/DbSettings.h"
#include "db/Error.h"
#include "sale/Frm_Ana_Form.h"
#include "sale/MakerInfo.h"
#include "ui/Prompts.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QUrl>
#include <QUrlQuery>
#include <QVBoxLayout>

namespace app {

namespace {

// Keys of the ACILIS section of the login ini file, shared by readLoginIni() and writeLoginIni().
const QString Acilis = QStringLiteral("ACILIS");
const QString Animsa = QStringLiteral("ANIMSA");
const QString Firma = QStringLiteral("FIRMA");
const QString Kullanici = QStringLiteral("KULLANICI");
const QString Sifre = QStringLiteral("SIFRE");

// Both the main Return key and the keypad Enter key count as Enter.
bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

TFrm_Giris::TFrm_Giris(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("Frm_Giris"));
    // login() builds the main form only through this factory, and only after the data database is
    // connected.
    m_factory = [] { return new sale::TFrm_Ana_Form; };
    buildUi();
}

TFrm_Giris::~TFrm_Giris()
{
    delete m_mainForm; // only when nobody took it over
}

void TFrm_Giris::buildUi()
{
    setWindowTitle(QStringLiteral("ZELVO Yazılım - Vantiro 1.0.2.1"));
    // A title bar only, with no close box, so the form ends through "Tamam" or "İptal".
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // Header with the maker's details.
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("Panel1"));
    header->setAutoFillBackground(true);
    header->setStyleSheet(QStringLiteral("#Panel1 { background: white; }"));
    auto* headerLayout = new QGridLayout(header);
    auto* maker = new QLabel(sale::MakerInfo::name(), header);
    QFont makerFont = maker->font();
    makerFont.setBold(true);
    makerFont.setPointSize(14);
    maker->setFont(makerFont);
    headerLayout->addWidget(maker, 0, 0, 1, 2);
    headerLayout->addWidget(
        new QLabel(QStringLiteral("Tel : ") + sale::MakerInfo::telephone(), header), 1, 0, 1, 2);
    headerLayout->addWidget(
        new QLabel(QStringLiteral("Gsm : ") + sale::MakerInfo::mobile(), header), 2, 0, 1, 2);
    headerLayout->addWidget(new QLabel(QStringLiteral("Web Sitemiz :"), header), 3, 0);
    auto* web = new QLabel(QStringLiteral("<a href=\"%1\">%2</a>")
                               .arg(sale::MakerInfo::webUrl(), sale::MakerInfo::webAddress()),
                           header);
    web->setObjectName(QStringLiteral("lb_web"));
    web->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The click opens the page through sale::openMakerWebPage(), not through the link's href.
    connect(web, &QLabel::linkActivated, this, [] { sale::openMakerWebPage(); });
    headerLayout->addWidget(web, 3, 1);
    headerLayout->addWidget(new QLabel(QStringLiteral("E-Mail  :"), header), 4, 0);
    auto* mail = new QLabel(
        QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(sale::MakerInfo::supportMail()), header);
    mail->setObjectName(QStringLiteral("lb_mail"));
    mail->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    connect(mail, &QLabel::linkActivated, this, [] {
        // The mailto address gets a subject and an empty body as query items before the mail
        // program is opened.
        QUrl url(QStringLiteral("mailto:") + sale::MakerInfo::supportMail());
        QUrlQuery query;
        query.addQueryItem(QStringLiteral("subject"), sale::MakerInfo::mailSubject());
        query.addQueryItem(QStringLiteral("body"), QString());
        url.setQuery(query);
        QDesktopServices::openUrl(url);
    });
    headerLayout->addWidget(mail, 4, 1);
    headerLayout->setColumnStretch(1, 1);

    // The login group.
    auto* group = new QGroupBox(QStringLiteral(" Kullanıcı Girişi "), this);
    group->setObjectName(QStringLiteral("cxGroupBox1"));
    auto* form = new QFormLayout(group);
    cxComboBox1 = new QComboBox(group);
    cxComboBox1->setObjectName(QStringLiteral("cxComboBox1"));
    cxComboBox1->setEditable(true);
    // A typed company code is not added to the list, and with no completer the text stays exactly
    // as typed.
    cxComboBox1->setInsertPolicy(QComboBox::NoInsert);
    cxComboBox1->setCompleter(nullptr);
    cxTextEdit1 = new QLineEdit(group);
    cxTextEdit1->setObjectName(QStringLiteral("cxTextEdit1"));
    cxTextEdit2 = new QLineEdit(group);
    cxTextEdit2->setObjectName(QStringLiteral("cxTextEdit2"));
    cxTextEdit2->setEchoMode(QLineEdit::Password);
    cb1 = new QCheckBox(QStringLiteral("Kullanıcı Bilgilerini Anımsa "), group);
    cb1->setObjectName(QStringLiteral("cb1"));
    form->addRow(QStringLiteral("Firma Kodu :"), cxComboBox1);
    form->addRow(QStringLiteral("Kullanıcı Adı:"), cxTextEdit1);
    form->addRow(QStringLiteral("Şifre           :"), cxTextEdit2);
    form->addRow(QString(), cb1);

    cxButton2 = new QPushButton(QStringLiteral("İ&ptal"), this);
    cxButton2->setObjectName(QStringLiteral("cxButton2"));
    cxButton1 = new QPushButton(QStringLiteral("&Tamam"), this);
    cxButton1->setObjectName(QStringLiteral("cxButton1"));
    for (QPushButton* b : {cxButton1, cxButton2}) {
        // No button is default, so Enter never clicks "Tamam" on its own; eventFilter decides what
        // Enter does in each control.
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(cxButton1, &QPushButton::clicked, this, &TFrm_Giris::login);
    connect(cxButton2, &QPushButton::clicked, this, &TFrm_Giris::cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cxButton2);
    buttons->addWidget(cxButton1);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // The size is fixed at the layout's hint, at least 420 pixels wide.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));

    // The editable combo box's key presses reach its line edit, so both get the filter.
    for (QObject* o :
         {static_cast<QObject*>(cxComboBox1), static_cast<QObject*>(cxComboBox1->lineEdit()),
          static_cast<QObject*>(cxTextEdit1), static_cast<QObject*>(cxTextEdit2),
          static_cast<QObject*>(cxButton1)})
        o->installEventFilter(this);
    cxComboBox1->setFocus();
}

// Key presses move focus through the form. Enter or Down goes forward, Up goes back, Enter in the
// password box calls login(), and Enter on "Tamam" clicks it. Returning true keeps the key from
// the control; every other event and key goes on to QDialog's filter.
bool TFrm_Giris::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    if (watched == cxComboBox1 || watched == cxComboBox1->lineEdit()) {
        if (isEnter(key)) {
            cxTextEdit1->setFocus();
            return true;
        }
    } else if (watched == cxTextEdit1) {
        if (isEnter(key) || key == Qt::Key_Down) {
            cxTextEdit2->setFocus();
            return true;
        }
        if (key == Qt::Key_Up) {
            cxComboBox1->setFocus();
            return true;
        }
    } else if (watched == cxTextEdit2) {
        if (key == Qt::Key_Up) {
            cxTextEdit1->setFocus();
            return true;
        }
        if (isEnter(key)) {
            login();
            return true;
        }
    } else if (watched == cxButton1) {
        if (isEnter(key)) {
            cxButton1->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TFrm_Giris::keyPressEvent(QKeyEvent* event)
{
    // Only the keys of the controls act; Escape and Enter elsewhere do not
    // close the form.
    if (event->key() == Qt::Key_Escape || isEnter(event->key()))
        return;
    QDialog::keyPressEvent(event);
}

void TFrm_Giris::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // A spontaneous show, such as the system restoring the window, and every show after the first
    // skip the start-up work, so onShow() runs once.
    if (event->spontaneous() || m_shown)
        return;
    m_shown = true;
    cxComboBox1->setFocus();
    onShow();
}

void TFrm_Giris::onShow()
{
    // The settings are copied into members before the missing-file check; the db::Error then names
    // the expected ini path in native separators.
    const data::DbSettings settings = data::DbSettings::load();
    m_veriKlasoru = settings.folder;
    m_dbUser = settings.user;
    m_dbPassword = settings.password;
    if (!settings.fileFound)
        throw db::Error(QStringLiteral("Veri tabanı ayar dosyası bulunamadı: %1")
                            .arg(QDir::toNativeSeparators(core::ProgramPaths::dbIniPath())));

    auto& firma = data::Frm_DataModule_Firma();
    firma.connectTo(core::ProgramPaths::companyDatabasePath(m_veriKlasoru), m_dbUser, m_dbPassword);
    // Closing and reopening the table reads it afresh. Every row is fetched before the loop reads
    // the codes by row index.
    firma.Tbl_Firmalar.close();
    firma.Tbl_Firmalar.open();
    cxComboBox1->clear();
    const int kodu = firma.Tbl_Firmalar.fieldIndex(QStringLiteral("FIRMA_KODU"));
    firma.Tbl_Firmalar.fetchAll();
    for (int row = 0; row < firma.Tbl_Firmalar.recordCount(); ++row)
        cxComboBox1->addItem(firma.Tbl_Firmalar.valueAt(row, kodu).toString());
    // No code is preselected; readLoginIni() may then put the remembered code in as text.
    cxComboBox1->setCurrentIndex(-1);
    cxComboBox1->setEditText(QString());

    readLoginIni();
    // With a remembered login the focus goes to "Tamam", where Enter clicks it through
    // eventFilter.
    if (cb1->isChecked())
        cxButton1->setFocus();
}

void TFrm_Giris::readLoginIni()
{
    core::IniFile ini;
    ini.load(core::ProgramPaths::loginIniPath());
    const QString animsa = ini.value(Acilis, Animsa);
    // Only the exact text True turns remembering on; a missing or any other value leaves the box
    // unchecked.
    cb1->setChecked(animsa == u"True");
    cxComboBox1->setEditText(ini.value(Acilis, Firma));
    cxTextEdit1->setText(ini.value(Acilis, Kullanici));
    cxTextEdit2->setText(core::PasswordCodec::decode(ini.value(Acilis, Sifre)));
}

void TFrm_Giris::login()
{
    auto& firma = data::Frm_DataModule_Firma();
    // Both tables are reopened, so users and companies changed since start-up are seen.
    firma.Tbl_Kullanicilar.close();
    firma.Tbl_Kullanicilar.open();
    firma.Tbl_Firmalar.close();
    firma.Tbl_Firmalar.open();

    // An unknown company code, or an empty user or password box, ends the login silently with no
    // message.
    if (!firma.Tbl_Firmalar.locate(QStringLiteral("FIRMA_KODU"), cxComboBox1->currentText()))
        return;
    if (cxTextEdit1->text().isEmpty() || cxTextEdit2->text().isEmpty())
        return;
    if (!firma.Tbl_Kullanicilar.locate(QStringLiteral("KULLANICI_ADI"), cxTextEdit1->text())) {
        ui::Prompts::error(this, QStringLiteral("Uyarı"), QStringLiteral("Yanlış Kullanıcı Adı"));
        cxTextEdit1->setFocus();
        return;
    }
    // The password is checked only after the user row has been located by name.
    if (!firma.checkPassword(cxTextEdit2->text())) {
        ui::Prompts::error(this, QStringLiteral("Uyarı"), QStringLiteral("Yanlış Şifre"));
        cxTextEdit2->setFocus();
        return;
    }

    // DATA_YOL of the located company selects the data database. It is opened with the same folder
    // and database credentials as the company database.
    const QString dataYol = firma.Tbl_Firmalar.field(QStringLiteral("DATA_YOL")).asString();
    data::Frm_DataModule().connectTo(core::ProgramPaths::dataDatabasePath(m_veriKlasoru, dataYol),
                                     m_dbUser, m_dbPassword);

    // The main form is created and shown before the ini file is written, so a failed save shows an
    // error but does not stop the login.
    m_mainForm = m_factory();
    m_mainForm->show();

    writeLoginIni();
    accept();
}

void TFrm_Giris::writeLoginIni()
{
    // When remembering is off, ANIMSA becomes False and the company, user and password keys are
    // written empty, so the next start shows empty boxes. The file is read first and then saved
    // with these four values set.
    const bool remember = cb1->isChecked();
    QString encoded;
    if (remember) {
        // A password that does not fit the remembered form is not kept.
        encoded = core::PasswordCodec::encode(cxTextEdit2->text()).value_or(QString());
    }
    core::IniFile ini;
    const QString path = core::ProgramPaths::loginIniPath();
    ini.load(path);
    ini.setValue(Acilis, Animsa, remember ? QStringLiteral("True") : QStringLiteral("False"));
    ini.setValue(Acilis, Firma, remember ? cxComboBox1->currentText() : QString());
    ini.setValue(Acilis, Kullanici, remember ? cxTextEdit1->text() : QString());
    ini.setValue(Acilis, Sifre, encoded);
    ini.setOwnerOnly(true);
    QString error;
    if (!ini.save(path, &error))
        Application::showError(error);
}

void TFrm_Giris::cancel()
{
    reject();
}

// Hands the main form to the caller, who then owns it. The destructor then deletes a null pointer,
// which does nothing.
QWidget* TFrm_Giris::takeMainForm()
{
    QWidget* w = m_mainForm;
    m_mainForm = nullptr;
    return w;
}

} // namespace app
