/*
 * Checks that the clock can be pinned to a moment and then released back to system time. It also
 * checks that program paths are built under a chosen program folder, and that an empty folder
 * falls back to the application's own folder. Database paths join the folder, one slash and the
 * file name with no cleaning. The data rows therefore pin down a doubled slash, a server prefix
 * and an empty folder exactly as they come out.
 */
#include "core/Clock.h"
#include "core/ProgramPaths.h"

#include <QCoreApplication>
#include <QTest>

using core::Clock;
using core::ProgramPaths;

class ClockPathsTest : public QObject
{
    Q_OBJECT

private slots:
    void fixedClock();
    void programFolder();
    void databasePaths_data();
    void databasePaths();
};

void ClockPathsTest::fixedClock()
{
    // Two seconds before midnight on a leap day, so today() and currentTime() must split the
    // pinned moment without rolling it over into the next day.
    const QDateTime moment(QDate(2024, 2, 29), QTime(23, 59, 58));
    Clock::setFixed(moment);
    QVERIFY(Clock::isFixed());
    QCOMPARE(Clock::now(), moment);
    QCOMPARE(Clock::today(), QDate(2024, 2, 29));
    QCOMPARE(Clock::currentTime(), QTime(23, 59, 58));

    Clock::reset();
    QVERIFY(!Clock::isFixed());
    // Once reset, the clock follows system time, so its reading has to fall between two system
    // readings taken just before and just after it.
    const QDateTime before = QDateTime::currentDateTime();
    const QDateTime now = Clock::now();
    QVERIFY(now >= before);
    QVERIFY(now <= QDateTime::currentDateTime());
}

void ClockPathsTest::programFolder()
{
    QCOMPARE(ProgramPaths::programDir(), QCoreApplication::applicationDirPath());

    ProgramPaths::setProgramDir(QStringLiteral("/opt/kasa"));
    QCOMPARE(ProgramPaths::settingsDir(), QStringLiteral("/opt/kasa/Ayarlar"));
    QCOMPARE(ProgramPaths::dbIniPath(), QStringLiteral("/opt/kasa/Ayarlar/Db_Ayar.ini"));
    QCOMPARE(ProgramPaths::loginIniPath(), QStringLiteral("/opt/kasa/Ayarlar/Acilis.ini"));
    QCOMPARE(ProgramPaths::reportDir(), QStringLiteral("/opt/kasa/Rapor/"));

    // Setting an empty folder clears the override instead of storing an empty path, so the
    // application's folder is used again.
    ProgramPaths::setProgramDir(QString());
    QCOMPARE(ProgramPaths::programDir(), QCoreApplication::applicationDirPath());
}

void ClockPathsTest::databasePaths_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("company");
    QTest::addColumn<QString>("data");

    QTest::newRow("plain") << "/srv/veri"
                           << "/srv/veri/FIRMA.FDB"
                           << "/srv/veri/DATA1.Fdb";
    // A slash is always inserted and the folder is not trimmed, so a trailing separator gives "//"
    // in both paths.
    QTest::newRow("trailing separator doubles") << "/srv/veri/"
                                                << "/srv/veri//FIRMA.FDB"
                                                << "/srv/veri//DATA1.Fdb";
    QTest::newRow("server") << "kasa1:/srv/veri"
                            << "kasa1:/srv/veri/FIRMA.FDB"
                            << "kasa1:/srv/veri/DATA1.Fdb";
    // An empty folder still gets the joining slash, which leaves a path starting at the root.
    QTest::newRow("missing setting") << ""
                                     << "/FIRMA.FDB"
                                     << "/DATA1.Fdb";
}

void ClockPathsTest::databasePaths()
{
    QFETCH(QString, folder);
    QFETCH(QString, company);
    QFETCH(QString, data);
    QCOMPARE(ProgramPaths::companyDatabasePath(folder), company);
    // The data file keeps the given base name and gets ".Fdb", while the company file is always
    // "FIRMA.FDB".
    QCOMPARE(ProgramPaths::dataDatabasePath(folder, QStringLiteral("DATA1")), data);
}

QTEST_GUILESS_MAIN(ClockPathsTest)
#include "ClockPathsTest.moc"
