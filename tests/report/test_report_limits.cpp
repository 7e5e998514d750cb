// Definitions a user may edit or receive: expressions nested or chained
// past what the parser and the evaluation can take are refused with their
// place instead of exhausting the stack, and a file that is not UTF-8 is
// reported where the bad byte is. The files under repro/ are such
// definitions as they were found.

#include "report/DefinitionReader.h"
#include "report/Engine.h"
#include "report/Expression.h"

#include <QtTest>

using namespace report;

namespace {

QString sourceDir()
{
    const QString env = qEnvironmentVariable("VANTIRO_SOURCE_DIR");
    return env.isEmpty() ? QStringLiteral(REPORT_SOURCE_DIR) : env;
}

QString repeated(const char* text, int times)
{
    return QString::fromUtf8(text).repeated(times);
}

// A title band with one text "[expression]", laid out with no data.
LayoutResult layOut(const QString& expression)
{
    Definition d;
    d.loaded = true;
    d.page.roll = true;
    d.page.width = 300000;
    Band title;
    title.kind = BandKind::Title;
    title.height = 5000;
    ReportObject text;
    text.w = 280000;
    text.h = 5000;
    text.text = u'[' + expression + u']';
    title.objects.push_back(text);
    d.title = title;
    Engine engine;
    engine.setDefinition(d);
    return engine.prepare();
}

QString firstText(const LayoutResult& r)
{
    for (const DisplayPage& p : r.list.pages())
        for (const DisplayItem& item : p.items)
            if (item.kind == DisplayItem::Kind::Text)
                return item.text;
    return QString();
}

const QString tooDeep = QStringLiteral("ifade çok derin: en çok 200 düzey iç içe yazılabilir");
const QString tooLong = QStringLiteral("ifade çok uzun: en çok 500 işlem art arda yazılabilir");

} // namespace

class TestReportLimits : public QObject
{
    Q_OBJECT

private slots:
    // Each way of nesting and chaining, at its limit (evaluated) and one
    // past it (refused at the place that goes too far).
    void expressionLimits_data()
    {
        QTest::addColumn<QString>("expression");
        QTest::addColumn<QString>("value");   // at the limit
        QTest::addColumn<QString>("message"); // empty: accepted
        QTest::addColumn<int>("errorPos");

        auto parens = [](int n) { return repeated("(", n) + u'1' + repeated(")", n); };
        QTest::newRow("parentheses") << parens(200) << "1" << QString() << -1;
        QTest::newRow("parentheses past") << parens(201) << "" << tooDeep << 200;
        auto iifs = [](int n) { return repeated("IIF(TRUE,", n) + u'1' + repeated(",0)", n); };
        QTest::newRow("calls") << iifs(200) << "1" << QString() << -1;
        QTest::newRow("calls past") << iifs(201) << "" << tooDeep << 200 * 9;
        QTest::newRow("NOT") << repeated("NOT ", 200) + "TRUE"
                             << "True" << QString() << -1;
        QTest::newRow("NOT past") << repeated("NOT ", 201) + "TRUE"
                                  << "" << tooDeep << 200 * 4;
        QTest::newRow("minus") << repeated("-", 200) + "1"
                               << "1" << QString() << -1;
        QTest::newRow("minus past") << repeated("-", 201) + "1"
                                    << "" << tooDeep << 200;
        QTest::newRow("plus signs past") << repeated("+", 201) + "1"
                                         << "" << tooDeep << 200;
        // A chain of n terms is a tree n levels deep.
        QTest::newRow("sum") << "1" + repeated("+1", 499) << "500" << QString() << -1;
        QTest::newRow("sum past") << "1" + repeated("+1", 500) << "" << tooLong << 1 + 2 * 499;
        QTest::newRow("product past")
            << "1" + repeated(" * 1", 500) << "" << tooLong << 1 + 4 * 499 + 1;
        QTest::newRow("AND") << "TRUE" + repeated(" AND TRUE", 499) << "True" << QString() << -1;
        QTest::newRow("AND past") << "TRUE" + repeated(" AND TRUE", 500) << "" << tooLong
                                  << 4 + 9 * 499 + 1;
        QTest::newRow("OR past") << "FALSE" + repeated(" OR FALSE", 500) << "" << tooLong
                                 << 5 + 9 * 499 + 1;
        QTest::newRow("text join")
            << "'a'" + repeated("+'a'", 499) << QString(500, u'a') << QString() << -1;
        QTest::newRow("text join past")
            << "'a'" + repeated("+'a'", 500) << "" << tooLong << 3 + 4 * 499;
        // Two sides of a comparison are as deep as the deeper one.
        QTest::newRow("comparison of chains")
            << "1" + repeated("+1", 498) + " = 1" + repeated("+1", 498) << "True" << QString()
            << -1;
        // A chain whose first term is a chain in parentheses is deeper by
        // its own length at every level.
        auto chains = [](int n) { return repeated("(", n) + u'1' + repeated("+1+1+1+1+1)", n); };
        QTest::newRow("chains in chains") << chains(99) << "496" << QString() << -1;
        QTest::newRow("chains in chains past") << chains(100) << "" << tooLong << 1198;
    }

