#include "app/Application.h"
#include "core/Decimal.h"
#include "db/Connection.h"
#include "db/Error.h"
#include "db/Query.h"
#include "db/Transaction.h"
#include "tests/faults/SaleKillWorker.h"
#include "tests/faults/SaleLedger.h"
#include "tests/support/TestInstallation.h"

#include <QElapsedTimer>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <random>
#include <thread>

using testsupport::TestInstallation;
using Database = TestInstallation::Database;

namespace {

// The products the till sells: price, and the stock each has before the
// first sale.
struct Product
{
    const char* barcode;
    const char* name;
    const char* price;
};
const Product Products[] = {{"8690000000011", "Elma", "2.5"},
                            {"8690000000028", "Süt", "12.75"},
                            {"ABC123", "Ekmek", "5"},
                            {"8690000000042", "Peynir", "1234.5"},
                            {"8690000000059", "Şeker", "0.125"}};
const int OpeningStock = 100000;

quint64 environmentNumber(const char* name, quint64 fallback)
{
    bool ok = false;
    const quint64 v = qEnvironmentVariable(name).toULongLong(&ok);
    return ok ? v : fallback;
}

// An attach that hangs after a kill would otherwise hang the whole run
// until ctest gives up, saying nothing: this ends the process with a
// message instead.
class HangGuard
{
public:
    HangGuard(int seconds, QByteArray what)
        : m_thread([this, seconds, what = std::move(what)] {
              std::unique_lock lock(m_mutex);
              if (!m_wake.wait_for(lock, std::chrono::seconds(seconds),
                                   [this] { return m_finished; })) {
                  std::fprintf(stderr, "FAIL: %s hung for %d s\n", what.constData(), seconds);
                  std::fflush(stderr);
                  std::_Exit(3);
              }
          })
    {
    }
    ~HangGuard()
    {
        {
            std::lock_guard lock(m_mutex);
            m_finished = true;
        }
        m_wake.notify_all();
        m_thread.join();
    }
    HangGuard(const HangGuard&) = delete;
    HangGuard& operator=(const HangGuard&) = delete;

private:
    std::mutex m_mutex;
    std::condition_variable m_wake;
    bool m_finished = false;
    std::thread m_thread;
};

// One run of the till process: its event lines as they arrive, with the
// time each arrived, and its end by SIGKILL.
class TillProcess
{
public:
    TillProcess(const QStringList& arguments, const QString& errorFile)
    {
        // Qt's own warnings of a till go to a file, read when something
        // went wrong, instead of three hundred times into the test's log.
        m_process.setStandardErrorFile(errorFile);
        m_errorFile = errorFile;
        m_clock.start();
        m_process.start(QCoreApplication::applicationFilePath(), arguments);
    }
    ~TillProcess()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(10000);
        }
    }
    TillProcess(const TillProcess&) = delete;
    TillProcess& operator=(const TillProcess&) = delete;

    struct Event
    {
        QString line;
        qint64 at; // nanoseconds since the start
    };

    qint64 now() const { return m_clock.nsecsElapsed(); }
    const QList<Event>& events() const { return m_events; }
    bool running() const { return m_process.state() != QProcess::NotRunning; }

    // Reads what has arrived, waiting until the given time at most.
    void readUntil(qint64 deadline)
    {
        for (;;) {
            collect();
            const qint64 left = deadline - now();
            if (left <= 0 || !running())
                return;
            if (left > 2'000'000) {
                m_process.waitForReadyRead(static_cast<int>(left / 1'000'000));
            } else {
                QThread::usleep(100);
            }
        }
    }
    // Waits for the n-th event of the given kind (counted from the
    // start); false when it did not come before the deadline.
    bool waitFor(const QString& word, int n, qint64 deadline)
    {
        for (;;) {
            collect();
            int seen = 0;
            for (const Event& e : m_events)
                if (e.line.section(u' ', 0, 0) == word && ++seen == n)
                    return true;
            if (now() >= deadline || !running())
                return false;
            m_process.waitForReadyRead(
                static_cast<int>(std::max<qint64>(1, (deadline - now()) / 1'000'000)));
        }
    }
    // SIGKILL, then everything it wrote before it died. False when it had
    // already ended by itself.
    bool kill()
    {
        collect();
        const bool wasRunning = running();
        if (wasRunning)
            ::kill(static_cast<pid_t>(m_process.processId()), SIGKILL);
        m_process.waitForFinished(30000);
        collect();
        if (!m_partial.isEmpty())
            m_events.append({QString::fromUtf8(m_partial), now()});
        return wasRunning && m_process.exitStatus() == QProcess::CrashExit;
    }
    QString errorTail() const
    {
        QFile f(m_errorFile);
        if (!f.open(QIODevice::ReadOnly))
            return {};
        return QString::fromUtf8(f.readAll().right(600)).replace(u'\n', u' ');
    }
    int exitCode() const { return m_process.exitCode(); }

