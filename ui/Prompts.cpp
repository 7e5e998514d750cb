/*
 * Builds a Prompt from each call and hands it to the current handler: the one a test installed
 * with setHandler, or else a built-in handler that runs modal QMessageBox and QFileDialog dialogs.
 * The installed pointer is a global that is neither owned nor reset here, so whoever installs it
 * must put the previous one back before it goes away.
 */
#include "ui/Prompts.h"

#include <QFileDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>

namespace ui {

namespace {

// The extension of a filter's first pattern: "Excel (*.xlsx *.xls)" -> "xlsx".
QString firstExtension(const QString& filter)
{
    // Matches the first "*." followed by letters or digits; a filter such as "(*)" has none and
    // gives an empty string.
    static const QRegularExpression re(QStringLiteral("\\*\\.([A-Za-z0-9]+)"));
    const auto m = re.match(filter);
    return m.hasMatch() ? m.captured(1) : QString();
}

class DialogPromptHandler : public PromptHandler
{
public:
    void message(QWidget* parent, const Prompt& p) override
    {
        QMessageBox box(p.icon, p.title, p.text, QMessageBox::Ok, parent);
        box.exec();
    }

    bool question(QWidget* parent, const Prompt& p) override
    {
        QMessageBox box(p.icon, p.title, p.text, QMessageBox::Yes | QMessageBox::No, parent);
        box.setDefaultButton(p.defaultYes ? QMessageBox::Yes : QMessageBox::No);
        // Escape, or closing the box, counts as No.
        box.setEscapeButton(QMessageBox::No);
        return box.exec() == QMessageBox::Yes;
    }

    QString fileName(QWidget* parent, const Prompt& p, QString* selectedFilter) override
    {
        QFileDialog dialog(parent, p.title, p.directory);
        // With no filters the dialog still offers one that shows every file.
        dialog.setNameFilters(p.filters.isEmpty() ? QStringList{QStringLiteral("(*)")} : p.filters);
        if (p.kind == Prompt::Kind::SaveFile) {
            dialog.setAcceptMode(QFileDialog::AcceptSave);
            dialog.setFileMode(QFileDialog::AnyFile);
            dialog.setOption(QFileDialog::DontConfirmOverwrite);
            dialog.setDefaultSuffix(p.defaultSuffix);
            // A bare name takes the extension of the filter the user picked.
            QObject::connect(&dialog, &QFileDialog::filterSelected, &dialog,
                             [&dialog](const QString& filter) {
                                 // The lambda refers to the dialog on the stack; it can only fire
                                 // while exec() below runs.
                                 const QString ext = firstExtension(filter);
                                 // A filter without an extension leaves the previous suffix in
                                 // place.
                                 if (!ext.isEmpty())
                                     dialog.setDefaultSuffix(ext);
                             });
        } else {
            dialog.setAcceptMode(QFileDialog::AcceptOpen);
            dialog.setFileMode(QFileDialog::ExistingFile);
        }
        // selectedFilter goes both ways: a non-empty value preselects that filter, and on
        // acceptance it receives the chosen one.
        if (selectedFilter && !selectedFilter->isEmpty())
            dialog.selectNameFilter(*selectedFilter);
        // Cancel, or acceptance with no file, returns an empty string and leaves selectedFilter
        // untouched.
        if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
            return {};
        if (selectedFilter)
            *selectedFilter = dialog.selectedNameFilter();
        return dialog.selectedFiles().constFirst();
    }
};

DialogPromptHandler g_dialogs;
PromptHandler* g_handler = nullptr;

PromptHandler& current()
{
    // The cast gives both branches the same type, PromptHandler&.
    return g_handler ? *g_handler : static_cast<PromptHandler&>(g_dialogs);
}

} // namespace

void Prompts::message(QWidget* parent, const QString& title, const QString& text,
                      QMessageBox::Icon icon)
{
    Prompt p;
    p.kind = Prompt::Kind::Message;
    p.title = title;
    p.text = text;
    p.icon = icon;
    current().message(parent, p);
}

bool Prompts::checkTyped(std::initializer_list<std::pair<QLineEdit*, QString>> boxes,
                         const TypedCheck& check)
{
    for (const auto& [box, where] : boxes) {
        // An empty refusal means the text passed; the first non-empty one stops the loop.
        const QString refused = check(box->text(), where);
        if (refused.isEmpty())
            continue;
        // Shown against the box's top-level window, not the box itself.
        warning(box->window(), QStringLiteral("Uyarı"), refused);
        box->setFocus();
        box->selectAll();
        return false;
    }
    return true;
}

bool Prompts::question(QWidget* parent, const QString& title, const QString& text,
                       QMessageBox::Icon icon, bool defaultYes)
{
    Prompt p;
    p.kind = Prompt::Kind::Question;
    p.title = title;
    p.text = text;
    p.icon = icon;
    p.defaultYes = defaultYes;
    return current().question(parent, p);
}

QString Prompts::saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                              const QStringList& filters, const QString& defaultSuffix,
                              QString* selectedFilter)
{
    Prompt p;
    p.kind = Prompt::Kind::SaveFile;
    p.title = caption;
    p.directory = dir;
    p.filters = filters;
    p.defaultSuffix = defaultSuffix;
    return current().fileName(parent, p, selectedFilter);
}

QString Prompts::openFileName(QWidget* parent, const QString& caption, const QString& dir,
                              const QStringList& filters, QString* selectedFilter)
{
    Prompt p;
    p.kind = Prompt::Kind::OpenFile;
    p.title = caption;
    p.directory = dir;
    p.filters = filters;
    return current().fileName(parent, p, selectedFilter);
}

PromptHandler* Prompts::setHandler(PromptHandler* handler)
{
    // Returning the previous handler lets a test restore it when it ends.
    PromptHandler* previous = g_handler;
    g_handler = handler;
    return previous;
}

PromptHandler* Prompts::handler()
{
    return g_handler;
}

} // namespace ui
