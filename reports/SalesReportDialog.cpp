/*
 * Builds the range-and-user dialog for the two sales reports and runs the chosen one. The
 * constructor builds the widgets, fills the user list from the company's shared users dataset and
 * then presets the range. runReport checks the typed dates, reads range(), opens the matching
 * query on the shop's dataset, binds it and the companies under the names the definition reads,
 * hands over the heading values and shows the report before accepting. Keys are handled in two
 * places: WindowKeys takes Enter per widget, and keyPressEvent swallows any other Enter and turns
 * Escape into reject.
 */
#include "reports/SalesReportDialog.h"

#include "core/Clock.h"
#include "data/DataModules.h"
#include "report-ui/ReportRunner.h"
#include "ui/Caption.h"
#include "ui/CommandButton.h"
#include "ui/DateBox.h"
#include "ui/Prompts.h"
#include "ui/WindowKeys.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace reports {

SalesReportDialog::SalesReportDialog(Report report, QWidget* parent)
    : QDialog(parent), m_report(report)
{
    setObjectName(report == Report::Daily ? QStringLiteral("dailySalesDialog")
                                          : QStringLiteral("dailySalesDetailDialog"));
    buildUi();
    // loadUsers must come after buildUi because it fills userBox, which buildUi creates; it leaves
    // no user chosen.
    loadUsers();
    // Today from midnight to the moment of opening: a sale rung up while
    // the dialog is open is not in it until the end is moved.
    const QDateTime now = core::Clock::now();
    // For example, opened at 14:35 the start is that day at 00:00 and the end is that day at
    // 14:35.
    startBox->setValue(QDateTime(now.date(), QTime(0, 0)));
    endBox->setValue(now);
    startBox->setFocus();
}

QWidget* SalesReportDialog::createDaily(QWidget* parent)
{
    return new SalesReportDialog(Report::Daily, parent);
}

QWidget* SalesReportDialog::createDetailed(QWidget* parent)
{
    return new SalesReportDialog(Report::Detailed, parent);
}

void SalesReportDialog::buildUi()
{
    setWindowTitle(m_report == Report::Daily ? QStringLiteral("Rapor İşlemi")
                                             : QStringLiteral("Raporlar"));
    // A close box only.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                   Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);

    startBox = new ui::DateBox(ui::DateBox::Kind::DateTime, this);
    startBox->setObjectName(QStringLiteral("startBox"));
    endBox = new ui::DateBox(ui::DateBox::Kind::DateTime, this);
    endBox->setObjectName(QStringLiteral("endBox"));
    // Delete does not clear the end box, so the end moment cannot be emptied from the keyboard.
    endBox->setDeleteClears(false);
    userBox = new QComboBox(this);
    userBox->setObjectName(QStringLiteral("userBox"));
    userBox->setMinimumWidth(220);

    auto* form = new QFormLayout;
    const std::pair<QString, QWidget*> rows[] = {{QStringLiteral("Başlangıç Tarihi :"), startBox},
                                                 {QStringLiteral("Bitiş Tarihi :"), endBox},
                                                 {QStringLiteral("Kullanıcı :"), userBox}};
    // Each caption is tied to its box through ui::caption, and the rows go top to bottom in the
    // order start, end, user.
    for (const auto& [caption, box] : rows)
        form->addRow(ui::caption(caption, box, this), box);

    reportButton = ui::commandButton(QStringLiteral("Raporla"), "reportButton", this);
    cancelButton = ui::commandButton(QStringLiteral("İptal"), "cancelButton", this);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(reportButton);
    buttons->addWidget(cancelButton);

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);
    // SetFixedSize holds the dialog at the layout's size hint, which matches the fixed-size window
    // hint above.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    // The chain runs down the form and then across the buttons; the Enter bindings below call
    // focusNextChild, so Enter walks this same chain.
    setTabOrder(startBox, endBox);
    setTabOrder(endBox, userBox);
    setTabOrder(userBox, reportButton);
    setTabOrder(reportButton, cancelButton);

    connect(reportButton, &QPushButton::clicked, this, &SalesReportDialog::runReport);
    connect(cancelButton, &QPushButton::clicked, this, &QDialog::reject);

    auto* keys = new ui::WindowKeys(this);
    // Enter moves on as Tab does; on a button it gives the button's command.
    for (int key : {Qt::Key_Return, Qt::Key_Enter}) {
        // The loop registers the same bindings for both Return and keypad Enter, so the two keys
        // behave alike on every widget.
        keys->on(
            key, [this] { focusNextChild(); }, startBox->editor);
        keys->on(
            key, [this] { focusNextChild(); }, endBox->editor);
        keys->on(
            key, [this] { focusNextChild(); }, userBox);
        keys->on(
            key, [this] { runReport(); }, reportButton);
        keys->on(
            key, [this] { reject(); }, cancelButton);
    }
    // Delete on the user box clears the choice; index -1 makes range() give an empty user, which
    // the query reads as every user.
    keys->on(
        Qt::Key_Delete, [this] { userBox->setCurrentIndex(-1); }, userBox);
}

