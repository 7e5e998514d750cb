// The user list: what it shows of passwords, the rules a save and a
// deletion follow, and what the logged-in user's session makes of a change.

#include "admin/UserWindow.h"

#include "admin/RecordForm.h"
#include "app/LoginDialog.h"
#include "app/SaleScreenWiring.h"
#include "core/PasswordHash.h"
#include "data/UserAccounts.h"
#include "sale/CommandRibbon.h"
#include "sale/SaleScreen.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/TillFixture.h"
#include "tests/support/WindowInput.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

using admin::UserWindow;
using Database = TillFixture::Database;
using testsupport::typeInto;

namespace {

// Every cell of the list, row by row.
QStringList gridTexts(UserWindow& w)
{
    // Joins each row as "name|password cell", so one comparison checks both the names and the mask
    // shown.
    QStringList out;
    for (int r = 0; r < w.userGrid->rowCount(); ++r)
        out << w.userGrid->text(r, QStringLiteral("KULLANICI_ADI")) + u'|' +
                   w.userGrid->text(r, QStringLiteral("SIFRE"));
    return out;
}

// Makes the first row whose name matches exactly the current row. This comparison is exact, unlike
// UserAccounts::sameName. It returns false when no row matches, and callers wrap it in QVERIFY.
bool selectUser(UserWindow& w, const QString& name)
{
    for (int r = 0; r < w.userGrid->rowCount(); ++r)
        if (w.userGrid->text(r, QStringLiteral("KULLANICI_ADI")) == name) {
            w.userGrid->setCurrentRow(r);
            return true;
        }
    return false;
}

} // namespace

class UserWindowTest : public QObject
{
    Q_OBJECT

private:
    // A fresh fixture per test: init builds it and cleanup destroys it, after the prompt recorder.
    std::unique_ptr<TillFixture> till;
    std::unique_ptr<testsupport::PromptRecorder> prompts;

    // Committed rows, as another workstation reads them.
    QStringList storedNames()
    {
        QStringList out;
        // Ordered by ID, so the expected lists put admin first and later-added users after it.
        for (const QVariantList& row :
             till->rows(Database::Company,
                        QStringLiteral("select KULLANICI_ADI from KULLANICI order by ID")))
            out << row.value(0).toString();
        return out;
    }
    QString stored(const QString& column, const QString& name)
    {
        // The column name is spliced into the SQL text, while the user name is bound as the :N
        // parameter. A YONETICI value reads back as "True" or "False".
        return till
            ->scalar(
                Database::Company,
                QStringLiteral("select %1 from KULLANICI where KULLANICI_ADI = :N").arg(column),
                {{QStringLiteral("N"), name}})
            .toString();
    }
    // Adds a user through the window as a person does.
    void addThroughWindow(UserWindow& w, const QString& name, const QString& password,
                          bool administrator = false)
    {
        // The full name is derived as name + " Soyadı". The login test reads it back as "kasiyer
        // Soyadı". Users are added without the administrator flag unless it is asked for.
        w.addUser();
        typeInto(w.nameBox, name);
        typeInto(w.passwordBox, password);
        typeInto(w.fullNameBox, name + QStringLiteral(" Soyadı"));
        w.administratorBox->setChecked(administrator);
        w.save();
    }

private slots:
    void init()
    {
        // The Fresh shop starts with the single user admin, which the expected lists of stored
        // names rely on.
        till = std::make_unique<TillFixture>(TillFixture::Shop::Fresh);
        QVERIFY2(till->isValid(), qPrintable(till->error()));
        till->login();
        prompts = std::make_unique<testsupport::PromptRecorder>();
    }
    void cleanup()
    {
        prompts.reset();
        till.reset();
    }

