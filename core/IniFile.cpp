/*
 * Keeps an ini file as sections of lines, each holding its text as read, so that save writes
 * untouched lines back unchanged and rewrites only entries marked changed. load decodes the bytes,
 * notes the line ending and sorts lines into sections. value, contains and keys look names up
 * case-insensitively and take the first match. setValue edits or inserts a line. clear always
 * leaves one header-less section first, which load relies on to hold lines before any header.
 */
#include "core/IniFile.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>
#include <iterator>
#include <utility>

namespace core {

namespace {

QString decodeText(const QByteArray& bytes)
{
    QByteArray data = bytes;
    // A UTF-8 byte order mark would otherwise become part of the first line's text.
    if (data.startsWith("\xEF\xBB\xBF"))
        data.remove(0, 3);
    // Stateless so hasError() reflects only this buffer; any invalid sequence sends the whole file
    // to the fallback.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(data);
    if (!utf8.hasError())
        return text;
    // Files written by older Windows tools are in the Turkish code page.
    QStringDecoder turkish("windows-1254");
    // The codec may be missing from the Qt build; Latin-1 maps every byte, so decoding never
    // fails.
    if (turkish.isValid())
        return turkish.decode(data);
    return QString::fromLatin1(data);
}

bool sameName(const QString& a, const QString& b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

bool IniFile::load(const QString& path)
{
    // Cleared first so a failed open leaves an empty object that still has its preamble section.
    clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError) {
        clear();
        return false;
    }
    const QString text = decodeText(bytes);
    // One CRLF anywhere makes every line be written back with CRLF.
    m_lineEnd =
        text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");

    QStringList lines = text.split(u'\n');
    // A file ending in a line break splits into a trailing empty item; keeping it would add a
    // blank line on each save.
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast(); // the final line break
    for (QString raw : lines) {
        if (raw.endsWith(u'\r'))
            raw.chop(1);
        const QString trimmed = raw.trimmed();
        if (trimmed.startsWith(u'[') && trimmed.endsWith(u']')) {
            Section s;
            s.name = trimmed.mid(1, trimmed.size() - 2).trimmed();
            s.header = raw;
            m_sections.push_back(std::move(s));
            continue;
        }
        Line line;
        line.raw = raw;
        const qsizetype eq = raw.indexOf(u'=');
        // A line starting with '=' (eq 0) or a ';' or '#' comment gets no key; keyless lines are
        // skipped by every lookup.
        if (eq > 0 && !trimmed.startsWith(u';') && !trimmed.startsWith(u'#')) {
            line.key = raw.left(eq).trimmed();
            line.value = raw.mid(eq + 1).trimmed();
        }
        // Safe because clear() always leaves the preamble section in place.
        m_sections.back().lines.push_back(std::move(line));
    }
    return true;
}

bool IniFile::save(const QString& path, QString* error) const
{
    QString text;
    for (const Section& s : m_sections) {
        if (s.hasHeader)
            text += (s.header.isEmpty() ? u'[' + s.name + u']' : s.header) + m_lineEnd;
        for (const Line& line : s.lines) {
            if (line.changed)
                text += line.key + u'=' + line.value + m_lineEnd;
            else
                text += line.raw + m_lineEnd;
        }
    }

    auto fail = [&](const QString& reason) {
        if (error)
            *error = QStringLiteral("Ayar dosyası yazılamadı: %1\n%2").arg(path, reason);
        return false;
    };
    QSaveFile file(path);
    // Unbuffered: a buffered write that fails only when the buffer is
    // flushed (a full disk) goes unnoticed by commit(), which then puts
    // the short file in place of the old one.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return fail(file.errorString());
    if (m_ownerOnly && !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner))
        return fail(file.errorString());
    const QByteArray bytes = text.toUtf8();
    if (file.write(bytes) != bytes.size())
        return fail(file.errorString());
    // Only commit() replaces the old file; on any earlier failure the old file stays as it was.
    if (!file.commit())
        return fail(file.errorString());
    return true;
}

void IniFile::clear()
{
    m_sections.clear();
    Section preamble;
    preamble.hasHeader = false;
    m_sections.push_back(std::move(preamble));
    m_lineEnd = QStringLiteral("\n");
}

const IniFile::Section* IniFile::findSection(const QString& name) const
{
    // Skipping header-less sections keeps the preamble out of reach of any name, so keys are never
    // added there.
    for (const Section& s : m_sections)
        if (s.hasHeader && sameName(s.name, name))
            return &s;
    return nullptr;
}

IniFile::Section* IniFile::findSection(const QString& name)
{
    // Reuses the const lookup; casting the result back is sound because *this is not const here.
    return const_cast<Section*>(std::as_const(*this).findSection(name));
}

QString IniFile::value(const QString& section, const QString& key,
                       const QString& defaultValue) const
{
    if (const Section* s = findSection(section))
        for (const Line& line : s->lines)
            if (!line.key.isEmpty() && sameName(line.key, key))
                return line.value;
    return defaultValue;
}

bool IniFile::contains(const QString& section, const QString& key) const
{
    if (const Section* s = findSection(section))
        for (const Line& line : s->lines)
            if (!line.key.isEmpty() && sameName(line.key, key))
                return true;
    return false;
}

void IniFile::setValue(const QString& section, const QString& key, const QString& value)
{
    QString oneLine = value;
    // CRLF is replaced first so it turns into one blank rather than two.
    oneLine.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    oneLine.replace(u'\r', u' ');
    oneLine.replace(u'\n', u' ');

    Section* s = findSection(section);
    if (!s) {
        // A new section goes at the end of the file with hasHeader set and no header text.
        Section added;
        added.name = section;
        m_sections.push_back(std::move(added));
        s = &m_sections.back();
    }
    for (Line& line : s->lines) {
        if (!line.key.isEmpty() && sameName(line.key, key)) {
            line.value = oneLine;
            // Only the first duplicate is updated, the one value() returns; its place in the file
            // is kept.
            line.changed = true;
            return;
        }
    }
    Line line;
    line.key = key;
    line.value = oneLine;
    line.changed = true;
    // After the section's last entry, so that comments and blank lines
    // that end the section stay before the next header.
    auto pos = s->lines.end();
    // Walks back over trailing comments and blank lines. For [a=1, ;note, blank] pos stops after
    // a=1, so the new key goes at index 1.
    while (pos != s->lines.begin() && std::prev(pos)->key.isEmpty())
        --pos;
    if (pos == s->lines.begin() && !s->lines.empty()) {
        // Only comments or blank lines so far: add after the comments but
        // before trailing blank lines.
        pos = s->lines.end();
        // For [;note, blank] this stops after ";note"; for an empty section pos is begin and end
        // alike.
        while (pos != s->lines.begin() && std::prev(pos)->raw.trimmed().isEmpty())
            --pos;
    }
    s->lines.insert(pos, std::move(line));
}

QStringList IniFile::sections() const
{
    QStringList names;
    for (const Section& s : m_sections)
        if (s.hasHeader)
            names << s.name;
    return names;
}

QStringList IniFile::keys(const QString& section) const
{
    QStringList names;
    if (const Section* s = findSection(section))
        for (const Line& line : s->lines)
            if (!line.key.isEmpty())
                names << line.key;
    return names;
}

} // namespace core
