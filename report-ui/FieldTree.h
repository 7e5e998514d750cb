#pragma once

#include <QTreeWidget>

namespace report {
class Engine;
struct Definition;
} // namespace report

namespace report_ui {

// The designer's list of what a report can show: each bound dataset with
// its columns, the variables Ilk_Tarih and Son_Tarih, and the built-ins
// (PAGE, TOTALPAGES, DATE, TIME, ...). An entry dragged onto a band becomes
// a text object showing it.
class FieldTree : public QTreeWidget
{
    Q_OBJECT

public:
    explicit FieldTree(QWidget* parent = nullptr);

    // The datasets listed are the standard report dataset names and those
    // the definition's data bands use, where the engine has data bound.
    void load(const report::Engine& engine, const report::Definition& definition);
    // The names of the datasets that have data bound, in list order.
    QStringList boundDatasets() const { return m_bound; }

    // The expression an entry stands for ("Fr_Rapor.STOK_ADI", "Ilk_Tarih",
    // "PAGE"); empty for the heading entries.
    static QString expressionOf(const QTreeWidgetItem* item);
    // The entry of a column, for tests and for picking a group field.
    QTreeWidgetItem* findField(const QString& dataset, const QString& column) const;

protected:
    QStringList mimeTypes() const override;
    QMimeData* mimeData(const QList<QTreeWidgetItem*>& items) const override;

private:
    QStringList m_bound;
};

} // namespace report_ui
