#pragma once

#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QStringList>

// Runs sheet_tool.py with Debian's own interpreter: it is the one that has
// python3-xlrd and python3-openpyxl (a python3 earlier on PATH may not).
// Returns the tool's standard output; *error says what went wrong, if
// anything.
inline QByteArray runSheetTool(const QStringList& arguments, QString* error)
{
    QProcess process;
    process.start(QStringLiteral("/usr/bin/python3"),
                  QStringList{QStringLiteral(SHEET_TOOL)} + arguments);
    if (!process.waitForFinished(300'000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        *error = QStringLiteral("sheet_tool.py %1 failed (%2): %3\n"
                                "Install python3-xlrd and python3-openpyxl "
                                "(scripts/install-deps.sh).")
                     .arg(arguments.join(u' '), process.errorString(),
                          QString::fromUtf8(process.readAllStandardError()));
        return {};
    }
    error->clear();
    return process.readAllStandardOutput();
}

// The workbook as an independent reader sees it (see sheet_tool.py).
inline QJsonObject dumpWorkbook(const QString& path, QString* error,
                                const QStringList& options = {})
{
    const QByteArray out = runSheetTool(QStringList{QStringLiteral("dump"), path} + options, error);
    if (!error->isEmpty())
        return {};
    QJsonParseError parse;
    const QJsonDocument doc = QJsonDocument::fromJson(out, &parse);
    if (parse.error != QJsonParseError::NoError)
        *error = QStringLiteral("bad JSON from sheet_tool.py: %1").arg(parse.errorString());
    return doc.object();
}
