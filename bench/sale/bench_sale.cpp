// The till's scan path on the large shop: the sale screen's own scan
// (lookup, new basket line, post with re-read, commit-retaining, total,
// re-read of a basket of 50 lines, grid included) beside the same steps
// through the data layer alone and beside the raw Firebird OO API running
// the same statements in the same three transactions. The basket is kept
// at 50 lines: the line a scan adds is taken out again outside the timing.
//
// The scans run on a copy of the shop in RAM (/dev/shm), so that the
// figures are the program's and the engine's work; what the disk adds is
// measured apart, as the time of a one-row change and its commit on the
// cached shop on disk beside the same on the RAM copy. BENCH_ON_DISK=1 runs
// the scans on the disk copy instead; BENCH_SCANS sets their number.
//
// The window is shown and painted, as at a till: before each side's scan the
// event loop runs (untimed). BENCH_SETTLE=0 leaves that out, so that every
// scan finds the caches as the one before left them.

#include "bench/support/BenchShop.h"
#include "bench/support/RawConnection.h"
#include "bench/support/Stopwatch.h"
#include "core/Clock.h"
#include "data/DataModules.h"
#include "db/Query.h"
#include "sale/SaleScreen.h"
#include "tests/support/PromptRecorder.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdio>
#include <cstring>
#include <firebird/Interface.h>
#include <ibase.h>
#include <optional>
#include <stdexcept>

using namespace Firebird;

namespace {

constexpr int BasketLines = 50;
const int Scans =
    qEnvironmentVariableIsSet("BENCH_SCANS") ? qEnvironmentVariableIntValue("BENCH_SCANS") : 400;
constexpr int Warmup = 20;
constexpr int Commits = 200;

// The screen's statements with positional parameters. At the start they are
// compared with the texts the screen's basket really runs, so that the two
// sides cannot drift apart unnoticed.
const char* const LookupSql = "SELECT * FROM STOK WHERE BARKOD=?";
const char* const GeneratorSql = "SELECT GEN_ID(GEN_TMP_SATIS_ID, 1) FROM RDB$DATABASE";
const char* const InsertSql =
    "INSERT INTO TMP_SATIS( ID, STOK_ID, TARIH, SAAT, MIKTAR, TUTAR, FIYAT, EVRAK_NO, "
    "GIRIS_CIKIS, ISLEM_YERI, KULLANICI, KASA_NO ) VALUES( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )";
const char* const RefreshSql =
    "SELECT tmp_satis.*, stok.barkod, stok.birim, stok.stok_adi from tmp_satis LEFT join stok "
    "on (tmp_satis.stok_id = stok.id) WHERE TMP_SATIS.ID = ?";
const char* const BasketSql =
    "SELECT tmp_satis.*, stok.barkod, stok.birim, stok.stok_adi from tmp_satis LEFT join stok "
    "on (tmp_satis.stok_id = stok.id) WHERE COALESCE(tmp_satis.KASA_NO, 1) = ? "
    "ORDER BY tmp_satis.ID";
const char* const TotalSql =
    "Select Sum(Tutar) AS Tutar From TMP_SATIS WHERE COALESCE(KASA_NO, 1) = ?";
const char* const DeleteOneSql = "DELETE FROM TMP_SATIS WHERE ID = ?";

using Raw = bench::RawConnection;

// One prepared statement with its buffers.
struct RawStatement
{
    Raw& raw;
    ITransaction* tra;
    IStatement* stmt;
    IMessageMetadata* in;
    IMessageMetadata* out;
    std::vector<unsigned char> inBuf, outBuf;

