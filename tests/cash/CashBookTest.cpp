// The cash book and its entry dialog, driven as a person would, on a fresh
// installation with the cash lines of CashFixture.h. The clock stands at
// Friday 15.03.2024 (TillFixture), so "today" is the day of B-3 and B-4.

#include "cash/CashBook.h"

#include "app/SaleScreenWiring.h"
#include "cash/CashEntryDialog.h"
#include "data/DataModules.h"
#include "data/SaleBooking.h"
#include "report/PdfExporter.h"
#include "sale/CommandRibbon.h"
#include "sale/SaleScreen.h"
#include "sheet/SheetReader.h"
#include "tests/cash/CashFixture.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/Modal.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/TillFixture.h"
#include "tests/support/WindowInput.h"
#include "ui/DateBox.h"
#include "ui/GridView.h"
#include "ui/NumberEdit.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

using cash::CashBook;
using cash::CashEntryDialog;
using Database = TillFixture::Database;
using Span = data::CashPeriod::Span;

Q_DECLARE_METATYPE(data::CashPeriod::Span)

namespace {

// The document numbers a list shows, in its order.
QStringList documents(ui::GridView* grid)
{
    QStringList out;
    for (int r = 0; r < grid->rowCount(); ++r)
        out << grid->text(r, QStringLiteral("EVRAK_NO"));
    return out;
}

QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A text with its runs of blanks made one, so that columns read as words.
QString squeezed(const QString& text)
{
    return text.simplified();
}

} // namespace

// Each private slot is one Qt Test case, run between init() and cleanup(). A case first calls
// start(), which logs in and opens the sale screen, and then open(), which builds the cash book on
// that screen. Most cases do not open their own windows or answer their own questions: the cash
// book's commands open modal dialogs through withModal/withEntry, and the prompt recorder catches
// the message boxes.
class CashBookTest : public QObject
{
    Q_OBJECT

private:
    // A fresh shop per case, holding the Data database the cash book reads and the sale screen the
    // book is built on.
    std::unique_ptr<TillFixture> till;
    // Catches each message box and file dialog. A case sets its answers beforehand, for example
    // answerQuestion(yes) before a delete, and reads count(), last().title and last().text
    // afterwards.
    std::unique_ptr<testsupport::PromptRecorder> prompts;
    // Holds rapor.pdf for the preview handler and any exported sheet; it is removed with the case.
    std::unique_ptr<QTemporaryDir> dir;
    // Reset first in cleanup(), while the sale screen it was built on still exists.
    std::unique_ptr<CashBook> book;
    // What the last report's preview was given, as PDF text.
    QString printed;
    // Counts calls of the preview handler, including calls whose layout fails, so a case can tell
    // whether a print reached the preview at all (0 for an empty list, 1 for the cash book).
    int previews = 0;

