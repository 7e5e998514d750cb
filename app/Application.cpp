#include "app/Application.h"

#include "core/NumberFormat.h"
#include "db/Error.h"
#include "db/ErrorText.h"
#include "ui/Prompts.h"

#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>
#include <exception>

namespace app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    // Only the name: a display name would be appended to every window
    // title, and the titles are the windows' own.
    setApplicationName(QString::fromUtf8(Title));
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        showCurrentException();
        return false;
    }
}

void Application::showError(const QString& text)
{
    ui::Prompts::error(QApplication::activeWindow(), QString::fromUtf8(Title), text);
}

void Application::showCurrentException()
{
    try {
        throw;
    } catch (const db::Error& e) {
        // A plain Turkish sentence, with the engine's own words below it
        // for whoever has to fix it.
        const db::ErrorText text = db::errorText(e);
        QString shown = text.sentence;
        if (text.cause != db::ErrorText::Cause::Other && !text.detail.isEmpty())
            shown += QStringLiteral("\n\n") + text.detail;
        showError(shown);
    } catch (const std::exception& e) {
        showError(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        showError(QStringLiteral("Beklenmeyen bir hata oluştu."));
    }
}

bool Application::loadTurkishTranslations()
{
    auto* translator = new QTranslator(qApp);
    if (!translator->load(QLocale(QLocale::Turkish, QLocale::Turkey), QStringLiteral("qtbase"),
                          QStringLiteral("_"),
                          QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    QCoreApplication::installTranslator(translator);
    return true;
}

void Application::setTurkishFormats()
{
    QLocale::setDefault(QLocale(QLocale::Turkish, QLocale::Turkey));
    core::NumberFormatter::setSeparators({u'.', u','});
}

} // namespace app
