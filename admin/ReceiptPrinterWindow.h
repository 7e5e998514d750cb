#pragma once

#include "escpos/PrinterProfile.h"
#include "ui/StayOpenDialog.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;

namespace admin {

// "Fiş Yazıcısı": this till's thermal receipt printer (administrators only,
// from the ribbon's "Ayarlar"): how it is reached (device file, network,
// serial port or CUPS queue; "Yok" keeps the report receipt), the paper's
// width in characters and dots, the code page, the cut, the cash drawer
// and whether cashiers may open it. "Türkçe Test Fişi" prints the test
// receipt with what the window shows, saved or not, so the person picks
// the code page whose line printed right; "Kaydet" keeps the profile in
// Ayarlar/Fis_Yazici.ini under this till's number.
class ReceiptPrinterWindow : public ui::StayOpenDialog
{
    Q_OBJECT
public:
    explicit ReceiptPrinterWindow(QWidget* parent = nullptr);

    static QWidget* create(QWidget* parent);

    void save();      // "Kaydet"
    void printTest(); // "Türkçe Test Fişi"

    // The profile as the controls show it, and back.
    escpos::PrinterProfile profile() const;
    void setProfile(const escpos::PrinterProfile& profile);

    QComboBox* linkBox;
    QLineEdit* deviceBox;
    QLineEdit* hostBox;
    QSpinBox* portBox;
    QComboBox* serialBox;
    QComboBox* baudBox;
    QLineEdit* queueBox;
    QComboBox* columnsBox;
    QComboBox* dotsBox;
    QComboBox* codePageBox;
    QComboBox* cutBox;
    QComboBox* drawerBox;
    QSpinBox* pulseBox;
    QCheckBox* cashiersBox;
    QCheckBox* statusBox;
    QPushButton* testButton;
    QPushButton* saveButton;
    QPushButton* cancelButton;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void updateFields();

    int m_till;
    QString m_fileProblem; // a value of the file that could not be read
    bool m_told = false;
    QList<escpos::CodePage> m_codePages; // codePageBox's items
};

} // namespace admin
