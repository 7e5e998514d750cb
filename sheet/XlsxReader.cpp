/*
 * Reads the first worksheet of an Excel .xlsx package into m_grid. open() checks that the file
 * starts as a zip archive, opens it with a bound on inflated bytes, and follows the package
 * relationships to the workbook part. From the workbook's own relationships it finds the shared
 * strings, styles and worksheets. It reads the workbook flags and counts the sheets, loads the
 * shared string table and the number kind of each cell style, then streams the cells of the first
 * worksheet, typing each by its t attribute and style. The helpers throw ParseError on any
 * malformed part; open() catches it, clears the grid and returns the message, or returns an empty
 * string on success.
 */
#include "sheet/XlsxReader.h"

#include "sheet/ExcelNumberFormat.h"
#include "sheet/ZipArchive.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QXmlStreamReader>
#include <cmath>
#include <vector>

namespace sheet {

namespace {

// Grid bounds of a worksheet; cell and row numbers outside them end the parse.
constexpr int MaxRows = 1048576;
constexpr int MaxColumns = 16384;
// A workbook's relationships and cell formats number in the tens or
// hundreds (Excel stops at 64,000 formats).
constexpr qsizetype MaxRelationships = 65536;
constexpr qsizetype MaxStyles = 65536;

using Kind = ExcelNumberFormat::Kind;

// Ends the parse with the reason, caught in open().
struct ParseError
{
    // Turned into the user's message by corruptMessage() in open().
    QString detail;
};

struct Relationship
{
    QString type;
    // An absolute target loses its leading slash; a relative one is joined to the folder of the
    // part that owns the relationship.
    QString target; // resolved to a member name
};

[[noreturn]] void broken(const QString& detail)
{
    throw ParseError{detail};
}

// A missing optional part gives a null device for the caller to test; a missing required part
// throws instead.
std::unique_ptr<QIODevice> part(const ZipArchive& zip, const QString& name, bool required)
{
    auto device = zip.entry(name);
    if (!device && required)
        broken(QStringLiteral("Dosyanın \"%1\" bölümü eksik ya da okunamıyor.").arg(name));
    return device;
}

// Ends the parse of a part that did not read to its end: past the bound on
// inflated bytes, or not XML.
void checkXml(const QXmlStreamReader& xml, const ZipArchive& zip, const QString& name)
{
    // Checked before the XML error, so a part cut off at the read limit reports the size bound
    // rather than the parse error that the cut leaves.
    if (zip.readLimitExceeded())
        broken(QStringLiteral("Dosya okunamadı: dosyanın açılmış içeriği çok büyük (en çok %1 MB).")
                   .arg(XlsxReader::MaxInflatedSize >> 20));
    if (xml.hasError())
        broken(QStringLiteral("Dosyanın \"%1\" bölümü bozuk: %2").arg(name, xml.errorString()));
}

QString folderOf(const QString& member)
{
    const qsizetype slash = member.lastIndexOf(u'/');
    // "xl/workbook.xml" gives "xl/"; a name with no slash gives an empty folder.
    return slash < 0 ? QString() : member.left(slash + 1);
}

QString resolve(const QString& folder, const QString& target)
{
    // Folder "xl/" with target "../docProps/app.xml" gives "xl/../docProps/app.xml", which
    // cleanPath turns into "docProps/app.xml"; stripping any leading "../" keeps the path at or
    // below the archive root.
    QString path = target.startsWith(u'/') ? target.mid(1) : folder + target;
    path = QDir::cleanPath(path);
    while (path.startsWith(QStringLiteral("../")))
        path = path.mid(3);
    return path;
}

// The relationships of a part, by id.
QHash<QString, Relationship> readRelationships(const ZipArchive& zip, const QString& member)
{
    const QString folder = folderOf(member);
    // "xl/workbook.xml" looks in "xl/_rels/workbook.xml.rels"; the root member ".rels" has an
    // empty folder and gives "_rels/.rels".
    const QString relsName =
        folder + QStringLiteral("_rels/") + member.mid(folder.size()) + QStringLiteral(".rels");
    QHash<QString, Relationship> rels;
    auto device = part(zip, relsName, false);
    if (!device)
        return rels;
    QXmlStreamReader xml(device.get());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"Relationship")
            continue;
        const auto a = xml.attributes();
        // External targets point outside the package and have no member to read.
        if (a.value(QLatin1String("TargetMode")) == u"External")
            continue;
        if (rels.size() >= MaxRelationships)
            broken(QStringLiteral("Dosya okunamadı: \"%1\" bölümünde çok fazla ilişki var.")
                       .arg(relsName));
        // A repeated Id replaces the earlier entry.
        rels.insert(a.value(QLatin1String("Id")).toString(),
                    {a.value(QLatin1String("Type")).toString(),
                     resolve(folder, a.value(QLatin1String("Target")).toString())});
    }
    checkXml(xml, zip, relsName);
    return rels;
}

