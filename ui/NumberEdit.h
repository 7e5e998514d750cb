#pragma once

#include "core/Decimal.h"

#include <QLineEdit>
#include <QPointer>
#include <QVariant>
#include <optional>

namespace db {
class Dataset;
}
namespace core {
class NumberFormatItem;
}

namespace ui {

// A number box that shows its value in one of the shared number formats:
// the display pattern while it does not have the focus, the edit pattern
// while it does. It is either free (setValue/value) or bound to a field of
// a dataset's current row: then typing puts the dataset into edit mode and
// writes the typed number into the row at once, and a change of the row
// shows in the box.
//
// Only digits, a sign and the separators can be typed; the keypad's decimal
// key types the decimal separator.
class NumberEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit NumberEdit(QWidget* parent = nullptr);

    void setFormatItem(const core::NumberFormatItem* item);
    const core::NumberFormatItem* formatItem() const { return m_item; }

    // The number last typed or set, with all its places (the box may show
    // fewer); nullopt for an empty box.
    std::optional<core::Decimal> value() const;
    bool isTextEmpty() const { return text().trimmed().isEmpty(); }
    // Text that is neither empty nor a number.
    bool hasBadText() const;
    // A number (core::Decimal, integer, double) or null for an empty box.
    void setValue(const QVariant& value);

    void bind(db::Dataset* dataset, const QString& field);
    // Shows the bound field's current value again.
    void reload();

protected:
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void render();
    void onTextEdited(const QString& text);

    const core::NumberFormatItem* m_item = nullptr; // the shared items live for the whole run
    QVariant m_value;                               // the value last set or typed, for re-rendering
    QPointer<db::Dataset> m_dataset;
    QString m_field;
    bool m_writing = false;
};

} // namespace ui
