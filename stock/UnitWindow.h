#pragma once

#include "ui/StayOpenDialog.h"

#include <QDialog>

class QPushButton;

namespace ui {
class GridView;
}

namespace stock {

// "Birim Tanımları": the units of measure, kept in a grid. Opened modally
// by the product card, from the small button beside its unit box, with
// open(); the card has the shared unit dataset open by then. Every change
// is posted into the definitions transaction (data::ShopData::
// settingsTransaction) over that dataset, so the card's unit box offers a
// new unit at once; "Kaydet" commits the transaction, "İptal" rolls all of
// it back.
//
// Products keep a unit's name, not its key: renaming or deleting a unit
// leaves the products as they are.
//
// Besides the buttons the grid has its own keys: Insert starts a new unit
// at the focused row, Ctrl+Delete deletes the focused unit after a question.
class UnitWindow : public ui::StayOpenDialog
{
    Q_OBJECT
public:
    explicit UnitWindow(QWidget* parent = nullptr);
    ~UnitWindow() override;

    // Shows the window modally and frees it when it closes. While one is
    // open, nothing happens.
    static void open(QWidget* parent);

    // "Kayıt Ekle": a new, empty unit after the last one, posted at once,
    // with the grid's cursor on its name.
    void addUnit();
    // "Kayıt Sil": the focused unit, after a question.
    void deleteUnit();
    // "Kaydet": commits and closes.
    void save();
    // "İptal": rolls back everything since the last commit and closes.
    void discard();

    ui::GridView* unitGrid;
    QPushButton* addButton;
    QPushButton* deleteButton;
    QPushButton* saveButton;
    QPushButton* cancelButton;

    // The one open instance, cleared when it is destroyed.
    static UnitWindow* instance;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The grid's Insert key: a new row at the focused one, written when the
    // cursor leaves it.
    void insertUnit();
    // The grid's Ctrl+Delete: its own question, then the deletion.
    void deleteUnitFromGrid();
    void focusName();
};

} // namespace stock
