/*
 * Drives the login dialog as the program builds it, against a fresh test installation to which a
 * second company "MAG" is added. It covers the company list, accepted and refused attempts with
 * their messages and focus, the remembered-login ini file, keyboard moves between fields,
 * rehashing of a clear stored password, cancel, and broken database settings. init() and cleanup()
 * give each test function its own installation. start() rebuilds the data modules and dialog in a
 * fixed order, and its main-form factory records whether the login ini already existed. A
 * PromptRecorder collects every prompt shown, so tests assert on its title, text and icon.
 */
#include "app/Application.h"
#include "app/LoginDialog.h"
#include "core/IniFile.h"
#include "core/PasswordCodec.h"
#include "core/PasswordHash.h"
#include "core/ProgramPaths.h"
#include "data/DataModules.h"
#include "sale/SaleScreen.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/TestInstallation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testsupport::TestInstallation;
using Database = TestInstallation::Database;

class LoginTest : public QObject
{
    Q_OBJECT

private:
    // Members are reset in cleanup() and start() in a fixed order: main form, dialog, data
    // modules, then recorder and installation.
    std::unique_ptr<TestInstallation> inst;
    std::unique_ptr<data::DataModules> modules;
    std::unique_ptr<app::LoginDialog> form;
    std::unique_ptr<QWidget> mainForm;
    // Every message box raised during a test lands here; a test expecting silence checks it is
    // empty.
    std::unique_ptr<testsupport::PromptRecorder> prompts;
    // Set by the main-form factory at the moment a successful login builds the sale screen. It is
    // cleared in init() so a test that never logs in reads false.
    bool iniExistedAtMainForm = false;

    // A login form as the program makes one, shown.
    app::LoginDialog& start()
    {
        // A main form from an earlier login is taken out of the dialog so it is destroyed through
        // mainForm, before the dialog that made it.
        if (form && form->mainForm())
            mainForm.reset(form->takeMainForm());
        mainForm.reset();
        form.reset();
        // The old modules go before new ones are made, so two DataModules never exist together.
        modules.reset();
        modules = std::make_unique<data::DataModules>();
        form = std::make_unique<app::LoginDialog>();
        // Runs only when a login is accepted. The ini's existence at that point lets attempts()
        // prove the file is written after the main form is shown, not before.
        form->setMainFormFactory([this] {
            iniExistedAtMainForm = QFile::exists(core::ProgramPaths::loginIniPath());
            return new sale::SaleScreen;
        });
        form->show();
        // Makes the dialog the active window so key clicks and focus checks apply to it.
        QApplication::setActiveWindow(form.get());
        return *form;
    }
    void type(app::LoginDialog& f, const QString& firma, const QString& user, const QString& pw,
              bool remember)
    {
        // setEditText rather than a list pick, so codes absent from the list ("02", "mag") can be
        // typed.
        f.companyBox->setEditText(firma);
        f.userBox->setText(user);
        f.passwordBox->setText(pw);
        f.rememberBox->setChecked(remember);
    }
    void clickTamam(app::LoginDialog& f) { QTest::mouseClick(f.okButton, Qt::LeftButton); }
    // Both must hold: the dialog accepted and a main form built.
    bool loggedIn() { return form->result() == QDialog::Accepted && form->mainForm(); }
    QString iniPath() { return core::ProgramPaths::loginIniPath(); }

private slots:
    void init()
    {
        inst = std::make_unique<TestInstallation>();
        QVERIFY2(inst->isValid(), qPrintable(inst->errorString()));
        inst->useAsProgramDir();
        // Adds company "MAG" with data folder DATA01 beside the installation's "01", so the list
        // shows two codes.
        inst->execAll(Database::Company,
                      {QStringLiteral("INSERT INTO FIRMA_TANIM (ID, FIRMA_KODU, DATA_YOL) VALUES "
                                      "(NEXT VALUE FOR GEN_FIRMA_TANIM_ID, 'MAG', 'DATA01')")});
        prompts = std::make_unique<testsupport::PromptRecorder>();
        iniExistedAtMainForm = false;
    }
    void cleanup()
    {
        if (form && form->mainForm())
            mainForm.reset(form->takeMainForm());
        mainForm.reset();
        form.reset();
        modules.reset();
        prompts.reset();
        inst.reset();
    }