    void expressionLimits()
    {
        QFETCH(QString, expression);
        QFETCH(QString, value);
        QFETCH(QString, message);
        QFETCH(int, errorPos);

        QString error;
        int pos = -1;
        const Expression e = Expression::parse(expression, &error, &pos);
        QCOMPARE(error, message);
        QCOMPARE(pos, errorPos);
        const LayoutResult r = layOut(expression);
        if (message.isEmpty()) {
            QVERIFY(!e.isEmpty());
            QVERIFY2(r.ok(), qPrintable(r.error));
            QCOMPARE(firstText(r), value);
        } else {
            QVERIFY(e.isEmpty());
            QVERIFY2(r.error.contains(message), qPrintable(r.error));
        }
    }

    // The definitions as they were found: each loads without a crash and
    // names the line and column where it goes wrong.
    void reproducers_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("message");

        // The text starts at column 85 of line 2, the expression at 86.
        const QString inText = QStringLiteral("metindeki ifadede hata: ");
        QTest::newRow("7623 parentheses")
            << "deep-paren-7623.fr3" << 2 << 86 + 200 << inText + tooDeep;
        QTest::newRow("7623 IIF") << "deep-iif-7623.fr3" << 2 << 86 + 200 * 9 << inText + tooDeep;
        QTest::newRow("43665 terms") << "deep-plus-43665.fr3" << 2 << 86 + 999 << inText + tooLong;
        QTest::newRow("invalid UTF-8")
            << "bad-utf8-wrong-position.fr3" << 32 << 67
            << QStringLiteral("XML hatası: geçersiz UTF-8 baytı 0xFF; dosya UTF-8 olarak "
                              "kaydedilmeli");
    }

    void reproducers()
    {
        QFETCH(QString, file);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, message);
        const QString path = sourceDir() + QStringLiteral("/tests/report/repro/") + file;
        QVERIFY(QFile::exists(path));

        Engine engine;
        LoadError error;
        QVERIFY(!engine.load(path, &error));
        QCOMPARE(error.message, message);
        QCOMPARE(error.line, line);
        QCOMPARE(error.column, column);
        QCOMPARE(error.toString(), QStringLiteral("%1: satır %2, sütun %3: %4")
                                       .arg(file)
                                       .arg(line)
                                       .arg(column)
                                       .arg(message));
        // What was refused leaves nothing to prepare.
        QVERIFY(!engine.definition().loaded);
        QVERIFY(engine.prepare().ok());
    }

    // Where the bad byte is, however the lines before it are made.
    void invalidUtf8Position_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("byte");

        const QByteArray head = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<report>\n";
        QTest::newRow("after Turkish letters")
            << head + "<title height=\"5\"><text>Şişli \xff</text></title></report>\n"
            << 3 << 31 << "0xFF";
        QTest::newRow("no declaration")
            << QByteArray("<report>\n\n<title height=\"5\"><text>a\xc3</text></title></report>\n")
            << 3 << 26 << "0xC3";
        QTest::newRow("CR LF lines")
            << QByteArray("<report>\r\n<title height=\"5\">\r\n<text>\xed\xa0\x80</text>\r\n") << 3
            << 7 << "0xED";
        QTest::newRow("overlong form")
            << head + "<title height=\"5\"><text>\xc0\xaf</text></title></report>\n"
            << 3 << 25 << "0xC0";
        QTest::newRow("cut short at the end") << head + "<report>\xe2\x82" << 3 << 9 << "0xE2";
        // Past the XML reader's first block, where it used to be lost.
        QTest::newRow("far down")
            << head + QByteArray("<!-- ").append(QByteArray(20000, 'x')).append(" -->\n") +
                   "<title height=\"5\"><text>\xf5</text></title></report>\n"
            << 4 << 25 << "0xF5";
    }

    void invalidUtf8Position()
    {
        QFETCH(QByteArray, xml);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, byte);
        LoadError error;
        QVERIFY(!DefinitionReader::read(xml, QStringLiteral("bozuk.fr3"), &error));
        QVERIFY2(error.message.contains(byte), qPrintable(error.toString()));
        QCOMPARE(error.line, line);
        QCOMPARE(error.column, column);
    }

    // Other encodings are the XML reader's to decode: a Windows-1254 file
    // that says so reads as it is.
    void declaredEncodingIsKept()
    {
        const QByteArray xml = "<?xml version=\"1.0\" encoding=\"windows-1254\"?>\n"
                               "<report name=\"Sat\xfd\xfe\">\n<page size=\"A4\"/>\n</report>\n";
        LoadError error;
        const auto def = DefinitionReader::read(xml, QStringLiteral("eski.fr3"), &error);
        QVERIFY2(def, qPrintable(error.toString()));
        QCOMPARE(def->name, QStringLiteral("Satış"));
    }
};

QTEST_MAIN(TestReportLimits)
#include "test_report_limits.moc"
