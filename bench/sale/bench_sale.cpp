// The till's scan path on the large shop: the sale screen's own scan
// (lookup, new basket line, post with re-read, commit-retaining, total,
// full refresh of a basket of 50 lines, grid included) beside the raw
// Firebird OO API running the same statements. The basket is kept at 50
// lines: the line a scan adds is taken out again outside the timing.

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
#include <QLineEdit>
#include <QRandomGenerator>
#include <cstdio>
#include <cstring>
#include <firebird/Interface.h>
#include <ibase.h>

using namespace Firebird;

namespace {

constexpr int BasketLines = 50;
const int Scans =
    qEnvironmentVariableIsSet("BENCH_SCANS") ? qEnvironmentVariableIntValue("BENCH_SCANS") : 400;
constexpr int Warmup = 20;

const char* const LookupSql = "SELECT * FROM STOK WHERE BARKOD=?";
const char* const GeneratorSql = "SELECT GEN_ID(GEN_TMP_SATIS_ID, 1) FROM RDB$DATABASE";
const char* const InsertSql =
    "INSERT INTO TMP_SATIS( ID, STOK_ID, TARIH, SAAT, MIKTAR, TUTAR, FIYAT, EVRAK_NO, "
    "GIRIS_CIKIS, ISLEM_YERI, KULLANICI ) VALUES( ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ? )";
const char* const BasketSql =
    "SELECT tmp_satis.*, stok.barkod, stok.birim, stok.stok_adi from tmp_satis LEFT join stok "
    "on (tmp_satis.stok_id = stok.id)";
const char* const TotalSql = "Select Sum(Tutar) AS Tutar From TMP_SATIS ";
const char* const DeleteOneSql = "DELETE FROM TMP_SATIS WHERE ID = ?";

using Raw = bench::RawConnection;

// One prepared statement with its buffers.
struct RawStatement
{
    Raw& raw;
    IStatement* stmt;
    IMessageMetadata* in;
    IMessageMetadata* out;
    std::vector<unsigned char> inBuf, outBuf;

    RawStatement(Raw& r, const QByteArray& sql) : raw(r)
    {
        stmt = raw.att->prepare(&raw.status, raw.tra, 0, sql.constData(), 3,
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
        IResultSet* rs = stmt->openCursor(&raw.status, raw.tra, in, inBuf.data(), out, 0);
        int n = 0;
        while (rs->fetchNext(&raw.status, outBuf.data()) == IStatus::RESULT_OK)
            ++n;
        rs->close(&raw.status);
        return n;
    }
    void execute() { stmt->execute(&raw.status, raw.tra, in, inBuf.data(), nullptr, nullptr); }
};

double micros(QElapsedTimer& t)
{
    return static_cast<double>(t.nsecsElapsed()) / 1000.0;
}

void print(const char* name, const bench::Samples& s)
{
    std::printf("%-20s median %7.3f ms   p99 %7.3f ms   (%zu scans)\n", name, s.median() / 1000.0,
                s.percentile(99) / 1000.0, s.count());
}

} // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString path = bench::largeShopDatabase();
    std::printf("shop: %s (%d products)\n", qPrintable(path), bench::LargeShopProducts);

    QList<QString> codes;
    for (int i = 0; i < Scans + Warmup + BasketLines; ++i)
        codes << bench::largeShopBarcode(
            QRandomGenerator::global()->bounded(1, bench::LargeShopProducts + 1));

    testsupport::PromptRecorder prompts; // a missing barcode must not wait for a click
    data::DataModules modules;
    auto& dm = modules.shop();
    dm.connectTo(path, QStringLiteral("SYSDBA"), QStringLiteral("quoblenst"));
    db::execSql(dm.listTransaction, QStringLiteral("DELETE FROM TMP_SATIS"));
    dm.listTransaction.commitRetaining();