    RawStatement(Raw& r, ITransaction* t, const QByteArray& sql) : raw(r), tra(t)
    {
        stmt = raw.att->prepare(&raw.status, tra, 0, sql.constData(), 3,
                                IStatement::PREPARE_PREFETCH_METADATA);
        in = stmt->getInputMetadata(&raw.status);
        out = stmt->getOutputMetadata(&raw.status);
        inBuf.resize(in->getMessageLength(&raw.status));
        outBuf.resize(out->getMessageLength(&raw.status));
    }
    ~RawStatement()
    {
        in->release();
        out->release();
        stmt->free(&raw.status);
    }
    RawStatement(const RawStatement&) = delete;
    RawStatement& operator=(const RawStatement&) = delete;
    template <typename T> void set(unsigned i, T v)
    {
        std::memcpy(inBuf.data() + in->getOffset(&raw.status, i), &v, sizeof v);
        const short notNull = 0;
        std::memcpy(inBuf.data() + in->getNullOffset(&raw.status, i), &notNull, 2);
    }
    void setNull(unsigned i)
    {
        const short null = -1;
        std::memcpy(inBuf.data() + in->getNullOffset(&raw.status, i), &null, 2);
    }
    void setText(unsigned i, const QByteArray& b)
    {
        const unsigned off = in->getOffset(&raw.status, i);
        const unsigned short len = static_cast<unsigned short>(b.size());
        std::memcpy(inBuf.data() + off, &len, 2);
        std::memcpy(inBuf.data() + off + 2, b.constData(), len);
        const short notNull = 0;
        std::memcpy(inBuf.data() + in->getNullOffset(&raw.status, i), &notNull, 2);
    }
    template <typename T> T get(unsigned i) const
    {
        T v;
        std::memcpy(&v, outBuf.data() + out->getOffset(&raw.status, i), sizeof v);
        return v;
    }
    // Runs a select and fetches every row; returns the number of rows.
    int fetchAll()
    {
        IResultSet* rs = stmt->openCursor(&raw.status, tra, in, inBuf.data(), out, 0);
        int n = 0;
        while (rs->fetchNext(&raw.status, outBuf.data()) == IStatus::RESULT_OK)
            ++n;
        rs->close(&raw.status);
        return n;
    }
    void execute() { stmt->execute(&raw.status, tra, in, inBuf.data(), nullptr, nullptr); }
};

// A transaction of its own on the raw attachment, started like the data
// layer's (read committed, record versions, no wait).
ITransaction* startTransaction(Raw& r)
{
    const unsigned char tpb[] = {isc_tpb_version3, isc_tpb_write, isc_tpb_read_committed,
                                 isc_tpb_rec_version, isc_tpb_nowait};
    return r.att->startTransaction(&r.status, sizeof tpb, tpb);
}

// The text a named-parameter statement is run as.
QString positional(const QString& sql)
{
    static const QRegularExpression named(QStringLiteral(":[A-Za-z_][A-Za-z0-9_$]*"));
    return QString(sql).replace(named, QStringLiteral("?"));
}

void compareStatement(const char* what, const QString& screens, const char* raws)
{
    if (positional(screens).compare(QLatin1String(raws), Qt::CaseInsensitive) != 0)
        std::printf("warning: the raw %s differs from the screen's:\n  screen: %s\n  raw:    %s\n",
                    what, qPrintable(positional(screens)), raws);
}

// A copy of the shop in RAM, removed again when the benchmark ends.
class RamCopy
{
public:
    explicit RamCopy(const QString& source) : m_dir(QStringLiteral("/dev/shm/vantiro-bench-XXXXXX"))
    {
        if (!m_dir.isValid())
            throw std::runtime_error("cannot make a folder in /dev/shm");
        m_path = m_dir.filePath(QStringLiteral("shop.fdb"));
        if (!QFile::copy(source, m_path))
            throw std::runtime_error("cannot copy the shop to /dev/shm");
    }
    const QString& path() const { return m_path; }

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// One line of a till nobody uses, changed and committed again and again:
// the price of a commit, disk flush included, on the given file.
class CommitProbe
{
public:
    explicit CommitProbe(const QString& path) : m_raw(path)
    {
        RawStatement gen(m_raw, m_raw.tra, GeneratorSql);
        gen.fetchAll();
        m_id = static_cast<int32_t>(gen.get<int64_t>(0));
        RawStatement insert(m_raw, m_raw.tra,
                            "INSERT INTO TMP_SATIS (ID, MIKTAR, FIYAT, GIRIS_CIKIS, KASA_NO) "
                            "VALUES (?, 1, 0, 2, -1)");
        insert.set<int32_t>(0, m_id);
        insert.execute();
        m_raw.tra->commitRetaining(&m_raw.status);
        m_update.emplace(m_raw, m_raw.tra, "UPDATE TMP_SATIS SET MIKTAR = ? WHERE ID = ?");
        m_update->set<int32_t>(1, m_id);
    }
    ~CommitProbe()
    {
        m_update.reset();
        RawStatement del(m_raw, m_raw.tra, DeleteOneSql);
        del.set<int32_t>(0, m_id);
        del.execute();
    }
    CommitProbe(const CommitProbe&) = delete;
    CommitProbe& operator=(const CommitProbe&) = delete;

