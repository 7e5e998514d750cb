/*
 * Fills a drag-only tree with the fields of the data sources, two variables and the system values.
 * Each leaf stores its expression under ExpressionRole. Each dataset's top item stores the dataset
 * name under Qt::UserRole, which the designer window reads to pick a dataset. Dragging a leaf
 * yields the expression as UTF-8 under DesignScene::FieldMimeType, plus the expression in square
 * brackets as plain text.
 */
#include "report-ui/FieldTree.h"

#include "report-ui/DefinitionEdits.h"
#include "report-ui/DesignScene.h"
#include "report/Engine.h"

#include <QHeaderView>
#include <QMimeData>

namespace report_ui {

namespace {

// A role of its own, kept apart from Qt::UserRole, which the dataset top items use for their name.
constexpr int ExpressionRole = Qt::UserRole + 1;

QTreeWidgetItem* entry(QTreeWidgetItem* parent, const QString& text, const QString& expression)
{
    auto* item = new QTreeWidgetItem(parent, {text});
    item->setData(0, ExpressionRole, expression);
    // Only leaves are drag-enabled; top items get flags without ItemIsDragEnabled.
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsDragEnabled);
    return item;
}

} // namespace

FieldTree::FieldTree(QWidget* parent) : QTreeWidget(parent)
{
    setObjectName(QStringLiteral("fieldTree"));
    setHeaderLabel(QStringLiteral("Veri Alanları"));
    setAccessibleName(headerItem()->text(0));
    setDragEnabled(true);
    setDragDropMode(QAbstractItemView::DragOnly);
    setSelectionMode(QAbstractItemView::SingleSelection);
    header()->setStretchLastSection(true);
}

void FieldTree::load(const report::Engine& engine, const report::Definition& definition)
{
    clear();
    m_bound.clear();
    QStringList names;
    // The standard names come first. The definition's own datasets follow if they are not already
    // listed, compared case-insensitively.
    for (const QString& n : report::standardDatasetNames())
        names << n;
    for (const report::DataBlock& b : definition.blocks)
        if (!names.contains(b.dataset, Qt::CaseInsensitive))
            names << b.dataset;

    for (const QString& name : names) {
        const auto source = engine.binding(name);
        const bool used = std::any_of(definition.blocks.begin(), definition.blocks.end(),
                                      [&](const report::DataBlock& b) {
                                          return b.dataset.compare(name, Qt::CaseInsensitive) == 0;
                                      });
        // A dataset that is neither bound nor used by a block is left out. One that is used but
        // unbound is shown greyed out, with no fields, and is not added to m_bound.
        if (!source && !used)
            continue;
        auto* top = new QTreeWidgetItem(this, {name});
        top->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        top->setData(0, Qt::UserRole, name);
        if (!source) {
            top->setText(0, QStringLiteral("%1 (veri bağlı değil)").arg(name));
            top->setForeground(0, palette().brush(QPalette::Disabled, QPalette::Text));
            continue;
        }
        m_bound << name;
        for (const QString& column : source->columnNames())
            entry(top, column, DefinitionEdits::fieldExpression(name, column));
    }

    // The variable and system groups have no UserRole name, so chosenDataset skips them. Their
    // leaves use the bare name as the expression.
    auto* variables = new QTreeWidgetItem(this, {QStringLiteral("Değişkenler")});
    variables->setFlags(Qt::ItemIsEnabled);
    for (const char* v : {"Ilk_Tarih", "Son_Tarih"})
        entry(variables, QLatin1String(v), QLatin1String(v));

    auto* system = new QTreeWidgetItem(this, {QStringLiteral("Sistem")});
    system->setFlags(Qt::ItemIsEnabled);
    const std::pair<const char*, const char*> builtins[] = {
        {"PAGE", "Sayfa numarası"}, {"TOTALPAGES", "Toplam sayfa"}, {"DATE", "Tarih"},
        {"TIME", "Saat"},           {"NOW", "Tarih ve saat"},       {"LINE", "Satır numarası"}};
    for (const auto& [name, text] : builtins) {
        QTreeWidgetItem* item = entry(system, QLatin1String(name), QLatin1String(name));
        item->setToolTip(0, QString::fromUtf8(text));
    }
    expandAll();
}

QString FieldTree::expressionOf(const QTreeWidgetItem* item)
{
    // A null item gives an empty expression.
    return item ? item->data(0, ExpressionRole).toString() : QString();
}

QTreeWidgetItem* FieldTree::findField(const QString& dataset, const QString& column) const
{
    const QString expression = DefinitionEdits::fieldExpression(dataset, column);
    for (int i = 0; i < topLevelItemCount(); ++i) {
        QTreeWidgetItem* top = topLevelItem(i);
        // Searches only the direct children of each top item, comparing case-insensitively.
        for (int j = 0; j < top->childCount(); ++j)
            if (expressionOf(top->child(j)).compare(expression, Qt::CaseInsensitive) == 0)
                return top->child(j);
    }
    return nullptr;
}

QStringList FieldTree::mimeTypes() const
{
    return {DesignScene::FieldMimeType, QStringLiteral("text/plain")};
}

QMimeData* FieldTree::mimeData(const QList<QTreeWidgetItem*>& items) const
{
    // Top items have no expression, so dragging one gives no data and no drag. Only the first item
    // counts.
    if (items.isEmpty() || expressionOf(items.constFirst()).isEmpty())
        return nullptr;
    const QString expression = expressionOf(items.constFirst());
    auto* data = new QMimeData;
    data->setData(DesignScene::FieldMimeType, expression.toUtf8());
    // Plain-text drop targets get, for example, "[PAGE]".
    data->setText(u'[' + expression + u']');
    return data;
}

} // namespace report_ui
