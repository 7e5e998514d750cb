#pragma once

#include <QObject>
#include <QString>
#include <QVariant>

namespace core {

// One of the two shared number formats (money, quantity). Grids and number
// boxes keep a pointer to the item instead of a pattern of their own, so a
// change of the decimal places shows at once everywhere: they re-render on
// changed().
class NumberFormatItem : public QObject
{
    Q_OBJECT
public:
    enum class Kind
    {
        Money,
        Quantity
    };

    // Starts with the given places (money 0-6, quantity 0-4); an invalid
    // count falls back to 0.
    NumberFormatItem(Kind kind, int decimals, Qt::Alignment alignment = Qt::AlignRight,
                     QObject* parent = nullptr);

    Kind kind() const { return m_kind; }
    int decimals() const { return m_decimals; }
    // Display pattern, e.g. ",0.00 ;-,0.00 ".
    const QString& pattern() const { return m_pattern; }
    // Pattern while editing; differs from the display pattern only for 0
    // places (no trailing blank).
    const QString& editPattern() const { return m_editPattern; }
    Qt::Alignment alignment() const { return m_alignment; }

    // Sets the places and both patterns. A count outside the kind's range
    // changes nothing and returns false.
    bool setDecimals(int decimals);
    void setAlignment(Qt::Alignment alignment);

    // Text of a number (core::Decimal, integer or floating point) in the
    // display or edit pattern; an empty string for null or non-numbers.
    QString format(const QVariant& value) const;
    QString formatForEdit(const QVariant& value) const;

    // Renders any numeric QVariant with a pattern; shared with the grid.
    static QString formatWith(const QVariant& value, const QString& pattern);

signals:
    void changed();

private:
    Kind m_kind;
    int m_decimals = 0;
    QString m_pattern;
    QString m_editPattern;
    Qt::Alignment m_alignment;
};

} // namespace core
