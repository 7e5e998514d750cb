/*
 * Keeps a ledger of what a repeatedly killed till reported and checks the shop's database against
 * it. apply() takes the worker's event lines in order and tracks the phase, the open basket as
 * shown, booked sales by receipt number and the product of a scan in progress; beginRun() is
 * called when a new till process starts. check() reads sale movements, cash lines, the receipt
 * counter, the basket table and the on-hand list through one transaction and reports every
 * mismatch. It then takes the database's state as the ledger, so the next run is judged from
 * there.
 */
#include "tests/faults/SaleLedger.h"

#include "core/ReceiptNumber.h"
#include "data/OnHandSearch.h"
#include "db/Query.h"
#include "db/Value.h"

#include <QSet>
#include <algorithm>

namespace {

using Row = QList<db::Value>;

// Runs the statement in tr and copies each row's fields by column index; a statement with no rows
// gives an empty list.
QList<Row> rows(db::Transaction& tr, const QString& sql)
{
    QList<Row> out;
    db::Query q(tr, sql);
    for (q.execute(); !q.eof(); q.next()) {
        Row row;
        for (int c = 0; c < static_cast<int>(q.columns().size()); ++c)
            row.append(q.field(c));
        out.append(row);
    }
    return out;
}

QString text(const core::Decimal& d)
{
    // Prints the normalized form; both the messages and the line descriptions compared as text go
    // through it.
    return d.normalized().toString();
}

// A line as the receipt lists it, without its basket key: sales are compared
// as unordered lists of these.
QString describe(const SaleLedger::Line& l)
{
    // Gives "productxquantity=amount". The basket key is left out because movements read from
    // STOK_HAREKET are built with id 0.
    return QStringLiteral("%1x%2=%3").arg(l.product).arg(text(l.quantity), text(l.amount));
}

QStringList describeAll(const QList<SaleLedger::Line>& lines)
{
    QStringList out;
    for (const SaleLedger::Line& l : lines)
        out.append(describe(l));
    // Sorting makes the comparison order-free. Duplicates are kept, so a line sold twice must be
    // stored twice.
    std::sort(out.begin(), out.end());
    return out;
}

core::Decimal sumOfAmounts(const QList<SaleLedger::Line>& lines)
{
    core::Decimal sum;
    for (const SaleLedger::Line& l : lines)
        sum += l.amount;
    return sum;
}

// Stands for "no sale booked yet"; m_lastBooked starts from it and check() falls back to it when
// no receipt exists.
const QString NoReceipt = QStringLiteral("000000");

} // namespace

SaleLedger::SaleLedger(QMap<QString, qint64> productsByBarcode, QMap<qint64, core::Decimal> opening)
    : m_products(std::move(productsByBarcode)), m_opening(std::move(opening)),
      m_lastBooked(NoReceipt)
{
}

void SaleLedger::beginRun()
{
    // Attach means a kill before "ready" counts as neither a cut-off scan nor a cut-off sale. The
    // basket and the booked sales are kept, because the new process shows the basket the last one
    // left.
    m_phase = Phase::Attach;
    m_scanning = 0;
    m_bookingNumber.clear();
}

