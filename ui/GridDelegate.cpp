/*
 * Lets a person edit grid cells in a plain line editor and writes the typed text back in the
 * dataset column's type. Each call maps the view's proxy index to the source model to find the
 * column and its stored value. createEditor aligns the editor like the cell and setEditorData
 * fills it with the column's edit text. setModelData converts the text with convert() and either
 * hands the value to the model or reports the error through the grid. m_open tracks the editor
 * from createEditor to destroyEditor, and eventFilter lets Enter commit and step to the next cell.
 */
#include "ui/GridDelegate.h"

#include "core/DisplayText.h"
#include "core/NumberFormat.h"
#include "db/Column.h"
#include "db/Dataset.h"
#include "ui/GridModel.h"
#include "ui/GridProxy.h"
#include "ui/GridView.h"

#include <QDate>
#include <QDateTime>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTime>

namespace ui {

namespace {

// Result of convert: ok with a null value means an empty cell, while ok false carries a message
// for the person in the program's Turkish wording.
struct Converted
{
    bool ok = true;
    QVariant value;
    QString error;
};

// Tries the display format first and then the unpadded form, so "5.3.2024" also reads.
QDate readDate(const QString& text)
{
    // As shown, or without the leading zeros.
    for (QStringView f : {core::DateDisplayFormat, QStringView(u"d.M.yyyy")}) {
        const QDate d = QDate::fromString(text, f);
        if (d.isValid())
            return d;
    }
    // Two-digit years are this century's.
    const QDate d = QDate::fromString(text, QStringLiteral("d.M.yy"));
    return d.isValid() ? d.addYears(100) : QDate();
}

QTime readTime(const QString& text)
{
    // Seconds are optional and no field needs a leading zero, so "9:5" reads as 09:05:00.
    for (const char* f : {"H:m:s", "H:m"}) {
        const QTime t = QTime::fromString(text, QLatin1String(f));
        if (t.isValid())
            return t;
    }
    return {};
}

// Turns typed text into a value of the dataset column's type.
Converted convert(const QString& typed, db::Column::Kind kind)
{
    // Text and Memo columns keep an empty text; every other kind reads empty input as null. The
    // default branch stores the typed text untrimmed.
    const QString text = typed.trimmed();
    Converted c;
    if (text.isEmpty() && kind != db::Column::Kind::Text && kind != db::Column::Kind::Memo)
        return c; // empty means null
    switch (kind) {
    case db::Column::Kind::Integer: {
        // Refused when the number still has places after normalization, so fractional input is
        // never rounded into an integer column.
        const auto d = core::parseNumber(text);
        if (!d || d->normalized().scale() != 0) {
            c.ok = false;
            c.error = QStringLiteral("\"%1\" geçerli bir tam sayı değil.").arg(text);
            return c;
        }
        c.value = QVariant::fromValue(qlonglong(d->toInt64()));
        return c;
    }
    case db::Column::Kind::Decimal: {
        const auto d = core::parseNumber(text);
        if (!d) {
            c.ok = false;
            c.error = QStringLiteral("\"%1\" geçerli bir sayı değil.").arg(text);
            return c;
        }
        c.value = QVariant::fromValue(*d);
        return c;
    }
    case db::Column::Kind::Double: {
        const auto d = core::parseNumber(text);
        if (!d) {
            c.ok = false;
            c.error = QStringLiteral("\"%1\" geçerli bir sayı değil.").arg(text);
            return c;
        }
        c.value = d->toDouble();
        return c;
    }
    case db::Column::Kind::Date: {
        const QDate d = readDate(text);
        if (!d.isValid()) {
            c.ok = false;
            c.error = QStringLiteral("\"%1\" geçerli bir tarih değil (gg.aa.yyyy).").arg(text);
            return c;
        }
        c.value = d;
        return c;
    }
    case db::Column::Kind::Time: {
        const QTime t = readTime(text);
        if (!t.isValid()) {
            c.ok = false;
            c.error = QStringLiteral("\"%1\" geçerli bir saat değil (ss:dd:ss).").arg(text);
            return c;
        }
        c.value = t;
        return c;
    }
    // Date and time are split at the first blank. A day alone is taken at midnight, so
    // "15.03.2024" gives 00:00:00 and "15.03.2024 14:30" gives 14:30:00.
    case db::Column::Kind::Timestamp: {
        const int blank = static_cast<int>(text.indexOf(u' '));
        const QDate d = readDate(blank < 0 ? text : text.left(blank));
        const QTime t = blank < 0 ? QTime(0, 0) : readTime(text.mid(blank + 1).trimmed());
        if (!d.isValid() || !t.isValid()) {
            c.ok = false;
            c.error = QStringLiteral("\"%1\" geçerli bir tarih ve saat değil.").arg(text);
            return c;
        }
        c.value = QDateTime(d, t);
        return c;
    }
    // Only "true" in any letter case and "1" give true; any other text, "yes" included, stores
    // false rather than being refused.
    case db::Column::Kind::Boolean:
        c.value = text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0 ||
                  text == QLatin1String("1");
        return c;
    default:
        c.value = typed;
        return c;
    }
}

} // namespace

GridDelegate::GridDelegate(GridView* grid) : QStyledItemDelegate(grid), m_grid(grid) {}

QWidget* GridDelegate::createEditor(QWidget* parent, const QStyleOptionViewItem&,
                                    const QModelIndex& index) const
{
    auto* editor = new QLineEdit(parent);
    editor->setFrame(false);
    // The view's index belongs to the proxy, so it is mapped to the source before the column and
    // raw value are read.
    const QModelIndex src = m_grid->proxy()->mapToSource(index);
    const GridColumn& col = m_grid->model()->column(src.column());
    // Named by the caption over it, as a person finds it.
    editor->setAccessibleName(col.caption());
    editor->setAlignment(
        col.effectiveAlignment(m_grid->model()->rawValue(src.row(), src.column())) &
        Qt::AlignHorizontal_Mask);
    // Kept so openEditor() can report it; destroyEditor clears it only while this editor is still
    // the recorded one.
    m_open = editor;
    return editor;
}

void GridDelegate::destroyEditor(QWidget* editor, const QModelIndex& index) const
{
    if (m_open == editor)
        m_open = nullptr;
    QStyledItemDelegate::destroyEditor(editor, index);
}

void GridDelegate::setEditorData(QWidget* editor, const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        return;
    const QModelIndex src = m_grid->proxy()->mapToSource(index);
    const GridColumn& col = m_grid->model()->column(src.column());
    line->setText(col.editText(m_grid->model()->rawValue(src.row(), src.column())));
}

void GridDelegate::setModelData(QWidget* editor, QAbstractItemModel* model,
                                const QModelIndex& index) const
{
    auto* line = qobject_cast<QLineEdit*>(editor);
    if (!line)
        return;
    const QModelIndex src = m_grid->proxy()->mapToSource(index);
    const GridColumn& col = m_grid->model()->column(src.column());
    const QVariant old = m_grid->model()->rawValue(src.row(), src.column());
    // An untouched editor writes nothing (the text may be a rounded view of
    // the stored value).
    if (line->text() == col.editText(old))
        return;
    db::Dataset* ds = m_grid->dataset();
    const int field = m_grid->model()->datasetField(src.column());
    // A grid without a dataset, or a column with no dataset field behind it, takes no edit.
    if (!ds || field < 0)
        return;
    const Converted c = convert(line->text(), ds->columns()[static_cast<size_t>(field)].kind);
    if (!c.ok) {
        // The grid gets the proxy index, the rejected text and the message, and nothing is
        // written.
        m_grid->reportBadInput(index, line->text(), c.error);
        return;
    }
    // The converted value goes to the model Qt passed, with the index as given, not straight to
    // the source model.
    model->setData(index, c.value, Qt::EditRole);
}

bool GridDelegate::eventFilter(QObject* object, QEvent* event)
{
    auto* editor = qobject_cast<QWidget*>(object);
    // Only when the grid is set to move on with Enter; otherwise the base filter handles the key.
    if (editor && event->type() == QEvent::KeyPress && m_grid->enterMovesToNextCell()) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if ((key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) &&
            key->modifiers() == Qt::NoModifier) {
            emit commitData(editor);
            emit closeEditor(editor, QAbstractItemDelegate::EditNextItem);
            // Consuming the key keeps the base filter from handling the same Enter after the
            // editor has been committed and closed.
            return true;
        }
    }
    return QStyledItemDelegate::eventFilter(object, event);
}

} // namespace ui