    // start() must come before open(): it logs in as `user`, replaces the report preview with a
    // handler that turns each prepared report into PDF text, and only then opens the sale screen.
    void start(const QString& user = QStringLiteral("admin"))
    {
        till->login(user);
        // Instead of showing a preview window, the handler lays the report out, writes it to
        // rapor.pdf and keeps its text in `printed`. Each print overwrites both the file and
        // `printed`, so a check reads only the latest report.
        data::reports().setPreviewHandler([this](report::Engine& engine) {
            ++previews;
            // A layout error or a write error leaves "HATA: " and the message in `printed` and
            // returns false. The contains() checks then fail and print that message as their
            // reason.
            const report::LayoutResult r = engine.prepare();
            if (!r.ok()) {
                printed = QStringLiteral("HATA: ") + r.error;
                return false;
            }
            const QString path = dir->filePath(QStringLiteral("rapor.pdf"));
            QString error;
            if (!report::PdfExporter::write(r.list, path, &error)) {
                printed = QStringLiteral("HATA: ") + error;
                return false;
            }
            printed = pdfText(path);
            return true;
        });
        till->openSaleScreen();
    }
    // Builds a new cash book on the sale screen, shows it without a modal loop and makes it the
    // active window, so QTest's clicks and keys reach it. Assigning to `book` deletes any earlier
    // book.
    CashBook& open()
    {
        book = std::make_unique<CashBook>(&till->screen());
        book->show();
        QApplication::setActiveWindow(book.get());
        return *book;
    }
    // Pages are indexed by the Tab value, so IncomeTab, ExpenseTab and MovementsTab pick the same
    // page as showTab() does.
    ui::GridView* grid(CashBook::Tab tab) { return book->pages[size_t(tab)].grid; }
    QVariant scalar(const QString& sql) { return till->scalar(Database::Data, sql); }
    // Reads kasa_hareket directly instead of the grid, so a case sees what was committed. Each row
    // becomes its twelve columns, written by cashfixture::plain and joined with '|', in id order.
    // No row gives an empty list. Example: "15.03.2024|B-3|2|75.1||VANTIRO|1|||||" is the date,
    // the document, 2 in the place column, an income of 75.1, no expense, the description, 1 in
    // the kind column, and five empty stamp and note columns.
    QStringList committedLine(const QString& document)
    {
        const auto rows = till->inst.rows(
            Database::Data,
            QStringLiteral("select tarih, evrak_no, islem_yeri, gelir, gider, aciklama, "
                           "gelir_gider, giris_user, giris_tarih, guncEleme_user, "
                           "guncelleme_tarih, notlar from kasa_hareket where evrak_no = :E "
                           "order by id"),
            {{QStringLiteral("E"), document}});
        QStringList out;
        for (const QVariantList& row : rows) {
            QStringList cells;
            for (const QVariant& v : row)
                cells << cashfixture::plain(v);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
    // The stamps written on save are compared against this name of the logged-in user, not against
    // the login ("admin", "kasa").
    QString userName() { return data::company().userFullName(); }
    // "Güncelle", "Kopyala", "İncele" or "Kayıt Ekle" on the tab in front,
    // with the dialog handed to `inDialog`.
    bool withEntry(const std::function<void()>& command,
                   const std::function<void(CashEntryDialog*)>& inDialog)
    {
        // The dialog is waited on until it is active so that focus checks inside `inDialog` hold.
        // A failed QVERIFY here only leaves the lambda, but it still fails the case. The result is
        // what withModal returns; missingLine reads false as "no dialog opened".
        return withModal(command, [&](QWidget* w) {
            auto* dialog = qobject_cast<CashEntryDialog*>(w);
            QVERIFY(dialog);
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            inDialog(dialog);
        });
    }
    // Puts the list's cursor on the line with this document number.
    void choose(CashBook::Tab tab, const QString& document)
    {
        // The row is looked up in the grid's current order, so it follows the tab's sort and any
        // filter. A missing document fails the case and names the document. The current row is the
        // line that Güncelle, Kopyala, İncele and Sil act on.
        ui::GridView* g = grid(tab);
        const int row = documents(g).indexOf(document);
        QVERIFY2(row >= 0, qPrintable(document));
        g->setCurrentRow(row);
    }

private slots:
    // Every case starts on a fresh shop with the same cash lines. That keeps counts such as the
    // seven rows of kasa_hareket, and ids such as 5 for B-3, the same from case to case.
    void init()
    {
        till = std::make_unique<TillFixture>(TillFixture::Shop::Fresh);
        QVERIFY2(till->isValid(), qPrintable(till->error()));
        cashfixture::addLines(till->inst);
        prompts = std::make_unique<testsupport::PromptRecorder>();
        dir = std::make_unique<QTemporaryDir>();
        // The preview handler is only installed again by start(), so the values left by the last
        // case are cleared here.
        printed.clear();
        previews = 0;
    }
    void cleanup()
    {
        // Torn down in reverse order of dependence: the book before the sale screen's owner, and
        // the temporary directory last.
        book.reset();
        prompts.reset();
        till.reset();
        dir.reset();
    }

    // Opening shows today's income lines; every tab opens on today.
    void opensOnTodaysIncome()
    {
        start();
        CashBook& b = open();
        QCOMPARE(b.windowTitle(), QStringLiteral("Kasa Takip"));
        QCOMPARE(b.currentTab(), int(CashBook::IncomeTab));
        QCOMPARE(documents(grid(CashBook::IncomeTab)), QStringList{"B-3"});
        // The period is shared, so each of the three pages opens on 15.03.2024 for both bounds.
        for (const CashBook::Page& p : b.pages) {
            QCOMPARE(p.startBox->editor->text(), QStringLiteral("15.03.2024"));
            QCOMPARE(p.endBox->editor->text(), QStringLiteral("15.03.2024"));
        }
        QCOMPARE(b.tabs->tabText(0), QStringLiteral("Kasa Gelir"));
        QCOMPARE(b.tabs->tabText(1), QStringLiteral("Kasa Gider"));
        QCOMPARE(b.tabs->tabText(2), QStringLiteral("Kasa Hareketleri"));
    }

    // The button column is the Span value cast to int, and periodButtons() uses it directly as the
    // index of the page's button.
    void periodButtons_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<int>("button");
        QTest::addColumn<QStringList>("rows");
        const int income = CashBook::IncomeTab, expense = CashBook::ExpenseTab,
                  moves = CashBook::MovementsTab;
        // Income and expense newest first; the movements in booking order,
        // opened with the balance carried over (the opening line has no
        // document number).
        QTest::newRow("income, day") << income << int(Span::Day) << QStringList{"B-3"};
        // Week gives the same row as day, since 10.03.2024 (B-2's date) falls before this week and
        // B-3 is the only income in it.
        QTest::newRow("income, week") << income << int(Span::Week) << QStringList{"B-3"};
        QTest::newRow("income, month") << income << int(Span::Month) << QStringList{"B-3", "B-1"};
        // C-1 is not today's line (the day shows only B-3) and is not in March (the month lacks
        // it). Yet it sorts before B-3 newest first, so it lies later in the year: the year span
        // reaches past today.
        QTest::newRow("income, year")
            << income << int(Span::Year) << QStringList{"C-1", "B-3", "B-1"};
        // A-1 only appears with All, so it lies before this year.
        QTest::newRow("income, all")
            << income << int(Span::All) << QStringList{"C-1", "B-3", "B-1", "A-1"};
        // 10.03.2024 is the Sunday before this week.
        QTest::newRow("expense, day") << expense << int(Span::Day) << QStringList{"B-4"};
        QTest::newRow("expense, week") << expense << int(Span::Week) << QStringList{"B-4"};
        QTest::newRow("expense, month") << expense << int(Span::Month) << QStringList{"B-4", "B-2"};
        QTest::newRow("expense, year")
            << expense << int(Span::Year) << QStringList{"B-4", "B-2", "A-2"};
        // The empty first entry is the opening line; the day's own lines follow in booking order.
        QTest::newRow("movements, day") << moves << int(Span::Day) << QStringList{"", "B-3", "B-4"};
        QTest::newRow("movements, week")
            << moves << int(Span::Week) << QStringList{"", "B-3", "B-4"};
        QTest::newRow("movements, month")
            << moves << int(Span::Month) << QStringList{"", "B-1", "B-2", "B-3", "B-4"};
        // With All there is no opening line, and every fixture line appears in booking order.
        QTest::newRow("movements, all")
            << moves << int(Span::All)
            << QStringList{"A-1", "A-2", "B-1", "B-2", "B-3", "B-4", "C-1"};
    }
    void periodButtons()
    {
        QFETCH(int, tab);
        QFETCH(int, button);
        QFETCH(QStringList, rows);
        start();
        CashBook& b = open();
        b.showTab(CashBook::Tab(tab));
        // Clicked on the page in front after showTab(), so the re-read lands in that tab's grid.
        QTest::mouseClick(b.pages[size_t(tab)].periodButtons[size_t(button)], Qt::LeftButton);
        QCOMPARE(documents(grid(CashBook::Tab(tab))), rows);
    }

    // A typed day reads nothing by itself; "Devirli Göster" then reads the
    // movements for it. Lines before, inside and after the period.
    void typedDateAndCarriedOver()
    {
        start();
        CashBook& b = open();
        b.showTab(CashBook::MovementsTab);
        // Carrying over is on from the start, which is why the default movements list opens with
        // the empty-document opening line.
        QVERIFY(b.carriedBox->isChecked());
        ui::GridView* g = grid(CashBook::MovementsTab);
        QCOMPARE(documents(g), (QStringList{"", "B-3", "B-4"}));

        // Eight digits make a full day; the box shows it as 01.03.2024. Typing alone triggers no
        // read, so the list still shows today.
        testsupport::typeInto(b.pages[CashBook::MovementsTab].startBox->editor,
                              QStringLiteral("01032024"));
        QCOMPARE(documents(g), (QStringList{"", "B-3", "B-4"}));
        // The other tabs show the same period.
        QCOMPARE(b.pages[CashBook::IncomeTab].startBox->editor->text(),
                 QStringLiteral("01.03.2024"));

        // Toggling the box re-reads with the typed start, and now without the opening line.
        QTest::mouseClick(b.carriedBox, Qt::LeftButton);
        QVERIFY(!b.period().carried);
        QCOMPARE(documents(g), (QStringList{"B-1", "B-2", "B-3", "B-4"}));
        // The balances run over the whole book either way.
        QCOMPARE(g->text(3, QStringLiteral("BAKIYE")).trimmed(), QStringLiteral("1.134,35"));

        QTest::mouseClick(b.carriedBox, Qt::LeftButton);
        // Back on, the opening line comes first again. It is labelled DEVİR and carries 379,75,
        // which is A-1's 500,00 less A-2's 120,25.
        QCOMPARE(documents(g), (QStringList{"", "B-1", "B-2", "B-3", "B-4"}));
        QCOMPARE(g->text(0, QStringLiteral("ACIKLAMA")), QStringLiteral("DEVİR"));
        QCOMPARE(g->text(0, QStringLiteral("BAKIYE")).trimmed(), QStringLiteral("379,75"));
        // The grid shows place and kind as text: Kasa for B-2; Vantiro and GELİR for B-3.
        QCOMPARE(g->text(2, QStringLiteral("ISLEM_YERI")), QStringLiteral("Kasa"));
        QCOMPARE(g->text(3, QStringLiteral("ISLEM_YERI")), QStringLiteral("Vantiro"));
        QCOMPARE(g->text(3, QStringLiteral("GELIR_GIDER")), QStringLiteral("GELİR"));

        // A day half typed is pointed out, and nothing is read.
        testsupport::typeInto(b.pages[CashBook::MovementsTab].endBox->editor,
                              QStringLiteral("3103"));
        // The toggle would re-read, but the half-typed end stops it: one Uyarı prompt is raised
        // and the rows stay as they were.
        QTest::mouseClick(b.carriedBox, Qt::LeftButton);
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().title, QStringLiteral("Uyarı"));
        QCOMPARE(documents(g), (QStringList{"", "B-1", "B-2", "B-3", "B-4"}));
    }

