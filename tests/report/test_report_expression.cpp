// Expressions evaluated the way a report evaluates them: in a text of the
// summary band, over a bound dataset and the variable handler.

#include "core/Decimal.h"
#include "report/Engine.h"
#include "report/TableDataSource.h"

#include <QtTest>
#include <limits>

using namespace report;

namespace {

// Dereferences the parse result without checking it, so every literal passed here must be a valid
// decimal.
core::Decimal dec(const char* text)
{
    return *core::Decimal::parse(QString::fromLatin1(text));
}

// Three rows: BOS is null in each of them, ADET holds the integers 3, 4 and 5, and ORAN holds
// doubles of very different sizes.
std::shared_ptr<TableDataSource> basket()
{
    auto t = std::make_shared<TableDataSource>(
        QStringList{"STOK_ADI", "MIKTAR", "FIYAT", "TARIH", "SAAT", "BOS", "ADET", "ORAN"});
    t->addRow({QStringLiteral("Süt"), QVariant::fromValue(dec("2.000")),
               QVariant::fromValue(dec("1234.50")), QDate(2024, 3, 12), QTime(14, 5, 10),
               QVariant(), QVariant::fromValue<qlonglong>(3), QVariant(1e-7)});
    t->addRow({QStringLiteral("Ekmek"), QVariant::fromValue(dec("1.000")),
               QVariant::fromValue(dec("10.25")), QDate(2024, 3, 11), QTime(9, 0, 0), QVariant(),
               QVariant::fromValue<qlonglong>(4), QVariant(1.5e16)});
    t->addRow({QStringLiteral("Çay"), QVariant::fromValue(dec("0.500")),
               QVariant::fromValue(dec("0.10")), QDate(2024, 3, 13), QTime(9, 0, 0), QVariant(),
               QVariant::fromValue<qlonglong>(5), QVariant(0.25)});
    // Field reads outside a data band see the current row, so every single-field expectation below
    // comes from the first row, "Süt".
    t->setCurrentRow(0);
    return t;
}

// The text the expression shows, or "ERROR: " and the message.
QString evaluate(const QString& expression)
{
    // A minimal report: a roll page, one data block over Fr_Rapor, and a summary band with a
    // single text, so that aggregates in that text run over all three rows.
    Definition d;
    d.loaded = true;
    d.page.roll = true;
    d.page.width = 300000;
    DataBlock block;
    block.name = block.dataset = QStringLiteral("Fr_Rapor");
    block.row.kind = BandKind::DataRow;
    d.blocks.push_back(block);
    Band summary;
    summary.kind = BandKind::Summary;
    summary.height = 5000;
    ReportObject text;
    text.w = 280000;
    text.h = 5000;
    // The brackets make the whole text one expression, so what is shown is only that expression's
    // value.
    text.text = u'[' + expression + u']';
    summary.objects.push_back(text);
    d.summary = summary;

    Engine engine;
    engine.setDefinition(d);
    // The bound name must match block.dataset, or the block finds no rows.
    engine.bind(QStringLiteral("Fr_Rapor"), basket());
    // Ilk_Tarih gives a date and Son_Tarih gives null, which shows as empty; every other name
    // returns nullopt, which the engine reports as an unknown variable.
    engine.setVariableProvider([](const QString& name) -> std::optional<QVariant> {
        if (name.compare(u"Ilk_Tarih", Qt::CaseInsensitive) == 0)
            return QDate(2024, 3, 1);
        if (name.compare(u"Son_Tarih", Qt::CaseInsensitive) == 0)
            return QVariant();
        return std::nullopt;
    });
    LayoutOptions options;
    // A fixed clock makes the DATE and TIME rows give the same result on every run: "15.03.2024
    // 09:30:00".
    options.now = QDateTime(QDate(2024, 3, 15), QTime(9, 30, 0));
    const LayoutResult r = engine.prepare(options);
    if (!r.error.isEmpty())
        return QStringLiteral("ERROR: ") + r.error;
    // The value is the first text item on any page; the summary band holds only one text.
    for (const DisplayPage& p : r.list.pages())
        for (const DisplayItem& item : p.items)
            if (item.kind == DisplayItem::Kind::Text)
                return item.text;
    return QString();
}

} // namespace

