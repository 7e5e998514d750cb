/*
 * Tests the Prompts helpers through PromptRecorder, which becomes Prompts::handler() while it is
 * alive. The recorder keeps each call as a Prompt with its kind, icon, title, text and dialog
 * settings. It answers questions and file dialogs from answers queued beforehand, in first-in,
 * first-out order. A call that finds the queue empty counts in unanswered() and gets no or an
 * empty path. The last test removes the recorder and drives a real QMessageBox from a timer.
 */
#include "tests/support/PromptRecorder.h"
#include "ui/Prompts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using ui::Prompt;
using testsupport::PromptRecorder;
using ui::Prompts;

class TestPrompts : public QObject
{
    Q_OBJECT
private slots:
    // Messages need no answer, so unanswered() stays 0. information and warning pick their icons
    // themselves, while message records the icon it is given.
    void messagesAreRecordedWithKindTitleTextAndIcon()
    {
        PromptRecorder r;
        Prompts::information(nullptr, QStringLiteral("Bilgi"),
                             QStringLiteral("Kayıt bulunamadı !"));
        Prompts::warning(nullptr, QStringLiteral("Uyarı"), QStringLiteral("Yetkiniz Yok !"));
        Prompts::message(nullptr, QStringLiteral("Uyarı"), QStringLiteral("Hatalı giriş"),
                         QMessageBox::Critical);
        QCOMPARE(r.count(), 3);
        QCOMPARE(r.prompts().at(0).kind, Prompt::Kind::Message);
        QCOMPARE(r.prompts().at(0).icon, QMessageBox::Information);
        QCOMPARE(r.prompts().at(0).title, QStringLiteral("Bilgi"));
        QCOMPARE(r.prompts().at(0).text, QStringLiteral("Kayıt bulunamadı !"));
        QCOMPARE(r.prompts().at(1).icon, QMessageBox::Warning);
        QCOMPARE(r.last().icon, QMessageBox::Critical);
        QCOMPARE(r.last().title, QStringLiteral("Uyarı"));
        QCOMPARE(r.unanswered(), 0);
    }

    // The answers true and then false are queued before any question is asked. They are used up in
    // the order the questions come.
    void questionsAreAnsweredInOrderAndUnansweredOnesSayNo()
    {
        PromptRecorder r;
        r.answerQuestion(true);
        r.answerQuestion(false);
        const QString text = QStringLiteral("Seçili kaydı silmek istiyor musunuz ?");
        QVERIFY(Prompts::question(nullptr, QStringLiteral("Dikkat"), text, QMessageBox::Warning));
        // Uses the queued false. Its fifth argument, false, is recorded as defaultYes false.
        QVERIFY(!Prompts::question(nullptr, QStringLiteral("Dikkat"), text, QMessageBox::Warning,
                                   false));
        QCOMPARE(r.pendingAnswers(), 0);
        // The queue is empty now, so this question returns false and counts as the one unanswered
        // prompt. Leaving out the icon records QMessageBox::Question.
        QVERIFY(!Prompts::question(nullptr, QStringLiteral("Dikkat"), text));
        QCOMPARE(r.unanswered(), 1);
        QCOMPARE(r.count(), 3);
        QCOMPARE(r.prompts().at(0).kind, Prompt::Kind::Question);
        QCOMPARE(r.prompts().at(0).icon, QMessageBox::Warning);
        QVERIFY(r.prompts().at(0).defaultYes);
        QVERIFY(!r.prompts().at(1).defaultYes);
        QCOMPARE(r.prompts().at(2).icon, QMessageBox::Question);
    }

