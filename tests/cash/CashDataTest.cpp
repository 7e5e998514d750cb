// The cash book's widget-free parts: the period buttons' days, the
// statements behind the three lists and the printed cash book, and the
// booking of a cash line through the editing dataset.

#include "data/CashLineEditor.h"
#include "data/CashPeriod.h"
#include "data/CashStatements.h"
#include "data/DataModules.h"
#include "db/Error.h"
#include "tests/cash/CashFixture.h"

#include <QTest>
#include <memory>

using data::CashPeriod;
using data::CashStatements;
using Span = CashPeriod::Span;
using Database = testsupport::TestInstallation::Database;

// Registers Span and CashPeriod as meta-types so that QTest::addColumn and QFETCH can carry them
// as data-table columns.
Q_DECLARE_METATYPE(data::CashPeriod::Span)
Q_DECLARE_METATYPE(data::CashPeriod)

namespace {

// These are the columns compared for the income and expense lists and both sides of the printed
// cash book. A line fills only its own side, so an income row reads "B-3|75.1|" and an expense row
// reads "B-4||20".
const QStringList LineFields = {QStringLiteral("EVRAK_NO"), QStringLiteral("GELIR"),
                                QStringLiteral("GIDER")};
// These are the columns compared for the movement list, where BAKIYE is the balance standing after
// that line.
const QStringList BalanceFields = {QStringLiteral("TARIH"), QStringLiteral("EVRAK_NO"),
                                   QStringLiteral("ACIKLAMA"), QStringLiteral("BAKIYE")};

// Parses dd.MM.yyyy text. Empty or malformed text gives an invalid QDate, which the rows below use
// for an open end.
QDate day(const char* text)
{
    return QDate::fromString(QString::fromLatin1(text), QStringLiteral("dd.MM.yyyy"));
}

// Sets the period's fields directly instead of going through setSpan, so a test can build any
// start, end and carried combination.
CashPeriod period(const char* start, const char* end, bool carried)
{
    CashPeriod p;
    p.start = day(start);
    p.end = day(end);
    p.carried = carried;
    return p;
}

} // namespace

class CashDataTest : public QObject
{
    Q_OBJECT

private:
    // init creates both members again for each test function, so every test starts from the seven
    // fixture lines with the generator at 7. cleanup drops modules before inst.
    std::unique_ptr<testsupport::TestInstallation> inst;
    std::unique_ptr<data::DataModules> modules;

    data::ShopData& shop() { return modules->shop(); }
    // Reads through the installation instead of through shop(), so a test sees what the database
    // holds after a discard or save.
    QList<QVariantList> committed(const QString& sql) { return inst->rows(Database::Data, sql); }

private slots:
    void init()
    {
        inst = std::make_unique<testsupport::TestInstallation>();
        QVERIFY2(inst->isValid(), qPrintable(inst->errorString()));
        // The fixture lines go in before the data modules connect, so they are already there when
        // shop() opens.
        cashfixture::addLines(*inst);
        modules = std::make_unique<data::DataModules>();
        shop().connectTo(inst->dataDatabasePath(), QStringLiteral("SYSDBA"),
                         testsupport::TestInstallation::dbPassword());
        // Transactions start once, before any test function builds a statement or opens an editor.
        shop().startTransactions();
    }
    void cleanup()
    {
        modules.reset();
        inst.reset();
    }

