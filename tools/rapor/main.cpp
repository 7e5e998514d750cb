// vantiro-rapor DEFINITION OUTPUT.(pdf|png) [--data NAME=FILE.csv ...]
//               [--var NAME=VALUE ...] [--dpi N] [--dump]
//
// Renders a report definition headless. A definition file that does not
// exist gives an empty output (one blank page) and exit status 0, as the
// program shows an empty preview; a broken definition prints the loader's
// message with line and column and exits with 2. PNG output writes one file
// per page: OUT.png, OUT-2.png, OUT-3.png ... --dump also prints the laid-out
// pages as text (one line per item, lengths in 0.1 mm) on standard output.

#include "report/CsvDataSource.h"
#include "report/Engine.h"
#include "report/ImageExporter.h"
#include "report/PdfExporter.h"

#include <QFileInfo>
#include <QGuiApplication>
#include <QHash>
#include <QStringList>
#include <QTextStream>
#include <cstdio>

namespace {

QTextStream& err()
{
    static QTextStream stream(stderr);
    return stream;
}

int usage()
{
    err() << "Kullanım: vantiro-rapor TANIM ÇIKTI.(pdf|png) [--data AD=DOSYA.csv ...] "
             "[--var AD=DEĞER ...] [--dpi N] [--dump]\n";
    err().flush();
    return 64;
}

} // namespace

int main(int argc, char** argv)
{
    // No screen is needed to lay out and write pages.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);

    const QStringList args = app.arguments().mid(1);
    QStringList positional;
    QList<QPair<QString, QString>> data;
    QHash<QString, QVariant> variables; // keyed by upper-case name
    double dpi = 150;
    bool dump = false;
    for (int i = 0; i < args.size(); ++i) {
        const QString& a = args[i];
        if (a == u"--dump") {
            dump = true;
            continue;
        }
        if (a == u"--data" || a == u"--var" || a == u"--dpi") {
            if (i + 1 >= args.size())
                return usage();
            const QString value = args[++i];
            if (a == u"--dpi") {
                bool ok = false;
                dpi = value.toDouble(&ok);
                if (!ok || dpi < 10 || dpi > 2400) {
                    err() << "Geçersiz --dpi: " << value << "\n";
                    return 64;
                }
                continue;
            }
            const qsizetype eq = value.indexOf(u'=');
            if (eq <= 0) {
                err() << a << " AD=DEĞER biçiminde olmalı: " << value << "\n";
                return 64;
            }
            const QString name = value.left(eq);
            const QString rest = value.mid(eq + 1);
            if (a == u"--data")
                data.append({name, rest});
            else
                variables.insert(name.toUpper(), report::CsvDataSource::typedValue(rest, false));
        } else if (a.startsWith(u"--")) {
            err() << "Bilinmeyen seçenek: " << a << "\n";
            return usage();
        } else {
            positional << a;
        }
    }
    if (positional.size() != 2)
        return usage();
    const QString definitionPath = positional[0];
    const QString outputPath = positional[1];
    const QString suffix = QFileInfo(outputPath).suffix().toLower();
    if (suffix != u"pdf" && suffix != u"png") {
        err() << "Çıktı dosyasının uzantısı .pdf ya da .png olmalı: " << outputPath << "\n";
        return 64;
    }

    report::Engine engine;
    for (const auto& [name, file] : data) {
        QString error;
        auto source = report::CsvDataSource::readFile(file, &error);
        if (!source) {
            err() << error << "\n";
            return 3;
        }
        engine.bind(name, source);
    }
    engine.setVariableProvider([&variables](const QString& name) -> std::optional<QVariant> {
        const auto it = variables.constFind(name.toUpper());
        if (it == variables.constEnd())
            return std::nullopt;
        return *it;
    });

    report::LoadError loadError;
    if (!engine.load(definitionPath, &loadError)) {
        err() << loadError.toString() << "\n";
        return 2;
    }
    if (!engine.definition().loaded)
        err() << "Tanım dosyası yok, boş çıktı yazılıyor: " << definitionPath << "\n";

    const report::LayoutResult result = engine.prepare();
    for (const QString& w : result.warnings)
        err() << "Uyarı: " << w << "\n";
    if (!result.ok()) {
        err() << "Rapor hazırlanamadı: " << result.error << "\n";
        return 2;
    }

    if (dump) {
        QTextStream out(stdout);
        out << result.list.dump();
    }

    QString error;
    bool written = false;
    if (suffix == u"pdf") {
        report::PdfExporter::Options options;
        options.title = engine.definition().name;
        written = report::PdfExporter::write(result.list, outputPath, &error, options);
    } else {
        written = report::ImageExporter::write(result.list, outputPath, dpi, &error);
    }
    if (!written) {
        err() << error << "\n";
        return 1;
    }
    return 0;
}
