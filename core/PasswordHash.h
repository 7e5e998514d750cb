#pragma once

#include <QString>

namespace core {

// Salted, slow password hashes (argon2id) for the user table. A stored
// value is either such a hash, recognised by its "$argon2id$" prefix, or a
// password put into the table in the clear by someone outside the program;
// the latter still logs in and should then be replaced by its hash.
class PasswordHash
{
public:
    // The encoded hash (salt and limits included), or an empty text when the
    // hashing library cannot be used (it failed to start or ran out of memory).
    static QString hashPassword(const QString& password);

    static bool isPasswordHash(const QString& stored);

    // A hash is checked against the typed text; any other stored value is
    // compared with it exactly. A stored hash never matches its own text, so
    // someone who can read the table cannot log in by typing what is in it.
    static bool verifyPassword(const QString& stored, const QString& typed);

    // True for a value stored in the clear and for a hash made with other
    // limits than the current ones.
    static bool needsRehash(const QString& stored);
};

} // namespace core