QStringList SaleLedger::apply(const QString& line)
{
    // The first word selects the event and the rest is its argument, e.g. "shown 12 7 2 10" gives
    // "shown" and "12 7 2 10".
    const QString word = line.section(u' ', 0, 0);
    const QString rest = line.section(u' ', 1);
    // This is worked out from the number booked before this event, so "ready" and "booking" must
    // show the number after it.
    const QString expectedNumber = core::fisNoSonraki(m_lastBooked);
    QStringList problems;
    if (word == u"ready") {
        m_phase = Phase::Idle;
        if (rest != expectedNumber)
            problems.append(QStringLiteral("the screen shows receipt %1 after %2 was booked")
                                .arg(rest, m_lastBooked));
    } else if (word == u"scan") {
        m_phase = Phase::Scan;
        // An unknown barcode gives product 0, so any line shown for it is reported.
        m_scanning = m_products.value(rest);
    } else if (word == u"shown") {
        m_phase = Phase::Idle;
        const QStringList f = rest.split(u' ');
        Line l;
        // A malformed line keeps id 0 and is caught by the test below.
        if (f.size() == 4) {
            l.id = f[0].toLongLong();
            l.product = f[1].toLongLong();
            l.quantity = core::Decimal::parse(f[2]).value_or(core::Decimal());
            l.amount = core::Decimal::parse(f[3]).value_or(core::Decimal());
        }
        if (l.id <= 0 || l.product != m_scanning)
            problems.append(QStringLiteral("the screen shows line \"%1\" for a scan of product %2")
                                .arg(rest)
                                .arg(m_scanning));
        // The line is recorded even when it was reported, so later checks compare the basket the
        // screen really showed.
        m_basket.append(l);
        ++m_scannedLines;
        m_scanning = 0;
    } else if (word == u"idle") {
        m_phase = Phase::Idle;
    } else if (word == u"booking") {
        m_phase = Phase::Booking;
        m_bookingNumber = rest;
        if (rest != expectedNumber)
            problems.append(QStringLiteral("the sale is completed as %1 after %2 was booked")
                                .arg(rest, m_lastBooked));
    } else if (word == u"booked") {
        m_phase = Phase::Idle;
        // With no "booking" since the last "booked", m_bookingNumber is empty and any receipt
        // number is reported here.
        if (rest != m_bookingNumber)
            problems.append(QStringLiteral("receipt %1 was booked for the sale shown as %2")
                                .arg(rest, m_bookingNumber));
        // insert() overwrites the earlier sale, so the later basket is the one checked.
        if (m_sales.contains(rest))
            problems.append(QStringLiteral("receipt %1 was booked twice").arg(rest));
        m_sales.insert(rest, m_basket);
        m_basket.clear();
        m_lastBooked = rest;
        m_bookingNumber.clear();
    } else if (word == u"prompt") {
        problems.append(QStringLiteral("the till showed a message: ") + rest);
    } else {
        // Unknown words, including "error", are reported with the whole line.
        problems.append(QStringLiteral("the till reported: ") + line);
    }
    return problems;
}

