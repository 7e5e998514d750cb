// Our data layer beside the raw Firebird OO API, doing the same statements
// on the same large shop, one after the other in one run. Prints each
// figure pair and their ratio.

#include "bench/support/BenchShop.h"
#include "bench/support/RawConnection.h"
#include "bench/support/Stopwatch.h"
#include "db/Connection.h"
#include "db/Dataset.h"
#include "db/Query.h"
#include "db/Transaction.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QRandomGenerator>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <firebird/Interface.h>
#include <functional>
#include <ibase.h>

using namespace Firebird;

namespace {

// The number of barcodes searched in one timed pass of the lookup case; each pass runs through the
// same list on both sides, and the reported figure divides by this count.
constexpr int Lookups = 3000;
constexpr int Opens = 200;
constexpr int ReadRows = 100000;
constexpr int Appends = 300;
// Each case is timed this many times per side, and only the fastest pass is kept. For example, CPU
// times of 410, 395 and 402 us would report 395.
constexpr int Rounds = 7;

// The raw side binds this positional parameter directly; our side rewrites the "?" into a named
// ":P1" before setting the SQL.
const char* const LookupSql = "SELECT * FROM STOK WHERE BARKOD=?";
const char* const ListSql = "select * from stok";

using Raw = bench::RawConnection;

// Where one column of a Firebird message buffer lives: the byte offsets of its value and of its
// 2-byte null indicator, its type code, its declared length and its scale.
struct OutField
{
    unsigned offset, nullOffset, type, length;
    int scale;
};

// Builds one OutField per column of the metadata, in column order. The low bit of the type code is
// cleared, so later comparisons against SQL_VARYING, SQL_LONG or SQL_INT64 match nullable and
// non-null columns alike.
std::vector<OutField> describe(ThrowStatusWrapper& st, IMessageMetadata* m)
{
    std::vector<OutField> f(m->getCount(&st));
    for (unsigned i = 0; i < f.size(); ++i)
        f[i] = {m->getOffset(&st, i), m->getNullOffset(&st, i), m->getType(&st, i) & ~1u,
                m->getLength(&st, i), m->getScale(&st, i)};
    return f;
}

// Reads what a caller reads from a product row: key, name, price.
struct ProductRow
{
    qint64 id = 0;
    QString name;
    qint64 priceUnits = 0;
};

// Assumes a layout: column 0 is a 4-byte integer, column 1 is a VARCHAR, and column 5 is an 8-byte
// value copied raw into priceUnits. Null indicators are not checked, so a null column yields
// whatever bytes the buffer holds.
void readRaw(const std::vector<OutField>& f, const unsigned char* buf, ProductRow& r)
{
    int32_t id;
    std::memcpy(&id, buf + f[0].offset, 4);
    r.id = id;
    unsigned short len;
    std::memcpy(&len, buf + f[1].offset, 2);
    // A VARCHAR is stored as a 2-byte length followed by the text. Only `len` bytes are decoded,
    // so the unused space after the text is ignored.
    r.name = QString::fromUtf8(reinterpret_cast<const char*>(buf + f[1].offset + 2), len);
    std::memcpy(&r.priceUnits, buf + f[5].offset, 8);
}

// The raw side's rows, held as a dataset holds its own: the bytes each row
// uses (a null flag per column, fixed values as they are, text with its
// length word but without its unused room) back to back in large blocks,
// and a pointer per row. Keeping whole messages instead would hold over a
// kilobyte of padding per product.
class RawRows
{
public:
    // Packs one fetched message into the next free space. First it sums the row's size, then it
    // writes each column as a flag byte followed by its bytes. For example, a non-null INTEGER, a
    // 5-character VARCHAR and a null column take 1+4 + 1+7 + 1 = 14 bytes.
    void keep(const std::vector<OutField>& f, const unsigned char* buf)
    {
        size_t size = 0;
        for (const OutField& c : f)
            size += 1 + (isNull(c, buf) ? 0 : bytesOf(c, buf));
        unsigned char* at = room(size);
        m_rows.push_back(at);
        for (const OutField& c : f) {
            const bool null = isNull(c, buf);
            *at++ = null ? 0 : 1;
            if (null)
                continue;
            const unsigned n = bytesOf(c, buf);
            std::memcpy(at, buf + c.offset, n);
            at += n;
        }
    }
    size_t size() const { return m_rows.size(); }

private:
    // Firebird marks a null value by a nonzero short at the null offset; the value bytes are then
    // not meaningful.
    static bool isNull(const OutField& c, const unsigned char* buf)
    {
        short n;
        std::memcpy(&n, buf + c.nullOffset, 2);
        return n != 0;
    }
    // Fixed-size types take their declared length. A VARCHAR takes its 2-byte length word plus the
    // characters actually used, so "abc" in a VARCHAR(100) costs 5 bytes, not 102.
    static unsigned bytesOf(const OutField& c, const unsigned char* buf)
    {
        if (c.type != SQL_VARYING)
            return c.length;
        unsigned short len;
        std::memcpy(&len, buf + c.offset, 2);
        return 2u + len;
    }
    // A bump allocator. A row goes into the current block if it fits; otherwise a new block is
    // started and the tail of the old one is left unused. A row larger than 64 KiB gets a block of
    // exactly its size. Blocks are never freed or moved before the RawRows object dies, so the
    // pointers in m_rows stay valid.
    unsigned char* room(size_t size)
    {
        constexpr size_t Block = 64 << 10;
        // The empty check covers the first call, when m_blockSize is still 0. Example: with 65,000
        // of 65,536 bytes used, a 600-byte row opens a fresh block.
        if (m_blocks.empty() || m_used + size > m_blockSize) {
            m_blockSize = std::max(Block, size);
            m_blocks.push_back(std::unique_ptr<unsigned char[]>(new unsigned char[m_blockSize]));
            m_used = 0;
        }
        unsigned char* at = m_blocks.back().get() + m_used;
        m_used += size;
        return at;
    }
    std::vector<std::unique_ptr<unsigned char[]>> m_blocks;
    size_t m_used = 0, m_blockSize = 0;
    // One entry per kept row, pointing at its first flag byte; size() counts these entries.
    std::vector<const unsigned char*> m_rows;
};

// Both clocks of one timed run, in microseconds. The ratio is taken on the
// processor time of this thread, which other programs on a busy machine
// disturb far less than the wall clock; the wall clock is shown beside it.
struct Timing
{
    // Both clocks start at a huge value, so the first keepBest always takes the measured run. The
    // kept values are the per-clock minimum over all rounds, possibly from different rounds.
    double wall = 1e300;
    double cpu = 1e300;
    void keepBest(const Timing& t)
    {
        wall = std::min(wall, t.wall);
        cpu = std::min(cpu, t.cpu);
    }
};

// Returns the CPU time of the calling thread in microseconds. For example, 2 s plus 500,000 ns
// gives 2,000,500. Time spent waiting for the database server is not counted here; it shows only
// in the wall clock.
double threadCpuMicros()
{
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    return static_cast<double>(ts.tv_sec) * 1e6 + static_cast<double>(ts.tv_nsec) / 1e3;
}

// Reads both clocks just around fn, so lambda setup and the returned Timing's construction fall
// outside the measured span.
Timing timeIt(const std::function<void()>& fn)
{
    QElapsedTimer t;
    const double c0 = threadCpuMicros();
    t.start();
    fn();
    Timing r;
    r.wall = static_cast<double>(t.nsecsElapsed()) / 1000.0;
    r.cpu = threadCpuMicros() - c0;
    return r;
}

// `per` turns totals into the printed unit. Dividing by the operation count gives microseconds per
// operation, and dividing by 1000 turns microseconds into milliseconds. The ratio is given the
// undivided CPU totals.
void report(const char* name, const char* unit, const Timing& ours, const Timing& raw, double per)
{
    std::printf("%-20s cpu: ours %9.1f raw %9.1f %s   wall: ours %9.1f raw %9.1f %s\n", name,
                ours.cpu / per, raw.cpu / per, unit, ours.wall / per, raw.wall / per, unit);
    bench::printRatio(QString::fromLatin1(name), ours.cpu, raw.cpu);
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const QString path = bench::largeShopDatabase();
    std::printf("shop: %s (%d products, %d movements)\n", qPrintable(path),
                bench::LargeShopProducts, bench::LargeShopMovements);

    // Our side opens its own connection and transaction on the same file, while Raw opens a
    // separate raw attachment with its own transaction (raw.tra). The two sides do not share a
    // transaction.
    db::Connection conn;
    conn.setDatabaseName(path);
    conn.open();
    db::Transaction tr(conn);
    Raw raw(path);

    // Random product numbers from 1 to LargeShopProducts inclusive, since the upper bound of
    // bounded is exclusive. They are drawn once, so every round and both sides look up the same
    // barcodes.
    QList<QString> codes;
    for (int i = 0; i < Lookups; ++i)
        codes << bench::largeShopBarcode(
            QRandomGenerator::global()->bounded(1, bench::LargeShopProducts + 1));

    // BENCH_ONLY=read (or lookup, open, rows, append) runs one case, for
    // profiling: read runs the three list cases, open and rows one of them.
    const QString only = qEnvironmentVariable("BENCH_ONLY");
    // With the variable unset, every case runs; otherwise only the case whose name matches
    // exactly.
    auto runs = [&](const char* name) { return only.isEmpty() || only == QLatin1String(name); };

    // 1. Barcode lookup.
    if (runs("lookup")) {
        Timing oursLookup, rawLookup;
        {
            db::Query q(tr);
            // The raw statement is prepared once, outside the timed passes, and its input and
            // output buffers are reused for every lookup.
            IStatement* stmt = raw.prepare(LookupSql);
            IMessageMetadata* in = stmt->getInputMetadata(&raw.status);
            IMessageMetadata* out = stmt->getOutputMetadata(&raw.status);
            std::vector<unsigned char> inBuf(in->getMessageLength(&raw.status));
            std::vector<unsigned char> outBuf(out->getMessageLength(&raw.status));
            const unsigned pOff = in->getOffset(&raw.status, 0),
                           pNull = in->getNullOffset(&raw.status, 0);
            const auto fields = describe(raw.status, out);
            for (int round = 0; round < Rounds; ++round) {
                oursLookup.keepBest(timeIt([&] {
                    ProductRow r;
                    for (const QString& code : codes) {
                        // Each lookup closes the previous result, sets the SQL again and binds the
                        // code, so any per-statement work our layer does is inside the timing.
                        q.close();
                        q.setSql(
                            QString::fromLatin1(LookupSql).replace(u'?', QLatin1String(":P1")));
                        q.setParam(QStringLiteral("P1"), code);
                        q.execute();
                        r.id = q.field(QStringLiteral("ID")).asInt64();
                        r.name = q.field(QStringLiteral("STOK_ADI")).asString();
                        r.priceUnits = q.field(QStringLiteral("SATIS_FIYAT")).asDecimal().units();
                    }
                }));
                rawLookup.keepBest(timeIt([&] {
                    ProductRow r;
                    for (const QString& code : codes) {
                        const QByteArray b = code.toUtf8();
                        const unsigned short len = static_cast<unsigned short>(b.size());
                        // Fills the single VARCHAR parameter as its length word followed by the
                        // UTF-8 bytes, then clears its null indicator so the server reads it as a
                        // value.
                        std::memcpy(inBuf.data() + pOff, &len, 2);
                        std::memcpy(inBuf.data() + pOff + 2, b.constData(), len);
                        const short notNull = 0;
                        std::memcpy(inBuf.data() + pNull, &notNull, 2);
                        IResultSet* rs =
                            stmt->openCursor(&raw.status, raw.tra, in, inBuf.data(), out, 0);
                        // Only the first matching row is read; any further duplicates of a barcode
                        // are left unfetched.
                        if (rs->fetchNext(&raw.status, outBuf.data()) == IStatus::RESULT_OK)
                            readRaw(fields, outBuf.data(), r);
                        rs->close(&raw.status);
                    }
                }));
            }
            in->release();
            out->release();
            stmt->free(&raw.status);
        }
        report("lookup", "us/lookup", oursLookup, rawLookup, Lookups);
    }

    // 2. Open a dataset over all products and read its first 100 rows;
    // 3. read 100,000 rows. The dataset keeps the rows it has read, and so
    // does the raw side (see RawRows); the forward-only side keeps nothing.
    auto rawReadRows = [&](int rows, ProductRow& r, bool keep) {
        // Here the prepare, the cursor and the freeing of the kept rows all happen inside each
        // call, so the open case times them once per open on the raw side as well.
        RawRows kept;
        IStatement* stmt = raw.prepare(ListSql);
        IMessageMetadata* out = stmt->getOutputMetadata(&raw.status);
        std::vector<unsigned char> outBuf(out->getMessageLength(&raw.status));
        const auto fields = describe(raw.status, out);
        IResultSet* rs = stmt->openCursor(&raw.status, raw.tra, nullptr, nullptr, out, 0);
        // The loop stops after `rows` rows or at the end of the result set, whichever comes first.
        for (int i = 0; i < rows && rs->fetchNext(&raw.status, outBuf.data()) == IStatus::RESULT_OK;
             ++i) {
            if (keep)
                kept.keep(fields, outBuf.data());
            readRaw(fields, outBuf.data(), r);
        }
        rs->close(&raw.status);
        out->release();
        stmt->free(&raw.status);
    };
    auto rawRead = [&](int rows, ProductRow& r) { rawReadRows(rows, r, true); };
    auto rawStream = [&](int rows, ProductRow& r) { rawReadRows(rows, r, false); };
    auto oursRead = [&](int rows, ProductRow& r) {
        db::Dataset ds(tr);
        ds.setSelectSql(QString::fromLatin1(ListSql));
        ds.open();
        // Rows are read by index through valueAt while the dataset also advances with next; the
        // price comes from field(5) of the current record.
        for (int i = 0; i < rows && !ds.eof(); ++i) {
            r.id = ds.valueAt(i, 0).toLongLong();
            r.name = ds.valueAt(i, 1).toString();
            r.priceUnits = ds.field(5).asDecimal().units();
            ds.next();
        }
        ds.close();
    };
    const bool lists = runs("read");
    if (lists || only == QLatin1String("open") || only == QLatin1String("rows")) {
        // The "read" case runs both dataset cases and the query case, while "open" or "rows" runs
        // just one of the dataset cases.
        const bool opens = lists || only == QLatin1String("open");
        const bool rows = lists || only == QLatin1String("rows");
        Timing oursOpen, rawOpen, oursRows, rawRows;
        for (int round = 0; round < Rounds; ++round) {
            ProductRow r;
            if (opens) {
                oursOpen.keepBest(timeIt([&] {
                    for (int i = 0; i < Opens; ++i)
                        oursRead(100, r);
                }));
                rawOpen.keepBest(timeIt([&] {
                    for (int i = 0; i < Opens; ++i)
                        rawRead(100, r);
                }));
            }
            if (rows) {
                // One pass reads up to ReadRows rows, and the report divides by 1000 to print
                // milliseconds per pass.
                oursRows.keepBest(timeIt([&] { oursRead(ReadRows, r); }));
                rawRows.keepBest(timeIt([&] { rawRead(ReadRows, r); }));
            }
        }
        if (opens)
            report("open_first_100", "us/open", oursOpen, rawOpen, Opens);
        if (rows)
            report("read_100000_rows", "ms", oursRows, rawRows, 1000.0);
    }
    if (lists) {
        // The same rows through a forward-only query, which keeps none of them,
        // beside a raw side that keeps none either: what holding the rows costs
        // shows as the difference to the above.
        Timing oursQuery, rawQuery;
        for (int round = 0; round < Rounds; ++round) {
            ProductRow r;
            oursQuery.keepBest(timeIt([&] {
                db::Query q(tr, QString::fromLatin1(ListSql));
                q.execute();
                for (int i = 0; i < ReadRows && !q.eof(); ++i) {
                    r.id = q.field(0).asInt64();
                    r.name = q.field(1).asString();
                    r.priceUnits = q.field(5).asDecimal().units();
                    q.next();
                }
            }));
            rawQuery.keepBest(timeIt([&] { rawStream(ReadRows, r); }));
        }
        report("query_100000_rows", "ms", oursQuery, rawQuery, 1000.0);
    }

    // 4. One basket row: generator, insert, re-read, commit-retaining.
    if (runs("append")) {
        Timing oursAppend, rawAppend;
        {
            const QString select = QStringLiteral("SELECT tmp_satis.*, stok.barkod, stok.birim, "
                                                  "stok.stok_adi from tmp_satis LEFT join stok on "
                                                  "(tmp_satis.stok_id = stok.id)");
            // The basket dataset is given the table, the columns it may write, the select used to
            // re-read a posted row, and the generator used for new keys.
            db::Dataset basket(tr);
            basket.setTable(QStringLiteral("TMP_SATIS"),
                            {"STOK_ID", "TARIH", "SAAT", "MIKTAR", "TUTAR", "FIYAT", "EVRAK_NO",
                             "GIRIS_CIKIS", "ISLEM_YERI", "KULLANICI"},
                            select, QStringLiteral("GEN_TMP_SATIS_ID"));
            basket.open();
            // The three raw statements mirror one post on our side: take the next key, insert the
            // row, and re-read it through the same join select.
            IStatement* gen = raw.prepare("SELECT GEN_ID(GEN_TMP_SATIS_ID, 1) FROM RDB$DATABASE");
            IStatement* ins = raw.prepare(
                "INSERT INTO TMP_SATIS( ID, STOK_ID, TARIH, SAAT, MIKTAR, TUTAR, FIYAT, "
                "EVRAK_NO, GIRIS_CIKIS, ISLEM_YERI, KULLANICI ) VALUES( ?, ?, ?, ?, ?, ?, "
                "?, ?, ?, ?, ? )");
            IStatement* ref = raw.prepare(
                (select + QStringLiteral(" WHERE TMP_SATIS.ID = ?")).toUtf8().constData());
            IMessageMetadata* genOut = gen->getOutputMetadata(&raw.status);
            IMessageMetadata* insIn = ins->getInputMetadata(&raw.status);
            IMessageMetadata* refIn = ref->getInputMetadata(&raw.status);
            IMessageMetadata* refOut = ref->getOutputMetadata(&raw.status);
            std::vector<unsigned char> genBuf(genOut->getMessageLength(&raw.status)),
                insBuf(insIn->getMessageLength(&raw.status), 0),
                refInBuf(refIn->getMessageLength(&raw.status), 0),
                refOutBuf(refOut->getMessageLength(&raw.status));
            const auto insFields = describe(raw.status, insIn);
            const auto refFields = describe(raw.status, refOut);
            // Every parameter starts out null. Columns the loop never sets, such as TUTAR and
            // ISLEM_YERI, stay null on every insert, just as our side leaves them unset.
            for (const auto& f : insFields) {
                const short isNull = -1;
                std::memcpy(insBuf.data() + f.nullOffset, &isNull, 2);
            }
            // Writes an integer parameter at the width of its column: 8 bytes for SQL_INT64, 4 for
            // SQL_LONG, and 2 for any other type. It also clears the null indicator. Values are
            // stored already scaled; the comments at the calls give the decimal each one means.
            auto setInt = [&](std::vector<unsigned char>& buf, const OutField& f, int64_t v) {
                const short notNull = 0;
                std::memcpy(buf.data() + f.nullOffset, &notNull, 2);
                if (f.type == SQL_INT64)
                    std::memcpy(buf.data() + f.offset, &v, 8);
                else if (f.type == SQL_LONG) {
                    int32_t x = static_cast<int32_t>(v);
                    std::memcpy(buf.data() + f.offset, &x, 4);
                } else {
                    int16_t x = static_cast<int16_t>(v);
                    std::memcpy(buf.data() + f.offset, &x, 2);
                }
            };
            // The re-read query's only input is the TMP_SATIS.ID parameter appended to the select.
            const auto refKey = describe(raw.status, refIn)[0];
            for (int round = 0; round < Rounds; ++round) {
                oursAppend.keepBest(timeIt([&] {
                    for (int i = 0; i < Appends; ++i) {
                        basket.append();
                        basket.field(QStringLiteral("STOK_ID")).setValue(i + 1);
                        basket.field(QStringLiteral("TARIH")).setValue(QDate(2026, 12, 13));
                        basket.field(QStringLiteral("SAAT")).setValue(QTime(12, 0, 0));
                        basket.field(QStringLiteral("MIKTAR")).setValue(1);
                        basket.field(QStringLiteral("FIYAT")).setValue(2.5);
                        basket.field(QStringLiteral("EVRAK_NO")).setValue(QStringLiteral("000001"));
                        basket.field(QStringLiteral("GIRIS_CIKIS")).setValue(2);
                        basket.field(QStringLiteral("KULLANICI"))
                            .setValue(QStringLiteral("Kasiyer"));
                        basket.post();
                        // Each row is committed with retaining, on both sides, so the cost of a
                        // commit per row is part of the figure.
                        tr.commitRetaining();
                    }
                }));
                rawAppend.keepBest(timeIt([&] {
                    for (int i = 0; i < Appends; ++i) {
                        IResultSet* rs =
                            gen->openCursor(&raw.status, raw.tra, nullptr, nullptr, genOut, 0);
                        rs->fetchNext(&raw.status, genBuf.data());
                        rs->close(&raw.status);
                        int64_t id;
                        // GEN_ID returns a BIGINT, so its 8 bytes are read from the single output
                        // column.
                        std::memcpy(&id, genBuf.data() + genOut->getOffset(&raw.status, 0), 8);
                        setInt(insBuf, insFields[0], id);
                        setInt(insBuf, insFields[1], i + 1);
                        ISC_DATE d = raw.master->getUtilInterface()->encodeDate(2026, 12, 13);
                        ISC_TIME t = raw.master->getUtilInterface()->encodeTime(12, 0, 0, 0);
                        const short notNull = 0;
                        std::memcpy(insBuf.data() + insFields[2].offset, &d, 4);
                        std::memcpy(insBuf.data() + insFields[2].nullOffset, &notNull, 2);
                        std::memcpy(insBuf.data() + insFields[3].offset, &t, 4);
                        std::memcpy(insBuf.data() + insFields[3].nullOffset, &notNull, 2);
                        setInt(insBuf, insFields[4], 10000);   // 1.0000
                        setInt(insBuf, insFields[6], 2500000); // 2.500000
                        const char evrak[] = "\x06\x00"
                                             "000001";
                        // The literal already holds a VARCHAR's length word followed by its text,
                        // so the whole value is copied in one step.
                        std::memcpy(insBuf.data() + insFields[7].offset, evrak, 8);
                        std::memcpy(insBuf.data() + insFields[7].nullOffset, &notNull, 2);
                        setInt(insBuf, insFields[8], 2);
                        const char user[] = "\x07\x00"
                                            "Kasiyer";
                        std::memcpy(insBuf.data() + insFields[10].offset, user, 9);
                        std::memcpy(insBuf.data() + insFields[10].nullOffset, &notNull, 2);
                        ins->execute(&raw.status, raw.tra, insIn, insBuf.data(), nullptr, nullptr);
                        setInt(refInBuf, refKey, id);
                        IResultSet* rr = ref->openCursor(&raw.status, raw.tra, refIn,
                                                         refInBuf.data(), refOut, 0);
                        rr->fetchNext(&raw.status, refOutBuf.data());
                        rr->close(&raw.status);
                        raw.tra->commitRetaining(&raw.status);
                    }
                }));
            }
            (void)refFields;
            genOut->release();
            insIn->release();
            refIn->release();
            refOut->release();
            gen->free(&raw.status);
            ins->free(&raw.status);
            ref->free(&raw.status);
            // Clears the rows both sides appended over all rounds, outside any timed span, then
            // commits.
            db::execSql(tr, QStringLiteral("delete from tmp_satis"));
            tr.commitRetaining();
        }
        report("append_post_commit", "us/row", oursAppend, rawAppend, Appends);
    }
    // Printed once after all selected cases, so it reflects the largest case that ran, for example
    // 100,000 kept rows.
    std::printf("peak memory %.0f MB\n", bench::peakMemoryMb());
    return 0;
}