    // Under "Bakiye" the income less the expense of the lines the filter
    // lets through, whatever the balance column shows.
    void footerBalanceFollowsTheFilter()
    {
        start();
        CashBook& b = open();
        b.showTab(CashBook::MovementsTab);
        b.choosePeriod(Span::All);
        ui::GridView* g = grid(CashBook::MovementsTab);
        auto balance = [g] {
            // Events are processed first so that the footer reflects the latest read or filter
            // before it is taken.
            QCoreApplication::processEvents();
            return g->footerValue(QStringLiteral("BAKIYE"))
                .value<core::Decimal>()
                .normalized()
                .toString();
        };
        // Over all lines: 500,00 + 1.000,00 + 75,10 + 60,00 (C-1) − 120,25 − 300,50 − 20,00 =
        // 1.194,35. normalized() drops trailing zeros, hence "754.6" below.
        QCOMPARE(balance(), QStringLiteral("1194.35"));
        // A lower-case "b" still keeps the B- documents and drops the opening line, whose document
        // number is empty.
        g->setFilterText(QStringLiteral("EVRAK_NO"), QStringLiteral("b"));
        QCOMPARE(documents(g), (QStringList{"B-1", "B-2", "B-3", "B-4"}));
        // Only the filtered lines count: 1.000,00 + 75,10 − 300,50 − 20,00 = 754,60, while the
        // balance column of B-4 still reads 1.134,35.
        QCOMPARE(balance(), QStringLiteral("754.6"));
        QCOMPARE(g->footerText(QStringLiteral("TARIH")).trimmed(), QStringLiteral("Satır : 4"));
        // The re-read keeps the filter on the movements.
        b.choosePeriod(Span::Year);
        // The year adds A-2 and C-1 to the read, but the kept "b" filter hides them again.
        QCOMPARE(documents(g), (QStringList{"B-1", "B-2", "B-3", "B-4"}));
        // "Kayıt Ara" clears it and waits in the document number's filter.
        b.searchRecord();
        // The year's six lines and the opening line.
        QCOMPARE(documents(g).size(), 7);
        QCOMPARE(QApplication::focusWidget(), g->filterEditor(QStringLiteral("EVRAK_NO")));
    }

