// vantiro-rapor end to end: the shipped receipt with a CSV basket to PDF,
// read back with pdftotext; PNG pages; a missing and a broken definition.

#include <QtTest>

namespace {

// Returns the VANTIRO_SOURCE_DIR environment variable when it is set and non-empty, otherwise the
// compiled-in REPORT_SOURCE_DIR, so the test can be pointed at another checkout without
// rebuilding.
QString sourceDir()
{
    const QString env = qEnvironmentVariable("VANTIRO_SOURCE_DIR");
    return env.isEmpty() ? QStringLiteral(REPORT_SOURCE_DIR) : env;
}

// Same rule as sourceDir for the build tree; rapor() appends "/vantiro-rapor" to it.
QString binDir()
{
    const QString env = qEnvironmentVariable("VANTIRO_BIN_DIR");
    return env.isEmpty() ? QStringLiteral(REPORT_BIN_DIR) : env;
}

// exitCode keeps -1 and out/err stay empty when the process did not finish normally, so checks for
// exit code 0 or 2 fail instead of passing on a dead run.
struct Outcome
{
    int exitCode = -1;
    QString out;
    QString err;
};

// Starts the program and blocks up to 60000 ms (one minute); output is read only after the process
// has ended. If the process never starts, waitForFinished returns false and the default Outcome
// comes back.
Outcome run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    Outcome o;
    // A timeout or a crash returns the untouched Outcome with exit code -1.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit)
        return o;
    o.exitCode = p.exitCode();
    o.out = QString::fromUtf8(p.readAllStandardOutput());
    o.err = QString::fromUtf8(p.readAllStandardError());
    return o;
}

Outcome rapor(const QStringList& args)
{
    return run(binDir() + QStringLiteral("/vantiro-rapor"), args);
}

} // namespace

