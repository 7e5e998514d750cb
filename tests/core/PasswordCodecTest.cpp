/*
 * Checks a password codec that turns each character into eight bits, packs the bits high-first
 * into six-bit groups and writes each group as one of 64 alphabet characters, and the decoder that
 * reverses it. The tests require the alphabet to be 64 distinct printable ASCII characters with
 * none that an ini file treats specially. Encoding must round-trip with the expected lengths,
 * match known groups, and refuse any character above 0xFF. Decoding must stop at the first
 * character outside the alphabet.
 */
#include "core/PasswordCodec.h"

#include <QSet>
#include <QTest>

using core::PasswordCodec;

class PasswordCodecTest : public QObject
{
    Q_OBJECT

private slots:
    void alphabetIsUsable();
    void roundTrip_data();
    void roundTrip();
    void knownEncoding();
    void decodeStopsOutsideAlphabet_data();
    void decodeStopsOutsideAlphabet();
    void refusesWideCharacters_data();
    void refusesWideCharacters();
};

void PasswordCodecTest::alphabetIsUsable()
{
    const QString& abc = PasswordCodec::alphabet();
    // Exactly 64 entries that are also 64 distinct characters mean each six-bit value has one
    // character, so decoding is unambiguous.
    QCOMPARE(abc.size(), 64);
    QSet<QChar> seen;
    for (const QChar c : abc) {
        QVERIFY2(c.unicode() > 32 && c.unicode() < 127, "printable ASCII only");
        QVERIFY2(!QStringLiteral("=;#[]\"'\\").contains(c),
                 "no character with a meaning in ini files");
        seen.insert(c);
    }
    QCOMPARE(seen.size(), 64);
}

void PasswordCodecTest::roundTrip_data()
{
    QTest::addColumn<QString>("password");
    // Expected length is ceil(8n / 6): one character gives 8 bits and so 2 characters, four give
    // 32 bits and so 6, and the ten characters of the Turkish row give 80 bits and so 14.
    QTest::addColumn<int>("encodedLength");

    QTest::newRow("empty") << QString() << 0;
    QTest::newRow("one") << "a" << 2;
    QTest::newRow("two") << "ab" << 3;
    QTest::newRow("three") << "abc" << 4;
    QTest::newRow("four") << "1234" << 6;
    QTest::newRow("Turkish letters in Latin-1") << QStringLiteral("Üçgen Ödev") << 14;
    // Codes 0x80 and 0xFF still fit in one byte, so the whole Latin-1 range is accepted: 16 bits
    // give 3 characters.
    QTest::newRow("code 255 and 128") << QString(QChar(0xFF)) + QChar(0x80) << 3;
    // A NUL character is encoded and comes back like any other, not taken as an end.
    QTest::newRow("code 0") << QString(QChar(0)) << 2;
    QTest::newRow("symbols") << "p@ss=w;rd#[]" << 16;
}

void PasswordCodecTest::roundTrip()
{
    QFETCH(QString, password);
    QFETCH(int, encodedLength);

    const auto encoded = PasswordCodec::encode(password);
    QVERIFY(encoded.has_value());
    QCOMPARE(encoded->size(), encodedLength);
    for (const QChar c : *encoded)
        QVERIFY(PasswordCodec::alphabet().contains(c));
    QCOMPARE(PasswordCodec::decode(*encoded), password);
}

void PasswordCodecTest::knownEncoding()
{
    // 'A' = 0x41 = 010000 01(0000): groups 16 and 16.
    const QString& abc = PasswordCodec::alphabet();
    QCOMPARE(*PasswordCodec::encode(QStringLiteral("A")), QString(abc[16]) + abc[16]);
    // "AB" = 010000 010100 0010(00): 16, 20, 8.
    QCOMPARE(*PasswordCodec::encode(QStringLiteral("AB")), QString(abc[16]) + abc[20] + abc[8]);
}

void PasswordCodecTest::decodeStopsOutsideAlphabet_data()
{
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("decoded");

    // "secret" encodes to 8 characters; a foreign character at position p
    // leaves floor(6p/8) characters.
    QTest::newRow("at start") << 0 << QString();
    // Position 1 leaves 6 bits, less than one byte, so nothing decodes; position 7 leaves 42 bits,
    // floor(42 / 8) = 5 characters, "secre".
    QTest::newRow("after one") << 1 << QString();
    QTest::newRow("after two") << 2 << "s";
    QTest::newRow("after four") << 4 << "sec";
    QTest::newRow("before last") << 7 << "secre";
}

void PasswordCodecTest::decodeStopsOutsideAlphabet()
{
    QFETCH(int, position);
    QFETCH(QString, decoded);

    QString stored = *PasswordCodec::encode(QStringLiteral("secret"));
    QCOMPARE(stored.size(), 8);
    // '=' is barred from the alphabet by alphabetIsUsable, so it is sure to be foreign here.
    stored[position] = u'=';
    QCOMPARE(PasswordCodec::decode(stored), decoded);
}

void PasswordCodecTest::refusesWideCharacters_data()
{
    QTest::addColumn<QString>("password");
    // These characters lie above 0xFF, where encode must return an empty optional rather than a
    // lossy result; the second row puts the wide character last, and the last row needs a
    // surrogate pair.
    QTest::newRow("ş") << QStringLiteral("şifre");
    QTest::newRow("ı at the end") << QStringLiteral("abcı");
    QTest::newRow("euro") << QStringLiteral("10€");
    QTest::newRow("outside BMP") << QString::fromUcs4(U"a\U0001F600");
}

void PasswordCodecTest::refusesWideCharacters()
{
    QFETCH(QString, password);
    QVERIFY(!PasswordCodec::encode(password).has_value());
}

QTEST_APPLESS_MAIN(PasswordCodecTest)
#include "PasswordCodecTest.moc"
