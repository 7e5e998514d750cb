#pragma once

#include <QElapsedTimer>
#include <QString>
#include <memory>

class QProgressDialog;
class QWidget;

namespace report_ui {

// Progress of a long piece of work done on the user-interface thread (the
// preview's laying out, exporting and printing) with a cancel button "İptal".
// The dialog appears only when the work takes longer than the delay; until then
// no events are processed, so nothing else can run in between. Once it shows it
// is application modal and events are processed a few times a second.
class ProgressGate
{
public:
    static constexpr int DefaultDelay = 500; // milliseconds

    ProgressGate(QWidget* parent, const QString& label, int delayMs = DefaultDelay);
    ~ProgressGate();
    ProgressGate(const ProgressGate&) = delete;
    ProgressGate& operator=(const ProgressGate&) = delete;

    // Reports how far the work is (maximum 0: unknown). Returns false once
    // the user has cancelled.
    bool update(int value, int maximum, const QString& label = {});
    bool cancelled() const { return m_cancelled; }
    // The dialog, once shown (for tests).
    QProgressDialog* dialog() const;

private:
    QWidget* m_parent;
    QString m_label;
    int m_delay;
    QElapsedTimer m_started;
    QElapsedTimer m_pumped;
    std::unique_ptr<QProgressDialog> m_dialog;
    bool m_cancelled = false;
};

} // namespace report_ui
