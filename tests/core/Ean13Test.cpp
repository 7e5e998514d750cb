#include "core/Ean13.h"

#include <QSet>
#include <QTest>
#include <random>

class Ean13Test : public QObject
{
    Q_OBJECT

private slots:
    void checkDigit_data();
    void checkDigit();
    void validity_data();
    void validity();
    void drawnCodes_data();
    void drawnCodes();
    void everyPlaceDrawsZeroToEight();
    void programSourceKeepsDrawing();
};

void Ean13Test::checkDigit_data()
{
    QTest::addColumn<QString>("twelve");
    QTest::addColumn<int>("check");
    QTest::newRow("printed code") << "400638133393" << 1;
    QTest::newRow("printed code 2") << "590123412345" << 7;
    QTest::newRow("book number") << "978030640615" << 7;
    QTest::newRow("shop prefix only") << "869000000000" << 5;
    QTest::newRow("sum a multiple of ten gives 0, not 10") << "869000000005" << 0;
    QTest::newRow("all zero") << "000000000000" << 0;
    QTest::newRow("eights") << "869888888888" << 3;
    QTest::newRow("eleven digits") << "86900000000" << -1;
    QTest::newRow("thirteen digits") << "8690000000000" << -1;
    QTest::newRow("a letter") << "86900000000A" << -1;
    QTest::newRow("empty") << "" << -1;
}

void Ean13Test::checkDigit()
{
    QFETCH(QString, twelve);
    QFETCH(int, check);
    QCOMPARE(core::Ean13::checkDigit(twelve), check);
}

void Ean13Test::validity_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<bool>("valid");
    QTest::newRow("printed code") << "4006381333931" << true;
    QTest::newRow("check digit off by one") << "4006381333932" << false;
    QTest::newRow("two digits swapped") << "4006381339331" << false;
    QTest::newRow("check digit 0") << "8690000000050" << true;
    QTest::newRow("twelve digits") << "400638133393" << false;
    QTest::newRow("letter as check digit") << "400638133393X" << false;
}

void Ean13Test::validity()
{
    QFETCH(QString, code);
    QFETCH(bool, valid);
    QCOMPARE(core::Ean13::isValid(code), valid);
}

void Ean13Test::drawnCodes_data()
{
    QTest::addColumn<bool>("programSource");
    QTest::newRow("fixed seed") << false;
    QTest::newRow("program's source") << true;
}

// Every drawn code: thirteen digits, "869", nine digits from 0 to 8, a
// check digit that makes the weighted sum of all thirteen a multiple of 10.
void Ean13Test::drawnCodes()
{
    QFETCH(bool, programSource);
    std::mt19937 fixed(20240611);
    for (int draw = 0; draw < 20000; ++draw) {
        const QString code = programSource ? core::Ean13::generate() : core::Ean13::generate(fixed);
        QVERIFY2(code.size() == 13, qPrintable(code));
        QVERIFY2(code.startsWith(QLatin1String("869")), qPrintable(code));
        int weighted = 0;
        for (int i = 0; i < 13; ++i) {
            const QChar c = code[i];
            QVERIFY2(c >= u'0' && c <= u'9', qPrintable(code));
            if (i >= 3 && i < 12)
                QVERIFY2(c != u'9', qPrintable(code));
            weighted += (c.unicode() - u'0') * (i % 2 == 0 ? 1 : 3);
        }
        QVERIFY2(weighted % 10 == 0, qPrintable(code));
        QVERIFY2(core::Ean13::isValid(code), qPrintable(code));
    }
}

// The nine drawn places each take every digit from 0 to 8 over many draws:
// no place is stuck and none is limited to fewer digits.
void Ean13Test::everyPlaceDrawsZeroToEight()
{
    std::mt19937 source(7);
    QList<QSet<QChar>> seen(9);
    for (int draw = 0; draw < 5000; ++draw) {
        const QString code = core::Ean13::generate(source);
        for (int place = 0; place < 9; ++place)
            seen[place].insert(code[3 + place]);
    }
    const QSet<QChar> zeroToEight{u'0', u'1', u'2', u'3', u'4', u'5', u'6', u'7', u'8'};
    for (int place = 0; place < 9; ++place)
        QCOMPARE(seen[place], zeroToEight);
}

// The program's source is seeded once: codes drawn one right after the
// other (all within the same tick of a coarse clock) are all different. A
// source seeded again for every code would repeat them. Among 2,000 codes
// out of 9^9 a chance repeat is about one in 200; two, about one in 75,000.
void Ean13Test::programSourceKeepsDrawing()
{
    QSet<QString> codes;
    const int draws = 2000;
    for (int i = 0; i < draws; ++i)
        codes.insert(core::Ean13::generate());
    QVERIFY2(codes.size() >= draws - 1, qPrintable(QString::number(codes.size())));
}

QTEST_GUILESS_MAIN(Ean13Test)
#include "Ean13Test.moc"