    // A new line: saved with the entered stamp and listed; dropped, it
    // leaves nothing. A cashier may do it: the cash book checks no right.
    void addLine_data()
    {
        QTest::addColumn<QString>("user");
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("save");
        // The three rows cover both tabs, a user other than admin, and a dialog dropped with
        // "İptal".
        QTest::newRow("income saved") << "admin" << int(CashBook::IncomeTab) << true;
        QTest::newRow("expense saved by a cashier") << "kasa" << int(CashBook::ExpenseTab) << true;
        QTest::newRow("income cancelled") << "admin" << int(CashBook::IncomeTab) << false;
    }
    void addLine()
    {
        QFETCH(QString, user);
        QFETCH(int, tab);
        QFETCH(bool, save);
        // The cashier login has to exist before start() can log it in.
        if (user != QStringLiteral("admin"))
            till->addUser(user, QStringLiteral("False"));
        start(user);
        CashBook& b = open();
        b.showTab(CashBook::Tab(tab));
        const bool expense = tab == CashBook::ExpenseTab;
        QVERIFY(withEntry([&] { QTest::mouseClick(b.page().addButton, Qt::LeftButton); },
                          [&](CashEntryDialog* d) {
                              QCOMPARE(d->windowTitle(), QStringLiteral("Gelir-Gider Girişi"));
                              // The dialog's kind follows the tab it was opened from: 1 on income
                              // and 2 on expense, the same numbers written to the kind column.
                              QCOMPARE(d->kind(), expense ? 2 : 1);
                              QCOMPARE(d->dateBox->editor->text(), QStringLiteral("15.03.2024"));
                              QCOMPARE(QApplication::focusWidget(), d->dateBox->editor);
                              // Enter moves on as Tab does.
                              QTest::keyClick(d->dateBox->editor, Qt::Key_Return);
                              QCOMPARE(QApplication::focusWidget(), d->documentBox);
                              testsupport::typeInto(d->documentBox, QStringLiteral("Y-1"));
                              // Typed with a decimal comma; it is committed as 42.5.
                              testsupport::typeInto(d->amountBox, QStringLiteral("42,5"));
                              // The description box takes text through insertPlainText, so it is
                              // focused first, as a typing user would do.
                              d->descriptionBox->setFocus();
                              d->descriptionBox->insertPlainText(QStringLiteral("Kırtasiye"));
                              QTest::mouseClick(save ? d->saveButton : d->cancelButton,
                                                Qt::LeftButton);
                          }));
        // Neither saving nor dropping the line raises any prompt.
        QVERIFY2(prompts->isEmpty(), qPrintable(prompts->last().text));
        if (!save) {
            QCOMPARE(committedLine(QStringLiteral("Y-1")), QStringList{});
            // Still the fixture's seven rows.
            QCOMPARE(scalar(QStringLiteral("select count(*) from kasa_hareket")).toInt(), 7);
            QCOMPARE(documents(grid(CashBook::Tab(tab))), QStringList{"B-3"});
            return;
        }
        const QString fullName = userName();
        // The amount goes to the income or the expense column by kind, and the other stays empty.
        // The place is 1. The entered stamp is the user's full name at the fixture clock, and the
        // change stamp and notes stay empty.
        QCOMPARE(committedLine(QStringLiteral("Y-1")),
                 QStringList{QStringLiteral("15.03.2024|Y-1|1|%1|%2|Kırtasiye|%3|%4|15.03.2024 "
                                            "14:30:05|||")
                                 .arg(expense ? QString() : QStringLiteral("42.5"),
                                      expense ? QStringLiteral("42.5") : QString())
                                 .arg(expense ? 2 : 1)
                                 .arg(fullName)});
        // The new line sorts first: it shares B-3's or B-4's date but was booked later.
        QCOMPARE(documents(grid(CashBook::Tab(tab))),
                 (QStringList{"Y-1", expense ? "B-4" : "B-3"}));
    }

    // A receipt date typed only in part is pointed out on "Kaydet", and the
    // dialog stays open with the line; Delete empties the box, and an empty
    // date is saved empty.
    void halfTypedDate()
    {
        start();
        CashBook& b = open();
        QVERIFY(withEntry([&] { b.addLine(); },
                          [&](CashEntryDialog* d) {
                              testsupport::typeInto(d->documentBox, QStringLiteral("Y-1"));
                              // Only day and month are typed, which leaves the receipt date
                              // incomplete.
                              testsupport::typeInto(d->dateBox->editor, QStringLiteral("1203"));
                              QTest::mouseClick(d->saveButton, Qt::LeftButton);
                              QCOMPARE(prompts->count(), 1);
                              QCOMPARE(prompts->last().title, QStringLiteral("Uyarı"));
                              // The warning leaves the dialog open and hands focus back to the
                              // date editor, where the user can finish the date or clear it.
                              QVERIFY(d->isVisible());
                              QCOMPARE(QApplication::focusWidget(), d->dateBox->editor);
                              QTest::keyClick(d->dateBox->editor, Qt::Key_Delete);
                              QVERIFY(d->dateBox->isEmpty());
                              QTest::mouseClick(d->saveButton, Qt::LeftButton);
                          }));
        // Still the one prompt: an empty date passes where a half date did not.
        QCOMPARE(prompts->count(), 1);
        const QStringList line = committedLine(QStringLiteral("Y-1"));
        QCOMPARE(line.size(), 1);
        // The empty date makes the committed line start with the separator.
        QVERIFY2(line.first().startsWith(QStringLiteral("|Y-1|1|")), qPrintable(line.first()));
    }