class TestReportExpression : public QObject
{
    Q_OBJECT

private slots:
    void evaluation_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("expected");
        // Converts the expression from UTF-8, so the Turkish letters in the literals reach the
        // parser intact.
        auto row = [](const char* name, const char* expr, const QString& expected) {
            QTest::newRow(name) << QString::fromUtf8(expr) << expected;
        };
        // Fields read the current row outside a data band; names ignore case.
        row("field", "Fr_Rapor.STOK_ADI", "Süt");
        row("field any case", "fr_rapor.stok_adi", "Süt");
        // Decimals show with a dot between thousands and a comma before the places: 1234.50
        // becomes "1.234,50".
        row("decimal shown Turkish", "Fr_Rapor.FIYAT", "1.234,50");
        row("integer plain", "12345", "12345");
        row("date", "Fr_Rapor.TARIH", "12.03.2024");
        row("time", "Fr_Rapor.SAAT", "14:05:10");
        // A double a source delivers shows as the grids show it: no exponent.
        row("double plain", "Fr_Rapor.ORAN", "0,0000001");
        // March has 31 days, so 12 March plus 20 days passes 31 March and gives 1 April.
        row("date plus days", "Fr_Rapor.TARIH + 20", "01.04.2024");
        row("date format", "FORMAT(Fr_Rapor.TARIH, 'd MMMM yyyy')", "12 Mart 2024");
        row("exact decimals", "0.1 + 0.2 = 0.3", "True");
        row("precedence", "1 + 2 * 3", "7");
        row("parentheses", "(1 + 2) * 3", "9");
        row("division", "10 / 4", "2,5");
        row("division keeps places", "10.00 / 4", "2,50");
        row("division by zero", "1 / 0", "");
        row("negative", "-Fr_Rapor.FIYAT", "-1.234,50");
        // 2.000 × 1234.50 = 2469.00, which the format groups as "2.469,00".
        row("money product", "FORMAT(Fr_Rapor.MIKTAR * Fr_Rapor.FIYAT, '#,##0.00')", "2.469,00");
        row("decimal equals integer", "Fr_Rapor.MIKTAR = 2", "True");
        row("join", "'Toplam: ' + 5 + ' TL'", "Toplam: 5 TL");
        row("null is zero", "Fr_Rapor.BOS + 1", "1");
        row("null joins empty", "'[' + Fr_Rapor.BOS + ']'", "[]");
        row("isnull", "ISNULL(Fr_Rapor.BOS)", "True");
        row("logic", "'a' < 'b' AND NOT (1 > 2) OR FALSE", "True");
        row("iif", "IIF(Fr_Rapor.MIKTAR > 1, 'çok', 'az')", "çok");
        // 2.675 is held exactly, so rounding the half away from zero gives 2.68 rather than the
        // 2.67 a binary double can give.
        row("round half away", "ROUND(2.675, 2)", "2,68");
        row("abs", "ABS(-3.5)", "3,5");
        row("upper turkish", "UPPER('iğdır')", "İĞDIR");
        // SUBSTR counts from 1: from 'Vantiro' it takes 3 characters from position 2, giving
        // "ant". LEN counts characters, so 'ığ' has length 2.
        row("substr len", "SUBSTR('Vantiro', 2, 3) + LEN('ığ')", "ant2");
        row("variable any case", "ILK_TARIH", "01.03.2024");
        row("variable null", "Son_Tarih", "");
        row("page", "PAGE + '/' + TOTALPAGES", "1/1");
        row("date time", "DATE + ' ' + TIME", "15.03.2024 09:30:00");
        // Aggregates in the summary run over every row of the band.
        row("sum", "SUM(Fr_Rapor.FIYAT)", "1.244,85");
        row("count", "COUNT()", "3");
        row("count band", "COUNT(Fr_Rapor)", "3");
        row("count non-null", "COUNT(Fr_Rapor.BOS)", "0");
        row("min max", "MIN(Fr_Rapor.FIYAT) + ' ' + MAX(Fr_Rapor.TARIH)", "0,10 13.03.2024");
        row("avg", "AVG(Fr_Rapor.ADET)", "4");
        // 1244.85 / 3 = 414.95, with the two places of the inputs kept.
        row("avg decimal", "AVG(Fr_Rapor.FIYAT)", "414,95");
        // (3 + 4 + 5) × 2 = 24, which stays an integer with no places.
        row("sum integer", "SUM(Fr_Rapor.ADET * 2)", "24");
        // Faults name what is wrong.
        row("unknown column", "Fr_Rapor.YOK", "ERROR: 'Fr_Rapor' veri kümesinde 'YOK' sütunu yok");
        row("unknown dataset", "Fr_Yok.STOK_ADI", "ERROR: bilinmeyen veri kümesi 'Fr_Yok'");
        row("unknown variable", "Bilinmez", "ERROR: bilinmeyen değişken 'Bilinmez'");
        row("text times number", "'a' * 2", "ERROR: metin ile sayı arasında '*' yapılamaz");
        row("sum of texts", "SUM(Fr_Rapor.STOK_ADI)", "ERROR: SUM yalnız sayıları toplar");
        // The quotient is far past the range; working it out must not
        // overflow on the way.
        row("quotient too large", "9223372036854775807 / 0.000000000000000001",
            "ERROR: Sayı taştı ('/')");
        // These are the digits of 2^63 − 1 with one decimal place, so adding 0.1 goes past them.
        row("decimal sum too large", "922337203685477580.7 + 0.1", "ERROR: Sayı taştı ('+')");
        row("largest negative negated", "-(-922337203685477580.7 - 0.1)",
            "ERROR: Sayı taştı ('-')");
        // The position counts inside the text: '[' is character 1, '1' is 2, the space 3 and '+'
        // 4, so the missing operand is at 5.
        row("syntax", "1 +",
            "ERROR: metindeki ifadede hata: ifade bekleniyor (metnin 5. karakteri)");
        row("unknown function", "FOO(1)", "ERROR: metindeki ifadede hata: bilinmeyen işlev 'FOO'");
        row("argument count", "IIF(1, 2)",
            "ERROR: metindeki ifadede hata: 'IIF' 3 bağımsız değişken ister");
        row("nested aggregate", "SUM(COUNT())",
            "ERROR: metindeki ifadede hata: toplam işlevleri iç içe");
    }

    // Error rows pass when the produced text contains the message, so prefixes the engine adds
    // before the message do not fail the test.
    void evaluation()
    {
        QFETCH(QString, expression);
        QFETCH(QString, expected);
        const QString actual = evaluate(expression);
        // mid(7) strips the seven characters of "ERROR: ".
        if (expected.startsWith(u"ERROR: "))
            QVERIFY2(actual.contains(expected.mid(7)), qPrintable(actual));
        else
            QCOMPARE(actual, expected);
    }

    // A copy count from a source that no exact decimal can hold ends the
    // preparation with a message; nothing escapes to the program.
    void numberOutOfRange_data()
    {
        QTest::addColumn<double>("copies");
        QTest::addColumn<QString>("message");
        // 1e13 and −1e300 are both finite, so they fail with the size message; infinity and NaN
        // fail with the message naming them.
        QTest::newRow("too large") << 1e13 << "Sayı çok büyük: hesaplama sınırı aşıldı.";
        QTest::newRow("too small") << -1e300 << "Sayı çok büyük: hesaplama sınırı aşıldı.";
        QTest::newRow("infinite") << std::numeric_limits<double>::infinity()
                                  << "sonsuz ya da tanımsız";
        QTest::newRow("not a number")
            << std::numeric_limits<double>::quiet_NaN() << "sonsuz ya da tanımsız";
    }

    void numberOutOfRange()
    {
        QFETCH(double, copies);
        QFETCH(QString, message);
        auto rows = std::make_shared<TableDataSource>(QStringList{"ADET"});
        rows->addRow({QVariant(copies)});
        Definition d;
        d.loaded = true;
        d.page.roll = true;
        d.page.width = 80000;
        DataBlock block;
        block.name = block.dataset = QStringLiteral("Fr_Rapor");
        // The copy count is an expression over the column, so the double is converted while the
        // report is prepared, not when the definition is set.
        block.copies = QStringLiteral("Fr_Rapor.ADET");
        block.row.kind = BandKind::DataRow;
        block.row.height = 4000;
        d.blocks.push_back(block);
        Engine engine;
        engine.setDefinition(d);
        engine.bind(QStringLiteral("Fr_Rapor"), rows);
        const LayoutResult r = engine.prepare();
        // The failure comes back in the result's error field, not as an exception out of prepare.
        QVERIFY(!r.ok());
        QVERIFY2(r.error.contains(message), qPrintable(r.error));
    }
};

QTEST_MAIN(TestReportExpression)
#include "test_report_expression.moc"
