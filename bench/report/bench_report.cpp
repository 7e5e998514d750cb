// Layout and PDF output of two large reports, each in a process of its own
// so that each peak memory figure is its own:
//   labels  1,000 shelf labels (name, price, EAN-13) on A4 sheets of 3 x 8
//   list    a grouped product list of about 200 A4 pages
// Targets: each at most 3 s and 300 MB.
//
//   bench_report                 runs both and prints their figures
//   bench_report labels|list [folder]   runs one here; keeps the PDF in folder

#include "core/Decimal.h"
#include "report/BarcodeRenderer.h"
#include "report/DefinitionReader.h"
#include "report/Engine.h"
#include "report/PdfExporter.h"
#include "report/TableDataSource.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <cstdio>

using namespace report;

namespace {

const char* const LabelDefinition = R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Raf etiketi 3x8">
  <page size="A4" left="7.2" top="13" right="7.2" bottom="13" fontSize="7">
    <labels columns="3" rows="8" width="63.5" height="33.9" columnPitch="66" rowPitch="33.9"/>
  </page>
  <data dataset="Fr_FU" copies="Fr_FU.BASIM_ADEDI">
    <row>
      <text x="2" y="1.5" w="59.5" h="7" bold="true" wrap="true">[Fr_FU.STOK_ADI]</text>
      <text x="2" y="8.5" w="30" h="3">[Fr_FU.OZELALAN1]</text>
      <text x="36" y="10" w="25.5" h="6" align="right" fontSize="14" bold="true" format="#,##0.00">[Fr_FU.SATIS_FIYAT]</text>
      <text x="36" y="16" w="25.5" h="3" align="right">[Fr_FT.PARA_BIRIMI]</text>
      <barcode x="2" y="13" w="34" h="18" type="ean13" data="Fr_FU.BARKOD"/>
    </row>
  </data>
</report>
)";

// Rows of Fr_Rapor are grouped on KATEGORI, each group closing with its count and sum. The column
// header repeats on every page, and the page footer carries the running sum so far.
const char* const ListDefinition = R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Stok listesi">
  <page size="A4" margins="10" fontSize="8"/>
  <title height="10">
    <text x="0" y="0" w="190" h="6" align="center" fontSize="12" bold="true">Stok Listesi</text>
  </title>
  <pageHeader height="5">
    <text x="0" y="0" w="120" h="4">Vantiro Market - [DATE]</text>
    <text x="120" y="0" w="70" h="4" align="right">Sayfa [PAGE] / [TOTALPAGES]</text>
  </pageHeader>
  <data dataset="Fr_Rapor">
    <header height="5" repeat="true">
      <text x="0" y="0" w="30" h="4.5" bold="true" frame="b">Barkod</text>
      <text x="30" y="0" w="70" h="4.5" bold="true" frame="b">Ürün Adı</text>
      <text x="100" y="0" w="20" h="4.5" bold="true" frame="b" align="right">Miktar</text>
      <text x="120" y="0" w="20" h="4.5" bold="true" frame="b" align="right">Fiyat</text>
      <text x="140" y="0" w="25" h="4.5" bold="true" frame="b" align="right">Tutar</text>
      <text x="165" y="0" w="25" h="4.5" bold="true" frame="b" align="right">Kümülatif</text>
    </header>
    <group by="Fr_Rapor.KATEGORI" repeatHeader="true">
      <header height="5">
        <text x="0" y="0.5" w="190" h="4" bold="true" fill="#eeeeee">[Fr_Rapor.KATEGORI]</text>
      </header>
      <footer height="6">
        <text x="100" y="0.5" w="40" h="4" italic="true">[COUNT()] kalem</text>
        <text x="140" y="0.5" w="25" h="4" bold="true" align="right" format="#,##0.00" frame="t">[SUM(Fr_Rapor.MIKTAR * Fr_Rapor.FIYAT)]</text>
      </footer>
    </group>
    <row height="4.5">
      <text x="0" y="0" w="30" h="4">[Fr_Rapor.BARKOD]</text>
      <text x="30" y="0" w="70" h="4">[Fr_Rapor.STOK_ADI]</text>
      <text x="100" y="0" w="20" h="4" align="right" format="#,##0.###">[Fr_Rapor.MIKTAR]</text>
      <text x="120" y="0" w="20" h="4" align="right" format="#,##0.00">[Fr_Rapor.FIYAT]</text>
      <text x="140" y="0" w="25" h="4" align="right" format="#,##0.00">[Fr_Rapor.MIKTAR * Fr_Rapor.FIYAT]</text>
      <text x="165" y="0" w="25" h="4" align="right" format="#,##0.00">[RUNSUM(Fr_Rapor.MIKTAR * Fr_Rapor.FIYAT)]</text>
    </row>
    <footer height="8">
      <text x="100" y="2" w="40" h="5" bold="true">GENEL TOPLAM</text>
      <text x="140" y="2" w="50" h="5" bold="true" align="right" format="#,##0.00">[SUM(Fr_Rapor.MIKTAR * Fr_Rapor.FIYAT)]</text>
    </footer>
  </data>
  <pageFooter height="5">
    <text x="0" y="0.5" w="190" h="4" align="right">Nakli yekün: [FORMAT(RUNSUM(Fr_Rapor.MIKTAR * Fr_Rapor.FIYAT), '#,##0.00')]</text>
  </pageFooter>
