#pragma once

#include "report-ui/DesignSelection.h"

#include <QScrollArea>
#include <functional>

class QFormLayout;
class QLabel;

namespace report_ui {

class DesignDocument;

// How the property panel reads and writes one property of a definition.
template <typename T> struct PropertyAccess
{
    std::function<T(const report::Definition&)> get;
    std::function<void(report::Definition&, T)> set;
};

// The designer's property panel: the properties of the selected object,
// of the selected band (with its data band or group), or of the page when
// nothing is selected. Each edit is one document change, made when the
// user is done with the field (Enter, leaving it, a click); an edit the
// definition cannot take is turned down and the field shows the old value.
// Each field's caption is its label's text and the label is the field's
// buddy, so that screen readers call the field by its caption.
class PropertyPanel : public QScrollArea
{
    Q_OBJECT

public:
    explicit PropertyPanel(DesignDocument* document, QWidget* parent = nullptr);

    // The dataset names the data band's dataset box offers.
    void setDatasets(const QStringList& names);
    // The editor of a property by its object name ("prop_x", "prop_text",
    // "prop_height" ...).
    QWidget* editor(const QString& name) const;
    QString heading() const;

signals:
    void editRefused(const QString& message);

private:
    template <typename T> using Prop = PropertyAccess<T>;

    void onSelectionChanged();
    void onChanged();
    void rebuild();
    void reload();
    bool shownStillExists() const;
    void apply(const QString& label, const std::function<void(report::Definition&)>& edit);

    void buildPage();
    void buildBand(const BandRef& band);
    void buildObject(const ObjectRef& object);

    void addLength(const QString& name, const QString& label, Prop<int> prop, double minMm = 0,
                   double maxMm = 5000);
    void addInteger(const QString& name, const QString& label, Prop<int> prop, int min, int max);
    void addPoints(const QString& name, const QString& label, Prop<double> prop);
    void addBool(const QString& name, const QString& label, Prop<bool> prop);
    void addChoice(const QString& name, const QString& label, const QStringList& texts,
                   Prop<int> prop);
    void addLine(const QString& name, const QString& label, Prop<QString> prop);
    void addMultiline(const QString& name, const QString& label, Prop<QString> prop);
    void addColor(const QString& name, const QString& label, Prop<QColor> prop, bool optional);
    void addFontFamily(const QString& name, const QString& label, Prop<QString> prop);
    void addDataset(const QString& name, const QString& label, Prop<QString> prop);

    DesignDocument* m_document;
    QWidget* m_form = nullptr;
    QFormLayout* m_layout = nullptr;
    QLabel* m_heading = nullptr;
    std::vector<std::function<void()>> m_loaders;
    DesignSelection m_shown;
    QStringList m_datasets;
};

} // namespace report_ui
