#pragma once

#include "ui/StayOpenDialog.h"

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace db {
class Dataset;
}
namespace core {
class NumberFormatItem;
}

namespace ui {
class NumberEdit;
}

namespace sale {

// The common design of the quantity and the price dialog: one number box
// bound to a column of the basket's current line, the line's barcode and
// name, "Tamam (F2)" and "İptal (F3)". The dialog keeps no copy: typing
// edits the row, "Tamam" posts it, "İptal" cancels the edit.
class LineValueDialog : public ui::StayOpenDialog
{
    Q_OBJECT
public:
    LineValueDialog(db::Dataset& basket, const QString& field, const QString& caption,
                    const QString& heading, const core::NumberFormatItem& format,
                    QWidget* parent = nullptr);

    // "Tamam (F2)": posts the line (its derived amount is read back) and
    // closes the dialog. A value the database refuses leaves it open.
    void confirm();
    // "İptal (F3)": discards what was typed and closes the dialog.
    void cancel();

    void reject() override;

    ui::NumberEdit* valueBox;
    QLabel* headingLabel;
    QLabel* barcodeLabel;
    QLabel* productNameLabel;
    QPushButton* okButton;
    QPushButton* cancelButton;

private:
    db::Dataset& m_basket;
};

} // namespace sale
