#pragma once

#include <QString>
#include <optional>

namespace core {

// The reversible text form in which the login remembers the last password
// in its ini file. It only keeps the password out of plain sight; it is not
// encryption. Each character is taken as 8 bits, the bit stream is cut into
// 6-bit groups from the top, and each group is written as one character of
// a fixed 64-character alphabet; a last short group is padded with zero bits
// at its low end. No filler characters are added, so n characters give
// ceil(8n/6) characters of output.
class PasswordCodec
{
public:
    // The 64 characters, in the order of their values 0..63. None of them
    // needs quoting in an ini value.
    static const QString& alphabet();

    // nullopt when the password holds a character above code 255: such a
    // character does not fit the 8 bits per character of the scheme, so the
    // caller must not remember that password (store an empty value instead).
    static std::optional<QString> encode(const QString& password);

    // Decodes stored text. Decoding stops at the first character that is not
    // in the alphabet and returns what was decoded up to there; bits left
    // over at the end (fewer than 8) are dropped.
    static QString decode(const QString& stored);
};

} // namespace core
