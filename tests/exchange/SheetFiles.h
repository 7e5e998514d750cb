#pragma once

#include "core/DisplayText.h"
#include "sheet/SheetWriter.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QList>
#include <QProcess>
#include <QString>
#include <QVariant>

// Spreadsheet files for the import tests, written the ways a shop's files
// come: by our own writers, as CSV text, and by independent libraries
// (Debian's python3-xlwt and python3-openpyxl) that a supplier's software
// stands for.
namespace sheetfiles {

enum class Writer
{
    OurXls,
    OurXlsx,
    Csv,
    Xlwt,
    Openpyxl
};

using Rows = QList<QVariantList>; // row 1 first; invalid QVariant: empty cell

inline QString suffix(Writer w)
{
    switch (w) {
    case Writer::OurXls:
    case Writer::Xlwt:
        return QStringLiteral("xls");
    case Writer::OurXlsx:
    case Writer::Openpyxl:
        return QStringLiteral("xlsx");
    case Writer::Csv:
        break;
    }
    return QStringLiteral("csv");
}

// Writes the rows to dir/name.<suffix>; returns the path, or an empty
// string with *skip set when an independent writer is missing here.
// A writer that fails otherwise is a broken test: *error says why.
inline QString write(const QDir& dir, const QString& name, Writer w, const Rows& rows,
                     QString* skip, QString* error)
{
    const QString path = dir.filePath(name + u'.' + suffix(w));
    switch (w) {
    case Writer::OurXls:
    case Writer::OurXlsx: {
        auto writer = sheet::SheetWriter::create(path);
        int columns = 0;
        for (const QVariantList& r : rows)
            columns = std::max(columns, int(r.size()));
        writer->beginSheet(QStringList(columns, QString())); // no header row
        for (const QVariantList& r : rows)
            writer->addRow(r);
        writer->finish();
        return path;
    }
    case Writer::Csv: {
        // As a Turkish spreadsheet program saves it: ';' between fields, the
        // workstation's decimal comma.
        QByteArray text;
        for (const QVariantList& r : rows) {
            QStringList fields;
            for (const QVariant& v : r) {
                QString f = v.typeId() == QMetaType::QString ? v.toString() : core::displayText(v);
                if (f.contains(u';') || f.contains(u'"'))
                    f = u'"' + f.replace(u'"', QStringLiteral("\"\"")) + u'"';
                fields << f;
            }
            text += fields.join(u';').toUtf8() + "\r\n";
        }
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly) || file.write(text) != text.size()) {
            *error = file.errorString();
            return {};
        }
        return path;
    }
    case Writer::Xlwt:
    case Writer::Openpyxl: {
        QJsonArray json;
        for (const QVariantList& r : rows) {
            QJsonArray row;
            for (const QVariant& v : r) {
                if (!v.isValid() || v.isNull())
                    row.append(QJsonValue::Null);
                else if (v.typeId() == QMetaType::QString)
                    row.append(v.toString());
                else
                    row.append(v.toDouble());
            }
            json.append(row);
        }
        QProcess p;
        p.start(QStringLiteral("/usr/bin/python3"),
                {QStringLiteral(WRITE_SHEET),
                 w == Writer::Xlwt ? QStringLiteral("xlwt") : QStringLiteral("openpyxl"), path});
        p.write(QJsonDocument(json).toJson(QJsonDocument::Compact));
        p.closeWriteChannel();
        if (!p.waitForFinished(120'000) || p.exitStatus() != QProcess::NormalExit) {
            *skip = QStringLiteral("/usr/bin/python3 did not run: %1").arg(p.errorString());
            return {};
        }
        if (p.exitCode() == 3) {
            *skip = QStringLiteral("%1 is not installed here (scripts/install-deps.sh): %2")
                        .arg(w == Writer::Xlwt ? QStringLiteral("python3-xlwt")
                                               : QStringLiteral("python3-openpyxl"),
                             QString::fromUtf8(p.readAllStandardError()).trimmed());
            return {};
        }
        if (p.exitCode() != 0) {
            *error = QString::fromUtf8(p.readAllStandardError());
            return {};
        }
        return path;
    }
    }
    return {};
}

} // namespace sheetfiles
