#pragma once

#include "ui/PromptHandler.h"

#include <QLineEdit>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <functional>
#include <initializer_list>
#include <utility>

class QWidget;

namespace ui {

// The one way the program shows a message box or a file dialog.
//
// Windows call these functions instead of QMessageBox or QFileDialog. By
// default they show the real dialogs, whose button texts follow the Qt
// translation the program has loaded ("&Evet" / "&Hayır" in Turkish). A test
// installs a handler with setHandler() (usually a testsupport::PromptRecorder), which
// sees every prompt and gives the answers.
//
//     ui::Prompts::warning(this, "Uyarı", "Ürün Bulunamadı !");
//     if (!ui::Prompts::question(this, "Dikkat", "Seçili kaydı silmek istiyor musunuz ?",
//                                QMessageBox::Warning))
//         return;
//     const QString file = ui::Prompts::saveFileName(
//         this, "Farklı Kaydet", {}, {"Microsoft Excel Belgesi (*.xls)"}, "xls");
//
// File filters are in Qt's form "Description (*.ext)". Save dialogs do not
// ask before replacing an existing file: the commands that save say so
// themselves when they need to.
class Prompts
{
public:
    // A message with an OK button.
    static void message(QWidget* parent, const QString& title, const QString& text,
                        QMessageBox::Icon icon);
    static void information(QWidget* parent, const QString& title, const QString& text)
    {
        message(parent, title, text, QMessageBox::Information);
    }
    static void warning(QWidget* parent, const QString& title, const QString& text)
    {
        message(parent, title, text, QMessageBox::Warning);
    }
    static void error(QWidget* parent, const QString& title, const QString& text)
    {
        message(parent, title, text, QMessageBox::Critical);
    }
    // Checks what each box holds with check(text, where), where is the
    // box's name as the message words it ("Barkodda"). The first refusal
    // is shown as a warning and the cursor put in that box, all of it
    // selected, to be typed again. True when every box passes.
    using TypedCheck = std::function<QString(const QString& text, const QString& where)>;
    static bool checkTyped(std::initializer_list<std::pair<QLineEdit*, QString>> boxes,
                           const TypedCheck& check);
    // A command kept for administrators: says "Yetkiniz Yok !" unless
    // granted, and returns granted.
    static bool checkAccess(QWidget* parent, bool granted)
    {
        if (!granted)
            warning(parent, QStringLiteral("Uyarı"), QStringLiteral("Yetkiniz Yok !"));
        return granted;
    }

    // Yes/No; returns true for Yes. defaultYes picks the button Enter presses.
    static bool question(QWidget* parent, const QString& title, const QString& text,
                         QMessageBox::Icon icon = QMessageBox::Question, bool defaultYes = true);

    // An empty string when cancelled. A name typed without an extension gets
    // the default suffix, or the extension of the filter the user picked.
    static QString saveFileName(QWidget* parent, const QString& caption, const QString& dir,
                                const QStringList& filters, const QString& defaultSuffix = {},
                                QString* selectedFilter = nullptr);
    static QString openFileName(QWidget* parent, const QString& caption, const QString& dir,
                                const QStringList& filters, QString* selectedFilter = nullptr);

    // Installs a handler (nullptr restores the real dialogs) and returns the
    // previous one. The handler is not owned.
    static PromptHandler* setHandler(PromptHandler* handler);
    static PromptHandler* handler();
};

} // namespace ui
