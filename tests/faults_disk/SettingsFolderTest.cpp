// Settings kept in Ayarlar when that folder is full or may not be written:
// the remembered login and a label printer's calibration. The user is told
// in Turkish, the file already there stays whole (a new one replaces it
// only once written completely), no half-written file is left beside it,
// and the login itself goes on.
#include "MountedFolder.h"
#include "app/Application.h"
#include "app/LoginDialog.h"
#include "core/ProgramPaths.h"
#include "data/DataModules.h"
#include "data/LabelCalibration.h"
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

namespace {

// 256 KiB leaves room for at most 64 filler blocks of 4096 bytes, fewer once the copied settings
// files take their share.
constexpr qint64 DiskSize = 256 * 1024;

// A non-ASCII printer name, so the calibration entry is written with a name outside plain ASCII.
const QString Printer = QStringLiteral("Etiket Yazıcısı");

// What was saved before the folder filled up or became read-only.
const QByteArray OldLogin = "[ACILIS]\nANIMSA=False\nFIRMA=\nKULLANICI=\nSIFRE=\n";

QByteArray contents(const QString& path)
{
    QFile file(path);
    // An unreadable file yields a marker text instead of an empty array, so comparing it with the
    // expected contents fails visibly.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("(okunamadı)");
}

bool write(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // True only when the file opened and every byte was written.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

} // namespace

class SettingsFolderTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TestInstallation> inst;
    std::unique_ptr<MountedFolder> disk;
    std::unique_ptr<data::DataModules> modules;
    std::unique_ptr<app::LoginDialog> form;
    std::unique_ptr<testsupport::PromptRecorder> prompts;

private slots:
    void init()
    {
        inst = std::make_unique<TestInstallation>();
        QVERIFY2(inst->isValid(), qPrintable(inst->errorString()));
        inst->useAsProgramDir();
        disk = std::make_unique<MountedFolder>();
        prompts = std::make_unique<testsupport::PromptRecorder>();
    }
    // The main form and the dialog go first and the data modules next, so their files are closed
    // before the mounted folder goes; the installation is removed last.
    void cleanup()
    {
        if (form)
            delete form->takeMainForm();
        form.reset();
        modules.reset();
        disk.reset();
        prompts.reset();
        inst.reset();
    }

    // Four rows: each way of refusing writes (full or read-only) is crossed with each setting that
    // gets written.
    void settingsNotWritten_data()
    {
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<bool>("login"); // else the label calibration
        QTest::newRow("full disk, remembered login") << false << true;
        QTest::newRow("full disk, label calibration") << false << false;
        QTest::newRow("read-only folder, remembered login") << true << true;
        QTest::newRow("read-only folder, label calibration") << true << false;
    }
    void settingsNotWritten()
    {
        QFETCH(bool, readOnly);
        QFETCH(bool, login);
        // No databases go on this mount, so only the root check matters here.
        if (const QString why = MountedFolder::skipReason(false); !why.isEmpty())
            QSKIP(qPrintable(why));
        const QString settings = core::ProgramPaths::settingsDir();
        const QString loginIni = core::ProgramPaths::loginIniPath();
        const QString labelIni = data::LabelCalibration::filePath();
        // Both old files are written before the mount, so mount() copies them onto the small file
        // system.
        QVERIFY(write(loginIni, OldLogin));
        data::LabelCalibration old;
        old.x = 2;
        old.y = -1;
        QVERIFY(data::LabelCalibration::save(Printer, old));
        // Kept as bytes so the calibration file can later be compared exactly.
        const QByteArray oldCalibration = contents(labelIni);
        if (!disk->mount(settings, DiskSize))
            QSKIP(qPrintable(QStringLiteral("No small file system can be mounted here (") +
                             disk->errorString() + u')'));
        // Taken after the mount but before filling, so it names only the copied settings files.
        const QStringList files = QDir(settings).entryList(QDir::Files | QDir::Hidden);
        // A full disk leaves dolgu.bin behind; a read-only remount adds no file.
        QVERIFY(readOnly ? disk->remountReadOnly() : disk->fill());
        // In the read-only case the name is empty and removeAll finds nothing to drop.
        const QString filler = readOnly ? QString() : QStringLiteral("dolgu.bin");

        if (login) {
            modules = std::make_unique<data::DataModules>();
            form = std::make_unique<app::LoginDialog>();
            form->show();
            QApplication::setActiveWindow(form.get());
            form->companyBox->setEditText(QStringLiteral("01"));
            form->userBox->setText(QStringLiteral("admin"));
            form->passwordBox->setText(QStringLiteral("admin"));
            // Remember is ticked so the login tries to rewrite the login settings file on the
            // refusing folder.
            form->rememberBox->setChecked(true);
            QTest::mouseClick(form->okButton, Qt::LeftButton);
            // The login itself has succeeded.
            QVERIFY(form->mainForm());
            // Exactly one prompt, the failed settings write; nothing else was reported.
            QCOMPARE(prompts->count(), 1);
            QCOMPARE(prompts->last().icon, QMessageBox::Critical);
            QVERIFY2(prompts->last().text.startsWith(QStringLiteral("Ayar dosyası yazılamadı: ") +
                                                     loginIni),
                     qPrintable(prompts->last().text));
        } else {
            data::LabelCalibration shifted;
            shifted.x = 1.5;
            shifted.y = 0.5;
            shifted.scale = 101;
            QString error;
            // The save reports failure and fills error instead of prompting.
            QVERIFY(!data::LabelCalibration::save(Printer, shifted, &error));
            QCOMPARE(error, QStringLiteral("Ayar dosyası yazılamadı: ") + labelIni);
            // Nor does the program go on printing with it.
            QCOMPARE(data::LabelCalibration::forPrinter(Printer), old);
        }
        // Whichever setting was written, both files keep their exact old contents.
        QCOMPARE(contents(loginIni), OldLogin);
        QCOMPARE(contents(labelIni), oldCalibration);
        QStringList left = QDir(settings).entryList(QDir::Files | QDir::Hidden);
        // With the filler removed, any other new name would be a leftover partial file.
        left.removeAll(filler);
        QCOMPARE(left, files);
    }
};

int main(int argc, char** argv)
{
    // Called before the application object is created, so the process still has a single thread
    // when unshare runs.
    MountedFolder::keepMountsPrivate();
    app::Application application(argc, argv);
    app::Application::setTurkishFormats();
    SettingsFolderTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SettingsFolderTest.moc"
