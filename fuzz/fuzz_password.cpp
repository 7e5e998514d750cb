// The decoder of the password the login remembers in its ini file, which
// anyone may edit: any text must decode, and what it decodes to must encode
// and decode back to itself, as a password typed at the login does.
#include "core/PasswordCodec.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/Require.h"

#include <QString>

namespace fuzz {

int rememberedPassword(const std::uint8_t* data, std::size_t size)
{
    // The ini reader hands the login its values as text.
    const QString stored =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const QString password = core::PasswordCodec::decode(stored);

    const std::optional<QString> encoded = core::PasswordCodec::encode(password);
    require(encoded.has_value(), "a decoded password has only 8-bit characters");
    require(core::PasswordCodec::decode(*encoded) == password, "a decoded password round-trips");

    // The same bytes taken as a password typed at the login.
    const QString typed =
        QString::fromLatin1(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    const std::optional<QString> remembered = core::PasswordCodec::encode(typed);
    require(remembered.has_value(), "a Latin-1 password can be remembered");
    require(core::PasswordCodec::decode(*remembered) == typed, "a remembered password round-trips");
    return 0;
}

} // namespace fuzz
