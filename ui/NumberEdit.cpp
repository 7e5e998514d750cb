/*
 * Keeps the box's text and the QVariant m_value in step: the validator refuses impossible
 * keystrokes, onTextEdited turns each parseable edit into m_value and writes it to the bound
 * field, and render shows m_value in the edit or display pattern depending on focus. Dataset
 * signals come back through reload, which m_writing mutes while the box itself writes.
 */
#include "ui/NumberEdit.h"

#include "core/NumberFormat.h"
#include "core/NumberFormatItem.h"
#include "db/Dataset.h"

#include <QKeyEvent>
#include <QValidator>

namespace ui {

namespace {

// Lets through what can become a number; the box is read with
// core::parseNumber.
class NumberValidator : public QValidator
{
public:
    using QValidator::QValidator;

    State validate(QString& input, int&) const override
    {
        const auto seps = core::NumberFormatter::separators();
        // Any character other than digits, a sign, a space or the current separators makes the
        // whole input Invalid, so Qt refuses the keystroke.
        for (const QChar c : std::as_const(input)) {
            if (!(c.isDigit() || c == u'-' || c == u'+' || c == u' ' || c == seps.decimal ||
                  c == seps.thousands))
                return Invalid;
        }
        // Text that passes the character check but does not parse yet stays Intermediate, so it
        // can still be typed on; hasBadText reports it.
        if (input.trimmed().isEmpty() || core::parseNumber(input))
            return Acceptable;
        return Intermediate;
    }
};

} // namespace

NumberEdit::NumberEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new NumberValidator(this));
    setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    connect(this, &QLineEdit::textEdited, this, &NumberEdit::onTextEdited);
}

void NumberEdit::setFormatItem(const core::NumberFormatItem* item)
{
    if (m_item)
        disconnect(m_item, nullptr, this, nullptr);
    m_item = item;
    if (m_item) {
        connect(m_item, &core::NumberFormatItem::changed, this, &NumberEdit::render);
        if (m_item->alignment())
            setAlignment(m_item->alignment() | Qt::AlignVCenter);
        else
            setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    }
    render();
}

std::optional<core::Decimal> NumberEdit::value() const
{
    if (m_value.isNull() || !m_value.isValid())
        return std::nullopt;
    if (m_value.metaType() == QMetaType::fromType<core::Decimal>())
        return m_value.value<core::Decimal>();
    // Doubles are converted with six places; other types, integers included, go through their text
    // and core::parseNumber.
    if (m_value.metaType().id() == QMetaType::Double)
        return core::Decimal::fromDouble(m_value.toDouble(), 6);
    return core::parseNumber(m_value.toString());
}

bool NumberEdit::hasBadText() const
{
    return !isTextEmpty() && !core::parseNumber(text());
}

void NumberEdit::setValue(const QVariant& value)
{
    m_value = value;
    render();
}

void NumberEdit::bind(db::Dataset* dataset, const QString& field)
{
    if (m_dataset)
        disconnect(m_dataset, nullptr, this, nullptr);
    m_dataset = dataset;
    m_field = field;
    if (m_dataset) {
        connect(m_dataset, &db::Dataset::afterScroll, this, &NumberEdit::reload);
        connect(m_dataset, &db::Dataset::rowChanged, this, &NumberEdit::reload);
        connect(m_dataset, &db::Dataset::rowsReset, this, &NumberEdit::reload);
    }
    reload();
}

void NumberEdit::reload()
{
    if (m_writing || !m_dataset)
        return;
    if (!m_dataset->isActive() || m_dataset->currentIndex() < 0 ||
        m_dataset->fieldIndex(m_field) < 0)
        m_value = QVariant();
    else
        m_value = m_dataset->field(m_field).value().variant();
    render();
}

void NumberEdit::render()
{
    if (!m_item) {
        setText(m_value.isNull() ? QString() : m_value.toString());
        return;
    }
    setText(hasFocus() ? m_item->formatForEdit(m_value) : m_item->format(m_value));
}

void NumberEdit::onTextEdited(const QString& text)
{
    const bool empty = text.trimmed().isEmpty();
    const auto number = core::parseNumber(text);
    if (!empty && !number)
        return; // half typed; the row keeps its value until the text is a number
    // m_value is kept even when unbound, so value() returns the typed number.
    m_value = empty ? QVariant() : QVariant::fromValue(*number);
    if (!m_dataset || !m_dataset->isActive())
        return;
    // While the field is written, reload ignores the dataset's echo, so the text the user is
    // typing is not re-rendered under them.
    m_writing = true;
    try {
        m_dataset->field(m_field).setValue(m_value);
    } catch (...) {
        m_writing = false;
        throw;
    }
    m_writing = false;
}

void NumberEdit::focusInEvent(QFocusEvent* event)
{
    // The base handler runs first, so hasFocus() is true and render picks the edit pattern;
    // read-only boxes and bad text are left alone.
    QLineEdit::focusInEvent(event);
    if (!isReadOnly() && !hasBadText()) {
        render();
        selectAll();
    }
}

void NumberEdit::focusOutEvent(QFocusEvent* event)
{
    QLineEdit::focusOutEvent(event);
    // Bad text stays visible instead of being replaced by the last valid value.
    if (!hasBadText())
        render();
}

void NumberEdit::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Period && (event->modifiers() & Qt::KeypadModifier)) {
        insert(QString(core::NumberFormatter::separators().decimal));
        // Emitted by hand so onTextEdited writes the new text into m_value and the bound row.
        emit textEdited(text());
        return;
    }
    QLineEdit::keyPressEvent(event);
}

} // namespace ui
