// The layout of report definitions as they load: a definition a user may
// edit or receive must lay out into pages or be refused with a message,
// never crash or spin without making pages. Definitions may ask for many
// pages by design (100,000 copies of a label), so the run is cancelled once
// it has made a few pages; a layout that loops without making pages is still
// caught as a hang.
#include "core/Decimal.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/Require.h"
#include "report/DefinitionReader.h"
#include "report/Engine.h"
#include "report/TableDataSource.h"
#include "report/Values.h"

#include <QDate>
#include <QDateTime>
#include <QGuiApplication>
#include <QTime>

namespace fuzz {

namespace {

constexpr int MaxPages = 30;

// Fonts need a QGuiApplication; a fuzzer program has none of its own.
void ensureApplication()
{
    if (QCoreApplication::instance())
        return;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "fuzz_report_layout";
    static char* argv[] = {name, nullptr};
    static QGuiApplication application(argc, argv);
}

QVariant decimal(const char* text)
{
    const std::optional<core::Decimal> value = core::Decimal::parse(QString::fromLatin1(text));
    require(value.has_value(), "the sample data is made of decimals");
    return report::Values::fromDecimal(*value);
}

// The company and a small basket, under the names the program's reports use.
void bindData(report::Engine& engine)
{
    auto company = std::make_shared<report::TableDataSource>(
        QStringList{"UNVANI", "ADRES_1", "ADRES_2", "ILCE", "IL", "VERGI_DAIRESI", "VERGI_NO"});
    company->addRow({QStringLiteral("Deneme Gıda Ltd. Şti."), QStringLiteral("Çarşı Cad. 1"),
                     QString(), QStringLiteral("Kadıköy"), QStringLiteral("İstanbul"),
                     QStringLiteral("Kadıköy"), QStringLiteral("1234567890")});
    auto basket = std::make_shared<report::TableDataSource>(
        QStringList{"STOK_KODU", "STOK_ADI", "BARKOD", "GRUP", "MIKTAR", "BIRIM", "FIYAT", "TUTAR",
                    "EVRAK_NO", "TARIH", "SAAT", "GIRIS_CIKIS", "RESIM"});
    const QDate day(2026, 3, 1);
    basket->addRow({QStringLiteral("S1"), QStringLiteral("Şeker 1 kg"),
                    QStringLiteral("8690000000017"), QStringLiteral("Gıda"), decimal("2"),
                    QStringLiteral("ADET"), decimal("12.50"), decimal("25.00"), 1001, day,
                    QTime(9, 30), 0, QByteArray()});
    basket->addRow({QStringLiteral("S2"), QString(), QStringLiteral("123"), QStringLiteral("Gıda"),
                    decimal("-1.5"), QStringLiteral("KG"), decimal("0.001"), QVariant(), 1001, day,
                    QTime(9, 31), 1, QByteArray("\x89PNG\r\n", 6)});
    basket->addRow({QStringLiteral("S3"), QString(200, u'W'), QString(), QStringLiteral("Temizlik"),
                    decimal("99999999.999"), QString(), QVariant(), decimal("10000000000"),
                    QVariant(), QVariant(), QVariant(), QVariant(), QVariant()});
    engine.bind(QStringLiteral("Fr_Firma"), company);
    engine.bind(QStringLiteral("Fr_Rapor"), basket);
    engine.setVariableProvider([](const QString& name) -> std::optional<QVariant> {
        if (name.compare(u"Ilk_Tarih", Qt::CaseInsensitive) == 0)
            return QVariant(QDate(2026, 1, 1));
        if (name.compare(u"Kasiyer", Qt::CaseInsensitive) == 0)
            return QVariant(QStringLiteral("Ayşe"));
        if (name.compare(u"Alinan", Qt::CaseInsensitive) == 0)
            return decimal("100");
        if (name.compare(u"Para_Ustu", Qt::CaseInsensitive) == 0)
            return decimal("75.00");
        return std::nullopt;
    });
}

} // namespace

int reportLayout(const std::uint8_t* data, std::size_t size)
{
    ensureApplication();
    const QByteArray bytes =
        QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    report::LoadError error;
    std::optional<report::Definition> definition =
        report::DefinitionReader::read(bytes, QStringLiteral("Fuzz.fr3"), &error);
    if (!definition) {
        note(error.toString());
        return 0;
    }
    report::Engine engine;
    bindData(engine);
    engine.setDefinition(std::move(*definition));
    report::LayoutOptions options;
    options.now = QDateTime(QDate(2026, 3, 1), QTime(9, 30));
    options.progress = [](int pages, int, int) { return pages < MaxPages; };
    const report::LayoutResult result = engine.prepare(options);
    if (!result.error.isEmpty())
        note(result.error);
    return 0;
}

} // namespace fuzz