</report>
)";

// Builds a 13-digit EAN-13 from "869", n padded to 9 digits and the renderer's check digit. For
// example, n = 42 gives "869000000042" followed by its check digit. An n above 999,999,999 would
// make the code longer than 13 digits.
QString ean13(int n)
{
    const QString digits = QStringLiteral("869%1").arg(n, 9, 10, QLatin1Char('0'));
    return digits + QString::number(BarcodeRenderer::eanCheckDigit(digits));
}

const char* const Categories[] = {"Bakliyat", "Çay ve kahve", "Dondurulmuş", "Şarküteri",
                                  "İçecek",   "Kahvaltılık",  "Temizlik",    "Unlu mamul"};

void bindData(Engine& engine, bool labels)
{
    // Only the datasets the chosen definition names are bound.
    if (labels) {
        // 400 queued products asking for 1 to 4 labels: 1,000 labels.
        auto fu = std::make_shared<TableDataSource>(
            QStringList{"ID", "STOK_ADI", "BARKOD", "SATIS_FIYAT", "OZELALAN1", "BASIM_ADEDI"});
        // Copies cycle 1, 2, 3, 4 over i % 4, so 100 rows each give 100 x (1+2+3+4) = 1,000
        // labels. For i < 400, i * 37 stays below 100000, so the modulo leaves the price's integer
        // untouched: it runs from 999 to 999 + 399 x 37 = 15762.
        for (int i = 0; i < 400; ++i)
            fu->addRow(
                {i + 1,
                 QStringLiteral("Ürün %1 ğüşıöç çeşidi, uzun adıyla iki satıra taşar").arg(i),
                 ean13(i), QVariant::fromValue(core::Decimal(999 + i * 37 % 100000, 2)),
                 QStringLiteral("Raf %1").arg(i % 40),
                 qlonglong(i % 4 == 0 ? 1 : (i % 4 == 1 ? 2 : (i % 4 == 2 ? 3 : 4)))});
        auto ft = std::make_shared<TableDataSource>(QStringList{"PARA_BIRIMI"});
        ft->addRow({QStringLiteral("TL")});
        engine.bind(QStringLiteral("Fr_FU"), fu);
        engine.bind(QStringLiteral("Fr_FT"), ft);
        return;
    }
    auto rows = std::make_shared<TableDataSource>(
        QStringList{"BARKOD", "STOK_ADI", "KATEGORI", "MIKTAR", "FIYAT"});
    // i * 8 / 11380 runs 0 to 7 in order; at i = 11379 it gives 91032 / 11380 = 7. Each category
    // therefore holds one unbroken run of about 1,422 rows, as the grouping on KATEGORI needs, and
    // the index never reaches past the eight Categories. i * 7 tops out at 79653, so the price's
    // modulo never wraps either.
    for (int i = 0; i < 11380; ++i)
        rows->addRow({ean13(i), QStringLiteral("Ürün %1 ğüşıöç").arg(i),
                      QString::fromUtf8(Categories[i * 8 / 11380]),
                      QVariant::fromValue(core::Decimal(1000 + i % 5000, 3)),
                      QVariant::fromValue(core::Decimal(250 + i * 7 % 100000, 2))});
    engine.bind(QStringLiteral("Fr_Rapor"), rows);
}

