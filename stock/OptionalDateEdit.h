#pragma once

#include <QDate>
#include <QDateEdit>

namespace stock {

// A date box that may be empty: an empty date shows as a blank box (the
// box keeps its lowest date for it) and Delete empties it. The stock
// windows use it for a movement's date and for the two ends of a period.
class OptionalDateEdit : public QDateEdit
{
    Q_OBJECT
public:
    explicit OptionalDateEdit(QWidget* parent = nullptr);

    // An invalid date when empty.
    QDate value() const;
    void setValue(const QDate& date);
    void clear() override { setValue(QDate()); }
    bool isEmpty() const { return !value().isValid(); }

signals:
    // The date as the user or setValue() left it; invalid when emptied.
    void valueChanged(const QDate& date);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    static const QDate Empty;
};

} // namespace stock
