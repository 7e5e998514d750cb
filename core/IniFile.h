#pragma once

#include <QString>
#include <QStringList>
#include <vector>

namespace core {

// A plain ini file: "[Section]" lines and "key=value" lines. Names and
// values are kept exactly as written (blanks inside a key such as
// "Veri Tabani Yol" included); nothing is escaped or quoted. As in the
// Windows ini routines, section and key names are matched without regard to
// letter case, blanks around names and values are ignored, and the first of
// two equal keys wins.
//
// Saving writes the file back in its own order, comments and blank lines
// included; only changed entries are rewritten and new ones added at the end
// of their section. Files are read as UTF-8, or as Windows-1254 when the
// bytes are not valid UTF-8, and always written as UTF-8.
class IniFile
{
public:
    IniFile() { clear(); }

    // False when the file does not exist or cannot be read; the object is
    // then empty.
    bool load(const QString& path);
    // Writes through a temporary file that replaces the old one only when
    // complete. On failure returns false and, if given, a Turkish message.
    bool save(const QString& path, QString* error = nullptr) const;

    void clear();

    QString value(const QString& section, const QString& key,
                  const QString& defaultValue = {}) const;
    bool contains(const QString& section, const QString& key) const;
    // Line breaks in the value are written as blanks: an ini value is one
    // line.
    void setValue(const QString& section, const QString& key, const QString& value);

    QStringList sections() const;
    QStringList keys(const QString& section) const;

    // Saved files readable and writable by their owner only (0600).
    void setOwnerOnly(bool ownerOnly) { m_ownerOnly = ownerOnly; }
    bool ownerOnly() const { return m_ownerOnly; }

private:
    struct Line
    {
        QString raw; // as read; empty for a line made by setValue
        QString key; // empty for comments and blank lines
        QString value;
        bool changed = false;
    };
    struct Section
    {
        QString name;
        QString header; // the "[name]" line as read
        bool hasHeader = true;
        std::vector<Line> lines;
    };

    const Section* findSection(const QString& name) const;
    Section* findSection(const QString& name);

    std::vector<Section> m_sections; // the first one holds lines before any header
    QString m_lineEnd = QStringLiteral("\n");
    bool m_ownerOnly = false;
};

} // namespace core