    // Each row gives a day as "today" and the span whose start and end setSpan must produce. For
    // example, 31.12.2025 is a Wednesday, so its week runs from Monday 29.12.2025 to Sunday
    // 04.01.2026.
    void spans_data()
    {
        QTest::addColumn<QDate>("today");
        QTest::addColumn<Span>("span");
        QTest::addColumn<QDate>("start");
        QTest::addColumn<QDate>("end");
        // Weeks run Monday to Sunday, also across the turn of a year.
        QTest::newRow("week of a Sunday")
            << day("17.03.2024") << Span::Week << day("11.03.2024") << day("17.03.2024");
        QTest::newRow("week of a Monday")
            << day("11.03.2024") << Span::Week << day("11.03.2024") << day("17.03.2024");
        QTest::newRow("week of 31 December")
            << day("31.12.2025") << Span::Week << day("29.12.2025") << day("04.01.2026");
        QTest::newRow("week of 1 January")
            << day("01.01.2027") << Span::Week << day("28.12.2026") << day("03.01.2027");
        QTest::newRow("week of 29 February")
            << day("29.02.2024") << Span::Week << day("26.02.2024") << day("03.03.2024");
        QTest::newRow("month of 29 February")
            << day("29.02.2024") << Span::Month << day("01.02.2024") << day("29.02.2024");
        QTest::newRow("month of 31 December")
            << day("31.12.2025") << Span::Month << day("01.12.2025") << day("31.12.2025");
        QTest::newRow("month of 1 January")
            << day("01.01.2027") << Span::Month << day("01.01.2027") << day("31.01.2027");
        QTest::newRow("year of 29 February")
            << day("29.02.2024") << Span::Year << day("01.01.2024") << day("31.12.2024");
        QTest::newRow("year of 31 December")
            << day("31.12.2025") << Span::Year << day("01.01.2025") << day("31.12.2025");
        QTest::newRow("day of a Sunday")
            << day("17.03.2024") << Span::Day << day("17.03.2024") << day("17.03.2024");
        QTest::newRow("day of 29 February")
            << day("29.02.2024") << Span::Day << day("29.02.2024") << day("29.02.2024");
        // "All" gives an invalid start and end, which is the unbounded period.
        QTest::newRow("all") << day("17.03.2024") << Span::All << QDate() << QDate();
    }
    void spans()
    {
        QFETCH(QDate, today);
        QFETCH(Span, span);
        QFETCH(QDate, start);
        QFETCH(QDate, end);
        CashPeriod p;
        // carried is set before setSpan so that the last check can show that setSpan keeps it.
        p.carried = true;
        p.setSpan(span, today);
        QCOMPARE(p.start, start);
        QCOMPARE(p.end, end);
        // In this table, start and end are both valid or both invalid, so a valid start marks a
        // bounded period.
        QCOMPARE(p.isBounded(), start.isValid());
        QVERIFY(p.carried); // the buttons leave "Devirli Göster" alone
    }