private:
    void collect()
    {
        m_partial += m_process.readAllStandardOutput();
        for (qsizetype nl; (nl = m_partial.indexOf('\n')) >= 0;) {
            m_events.append({QString::fromUtf8(m_partial.left(nl)), now()});
            m_partial.remove(0, nl + 1);
        }
    }

    QProcess m_process;
    QString m_errorFile;
    QElapsedTimer m_clock;
    QByteArray m_partial;
    QList<Event> m_events;
};

// A running average of how long a step takes, in nanoseconds, from the
// times its start and end events arrived.
class StepTime
{
public:
    explicit StepTime(qint64 initial) : m_value(initial) {}
    void learn(const QList<TillProcess::Event>& events, const QString& start, const QString& end)
    {
        qint64 began = -1;
        for (const TillProcess::Event& e : events) {
            const QString word = e.line.section(u' ', 0, 0);
            if (word == start) {
                began = e.at;
            } else if (word == end && began >= 0) {
                m_value = (m_value * 7 + (e.at - began)) / 8;
                began = -1;
            }
        }
    }
    void learnFromStart(const QList<TillProcess::Event>& events, const QString& end)
    {
        for (const TillProcess::Event& e : events)
            if (e.line.section(u' ', 0, 0) == end) {
                m_value = (m_value * 7 + e.at) / 8;
                return;
            }
    }
    qint64 value() const { return m_value; }

private:
    qint64 m_value;
};

// With a server, the last request of a killed till may still be running
// there: a commit it had sent is carried out although nobody waits for it
// any more. The database is read once the server has let go of the till's
// connection (with the embedded engine the kill took it along at once).
bool tillHasLetGo(db::Connection& connection)
{
    const QString others = QStringLiteral(
        "SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$ATTACHMENT_ID <> CURRENT_CONNECTION "
        "AND MON$SYSTEM_FLAG = 0");
    QElapsedTimer waited;
    waited.start();
    for (;;) {
        // The monitoring tables hold still within a transaction: a new one
        // for each look.
        db::Transaction tr(connection);
        const bool gone = db::queryValue(tr, others).toInt() == 0;
        tr.commit();
        if (gone)
            return true;
        if (waited.elapsed() > 60'000)
            return false;
        QThread::msleep(5);
    }
}

} // namespace

