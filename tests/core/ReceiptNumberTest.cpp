/*
 * Table-driven test of core::fisNoSonraki, which gives the receipt number after a given one. The
 * rows show it counting from the right like an odometer. Digits wrap 9 to 0 and capitals A to Z
 * wrap Z to A, each carrying one place left. Any other character is left as it is and passed over.
 * The length never changes, so all nines or all Z wrap to zeros or A's, and a carry with nothing
 * countable left is dropped.
 */
#include "core/ReceiptNumber.h"

#include <QTest>

class ReceiptNumberTest : public QObject
{
    Q_OBJECT

private slots:
    void successor_data();
    void successor();
};

void ReceiptNumberTest::successor_data()
{
    QTest::addColumn<QString>("last");
    QTest::addColumn<QString>("next");

    QTest::newRow("first") << "000000"
                           << "000001";
    QTest::newRow("carry one") << "000009"
                               << "000010";
    QTest::newRow("carry two") << "000099"
                               << "000100";
    QTest::newRow("middle digit") << "004599"
                                  << "004600";
    // The number wraps instead of growing a seventh digit.
    QTest::newRow("wraps, same length") << "999999"
                                        << "000000";
    QTest::newRow("letter then digits") << "A99"
                                        << "B00";
    // 9 becomes 0 and carries, Z becomes A and carries, then A becomes B, giving "BA0".
    QTest::newRow("Z resets and carries") << "AZ9"
                                          << "BA0";
    QTest::newRow("all wrap letters") << "Z9"
                                      << "A0";
    QTest::newRow("ZZ wraps") << "ZZ"
                              << "AA";
    QTest::newRow("last letter") << "AY"
                                 << "AZ";
    // The carry out of "99" passes over the hyphen into B.
    QTest::newRow("hyphen passed over") << "AB-99"
                                        << "AC-00";
    QTest::newRow("hyphen at the end") << "12-"
                                       << "13-";
    // Small letters are not counted, so with nothing to step the text comes back unchanged.
    QTest::newRow("small letters unchanged") << "abc"
                                             << "abc";
    QTest::newRow("small letter passed over") << "1a9"
                                              << "2a0";
    // Ç is outside A to Z, so the carry out of 9 has nowhere to go and is lost.
    QTest::newRow("Turkish capital is not a letter here") << "Ç9"
                                                          << "Ç0";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("one digit") << "8"
                               << "9";
    QTest::newRow("one nine") << "9"
                              << "0";
    // Twenty-two characters show the work is done on characters, with no fixed-width number limit.
    QTest::newRow("long") << "0000000000000000000099"
                          << "0000000000000000000100";
}

void ReceiptNumberTest::successor()
{
    QFETCH(QString, last);
    QFETCH(QString, next);
    QCOMPARE(core::fisNoSonraki(last), next);
}

QTEST_APPLESS_MAIN(ReceiptNumberTest)
#include "ReceiptNumberTest.moc"
