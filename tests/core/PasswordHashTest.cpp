/*
 * Checks password hashing. New hashes carry the argon2id text prefix and verify only the exact
 * password. Each hash is salted. A stored value that is not in hash form is compared as plain text
 * and reported as needing a rehash.
 */
#include "core/PasswordHash.h"

#include <QTest>

using core::PasswordHash;

class PasswordHashTest : public QObject
{
    Q_OBJECT

private slots:
    void hashVerifies();
    void plainStoredValue_data();
    void plainStoredValue();
};

void PasswordHashTest::hashVerifies()
{
    const QString password = QStringLiteral("Şifre 123");
    const QString stored = PasswordHash::hashPassword(password);
    QVERIFY(stored.startsWith(QStringLiteral("$argon2id$")));
    QVERIFY(PasswordHash::isPasswordHash(stored));
    QVERIFY(!PasswordHash::needsRehash(stored));

    QVERIFY(PasswordHash::verifyPassword(stored, password));
    // Differs from the password only in the case of its first letter, so it must fail.
    QVERIFY(!PasswordHash::verifyPassword(stored, QStringLiteral("şifre 123")));
    QVERIFY(!PasswordHash::verifyPassword(stored, QString()));
    // Knowing the stored text is no way in.
    QVERIFY(!PasswordHash::verifyPassword(stored, stored));

    // Salted: the same password hashes differently each time.
    const QString again = PasswordHash::hashPassword(password);
    QVERIFY(again != stored);
    QVERIFY(PasswordHash::verifyPassword(again, password));
}

void PasswordHashTest::plainStoredValue_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("matches");

    // Plain values match only character for character: no case folding and no trimming, as the
    // next two rows show.
    QTest::newRow("same") << "1234"
                          << "1234" << true;
    QTest::newRow("case differs") << "Abc"
                                  << "abc" << false;
    QTest::newRow("trailing blank") << "abc "
                                    << "abc" << false;
    QTest::newRow("Turkish") << QStringLiteral("ığüşöç") << QStringLiteral("ığüşöç") << true;
    // Text that starts like a hash but is not one matches nothing, not even the identical typed
    // text.
    QTest::newRow("garbled hash prefix") << "$argon2id$junk"
                                         << "$argon2id$junk" << false;
}

void PasswordHashTest::plainStoredValue()
{
    QFETCH(QString, stored);
    QFETCH(QString, typed);
    QFETCH(bool, matches);

    QCOMPARE(PasswordHash::verifyPassword(stored, typed), matches);
    // Any stored value not recognised as a hash must be reported as needing a rehash.
    if (!PasswordHash::isPasswordHash(stored))
        QVERIFY(PasswordHash::needsRehash(stored));
}

QTEST_APPLESS_MAIN(PasswordHashTest)
#include "PasswordHashTest.moc"
