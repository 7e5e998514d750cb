// Logging in when a database lies in a folder that may not be written (a
// file system mounted read-only): the engine will not open a database it
// cannot write. The login names the file in one plain Turkish sentence,
// stays open, writes nothing and never hangs; a second try says the same.
#include "MountedFolder.h"
#include "app/Application.h"
#include "app/LoginDialog.h"
#include "core/ProgramPaths.h"
#include "data/DataModules.h"
#include "sale/SaleScreen.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/TestInstallation.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using testsupport::TestInstallation;
using Database = TestInstallation::Database;

namespace {

constexpr qint64 DiskSize = 16 * 1024 * 1024;

} // namespace

class ReadOnlyFolderTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestInstallation> inst;
    std::unique_ptr<MountedFolder> disk;
    std::unique_ptr<data::DataModules> modules;
    std::unique_ptr<app::LoginDialog> form;
    std::unique_ptr<testsupport::PromptRecorder> prompts;

    // The folder read-only under the installation's paths.
    bool mountReadOnly(const QString& dir)
    {
        if (const QString why = MountedFolder::skipReason(); !why.isEmpty()) {
            QTest::qSkip(qPrintable(why), __FILE__, __LINE__);
            return false;
        }
        if (!disk->mount(dir, DiskSize)) {
            QTest::qSkip(qPrintable(QStringLiteral("No small file system can be mounted here (") +
                                    disk->errorString() + u')'),
                         __FILE__, __LINE__);
            return false;
        }
        if (!disk->remountReadOnly()) {
            QTest::qFail(qPrintable(disk->errorString()), __FILE__, __LINE__);
            return false;
        }
        return true;
    }

    app::LoginDialog& start()
    {
        modules = std::make_unique<data::DataModules>();
        form = std::make_unique<app::LoginDialog>();
        form->show();
        QApplication::setActiveWindow(form.get());
        return *form;
    }
    void refusedLogIn(app::LoginDialog& f)
    {
        f.companyBox->setEditText(QStringLiteral("01"));
        f.userBox->setText(QStringLiteral("admin"));
        f.passwordBox->setText(QStringLiteral("admin"));
        f.rememberBox->setChecked(true);
        // Every login here is refused: the error stops the click's handling.
        QTest::ignoreMessage(QtWarningMsg,
                             "Mouse event \"MouseRelease\" not accepted by receiving widget");
        QTest::mouseClick(f.okButton, Qt::LeftButton);
    }
    void checkPrompt(int count, const QString& sentence)
    {
        QCOMPARE(prompts->count(), count);
        QCOMPARE(prompts->last().icon, QMessageBox::Critical);
        QCOMPARE(prompts->last().title, QString::fromUtf8(app::Application::Title));
        QVERIFY2(prompts->last().text.startsWith(sentence), qPrintable(prompts->last().text));
    }
    // The login has gone no further and remembered nothing.
    void checkNotLoggedIn(app::LoginDialog& f)
    {
        QVERIFY(f.isVisible());
        QVERIFY(!f.mainForm());
        QVERIFY(!QFile::exists(core::ProgramPaths::loginIniPath()));
    }

private slots:
    void init()
    {
        inst = std::make_unique<TestInstallation>();
        QVERIFY2(inst->isValid(), qPrintable(inst->errorString()));
        inst->useAsProgramDir();
        disk = std::make_unique<MountedFolder>();
        prompts = std::make_unique<testsupport::PromptRecorder>();
    }
    void cleanup()
    {
        // The databases are closed before their file system goes.
        if (form)
            delete form->takeMainForm();
        form.reset();
        modules.reset();
        disk.reset();
        prompts.reset();
        inst.reset();
    }

    // The company database: the login cannot list the companies, and says
    // why again at every try; once the folder may be written again, the
    // next try logs in.
    void companyDatabase()
    {
        if (!mountReadOnly(inst->databaseDir()))
            return;
        auto& f = start();
        const QString sentence =
            inst->companyDatabasePath() + QStringLiteral(" dosyasına yazma izni yok.");
        checkPrompt(1, sentence);
        QCOMPARE(f.companyBox->count(), 0);
        refusedLogIn(f);
        checkPrompt(2, sentence);
        checkNotLoggedIn(f);
        // What was typed stays for the next try.
        QCOMPARE(f.companyBox->currentText(), QStringLiteral("01"));
        QCOMPARE(f.userBox->text(), QStringLiteral("admin"));
        QCOMPARE(f.passwordBox->text(), QStringLiteral("admin"));

        QVERIFY2(disk->remountWritable(), qPrintable(disk->errorString()));
        QTest::mouseClick(f.okButton, Qt::LeftButton);
        QCOMPARE(prompts->count(), 2);
        QVERIFY(f.mainForm());
        QVERIFY(QFile::exists(core::ProgramPaths::loginIniPath()));
    }

    // The shop's data database, in a folder of its own: the companies are
    // listed, the login refuses to go on.
    void dataDatabase()
    {
        // Asked before the database is moved: through a server there is no
        // file of the test's own to move.
        if (const QString why = MountedFolder::skipReason(); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QString folder = inst->databaseDir() + QStringLiteral("/Kasa");
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::rename(inst->dataDatabasePath(), folder + QStringLiteral("/DATA01.Fdb")));
        inst->exec(Database::Company,
                   QStringLiteral("UPDATE FIRMA_TANIM SET DATA_YOL = 'Kasa/DATA01' WHERE "
                                  "FIRMA_KODU = '01'"));
        if (!mountReadOnly(folder))
            return;
        auto& f = start();
        QVERIFY(prompts->isEmpty());
        QCOMPARE(f.companyBox->count(), 1);
        const QString sentence = folder + QStringLiteral("/DATA01.Fdb dosyasına yazma izni yok.");
        refusedLogIn(f);
        checkPrompt(1, sentence);
        checkNotLoggedIn(f);
        QVERIFY(!data::shop().connection.isOpen());
        // Once more: the same answer, at once.
        refusedLogIn(f);
        checkPrompt(2, sentence);
        checkNotLoggedIn(f);
    }
};

int main(int argc, char** argv)
{
    MountedFolder::keepMountsPrivate();
    app::Application application(argc, argv);
    app::Application::setTurkishFormats();
    ReadOnlyFolderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "ReadOnlyFolderTest.moc"