    // Two lines added in one dialog are committed by one "Kaydet"; only the
    // one in front when it is pressed is stamped.
    void twoLinesInOneDialog()
    {
        start();
        CashBook& b = open();
        QVERIFY(withEntry([&] { b.addLine(); },
                          [&](CashEntryDialog* d) {
                              testsupport::typeInto(d->documentBox, QStringLiteral("Y-1"));
                              // "Kayıt Ekle" inside the dialog starts a second line, clears the
                              // document box and focuses it.
                              QTest::mouseClick(d->addButton, Qt::LeftButton);
                              QCOMPARE(QApplication::focusWidget(), d->documentBox);
                              QCOMPARE(d->documentBox->text(), QString());
                              testsupport::typeInto(d->documentBox, QStringLiteral("Y-2"));
                              QTest::mouseClick(d->saveButton, Qt::LeftButton);
                          }));
        // Y-1 was left before "Kaydet" was pressed, so it carries no entered stamp; both lines
        // have no amount.
        QCOMPARE(committedLine(QStringLiteral("Y-1")),
                 QStringList{QStringLiteral("15.03.2024|Y-1|1||||1|||||")});
        QCOMPARE(
            committedLine(QStringLiteral("Y-2")),
            QStringList{
                QStringLiteral("15.03.2024|Y-2|1||||1|%1|15.03.2024 14:30:05|||").arg(userName())});
    }

    // A change keeps the entered stamp and adds the changed one; a copy is a
    // new line with every column of the copied one, a sale's origin
    // included, and its own entered stamp.
    void updateAndCopy()
    {
        // Row 5 is B-3 (missingLine deletes it to make B-3 vanish). It is given entered and
        // changed stamps and a note, so the case can tell copied columns from fresh ones.
        till->exec(Database::Data,
                   QStringLiteral("update kasa_hareket set giris_user = 'Kasiyer Ali', "
                                  "giris_tarih = '14.03.2024 18:00:00', guncEleme_user = "
                                  "'Müdür Veli', guncelleme_tarih = '14.03.2024 19:00:00', "
                                  "notlar = 'fiş 12' where id = 5"));
        start();
        CashBook& b = open();
        choose(CashBook::IncomeTab, QStringLiteral("B-3"));
        QVERIFY(withEntry([&] { b.copyLine(); },
                          [&](CashEntryDialog* d) {
                              // A copy opens as a new line filled from B-3, the note included.
                              QCOMPARE(d->mode(), CashEntryDialog::Mode::New);
                              QCOMPARE(d->documentBox->text(), QStringLiteral("B-3"));
                              QCOMPARE(d->notesBox->toPlainText(), QStringLiteral("fiş 12"));
                              testsupport::typeInto(d->documentBox, QStringLiteral("B-3K"));
                              QTest::mouseClick(d->saveButton, Qt::LeftButton);
                          }));
        // The copy keeps place 2, 75.1, VANTIRO, the kind and the change stamp and note of B-3,
        // while its entered stamp is the current user at the fixture clock.
        QCOMPARE(committedLine(QStringLiteral("B-3K")),
                 QStringList{QStringLiteral("15.03.2024|B-3K|2|75.1||VANTIRO|1|%1|15.03.2024 "
                                            "14:30:05|Müdür Veli|14.03.2024 19:00:00|fiş 12")
                                 .arg(userName())});
        // A new row: the eighth, after the fixture's seven.
        QCOMPARE(
            scalar(QStringLiteral("select id from kasa_hareket where evrak_no = 'B-3K'")).toInt(),
            8);

        // The copy re-read the list, so B-3 is chosen again.
        choose(CashBook::IncomeTab, QStringLiteral("B-3"));
        QVERIFY(withEntry([&] { b.updateLine(); },
                          [&](CashEntryDialog* d) {
                              QCOMPARE(d->mode(), CashEntryDialog::Mode::Update);
                              QCOMPARE(d->enteredByBox->text(), QStringLiteral("Kasiyer Ali"));
                              QCOMPARE(d->changedByBox->text(), QStringLiteral("Müdür Veli"));
                              testsupport::typeInto(d->amountBox, QStringLiteral("80"));
                              QTest::mouseClick(d->saveButton, Qt::LeftButton);
                          }));
        // The update keeps the entered stamp, replaces the change stamp with the current user at
        // the fixture clock and keeps the note.
        QCOMPARE(committedLine(QStringLiteral("B-3")),
                 QStringList{QStringLiteral("15.03.2024|B-3|2|80||VANTIRO|1|Kasiyer Ali|"
                                            "14.03.2024 18:00:00|%1|15.03.2024 14:30:05|fiş 12")
                                 .arg(userName())});
        // Today's income is now B-3 at 80 plus B-3K at 75,10 = 155,10.
        QCOMPARE(
            grid(CashBook::IncomeTab)->footerSum(QStringLiteral("GELIR")).normalized().toString(),
            QStringLiteral("155.1"));
    }

