/*
 * Wraps libsodium's argon2id password hashing for the user table. sodiumReady runs sodium_init
 * once and caches the outcome; hashing, verifying and the rehash check all go through it first.
 * The typed password lives in a SecretBytes, whose destructor zeroes the UTF-8 bytes once the
 * library call is done. Hashes are kept as text, converted with fromLatin1 and toLatin1.
 */
#include "core/PasswordHash.h"

#include <QByteArray>
#include <sodium.h>

namespace core {

namespace {

constexpr auto HashPrefix = QLatin1StringView("$argon2id$");

// Limits chosen so that a login check stays well under half a second on a
// modest till.
constexpr unsigned long long OpsLimit = crypto_pwhash_OPSLIMIT_INTERACTIVE;
// hashPassword and needsRehash use the same limits, so raising them makes needsRehash true for
// every hash made before.
constexpr size_t MemLimit = crypto_pwhash_MEMLIMIT_INTERACTIVE;

bool sodiumReady()
{
    // A function-local static runs sodium_init once, on first use, and every later call gets the
    // cached result.
    static const bool ready = sodium_init() >= 0;
    return ready;
}

// The password bytes, wiped when they go out of scope.
class SecretBytes
{
public:
    explicit SecretBytes(const QString& text) : m_bytes(text.toUtf8()) {}
    ~SecretBytes() { sodium_memzero(m_bytes.data(), static_cast<size_t>(m_bytes.size())); }
    SecretBytes(const SecretBytes&) = delete;
    SecretBytes& operator=(const SecretBytes&) = delete;

    const char* data() const { return m_bytes.constData(); }
    unsigned long long size() const { return static_cast<unsigned long long>(m_bytes.size()); }

private:
    QByteArray m_bytes;
};

} // namespace

QString PasswordHash::hashPassword(const QString& password)
{
    if (!sodiumReady())
        return {};
    const SecretBytes secret(password);
    // crypto_pwhash_STRBYTES leaves room for the terminating NUL the library writes.
    char out[crypto_pwhash_STRBYTES];
    if (crypto_pwhash_str_alg(out, secret.data(), secret.size(), OpsLimit, MemLimit,
                              crypto_pwhash_ALG_ARGON2ID13) != 0)
        return {};
    return QString::fromLatin1(out);
}

bool PasswordHash::isPasswordHash(const QString& stored)
{
    return stored.startsWith(HashPrefix);
}

bool PasswordHash::verifyPassword(const QString& stored, const QString& typed)
{
    if (!isPasswordHash(stored))
        return stored == typed;
    if (!sodiumReady())
        return false;
    const QByteArray encoded = stored.toLatin1();
    // The library expects a NUL-terminated string shorter than crypto_pwhash_STRBYTES; a longer
    // value is refused without calling it.
    if (encoded.size() >= crypto_pwhash_STRBYTES)
        return false;
    const SecretBytes secret(typed);
    return crypto_pwhash_str_verify(encoded.constData(), secret.data(), secret.size()) == 0;
}

bool PasswordHash::needsRehash(const QString& stored)
{
    if (!isPasswordHash(stored))
        return true;
    // When the library cannot start, a stored hash is left as it is rather than being marked for
    // replacement.
    if (!sodiumReady())
        return false;
    const QByteArray encoded = stored.toLatin1();
    return crypto_pwhash_str_needs_rehash(encoded.constData(), OpsLimit, MemLimit) != 0;
}

} // namespace core