    // The three sides take turns scan by scan, so that the disk's moods
    // (every scan commits, with forced writes) fall on all of them alike.
    // Each sees a basket of 50 lines: its own new line and 49 of the
    // screen's; the new line is taken out again after the timing.
    bench::Samples ours, dataPath, raw;
    sale::SaleScreen screen;
    screen.show();
    int next = 0;
    auto nextCode = [&] { return codes[next++ % codes.size()]; };
    auto scanOurs = [&] {
        screen.scanBox->setText(nextCode());
        screen.scan();
    };
    for (int i = 0; i < BasketLines - 1; ++i)
        scanOurs();

    // The same steps through the data layer alone, without the window.
    db::Query lookupQ(dm.tillTransaction), totalQ(dm.listTransaction);
    db::Dataset basketDs(dm.basketTransaction);
    basketDs.setTable(QStringLiteral("TMP_SATIS"),
                      {QStringLiteral("STOK_ID"), QStringLiteral("TARIH"), QStringLiteral("SAAT"),
                       QStringLiteral("MIKTAR"), QStringLiteral("TUTAR"), QStringLiteral("FIYAT"),
                       QStringLiteral("EVRAK_NO"), QStringLiteral("GIRIS_CIKIS"),
                       QStringLiteral("ISLEM_YERI"), QStringLiteral("KULLANICI")},
                      QString::fromLatin1(BasketSql), QStringLiteral("GEN_TMP_SATIS_ID"));
    basketDs.open();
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
        basketDs.post();
        dm.basketTransaction.commitRetaining();
        totalQ.close();
        totalQ.setSql(QString::fromLatin1(TotalSql));
        totalQ.execute();
        (void)totalQ.field(QStringLiteral("Tutar")).asDecimal();
        basketDs.fullRefresh();
        basketDs.fetchAll();
    };

    Raw r(path);
    RawStatement lookup(r, LookupSql), gen(r, GeneratorSql), insert(r, InsertSql),
        reread(r, QByteArray(BasketSql) + " WHERE TMP_SATIS.ID = ?"), total(r, TotalSql),
        basket(r, BasketSql), del(r, DeleteOneSql);
    IUtil* util = r.master->getUtilInterface();
    const QDate today = core::Clock::today();
    const QTime now = core::Clock::currentTime();
    auto scanRaw = [&]() -> int {
        lookup.setText(0, nextCode().toUtf8());
        IResultSet* rs = lookup.stmt->openCursor(&r.status, r.tra, lookup.in, lookup.inBuf.data(),
                                                 lookup.out, 0);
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
        insert.setText(7, "000001");
        insert.set<int16_t>(8, 2);
        insert.setNull(9);
        insert.setText(10, "");
        insert.execute();
        reread.set<int32_t>(0, id);
        reread.fetchAll();
        r.tra->commitRetaining(&r.status);
        total.fetchAll();
        basket.fetchAll();
        return id;
    };

    QElapsedTimer t;
    for (int i = 0; i < Scans + Warmup; ++i) {
        t.start();
        scanOurs();
        double us = micros(t);
        if (i >= Warmup)
            ours.add(us);
        screen.basket.last();
        screen.basket.remove(); // back to 49 lines, untimed

        t.start();
        scanData();
        us = micros(t);
        if (i >= Warmup)
            dataPath.add(us);
        basketDs.last();
        basketDs.remove();
        dm.basketTransaction.commitRetaining();

        t.start();
        const int id = scanRaw();
        us = micros(t);
        if (i >= Warmup)
            raw.add(us);
        del.set<int32_t>(0, id);
        del.execute();
        r.tra->commitRetaining(&r.status);
    }
    if (screen.basket.recordCount() != BasketLines - 1 || !prompts.isEmpty())
        std::printf("warning: basket has %d lines, %d prompts\n", screen.basket.recordCount(),
                    prompts.count());
    db::execSql(dm.listTransaction, QStringLiteral("DELETE FROM TMP_SATIS"));
    dm.listTransaction.commitRetaining();

    print("scan (sale screen)", ours);
    print("scan (data layer)", dataPath);
    print("scan (raw API)", raw);
    bench::printRatio(QStringLiteral("scan"), ours.median(), raw.median());
    bench::printRatio(QStringLiteral("scan_data"), dataPath.median(), raw.median());
    std::printf("targets: p99 <= 5 ms, ratio <= 1.15\n");
    return 0;
}
