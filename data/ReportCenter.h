#pragma once

#include "report/Engine.h"

#include <QHash>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <optional>

namespace db {
class Dataset;
}

namespace data {

// The report runner's module: the one report engine of the program, the
// nine report dataset names that reports read, the two date variables and
// the report folder. A command that prints binds the datasets its report
// needs, then loads the definition and shows it:
//
//     auto& rapor = data::reports();
//     rapor.bind(QStringLiteral("Fr_Firma"), firma.companies);
//     rapor.bind(QStringLiteral("Fr_Rapor"), basket);
//     report_ui::ReportRunner::showReport(this, rapor,
//     rapor.reportPath(ReportCenter::Report::Receipt));
//
// A binding stays until the same name is bound again; ending a report never
// closes or moves the bound dataset.
class ReportCenter : public QObject
{
    Q_OBJECT
public:
    // The definition files the program loads, each in its own folder.
    enum class Report
    {
        Receipt,         // Rapor/Satis_Fisi.fr3, the receipt
        CashIncome,      // Rapor/Kasa/Rp1.fr3
        CashExpense,     // Rapor/Kasa/Rp2.fr3
        CashMovements,   // Rapor/Kasa/Rp3.fr3
        CashBook,        // Rapor/Kasa/Rp301.fr3
        DailySales,      // Rapor/Rp1.fr3
        DailySalesDetail // Rapor/RpHS2.fr3
    };

    // Reads a field ("ftarih", "etarih") of the cash book's period record at
    // the moment a report asks; a null QVariant when the field is empty.
    using PeriodSource = std::function<QVariant(const QString& field)>;
    // Shows the report the engine holds (prepares it and opens the
    // preview); returns when the preview is closed. False when nothing was
    // shown. The program installs the preview window; a test its own.
    using PreviewHandler = std::function<bool(report::Engine& engine)>;

    explicit ReportCenter(QObject* parent = nullptr);
    ~ReportCenter() override;

    // The report names, as definitions address them. The settings dataset
    // is the component Fr_Ft; its report name is "Fr_FT".
    static const QStringList ReportDatasetNames;

    // Binds one of the nine names (any letter case) to a dataset, replacing
    // the earlier binding of that name.
    void bind(const QString& reportName, db::Dataset& dataset);
    // The dataset a name is bound to, or nullptr.
    db::Dataset* boundDataset(const QString& reportName) const;

    // Full paths: the program folder, the folder literal and the file name.
    static QString reportPath(Report report);
    // A label template, 1 to 37: Rapor/Barkod/<n>.fr3.
    static QString labelPath(int templateNumber);

    // Replaces the engine's definition with the file's. A file that does
    // not exist leaves the engine empty and is no error; a file that cannot
    // be read leaves it empty, returns false and says why in `error`.
    bool load(const QString& path, QString* error = nullptr);

    // Loads the definition and shows it through the preview handler. A
    // definition that cannot be read is not shown: false, with the reason
    // in `error` for the caller to show. Without a handler nothing is shown.
    bool showReport(const QString& path, QString* error = nullptr);
    void setPreviewHandler(PreviewHandler handler) { m_preview = std::move(handler); }
    bool hasPreviewHandler() const { return static_cast<bool>(m_preview); }

    // The cash book registers its period record while it is open. With an
    // owner the source is forgotten when the owner is destroyed; an empty
    // source clears it.
    void setPeriodSource(PeriodSource source, const QObject* owner = nullptr);

    // Values a command hands to the report it prints, read by name (any
    // letter case), e.g. the receipt's "Kasiyer", "Alinan", "Para_Ustu". A
    // null QVariant prints as empty. clearValues() forgets them all.
    void setValue(const QString& name, const QVariant& value);
    void clearValues();
    // The names of those values. A definition opened without the command
    // that hands them over (from "Çıktı Tasarla", in the designer) reads
    // them as empty instead of failing on an unknown variable.
    static const QStringList ValueNames;

    // The variable handler: "Ilk_Tarih" and "Son_Tarih" (any letter case)
    // are the cash book period's start and end as dates, null when the
    // period has no date or no cash book is open; then the values set with
    // setValue(). Other names are left to the engine (nullopt).
    std::optional<QVariant> variableValue(const QString& varName) const;

    report::Engine engine;

private:
    QVariant periodDate(const QString& field) const;

    PeriodSource m_period;
    QHash<QString, QVariant> m_values; // by upper-case name
    const QObject* m_periodOwner = nullptr;
    QMetaObject::Connection m_periodOwnerWatch;
    PreviewHandler m_preview;
};

} // namespace data