    double once()
    {
        m_update->set<int64_t>(0, (++m_turn % 2 + 1) * 10000);
        QElapsedTimer t;
        t.start();
        m_update->execute();
        m_raw.tra->commitRetaining(&m_raw.status);
        return static_cast<double>(t.nsecsElapsed()) / 1000.0;
    }

private:
    Raw m_raw;
    int32_t m_id = 0;
    int m_turn = 0;
    std::optional<RawStatement> m_update;
};

double micros(QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1000.0;
}

void row(const char* name, const bench::Samples& s, const char* target)
{
    std::printf("  %-34s %9.3f %9.3f   %s\n", name, s.median() / 1000.0, s.percentile(99) / 1000.0,
                target);
}

int run(const QString& shopPath, const QString& diskPath, bool onDisk)
{
    QList<QString> codes;
    for (int i = 0; i < Scans + Warmup + BasketLines; ++i)
        codes << bench::largeShopBarcode(
            QRandomGenerator::global()->bounded(1, bench::LargeShopProducts + 1));

    testsupport::PromptRecorder prompts; // a missing barcode must not wait for a click
    data::DataModules modules;
    auto& dm = modules.shop();
    dm.connectTo(shopPath, QStringLiteral("SYSDBA"), QStringLiteral("quoblenst"));
    const int till = dm.till;
    db::execSql(dm.listTransaction, QStringLiteral("DELETE FROM TMP_SATIS"));
    dm.listTransaction.commitRetaining();

    // The three sides take turns scan by scan, so that the machine's moods
    // fall on all of them alike. Each sees a basket of 50 lines: its own new
    // line and 49 of the screen's; the new line is taken out again after the
    // timing.
    bench::Samples ours, dataPath, raw;
    sale::SaleScreen screen;
    screen.show();
    compareStatement("basket select", screen.basket.selectSql(), BasketSql);
    compareStatement("basket insert", screen.basket.insertSql(), InsertSql);
    compareStatement("line re-read", screen.basket.refreshSql(), RefreshSql);
    int next = 0;
    auto nextCode = [&] { return codes[next++ % codes.size()]; };
    auto scanOurs = [&] {
        screen.scanBox->setText(nextCode());
        screen.scan();
    };
    for (int i = 0; i < BasketLines - 1; ++i) {
        scanOurs();
        QCoreApplication::processEvents();
    }

    // The same steps through the data layer alone, without the window.
    db::Query lookupQ(dm.tillTransaction), totalQ(dm.listTransaction);
    db::Dataset basketDs(dm.basketTransaction);
    basketDs.setTable(QStringLiteral("TMP_SATIS"),
                      {QStringLiteral("STOK_ID"), QStringLiteral("TARIH"), QStringLiteral("SAAT"),
                       QStringLiteral("MIKTAR"), QStringLiteral("TUTAR"), QStringLiteral("FIYAT"),
                       QStringLiteral("EVRAK_NO"), QStringLiteral("GIRIS_CIKIS"),
                       QStringLiteral("ISLEM_YERI"), QStringLiteral("KULLANICI"),
                       QStringLiteral("KASA_NO")},
                      screen.basket.selectSql(), QStringLiteral("GEN_TMP_SATIS_ID"));
    basketDs.setParam(QStringLiteral("KASA_NO"), till);
    basketDs.open();
    const QString totalSql =
        QStringLiteral("Select Sum(Tutar) AS Tutar From TMP_SATIS WHERE COALESCE(KASA_NO, 1) = "
                       ":KASA_NO");
    auto scanData = [&] {
        lookupQ.close();
        lookupQ.setSql(QStringLiteral("SELECT * FROM STOK WHERE BARKOD=:P1"));
        lookupQ.setParam(QStringLiteral("P1"), nextCode());
        lookupQ.execute();
        if (lookupQ.rowsFetched() == 0)
            return;
        basketDs.append();
        basketDs.field(QStringLiteral("TARIH")).setValue(core::Clock::today());
        basketDs.field(QStringLiteral("SAAT")).setValue(core::Clock::currentTime());
        basketDs.field(QStringLiteral("EVRAK_NO")).setValue(QStringLiteral("000001"));
        basketDs.field(QStringLiteral("STOK_ID"))
            .setValue(lookupQ.field(QStringLiteral("ID")).asInt64());
        basketDs.field(QStringLiteral("FIYAT"))
            .setValue(
                QVariant::fromValue(lookupQ.field(QStringLiteral("SATIS_FIYAT")).asDecimal()));
        basketDs.field(QStringLiteral("GIRIS_CIKIS")).setValue(2);
        basketDs.field(QStringLiteral("KULLANICI")).setValue(QString());
        basketDs.field(QStringLiteral("MIKTAR"))
            .setValue(QVariant::fromValue(core::Decimal::fromInt(1)));
        basketDs.field(QStringLiteral("KASA_NO")).setValue(till);
        basketDs.post();
        dm.basketTransaction.commitRetaining();
        totalQ.close();
        totalQ.setSql(totalSql);
        totalQ.setParam(QStringLiteral("KASA_NO"), till);
        totalQ.execute();
        (void)totalQ.field(QStringLiteral("Tutar")).asDecimal();
        basketDs.fullRefresh();
        basketDs.fetchAll();
    };

    // The raw side: the lookup in the till's transaction, the basket's
    // statements in the basket's, the total in the lists' one.
    Raw r(shopPath);
    ITransaction* tillTra = startTransaction(r);
    ITransaction* basketTra = startTransaction(r);
    ITransaction* listTra = r.tra;
    int rawDone = 0;
    {
        RawStatement lookup(r, tillTra, LookupSql), gen(r, basketTra, GeneratorSql),
            insert(r, basketTra, InsertSql), reread(r, basketTra, RefreshSql),
            total(r, listTra, TotalSql), basket(r, basketTra, BasketSql),
            del(r, basketTra, DeleteOneSql);
        IUtil* util = r.master->getUtilInterface();
        const QDate today = core::Clock::today();
        const QTime now = core::Clock::currentTime();
        const QByteArray receipt = screen.receiptNumberLabel->text().toUtf8();
        total.set<int32_t>(0, till);
        basket.set<int32_t>(0, till);
        auto scanRaw = [&]() -> int {
            lookup.setText(0, nextCode().toUtf8());
            IResultSet* rs = lookup.stmt->openCursor(&r.status, tillTra, lookup.in,
                                                     lookup.inBuf.data(), lookup.out, 0);
            const bool found = rs->fetchNext(&r.status, lookup.outBuf.data()) == IStatus::RESULT_OK;
            rs->close(&r.status);
            if (!found)
                return -1;
            const int stokId = lookup.get<int32_t>(0);
            const int64_t price = lookup.get<int64_t>(5);
            gen.fetchAll();
            const int id = static_cast<int>(gen.get<int64_t>(0));
            insert.set<int32_t>(0, id);
            insert.set<int32_t>(1, stokId);
            insert.set<ISC_DATE>(2, util->encodeDate(static_cast<unsigned>(today.year()),
                                                     static_cast<unsigned>(today.month()),
                                                     static_cast<unsigned>(today.day())));
            insert.set<ISC_TIME>(3, util->encodeTime(static_cast<unsigned>(now.hour()),
                                                     static_cast<unsigned>(now.minute()),
                                                     static_cast<unsigned>(now.second()), 0));
            insert.set<int64_t>(4, 10000);
            insert.setNull(5);
            insert.set<int64_t>(6, price);
            insert.setText(7, receipt);
            insert.set<int16_t>(8, 2);
            insert.setNull(9);
            insert.setText(10, "");
            insert.set<int32_t>(11, till);
            insert.execute();
            reread.set<int32_t>(0, id);
            reread.fetchAll();
            basketTra->commitRetaining(&r.status);
            total.fetchAll();
            basket.fetchAll();
            return id;
        };

        // Before a scan the till's event loop has run: it painted and did
        // the work the widgets left for later. It runs before each side's
        // scan, untimed, so that each starts as a scan at a till does.
        const bool settles = qEnvironmentVariable("BENCH_SETTLE") != QLatin1String("0");
        auto settle = [settles] {
            if (settles)
                QCoreApplication::processEvents();
        };
        QElapsedTimer t;
        for (int i = 0; i < Scans + Warmup; ++i) {
            settle();
            t.start();
            scanOurs();
            double us = micros(t);
            if (i >= Warmup)
                ours.add(us);
            screen.basket.last();
            screen.basket.remove(); // back to 49 lines, untimed

            settle();
            t.start();
            scanData();
            us = micros(t);
            if (i >= Warmup)
                dataPath.add(us);
            basketDs.last();
            basketDs.remove();
            dm.basketTransaction.commitRetaining();

            settle();
            t.start();
            const int id = scanRaw();
            us = micros(t);
            if (i >= Warmup)
                raw.add(us);
            if (id >= 0) {
                ++rawDone;
                del.set<int32_t>(0, id);
                del.execute();
                basketTra->commitRetaining(&r.status);
            }
        }
    }
    tillTra->commit(&r.status);
    basketTra->commit(&r.status);
    if (screen.basket.recordCount() != BasketLines - 1 || !prompts.isEmpty() ||
        rawDone != Scans + Warmup)
        std::printf("warning: basket has %d lines, %d prompts, %d raw scans found\n",
                    screen.basket.recordCount(), prompts.count(), rawDone);
    db::execSql(dm.listTransaction, QStringLiteral("DELETE FROM TMP_SATIS"));
    dm.listTransaction.commitRetaining();

    // What a commit costs on the disk and in RAM, taken in turns as well.
    bench::Samples diskCommit, ramCommit;
    {
        CommitProbe disk(diskPath);
        std::optional<CommitProbe> ram;
        if (!onDisk)
            ram.emplace(shopPath);
        for (int i = 0; i < Commits + Warmup; ++i) {
            const double d = disk.once();
            const double m = ram ? ram->once() : 0;
            if (i >= Warmup) {
                diskCommit.add(d);
                if (ram)
                    ramCommit.add(m);
            }
        }
    }

    std::printf("\nscan path: a basket of %d lines, %zu scans, the shop %s, %s\n", BasketLines,
                ours.count(), onDisk ? "on disk" : "in RAM (/dev/shm)",
                qEnvironmentVariable("BENCH_SETTLE") != QLatin1String("0")
                    ? "event loop run before each scan"
                    : "no event loop between scans");
    std::printf("  %-34s %9s %9s   %s\n", "", "median ms", "p99 ms", "target");
    row("scan (sale screen)", ours, "p99 <= 5 ms");
    row("scan (data layer)", dataPath, "");
    row("scan (raw API)", raw, "");
    std::printf("  %-34s %9.2f %9s   %s\n", "ratio sale screen / raw API",
                ours.median() / raw.median(), "", "<= 1.15");
    std::printf("  %-34s %9.2f %9s\n", "ratio data layer / raw API",
                dataPath.median() / raw.median(), "");
    std::printf("the disk's part: one changed row and its commit (%zu commits)\n",
                diskCommit.count());
    row("commit on disk (forced writes)", diskCommit, "");
    if (!onDisk) {
        row("commit in RAM", ramCommit, "");
        std::printf("  %-34s %9.3f ms per scan (one commit each)\n", "the disk adds",
                    (diskCommit.median() - ramCommit.median()) / 1000.0);
    }
    std::printf("\n");
    bench::printRatio(QStringLiteral("scan"), ours.median(), raw.median());
    bench::printRatio(QStringLiteral("scan_data"), dataPath.median(), raw.median());
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString disk = bench::largeShopDatabase();
    const bool onDisk = qEnvironmentVariableIntValue("BENCH_ON_DISK") != 0;
    std::printf("shop: %s (%d products)\n", qPrintable(disk), bench::LargeShopProducts);
    if (onDisk)
        return run(disk, disk, true);
    // The copy goes last, after every attachment to it has gone, also when
    // the benchmark fails.
    const RamCopy ram(disk);
    std::printf("RAM copy: %s\n", qPrintable(ram.path()));
    try {
        return run(ram.path(), disk, false);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "bench_sale: %s\n", e.what());
    } catch (const FbException& e) {
        char text[512];
        fb_get_master_interface()->getUtilInterface()->formatStatus(text, sizeof text,
                                                                    e.getStatus());
        std::fprintf(stderr, "bench_sale: %s\n", text);
    }
    return 1;
}
