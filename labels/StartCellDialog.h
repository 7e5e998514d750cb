#pragma once

#include <QDialog>

class QPushButton;
class QSpinBox;

namespace labels {

// "Başlangıç Etiketi": where the labels start on the first sheet of an A4
// template, so a part-used sheet is used up instead of thrown away. Cells
// count across the rows, 1 the top left one.
class StartCellDialog : public QDialog
{
    Q_OBJECT
public:
    StartCellDialog(int cells, QWidget* parent = nullptr);

    // The chosen cell (1 to cells), 0 when cancelled.
    static int ask(QWidget* parent, int cells);

    QSpinBox* startBox;
    QPushButton* okButton;
    QPushButton* cancelButton;
};

} // namespace labels