void SalesReportDialog::keyPressEvent(QKeyEvent* event)
{
    // Escape closes, as "İptal" does; Enter is taken above.
    if (event->key() == Qt::Key_Escape) {
        reject();
        return;
    }
    // An Enter that reaches this point was not taken by a WindowKeys binding; swallowing it keeps
    // QDialog's default-button handling from acting on it and closing the dialog.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        return;
    QDialog::keyPressEvent(event);
}

void SalesReportDialog::loadUsers()
{
    // The logged-in user's row is the current one of the shared list and
    // stays so: the names are read by row, never by moving.
    db::Dataset& users = data::company().users;
    if (users.isActive()) {
        users.fetchAll();
        // If the ADI_SOYADI column is missing, its index is negative and the loop reads no rows,
        // which leaves the list empty.
        const int column = users.fieldIndex(QStringLiteral("ADI_SOYADI"));
        for (int row = 0; column >= 0 && row < users.recordCount(); ++row) {
            const QString name = users.valueAt(row, column).toString();
            // Empty names and repeated names are skipped, so two users with the same full name
            // share one entry.
            if (!name.isEmpty() && userBox->findText(name, Qt::MatchExactly) < 0)
                userBox->addItem(name);
        }
    }
    // After filling, no entry is selected, so a fresh dialog reports over every user.
    userBox->setCurrentIndex(-1);
}

SalesReportQuery::Range SalesReportDialog::range() const
{
    SalesReportQuery::Range r;
    r.from = startBox->dateTime();
    r.to = endBox->dateTime();
    // Only a selected entry counts. With none, the user is empty, and SalesReportQuery then leaves
    // out the user condition.
    r.user = userBox->currentIndex() >= 0 ? userBox->currentText() : QString();
    return r;
}

void SalesReportDialog::runReport()
{
    // A day typed in part or one that does not exist is not taken for an
    // empty box: the person corrects it, nothing is lost.
    if (!startBox->checkTyped(QStringLiteral("Başlangıç Tarihi")) ||
        !endBox->checkTyped(QStringLiteral("Bitiş Tarihi")))
        return;
    const SalesReportQuery::Range r = range();
    // Once checkTyped has passed, an invalid moment means a box was left empty; the dialog then
    // closes without querying or printing.
    if (!r.from.isValid() || !r.to.isValid()) {
        accept();
        return;
    }
    data::ShopData& shop = data::shop();
    data::ReportCenter& center = data::reports();
    shop.listTransaction.start(); // nothing happens when it runs already
    // Each report fills its own dataset and binds it under the names its definition reads:
    // Fr_Rapor and Fr_Firma for the daily report, R1 and F1 for the detailed one.
    if (m_report == Report::Daily) {
        SalesReportQuery::openDaily(shop.reportRows, r);
        center.bind(QStringLiteral("Fr_Rapor"), shop.reportRows);
        center.bind(QStringLiteral("Fr_Firma"), data::company().companies);
    } else {
        SalesReportQuery::openDetail(shop.reportDetailRows, r);
        center.bind(QStringLiteral("R1"), shop.reportDetailRows);
        center.bind(QStringLiteral("F1"), data::company().companies);
    }
    // handTo clears the center's earlier values before it sets the range and the user, so heading
    // values from a previous run do not carry over. It runs before showReport so the definition
    // sees them.
    SalesReportQuery::handTo(center, r);
    report_ui::ReportRunner::showReport(
        this, center,
        data::ReportCenter::reportPath(m_report == Report::Daily
                                           ? data::ReportCenter::Report::DailySales
                                           : data::ReportCenter::Report::DailySalesDetail));
    // The dialog closes as accepted once the report has been handed to the runner.
    accept();
}

} // namespace reports
