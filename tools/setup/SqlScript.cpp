#include "tools/setup/SqlScript.h"

#include <QRegularExpression>
#include <stdexcept>

namespace setup {

namespace {

// Skips blanks and comments from position i; returns the first position of
// real text (or text.size()).
qsizetype skipBlanksAndComments(const QString& text, qsizetype i)
{
    const qsizetype n = text.size();
    while (i < n) {
        if (text[i].isSpace()) {
            ++i;
        } else if (text[i] == u'-' && i + 1 < n && text[i + 1] == u'-') {
            while (i < n && text[i] != u'\n')
                ++i;
        } else if (text[i] == u'/' && i + 1 < n && text[i + 1] == u'*') {
            const qsizetype end = text.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0)
                return n;
            i = end + 2;
        } else {
            break;
        }
    }
    return i;
}

int lineAt(const QString& text, qsizetype pos)
{
    return 1 + static_cast<int>(QStringView(text).left(pos).count(u'\n'));
}

} // namespace

QList<SqlScript::Statement> SqlScript::split(const QString& script)
{
    static const QRegularExpression setTerm(QStringLiteral("^SET\\s+TERM\\s+(\\S+)\\s*$"),
                                            QRegularExpression::CaseInsensitiveOption);

    QList<Statement> out;
    QString terminator = QStringLiteral(";");
    const qsizetype n = script.size();
    qsizetype start = 0; // where the current statement's text begins

    auto finish = [&](qsizetype end) {
        const qsizetype first = skipBlanksAndComments(script, start);
        if (first < end) {
            const QString sql = script.mid(first, end - first).trimmed();
            const auto m = setTerm.match(sql);
            if (m.hasMatch())
                terminator = m.captured(1);
            else if (!sql.isEmpty())
                out.append({sql, lineAt(script, first)});
        }
    };

    qsizetype i = 0;
    while (i < n) {
        const QChar c = script[i];
        if (c == u'\'' || c == u'"') {
            // Literal or quoted name; a doubled quote stands for itself.
            qsizetype j = i + 1;
            for (;;) {
                if (j >= n)
                    throw std::runtime_error(QStringLiteral("Satır %1: kapanmayan tırnak")
                                                 .arg(lineAt(script, i))
                                                 .toStdString());
                if (script[j] == c) {
                    if (j + 1 < n && script[j + 1] == c) {
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            i = j + 1;
        } else if (c == u'-' && i + 1 < n && script[i + 1] == u'-') {
            while (i < n && script[i] != u'\n')
                ++i;
        } else if (c == u'/' && i + 1 < n && script[i + 1] == u'*') {
            const qsizetype end = script.indexOf(QStringLiteral("*/"), i + 2);
            if (end < 0)
                throw std::runtime_error(QStringLiteral("Satır %1: kapanmayan açıklama")
                                             .arg(lineAt(script, i))
                                             .toStdString());
            i = end + 2;
        } else if (QStringView(script).mid(i).startsWith(terminator)) {
            const qsizetype length = terminator.size(); // finish() may change it
            finish(i);
            i += length;
            start = i;
        } else {
            ++i;
        }
    }
    finish(n);
    return out;
}

} // namespace setup
