#pragma once

#include <QApplication>
#include <QString>

namespace app {

// The program's application object and the one place that shows errors.
// An error of the data layer (or any other exception) that escapes an event
// handler stops the step that raised it; the error's text is shown in the
// standard error box and the program goes on.
class Application : public QApplication
{
    Q_OBJECT
public:
    static constexpr const char* Title = "ZELVO Vantiro 1.0.2";

    Application(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;

    // The standard error box (through ui::Prompts, so tests see it).
    static void showError(const QString& text);
    // Loads Qt's own Turkish texts (message box buttons and the like).
    static bool loadTurkishTranslations();

    // Process-wide number and date settings: "." thousands, "," decimals.
    static void setTurkishFormats();

private:
    static void showCurrentException();
};

} // namespace app
