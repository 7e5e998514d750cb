/*
 * Owns the report engine instance frxReport1 and connects it to the program. Datasets are bound
 * under one of a fixed set of names, and report files are found under the report directory, loaded
 * and shown through the preview callback. The variables Ilk_Tarih and Son_Tarih are answered from
 * a period callback whose owner is watched, so the callback is dropped when that owner is
 * destroyed.
 */
#include "data/Frm_DataModule_Rapor.h"

#include "core/ProgramPaths.h"
#include "data/DatasetReportSource.h"
#include "report/DefinitionReader.h"
#include "ui/Prompts.h"

#include <QDate>
#include <QDateTime>

namespace data {

// The dataset names reports refer to; bind maps any letter case to these spellings.
const QStringList TFrm_DataModule_Rapor::ReportDatasetNames = {
    QStringLiteral("Fr_Rapor"), QStringLiteral("Fr_Firma"), QStringLiteral("Fr_R1"),
    QStringLiteral("Fr_R2"),    QStringLiteral("Fr_R3"),    QStringLiteral("R1"),
    QStringLiteral("F1"),       QStringLiteral("Fr_FU"),    QStringLiteral("Fr_FT")};

namespace {

QString canonicalName(const QString& name)
{
    // A case-insensitive match returns the list's spelling, so "fr_firma" becomes "Fr_Firma"; an
    // unknown name gives an empty string.
    for (const QString& n : TFrm_DataModule_Rapor::ReportDatasetNames) {
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return n;
    }
    return QString();
}

} // namespace

TFrm_DataModule_Rapor::TFrm_DataModule_Rapor(QObject* parent) : QObject(parent)
{
    setObjectName(QStringLiteral("Frm_DataModule_Rapor"));
    // The lambda captures this, and frxReport1 is a member, so the engine does not outlive the
    // module it calls back into.
    frxReport1.setVariableProvider(
        [this](const QString& name) { return frxReport1GetValue(name); });
}

TFrm_DataModule_Rapor::~TFrm_DataModule_Rapor()
{
    // Ends the watch on the period owner, so its lambda can no longer reset members of this
    // module.
    QObject::disconnect(m_periodOwnerWatch);
}

void TFrm_DataModule_Rapor::bind(const QString& reportName, db::Dataset& dataset)
{
    const QString name = canonicalName(reportName);
    // Debug builds stop on an unknown name; release builds, where Q_ASSERT_X is compiled out, bind
    // it as given.
    Q_ASSERT_X(!name.isEmpty(), "TFrm_DataModule_Rapor::bind", "not a report dataset name");
    frxReport1.bind(name.isEmpty() ? reportName : name,
                    std::make_shared<DatasetReportSource>(dataset));
}

db::Dataset* TFrm_DataModule_Rapor::boundDataset(const QString& reportName) const
{
    // Only bindings made by bind hold a DatasetReportSource; any other kind of source, or no
    // binding, gives null.
    const auto source =
        std::dynamic_pointer_cast<DatasetReportSource>(frxReport1.binding(reportName));
    return source ? source->dataset() : nullptr;
}

QString TFrm_DataModule_Rapor::reportPath(Report report)
{
    // A value outside the cases leaves the file empty, so the result is the report directory
    // itself.
    const char* file = "";
    switch (report) {
    case Report::SatisFisi:
        file = "Satis_Fisi.fr3";
        break;
    case Report::KasaGelir:
        file = "Kasa/Rp1.fr3";
        break;
    case Report::KasaGider:
        file = "Kasa/Rp2.fr3";
        break;
    case Report::KasaHareket:
        file = "Kasa/Rp3.fr3";
        break;
    case Report::KasaDefteri:
        file = "Kasa/Rp301.fr3";
        break;
    case Report::GunlukSatis:
        file = "Rp1.fr3";
        break;
    case Report::DetayliGunlukSatis:
        file = "RpHS2.fr3";
        break;
    }
    return core::ProgramPaths::reportDir() + QString::fromLatin1(file);
}

QString TFrm_DataModule_Rapor::labelPath(int templateNumber)
{
    // Example: template 3 gives reportDir followed by Barkod/3.fr3.
    return core::ProgramPaths::reportDir() + QStringLiteral("Barkod/") +
           QString::number(templateNumber) + QStringLiteral(".fr3");
}

bool TFrm_DataModule_Rapor::load(const QString& path, QString* error)
{
    report::LoadError loadError;
    if (frxReport1.load(path, &loadError))
        return true;
    // error may be null when the caller needs only the result.
    if (error)
        *error = loadError.toString();
    return false;
}

bool TFrm_DataModule_Rapor::showReport(QWidget* parent, const QString& path)
{
    QString error;
    if (!load(path, &error)) {
        ui::Prompts::error(parent, QStringLiteral("Hata"),
                           QStringLiteral("Rapor dosyası okunamadı:\n%1").arg(error));
        return false;
    }
    // Without a preview callback the report is loaded but not shown, and false is returned.
    if (!m_preview)
        return false;
    return m_preview(parent, frxReport1);
}

void TFrm_DataModule_Rapor::setPeriodSource(PeriodSource source, const QObject* owner)
{
    // The previous watch is ended first, so the destruction of an old owner cannot clear the new
    // source.
    QObject::disconnect(m_periodOwnerWatch);
    m_period = std::move(source);
    // An empty source keeps no owner, and then nothing is watched.
    m_periodOwner = m_period ? owner : nullptr;
    if (m_periodOwner)
        m_periodOwnerWatch = connect(m_periodOwner, &QObject::destroyed, this, [this] {
            m_period = nullptr;
            m_periodOwner = nullptr;
        });
}

std::optional<QVariant> TFrm_DataModule_Rapor::frxReport1GetValue(const QString& varName) const
{
    // Names match in any letter case; ftarih and etarih are the fields the period callback is
    // asked for.
    if (varName.compare(QLatin1String("Ilk_Tarih"), Qt::CaseInsensitive) == 0)
        return periodDate(QStringLiteral("ftarih"));
    if (varName.compare(QLatin1String("Son_Tarih"), Qt::CaseInsensitive) == 0)
        return periodDate(QStringLiteral("etarih"));
    // nullopt means the variable is not one of these two, unlike the null QVariant for a known
    // variable with no date.
    return std::nullopt;
}

QVariant TFrm_DataModule_Rapor::periodDate(const QString& field) const
{
    if (!m_period)
        return QVariant();
    const QVariant v = m_period(field);
    // No source, a null answer and an invalid answer all give a null QVariant.
    if (v.isNull() || !v.isValid())
        return QVariant();
    // A date-time is cut to its date, dropping the time of day.
    if (v.metaType() == QMetaType::fromType<QDateTime>())
        return v.toDateTime().date();
    // Other types go through toDate; a value that does not convert gives an invalid date and so a
    // null QVariant.
    const QDate date = v.toDate();
    return date.isValid() ? QVariant(date) : QVariant();
}

} // namespace data
