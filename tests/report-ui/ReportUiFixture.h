// A small shop list for the report window tests: a definition over
// "Fr_Rapor" (title, column header, rows, summary, page footer) and the
// rows bound to it.
#pragma once

#include "core/Decimal.h"
#include "report/Engine.h"
#include "report/TableDataSource.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QtTest>

namespace fixture {

inline const char* listDefinition()
{
    return R"(<?xml version="1.0" encoding="UTF-8"?>
<report name="Stok Listesi">
  <page size="A4" margins="10" font="DejaVu Sans" fontSize="10"/>
  <title height="12">
    <text x="0" y="2" w="120" h="8" fontSize="14" bold="true">Stok Listesi</text>
  </title>
  <data dataset="Fr_Rapor">
    <header height="6" repeat="true">
      <text x="0" y="0" w="80" h="5" bold="true">Ürün</text>
      <text x="80" y="0" w="30" h="5" bold="true" align="right">Miktar</text>
    </header>
    <row height="6">
      <text x="0" y="0" w="80" h="5">[Fr_Rapor.STOK_ADI]</text>
      <text x="80" y="0" w="30" h="5" align="right">[Fr_Rapor.MIKTAR]</text>
      <text x="110" y="0" w="30" h="5" align="right" format="#,##0.00">[Fr_Rapor.TUTAR]</text>
    </row>
  </data>
  <summary height="8">
    <text x="0" y="1" w="80" h="5">Toplam: [SUM(Fr_Rapor.TUTAR)]</text>
  </summary>
  <pageFooter height="6">
    <text x="0" y="0" w="190" h="5" align="right">Sayfa [PAGE] / [TOTALPAGES]</text>
  </pageFooter>
</report>
)";
}

// `rows` products: "Ürün 1" ... with quantities 1, 2, ... and amounts
// 1.50, 3.00, ...; the first name holds a ';' and a quote for the CSV.
inline std::shared_ptr<report::TableDataSource> rows(int count)
{
    auto source = std::make_shared<report::TableDataSource>(
        QStringList{QStringLiteral("STOK_ADI"), QStringLiteral("MIKTAR"), QStringLiteral("TUTAR"),
                    QStringLiteral("TARIH")});
    for (int i = 1; i <= count; ++i) {
        const QString name =
            i == 1 ? QStringLiteral("Çay; \"Rize\"") : QStringLiteral("Ürün %1").arg(i);
        source->addRow({name, qlonglong(i), QVariant::fromValue(core::Decimal(150 * i, 2)),
                        QDate(2024, 3, 1).addDays(i - 1)});
    }
    return source;
}

inline bool writeFile(const QString& path, const QByteArray& data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return f.write(data) == data.size();
}

inline QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The text of a PDF as pdftotext reads it ('\f' between pages).
inline QString pdfText(const QString& path)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), path, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0)
        return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace fixture
