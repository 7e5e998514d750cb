/*
 * A date or date-time box: a masked line edit for typing, plus a drop button that opens a calendar
 * popup. The editor's text is the box's only value. dateTime(), date() and value() parse it with
 * the display format, and setValue() writes it back, so typing, calendar picks, the Today, Now and
 * Clear buttons and the Delete key all go through it. Every text change is relayed as
 * valueChanged. dateEdited follows only the person's own typing or a pick, button or key inside
 * the box. An event filter on the editor adds Delete-to-clear and the keys that open the calendar.
 */
#include "ui/DateBox.h"

#include "core/Clock.h"
#include "core/DisplayText.h"
#include "ui/Prompts.h"

#include <QCalendarWidget>
#include <QFrame>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace ui {

DateBox::DateBox(Kind kind, QWidget* parent) : QWidget(parent), m_kind(kind)
{
    editor = new QLineEdit(this);
    editor->setObjectName(QStringLiteral("editor"));
    // A cleared box still holds the mask's separators, which is why isEmpty() looks for digits
    // instead of testing for empty text.
    editor->setInputMask(kind == Kind::Date ? QStringLiteral("99.99.9999;_")
                                            : QStringLiteral("99.99.9999 99:99:99;_"));
    editor->installEventFilter(this);
    // The box takes the focus for its editor, so that a label's buddy and
    // the tab order reach the typing.
    setFocusProxy(editor);
    // Copying the editor's policy keeps the box itself in the tab chain, so the focus lands on it
    // and passes to the editor.
    setFocusPolicy(editor->focusPolicy());

    dropButton = new QToolButton(this);
    dropButton->setObjectName(QStringLiteral("dropButton"));
    dropButton->setArrowType(Qt::DownArrow);
    dropButton->setAccessibleName(QStringLiteral("Takvim"));
    dropButton->setToolTip(QStringLiteral("Takvim"));
    // Tab and clicks never take the focus away from the typing; the calendar is also reachable
    // from the keyboard through the event filter.
    dropButton->setFocusPolicy(Qt::NoFocus);

    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(editor, 1);
    layout->addWidget(dropButton);

    // As a Qt::Popup, the frame closes by itself on a click outside it.
    m_popup = new QFrame(this, Qt::Popup);
    m_popup->setObjectName(QStringLiteral("calendarPopup"));
    m_popup->setFrameShape(QFrame::StyledPanel);
    calendar = new QCalendarWidget(m_popup);
    calendar->setObjectName(QStringLiteral("calendar"));
    calendar->setAccessibleName(QStringLiteral("Takvim"));
    calendar->setLocale(QLocale(QLocale::Turkish, QLocale::Turkey));
    calendar->setFirstDayOfWeek(Qt::Monday);
    calendar->setVerticalHeaderFormat(QCalendarWidget::NoVerticalHeader);
    clearButton = new QPushButton(QStringLiteral("Temizle"), m_popup);
    clearButton->setObjectName(QStringLiteral("clearButton"));
    nowButton = new QPushButton(QStringLiteral("Şimdi"), m_popup);
    nowButton->setObjectName(QStringLiteral("nowButton"));
    nowButton->setVisible(kind == Kind::DateTime);
    todayButton = new QPushButton(QStringLiteral("Bugün"), m_popup);
    todayButton->setObjectName(QStringLiteral("todayButton"));
    // With auto-default off, a focused popup button does not become a default one that Enter would
    // press.
    for (QPushButton* b : {clearButton, nowButton, todayButton})
        b->setAutoDefault(false);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(todayButton);
    if (kind == Kind::DateTime)
        buttons->addWidget(nowButton);
    buttons->addStretch(1);
    buttons->addWidget(clearButton);
    auto* popupLayout = new QVBoxLayout(m_popup);
    popupLayout->addWidget(calendar);
    popupLayout->addLayout(buttons);

    connect(dropButton, &QToolButton::clicked, this, &DateBox::showCalendar);
    connect(calendar, &QCalendarWidget::clicked, this, &DateBox::pick);
    connect(calendar, &QCalendarWidget::activated, this, &DateBox::pick);
    connect(clearButton, &QPushButton::clicked, this, [this] {
        clear();
        closeCalendar();
        emit dateEdited();
    });
    connect(nowButton, &QPushButton::clicked, this, [this] {
        setValue(core::Clock::now());
        closeCalendar();
        emit dateEdited();
    });
    connect(todayButton, &QPushButton::clicked, this, [this] {
        // Today always sets midnight, even for a date-time box; only Now keeps the current time of
        // day.
        setValue(QDateTime(core::Clock::today(), QTime(0, 0)));
        closeCalendar();
        emit dateEdited();
    });
    // valueChanged also fires for setValue() and clear() called from code, whereas dateEdited (via
    // textEdited) does not.
    connect(editor, &QLineEdit::textChanged, this, &DateBox::valueChanged);
    connect(editor, &QLineEdit::textEdited, this, &DateBox::dateEdited);
}

QString DateBox::format() const
{
    return (m_kind == Kind::Date ? core::DateDisplayFormat : core::DateTimeDisplayFormat)
        .toString();
}

