#pragma once

#include <QDate>
#include <QDateTime>
#include <QVariant>
#include <QWidget>

class QCalendarWidget;
class QFrame;
class QLineEdit;
class QPushButton;
class QToolButton;

namespace ui {

// The program's one date box: a day, or a day and a time of day, that may
// also be empty (an empty box means "no date"): typed through a mask
// ("15.03.2024" or "15.03.2024 14:30:05") or picked from a drop-down
// calendar with "Temizle", "Şimdi" (day and time only) and "Bugün". The
// Delete key empties the box when deleteClears is set.
//
// value() is a QDate (Kind::Date), a QDateTime (Kind::DateTime) or, for an
// empty box, a null QVariant. A text typed only in part, or a day that does
// not exist, is neither: isValid() is false, and the window says so instead
// of reading it as empty.
class DateBox : public QWidget
{
    Q_OBJECT
public:
    enum class Kind
    {
        Date,
        DateTime
    };

    explicit DateBox(QWidget* parent = nullptr) : DateBox(Kind::Date, parent) {}
    explicit DateBox(Kind kind, QWidget* parent = nullptr);

    Kind kind() const { return m_kind; }
    QVariant value() const;
    QDate date() const;         // invalid when empty or not valid
    QDateTime dateTime() const; // a day alone is taken at 00:00
    void setValue(const QVariant& value);
    // A null date empties the box.
    void setDate(const QDate& day) { setValue(day.isValid() ? QVariant(day) : QVariant()); }
    void clear();
    bool isEmpty() const;
    bool isValid() const; // empty counts as valid
    // True when the box is valid; otherwise tells the person what is wrong
    // with the box called caption, in the program's one wording, and puts
    // the focus on it.
    bool checkTyped(const QString& caption);
    void setDeleteClears(bool on) { m_deleteClears = on; }
    // A read-only box shows its date and offers neither typing, Delete nor
    // the calendar.
    void setReadOnly(bool on);
    bool isReadOnly() const;

    // The drop-down, for a person's click and a test's look.
    void showCalendar();
    QFrame* calendarPopup() const { return m_popup; }

    QLineEdit* editor;
    QToolButton* dropButton;
    QCalendarWidget* calendar;
    QPushButton* clearButton;
    QPushButton* nowButton;
    QPushButton* todayButton;

signals:
    // Any change, the program's own setValue() included.
    void valueChanged();
    // A change the person made: typing, Delete, a day picked or one of the
    // calendar's buttons.
    void dateEdited();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QString format() const;
    void pick(const QDate& day);
    void closeCalendar();

    Kind m_kind;
    bool m_deleteClears = true;
    QFrame* m_popup;
};

} // namespace ui
