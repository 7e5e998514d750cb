#pragma once

#include "data/CompanyEditor.h"
#include "ui/StayOpenDialog.h"

#include <QByteArray>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class GridView;
}

namespace admin {

class RecordForm;

// "Firma Bilgisi": the companies of the installation, listed, added and
// changed (never deleted). Opened modally by the ribbon's "Şirketim"
// (administrators only) through create().
//
// Adding a company gives it a data database of its own, copied from the
// template in the database folder of Db_Ayar.ini, whose name the list
// shows under "Veri Tabanı Adı"; the new company can be chosen at the next
// login. The copying and the rules are data::CompanyEditor's. The logo
// chosen here prints at the head of the receipt.
//
// Each command is a public method, so a test runs it as a click would.
class CompanyWindow : public ui::StayOpenDialog
{
    Q_OBJECT
public:
    explicit CompanyWindow(QWidget* parent = nullptr);
    ~CompanyWindow() override;

    static QWidget* create(QWidget* parent);

    // ---- Commands ----------------------------------------------------
    void addCompany();    // "Firma Ekle"
    void changeCompany(); // "Firma Değiştir"
    void save();          // "Kaydet"
    void discard();       // "Vazgeç"
    void closeWindow();   // "Kapat"
    void chooseLogo();    // "Logo Seç..."
    void removeLogo();    // "Logoyu Kaldır"

    bool isEditing() const { return m_editing; }
    // The logo as it will be saved (PNG bytes), empty for none.
    const QByteArray& logo() const { return m_logo; }

    // The largest logo kept, in pixels either way: a receipt is 72 mm
    // wide, and a photograph from a camera would only make every receipt
    // slow to print.
    static constexpr int LogoMaxPixels = 600;

    // ---- Controls ------------------------------------------------------
    QTabWidget* pages;
    ui::GridView* companyGrid;
    QPushButton* addButton;
    QPushButton* changeButton;
    RecordForm* editor;
    QLineEdit* codeBox;
    QLineEdit* titleBox;
    QLineEdit* address1Box;
    QLineEdit* address2Box;
    QLineEdit* phoneBox;
    QLineEdit* faxBox;
    QLineEdit* mobileBox;
    QLineEdit* taxOfficeBox;
    QLineEdit* taxNumberBox;
    QLineEdit* webBox;
    QLineEdit* emailBox;
    QPlainTextEdit* notesBox;
    QLineEdit* dataNameBox;
    QLabel* logoView;
    QPushButton* chooseLogoButton;
    QPushButton* removeLogoButton;
    QPushButton* saveButton;
    QPushButton* cancelButton;
    QPushButton* closeButton;

    data::CompanyEditor companies;

    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    void setEditing(bool editing);
    void showDetails();
    void showLogo();
    data::CompanyEditor::Details typed() const;

    QByteArray m_logo;
    bool m_editing = false;
};

} // namespace admin
