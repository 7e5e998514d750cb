/*
 * Installs itself as the prompt handler for its lifetime and restores the previous handler on
 * destruction, so recorders nest. Every message, question and file request is logged. Questions
 * and file requests take queued answers in order; with none queued, they count as unanswered and
 * decline, with false or an empty path.
 */
#include "tests/support/PromptRecorder.h"

#include "ui/Prompts.h"

namespace testsupport {

using ui::Prompts;

PromptRecorder::PromptRecorder() : m_previous(Prompts::setHandler(this)) {}

PromptRecorder::~PromptRecorder()
{
    Prompts::setHandler(m_previous);
}

void PromptRecorder::answerFile(const QString& path, const QString& filter)
{
    m_files.enqueue({path, filter});
}

void PromptRecorder::clear()
{
    m_prompts.clear();
    m_answers.clear();
    m_files.clear();
    m_unanswered = 0;
}

void PromptRecorder::message(QWidget*, const Prompt& prompt)
{
    m_prompts.append(prompt);
}

bool PromptRecorder::question(QWidget*, const Prompt& prompt)
{
    m_prompts.append(prompt);
    if (m_answers.isEmpty()) {
        ++m_unanswered;
        return false;
    }
    return m_answers.dequeue();
}

QString PromptRecorder::fileName(QWidget*, const Prompt& prompt, QString* selectedFilter)
{
    m_prompts.append(prompt);
    if (m_files.isEmpty()) {
        ++m_unanswered;
        return {};
    }
    const FileAnswer a = m_files.dequeue();
    // The filter is reported only for a non-empty path, and an empty queued filter stands for the
    // prompt's first filter.
    if (selectedFilter && !a.path.isEmpty())
        *selectedFilter = a.filter.isEmpty() ? prompt.filters.value(0) : a.filter;
    return a.path;
}

} // namespace testsupport
