/*
 * Checks typed product codes: refusal names the first character Win1254 rejects, searchCase
 * upper-cases only ASCII letters, and canMatch compares the length with MaxLength.
 */
#include "data/ProductCode.h"

#include "core/Win1254.h"

namespace data::ProductCode {

QString refusal(const QString& typed, const QString& where)
{
    const QString foreign = core::Win1254::firstForeignCharacter(typed);
    if (foreign.isEmpty())
        return {};
    return QStringLiteral("%1 kullanılamayan bir karakter var: %2").arg(where, foreign);
}

QString searchCase(const QString& typed)
{
    QString out = typed;
    for (QChar& c : out) {
        // For example, "şeker" becomes "şEKER".
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - 'a' + 'A');
    }
    return out;
}

bool canMatch(const QString& typed)
{
    return typed.size() <= MaxLength;
}

} // namespace data::ProductCode
