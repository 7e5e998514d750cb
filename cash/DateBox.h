#pragma once

#include <QDate>
#include <QLineEdit>

namespace cash {

// A day typed as "gg.aa.yyyy" through a mask, or left empty: the cash
// windows' date boxes, where an empty box means "no date". Delete empties
// the whole box.
class DateBox : public QLineEdit
{
    Q_OBJECT
public:
    explicit DateBox(QWidget* parent = nullptr);

    // Nothing typed.
    bool isBlank() const;
    // A whole, real day typed (31.02 is not one).
    bool hasDate() const { return date().isValid(); }
    // The typed day; a null date when the box is blank or the day is not
    // whole or real.
    QDate date() const;
    // Shows a day; a null date empties the box. Sends no dateEdited().
    void setDate(const QDate& date);

signals:
    // The user changed the box (typed, deleted, emptied it).
    void dateEdited();

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

} // namespace cash
