#pragma once

#include "core/Decimal.h"

#include <QDate>
#include <QList>
#include <QWidget>

namespace reports {

// A bar chart of a period's days: for each day a bar of what was sold
// ("Satış") beside a bar of what was taken back ("İade"), on one scale with
// its amounts at the left. Painted here, so the program needs no chart
// library; people see at a glance what the lists under it say in figures.
class DailyChart : public QWidget
{
    Q_OBJECT
public:
    struct Day
    {
        QDate date;
        core::Decimal sales;
        core::Decimal returns;
    };

    explicit DailyChart(QWidget* parent = nullptr);

    void setDays(const QList<Day>& days);
    const QList<Day>& days() const { return m_days; }

    // The top of the scale for the largest amount: 1, 2, 2.5 or 5 times a
    // power of ten, at least the amount.
    static double scaleTop(double largest);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QList<Day> m_days;
};

} // namespace reports