// Returns the process's resident-memory high-water mark in MB, read from the Linux VmHWM line
// given in kB. For example, "VmHWM:   204800 kB" gives 200. It returns -1 where the file cannot be
// opened or has no such line.
double peakMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    }
    return -1;
}

int runCase(const QString& name, const QString& folder)
{
    // Any name other than "labels" runs the list.
    const bool labels = name == u"labels";
    Engine engine;
    bindData(engine, labels);
    // The timer starts after bindData, so building the rows is left out, while reading the
    // definition is counted in the layout time.
    QElapsedTimer timer;
    timer.start();
    LoadError error;
    auto def = DefinitionReader::read(QByteArray(labels ? LabelDefinition : ListDefinition),
                                      name + QStringLiteral(".fr3"), &error);
    if (!def) {
        std::fprintf(stderr, "%s\n", qPrintable(error.toString()));
        return 1;
    }
    engine.setDefinition(*def);
    const LayoutResult result = engine.prepare();
    if (!result.ok()) {
        std::fprintf(stderr, "%s\n", qPrintable(result.error));
        return 1;
    }
    // The PDF time printed later is the total minus this figure.
    const double layoutSeconds = timer.nsecsElapsed() / 1e9;
    const QString pdf = folder + u'/' + name + QStringLiteral(".pdf");
    QString writeError;
    if (!PdfExporter::write(result.list, pdf, &writeError)) {
        std::fprintf(stderr, "%s\n", qPrintable(writeError));
        return 1;
    }
    const double total = timer.nsecsElapsed() / 1e9;
    std::printf("%-6s pages %4d  layout %.2f s  pdf %.2f s  total %.2f s  peak %.0f MB  "
                "file %.1f MB  (target <= 3 s, <= 300 MB)\n",
                qPrintable(name), result.list.pageCount(), layoutSeconds, total - layoutSeconds,
                total, peakMb(), QFileInfo(pdf).size() / 1048576.0);
    // Flushed so that the line reaches the shared output before the process exits and the parent
    // runs the next case.
    std::fflush(stdout);
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    // An offscreen platform is set only when none was chosen, so the benchmark runs without a
    // display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Registered before bindData wraps any Decimal in a QVariant.
    core::registerDecimalMetaType();
    const QStringList args = app.arguments();
    if (args.size() >= 2) {
        // Without a folder argument the PDF goes to this temporary folder, which is removed when
        // runCase returns.
        QTemporaryDir temp;
        const QString folder = args.size() >= 3 ? args[2] : temp.path();
        return runCase(args[1], folder);
    }
    int failures = 0;
    for (const QString& name : {QStringLiteral("labels"), QStringLiteral("list")}) {
        QProcess child;
        child.setProcessChannelMode(QProcess::ForwardedChannels);
        // The child gets only the case name, so it writes into its own temporary folder. Its
        // output is forwarded, so its figures appear on this process's console.
        child.start(app.applicationFilePath(), {name});
        // A timeout of -1 waits however long the child takes.
        child.waitForFinished(-1);
        failures += child.exitCode() != 0;
    }
    return failures == 0 ? 0 : 1;
}