// A till is killed with SIGKILL, over and over, at random moments while it
// logs in, scans and completes sales (SaleKillWorker). After every kill the
// shop's database, read through a fresh connection, holds every sale whole
// or not at all, every line the screen showed, a basket of exactly the
// lines of no booked sale, receipt numbers that are unique and consecutive,
// and an on-hand that equals the movements. The engine must open the
// database again after each kill, whatever lock files the killed process
// left.
//
// VANTIRO_KILL_COUNT sets the number of kills (300), VANTIRO_KILL_SEED the
// seed of the moments and the till's choices (printed, to replay a run:
// the same delays and the same scans; where a delay ends up still depends
// on how fast the machine is at the time).
class SaleKillTest : public QObject
{
    Q_OBJECT

private slots:
    void killedTillLeavesWholeSales()
    {
        const int kills = static_cast<int>(environmentNumber("VANTIRO_KILL_COUNT", 300));
        const quint64 seed =
            environmentNumber("VANTIRO_KILL_SEED", QRandomGenerator::system()->generate64());
        std::printf("sale_kills: seed %llu (VANTIRO_KILL_SEED=%llu repeats its moments and "
                    "choices)\n",
                    static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed));
        std::fflush(stdout);
        QElapsedTimer runTime;
        runTime.start();

        TestInstallation inst;
        QVERIFY2(inst.isValid(), qPrintable(inst.errorString()));
        QStringList setup{
            QStringLiteral("UPDATE TANIMLAR SET PARA_ONDALIK = 2, MIKTAR_ONDALIK = 0")};
        QStringList barcodes;
        for (const Product& p : Products) {
            barcodes.append(QString::fromLatin1(p.barcode));
            setup.append(QStringLiteral("INSERT INTO STOK (ID, STOK_ADI, BARKOD, SATIS_FIYAT) "
                                        "VALUES (NEXT VALUE FOR GEN_STOK_ID, '%1', '%2', %3)")
                             .arg(QString::fromUtf8(p.name), QString::fromLatin1(p.barcode),
                                  QString::fromLatin1(p.price)));
        }
        setup.append(QStringLiteral("INSERT INTO STOK_HAREKET (STOK_ID, MIKTAR, GIRIS_CIKIS, "
                                    "EVRAK_NO) SELECT ID, %1, 1, 'DEVİR' FROM STOK")
                         .arg(OpeningStock));
        inst.execAll(Database::Data, setup);
        QMap<QString, qint64> productIds;
        QMap<qint64, core::Decimal> opening;
        for (const QVariantList& r :
             inst.rows(Database::Data, QStringLiteral("SELECT BARKOD, ID FROM STOK"))) {
            productIds.insert(r[0].toString(), r[1].toLongLong());
            opening.insert(r[1].toLongLong(), core::Decimal::fromInt(OpeningStock));
        }
        SaleLedger ledger(productIds, opening);

        QTemporaryDir scratch;
        QVERIFY(scratch.isValid());
        const QString errorFile = scratch.filePath(QStringLiteral("till-stderr.txt"));