    // "İncele" shows the line and changes nothing; the editing dataset
    // takes changes again afterwards.
    void viewOnly()
    {
        start();
        CashBook& b = open();
        // B-3 is today's only income and already the current row, so no choose() is needed.
        QVERIFY(withEntry([&] { b.viewLine(); },
                          [&](CashEntryDialog* d) {
                              QCOMPARE(d->documentBox->text(), QStringLiteral("B-3"));
                              QVERIFY(d->documentBox->isReadOnly());
                              QVERIFY(d->amountBox->isReadOnly());
                              QVERIFY(d->descriptionBox->isReadOnly());
                              QVERIFY(!d->saveButton->isEnabled());
                              QVERIFY(!d->addButton->isEnabled());
                              // While the dialog views the line, the shared cash-lines dataset
                              // refuses edits; it takes changes again once the dialog closes.
                              QVERIFY(data::shop().cashLines.isReadOnly());
                              QTest::mouseClick(d->cancelButton, Qt::LeftButton);
                          }));
        QVERIFY(!data::shop().cashLines.isReadOnly());
        // B-3 is committed exactly as the fixture left it.
        QCOMPARE(committedLine(QStringLiteral("B-3")),
                 QStringList{QStringLiteral("15.03.2024|B-3|2|75.1||VANTIRO|1|||||")});
    }

