/*
 * Turns password text into 6-bit groups written with a fixed alphabet, and back. A character's
 * position in alphabet() is its group value, so encode and decode must share that exact string and
 * order.
 */
#include "core/PasswordCodec.h"

namespace core {

const QString& PasswordCodec::alphabet()
{
    static const QString chars =
        QStringLiteral("pkceEK-8jbCiYudR9ISqnNoZ42g0fGl6hyPAUM1vLF5xWaDHmT_sOBV73wtXJzQr");
    return chars;
}

std::optional<QString> PasswordCodec::encode(const QString& password)
{
    const QString& abc = alphabet();
    QString out;
    // ceil(8n/6) characters, e.g. 3 characters give (24 + 5) / 6 = 4.
    out.reserve((password.size() * 8 + 5) / 6);
    unsigned accumulator = 0;
    int bits = 0;
    for (const QChar ch : password) {
        if (ch.unicode() > 0xFF)
            return std::nullopt;
        accumulator = (accumulator << 8) | ch.unicode();
        bits += 8;
        while (bits >= 6) {
            bits -= 6;
            out += abc[(accumulator >> bits) & 0x3F];
            // Masking keeps only the unread low bits, so the accumulator holds at most 5 leftover
            // plus 8 new bits.
            accumulator &= (1u << bits) - 1;
        }
    }
    if (bits > 0)
        out += abc[(accumulator << (6 - bits)) & 0x3F];
    return out;
}

QString PasswordCodec::decode(const QString& stored)
{
    const QString& abc = alphabet();
    QString out;
    unsigned accumulator = 0;
    int bits = 0;
    for (const QChar ch : stored) {
        const qsizetype index = abc.indexOf(ch);
        if (index < 0)
            break;
        accumulator = (accumulator << 6) | static_cast<unsigned>(index);
        bits += 6;
        // At most 7 + 6 = 13 bits are held, so one step yields at most one byte and an if
        // suffices.
        if (bits >= 8) {
            bits -= 8;
            out += QChar(static_cast<char16_t>((accumulator >> bits) & 0xFF));
            accumulator &= (1u << bits) - 1;
        }
    }
    return out;
}

} // namespace core
