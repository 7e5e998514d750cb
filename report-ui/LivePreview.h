#pragma once

#include "report/DisplayList.h"
#include "report/Engine.h"

#include <QTimer>
#include <QWidget>

class QLabel;
class QScrollArea;
class QSpinBox;

namespace report_ui {

class PageView;

// The designer's live preview: lays the definition out with the bound data
// a moment after the last change (only while it is visible) and shows the
// pages fitted to its width. It works on its own copy of the engine, whose
// datasets show at most MaxRows rows each so that it stays quick.
class LivePreview : public QWidget
{
    Q_OBJECT

public:
    static constexpr int MaxRows = 200;
    static constexpr int Delay = 400; // milliseconds after the last change

    explicit LivePreview(const report::Engine& engine, QWidget* parent = nullptr);

    // Lays `definition` out after the delay (or when next shown).
    void schedule(const report::Definition& definition);
    // Lays out a scheduled definition now.
    void refresh();
    bool isPending() const { return m_pending; }

    const report::DisplayList& list() const { return m_list; }
    int layoutCount() const { return m_layouts; }
    QString status() const;
    PageView* pageView() const { return m_view; }

signals:
    void updated();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void fit();
    void showPage(int page);

    report::Engine m_engine;
    report::Definition m_definition;
    report::DisplayList m_list;
    bool m_pending = false;
    bool m_truncated = false;
    int m_layouts = 0;
    QTimer m_timer;
    QScrollArea* m_scroll;
    PageView* m_view;
    QSpinBox* m_page;
    QLabel* m_status;
};

} // namespace report_ui
