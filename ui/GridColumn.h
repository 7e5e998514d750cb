#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

namespace core {
class NumberFormatItem;
}

namespace ui {

// The declaration of one grid column: which field it shows, how, and what
// the user may do with it. Setters chain, so a window declares a column in
// one expression:
//
//     GridColumn("Alış Fiyatı", "ALIS_FIYAT").setFormat(money).setWidth(90)
//     GridColumn("İşlem Yeri", "ISLEM_YERI").setCodes({{1, "Giris/Çıkış"}, {2, "Vantiro"}})
//     GridColumn("Makbuz Tarihi", "TARIH").setPinned(GridColumn::Pin::Left)
//                                         .setFooterCount("Satır :, 0")
class GridColumn
{
public:
    enum class Display
    {
        Auto,       // by the value, as core::displayText() shows it
        Text,       // the same
        Date,       // core::DateDisplayFormat (of a date or a timestamp)
        Time,       // core::TimeDisplayFormat
        DateTime,   // core::DateTimeDisplayFormat
        FormatItem, // a shared NumberFormatItem (money, quantity)
        Pattern,    // a fixed numeric pattern such as ",0.00 ;-,0.00 "
        Number,     // the data layer's default: grouping, the value's own decimals
        Codes       // code-to-text map; unlisted codes show empty
    };
    enum class Pin
    {
        None,
        Left,
        Right
    };
    enum class Footer
    {
        None,
        Count,
        Sum,
        Custom
    };

    GridColumn() = default;
    GridColumn(QString caption, QString field);

    GridColumn& setCaption(const QString& caption);
    GridColumn& setField(const QString& field);
    GridColumn& setWidth(int pixels);
    // Horizontal alignment; by default numbers right, everything else left.
    GridColumn& setAlignment(Qt::Alignment alignment);

    GridColumn& setText() { return setDisplay(Display::Text); }
    GridColumn& setDate() { return setDisplay(Display::Date); }
    GridColumn& setTime() { return setDisplay(Display::Time); }
    GridColumn& setDateTime() { return setDisplay(Display::DateTime); }
    GridColumn& setNumber() { return setDisplay(Display::Number); }
    GridColumn& setFormat(const core::NumberFormatItem* item);
    GridColumn& setPattern(const QString& pattern);
    GridColumn& setCodes(const QMap<qlonglong, QString>& codes);
    GridColumn& setDisplay(Display display);

    GridColumn& setHidden(bool hidden = true);
    // Editable in place when the grid is editable (default: yes).
    GridColumn& setEditable(bool editable);
    // Whether the column can take the focus (default: yes).
    GridColumn& setFocusable(bool focusable);
    // Clicking the header sorts by this column (default: no).
    GridColumn& setSortable(bool sortable = true);
    // Fixed at the left or right edge while the middle columns scroll.
    GridColumn& setPinned(Pin pin);
    // The grid's own order: rows are sorted by this column, also when the
    // column is hidden, and "Sıralama İptal" comes back to it.
    GridColumn& setSortsRows(Qt::SortOrder order = Qt::AscendingOrder);

    // Footer cell under this column. The pattern is a numeric pattern with
    // literal text, e.g. "Satır :, 0"; an empty pattern for a sum uses the
    // column's own display. A custom footer shows what the window sets with
    // GridView::setFooterValue().
    GridColumn& setFooterCount(const QString& pattern);
    GridColumn& setFooterSum(const QString& pattern = {});
    GridColumn& setFooterCustom(const QString& pattern = {});

    const QString& caption() const { return m_caption; }
    const QString& field() const { return m_field; }
    int width() const { return m_width; }
    Qt::Alignment alignment() const { return m_alignment; }
    Display display() const { return m_display; }
    const core::NumberFormatItem* formatItem() const { return m_formatItem; }
    const QString& pattern() const { return m_pattern; }
    const QMap<qlonglong, QString>& codes() const { return m_codes; }
    bool isHidden() const { return m_hidden; }
    bool isEditable() const { return m_editable; }
    bool isFocusable() const { return m_focusable; }
    bool isSortable() const { return m_sortable; }
    Pin pin() const { return m_pin; }
    bool sortsRows() const { return m_sortsRows; }
    Qt::SortOrder rowOrder() const { return m_rowOrder; }
    Footer footer() const { return m_footer; }
    const QString& footerPattern() const { return m_footerPattern; }

    // The text a cell shows for a value.
    QString displayText(const QVariant& value) const;
    // The text an editor starts with (numbers in the edit pattern).
    QString editText(const QVariant& value) const;
    // The text of a footer value (a count, a sum or a custom value).
    QString footerText(const QVariant& value) const;
    // The alignment a cell uses for a value when none was set.
    Qt::Alignment effectiveAlignment(const QVariant& sample) const;
    // Whether values of this column are numbers (for editing and export).
    static bool isNumeric(const QVariant& value);
    // The pattern the data layer's default number display uses for a value.
    static QString defaultNumberPattern(const QVariant& value);

private:
    QString m_caption;
    QString m_field;
    int m_width = 100;
    Qt::Alignment m_alignment;
    Display m_display = Display::Auto;
    const core::NumberFormatItem* m_formatItem = nullptr;
    QString m_pattern;
    QMap<qlonglong, QString> m_codes;
    bool m_hidden = false;
    bool m_editable = true;
    bool m_focusable = true;
    bool m_sortable = false;
    Pin m_pin = Pin::None;
    bool m_sortsRows = false;
    Qt::SortOrder m_rowOrder = Qt::AscendingOrder;
    Footer m_footer = Footer::None;
    QString m_footerPattern;
};

} // namespace ui
