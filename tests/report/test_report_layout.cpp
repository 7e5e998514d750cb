// Layout compared with golden display-list dumps, and the loader's faults.
//
// Each folder under golden/ holds a definition (report.fr3, or the shipped
// receipt), one CSV file per dataset named after it, and expected.txt.
// VANTIRO_UPDATE_GOLDEN=1 rewrites expected.txt from the current output.

#include "core/Decimal.h"
#include "report/BarcodeRenderer.h"
#include "report/CsvDataSource.h"
#include "report/DefinitionReader.h"
#include "report/DefinitionWriter.h"
#include "report/Engine.h"

#include <QtTest>

using namespace report;

namespace {

QString sourceDir()
{
    const QString env = qEnvironmentVariable("VANTIRO_SOURCE_DIR");
    return env.isEmpty() ? QStringLiteral(REPORT_SOURCE_DIR) : env;
}

QString receiptPath()
{
    return sourceDir() + QStringLiteral("/report/templates/Satis_Fisi.fr3");
}

// Binds every CSV file of the folder under its base name.
void bindFolder(Engine& engine, const QString& folder)
{
    const QDir dir(folder);
    for (const QString& file : dir.entryList({QStringLiteral("*.csv")}, QDir::Files)) {
        QString error;
        auto source = CsvDataSource::readFile(dir.filePath(file), &error);
        QVERIFY2(source, qPrintable(error));
        engine.bind(QFileInfo(file).completeBaseName(), source);
    }
}

// The values a program hands to the report, from the folder's
// variables.txt ("Name=Value" lines; a number becomes an exact decimal, an
// empty value null).
QHash<QString, QVariant> readVariables(const QString& folder)
{
    QHash<QString, QVariant> values;
    QFile file(folder + QStringLiteral("/variables.txt"));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return values;
    for (const QString& line : QString::fromUtf8(file.readAll()).split(u'\n')) {
        const qsizetype eq = line.indexOf(u'=');
        if (eq <= 0)
            continue;
        const QString value = line.mid(eq + 1);
        const auto number = core::Decimal::parse(value);
        values.insert(line.left(eq).toUpper(), value.isEmpty() ? QVariant()
                                               : number        ? QVariant::fromValue(*number)
                                                               : QVariant(value));
    }
    return values;
}

LayoutResult prepare(Engine& engine, const QHash<QString, QVariant>& values = {})
{
    engine.setVariableProvider([values](const QString& name) -> std::optional<QVariant> {
        if (name.compare(u"Ilk_Tarih", Qt::CaseInsensitive) == 0)
            return QDate(2024, 3, 1);
        if (name.compare(u"Son_Tarih", Qt::CaseInsensitive) == 0)
            return QDate(2024, 3, 31);
        if (values.contains(name.toUpper()))
            return values.value(name.toUpper());
        return std::nullopt;
    });
    LayoutOptions options;
    options.now = QDateTime(QDate(2024, 3, 15), QTime(9, 30, 0));
    return engine.prepare(options);
}

// Points at the first line that differs, which says more than a
// truncated comparison of two long texts.
void compareDumps(const QString& actual, const QString& expected)
{
    const QStringList a = actual.split(u'\n');
    const QStringList e = expected.split(u'\n');
    for (qsizetype i = 0; i < std::max(a.size(), e.size()); ++i) {
        const QString al = i < a.size() ? a[i] : QStringLiteral("<yok>");
        const QString el = i < e.size() ? e[i] : QStringLiteral("<yok>");
        if (al != el)
            QFAIL(qPrintable(QStringLiteral("satır %1:\n  gelen:    %2\n  beklenen: %3")
                                 .arg(i + 1)
                                 .arg(al, el)));
    }
}

} // namespace

