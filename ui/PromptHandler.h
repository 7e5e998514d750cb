#pragma once

#include <QMessageBox>
#include <QString>
#include <QStringList>

namespace ui {

// One message box or file dialog as the program asked for it.
struct Prompt
{
    enum class Kind
    {
        Message,
        Question,
        SaveFile,
        OpenFile
    };

    Kind kind = Kind::Message;
    QString title;                                // window title or dialog caption
    QString text;                                 // message text; empty for file dialogs
    QMessageBox::Icon icon = QMessageBox::NoIcon; // messages and questions
    bool defaultYes = true;                       // questions: the button Enter presses
    QString directory;                            // file dialogs: start folder or file
    QStringList filters;                          // file dialogs: "Description (*.ext)"
    QString defaultSuffix;                        // save dialogs: added to a bare name
};

// Shows prompts. The program's default shows real Qt dialogs; a test
// installs one that records what was shown and answers from a script, so no
// modal loop ever runs in a test (see ui::Prompts and testsupport::PromptRecorder).
class PromptHandler
{
public:
    virtual ~PromptHandler() = default;

    virtual void message(QWidget* parent, const Prompt& prompt) = 0;
    // True for Yes.
    virtual bool question(QWidget* parent, const Prompt& prompt) = 0;
    // The chosen path, or an empty string when the dialog was cancelled.
    // selectedFilter, when given, receives the filter that was chosen.
    virtual QString fileName(QWidget* parent, const Prompt& prompt, QString* selectedFilter) = 0;
};

} // namespace ui
