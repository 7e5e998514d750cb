/*
 * Shows the login window, then opens the company database and the shop database behind a chosen
 * company before making the main form. On its first programmatic show, onShow reads the database
 * settings, connects the company database, lists the company codes and restores the remembered
 * entries from the login ini file. login checks the code, user and password against the company
 * tables, connects the shop database named by the company row, and makes and shows the main form
 * through m_factory. It then rewrites the ini file and accepts. The dialog owns the main form
 * until takeMainForm hands it over, and an event filter moves the focus with Enter and the arrow
 * keys.
 */
#include "app/LoginDialog.h"

#include "app/Application.h"
#include "core/IniFile.h"
#include "core/PasswordCodec.h"
#include "core/ProgramPaths.h"
#include "data/DataModules.h"
#include "data/DbSettings.h"
#include "db/Error.h"
#include "sale/MakerInfo.h"
#include "sale/SaleScreen.h"
#include "ui/Prompts.h"

#include <QAbstractItemView>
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

// Section and keys of the login ini file: readLoginIni and writeLoginIni use the same section for
// all four values.
const QString Acilis = QStringLiteral("ACILIS");
const QString Animsa = QStringLiteral("ANIMSA");
const QString Firma = QStringLiteral("FIRMA");
const QString Kullanici = QStringLiteral("KULLANICI");
const QString Sifre = QStringLiteral("SIFRE");

