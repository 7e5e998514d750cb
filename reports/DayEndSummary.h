#pragma once

#include "db/Dataset.h"

#include <QDialog>

class QPushButton;

namespace ui {
class DateBox;
class GridView;
} // namespace ui

namespace reports {

class DailyChart;

// "Gün Sonu Özet Rapor": what the sale screen sold and took back over a
// range of days, on the left per user and day, on the right per day for
// everyone, each list with its totals, and under them a chart of the days.
// Opened modally from the ribbon's "Rapor" menu, already filled for today.
// It only shows: nothing here prints, exports or edits.
//
// With a day box empty "Sorgula" sums every day; a first day after the last
// gives empty lists with zero totals.
class DayEndSummary : public QDialog
{
    Q_OBJECT
public:
    explicit DayEndSummary(QWidget* parent = nullptr);
    ~DayEndSummary() override;

    static QWidget* create(QWidget* parent);

    // "Sorgula": reads both lists and the chart again for the boxes' days.
    void query();

    db::Dataset perUserRows;
    db::Dataset perDayRows;

    ui::DateBox* firstDayBox;
    ui::DateBox* lastDayBox;
    QPushButton* queryButton;
    QPushButton* closeButton;
    ui::GridView* perUserGrid;
    ui::GridView* perDayGrid;
    DailyChart* chart;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildUi();
    void fillChart();
};

} // namespace reports