    void opensOnTheListWithItsEditorShut()
    {
        UserWindow w;
        w.show();
        QCOMPARE(w.windowTitle(), QStringLiteral("Kullanıcı Bilgisi"));
        QVERIFY(!(w.windowFlags() & Qt::WindowCloseButtonHint));
        QCOMPARE(w.pages->tabText(0), QStringLiteral("Kullanıcı Listesi"));
        QCOMPARE(w.pages->tabText(1), QStringLiteral("Kullanıcı Tanımları"));
        QCOMPARE(w.pages->currentIndex(), 0);
        // Until a user is added or changed, the editor, Kaydet and Vazgeç stay disabled, and only
        // Kapat is usable.
        QVERIFY(!w.editor->isEnabled());
        QVERIFY(!w.saveButton->isEnabled());
        QVERIFY(!w.cancelButton->isEnabled());
        QVERIFY(w.closeButton->isEnabled());
        QCOMPARE(gridTexts(w), QStringList{QStringLiteral("admin|******")});
        // Escape does not end it; "Kapat" does.
        QTest::keyClick(&w, Qt::Key_Escape);
        QVERIFY(w.isVisible());
        w.closeWindow();
        QVERIFY(!w.isVisible());
        QCOMPARE(w.result(), int(QDialog::Accepted));
    }

    // The list shows a mask, the editor nothing, the table only a hash.
    void passwordNeverShown()
    {
        UserWindow w;
        w.show();
        addThroughWindow(w, QStringLiteral("ayse"), QStringLiteral("gizli123"));
        QVERIFY(prompts->isEmpty());
        QCOMPARE(gridTexts(w),
                 (QStringList{QStringLiteral("admin|******"), QStringLiteral("ayse|******")}));
        // Every value in the window's backing list is scanned, so neither the typed password nor
        // any value containing '$' may be held there.
        for (int r = 0; r < w.accounts.list.recordCount(); ++r)
            for (int c = 0; c < int(w.accounts.list.columns().size()); ++c) {
                const QString v = w.accounts.list.valueAt(r, c).toString();
                QVERIFY2(!v.contains(u'$') && !v.contains(QStringLiteral("gizli")), qPrintable(v));
            }
        // The table holds a value recognised as a password hash that verifies against the typed
        // password.
        const QString hash = stored(QStringLiteral("SIFRE"), QStringLiteral("ayse"));
        QVERIFY(core::PasswordHash::isPasswordHash(hash));
        QVERIFY(core::PasswordHash::verifyPassword(hash, QStringLiteral("gizli123")));

        QVERIFY(selectUser(w, QStringLiteral("ayse")));
        // Editing an existing user leaves the password box empty, with a placeholder and masked
        // echo, while the name is filled in.
        w.changeUser();
        QVERIFY(w.isEditing());
        QVERIFY(w.passwordBox->text().isEmpty());
        QCOMPARE(w.passwordBox->placeholderText(), QStringLiteral("(değiştirmek için yazınız)"));
        QCOMPARE(w.passwordBox->echoMode(), QLineEdit::Password);
        QCOMPARE(w.nameBox->text(), QStringLiteral("ayse"));

        // Untouched, the password stays; typed, it is replaced.
        typeInto(w.fullNameBox, QStringLiteral("Ayşe Yılmaz"));
        w.save();
        QVERIFY(!w.isEditing());
        // Saving with the password box untouched keeps the stored hash exactly as it was, even
        // though another field changed.
        QCOMPARE(stored(QStringLiteral("SIFRE"), QStringLiteral("ayse")), hash);
        QCOMPARE(stored(QStringLiteral("ADI_SOYADI"), QStringLiteral("ayse")),
                 QStringLiteral("Ayşe Yılmaz"));
        w.changeUser();
        typeInto(w.passwordBox, QStringLiteral("yeni456"));
        w.save();
        const QString changed = stored(QStringLiteral("SIFRE"), QStringLiteral("ayse"));
        // A typed password replaces the hash. The new one verifies and the old one no longer does.
        QVERIFY(changed != hash);
        QVERIFY(core::PasswordHash::verifyPassword(changed, QStringLiteral("yeni456")));
        QVERIFY(!core::PasswordHash::verifyPassword(changed, QStringLiteral("gizli123")));
    }