// Both the main Return key and the keypad Enter key count.
bool isEnter(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

LoginDialog::LoginDialog(QWidget* parent) : StayOpenDialog(parent)
{
    setObjectName(QStringLiteral("loginDialog"));
    // The default main form is a sale screen; setMainFormFactory replaces it, and only takes
    // effect if called before login runs.
    m_factory = [] { return new sale::SaleScreen; };
    buildUi();
}

LoginDialog::~LoginDialog()
{
    // takeMainForm sets m_mainForm to null, so this deletes only a form that login made and nobody
    // took; before a login it deletes a null pointer, which does nothing.
    delete m_mainForm; // only when nobody took it over
}

void LoginDialog::buildUi()
{
    setWindowTitle(QStringLiteral("ZELVO Yazılım - Vantiro 1.0.2.1"));
    // CustomizeWindowHint with only the title hint drops the default title-bar buttons, so the
    // window is left through the two buttons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    // Header with the maker's details.
    auto* header = new QFrame(this);
    header->setObjectName(QStringLiteral("makerHeader"));
    header->setAutoFillBackground(true);
    header->setStyleSheet(QStringLiteral("#makerHeader { background: white; }"));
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
    web->setObjectName(QStringLiteral("webLink"));
    web->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // The label does not open links itself (no external-link flag), so a click only emits
    // linkActivated and the page is opened through openMakerWebPage.
    connect(web, &QLabel::linkActivated, this, [] { sale::openMakerWebPage(); });
    headerLayout->addWidget(web, 3, 1);
    headerLayout->addWidget(new QLabel(QStringLiteral("E-Mail  :"), header), 4, 0);
    auto* mail = new QLabel(
        QStringLiteral("<a href=\"mailto:%1\">%1</a>").arg(sale::MakerInfo::supportMail()), header);
    mail->setObjectName(QStringLiteral("mailLink"));
    mail->setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // Builds a mailto address with a subject and an empty body as query items, then hands it to
    // the desktop's mail handler.
    connect(mail, &QLabel::linkActivated, this, [] {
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
    group->setObjectName(QStringLiteral("loginGroup"));
    auto* form = new QFormLayout(group);
    companyBox = new QComboBox(group);
    companyBox->setObjectName(QStringLiteral("companyBox"));
    companyBox->setEditable(true);
    // The box is editable but typed text is never added to the list, and without a completer
    // nothing is filled in while typing; login matches the text exactly against the company table.
    companyBox->setInsertPolicy(QComboBox::NoInsert);
    companyBox->setCompleter(nullptr);
    userBox = new QLineEdit(group);
    userBox->setObjectName(QStringLiteral("userBox"));
    passwordBox = new QLineEdit(group);
    passwordBox->setObjectName(QStringLiteral("passwordBox"));
    passwordBox->setEchoMode(QLineEdit::Password);
    rememberBox = new QCheckBox(QStringLiteral("Kullanıcı Bilgilerini Anımsa "), group);
    rememberBox->setObjectName(QStringLiteral("rememberBox"));
    form->addRow(QStringLiteral("Firma Kodu :"), companyBox);
    form->addRow(QStringLiteral("Kullanıcı Adı:"), userBox);
    form->addRow(QStringLiteral("Şifre           :"), passwordBox);
    form->addRow(QString(), rememberBox);
    // The editable company box: its text field and its list read out under
    // its caption.
    companyBox->lineEdit()->setAccessibleName(QStringLiteral("Firma Kodu :"));
    companyBox->view()->setAccessibleName(QStringLiteral("Firma Kodu :"));

    cancelButton = new QPushButton(QStringLiteral("İ&ptal"), this);
    cancelButton->setObjectName(QStringLiteral("cancelButton"));
    okButton = new QPushButton(QStringLiteral("&Tamam"), this);
    okButton->setObjectName(QStringLiteral("okButton"));
    // No button is default, so QDialog does not turn Enter into a click; eventFilter decides what
    // Enter does in each field.
    for (QPushButton* b : {okButton, cancelButton}) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
    connect(okButton, &QPushButton::clicked, this, &LoginDialog::login);
    connect(cancelButton, &QPushButton::clicked, this, &LoginDialog::cancel);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(cancelButton);
    buttons->addWidget(okButton);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(header);
    layout->addWidget(group);
    layout->addLayout(buttons);
    // The fixed size is the layout's preferred size, widened to at least 420 pixels.
    setFixedSize(sizeHint().expandedTo(QSize(420, 0)));

    // An editable combo box hands its key presses to its inner line edit, so that edit is watched
    // as well as the box.
    for (QObject* o :
         {static_cast<QObject*>(companyBox), static_cast<QObject*>(companyBox->lineEdit()),
          static_cast<QObject*>(userBox), static_cast<QObject*>(passwordBox),
          static_cast<QObject*>(okButton)})
        o->installEventFilter(this);
    companyBox->setFocus();
}

bool LoginDialog::eventFilter(QObject* watched, QEvent* event)
{
    // Only key presses are handled here; every other event goes to the base class unchanged.
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    const int key = static_cast<QKeyEvent*>(event)->key();
    // Returning true swallows the key, so the widget never sees it. Up and Down on the company box
    // are not swallowed and keep the combo's own behaviour.
    if (watched == companyBox || watched == companyBox->lineEdit()) {
        if (isEnter(key)) {
            userBox->setFocus();
            return true;
        }
    } else if (watched == userBox) {
        if (isEnter(key) || key == Qt::Key_Down) {
            passwordBox->setFocus();
            return true;
        }
        if (key == Qt::Key_Up) {
            companyBox->setFocus();
            return true;
        }
    } else if (watched == passwordBox) {
        if (key == Qt::Key_Up) {
            userBox->setFocus();
            return true;
        }
        if (isEnter(key)) {
            // Enter in the password field logs in straight away, without going through the OK
            // button.
            login();
            return true;
        }
    } else if (watched == okButton) {
        if (isEnter(key)) {
            okButton->click();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void LoginDialog::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Shows that come from the window system, such as a restore after minimising, are skipped, and
    // m_shown makes the load run only once per dialog.
    if (event->spontaneous() || m_shown)
        return;
    m_shown = true;
    companyBox->setFocus();
    onShow();
}

void LoginDialog::onShow()
{
    // The folder, user and password are stored before the checks, so they are set even when a
    // check throws; m_till changes only after all three checks pass and stays 1 otherwise.
    const data::DbSettings settings = data::DbSettings::load();
    m_databaseFolder = settings.folder;
    m_dbUser = settings.user;
    m_dbPassword = settings.password;
    if (!settings.fileFound)
        throw db::Error(QStringLiteral("Veri tabanı ayar dosyası bulunamadı: %1")
                            .arg(QDir::toNativeSeparators(core::ProgramPaths::dbIniPath())));
    if (const QString problem = settings.folderProblem(); !problem.isEmpty())
        throw db::Error(problem);
    if (const QString problem = settings.tillProblem(); !problem.isEmpty())
        throw db::Error(problem);
    m_till = settings.till;

    auto& firma = data::company();
    firma.connectTo(core::ProgramPaths::companyDatabasePath(m_databaseFolder), m_dbUser,
                    m_dbPassword);
    // Closing and reopening rereads the company table, and all rows are fetched before the loop
    // counts them.
    firma.companies.close();
    firma.companies.open();
    companyBox->clear();
    const int kodu = firma.companies.fieldIndex(QStringLiteral("FIRMA_KODU"));
    firma.companies.fetchAll();
    for (int row = 0; row < firma.companies.recordCount(); ++row)
        companyBox->addItem(firma.companies.valueAt(row, kodu).toString());
    // No code is preselected; readLoginIni may then put the remembered code into the edit text.
    companyBox->setCurrentIndex(-1);
    companyBox->setEditText(QString());

    readLoginIni();
    // With a remembered login, the focus goes to OK, so one Enter clicks it through eventFilter.
    if (rememberBox->isChecked())
        okButton->setFocus();
}

void LoginDialog::readLoginIni()
{
    core::IniFile ini;
    ini.load(core::ProgramPaths::loginIniPath());
    const QString animsa = ini.value(Acilis, Animsa);
    // Only the exact text "True" ticks the box; a missing key or any other value leaves it
    // unticked.
    rememberBox->setChecked(animsa == u"True");
    companyBox->setEditText(ini.value(Acilis, Firma));
    userBox->setText(ini.value(Acilis, Kullanici));
    // The ini file holds the password in encoded form.
    passwordBox->setText(core::PasswordCodec::decode(ini.value(Acilis, Sifre)));
}

void LoginDialog::login()
{
    auto& firma = data::company();
    // The company database did not open when the window was shown (a
    // folder that may not be written, say): it is opened again, so that
    // the cause is named again, or the login goes on once it is mended.
    // What the user typed stays.
    if (!firma.connection.isOpen()) {
        const QString company = companyBox->currentText();
        const QString user = userBox->text();
        const QString password = passwordBox->text();
        const bool remember = rememberBox->isChecked();
        onShow();
        companyBox->setEditText(company);
        userBox->setText(user);
        passwordBox->setText(password);
        rememberBox->setChecked(remember);
    }
    // Both tables are reopened so that rows changed since the window was shown are seen; locate
    // then leaves each table positioned on the matching row.
    firma.users.close();
    firma.users.open();
    firma.companies.close();
    firma.companies.open();

    // An unknown company code, an empty user name or an empty password returns without any
    // message.
    if (!firma.companies.locate(QStringLiteral("FIRMA_KODU"), companyBox->currentText()))
        return;
    if (userBox->text().isEmpty() || passwordBox->text().isEmpty())
        return;
    if (!firma.users.locate(QStringLiteral("KULLANICI_ADI"), userBox->text())) {
        ui::Prompts::error(this, QStringLiteral("Uyarı"), QStringLiteral("Yanlış Kullanıcı Adı"));
        userBox->setFocus();
        return;
    }
    // Called after users has been positioned on the located user name.
    if (!firma.checkPassword(passwordBox->text())) {
        ui::Prompts::error(this, QStringLiteral("Uyarı"), QStringLiteral("Yanlış Şifre"));
        passwordBox->setFocus();
        return;
    }

    // The DATA_YOL field of the located company row picks that company's data database inside the
    // database folder.
    const QString dataYol = firma.companies.field(QStringLiteral("DATA_YOL")).asString();
    data::shop().connectTo(core::ProgramPaths::dataDatabasePath(m_databaseFolder, dataYol),
                           m_dbUser, m_dbPassword);
    data::shop().till = m_till;

    // The form is made and shown before the ini file is written and the dialog accepts; it stays
    // owned here until takeMainForm.
    m_mainForm = m_factory();
    m_mainForm->show();

    writeLoginIni();
    accept();
}

void LoginDialog::writeLoginIni()
{
    // Unticked, the section is rewritten as "False" with empty code, user and password, which
    // erases any earlier remembered login.
    const bool remember = rememberBox->isChecked();
    QString encoded;
    if (remember) {
        // A password that does not fit the remembered form is not kept.
        encoded = core::PasswordCodec::encode(passwordBox->text()).value_or(QString());
    }
    core::IniFile ini;
    const QString path = core::ProgramPaths::loginIniPath();
    // The existing file is loaded first and only these four keys are changed before saving.
    ini.load(path);
    ini.setValue(Acilis, Animsa, remember ? QStringLiteral("True") : QStringLiteral("False"));
    ini.setValue(Acilis, Firma, remember ? companyBox->currentText() : QString());
    ini.setValue(Acilis, Kullanici, remember ? userBox->text() : QString());
    ini.setValue(Acilis, Sifre, encoded);
    ini.setOwnerOnly(true);
    QString error;
    // A failed save is only reported; login still goes on to accept.
    if (!ini.save(path, &error))
        Application::showError(error);
}

void LoginDialog::cancel()
{
    // Rejecting makes exec return something other than Accepted.
    reject();
}

QWidget* LoginDialog::takeMainForm()
{
    // Hands over ownership; afterwards the destructor no longer deletes the form, and a second
    // call returns null.
    QWidget* w = m_mainForm;
    m_mainForm = nullptr;
    return w;
}

} // namespace app