QStringList SaleLedger::check(db::Transaction& tr)
{
    QStringList problems;

    // The sales in the database: the cash line and the movements of each
    // receipt.
    QMap<QString, QList<Line>> dbSales;
    // Only movements with ISLEM_YERI 2 are read as sales. Every one of them must have direction 2.
    for (const Row& r : rows(tr, QStringLiteral("SELECT EVRAK_NO, STOK_ID, MIKTAR, TUTAR, "
                                                "GIRIS_CIKIS FROM STOK_HAREKET WHERE ISLEM_YERI "
                                                "= 2 ORDER BY ID"))) {
        dbSales[r[0].asString()].append(
            Line{0, r[1].asInt64(), r[2].asDecimal(), r[3].asDecimal()});
        if (r[4].asInt() != 2)
            problems.append(QStringLiteral("a movement of receipt %1 has direction %2")
                                .arg(r[0].asString(), r[4].asString()));
    }
    QMap<QString, QList<Row>> cash;
    for (const Row& r : rows(tr, QStringLiteral("SELECT EVRAK_NO, GELIR, GIDER, GELIR_GIDER FROM "
                                                "KASA_HAREKET WHERE ISLEM_YERI = 2")))
        cash[r[0].asString()].append(r);

    // Each receipt with cash must have exactly one cash line, of kind 1, with no expense and an
    // income equal to its movements. For example, movements of 5.00 and 10.25 need GELIR 15.25.
    for (auto c = cash.cbegin(); c != cash.cend(); ++c) {
        if (c->size() != 1)
            problems.append(
                QStringLiteral("receipt %1 has %2 cash lines").arg(c.key()).arg(c->size()));
        if (!dbSales.contains(c.key())) {
            problems.append(
                QStringLiteral("half a sale: receipt %1 has a cash line and no movements")
                    .arg(c.key()));
            // Without movements there is no total to compare against.
            continue;
        }
        const Row& r = c->first();
        const core::Decimal total = sumOfAmounts(dbSales[c.key()]);
        if (r[3].asInt() != 1 || r[1].asDecimal() != total || !r[2].asDecimal().isZero())
            problems.append(
                QStringLiteral("the cash line of receipt %1 takes in %2 (kind %3) "
                               "for movements of %4")
                    .arg(c.key(), text(r[1].asDecimal()), r[3].asString(), text(total)));
    }
    for (auto s = dbSales.cbegin(); s != dbSales.cend(); ++s)
        if (!cash.contains(s.key()))
            problems.append(QStringLiteral("half a sale: receipt %1 has movements and no cash line")
                                .arg(s.key()));

    // Receipt numbers: unique (above) and consecutive from the first, the
    // last one in the settings row.
    QStringList numbers = dbSales.keys();
    // The numbers are the union of both tables, so a half sale still takes its place in the
    // sequence.
    for (const QString& n : cash.keys())
        if (!numbers.contains(n))
            numbers.append(n);
    std::sort(numbers.begin(), numbers.end());
    // After sorting, position i must hold i+1 in six digits. For example, 000001 000003 fails at i
    // = 1. The list is reported once, through the break.
    for (int i = 0; i < numbers.size(); ++i)
        if (numbers[i] != QString::asprintf("%.6d", i + 1)) {
            problems.append(
                QStringLiteral("receipt numbers are not consecutive: %1").arg(numbers.join(u' ')));
            break;
        }
    // The settings table must have exactly one row, holding the highest receipt number, or
    // NoReceipt when there are none.
    const QString lastNumber = numbers.isEmpty() ? NoReceipt : numbers.last();
    const QList<Row> settings = rows(tr, QStringLiteral("SELECT FIS_NO FROM TANIMLAR"));
    if (settings.size() != 1 || settings[0][0].asString() != lastNumber)
        problems.append(
            QStringLiteral("the settings hold receipt number %1, the last sale is %2")
                .arg(settings.isEmpty() ? QStringLiteral("(none)") : settings[0][0].asString(),
                     lastNumber));

    // What the till reported, and the one step a kill may have cut off:
    // the sale being completed is there whole or not at all.
    QMap<QString, QList<Line>> expected = m_sales;
    QList<Line> expectedBasket = m_basket;
    // A stored sale the till never reported as booked is accepted only if the kill landed while
    // that very number was being booked with a non-empty basket. That basket then becomes the
    // sale, and no open basket is expected.
    for (auto s = dbSales.cbegin(); s != dbSales.cend(); ++s) {
        if (expected.contains(s.key()))
            continue;
        if (m_phase == Phase::Booking && s.key() == m_bookingNumber && !m_basket.isEmpty() &&
            !expected.contains(m_bookingNumber)) {
            expected.insert(s.key(), m_basket);
            expectedBasket.clear();
        } else {
            problems.append(
                QStringLiteral("receipt %1 was never completed at the till").arg(s.key()));
        }
    }
    // Every expected sale must be stored, with the same lines in any order.
    for (auto s = expected.cbegin(); s != expected.cend(); ++s) {
        if (!dbSales.contains(s.key())) {
            problems.append(
                QStringLiteral("receipt %1, booked at the till, is missing").arg(s.key()));
            continue;
        }
        const QStringList want = describeAll(*s);
        const QStringList have = describeAll(dbSales[s.key()]);
        if (want != have)
            problems.append(QStringLiteral("receipt %1 holds [%2], the till sold [%3]")
                                .arg(s.key(), have.join(u' '), want.join(u' ')));
    }

    // The basket holds what the screen showed and no booked line; only the
    // line being scanned may be there without having been shown.
    QList<Line> dbBasket;
    // Every basket line must carry the receipt number after the last one and till 1 or no till.
    const QString openNumber = core::fisNoSonraki(lastNumber);
    for (const Row& r : rows(tr, QStringLiteral("SELECT ID, STOK_ID, MIKTAR, TUTAR, EVRAK_NO, "
                                                "KASA_NO FROM TMP_SATIS ORDER BY ID"))) {
        dbBasket.append(Line{r[0].asInt64(), r[1].asInt64(), r[2].asDecimal(), r[3].asDecimal()});
        if (r[4].asString() != openNumber || (!r[5].isNull() && r[5].asInt() != 1))
            problems.append(
                QStringLiteral("basket line %1 carries receipt %2 of till %3; the "
                               "open sale is %4")
                    .arg(r[0].asString(), r[4].asString(), r[5].asString(), openNumber));
    }
    // lastShown is the highest basket key the screen showed; a cut-off scan must have posted above
    // it.
    qint64 lastShown = 0;
    for (const Line& want : expectedBasket) {
        lastShown = std::max(lastShown, want.id);
        const auto have = std::find_if(dbBasket.cbegin(), dbBasket.cend(),
                                       [&](const Line& l) { return l.id == want.id; });
        if (have == dbBasket.cend())
            problems.append(QStringLiteral("basket line %1 (%2), shown on screen, is missing")
                                .arg(want.id)
                                .arg(describe(want)));
        else if (describe(*have) != describe(want))
            problems.append(QStringLiteral("basket line %1 holds %2, the screen showed %3")
                                .arg(want.id)
                                .arg(describe(*have), describe(want)));
    }
    int unshown = 0;
    for (const Line& have : dbBasket) {
        if (std::any_of(expectedBasket.cbegin(), expectedBasket.cend(),
                        [&](const Line& l) { return l.id == have.id; }))
            continue;
        // Only one unshown line is forgiven: the first, while the kill landed in a scan, keyed
        // above every shown line and for the product being scanned. Because of short-circuiting,
        // unshown only counts in the Scan phase.
        const bool cutOffScan = m_phase == Phase::Scan && ++unshown == 1 && have.id > lastShown &&
                                have.product == m_scanning;
        if (!cutOffScan)
            problems.append(QStringLiteral("basket line %1 (%2) was never shown on screen")
                                .arg(have.id)
                                .arg(describe(have)));
    }
    // In the Scan phase, any unshown basket line means the cut-off scan was committed.
    if (m_phase == Phase::Scan)
        ++(unshown > 0 ? m_cutOffScans.stored : m_cutOffScans.lost);
    // expected grows beyond m_sales only when the booking was accepted above, that is, when the
    // cut-off sale was stored.
    if (m_phase == Phase::Booking)
        ++(expected.size() > m_sales.size() ? m_cutOffSales.stored : m_cutOffSales.lost);

    // On hand: what the on-hand list shows is the opening stock less what
    // was sold, and the sum of the movements.
    QMap<qint64, core::Decimal> onHand = m_opening;
    // Each product starts from its opening stock, less the quantities of every expected sale,
    // including a cut-off sale that was stored.
    for (const QList<Line>& sale : std::as_const(expected))
        for (const Line& l : sale)
            onHand[l.product] -= l.quantity;
    QMap<qint64, core::Decimal> moved;
    for (const Row& r : rows(tr, QStringLiteral("SELECT STOK_ID, SUM(GIRIS - CIKIS) FROM "
                                                "STOK_HAREKET GROUP BY STOK_ID")))
        moved.insert(r[0].asInt64(), r[1].asDecimal());
    // The search's statement is read with its column 0 as the product and column 9 as the amount
    // shown. Each listed product must agree with both the sales and its movements.
    const data::OnHandSearch everything;
    QSet<qint64> listed;
    for (const Row& r : rows(tr, everything.sql())) {
        const qint64 product = r[0].asInt64();
        const core::Decimal shown = r[9].asDecimal();
        listed.insert(product);
        if (shown != onHand.value(product) || shown != moved.value(product))
            problems.append(
                QStringLiteral("product %1 is on hand %2 in the list, %3 by its "
                               "movements, %4 by the sales")
                    .arg(product)
                    .arg(text(shown), text(moved.value(product)), text(onHand.value(product))));
    }
    // A product with opening stock must also appear in the on-hand list.
    for (auto p = onHand.cbegin(); p != onHand.cend(); ++p)
        if (!listed.contains(p.key()))
            problems.append(
                QStringLiteral("product %1 is missing from the on-hand list").arg(p.key()));

    // From here on the database is what the next till starts from.
    m_sales = dbSales;
    // With the stored sales and the last number, the ledger now matches the database, so the
    // cut-off step is settled and no fault is reported twice.
    m_basket = dbBasket;
    m_lastBooked = lastNumber;
    return problems;
}
