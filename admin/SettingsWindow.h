#pragma once

#include "data/ShopSettings.h"
#include "ui/StayOpenDialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace admin {

// "Ayarlar": the settings of the open company: decimal places of money and
// of quantities, and the last receipt number used. Opened modally by the
// ribbon's "Ayarlar" (administrators only) through create().
//
// "Kaydet" stores them and they count at once: every open list and box
// shows the new places, and the sale screen shows the successor of the
// saved receipt number. The two lists take only their listed values; a
// typed value outside them is refused with a message when the box is left
// and again on "Kaydet". "İptal" changes nothing. The window has no close
// box.
class SettingsWindow : public ui::StayOpenDialog
{
    Q_OBJECT
public:
    explicit SettingsWindow(QWidget* parent = nullptr);

    static QWidget* create(QWidget* parent);

    void save();    // "Kaydet"
    void discard(); // "İptal"

    QComboBox* moneyBox;
    QComboBox* quantityBox;
    QLineEdit* receiptNumberBox;
    QPushButton* saveButton;
    QPushButton* cancelButton;

    data::ShopSettings settings;

    void reject() override {}

private:
    // Checks the box's text when the box is left; a refused one gets back
    // the last accepted value. False when refused.
    bool checkDecimals(QComboBox* box);

    bool m_checking = false;
};

} // namespace admin