// Text in OOXML escapes characters XML cannot carry as _xHHHH_.
QString unescape(QString s)
{
    qsizetype at = s.indexOf(QStringLiteral("_x"));
    // A match needs seven characters: the prefix, four hex digits and a closing underscore. A
    // match becomes one character, and the search resumes after it so that character is not
    // rescanned. A non-match is passed by its two-character prefix.
    while (at >= 0 && at + 7 <= s.size()) {
        bool ok = false;
        const ushort code = s.mid(at + 2, 4).toUShort(&ok, 16);
        if (ok && s.at(at + 6) == u'_') {
            s.replace(at, 7, QChar(code));
            at = s.indexOf(QStringLiteral("_x"), at + 1);
        } else {
            at = s.indexOf(QStringLiteral("_x"), at + 2);
        }
    }
    return s;
}

// The text of an <si> or <is> element: plain <t>, or the <t> of each rich
// text run; phonetic runs are left out.
QString readRichText(QXmlStreamReader& xml)
{
    QString text;
    // Consumes the children up to the element's end tag, so the caller's reader stands after the
    // whole <si> or <is>.
    while (xml.readNextStartElement()) {
        if (xml.name() == u"t") {
            text += xml.readElementText();
        } else if (xml.name() == u"r") {
            while (xml.readNextStartElement()) {
                if (xml.name() == u"t")
                    text += xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    // Most texts hold no escape, so they skip the copy made by unescape().
    return text.contains(QStringLiteral("_x")) ? unescape(text) : text;
}

std::vector<QString> readSharedStrings(const ZipArchive& zip, const QString& member)
{
    std::vector<QString> strings;
    auto device = part(zip, member, false);
    if (!device)
        return strings;
    QXmlStreamReader xml(device.get());
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement || xml.name() != u"si")
            continue;
        // The string count is held to the same bound as cells; a table larger than any sheet could
        // use ends the parse.
        if (static_cast<qsizetype>(strings.size()) >= SheetReader::MaxCells)
            broken(SheetReader::tooManyStringsMessage());
        strings.push_back(readRichText(xml));
    }
    checkXml(xml, zip, member);
    return strings;
}

// What each cell style (index of cellXfs) makes of a number.
std::vector<Kind> readStyles(const ZipArchive& zip, const QString& member)
{
    std::vector<Kind> kinds;
    auto device = part(zip, member, false);
    if (!device)
        return kinds;
    // Custom format codes by numFmtId. Only codes already seen when an xf is read can classify it,
    // so an id with no code gives classify() an empty string.
    QHash<int, QString> codes;
    bool inCellXfs = false;
    QXmlStreamReader xml(device.get());
    while (!xml.atEnd()) {
        const auto token = xml.readNext();
        if (token == QXmlStreamReader::StartElement) {
            const auto name = xml.name();
            // The bound is checked on the element that would exceed it, before it is stored.
            if ((name == u"numFmt" && codes.size() >= MaxStyles) ||
                (name == u"xf" && inCellXfs && static_cast<qsizetype>(kinds.size()) >= MaxStyles))
                broken(QStringLiteral("Dosya okunamadı: \"%1\" bölümünde çok fazla biçim var.")
                           .arg(member));
            if (name == u"numFmt") {
                codes.insert(xml.attributes().value(QLatin1String("numFmtId")).toInt(),
                             xml.attributes().value(QLatin1String("formatCode")).toString());
            } else if (name == u"cellXfs") {
                // xf elements also appear outside cellXfs; only those inside it are counted, so
                // the position in kinds matches a cell's s attribute.
                inCellXfs = true;
            } else if (name == u"xf" && inCellXfs) {
                const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt();
                kinds.push_back(ExcelNumberFormat::classify(id, codes.value(id)));
            }
        } else if (token == QXmlStreamReader::EndElement && xml.name() == u"cellXfs") {
            inCellXfs = false;
        }
    }
    checkXml(xml, zip, member);
    return kinds;
}

// "BC12" -> row 11, column 54 (0-based). False for anything else.
bool parseReference(QStringView ref, int& row, int& column)
{
    // Column letters count in base 26 with no zero digit: "BC" is 2*26+3 = 55, so column 54.
    qsizetype i = 0;
    int c = 0;
    while (i < ref.size() && ref.at(i).isLetter()) {
        const char16_t ch = ref.at(i).toUpper().unicode();
        // Only A to Z count, so letters from other scripts fail. Stopping once c passes MaxColumns
        // keeps a long run of letters from overflowing; the caller rejects columns past the bound.
        if (ch < u'A' || ch > u'Z' || c > MaxColumns)
            return false;
        c = c * 26 + (ch - u'A' + 1);
        ++i;
    }
    // No letters, or no digits after them, is not a reference.
    if (i == 0 || i == ref.size())
        return false;
    bool ok = false;
    const int r = ref.mid(i).toInt(&ok);
    // toInt fails on trailing junk such as "12A"; row 0 and negative rows are rejected.
    if (!ok || r < 1)
        return false;
    row = r - 1;
    column = c - 1;
    return true;
}

} // namespace