class TestReportLayout : public QObject
{
    Q_OBJECT

private slots:
    void golden_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QString>("definition");
        const QString golden = sourceDir() + QStringLiteral("/tests/report/golden/");
        // A page break inside a group repeats the block and group headers;
        // the page header shows the page count.
        QTest::newRow("group_repeat")
            << golden + "group_repeat" << golden + "group_repeat/report.fr3";
        // Day totals, a running balance that carries across pages, page
        // sums and the carried amount in page header and footer.
        QTest::newRow("running_balance")
            << golden + "running_balance" << golden + "running_balance/report.fr3";
        // BASIM_ADEDI copies per row; 0 and empty skip the row.
        QTest::newRow("copies") << golden + "copies" << golden + "copies/report.fr3";
        // A label grid starting at cell 5 spills onto a second page; a wrong
        // check digit shows as a barcode error.
        QTest::newRow("labels") << golden + "labels" << golden + "labels/report.fr3";
        // The shipped receipt: a roll page as long as its content, with the
        // amount received and the change.
        QTest::newRow("receipt") << golden + "receipt" << receiptPath();
        // Without a second address line and without an amount received:
        // no empty lines in their place.
        QTest::newRow("receipt_short") << golden + "receipt_short" << receiptPath();
    }

    void golden()
    {
        QFETCH(QString, folder);
        QFETCH(QString, definition);
        Engine engine;
        bindFolder(engine, folder);
        LoadError error;
        QVERIFY2(engine.load(definition, &error), qPrintable(error.toString()));
        const LayoutResult result = prepare(engine, readVariables(folder));
        QVERIFY2(result.ok(), qPrintable(result.error));
        const QString dump = result.list.dump();
        QFile expectedFile(folder + QStringLiteral("/expected.txt"));
        if (qEnvironmentVariableIntValue("VANTIRO_UPDATE_GOLDEN")) {
            QVERIFY(expectedFile.open(QIODevice::WriteOnly));
            expectedFile.write(dump.toUtf8());
            return;
        }
        QVERIFY2(expectedFile.open(QIODevice::ReadOnly), qPrintable(expectedFile.fileName()));
        compareDumps(dump, QString::fromUtf8(expectedFile.readAll()));
    }

    // What the designer saves reads back as the same report.
    void writtenDefinitionReadsBack()
    {
        LoadError error;
        auto original = DefinitionReader::readFile(receiptPath(), &error);
        QVERIFY2(original, qPrintable(error.toString()));
        const QByteArray written = DefinitionWriter::write(*original);
        auto reread = DefinitionReader::read(written, QStringLiteral("yazilan.fr3"), &error);
        QVERIFY2(reread, qPrintable(error.toString() + u'\n' + QString::fromUtf8(written)));
        QCOMPARE(DefinitionWriter::write(*reread), written);

        Engine a;
        Engine b;
        bindFolder(a, sourceDir() + QStringLiteral("/tests/report/golden/receipt"));
        bindFolder(b, sourceDir() + QStringLiteral("/tests/report/golden/receipt"));
        a.setDefinition(*original);
        b.setDefinition(*reread);
        QCOMPARE(prepare(b).list.dump(), prepare(a).list.dump());
    }

    void missingFileIsAnEmptyReport()
    {
        Engine engine;
        engine.load(receiptPath());
        QVERIFY(engine.definition().loaded);
        LoadError error;
        QVERIFY(engine.load(QDir::temp().filePath(QStringLiteral("yok/Satis_Fisi.fr3")), &error));
        QVERIFY(error.message.isEmpty());
        // The earlier definition is gone.
        QVERIFY(!engine.definition().loaded);
        const LayoutResult result = engine.prepare();
        QVERIFY(result.ok());
        QCOMPARE(result.list.pageCount(), 0);
    }

    void progressCanCancel()
    {
        Engine engine;
        const QString folder = sourceDir() + QStringLiteral("/tests/report/golden/group_repeat");
        bindFolder(engine, folder);
        QVERIFY(engine.load(folder + QStringLiteral("/report.fr3")));
        LayoutOptions options;
        int calls = 0;
        options.progress = [&calls](int pages, int, int) {
            ++calls;
            return pages < 1;
        };
        const LayoutResult result = engine.prepare(options);
        QVERIFY(result.cancelled);
        QVERIFY(!result.ok());
        QCOMPARE(result.list.pageCount(), 0);
        QCOMPARE(calls, 2);
    }

    void loaderErrors_data()
    {
        QTest::addColumn<QByteArray>("xml");
        QTest::addColumn<int>("line");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("message");
        const QByteArray head = "<report>\n<page width=\"80\" height=\"auto\"/>\n";
        QTest::newRow("xml syntax") << head + "<title height=\"5\">\n  <text x=\"0\">a</txt>\n"
                                    << 4 << 22 << "XML hatası";
        QTest::newRow("unknown element") << head + "<titel/>\n</report>\n"
                                         << 3 << 9 << "bilinmeyen öğe <titel>";
        QTest::newRow("unknown attribute")
            << head + "<title hieght=\"5\"/>\n</report>\n"
            << 3 << 20 << "<title> öğesinde bilinmeyen nitelik 'hieght'";
        QTest::newRow("comma decimal") << head + "<title height=\"5,5\"/>\n</report>\n"
                                       << 3 << 22 << "'height' niteliği sayı olmalı";
        QTest::newRow("expression in text")
            << head + "<title height=\"5\">\n  <text w=\"20\">Fiş: [Fr_Rapor.EVRAK_NO +]</text>\n"
                      "</title>\n</report>\n"
            << 4 << 41 << "metindeki ifadede hata: ifade bekleniyor";
        QTest::newRow("unclosed bracket")
            << head + "<title height=\"5\">\n  <text>Toplam [SUM(Fr_Rapor.TUTAR)</text>\n"
                      "</title>\n</report>\n"
            << 4 << 16 << "kapanmamış '['";
        QTest::newRow("expression attribute")
            << head + "<data dataset=\"Fr_FU\" copies=\"Fr_FU.BASIM_ADEDI *\">\n<row/>\n</data>\n"
                      "</report>\n"
            << 3 << 52 << "ifade hatası: ifade bekleniyor";
        QTest::newRow("unknown band name")
            << head + "<summary>\n<text>[SUM(Fr_R1.GELIR, Gelirler)]</text>\n</summary>\n"
                      "</report>\n"
            << 4 << 7 << "'Gelirler' adlı bir veri bandı";
        QTest::newRow("labels with a title")
            << QByteArray("<report>\n<page width=\"100\" height=\"60\">\n<labels width=\"40\" "
                          "height=\"20\"/>\n</page>\n<title height=\"5\"/>\n</report>\n")
            << 5 << 20 << "etiket sayfasında <title> kullanılamaz";
    }

    void loaderErrors()
    {
        QFETCH(QByteArray, xml);
        QFETCH(int, line);
        QFETCH(int, column);
        QFETCH(QString, message);
        LoadError error;
        QVERIFY(!DefinitionReader::read(xml, QStringLiteral("bozuk.fr3"), &error));
        QVERIFY2(error.message.contains(message), qPrintable(error.toString()));
        QCOMPARE(error.line, line);
        QCOMPARE(error.column, column);
        QVERIFY(error.toString().startsWith(
            QStringLiteral("bozuk.fr3: satır %1, sütun %2: ").arg(line).arg(column)));
    }

    void barcodes_data()
    {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("data");
        QTest::addColumn<QString>("encoded"); // empty: an error
        QTest::newRow("ean13 check added") << int(BarcodeType::Ean13) << "590123412345"
                                           << "5901234123457";
        QTest::newRow("ean13 right check") << int(BarcodeType::Ean13) << "5901234123457"
                                           << "5901234123457";
        QTest::newRow("ean13 wrong check") << int(BarcodeType::Ean13) << "5901234123458"
                                           << "";
        // zint would pad these into some other EAN-13.
        QTest::newRow("ean13 short") << int(BarcodeType::Ean13) << "12345678"
                                     << "";
        QTest::newRow("ean13 letters") << int(BarcodeType::Ean13) << "59012341234A"
                                       << "";
        QTest::newRow("ean13 empty") << int(BarcodeType::Ean13) << ""
                                     << "";
        QTest::newRow("ean8") << int(BarcodeType::Ean8) << "1234567"
                              << "12345670";
        QTest::newRow("ean8 wrong check") << int(BarcodeType::Ean8) << "12345678"
                                          << "";
        QTest::newRow("code128") << int(BarcodeType::Code128) << "ABC-123 ü"
                                 << "ABC-123 ü";
        // Code 128 carries Latin-1 only: never a wrong symbol for 'ş'.
        QTest::newRow("code128 turkish") << int(BarcodeType::Code128) << "KAŞAR"
                                         << "";
        // Labels print whatever code a shop gives its products: EAN-13 when
        // it is one, Code 128 otherwise (a wrong check digit included).
        QTest::newRow("auto ean13") << int(BarcodeType::Auto) << "8690000079193"
                                    << "8690000079193";
        QTest::newRow("auto own code") << int(BarcodeType::Auto) << "KOD-0005"
                                       << "KOD-0005";
        QTest::newRow("auto twelve digits") << int(BarcodeType::Auto) << "590123412345"
                                            << "590123412345";
        QTest::newRow("auto wrong check") << int(BarcodeType::Auto) << "5901234123458"
                                          << "5901234123458";
    }

    void barcodes()
    {
        QFETCH(int, type);
        QFETCH(QString, data);
        QFETCH(QString, encoded);
        const auto r = BarcodeRenderer::render(BarcodeType(type), data, true, 0, 203, 40000, 15000,
                                               HAlign::Left);
        if (encoded.isEmpty()) {
            QVERIFY(!r.shape);
            QVERIFY(!r.error.isEmpty());
            return;
        }
        QVERIFY2(r.shape, qPrintable(r.error));
        QCOMPARE(r.shape->data, encoded);
        if (BarcodeType(type) == BarcodeType::Auto)
            QCOMPARE(r.shape->symbology, BarcodeRenderer::isValidEan13(data)
                                             ? QStringLiteral("EAN13")
                                             : QStringLiteral("CODE128"));
        // Every bar is a whole number of 203-dpi dots wide.
        const double dot = 25400.0 / 203;
        for (const QRect& bar : r.shape->bars) {
            const double dots = bar.width() / dot;
            QVERIFY2(std::abs(dots - std::round(dots)) < 0.02, qPrintable(QString::number(dots)));
            QVERIFY(bar.x() + bar.width() <= 40000);
        }
    }
};

QTEST_MAIN(TestReportLayout)
#include "test_report_layout.moc"