    // Deleting asks first; a cashier may delete a sale's line.
    void deleteLine_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }
    void deleteLine()
    {
        QFETCH(bool, yes);
        till->addUser(QStringLiteral("kasa"), QStringLiteral("False"));
        start(QStringLiteral("kasa"));
        CashBook& b = open();
        // The month adds B-1, so a deleted B-3 leaves a visible list behind.
        b.choosePeriod(Span::Month);
        choose(CashBook::IncomeTab, QStringLiteral("B-3"));
        // The answer is set before the click; the recorder gives it to the question the delete
        // asks.
        prompts->answerQuestion(yes);
        QTest::mouseClick(b.page().deleteButton, Qt::LeftButton);
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().title, QStringLiteral("Uyarı"));
        QCOMPARE(prompts->last().text, QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"));
        QCOMPARE(committedLine(QStringLiteral("B-3")).size(), yes ? 0 : 1);
        // The list is re-read after a yes and left alone after a no.
        QCOMPARE(documents(grid(CashBook::IncomeTab)),
                 yes ? QStringList{"B-1"} : (QStringList{"B-3", "B-1"}));
    }

    // A line deleted at another till after the list was read: no dialog
    // opens, for any command that needs the line; an empty list says so too.
    void missingLine_data()
    {
        QTest::addColumn<int>("command");
        QTest::newRow("Güncelle") << 0;
        QTest::newRow("Kopyala") << 1;
        QTest::newRow("İncele") << 2;
    }
    void missingLine()
    {
        QFETCH(int, command);
        start();
        CashBook& b = open();
        // The row goes straight from the database, while the grid still shows B-3 as its current
        // line.
        till->exec(Database::Data, QStringLiteral("delete from kasa_hareket where id = 5"));
        const std::function<void()> commands[] = {[&] { b.updateLine(); }, [&] { b.copyLine(); },
                                                  [&] { b.viewLine(); }};
        // No modal opens for the command. One Bilgi prompt is raised instead, and nothing more is
        // deleted: six rows remain.
        QVERIFY(!withModal(commands[command], [](QWidget*) {}));
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().title, QStringLiteral("Bilgi"));
        QCOMPARE(prompts->last().text, QStringLiteral("Kayıt bulunamadı !"));
        QCOMPARE(scalar(QStringLiteral("select count(*) from kasa_hareket")).toInt(), 6);

        prompts->clear();
        // After a re-read the list is empty, and the same message is given for the empty list.
        b.choosePeriod(Span::Day);
        QCOMPARE(documents(grid(CashBook::IncomeTab)), QStringList{});
        QVERIFY(!withModal(commands[command], [](QWidget*) {}));
        QCOMPARE(prompts->last().text, QStringLiteral("Kayıt bulunamadı !"));
    }

    // The ribbon's "Kasa" opens the cash book modally, for every user.
    void fromTheRibbon()
    {
        till->addUser(QStringLiteral("kasa"), QStringLiteral("False"));
        start(QStringLiteral("kasa"));
        // Connects the ribbon's actions to their windows, so the "cashBook" action opens the cash
        // book.
        app::wireSaleScreen(till->screen());
        QAction* kasa = till->screen().ribbon()->action(QStringLiteral("cashBook"));
        QVERIFY(kasa && kasa->isEnabled());
        QVERIFY(withModal([&] { kasa->trigger(); },
                          [&](QWidget* w) {
                              auto* opened = qobject_cast<CashBook*>(w);
                              QVERIFY(opened);
                              // The book opened from the ribbon shows today's income on its first
                              // page, as open() does.
                              QCOMPARE(documents(opened->pages[0].grid), QStringList{"B-3"});
                              QTest::mouseClick(opened->closeButton, Qt::LeftButton);
                          }));
        QVERIFY(prompts->isEmpty());
        // Closing clears CashBook::instance.
        QVERIFY(!CashBook::instance);
    }

    // A sale and a return finished at the till are lines of the cash book
    // at once: income and expense of the day, from "Vantiro".
    void tillSalesShow()
    {
        start();
        data::SaleBooking booking(data::shop(), data::company());
        // A new receipt number is drawn before each booking.
        data::shop().nextReceiptNumber();
        // The booking with 2 lands on the income tab and the one with 1 on the expense tab, as the
        // lists below show.
        booking.book({2, QStringLiteral("000001"), *core::Decimal::parse(QStringLiteral("12.75"))});
        data::shop().nextReceiptNumber();
        booking.book({1, QStringLiteral("000002"), *core::Decimal::parse(QStringLiteral("5"))});
        CashBook& b = open();
        // The receipt numbers stand as document numbers, newest first.
        QCOMPARE(documents(grid(CashBook::IncomeTab)), (QStringList{"000001", "B-3"}));
        b.showTab(CashBook::ExpenseTab);
        QCOMPARE(documents(grid(CashBook::ExpenseTab)), (QStringList{"000002", "B-4"}));
        QCOMPARE(grid(CashBook::ExpenseTab)->text(0, QStringLiteral("ACIKLAMA")),
                 QStringLiteral("VANTIRO (İADE)"));
        b.showTab(CashBook::MovementsTab);
        ui::GridView* g = grid(CashBook::MovementsTab);
        // Till bookings follow the fixture lines of the day in booking order.
        QCOMPARE(documents(g), (QStringList{"", "B-3", "B-4", "000001", "000002"}));
        QCOMPARE(g->text(3, QStringLiteral("ISLEM_YERI")), QStringLiteral("Vantiro"));
        QCOMPARE(g->text(4, QStringLiteral("GELIR_GIDER")), QStringLiteral("GİDER"));
        // 1.134,35 + 12,75 − 5,00 = 1.142,10.
        QCOMPARE(g->text(4, QStringLiteral("BAKIYE")).trimmed(), QStringLiteral("1.142,10"));
    }

    // Every control is found by the text a person reads on or beside it.
    void accessibleNames()
    {
        start();
        CashBook& b = open();
        // The grids are read out under their names once they have shown.
        for (CashBook::Tab tab : {CashBook::ExpenseTab, CashBook::MovementsTab})
            b.showTab(tab);
        const auto nodes = accessible::nodesOf(&b);
        QVERIFY2(accessible::unnamed(nodes).isEmpty(),
                 qPrintable(accessible::unnamed(nodes).join(u'\n')));
        // One "Günlük" period button on each of the three pages.
        QCOMPARE(accessible::countNamed(nodes, QAccessible::PushButton, QStringLiteral("Günlük")),
                 3);
        QCOMPARE(accessible::buddiesNamedOtherwise(&b), QStringList());
        b.showTab(CashBook::IncomeTab);
        QVERIFY(withEntry([&] { b.viewLine(); },
                          [&](CashEntryDialog* d) {
                              const auto nodes = accessible::nodesOf(d);
                              QVERIFY2(accessible::unnamed(nodes).isEmpty(),
                                       qPrintable(accessible::unnamed(nodes).join(u'\n')));
                              QCOMPARE(accessible::buddiesNamedOtherwise(d), QStringList());
                              QTest::mouseClick(d->cancelButton, Qt::LeftButton);
                          }));
    }

    // The lists export what they show.
    void exportsTheList()
    {
        start();
        CashBook& b = open();
        // All income lines on the income tab: C-1, B-3, B-1 and A-1.
        b.choosePeriod(Span::All);
        const QString path = dir->filePath(QStringLiteral("gelir.xls"));
        // The file dialog is answered with this path before "Excel'e Aktar" asks.
        prompts->answerFile(path);
        QTest::mouseClick(b.page().exportButton, Qt::LeftButton);
        QCOMPARE(prompts->last().filters.value(0),
                 QStringLiteral("Microsoft Excel Belgesi (*.xls)"));
        QString error;
        const auto sheet = sheet::SheetReader::openFile(path, &error);
        QVERIFY2(sheet, qPrintable(error));
        // One heading row and the four lines, in the grid's newest-first order, so row 1 is C-1
        // and row 4 is A-1 with its 500.
        QCOMPARE(sheet->rowCount(), 5);
        QCOMPARE(sheet->text(0, 0), QStringLiteral("Makbuz Tarihi"));
        QCOMPARE(sheet->text(1, 1), QStringLiteral("C-1"));
        QCOMPARE(sheet->cell(4, 3).toDouble(), 500.0);
    }

    // The four cash reports, as they print over the fixture.
    void reports()
    {
        start();
        CashBook& b = open();
        b.choosePeriod(Span::Month);
        // The month's income list: B-3 and B-1 give 75,10 + 1.000,00 = 1.075,10.
        QTest::mouseClick(b.page().printButton, Qt::LeftButton);
        QCOMPARE(previews, 1);
        QString text = squeezed(printed);
        QVERIFY2(text.contains(QStringLiteral("KASA GELİR LİSTESİ")), qPrintable(printed));
        QVERIFY2(text.contains(QStringLiteral("Merkez Mağaza")), qPrintable(printed));
        QVERIFY2(text.contains(QStringLiteral("15.03.2024 B-3 VANTIRO 75,10 01.03.2024 B-1 "
                                              "Sermaye 1.000,00 Toplam (2 kayıt) 1.075,10")),
                 qPrintable(printed));
        QVERIFY2(text.contains(QStringLiteral("Sayfa 1 / 1")), qPrintable(printed));

        // The expense list prints what its filter lets through.
        b.showTab(CashBook::ExpenseTab);
        b.choosePeriod(Span::Year);
        // "kira" keeps B-2 and A-2 but not B-4: 300,50 + 120,25 = 420,75.
        grid(CashBook::ExpenseTab)
            ->setFilterText(QStringLiteral("ACIKLAMA"), QStringLiteral("kira"));
        QTest::mouseClick(b.page().printButton, Qt::LeftButton);
        text = squeezed(printed);
        QVERIFY2(text.contains(QStringLiteral("KASA GİDER LİSTESİ")), qPrintable(printed));
        QVERIFY2(text.contains(QStringLiteral("10.03.2024 B-2 Kira Mart 300,50 15.02.2024 A-2 "
                                              "Kira Şubat 120,25 Toplam (2 kayıt) 420,75")),
                 qPrintable(printed));

        b.showTab(CashBook::MovementsTab);
        b.choosePeriod(Span::Month);
        auto* print = qobject_cast<QToolButton*>(b.page().printButton);
        QVERIFY(print);
        QStringList items;
        for (QAction* a : print->menu()->actions())
            items << a->text();
        // The movements tab's print button carries a menu; the empty item is a separator before
        // the export.
        QCOMPARE(items, (QStringList{"Kasa Hareket Dökümü", "Kasa Defteri", "", "Excel'e Aktar"}));
        // The listing starts with the opening line, 379,75 at the month start. B-3's running
        // balance is 1.154,35. The totals over five rows are 1.075,10 income, 320,50 expense and
        // 754,60 between them.
        print->menu()->actions().at(0)->trigger();
        text = squeezed(printed);
        QVERIFY2(text.contains(QStringLiteral("KASA HAREKET DÖKÜMÜ")), qPrintable(printed));
        QVERIFY2(text.contains(QStringLiteral("01.03.2024 DEVİR 379,75")), qPrintable(printed));
        QVERIFY2(text.contains(QStringLiteral("15.03.2024 B-3 Vantiro Gelir VANTIRO 75,10 "
                                              "1.154,35")),
                 qPrintable(printed));
        QVERIFY2(text.contains(QStringLiteral("Toplam (5 kayıt) 1.075,10 320,50 754,60")),
                 qPrintable(printed));
        QVERIFY2(text.contains(QStringLiteral("Son satırdaki bakiye: 1.134,35")),
                 qPrintable(printed));

        // The cash book takes the period typed in the boxes.
        testsupport::typeInto(b.page().startBox->editor, QStringLiteral("01022024"));
        print->menu()->actions().at(1)->trigger();
        text = squeezed(printed);
        QVERIFY2(text.contains(QStringLiteral("KASA DEFTERİ")), qPrintable(printed));
        QVERIFY2(text.contains(QStringLiteral("Dönem: 01.02.2024 - 31.03.2024")),
                 qPrintable(printed));
        // From 01.02.2024: income B-1 and B-3; expense A-2, B-2 and B-4 = 440,75. A-1's 500,00
        // comes forward, and 500,00 + 1.075,10 − 440,75 = 1.134,35.
        QVERIFY2(text.contains(QStringLiteral("Gelir Toplamı (2 kayıt) 1.075,10")),
                 qPrintable(printed));
        QVERIFY2(text.contains(QStringLiteral("Gider Toplamı (3 kayıt) 440,75")),
                 qPrintable(printed));
        QVERIFY2(text.contains(QStringLiteral("Önceki dönemden devir 500,00")),
                 qPrintable(printed));
        QVERIFY2(text.contains(QStringLiteral("Dönem sonu kasa bakiyesi 1.134,35")),
                 qPrintable(printed));

        // "Tümü": no dates, nothing brought forward.
        b.choosePeriod(Span::All);
        print->menu()->actions().at(1)->trigger();
        text = squeezed(printed);
        QVERIFY2(text.contains(QStringLiteral("Dönem: Tüm kayıtlar")), qPrintable(printed));
        QVERIFY2(text.contains(QStringLiteral("Kasa bakiyesi 1.194,35")), qPrintable(printed));
        QCOMPARE(data::reports().variableValue(QStringLiteral("ILK_TARIH")), QVariant());
    }

    // Empty lists print nothing; the cash book prints anyway.
    void emptyListsPrintNothing()
    {
        start();
        CashBook& b = open();
        b.showTab(CashBook::MovementsTab);
        b.choosePeriod(Span::Day);
        // Every line goes behind the book's back; the following re-read sees an empty table.
        till->exec(Database::Data, QStringLiteral("delete from kasa_hareket"));
        b.choosePeriod(Span::Day);
        // The opening line stays, with nothing before the day.
        QCOMPARE(documents(grid(CashBook::MovementsTab)), QStringList{""});
        b.showTab(CashBook::IncomeTab);
        // An empty income list raises "Kayıt bulunamadı !" instead of reaching the preview.
        QTest::mouseClick(b.page().printButton, Qt::LeftButton);
        QCOMPARE(previews, 0);
        QCOMPARE(prompts->last().text, QStringLiteral("Kayıt bulunamadı !"));
        b.showTab(CashBook::MovementsTab);
        // The cash book is printed even with no lines, and its closing balance is 0,00.
        b.printCashBook();
        QCOMPARE(previews, 1);
        QVERIFY2(squeezed(printed).contains(QStringLiteral("Dönem sonu kasa bakiyesi 0,00")),
                 qPrintable(printed));
    }
};

// The test class is declared in this .cpp file, so its moc output is included here for Q_OBJECT.
QTEST_MAIN(CashBookTest)
#include "CashBookTest.moc"