QString XlsxReader::open(const QString& path)
{
    // Reset first, so every early return leaves no sheet and an empty grid.
    m_sheets = 0;
    m_grid.clear();
    if (const QString error = checkReadable(path); !error.isEmpty())
        return error;
    {
        QFile file(path);
        // An archive starts with "PK". Other content gets a message pointing to the older binary
        // format or a password. If the file cannot be opened here, zip.open() below reports it.
        if (file.open(QIODevice::ReadOnly) && !file.read(4).startsWith("PK"))
            return corruptMessage(path,
                                  QStringLiteral("Dosya geçerli bir Excel (.xlsx) dosyası değil; "
                                                 "Excel 97-2003 (.xls) biçiminde ya da parola "
                                                 "korumalı olabilir."));
    }
    ZipArchive zip;
    if (const QString error = zip.open(path); !error.isEmpty())
        return corruptMessage(
            path, QStringLiteral("Dosya bozuk ya da geçerli bir Excel (.xlsx) dosyası değil (%1).")
                      .arg(error));
    // The bound is tested in checkXml() through readLimitExceeded().
    zip.setReadLimit(MaxInflatedSize);

    try {
        // The package names its main part; Excel's own place is the default.
        QString workbook = QStringLiteral("xl/workbook.xml");
        // When several relationships name a main part, the last one wins.
        for (const Relationship& rel : readRelationships(zip, QStringLiteral(".rels")))
            if (rel.type.endsWith(u"/officeDocument"))
                workbook = rel.target;
        // find() gives an empty name when the archive has no such member.
        workbook = zip.find(workbook);
        if (workbook.isEmpty())
            broken(QStringLiteral("Dosyada çalışma kitabı bölümü yok."));

        const auto rels = readRelationships(zip, workbook);
        QString sharedStrings;
        QString styles;
        for (const Relationship& rel : rels) {
            if (rel.type.endsWith(u"/sharedStrings"))
                sharedStrings = rel.target;
            else if (rel.type.endsWith(u"/styles"))
                styles = rel.target;
        }

        bool date1904 = false;
        QString firstSheet;
        int sheets = 0;
        {
            auto device = part(zip, workbook, true);
            QXmlStreamReader xml(device.get());
            while (!xml.atEnd()) {
                if (xml.readNext() != QXmlStreamReader::StartElement)
                    continue;
                if (xml.name() == u"workbookPr") {
                    const auto v = xml.attributes().value(QLatin1String("date1904"));
                    date1904 = v == u"1" || v == u"true";
                } else if (xml.name() == u"sheet") {
                    ++sheets;
                    QString id;
                    // Only an id attribute with a namespace or prefix counts (the relationship
                    // id); a plain id attribute is ignored.
                    for (const auto& a : xml.attributes())
                        if (a.name() == u"id" &&
                            (!a.namespaceUri().isEmpty() || a.qualifiedName().contains(u':')))
                            id = a.value().toString();
                    const Relationship rel = rels.value(id);
                    // The first sheet entry whose relationship is a worksheet is read; other sheet
                    // entries, such as chart sheets, are still counted in sheets.
                    if (firstSheet.isEmpty() && rel.type.endsWith(u"/worksheet"))
                        firstSheet = rel.target;
                }
            }
            checkXml(xml, zip, workbook);
        }
        if (firstSheet.isEmpty())
            broken(QStringLiteral("Dosyada çalışma sayfası yok."));

        // Without a relationship, the part is looked for at Excel's usual place; if it is absent
        // too, the result is empty.
        const std::vector<QString> strings = readSharedStrings(
            zip, sharedStrings.isEmpty() ? QStringLiteral("xl/sharedStrings.xml") : sharedStrings);
        const std::vector<Kind> kinds =
            readStyles(zip, styles.isEmpty() ? QStringLiteral("xl/styles.xml") : styles);

        auto device = part(zip, firstSheet, true);
        QXmlStreamReader xml(device.get());
        // row and column hold the last position, so rows and cells without an r attribute follow
        // on from it.
        int row = -1;
        int column = -1;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"row") {
                // Checked before it is counted from 0: a row "-2147483648"
                // minus one does not exist as an int.
                const auto number = xml.attributes().value(QLatin1String("r"));
                bool ok = false;
                const qlonglong r = number.toLongLong(&ok);
                if (!ok && !number.isEmpty())
                    broken(QStringLiteral("Geçersiz satır numarası: %1").arg(number.toString()));
                // A row without a number comes right after the last one. After row index 4 (row
                // "5"), next is 4+2 = 6, stored as index 5. The first such row in a sheet gets
                // -1+2 = 1, index 0.
                const qlonglong next = ok ? r : qlonglong(row) + 2;
                if (next < 1 || next > MaxRows)
                    broken(QStringLiteral("Geçersiz satır numarası: %1").arg(next));
                row = static_cast<int>(next - 1);
                column = -1;
                continue;
            }
            if (xml.name() != u"c")
                continue;
            const auto a = xml.attributes();
            const auto ref = a.value(QLatin1String("r"));
            int r = row;
            // A cell without a reference sits one column right of the last cell; the first cell of
            // a row gets column 0.
            int c = column + 1;
            if (!ref.isEmpty() && !parseReference(ref, r, c))
                broken(QStringLiteral("Geçersiz hücre adresi: %1").arg(ref.toString()));
            if (r < 0 || r >= MaxRows || c < 0 || c >= MaxColumns)
                broken(QStringLiteral("Geçersiz hücre adresi: %1").arg(ref.toString()));
            // An explicit reference may also move the row, and later cells without references
            // follow it.
            row = r;
            column = c;
            const QString type = a.value(QLatin1String("t")).toString();
            // A missing s attribute reads as 0, the first cell style.
            const int style = a.value(QLatin1String("s")).toInt();

            QString v;
            bool hasV = false;
            QString inlineText;
            // Reads the cell's children up to its end tag; only the value and inline text are
            // kept.
            while (xml.readNextStartElement()) {
                if (xml.name() == u"v") {
                    v = xml.readElementText();
                    hasV = true;
                } else if (xml.name() == u"is") {
                    inlineText = readRichText(xml);
                } else {
                    xml.skipCurrentElement(); // formula, extensions
                }
            }

            QVariant value;
            if (type == u"s") {
                bool ok = false;
                const qsizetype index = v.toLongLong(&ok);
                // An index that is not a number or is out of range leaves value as an invalid
                // QVariant.
                if (ok && index >= 0 && index < static_cast<qsizetype>(strings.size()))
                    value = strings[static_cast<size_t>(index)];
            } else if (type == u"inlineStr") {
                value = inlineText;
            } else if (type == u"str" || type == u"e") {
                value = unescape(v);
            } else if (type == u"b") {
                if (hasV)
                    value = v.trimmed() == u"1" || v.trimmed() == u"true";
            } else if (type == u"d") {
                // A parse that fails leaves an invalid date or datetime in value.
                if (v.contains(u'T'))
                    value = QDateTime::fromString(v, Qt::ISODateWithMs);
                else
                    value = QDate::fromString(v, Qt::ISODate);
            } else if (hasV) {
                bool ok = false;
                const double d = v.trimmed().toDouble(&ok);
                // A value that is not a finite number is kept as its text.
                if (!ok || !std::isfinite(d)) {
                    value = v;
                } else {
                    // A style outside cellXfs falls back to a plain number.
                    const Kind kind = style >= 0 && style < static_cast<int>(kinds.size())
                                          ? kinds[static_cast<size_t>(style)]
                                          : Kind::Number;
                    value = typedNumber(d, kind, date1904);
                }
            }
            // Empty texts are skipped and take no place in the grid.
            if (value.typeId() == QMetaType::QString && value.toString().isEmpty())
                continue;
            m_grid.set(r, c, std::move(value));
            // The check follows each store, so a sheet ends the parse on the first cell past
            // MaxCells.
            if (m_grid.cellCount() > MaxCells)
                broken(tooManyCellsMessage());
        }
        checkXml(xml, zip, firstSheet);
        // Set only after the whole sheet has been read, so a failed parse leaves 0.
        m_sheets = sheets;
    } catch (const ParseError& e) {
        // Drops the cells already stored, so a failed open() leaves nothing half-read.
        m_grid.clear();
        return corruptMessage(path, e.detail);
    }
    return {};
}

} // namespace sheet
