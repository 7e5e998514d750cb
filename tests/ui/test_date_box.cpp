// The program's date box: what counts as an edit by the person (the cash
// book re-reads and the editors write on it) and what a read-only box
// refuses, over each way a box can change.
#include "tests/support/PromptRecorder.h"
#include "tests/support/WindowInput.h"
#include "ui/DateBox.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using ui::DateBox;

class TestDateBox : public QObject
{
    Q_OBJECT
private slots:
    // Each row gives an action, the read-only flag, the editor text expected afterwards, and
    // whether dateEdited must fire.
    void edits_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("readOnly");
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("edited");

        // A date set by the program is never an edit, even when it is the same day.
        QTest::newRow("program sets a day") << "set" << false << "15.03.2024" << false;
        QTest::newRow("typed day") << "type" << false << "01.02.2024" << true;
        // An emptied box reads ".." in its editor, both after Delete and after Temizle.
        QTest::newRow("Delete empties") << "delete" << false << ".." << true;
        QTest::newRow("Bugün") << "today" << false << "today" << true;
        QTest::newRow("Temizle") << "clear" << false << ".." << true;
        // Read-only rows expect the starting day to remain.
        QTest::newRow("read-only: typing") << "type" << true << "15.03.2024" << false;
        QTest::newRow("read-only: Delete") << "delete" << true << "15.03.2024" << false;
    }

    void edits()
    {
        QFETCH(QString, action);
        QFETCH(bool, readOnly);
        QFETCH(QString, text);
        QFETCH(bool, edited);

        DateBox box;
        box.setDate(QDate(2024, 3, 15));
        box.setReadOnly(readOnly);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // The spy is made after setup, so the setDate and setReadOnly calls above are not counted.
        QSignalSpy spy(&box, &DateBox::dateEdited);

        if (action == QLatin1String("set")) {
            box.setDate(QDate(2024, 3, 15));
        } else if (action == QLatin1String("type")) {
            box.editor->setFocus();
            box.editor->home(false);
            // Only digits are typed; the expected "01.02.2024" shows the box puts in the dots
            // itself.
            testsupport::typeInto(box.editor, QStringLiteral("01022024"));
        } else if (action == QLatin1String("delete")) {
            QTest::keyClick(box.editor, Qt::Key_Delete);
        } else if (action == QLatin1String("today")) {
            box.showCalendar();
            box.todayButton->click();
            // Today is known only at run time, so it replaces the row's expected text.
            text = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
        } else if (action == QLatin1String("clear")) {
            box.showCalendar();
            box.clearButton->click();
        }

        QCOMPARE(box.editor->text(), text);
        QCOMPARE(!spy.isEmpty(), edited);
        // Every action, the calendar buttons included, must leave the popup closed.
        QVERIFY(!box.calendarPopup()->isVisible());
    }

    // A half-typed or impossible day is neither a date nor empty: the
    // window is told so in one wording, and the box takes the focus.
    void checkTyped_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("warning");

        const QString dayShape = QStringLiteral(
            "Tarih geçerli bir tarih değil. Tarihi gg.aa.yyyy biçiminde yazınız ya da siliniz.");
        // An empty box is valid; the recorder then has no prompt, and last() gives a default
        // Prompt whose text is empty.
        QTest::newRow("empty") << int(DateBox::Kind::Date) << QString() << QString();
        // 29.02.2024 is a real day, since 2024 is a leap year.
        QTest::newRow("whole day") << int(DateBox::Kind::Date) << "29022024" << QString();
        QTest::newRow("half typed") << int(DateBox::Kind::Date) << "1203" << dayShape;
        QTest::newRow("31 February") << int(DateBox::Kind::Date) << "31022024" << dayShape;
        QTest::newRow("moment, bad hour")
            << int(DateBox::Kind::DateTime) << "01022024250000"
            << QStringLiteral("Tarih geçerli bir tarih değil. Tarihi gg.aa.yyyy ss:dd:ss "
                              "biçiminde yazınız ya da siliniz.");
    }

    void checkTyped()
    {
        QFETCH(int, kind);
        QFETCH(QString, typed);
        QFETCH(QString, warning);

        testsupport::PromptRecorder prompts;
        QWidget window;
        auto* other = new QLineEdit(&window);
        auto* box = new DateBox(DateBox::Kind(kind), &window);
        auto* layout = new QHBoxLayout(&window);
        layout->addWidget(other);
        layout->addWidget(box);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        box->editor->setFocus();
        box->editor->home(false);
        if (!typed.isEmpty())
            testsupport::typeInto(box->editor, typed);
        // The focus is moved away first, so that the check below can show it returning to the box.
        other->setFocus();

        QCOMPARE(box->checkTyped(QStringLiteral("Tarih")), warning.isEmpty());
        QCOMPARE(prompts.last().text, warning);
        if (!warning.isEmpty())
            QCOMPARE(QApplication::focusWidget(), box->editor);
    }
};

QTEST_MAIN(TestDateBox)
#include "test_date_box.moc"