    void incomeAndExpenseLines_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<CashPeriod>("period");
        QTest::addColumn<QStringList>("rows");
        // kind 1 selects income and kind 2 selects expense; the int becomes CashStatements::Kind
        // at the call below. The rows run newest first, so B-3 of 15.03 comes before B-1 of 01.03.
        const CashPeriod march = period("01.03.2024", "31.03.2024", false);
        // Newest first; the first and last day of the period belong to it.
        QTest::newRow("income of March") << 1 << march << QStringList{"B-3|75.1|", "B-1|1000|"};
        QTest::newRow("expense of March") << 2 << march << QStringList{"B-4||20", "B-2||300.5"};
        // B-1 is dated on the only day of the period, which shows that the start bound is
        // inclusive.
        QTest::newRow("income of one day")
            << 1 << period("01.03.2024", "01.03.2024", true) << QStringList{"B-1|1000|"};
        QTest::newRow("income of all")
            << 1 << CashPeriod() << QStringList{"C-1|60|", "B-3|75.1|", "B-1|1000|", "A-1|500|"};
        // The expected rows include A-2 of 15.02.2024, which is before the start. The test
        // therefore expects no date filter when only the end is invalid.
        QTest::newRow("expense with only a start")
            << 2 << period("01.03.2024", "", false)
            << QStringList{"B-4||20", "B-2||300.5", "A-2||120.25"};
        // May has no lines, so rowsOf returns an empty list.
        QTest::newRow("empty period")
            << 1 << period("01.05.2024", "31.05.2024", false) << QStringList{};
    }
    void incomeAndExpenseLines()
    {
        QFETCH(int, kind);
        QFETCH(CashPeriod, period);
        QFETCH(QStringList, rows);
        // The statement is set on the dataset first and the dataset is opened afterwards, which is
        // the order every test here uses.
        db::Dataset& list = kind == 1 ? shop().incomeList : shop().expenseList;
        CashStatements::lines(list, CashStatements::Kind(kind), period);
        list.open();
        QCOMPARE(cashfixture::rowsOf(list, LineFields), rows);
    }

    void movements_data()
    {
        QTest::addColumn<CashPeriod>("period");
        // Worked balances: the opening line holds 500 − 120.25 = 379.75. Then +1000 gives 1379.75,
        // −300.5 gives 1079.25, +75.1 gives 1154.35 and −20 gives 1134.35. The opening line
        // carries the period's start date and an empty EVRAK_NO. Without carrying, the balances
        // are the same, because they run over the whole book.
        QTest::addColumn<QStringList>("rows");
        // Carried over: an opening line with what came before the period,
        // then the period's lines running on from it. Lines after the
        // period stay out.
        QTest::newRow("March carried over")
            << period("01.03.2024", "31.03.2024", true)
            << QStringList{"01.03.2024||DEVİR|379.75", "01.03.2024|B-1|Sermaye|1379.75",
                           "10.03.2024|B-2|Kira Mart|1079.25", "15.03.2024|B-3|VANTIRO|1154.35",
                           "15.03.2024|B-4|Çay ocağı|1134.35"};
        // Not carried: the period's lines alone, each with the balance of
        // the whole book at that line.
        QTest::newRow("March") << period("01.03.2024", "31.03.2024", false)
                               << QStringList{"01.03.2024|B-1|Sermaye|1379.75",
                                              "10.03.2024|B-2|Kira Mart|1079.25",
                                              "15.03.2024|B-3|VANTIRO|1154.35",
                                              "15.03.2024|B-4|Çay ocağı|1134.35"};
        // "Tümü" ignores "Devirli Göster".
        QTest::newRow("all, carried")
            << CashPeriod{QDate(), QDate(), true}
            << QStringList{"20.12.2023|A-1|Açılış|500",      "15.02.2024|A-2|Kira Şubat|379.75",
                           "01.03.2024|B-1|Sermaye|1379.75", "10.03.2024|B-2|Kira Mart|1079.25",
                           "15.03.2024|B-3|VANTIRO|1154.35", "15.03.2024|B-4|Çay ocağı|1134.35",
                           "02.04.2024|C-1|Nisan|1194.35"};
        // Nothing comes before 20.12.2023's first line, so the opening balance is 0, and the
        // period holds no lines of its own.
        QTest::newRow("a day before the first line, carried")
            << period("01.12.2023", "01.12.2023", true) << QStringList{"01.12.2023||DEVİR|0"};
    }
    void movements()
    {
        QFETCH(CashPeriod, period);
        QFETCH(QStringList, rows);
        db::Dataset& list = shop().cashMovementList;
        // Fills cashMovementList with the statement for the period; the "all" row ends at 1134.35
        // + 60 = 1194.35.
        CashStatements::movements(list, period);
        list.open();
        QCOMPARE(cashfixture::rowsOf(list, BalanceFields), rows);
    }

    void cashBook_data()
    {
        QTest::addColumn<CashPeriod>("period");
        QTest::addColumn<QStringList>("income");
        QTest::addColumn<QStringList>("expense");
        // broughtForward is compared as text of the normalized decimal. It is 379.75 for March
        // carried over, and "0" both when the period is not carried and for the whole book.
        QTest::addColumn<QString>("broughtForward");
        // The opening line belongs to neither side.
        QTest::newRow("March carried over")
            << period("01.03.2024", "31.03.2024", true) << QStringList{"B-1|1000|", "B-3|75.1|"}
            << QStringList{"B-2||300.5", "B-4||20"} << "379.75";
        QTest::newRow("March") << period("01.03.2024", "31.03.2024", false)
                               << QStringList{"B-1|1000|", "B-3|75.1|"}
                               << QStringList{"B-2||300.5", "B-4||20"} << "0";
        // Unlike the lists, the printed cash book runs oldest first, so A-1 comes before B-1.
        QTest::newRow("all") << CashPeriod{QDate(), QDate(), true}
                             << QStringList{"A-1|500|", "B-1|1000|", "B-3|75.1|", "C-1|60|"}
                             << QStringList{"A-2||120.25", "B-2||300.5", "B-4||20"} << "0";
    }
    void cashBook()
    {
        QFETCH(CashPeriod, period);
        QFETCH(QStringList, income);
        QFETCH(QStringList, expense);
        QFETCH(QString, broughtForward);
        // reportRows receives the income side and reportSideRows receives the expense side.
        CashStatements::cashBook(shop().reportRows, shop().reportSideRows, period);
        shop().reportRows.open();
        shop().reportSideRows.open();
        QCOMPARE(cashfixture::rowsOf(shop().reportRows, LineFields), income);
        QCOMPARE(cashfixture::rowsOf(shop().reportSideRows, LineFields), expense);
        // The brought-forward amount is read through listTransaction, separately from the two
        // report datasets.
        QCOMPARE(
            CashStatements::broughtForward(shop().listTransaction, period).normalized().toString(),
            broughtForward);
    }

    // A line started by the cash book and dropped leaves nothing behind.
    void newLineDiscarded()
    {
        data::CashLineEditor editor(shop());
        // Starts an expense line (kind 2) dated 15.03.2024.
        editor.startNew(2, day("15.03.2024"));
        // The fixture left the generator at 7, so the new line already holds ID 8 before anything
        // is saved.
        QCOMPARE(editor.lines().field(QStringLiteral("ID")).asInt(), 8);
        editor.lines()
            .field(QStringLiteral("GIDER"))
            .setValue(QVariant::fromValue(*core::Decimal::parse(QStringLiteral("12.5"))));
        editor.discard();
        // The count of committed lines stays at the fixture's seven after the discard.
        QCOMPARE(committed(QStringLiteral("select count(*) from kasa_hareket")).value(0).value(0),
                 QVariant(7));
    }

    // The entered stamp on a new line; a later change keeps it and adds the
    // changed stamp.
    void stamps()
    {
        data::CashLineEditor editor(shop());
        editor.startNew(1, day("15.03.2024"));
        // stampOf finds the saved row by this document number.
        editor.lines().field(QStringLiteral("EVRAK_NO")).setValue(QStringLiteral("Y-1"));
        const QDateTime entered(day("15.03.2024"), QTime(9, 15, 0));
        // An Entered stamp fills giris_user and giris_tarih. The two guncelleme columns stay null,
        // which gives the trailing "||".
        editor.save(data::CashLineEditor::Stamp::Entered, QStringLiteral("Ayşe Kasa"), entered);
        // Reads the six columns of the Y-1 row, renders them with cashfixture::plain and joins
        // them with '|'.
        auto stampOf = [this] {
            const auto rows =
                committed(QStringLiteral("select gelir_gider, tarih, giris_user, giris_tarih, "
                                         "guncelEme_user, guncelleme_tarih from kasa_hareket "
                                         "where evrak_no = 'Y-1'"));
            QStringList out;
            for (const QVariant& v : rows.value(0))
                out << cashfixture::plain(v);
            return out.join(QLatin1Char('|'));
        };
        // 1 is the income kind passed to startNew, and 15.03.2024 is the date it was given.
        QCOMPARE(stampOf(),
                 QStringLiteral("1|15.03.2024|Ayşe Kasa|%1||").arg(cashfixture::plain(entered)));

        const qint64 id = editor.lines().field(QStringLiteral("ID")).asInt64();
        // Reopens the saved line by the ID it was saved under, and checks that the line is found.
        QVERIFY(editor.open(id));
        editor.lines().field(QStringLiteral("ACIKLAMA")).setValue(QStringLiteral("düzeltme"));
        const QDateTime changed(day("16.03.2024"), QTime(10, 0, 0));
        // A Changed stamp fills the guncelleme user and time, while the entered user and time stay
        // as they were.
        editor.save(data::CashLineEditor::Stamp::Changed, QStringLiteral("Mehmet Müdür"), changed);
        QCOMPARE(stampOf(), QStringLiteral("1|15.03.2024|Ayşe Kasa|%1|Mehmet Müdür|%2")
                                .arg(cashfixture::plain(entered), cashfixture::plain(changed)));
    }
};

// Runs the test object under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(CashDataTest)
#include "CashDataTest.moc"