    void saveRefused_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("password");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("message");
        // An empty name or password gives "Bilgi". A name already taken gives "Uyarı", and it
        // matches admin in another case and in both Turkish forms of i and I. A name of three
        // blanks counts as empty.
        const QString empty = QStringLiteral("Kullanıcı Adı ve Şifre  Boş Bırakılamaz !");
        const QString taken = QStringLiteral("Bu kullanıcı adı zaten var !");
        QTest::newRow("name only") << "ayse"
                                   << ""
                                   << "Bilgi" << empty;
        QTest::newRow("password only") << ""
                                       << "x"
                                       << "Bilgi" << empty;
        QTest::newRow("blank name") << "   "
                                    << "x"
                                    << "Bilgi" << empty;
        QTest::newRow("same name") << "admin"
                                   << "x"
                                   << "Uyarı" << taken;
        QTest::newRow("other case") << "ADMIN"
                                    << "x"
                                    << "Uyarı" << taken;
        QTest::newRow("dotted capital I") << QStringLiteral("ADMİN") << "x"
                                          << "Uyarı" << taken;
        QTest::newRow("dotless i") << QStringLiteral("admın") << "x"
                                   << "Uyarı" << taken;
    }
    // A refused save stays in the editor with what was typed, and nothing
    // reaches the table.
    void saveRefused()
    {
        QFETCH(QString, name);
        QFETCH(QString, password);
        QFETCH(QString, title);
        QFETCH(QString, message);
        UserWindow w;
        w.show();
        w.addUser();
        // addUser moves to the editor tab and disables both the list tab and Kapat. Kaydet or
        // Vazgeç are then the only ways out.
        QCOMPARE(w.pages->currentIndex(), 1);
        QVERIFY(!w.pages->isTabEnabled(0));
        QVERIFY(!w.closeButton->isEnabled());
        typeInto(w.nameBox, name);
        typeInto(w.passwordBox, password);
        w.save();
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().title, title);
        QCOMPARE(prompts->last().text, message);
        QVERIFY(w.isEditing());
        // The editor keeps what was typed, and the table still holds only admin.
        QCOMPARE(w.nameBox->text(), name);
        QCOMPARE(storedNames(), QStringList{QStringLiteral("admin")});
        // "Vazgeç" takes the new row away again.
        w.discard();
        QVERIFY(!w.isEditing());
        // Discarding a refused new row removes it from the grid as well.
        QCOMPARE(gridTexts(w), QStringList{QStringLiteral("admin|******")});
        QCOMPARE(storedNames(), QStringList{QStringLiteral("admin")});
    }

    void renamingToOwnNameInOtherCaseIsAllowed()
    {
        UserWindow w;
        w.show();
        // With no selection made, the change edits admin, the only row. Renaming it to "Admin"
        // passes the duplicate check because the match is the user being edited.
        w.changeUser();
        typeInto(w.nameBox, QStringLiteral("Admin"));
        w.save();
        QVERIFY(prompts->isEmpty());
        QCOMPARE(storedNames(), QStringList{QStringLiteral("Admin")});
    }

    void addEmptyThenDiscardLeavesNothing()
    {
        UserWindow w;
        w.show();
        w.addUser();
        w.discard();
        QVERIFY(prompts->isEmpty());
        QCOMPARE(gridTexts(w), QStringList{QStringLiteral("admin|******")});
        QCOMPARE(till->scalar(Database::Company, QStringLiteral("select count(*) from KULLANICI"))
                     .toInt(),
                 1);
        // After an empty add is discarded, Kaydet is disabled again, as it was when the window
        // opened.
        QVERIFY(w.saveButton->isEnabled() == false);
    }

    void theOnlyUserStays()
    {
        UserWindow w;
        w.show();
        // With only one user, the deletion is refused with "Bilgi" and nothing is removed.
        w.deleteUser();
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().title, QStringLiteral("Bilgi"));
        QCOMPARE(prompts->last().text, QStringLiteral("Tek Kullanıcıda Silme İşlemi Yapılamaz !"));
        QCOMPARE(storedNames(), QStringList{QStringLiteral("admin")});
    }

    void lastAdministratorStays()
    {
        UserWindow w;
        w.show();
        // kasa is added without the flag, so admin stays the only administrator.
        addThroughWindow(w, QStringLiteral("kasa"), QStringLiteral("kasa"));
        QVERIFY(prompts->isEmpty());
        // The administrator cannot clear their own flag ...
        QVERIFY(selectUser(w, QStringLiteral("admin")));
        w.changeUser();
        QVERIFY(w.administratorBox->isChecked());
        w.administratorBox->setChecked(false);
        w.save();
        QCOMPARE(prompts->last().title, QStringLiteral("Uyarı"));
        QCOMPARE(prompts->last().text, QStringLiteral("En az bir yönetici kalmalıdır !"));
        // The refused save leaves the editor open until Vazgeç, and YONETICI stays "True".
        QVERIFY(w.isEditing());
        w.discard();
        QCOMPARE(stored(QStringLiteral("YONETICI"), QStringLiteral("admin")),
                 QStringLiteral("True"));
        // ... nor be deleted while the other user is none.
        prompts->clear();
        // The prompts were cleared above, so the single prompt counted below comes from this
        // deletion alone.
        QVERIFY(selectUser(w, QStringLiteral("admin")));
        w.deleteUser();
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().text, QStringLiteral("En az bir yönetici kalmalıdır !"));
        QCOMPARE(storedNames(), (QStringList{QStringLiteral("admin"), QStringLiteral("kasa")}));
    }

    // With a second administrator the first may step down, and the session
    // refuses the next guarded command at once.
    void steppingDownCountsAtTheNextCommand()
    {
        auto& screen = till->openSaleScreen();
        app::wireSaleScreen(screen);
        UserWindow w;
        w.show();
        // patron is a second administrator, so admin may clear its own flag.
        addThroughWindow(w, QStringLiteral("patron"), QStringLiteral("patron"), true);
        QVERIFY(selectUser(w, QStringLiteral("admin")));
        w.changeUser();
        w.administratorBox->setChecked(false);
        w.save();
        QVERIFY(prompts->isEmpty());
        QCOMPARE(stored(QStringLiteral("YONETICI"), QStringLiteral("admin")),
                 QStringLiteral("False"));
        // The session sees the lost flag at once, while admin stays the logged-in user. The next
        // "settings" command is refused with a single prompt.
        QVERIFY(!data::isAdministrator());
        QCOMPARE(data::company().userName(), QStringLiteral("admin"));
        screen.ribbon()->trigger(QStringLiteral("settings"));
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().text, QStringLiteral("Yetkiniz Yok !"));
    }

    void loggedInUserIsNotDeleted()
    {
        UserWindow w;
        w.show();
        addThroughWindow(w, QStringLiteral("patron"), QStringLiteral("patron"), true);
        QVERIFY(selectUser(w, QStringLiteral("admin")));
        // patron is an administrator, so the refusal comes from admin being logged in, not from
        // the last-administrator rule.
        w.deleteUser();
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().text, QStringLiteral("Oturumu açık olan kullanıcı silinemez !"));
        QCOMPARE(storedNames(), (QStringList{QStringLiteral("admin"), QStringLiteral("patron")}));
    }

    void deletion_data()
    {
        QTest::addColumn<QString>("then");
        QTest::addColumn<QStringList>("stored");
        const QStringList both{QStringLiteral("admin"), QStringLiteral("kasa")};
        const QStringList admin{QStringLiteral("admin")};
        // "Vazgeç" on another user undoes the deletion too.
        QTest::newRow("change other, Vazgeç") << "discard" << both;
        QTest::newRow("change other, Kaydet") << "save" << admin;
        // "Kapat" asks: Yes keeps the deletion, No undoes it.
        QTest::newRow("Kapat, Yes") << "close yes" << admin;
        QTest::newRow("Kapat, No") << "close no" << both;
    }
    void deletion()
    {
        QFETCH(QString, then);
        QFETCH(QStringList, stored);
        UserWindow w;
        w.show();
        addThroughWindow(w, QStringLiteral("kasa"), QStringLiteral("kasa"));
        QVERIFY(selectUser(w, QStringLiteral("kasa")));
        // Answers the confirmation question with Yes, so the deletion goes ahead.
        prompts->answerQuestion(true);
        w.deleteUser();
        QCOMPARE(prompts->last().title, QStringLiteral("Bilgi"));
        QCOMPARE(prompts->last().text,
                 QStringLiteral("Kullanıcı kaydını silmek istiyor musunuz ?"));
        QCOMPARE(prompts->last().icon, QMessageBox::Warning);
        // The row leaves the grid at once.
        QCOMPARE(gridTexts(w), QStringList{QStringLiteral("admin|******")});
        // Written, not yet committed.
        QCOMPARE(storedNames(), (QStringList{QStringLiteral("admin"), QStringLiteral("kasa")}));
        // Clears the deletion prompt so the count below covers only what Kapat, Kaydet or Vazgeç
        // raise.
        prompts->clear();
        if (then.startsWith(QStringLiteral("close"))) {
            // The answer given to the Onay question decides the outcome, and the window closes
            // either way.
            prompts->answerQuestion(then == QStringLiteral("close yes"));
            w.closeWindow();
            QCOMPARE(prompts->count(), 1);
            QCOMPARE(prompts->last().title, QStringLiteral("Onay"));
            QCOMPARE(prompts->last().text,
                     QStringLiteral("Yaptığınız değişiklikleri kaydetmek istiyor musunuz?"));
            QVERIFY(!w.isVisible());
        } else {
            QVERIFY(selectUser(w, QStringLiteral("admin")));
            w.changeUser();
            // Saving another user commits the pending deletion, and discarding undoes it. Neither
            // raises a prompt.
            if (then == QStringLiteral("save"))
                w.save();
            else
                w.discard();
            QVERIFY(prompts->isEmpty());
        }
        QCOMPARE(storedNames(), stored);
    }

    // The cashier the owner adds logs in and is refused the product list.
    void newCashierLogsInWithoutRights()
    {
        {
            UserWindow w;
            w.show();
            addThroughWindow(w, QStringLiteral("kasiyer"), QStringLiteral("kasa123"));
            w.closeWindow();
        }
        QVERIFY(prompts->isEmpty());
        // The data modules are rebuilt before logging in, so the new session starts from fresh
        // modules rather than admin's. The inner scope above has already destroyed the window.
        till->modules.reset();
        till->modules = std::make_unique<data::DataModules>();
        app::LoginDialog login;
        login.setMainFormFactory([] { return new sale::SaleScreen; });
        login.show();
        login.companyBox->setEditText(QStringLiteral("01"));
        login.userBox->setText(QStringLiteral("kasiyer"));
        login.passwordBox->setText(QStringLiteral("kasa123"));
        login.rememberBox->setChecked(false);
        QTest::mouseClick(login.okButton, Qt::LeftButton);
        QVERIFY2(prompts->isEmpty(), qPrintable(prompts->last().text));
        // Ownership of the main form moves to the unique_ptr. The reset at the end destroys the
        // screen before cleanup destroys the fixture.
        std::unique_ptr<QWidget> main(login.takeMainForm());
        auto* screen = qobject_cast<sale::SaleScreen*>(main.get());
        QVERIFY(screen);
        app::wireSaleScreen(*screen);
        QCOMPARE(data::company().userFullName(), QStringLiteral("kasiyer Soyadı"));
        // The new cashier was added without the administrator flag, so "products" is refused with
        // a single prompt.
        screen->ribbon()->trigger(QStringLiteral("products"));
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().text, QStringLiteral("Yetkiniz Yok !"));
        main.reset();
    }

    // Every control reads out as the caption beside it.
    void readsOutEveryControl()
    {
        UserWindow w;
        w.show();
        // The check runs with the editor open.
        w.addUser();
        const auto nodes = accessible::nodesOf(&w);
        const QStringList unnamed = accessible::unnamed(nodes);
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
        const QStringList wrong = accessible::buddiesNamedOtherwise(&w);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        for (const char* caption : {"Kaydet", "Vazgeç", "Kapat"})
            QCOMPARE(
                accessible::countNamed(nodes, QAccessible::PushButton, QString::fromUtf8(caption)),
                1);
    }
    void sameName_data()
    {
        QTest::addColumn<QString>("a");
        QTest::addColumn<QString>("b");
        QTest::addColumn<bool>("same");
        // The comparison ignores case, including Turkish letters: "ali" matches "ALİ", "alı"
        // matches "ALI", and ş and ü fold too. A trailing blank is not ignored, so "ali " is
        // another name.
        QTest::newRow("equal") << "ali"
                               << "ali" << true;
        QTest::newRow("upper") << "ali"
                               << "ALI" << true;
        QTest::newRow("dotted") << "ali" << QStringLiteral("ALİ") << true;
        QTest::newRow("dotless") << QStringLiteral("alı") << "ALI" << true;
        QTest::newRow("turkish letters")
            << QStringLiteral("şükrü") << QStringLiteral("ŞÜKRÜ") << true;
        QTest::newRow("other") << "ali"
                               << "veli" << false;
        QTest::newRow("blank kept") << "ali"
                                    << "ali " << false;
    }
    void sameName()
    {
        QFETCH(QString, a);
        QFETCH(QString, b);
        QFETCH(bool, same);
        QCOMPARE(data::UserAccounts::sameName(a, b), same);
    }
};

QTEST_MAIN(UserWindowTest)
#include "UserWindowTest.moc"
