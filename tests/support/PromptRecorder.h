#pragma once

#include "ui/PromptHandler.h"

#include <QList>
#include <QQueue>

namespace testsupport {

using ui::Prompt;

// A prompt handler for tests: installs itself for its lifetime, records
// every prompt and answers questions and file dialogs from queues.
//
//     testsupport::PromptRecorder prompts;
//     prompts.answerQuestion(true);
//     prompts.answerFile(dir.filePath("liste.xls"));
//     window.deleteRow();
//     QCOMPARE(prompts.last().text, "Seçili kaydı silmek istiyor musunuz ?");
//
// A question with no queued answer gets No and a file dialog with no queued
// answer is cancelled; unanswered() counts them, so a test can tell an
// unexpected prompt from an expected one.
class PromptRecorder : public ui::PromptHandler
{
public:
    PromptRecorder();
    ~PromptRecorder() override; // puts the previous handler back
    PromptRecorder(const PromptRecorder&) = delete;
    PromptRecorder& operator=(const PromptRecorder&) = delete;

    void answerQuestion(bool yes) { m_answers.enqueue(yes); }
    // An empty path answers "cancelled". filter is what the dialog reports
    // as the chosen filter; by default the first one offered.
    void answerFile(const QString& path, const QString& filter = {});

    const QList<Prompt>& prompts() const { return m_prompts; }
    int count() const { return static_cast<int>(m_prompts.size()); }
    bool isEmpty() const { return m_prompts.isEmpty(); }
    Prompt last() const { return m_prompts.isEmpty() ? Prompt{} : m_prompts.last(); }
    int unanswered() const { return m_unanswered; }
    int pendingAnswers() const { return static_cast<int>(m_answers.size() + m_files.size()); }
    void clear();

    void message(QWidget* parent, const Prompt& prompt) override;
    bool question(QWidget* parent, const Prompt& prompt) override;
    QString fileName(QWidget* parent, const Prompt& prompt, QString* selectedFilter) override;

private:
    struct FileAnswer
    {
        QString path;
        QString filter;
    };

    ui::PromptHandler* m_previous;
    QList<Prompt> m_prompts;
    QQueue<bool> m_answers;
    QQueue<FileAnswer> m_files;
    int m_unanswered = 0;
};

} // namespace testsupport
