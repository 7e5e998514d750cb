/*
 * Keeps the program's report engine together with its dataset bindings, the values a command hands
 * to a report and the cash book's period source. The constructor makes variableValue the engine's
 * variable provider, so each variable a definition reads is tried as a period date, then as a set
 * value, then as a known value name, before the engine handles it. showReport loads a definition
 * and passes the engine to the installed preview handler.
 */
#include "data/ReportCenter.h"

#include "core/ProgramPaths.h"
#include "data/DatasetReportSource.h"
#include "report/DefinitionReader.h"

#include <QDate>
#include <QDateTime>

namespace data {

const QStringList ReportCenter::ReportDatasetNames = {
    QStringLiteral("Fr_Rapor"), QStringLiteral("Fr_Firma"), QStringLiteral("Fr_R1"),
    QStringLiteral("Fr_R2"),    QStringLiteral("Fr_R3"),    QStringLiteral("R1"),
    QStringLiteral("F1"),       QStringLiteral("Fr_FU"),    QStringLiteral("Fr_FT")};

const QStringList ReportCenter::ValueNames = {
    QStringLiteral("Kasiyer"),     QStringLiteral("Alinan"),
    QStringLiteral("Para_Ustu"),   QStringLiteral("Rapor_Baslangic"),
    QStringLiteral("Rapor_Bitis"), QStringLiteral("Rapor_Kullanici")};

namespace {

// Returns the list's own spelling of a name matched without regard to case, e.g. "fr_firma" gives
// "Fr_Firma"; an unknown name gives an empty string.
QString canonicalName(const QString& name)
{
    for (const QString& n : ReportCenter::ReportDatasetNames) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    }
    return QString();
}

} // namespace

ReportCenter::ReportCenter(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("reports"));
    engine.setVariableProvider([this](const QString& name) { return variableValue(name); });
}

ReportCenter::~ReportCenter()
{
    // Cut here so the owner's destroyed signal can no longer reach the lambda that clears
    // m_period.
    QObject::disconnect(m_periodOwnerWatch);
}

void ReportCenter::bind(const QString& reportName, db::Dataset& dataset)
{
    const QString name = canonicalName(reportName);
    Q_ASSERT_X(!name.isEmpty(), "ReportCenter::bind", "not a report dataset name");
    // With the assert compiled out, an unknown name is still bound as the caller spelled it.
    engine.bind(name.isEmpty() ? reportName : name, std::make_shared<DatasetReportSource>(dataset));
}

db::Dataset* ReportCenter::boundDataset(const QString& reportName) const
{
    // Only a binding made through bind() is a DatasetReportSource; any other source the engine
    // holds gives nullptr.
    const auto source = std::dynamic_pointer_cast<DatasetReportSource>(engine.binding(reportName));
    return source ? source->dataset() : nullptr;
}

QString ReportCenter::reportPath(Report report)
{
    const char* file = "";
    switch (report) {
    case Report::Receipt:
        file = "Satis_Fisi.fr3";
        break;
    case Report::CashIncome:
        file = "Kasa/Rp1.fr3";
        break;
    case Report::CashExpense:
        file = "Kasa/Rp2.fr3";
        break;
    case Report::CashMovements:
        file = "Kasa/Rp3.fr3";
        break;
    case Report::CashBook:
        file = "Kasa/Rp301.fr3";
        break;
    case Report::DailySales:
        file = "Rp1.fr3";
        break;
    case Report::DailySalesDetail:
        file = "RpHS2.fr3";
        break;
    }
    // reportDir() is joined with no separator added, so it has to end with one, e.g.
    // "<dir>Kasa/Rp1.fr3".
    return core::ProgramPaths::reportDir() + QString::fromLatin1(file);
}

QString ReportCenter::labelPath(int templateNumber)
{
    return core::ProgramPaths::reportDir() + QStringLiteral("Barkod/") +
           QString::number(templateNumber) + QStringLiteral(".fr3");
}

bool ReportCenter::load(const QString& path, QString* error)
{
    report::LoadError loadError;
    if (engine.load(path, &loadError))
        return true;
    if (error)
        *error = loadError.toString();
    return false;
}

bool ReportCenter::showReport(const QString& path, QString* error)
{
    if (!load(path, error))
        return false;
    // A definition that loaded but has no handler to show it still counts as not shown.
    if (!m_preview)
        return false;
    return m_preview(engine);
}

void ReportCenter::setPeriodSource(PeriodSource source, const QObject* owner)
{
    QObject::disconnect(m_periodOwnerWatch);
    m_period = std::move(source);
    // An empty source keeps no owner, so nothing is watched.
    m_periodOwner = m_period ? owner : nullptr;
    if (m_periodOwner)
        m_periodOwnerWatch = connect(m_periodOwner, &QObject::destroyed, this, [this] {
            m_period = nullptr;
            m_periodOwner = nullptr;
        });
}

std::optional<QVariant> ReportCenter::variableValue(const QString& varName) const
{
    // Only these two names go to the period source; the ORDER matters, since a set value with the
    // same name is never read.
    if (varName.compare(QLatin1String("Ilk_Tarih"), Qt::CaseInsensitive) == 0)
        return periodDate(QStringLiteral("ftarih"));
    if (varName.compare(QLatin1String("Son_Tarih"), Qt::CaseInsensitive) == 0)
        return periodDate(QStringLiteral("etarih"));
    // setValue stores keys upper-cased, so looking up the upper-cased name makes the match
    // case-insensitive.
    const auto found = m_values.constFind(varName.toUpper());
    if (found != m_values.constEnd())
        return *found;
    // A known value name that was never set reads as a null QVariant instead of nullopt, so the
    // engine does not reject it as unknown.
    if (ValueNames.contains(varName, Qt::CaseInsensitive))
        return QVariant();
    return std::nullopt;
}

void ReportCenter::setValue(const QString& name, const QVariant& value)
{
    m_values.insert(name.toUpper(), value);
}

void ReportCenter::clearValues()
{
    m_values.clear();
}

QVariant ReportCenter::periodDate(const QString& field) const
{
    if (!m_period)
        return QVariant();
    const QVariant v = m_period(field);
    if (v.isNull() || !v.isValid())
        return QVariant();
    // A timestamp keeps only its date; any other type goes through toDate, and one that does not
    // convert gives a null QVariant.
    if (v.metaType() == QMetaType::fromType<QDateTime>())
        return v.toDateTime().date();
    const QDate date = v.toDate();
    return date.isValid() ? QVariant(date) : QVariant();
}

} // namespace data
