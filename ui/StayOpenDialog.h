#pragma once

#include <QDialog>

namespace ui {

// A dialog that only its own commands close. Escape and Enter that no
// control took for itself do nothing: a scanner's Enter or a stray Escape
// must not close a login, a payment or an unsaved list.
class StayOpenDialog : public QDialog
{
    Q_OBJECT
public:
    explicit StayOpenDialog(QWidget* parent = nullptr) : QDialog(parent) {}

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace ui
