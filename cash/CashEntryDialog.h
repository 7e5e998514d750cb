#pragma once

#include "data/CashLineEditor.h"
#include "ui/StayOpenDialog.h"

#include <functional>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;

namespace ui {
class DateBox;
class NumberEdit;
} // namespace ui

namespace cash {

// "Gelir-Gider Girişi": one cash line (a row of KASA_HAREKET) typed in,
// changed or looked at. Opened modally by the cash book only, which has
// prepared the editing dataset (data::ShopData::cashLines) on the line
// through data::CashLineEditor: a new line saved into the editing
// transaction, a copy not saved yet, or an existing line.
//
// Everything typed goes straight into that line:
//   "Kaydet"     stamps the current line with the user and the time (the
//                "entered" stamp for a new or copied line, the "changed"
//                stamp for an existing one), commits the editing
//                transaction and tells the cash book to read its list
//                again;
//   "İptal"      rolls back everything since the last commit, the line the
//                cash book started included;
//   "Kayıt Ekle" keeps the line in the transaction and starts another of
//                the same kind.
// Only "Kaydet" and "İptal" close the dialog (no close box; Escape does
// nothing). Enter moves to the next box as Tab does.
//
// In view mode ("İncele") every box refuses changes, "Kaydet" and
// "Kayıt Ekle" are off, and the editing dataset refuses changes until the
// dialog closes.
class CashEntryDialog : public ui::StayOpenDialog
{
    Q_OBJECT
public:
    enum class Mode
    {
        New,    // a new or copied line: "Kaydet" puts the entered stamp on it
        Update, // an existing line: the changed stamp
        View    // read-only
    };

    // kind: GELIR_GIDER of the lines, 1 income (the amount is GELIR) or 2
    // expense (GIDER). `saved` runs after a successful "Kaydet".
    CashEntryDialog(int kind, Mode mode, std::function<void()> saved, QWidget* parent = nullptr);
    ~CashEntryDialog() override;

    int kind() const { return m_kind; }
    Mode mode() const { return m_mode; }

    // ---- Commands ----------------------------------------------------
    void save();    // "Kaydet"
    void discard(); // "İptal"
    void addLine(); // "Kayıt Ekle"

    // ---- Controls ------------------------------------------------------
    QTabWidget* tabs;
    ui::DateBox* dateBox;
    QLineEdit* documentBox;
    ui::NumberEdit* amountBox;
    QPlainTextEdit* descriptionBox;
    QPlainTextEdit* notesBox;
    QLineEdit* enteredAtBox;
    QLineEdit* enteredByBox;
    QLineEdit* changedAtBox;
    QLineEdit* changedByBox;
    QPushButton* saveButton;
    QPushButton* cancelButton;
    QPushButton* addButton;

    // Only "Kaydet" and "İptal" close the dialog.
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;

private:
    void buildUi();
    void showLine();
    void write(const QString& field, const QVariant& value);
    void finish(int result);

    int m_kind;
    Mode m_mode;
    std::function<void()> m_saved;
    data::CashLineEditor m_editor;
    bool m_writing = false;
    bool m_finished = false;
};

} // namespace cash