    // Each answerFile call queues a path with an optional filter. An empty path stands for a
    // cancelled dialog and does not count as unanswered.
    void fileDialogsAreAnsweredWithPathAndFilter()
    {
        PromptRecorder r;
        const QStringList filters{QStringLiteral("Microsoft Excel Belgesi (*.xls)"),
                                  QStringLiteral("Microsoft Excel Çalışma Kitabı (*.xlsx)")};
        r.answerFile(QStringLiteral("/tmp/a.xlsx"), filters.at(1));
        r.answerFile(QString()); // cancelled
        r.answerFile(QStringLiteral("/tmp/b.xls"));

        QString filter;
        // Takes the first queued answer. Its filter, filters.at(1), is written back through the
        // pointer.
        QCOMPARE(Prompts::saveFileName(nullptr, QStringLiteral("Farklı Kaydet"), QString(), filters,
                                       QStringLiteral("xls"), &filter),
                 QStringLiteral("/tmp/a.xlsx"));
        QCOMPARE(filter, filters.at(1));
        QCOMPARE(r.last().kind, Prompt::Kind::SaveFile);
        QCOMPARE(r.last().filters, filters);
        QCOMPARE(r.last().defaultSuffix, QStringLiteral("xls"));
        QCOMPARE(r.last().title, QStringLiteral("Farklı Kaydet"));

        // The second queued answer, the empty path, comes back empty, the same as a cancelled
        // dialog.
        QVERIFY(Prompts::openFileName(nullptr, QStringLiteral("Aç"), QStringLiteral("/tmp"),
                                      filters, &filter)
                    .isEmpty());
        QCOMPARE(r.last().kind, Prompt::Kind::OpenFile);
        QCOMPARE(r.last().directory, QStringLiteral("/tmp"));

        QCOMPARE(Prompts::saveFileName(nullptr, QString(), QString(), filters, {}, &filter),
                 QStringLiteral("/tmp/b.xls"));
        QCOMPARE(filter, filters.at(0)); // the first one when the answer names none
        // Nothing is left in the queue. This call is the only unanswered one, because the
        // cancelled answer was still an answer.
        QVERIFY(Prompts::saveFileName(nullptr, QString(), QString(), filters).isEmpty());
        QCOMPARE(r.unanswered(), 1);
    }

    // Recorders behave like a stack. The newest one is the handler, and destroying it restores the
    // one before it, or nullptr when there is none.
    void recordersNestAndRestoreTheRealDialogs()
    {
        QCOMPARE(Prompts::handler(), nullptr);
        {
            PromptRecorder outer;
            {
                PromptRecorder inner;
                QCOMPARE(Prompts::handler(), &inner);
                Prompts::information(nullptr, QStringLiteral("Bilgi"), QStringLiteral("iç"));
                QCOMPARE(inner.count(), 1);
                QCOMPARE(outer.count(), 0);
            }
            QCOMPARE(Prompts::handler(), &outer);
        }
        QCOMPARE(Prompts::handler(), nullptr);
    }

    void withoutHandlerARealMessageBoxIsShown()
    {
        // Answered by a timer like a user would, so that the real path is
        // known to work; no other test needs this.
        QString seenTitle, seenText;
        // A zero-delay timer fires only when an event loop runs. Here that happens while
        // question() waits on the modal box it has shown.
        QTimer::singleShot(0, this, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            seenTitle = box->windowTitle();
            seenText = box->text();
            // Passing false as defaultYes has to make No the default button of the real dialog.
            QCOMPARE(box->defaultButton(), box->button(QMessageBox::No));
            // Clicking Yes makes question() return true, even though No is the default.
            box->button(QMessageBox::Yes)->click();
        });
        QVERIFY(Prompts::question(nullptr, QStringLiteral("Dikkat"),
                                  QStringLiteral("Emin misiniz?"), QMessageBox::Warning, false));
        QCOMPARE(seenTitle, QStringLiteral("Dikkat"));
        QCOMPARE(seenText, QStringLiteral("Emin misiniz?"));
    }
};

// QTEST_MAIN creates the QApplication that the real message box needs.
QTEST_MAIN(TestPrompts)
#include "test_prompts.moc"