// A partly typed box such as "12.__.____" holds digits, so it is not empty; it parses as invalid,
// and isValid() is false.
bool DateBox::isEmpty() const
{
    for (const QChar c : editor->text()) {
        if (c.isDigit())
            return false;
    }
    return true;
}

QDateTime DateBox::dateTime() const
{
    if (isEmpty())
        return {};
    // A date box parses only the day and attaches midnight. An impossible day, such as 31
    // February, gives an invalid QDateTime.
    if (m_kind == Kind::Date) {
        const QDate day = QDate::fromString(editor->text(), format());
        return day.isValid() ? QDateTime(day, QTime(0, 0)) : QDateTime();
    }
    return QDateTime::fromString(editor->text(), format());
}

QDate DateBox::date() const
{
    const QDateTime moment = dateTime();
    return moment.isValid() ? moment.date() : QDate();
}

QVariant DateBox::value() const
{
    const QDateTime moment = dateTime();
    if (!moment.isValid())
        return QVariant();
    return m_kind == Kind::Date ? QVariant(moment.date()) : QVariant(moment);
}

// An empty box counts as valid; only a partly typed or impossible date fails.
bool DateBox::isValid() const
{
    return isEmpty() || dateTime().isValid();
}

// On an invalid box it warns with the caption and the expected shape, puts the focus back on the
// box and returns false so the caller can stop.
bool DateBox::checkTyped(const QString& caption)
{
    if (isValid())
        return true;
    const QString shape =
        m_kind == Kind::Date ? QStringLiteral("gg.aa.yyyy") : QStringLiteral("gg.aa.yyyy ss:dd:ss");
    Prompts::warning(window(), QStringLiteral("Uyarı"),
                     QStringLiteral("%1 geçerli bir tarih değil. Tarihi %2 biçiminde yazınız ya "
                                    "da siliniz.")
                         .arg(caption, shape));
    setFocus();
    return false;
}

void DateBox::setValue(const QVariant& value)
{
    // A null or invalid variant clears the box instead of writing text.
    if (value.isNull() || !value.isValid()) {
        clear();
        return;
    }
    QDateTime moment;
    // A QDate value gets midnight; any other type goes through toDateTime().
    if (value.metaType() == QMetaType::fromType<QDate>())
        moment = QDateTime(value.toDate(), QTime(0, 0));
    else
        moment = value.toDateTime();
    // Seconds are what the box shows; a moment keeps no milliseconds the
    // person cannot see.
    const QTime t = moment.time();
    // For example, 10:15:30.250 becomes 10:15:30, so the value read back from the text equals the
    // stored one.
    moment.setTime(QTime(t.hour(), t.minute(), t.second()));
    editor->setText(moment.toString(format()));
}

void DateBox::clear()
{
    editor->clear();
}

void DateBox::setReadOnly(bool on)
{
    editor->setReadOnly(on);
    dropButton->setEnabled(!on);
}

bool DateBox::isReadOnly() const
{
    return editor->isReadOnly();
}

void DateBox::showCalendar()
{
    // The drop button is disabled too when read-only; this also covers the keyboard route.
    if (isReadOnly())
        return;
    const QDate shown = date();
    // An empty or invalid box opens the calendar at today.
    calendar->setSelectedDate(shown.isValid() ? shown : core::Clock::today());
    // The size must be settled before the width and height are used to keep the popup on screen.
    m_popup->adjustSize();
    QPoint at = mapToGlobal(QPoint(0, height()));
    if (const QScreen* s = screen()) {
        const QRect area = s->availableGeometry();
        // The popup opens below the box. It moves left if it would cross the screen's right edge,
        // and opens above the box if it would pass the bottom.
        if (at.x() + m_popup->width() > area.right())
            at.setX(area.right() - m_popup->width());
        if (at.y() + m_popup->height() > area.bottom())
            at.setY(mapToGlobal(QPoint(0, 0)).y() - m_popup->height());
    }
    m_popup->move(at);
    m_popup->show();
    calendar->setFocus();
}

void DateBox::closeCalendar()
{
    m_popup->hide();
    // Focus goes back to the editor, so typing can go on after a pick or a button.
    editor->setFocus();
}

void DateBox::pick(const QDate& day)
{
    // A day picked for a box with a time keeps the time it shows, or
    // starts at midnight.
    const QDateTime was = dateTime();
    setValue(QDateTime(day, was.isValid() ? was.time() : QTime(0, 0)));
    closeCalendar();
    emit dateEdited();
}

bool DateBox::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == editor && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        // Delete clears the whole box only when m_deleteClears is set, no modifier is held and the
        // box is editable. Returning true keeps the editor from deleting a single character.
        if (key->key() == Qt::Key_Delete && m_deleteClears && key->modifiers() == Qt::NoModifier &&
            !isReadOnly()) {
            clear();
            emit dateEdited();
            return true;
        }
        // Alt+Down or F4 (F4 with any modifiers) is consumed even when the box is read-only, where
        // showCalendar() does nothing.
        if ((key->key() == Qt::Key_Down && key->modifiers() & Qt::AltModifier) ||
            key->key() == Qt::Key_F4) {
            showCalendar();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace ui
