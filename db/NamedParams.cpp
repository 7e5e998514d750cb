#include "NamedParams.h"

#include <QRegularExpression>

namespace db {

namespace {

bool isNameStart(QChar c)
{
    return c.isLetter() || c == u'_';
}

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Statements whose body is PSQL: leave them exactly as written.
bool holdsPsqlBody(const QString& sql)
{
    // Most statements are selects and DML: tell them by the first word
    // before paying for the regular expressions.
    qsizetype i = 0;
    while (i < sql.size()) {
        if (sql[i].isSpace()) {
            ++i;
        } else if (sql.mid(i, 2) == QLatin1String("--")) {
            const qsizetype nl = sql.indexOf(u'\n', i);
            i = nl < 0 ? sql.size() : nl + 1;
        } else if (sql.mid(i, 2) == QLatin1String("/*")) {
            const qsizetype end = sql.indexOf(QLatin1String("*/"), i + 2);
            i = end < 0 ? sql.size() : end + 2;
        } else {
            break;
        }
    }
    const QStringView first = QStringView(sql).mid(i, 8);
    if (!first.startsWith(QLatin1String("create"), Qt::CaseInsensitive) &&
        !first.startsWith(QLatin1String("alter"), Qt::CaseInsensitive) &&
        !first.startsWith(QLatin1String("recreate"), Qt::CaseInsensitive) &&
        !first.startsWith(QLatin1String("execute"), Qt::CaseInsensitive))
        return false;

    static const QRegularExpression re(
        QStringLiteral(R"(^\s*(?:(?:create|alter|recreate)\s+(?:or\s+alter\s+)?)"
                       R"((?:procedure|trigger|function|package)\b|execute\s+block\b))"),
        QRegularExpression::CaseInsensitiveOption);
    // Skip leading comments before testing.
    QString head = sql;
    static const QRegularExpression comments(QStringLiteral(R"(^\s*(?:--[^\n]*\n|/\*.*?\*/)*)"),
                                             QRegularExpression::DotMatchesEverythingOption);
    head.remove(comments);
    return re.match(head).hasMatch();
}

} // namespace

NamedParams NamedParams::translate(const QString& sql)
{
    NamedParams out;
    if (holdsPsqlBody(sql)) {
        out.sql = sql;
        return out;
    }
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // A literal or quoted identifier; a doubled quote stays inside.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const qsizetype end = std::min(j + 1, n);
            out.sql += QStringView(sql).mid(i, end - i);
            i = end;
            continue;
        }
        if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QStringLiteral("*/"), i + 2);
            j = (j < 0) ? n : j + 2;
            out.sql += QStringView(sql).mid(i, j - i);
            i = j;
            continue;
        }
        if (c == u':' && i + 1 < n) {
            const QChar d = sql[i + 1];
            if (d == u'"') {
                qsizetype j = sql.indexOf(u'"', i + 2);
                if (j > i + 2) {
                    out.names << sql.mid(i + 2, j - i - 2);
                    out.sql += u'?';
                    i = j + 1;
                    continue;
                }
            } else if (isNameStart(d)) {
                qsizetype j = i + 1;
                while (j < n && isNameChar(sql[j]))
                    ++j;
                out.names << sql.mid(i + 1, j - i - 1).toUpper();
                out.sql += u'?';
                i = j;
                continue;
            }
        }
        out.sql += c;
        ++i;
    }
    return out;
}

} // namespace db