    void showingListsCompanies()
    {
        auto& f = start();
        QCOMPARE(f.windowTitle(), QStringLiteral("ZELVO Yazılım - Vantiro 1.0.2.1"));
        // Expected order is "01" then "MAG", with nothing preselected and focus in the company
        // box.
        QCOMPARE(f.companyBox->count(), 2);
        QCOMPARE(f.companyBox->itemText(0), QStringLiteral("01"));
        QCOMPARE(f.companyBox->itemText(1), QStringLiteral("MAG"));
        QCOMPARE(f.focusWidget(), f.companyBox);
        QVERIFY(f.companyBox->currentText().isEmpty());
        QVERIFY(prompts->isEmpty());
    }

    // Rows with an empty message expect a refusal with no prompt and the dialog left open. Company
    // codes match case-sensitively ("mag" fails), and an empty user or password is refused
    // silently. A wrong user gets "Yanlış Kullanıcı Adı" with focus on userBox; a wrong password
    // gets "Yanlış Şifre" with focus on passwordBox.
    void attempts_data()
    {
        QTest::addColumn<QString>("firma");
        QTest::addColumn<QString>("user");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("message"); // empty: no message
        QTest::addColumn<QString>("focus");   // after a refused attempt
        QTest::addColumn<bool>("success");
        QTest::newRow("ok") << "01"
                            << "admin"
                            << "admin"
                            << ""
                            << "" << true;
        QTest::newRow("second company") << "MAG"
                                        << "admin"
                                        << "admin"
                                        << ""
                                        << "" << true;
        QTest::newRow("company case") << "mag"
                                      << "admin"
                                      << "admin"
                                      << ""
                                      << "" << false;
        QTest::newRow("unknown company") << "02"
                                         << "admin"
                                         << "admin"
                                         << ""
                                         << "" << false;
        QTest::newRow("empty user") << "01"
                                    << ""
                                    << "admin"
                                    << ""
                                    << "" << false;
        QTest::newRow("empty password") << "01"
                                        << "admin"
                                        << ""
                                        << ""
                                        << "" << false;
        QTest::newRow("wrong user") << "01"
                                    << "ADMIN"
                                    << "admin"
                                    << "Yanlış Kullanıcı Adı"
                                    << "userBox" << false;
        QTest::newRow("wrong password") << "01"
                                        << "admin"
                                        << "Admin"
                                        << "Yanlış Şifre"
                                        << "passwordBox" << false;
        QTest::newRow("stored hash typed") << "01"
                                           << "admin"
                                           << "$HASH"
                                           << "Yanlış Şifre"
                                           << "passwordBox" << false;
    }
    void attempts()
    {
        QFETCH(QString, firma);
        QFETCH(QString, user);
        QFETCH(QString, password);
        QFETCH(QString, message);
        QFETCH(QString, focus);
        QFETCH(bool, success);
        // "$HASH" is a marker replaced by the admin row's stored SIFRE. Typing that stored value
        // must be refused like any wrong password.
        if (password == u"$HASH")
            password =
                inst->scalar(Database::Company, QStringLiteral("SELECT SIFRE FROM KULLANICI WHERE "
                                                               "KULLANICI_ADI = 'admin'"))
                    .toString();
        auto& f = start();
        f.companyBox->setFocus();
        // Remember is always ticked, so the ini check below shows that refused attempts write
        // nothing even when asked to remember.
        type(f, firma, user, password, true);
        clickTamam(f);
        QCOMPARE(loggedIn(), success);
        // The login ini exists exactly when the login succeeded.
        QCOMPARE(QFile::exists(iniPath()), success);
        if (success) {
            QVERIFY(prompts->isEmpty());
            QVERIFY(form->mainForm()->isVisible());
            QVERIFY(!iniExistedAtMainForm); // written after the main form is shown
            // On success the company module holds the typed code and user name, and the shop
            // connection is open.
            auto& firmaModule = data::company();
            QCOMPARE(firmaModule.companies.field(QStringLiteral("FIRMA_KODU")).asString(), firma);
            QCOMPARE(firmaModule.userName(), user);
            QVERIFY(data::shop().connection.isOpen());
            return;
        }
        QVERIFY(f.isVisible());
        // A refusal leaves the dialog up and the shop database unopened.
        QVERIFY(!data::shop().connection.isOpen());
        if (message.isEmpty()) {
            QVERIFY(prompts->isEmpty());
            return;
        }
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().title, QStringLiteral("Uyarı"));
        QCOMPARE(prompts->last().text, message);
        QCOMPARE(prompts->last().icon, QMessageBox::Critical);
        // The refused field gets focus so it can be retyped, e.g. passwordBox for "Admin" against
        // "admin".
        QCOMPARE(f.focusWidget()->objectName(), focus);
    }

    void rememberedLogin_data()
    {
        QTest::addColumn<bool>("remember");
        QTest::newRow("remember") << true;
        QTest::newRow("forget") << false;
    }
    void rememberedLogin()
    {
        QFETCH(bool, remember);
        auto& f = start();
        // Logs in once with the remember box set as the row says, then checks the ini written and
        // a second start() reading it.
        type(f, QStringLiteral("01"), QStringLiteral("admin"), QStringLiteral("admin"), remember);
        clickTamam(f);
        QVERIFY(loggedIn());

        QFile file(iniPath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QString text = QString::fromUtf8(file.readAll());
        const QString encoded = *core::PasswordCodec::encode(QStringLiteral("admin"));
        // Remembering stores the company, user and encoded password with ANIMSA=True. Forgetting
        // still writes the [ACILIS] section, with ANIMSA=False and the other keys empty.
        const QString expected = remember ? QStringLiteral("[ACILIS]\nANIMSA=True\nFIRMA=01\n"
                                                           "KULLANICI=admin\nSIFRE=%1\n")
                                                .arg(encoded)
                                          : QStringLiteral("[ACILIS]\nANIMSA=False\nFIRMA=\n"
                                                           "KULLANICI=\nSIFRE=\n");
        QCOMPARE(text, expected);
        // No group or other read or write bit may be set on the file holding the encoded password.
        QCOMPARE(file.permissions() &
                     (QFile::ReadGroup | QFile::ReadOther | QFile::WriteGroup | QFile::WriteOther),
                 QFile::Permissions());

        // The next start.
        auto& next = start();
        // With a remembered login every field is prefilled and focus sits on okButton, so Enter
        // alone logs in. Otherwise the fields are empty and focus starts in the company box.
        QCOMPARE(next.rememberBox->isChecked(), remember);
        QCOMPARE(next.companyBox->currentText(), remember ? QStringLiteral("01") : QString());
        QCOMPARE(next.userBox->text(), remember ? QStringLiteral("admin") : QString());
        QCOMPARE(next.passwordBox->text(), remember ? QStringLiteral("admin") : QString());
        QCOMPARE(next.focusWidget(), remember ? static_cast<QWidget*>(next.okButton)
                                              : static_cast<QWidget*>(next.companyBox));
        if (remember) {
            QTest::keyClick(next.okButton, Qt::Key_Return);
            QVERIFY(loggedIn());
        }
    }

    void damagedRememberedPassword()
    {
        core::IniFile ini;
        const QString encoded = *core::PasswordCodec::encode(QStringLiteral("admin"));
        ini.setValue(QStringLiteral("ACILIS"), QStringLiteral("ANIMSA"), QStringLiteral("True"));
        ini.setValue(QStringLiteral("ACILIS"), QStringLiteral("FIRMA"), QStringLiteral("01"));
        ini.setValue(QStringLiteral("ACILIS"), QStringLiteral("KULLANICI"),
                     QStringLiteral("admin"));
        // Inserts '!' after the third character of a valid encoding, giving a damaged SIFRE value.
        ini.setValue(QStringLiteral("ACILIS"), QStringLiteral("SIFRE"),
                     encoded.left(3) + u'!' + encoded.mid(3));
        QVERIFY(ini.save(iniPath()));
        auto& f = start();
        // The dialog still starts and shows "ad" as the password, and logging in then fails with
        // "Yanlış Şifre".
        QCOMPARE(f.passwordBox->text(), QStringLiteral("ad"));
        clickTamam(f);
        QCOMPARE(prompts->last().text, QStringLiteral("Yanlış Şifre"));
    }

    void keys_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<int>("key");
        QTest::addColumn<QString>("to");
        // Enter and Down move forward a field, Up moves back. None of these keys may log in.
        QTest::newRow("company Enter") << "companyBox" << int(Qt::Key_Return) << "userBox";
        QTest::newRow("user Enter") << "userBox" << int(Qt::Key_Return) << "passwordBox";
        QTest::newRow("user Down") << "userBox" << int(Qt::Key_Down) << "passwordBox";
        QTest::newRow("user Up") << "userBox" << int(Qt::Key_Up) << "companyBox";
        QTest::newRow("password Up") << "passwordBox" << int(Qt::Key_Up) << "userBox";
    }
    void keys()
    {
        QFETCH(QString, from);
        QFETCH(int, key);
        QFETCH(QString, to);
        auto& f = start();
        auto* w = f.findChild<QWidget*>(from);
        QVERIFY(w);
        w->setFocus();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QWidget* focus = f.focusWidget();
        // An editable combo box gives focus to its own line edit, so focus inside it is counted as
        // the combo box.
        if (focus && focus->parentWidget() == f.companyBox)
            focus = f.companyBox; // the combo box's own line edit
        QCOMPARE(focus->objectName(), to);
        QVERIFY(!loggedIn());
    }

    void enterInPasswordLogsIn()
    {
        auto& f = start();
        type(f, QStringLiteral("01"), QStringLiteral("admin"), QStringLiteral("admin"), false);
        f.passwordBox->setFocus();
        QTest::keyClick(f.passwordBox, Qt::Key_Return);
        QVERIFY(loggedIn());
    }

    void clearPasswordIsReplacedByHash()
    {
        // Puts a clear password in the admin row. After a successful login it must be replaced by
        // a hash that verifies against the same clear text.
        inst->exec(Database::Company,
                   QStringLiteral("UPDATE KULLANICI SET SIFRE = 'gizli' WHERE KULLANICI_ADI = "
                                  "'admin'"));
        auto& f = start();
        type(f, QStringLiteral("01"), QStringLiteral("admin"), QStringLiteral("gizli"), false);
        clickTamam(f);
        QVERIFY(loggedIn());
        const QString stored =
            inst->scalar(
                    Database::Company,
                    QStringLiteral("SELECT SIFRE FROM KULLANICI WHERE KULLANICI_ADI = 'admin'"))
                .toString();
        QVERIFY(core::PasswordHash::isPasswordHash(stored));
        QVERIFY(core::PasswordHash::verifyPassword(stored, QStringLiteral("gizli")));
    }

    void cancelEndsWithoutWriting()
    {
        auto& f = start();
        type(f, QStringLiteral("01"), QStringLiteral("admin"), QStringLiteral("admin"), true);
        QTest::mouseClick(f.cancelButton, Qt::LeftButton);
        // Cancel rejects the dialog, hides it, builds no main form, writes no ini and opens no
        // database, though remember was ticked.
        QCOMPARE(f.result(), int(QDialog::Rejected));
        QVERIFY(!f.isVisible());
        QVERIFY(!f.mainForm());
        QVERIFY(!QFile::exists(iniPath()));
        QVERIFY(!data::shop().connection.isOpen());
    }

    void databaseProblems_data()
    {
        QTest::addColumn<QString>("problem");
        // What the first message starts with; <root> is the installation.
        QTest::addColumn<QString>("message");
        // Messages about the database folder end with this hint pointing at the setting to check.
        const QString checkIni = QStringLiteral(
            ". Ayarlar/Db_Ayar.ini dosyasındaki 'Veri Tabani Yol' değerini kontrol edin.");
        QTest::newRow("no Db_Ayar.ini") << "noini"
                                        << "Veri tabanı ayar dosyası bulunamadı: ";
        QTest::newRow("folder missing")
            << "nofolder"
            << "Veri tabanı klasörü bulunamadı: <root>/YokKlasor" + checkIni;
        QTest::newRow("folder not set") << "emptyfolder"
                                        << "Veri tabanı klasörü bulunamadı: (boş)" + checkIni;
        QTest::newRow("company database missing")
            << "nocompany"
            << "Veri tabanı dosyası bulunamadı: <root>/Veri/FIRMA.FDB";
        QTest::newRow("company database not a database")
            << "notadatabase"
            << "<root>/Veri/FIRMA.FDB bir veri tabanı dosyası değil veya bozuk.\n\n";
        // An empty message means no prompt is checked at start. The missing data database is only
        // reported by the login attempt below.
        QTest::newRow("data database missing") << "nodata"
                                               << "";
        QTest::newRow("till number not a number")
            << "badtill"
            << "Ayarlar/Db_Ayar.ini dosyasındaki 'Kasa No' değeri (iki) 1 ile 999 arasında bir "
               "sayı olmalıdır.";
    }
    void databaseProblems()
    {
        QFETCH(QString, problem);
        QFETCH(QString, message);
        // The expected text names real paths, so <root> becomes this run's installation directory.
        message.replace(QStringLiteral("<root>"), inst->rootDir());
        const QString companyFile = inst->databaseDir() + QStringLiteral("/FIRMA.FDB");
        // Each branch breaks one thing before the dialog starts: the settings file, its folder
        // value, the till number, or the company database. The last branch points company 01's
        // DATA_YOL at a name that does not exist.
        if (problem == u"noini") {
            QVERIFY(QFile::remove(inst->dbIniPath()));
        } else if (problem == u"nofolder" || problem == u"emptyfolder") {
            core::IniFile ini;
            ini.setValue(QStringLiteral("DB_YOL"), QStringLiteral("Veri Tabani Yol"),
                         problem == u"nofolder" ? inst->rootDir() + QStringLiteral("/YokKlasor")
                                                : QString());
            QVERIFY(ini.save(inst->dbIniPath()));
        } else if (problem == u"badtill") {
            core::IniFile ini;
            QVERIFY(ini.load(inst->dbIniPath()));
            ini.setValue(QStringLiteral("KASA"), QStringLiteral("Kasa No"), QStringLiteral("iki"));
            QVERIFY(ini.save(inst->dbIniPath()));
        } else if (problem == u"nocompany") {
            QVERIFY(QFile::remove(companyFile));
        } else if (problem == u"notadatabase") {
            QFile file(companyFile);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // Overwrites the company database with plain text so it exists but cannot be opened.
            file.write("bu bir veri tabani degil\n");
        } else {
            inst->exec(Database::Company,
                       QStringLiteral("UPDATE FIRMA_TANIM SET DATA_YOL = 'YOK' WHERE "
                                      "FIRMA_KODU = '01'"));
        }
        auto& f = start();
        // Every problem but the missing data database is reported once as a critical prompt as the
        // dialog starts, and the company list stays empty.
        if (problem != u"nodata") {
            QCOMPARE(prompts->count(), 1);
            QCOMPARE(prompts->last().icon, QMessageBox::Critical);
            QCOMPARE(f.companyBox->count(), 0);
            QVERIFY2(prompts->last().text.startsWith(message), qPrintable(prompts->last().text));
        }
        // A login is still tried and must be refused: dialog visible, no main form, no ini. The
        // last prompt is critical and titled with the application title.
        type(f, QStringLiteral("01"), QStringLiteral("admin"), QStringLiteral("admin"), true);
        clickTamam(f);
        QVERIFY(f.isVisible());
        QVERIFY(!f.mainForm());
        QVERIFY(!QFile::exists(iniPath()));
        QCOMPARE(prompts->last().icon, QMessageBox::Critical);
        QCOMPARE(prompts->last().title, QString::fromUtf8(app::Application::Title));
        if (problem == u"nodata")
            QVERIFY(prompts->last().text.contains(QStringLiteral("YOK.Fdb")));
    }
};

int main(int argc, char** argv)
{
    // Builds app::Application and sets Turkish formats before running the test object, so the
    // tests see the program's own application setup.
    app::Application application(argc, argv);
    app::Application::setTurkishFormats();
    LoginTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "LoginTest.moc"
