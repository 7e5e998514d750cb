// A printer's label calibration: kept per printer in Ayarlar, applied to
// label prints on that printer only, never to another printer or to a
// report that is not a label report.

#include "data/LabelCalibration.h"

#include "core/ProgramPaths.h"
#include "report-ui/PreviewWindow.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

namespace {

constexpr double Dpi = 254; // 10 pixels per millimetre

// A page with a frame whose left edge is 20 mm from the paper's.
report::DisplayList framePage(bool labels)
{
    report::DisplayList list;
    list.setLabels(labels);
    report::DisplayPage page;
    page.width = 60000;
    page.height = 40000;
    report::DisplayItem frame;
    frame.kind = report::DisplayItem::Kind::Rect;
    frame.rect = QRect(20000, 10000, 20000, 20000);
    frame.fill = Qt::black;
    page.items.push_back(frame);
    list.pages().push_back(page);
    return list;
}

// Millimetres from the paper's left edge to the first dark pixel on the
// line 20 mm down.
double leftEdgeMm(const report::DisplayList& list, const QString& printer)
{
    QImage image(600, 400, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    report_ui::PreviewWindow::paintPrinted(painter, list, 0, Dpi, printer);
    painter.end();
    for (int x = 0; x < image.width(); ++x)
        if (qGray(image.pixel(x, 200)) < 128)
            return x / 10.0;
    return -1;
}

} // namespace

class LabelCalibrationTest : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;

private slots:
    void init() { core::ProgramPaths::setProgramDir(m_dir.path()); }
    void cleanup()
    {
        QFile::remove(data::LabelCalibration::filePath());
        core::ProgramPaths::setProgramDir({});
    }

    // Printer names may hold characters the settings file gives a meaning
    // ('/', '\', '='): each keeps its own values.
    void keptPerPrinter()
    {
        data::LabelCalibration shifted{1.5, -0.5, 98.5};
        const QString thermal = QStringLiteral("Zebra/GK420 \\ Kasa=1");
        QVERIFY(data::LabelCalibration::save(thermal, shifted));
        QCOMPARE(data::LabelCalibration::forPrinter(thermal), shifted);
        QCOMPARE(data::LabelCalibration::forPrinter(QStringLiteral("Zebra")),
                 data::LabelCalibration{});
        // Neutral values remove the entry.
        QVERIFY(data::LabelCalibration::save(thermal, {}));
        QCOMPARE(data::LabelCalibration::forPrinter(thermal), data::LabelCalibration{});
    }

    void refusesOutOfRange_data()
    {
        QTest::addColumn<double>("x");
        QTest::addColumn<double>("scale");
        QTest::newRow("offset") << 60.0 << 100.0;
        QTest::newRow("scale low") << 0.0 << 50.0;
        QTest::newRow("scale high") << 0.0 << 130.0;
        QTest::newRow("not a number") << std::nan("") << 100.0;
    }

    void refusesOutOfRange()
    {
        QFETCH(double, x);
        QFETCH(double, scale);
        QString error;
        QVERIFY(!data::LabelCalibration::save(QStringLiteral("Etiket"), {x, 0, scale}, &error));
        QVERIFY(!error.isEmpty());
        QCOMPARE(data::LabelCalibration::forPrinter(QStringLiteral("Etiket")),
                 data::LabelCalibration{});
    }

    // 3 mm to the right on "Etiket": label pages printed there move, the
    // same pages on another printer and any other report stay.
    void appliedToItsPrinterOnly()
    {
        QVERIFY(data::LabelCalibration::save(QStringLiteral("Etiket"), {3, 0, 100}));
        QCOMPARE(leftEdgeMm(framePage(true), QStringLiteral("Etiket")), 23.0);
        QCOMPARE(leftEdgeMm(framePage(true), QStringLiteral("Lazer")), 20.0);
        QCOMPARE(leftEdgeMm(framePage(false), QStringLiteral("Etiket")), 20.0);
        // A scale works from the paper's corner.
        QVERIFY(data::LabelCalibration::save(QStringLiteral("Etiket"), {0, 0, 110}));
        QCOMPARE(leftEdgeMm(framePage(true), QStringLiteral("Etiket")), 22.0);
    }
};

QTEST_MAIN(LabelCalibrationTest)
#include "LabelCalibrationTest.moc"
