#pragma once

#include "ui/StayOpenDialog.h"

#include <QDialog>
#include <QString>
#include <functional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;

namespace app {

// The login, the first window the program opens: the company, the user and
// the password. On success the main
// form is created and shown, the login is remembered in Acilis.ini and
// this form closes; "İptal" ends the program.
class LoginDialog : public ui::StayOpenDialog
{
    Q_OBJECT
public:
    // Makes the main form after a successful login; it is shown at once.
    using MainFormFactory = std::function<QWidget*()>;

    explicit LoginDialog(QWidget* parent = nullptr);
    ~LoginDialog() override;

    void setMainFormFactory(MainFormFactory factory) { m_factory = std::move(factory); }

    // "&Tamam"
    void login();
    // "İ&ptal"
    void cancel();

    // The main form made by the login; the caller takes it over.
    QWidget* mainForm() const { return m_mainForm; }
    QWidget* takeMainForm();

    // The database folder read when the form was shown.
    const QString& databaseFolder() const { return m_databaseFolder; }

    QComboBox* companyBox;
    QLineEdit* userBox;
    QLineEdit* passwordBox;
    QCheckBox* rememberBox;
    QPushButton* okButton;     // &Tamam
    QPushButton* cancelButton; // İ&ptal

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void buildUi();
    void onShow();
    void readLoginIni();
    void writeLoginIni();

    MainFormFactory m_factory;
    QWidget* m_mainForm = nullptr;
    QString m_databaseFolder;
    QString m_dbUser;
    QString m_dbPassword;
    int m_till = 1;
    bool m_shown = false;
};

} // namespace app
