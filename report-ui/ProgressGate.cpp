/*
 * Times the work from construction. update returns true without showing anything until the delay
 * has passed, then creates the application-modal dialog once. After that it refreshes the dialog
 * and processes events at most every 100 ms, and the dialog's cancel signal sets a flag that every
 * later update answers with false.
 */
#include "report-ui/ProgressGate.h"

#include <QCoreApplication>
#include <QProgressDialog>

namespace report_ui {

ProgressGate::ProgressGate(QWidget* parent, const QString& label, int delayMs)
    : m_parent(parent), m_label(label), m_delay(delayMs)
{
    m_started.start();
}

ProgressGate::~ProgressGate() = default;

QProgressDialog* ProgressGate::dialog() const
{
    return m_dialog.get();
}

bool ProgressGate::update(int value, int maximum, const QString& label)
{
    if (m_cancelled)
        return false;
    if (!m_dialog) {
        if (m_started.elapsed() < m_delay)
            return true;
        m_dialog =
            std::make_unique<QProgressDialog>(m_label, QStringLiteral("İptal"), 0, 0, m_parent);
        m_dialog->setObjectName(QStringLiteral("progress"));
        m_dialog->setWindowTitle(QStringLiteral("Lütfen Bekleyin"));
        m_dialog->setWindowModality(Qt::ApplicationModal);
        m_dialog->setAutoClose(false);
        m_dialog->setAutoReset(false);
        m_dialog->setMinimumDuration(0);
        QObject::connect(m_dialog.get(), &QProgressDialog::canceled,
                         [this] { m_cancelled = true; });
        m_dialog->show();
        m_pumped.invalidate();
    }
    // m_pumped is invalidated when the dialog appears, so the first update after that always
    // refreshes.
    if (m_pumped.isValid() && m_pumped.elapsed() < 100)
        return !m_cancelled;
    m_pumped.start();
    m_dialog->setMaximum(std::max(0, maximum));
    // A maximum of 0 gives the dialog a range of 0 to 0, which shows it as busy without a
    // percentage.
    m_dialog->setValue(maximum > 0 ? std::clamp(value, 0, maximum) : 0);
    if (!label.isEmpty())
        m_dialog->setLabelText(label);
    QCoreApplication::processEvents();
    return !m_cancelled;
}

} // namespace report_ui