        std::mt19937_64 rng(seed);
        QStringList problems;
        int landed[4] = {};
        // How long the steps take, learnt as the run goes: the kills aim
        // inside them.
        StepTime attach(400'000'000), scan(5'000'000), booking(10'000'000);
        auto uniform = [&rng](qint64 upTo) {
            return upTo <= 0 ? 0 : static_cast<qint64>(rng() % static_cast<quint64>(upTo));
        };
        for (int kill = 1; kill <= kills; ++kill) {
            const QString where =
                QStringLiteral("kill %1 (VANTIRO_KILL_SEED=%2)").arg(kill).arg(seed);
            ledger.beginRun();
            TillProcess till(SaleKillWorker::arguments(inst.rootDir(), inst.adminUser(),
                                                       inst.adminPassword(), barcodes, rng()),
                             errorFile);
            // Where to aim: at the login, at a scan, at a completion, or
            // anywhere once the till is up.
            const qint64 comeUp = till.now() + 60'000'000'000;
            bool aimed = true;
            switch (rng() % 4) {
            case 0:
                till.readUntil(till.now() + uniform(attach.value() * 11 / 10));
                break;
            case 1:
                aimed =
                    till.waitFor(QStringLiteral("scan"), 1 + static_cast<int>(rng() % 3), comeUp);
                till.readUntil(till.now() + uniform(scan.value() * 3 / 2));
                break;
            case 2:
                aimed = till.waitFor(QStringLiteral("booking"), 1 + static_cast<int>(rng() % 2),
                                     comeUp);
                till.readUntil(till.now() + uniform(booking.value() * 3 / 2));
                break;
            default:
                aimed = till.waitFor(QStringLiteral("ready"), 1, comeUp);
                till.readUntil(till.now() + uniform(200'000'000));
                break;
            }
            if (!aimed && till.running())
                problems.append(where + QStringLiteral(": the till did not get going within a "
                                                       "minute (login or sale hangs)"));
            if (!till.kill())
                problems.append(where +
                                QStringLiteral(": the till ended by itself (exit code %1): %2")
                                    .arg(till.exitCode())
                                    .arg(till.errorTail()));
            for (const TillProcess::Event& e : till.events())
                for (const QString& p : ledger.apply(e.line))
                    problems.append(where + QStringLiteral(": ") + p);
            attach.learnFromStart(till.events(), QStringLiteral("ready"));
            scan.learn(till.events(), QStringLiteral("scan"), QStringLiteral("shown"));
            booking.learn(till.events(), QStringLiteral("booking"), QStringLiteral("booked"));
            ++landed[static_cast<int>(ledger.phase())];

            try {
                HangGuard guard(120, (where + QStringLiteral(": opening the database after the "
                                                             "kill"))
                                         .toUtf8());
                auto connection = inst.connect(Database::Data);
                if (!tillHasLetGo(*connection))
                    problems.append(where + QStringLiteral(": the server still holds the killed "
                                                           "till's connection after a minute"));
                {
                    db::Transaction tr(*connection);
                    for (const QString& p : ledger.check(tr))
                        problems.append(where + QStringLiteral(": ") + p);
                    tr.commit();
                }
                connection->close();
            } catch (const db::Error& e) {
                problems.append(where +
                                QStringLiteral(": the database does not open after the "
                                               "kill: ") +
                                e.fullText());
            }
        }

        const SaleLedger::CutOff scans = ledger.cutOffScans();
        const SaleLedger::CutOff sales = ledger.cutOffSales();
        std::printf("sale_kills: kills %d, seed %llu, inconsistencies %lld; kills landed in "
                    "login %d, scan %d (line stored %d, not %d), completion %d (sale stored "
                    "%d, not %d), idle %d; %d sales booked, %d lines scanned; %.1f s\n",
                    kills, static_cast<unsigned long long>(seed),
                    static_cast<long long>(problems.size()), landed[0], landed[1], scans.stored,
                    scans.lost, landed[2], sales.stored, sales.lost, landed[3],
                    ledger.bookedSales(), ledger.scannedLines(),
                    static_cast<double>(runTime.elapsed()) / 1000.0);
        std::fflush(stdout);
        QVERIFY2(problems.isEmpty(), qPrintable(problems.mid(0, 5).join(u'\n')));
    }
};

int main(int argc, char** argv)
{
    // The engine's lock files are this run's own, for the test and every
    // till it starts: a till killed while it holds one of the engine's
    // shared mutexes must stall nothing but this test (the folder that the
    // other tests share is left alone). The client library reads the
    // variable at its first use, so it is set before anything opens a
    // database. A till inherits the folder from the test.
    std::unique_ptr<QTemporaryDir> lockFolder;
    const bool worker = argc > 1 && qstrcmp(argv[1], SaleKillWorker::Argument) == 0;
    if (!worker) {
        lockFolder = std::make_unique<QTemporaryDir>();
        if (lockFolder->isValid())
            qputenv("FIREBIRD_LOCK", QFile::encodeName(lockFolder->path()));
    }
    app::Application application(argc, argv);
    app::Application::setTurkishFormats();
    if (worker)
        return SaleKillWorker::run(QCoreApplication::arguments());
    SaleKillTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SaleKillTest.moc"