class TestReportRapor : public QObject
{
    Q_OBJECT

private slots:
    void receiptToPdf()
    {
        QTemporaryDir dir;
        // The golden receipt folder holds one CSV per dataset, Fr_Firma and Fr_Rapor.
        const QString golden = sourceDir() + QStringLiteral("/tests/report/golden/receipt/");
        const QString pdf = dir.filePath(QStringLiteral("fis.pdf"));
        // Each --data argument binds a dataset name to a CSV as NAME=path; each --var passes one
        // named value as NAME=value.
        const Outcome o =
            rapor({sourceDir() + QStringLiteral("/report/templates/Satis_Fisi.fr3"), pdf,
                   QStringLiteral("--data"),
                   QStringLiteral("Fr_Firma=") + golden + QStringLiteral("Fr_Firma.csv"),
                   QStringLiteral("--data"),
                   QStringLiteral("Fr_Rapor=") + golden + QStringLiteral("Fr_Rapor.csv"),
                   // The values the program hands to the receipt.
                   QStringLiteral("--var"), QStringLiteral("Kasiyer=Ayşe Yılmaz"),
                   QStringLiteral("--var"), QStringLiteral("Alinan=1300"), QStringLiteral("--var"),
                   QStringLiteral("Para_Ustu=6.75")});
        // On failure the tool's stderr becomes the assertion message.
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));

        // The "-" output argument makes pdftotext write to stdout, so text.out holds the page
        // text; -layout keeps each printed row on one line.
        const Outcome text =
            run(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
        QCOMPARE(text.exitCode, 0);
        // simplified() trims and collapses the runs of spaces that -layout uses to align columns,
        // so each expected string must equal a whole line with single spaces between its words.
        QStringList lines;
        for (const QString& l : text.out.split(u'\n'))
            lines << l.simplified();
        // On a miss the comma expression first logs the whole extracted text as a warning and then
        // yields false.
        auto has = [&](const QString& wanted) {
            return lines.contains(wanted) ? true : (qWarning().noquote() << text.out, false);
        };
        QVERIFY(has(QStringLiteral("Güneş Şarküteri Gıda Ltd. Şti.")));
        QVERIFY(has(QStringLiteral("Çankaya / Ankara")));
        QVERIFY(has(QStringLiteral("Kızılbey V.D. 1234567890")));
        QVERIFY(has(QStringLiteral("SATIŞ FİŞİ")));
        QVERIFY(has(QStringLiteral("Fiş No: 000123 Tarih: 12.03.2024")));
        QVERIFY(has(QStringLiteral("Saat: 14:05:10")));
        QVERIFY(has(QStringLiteral("Süt 1 L")));
        // Amounts use a comma for decimals and a dot for thousands: 2 x 12,50 = 25,00.
        QVERIFY(has(QStringLiteral("2 ADET x 12,50 25,00")));
        QVERIFY(has(QStringLiteral("Çiğ köfte dürüm ışık özel çok uzun ürün adı ğüşiöç")));
        QVERIFY(has(QStringLiteral("1 ADET x 1.234,50 1.234,50")));
        QVERIFY(has(QStringLiteral("0,75 KG x 45,00 33,75")));
        // 25,00 + 1.234,50 + 33,75 = 1.293,25.
        QVERIFY(has(QStringLiteral("TOPLAM 1.293,25")));
        QVERIFY(has(QStringLiteral("Alınan 1.300,00")));
        // 1.300,00 received less 1.293,25 gives the 6,75 passed in as Para_Ustu.
        QVERIFY(has(QStringLiteral("Para Üstü 6,75")));
        QVERIFY(has(QStringLiteral("Kasiyer: Ayşe Yılmaz")));
    }

    void pngPerPage()
    {
        QTemporaryDir dir;
        const QString golden = sourceDir() + QStringLiteral("/tests/report/golden/group_repeat/");
        const QString png = dir.filePath(QStringLiteral("liste.png"));
        // --dpi sets the raster resolution, and the PNG extension selects page images.
        const Outcome o =
            rapor({golden + QStringLiteral("report.fr3"), png, QStringLiteral("--data"),
                   QStringLiteral("Fr_Rapor=") + golden + QStringLiteral("Fr_Rapor.csv"),
                   QStringLiteral("--dpi"), QStringLiteral("100")});
        QVERIFY2(o.exitCode == 0, qPrintable(o.err));
        const QImage first(png);
        // 105 mm / 25.4 * 100 = 413.4 and 100 mm gives 393.7, so the expected size matches
        // rounding to the nearest pixel; truncation would give 393.
        QCOMPARE(first.size(), QSize(413, 394)); // 105 x 100 mm at 100 dpi
        // The first page keeps the given name and later pages get a -2, -3 suffix before the
        // extension. With liste-2 present and liste-4 absent, the report has two or three pages.
        QVERIFY(QFile::exists(dir.filePath(QStringLiteral("liste-2.png"))));
        QVERIFY(!QFile::exists(dir.filePath(QStringLiteral("liste-4.png"))));
    }

    void missingDefinitionGivesEmptyOutput()
    {
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("bos.pdf"));
        // Yok.fr3 is never created, so the definition path does not exist.
        const Outcome o = rapor({dir.filePath(QStringLiteral("Yok.fr3")), pdf});
        // A missing definition is not an error: the tool exits 0 and still writes a non-empty PDF.
        QCOMPARE(o.exitCode, 0);
        QVERIFY(QFileInfo(pdf).size() > 0);
    }

    void brokenDefinitionFails()
    {
        QTemporaryDir dir;
        // The title's height attribute is not a number, which the loader must reject.
        QFile def(dir.filePath(QStringLiteral("Bozuk.fr3")));
        QVERIFY(def.open(QIODevice::WriteOnly));
        def.write(
            "<report>\n<page width=\"80\" height=\"auto\"/>\n<title height=\"x\"/>\n</report>\n");
        def.close();
        const QString pdf = dir.filePath(QStringLiteral("bozuk.pdf"));
        const Outcome o = rapor({def.fileName(), pdf});
        QVERIFY(o.exitCode != 0);
        // The message starts with the file name, then the line and column of the fault.
        QVERIFY2(o.err.contains(QStringLiteral("Bozuk.fr3: satır 3, sütun 20:")),
                 qPrintable(o.err));
        // A failed load leaves no output file behind.
        QVERIFY(!QFile::exists(pdf));
    }

    // Definitions that used to bring the program down: the tool prints the
    // loader's message with the place and exits 2, writing nothing.
    void reproducersFailCleanly_data()
    {
        // Each row names a file under tests/report/repro and the stderr fragment it must produce.
        QTest::addColumn<QString>("file");
        QTest::addColumn<QString>("message");
        QTest::newRow("nested parentheses")
            << "deep-paren-7623.fr3"
            << "deep-paren-7623.fr3: satır 2, sütun 286: metindeki ifadede hata: ifade çok derin";
        QTest::newRow("nested IIF")
            << "deep-iif-7623.fr3"
            << "deep-iif-7623.fr3: satır 2, sütun 1886: metindeki ifadede hata: ifade çok derin";
        QTest::newRow("long sum")
            << "deep-plus-43665.fr3"
            << "deep-plus-43665.fr3: satır 2, sütun 1085: metindeki ifadede hata: ifade çok uzun";
        QTest::newRow("invalid UTF-8")
            << "bad-utf8-wrong-position.fr3"
            << "bad-utf8-wrong-position.fr3: satır 32, sütun 67: XML hatası: geçersiz UTF-8";
    }

    void reproducersFailCleanly()
    {
        QFETCH(QString, file);
        QFETCH(QString, message);
        QTemporaryDir dir;
        const QString pdf = dir.filePath(QStringLiteral("cikti.pdf"));
        const Outcome o = rapor({sourceDir() + QStringLiteral("/tests/report/repro/") + file, pdf});
        // These loader failures must exit with exactly 2, not merely with a non-zero code.
        QCOMPARE(o.exitCode, 2);
        QVERIFY2(o.err.contains(message), qPrintable(o.err));
        QVERIFY(!QFile::exists(pdf));
    }
};

QTEST_MAIN(TestReportRapor)
#include "test_report_rapor.moc"
