#pragma once

#include "reports/SalesReportQuery.h"

#include <QDialog>

class QComboBox;
class QPushButton;

namespace ui {
class DateBox;
}

namespace reports {

// The two small dialogs of the ribbon's "Rapor" menu that ask for a range
// of moments and, optionally, a user, and then print a sales report:
//   Daily     "Rapor İşlemi": one row per day with cost, turnover and
//             returns of the sale screen's lines (Rapor/Rp1.fr3);
//   Detailed  "Raporlar": every movement line of the range with its
//             product (Rapor/RpHS2.fr3).
// Both open on today from midnight to the moment of opening. "Raporla"
// prints and closes; with either box empty it closes without a report.
// Enter moves on as Tab does; Escape and Enter never close it by
// themselves.
class SalesReportDialog : public QDialog
{
    Q_OBJECT
public:
    enum class Report
    {
        Daily,
        Detailed
    };

    explicit SalesReportDialog(Report report, QWidget* parent = nullptr);

    // The ribbon's factories.
    static QWidget* createDaily(QWidget* parent);
    static QWidget* createDetailed(QWidget* parent);

    Report report() const { return m_report; }
    // What the boxes say now (the user empty for every user).
    SalesReportQuery::Range range() const;

    // "Raporla": reads the rows, hands them to the report and closes.
    void runReport();

    ui::DateBox* startBox;
    ui::DateBox* endBox;
    QComboBox* userBox;
    QPushButton* reportButton;
    QPushButton* cancelButton;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildUi();
    void loadUsers();

    Report m_report;
};

} // namespace reports
