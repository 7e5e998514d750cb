#include "data/ProductCode.h"

#include "core/Win1254.h"

namespace data::ProductCode {

QString refusal(const QString& typed)
{
    const QString foreign = core::Win1254::firstForeignCharacter(typed);
    if (foreign.isEmpty())
        return {};
    return QStringLiteral("Barkodda kullanılamayan bir karakter var: %1").arg(foreign);
}

bool canMatch(const QString& typed)
{
    return typed.size() <= MaxLength;
}

} // namespace data::ProductCode
