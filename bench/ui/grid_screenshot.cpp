// Pictures of the grid as the cash book's movements tab declares it, over
// the demo shop: fixed columns at both edges, the filter row and a footer
// whose balance the window sets. Writes OUT.png (hint showing) and
// OUT-filtered.png (a filter typed in the row).
//
//   xvfb-run -a -s "-screen 0 1280x800x24" build/bench/ui/grid_screenshot grid.png

#include "db/Connection.h"
#include "db/Dataset.h"
#include "tests/support/TestInstallation.h"
#include "ui/GridView.h"
#include "core/NumberFormatItem.h"

#include <QApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QScrollBar>
#include <QTableView>
#include <QVBoxLayout>
#include <cstdio>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Without an argument the first picture is written to grid.png.
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("grid.png");

    // The demo installation has to be usable; otherwise its error is printed and the program
    // stops.
    testsupport::TestInstallation shop(testsupport::TestInstallation::Kind::Demo);
    if (!shop.isValid()) {
        std::fprintf(stderr, "%s\n", qPrintable(shop.errorString()));
        return 1;
    }
    auto connection = shop.connect(testsupport::TestInstallation::Database::Data);
    {
        db::Transaction tr(*connection);
        db::Dataset ds(tr);
        ds.setSelectSql(QStringLiteral("SELECT SP_KASA_HAREKET.* from SP_KASA_HAREKET"));
        ds.open();

        // money is declared before window, so it is destroyed after the grid that formats with it.
        core::NumberFormatItem money(core::NumberFormatItem::Kind::Money, 2);
        using ui::GridColumn;
        using Pin = GridColumn::Pin;

        QWidget window;
        window.setWindowTitle(QStringLiteral("Kasa Takip"));
        // The layout, label and grid are parented to window, which deletes them.
        auto* layout = new QVBoxLayout(&window);
        layout->addWidget(new QLabel(QStringLiteral("Kasa Hareketleri"), &window));
        auto* grid = new ui::GridView(&window);
        layout->addWidget(grid);
        // Two columns are pinned left and three right; the code columns show 1 and 2 as the given
        // texts.
        grid->setColumns({
            GridColumn(QStringLiteral("Makbuz Tarihi"), QStringLiteral("TARIH"))
                .setPinned(Pin::Left)
                .setWidth(95)
                .setFooterCount(QStringLiteral("Satır :, 0")),
            GridColumn(QStringLiteral("Evrak No"), QStringLiteral("EVRAK_NO"))
                .setPinned(Pin::Left)
                .setWidth(80),
            GridColumn(QStringLiteral("İşlem Yeri"), QStringLiteral("ISLEM_YERI"))
                .setCodes({{1, QStringLiteral("Kasa")}, {2, QStringLiteral("Vantiro")}})
                .setWidth(80),
            GridColumn(QStringLiteral("Gelir/Gider"), QStringLiteral("GELIR_GIDER"))
                .setCodes({{1, QStringLiteral("GELİR")}, {2, QStringLiteral("GİDER")}})
                .setWidth(80),
            GridColumn(QStringLiteral("İzahat(Açıklama)"), QStringLiteral("ACIKLAMA"))
                .setWidth(420),
            GridColumn(QStringLiteral("Giren"), QStringLiteral("GELIR"))
                .setFormat(&money)
                .setPinned(Pin::Right)
                .setWidth(95)
                .setSortable()
                .setFooterSum(),
            GridColumn(QStringLiteral("Çıkan"), QStringLiteral("GIDER"))
                .setFormat(&money)
                .setPinned(Pin::Right)
                .setWidth(95)
                .setFooterSum(),
            GridColumn(QStringLiteral("Bakiye"), QStringLiteral("BAKIYE"))
                .setFormat(&money)
                .setPinned(Pin::Right)
                .setWidth(95)
                .setFooterCustom(),
        });
        grid->setRowSelect(true);
        grid->setAlternatingRowColors(true);
        // The filter row shows this hint until something is typed into it.
        grid->setFilterRow(true, QStringLiteral("Arama ve filtreleme için tıklayınız.."));
        grid->setSearchColumn(QStringLiteral("EVRAK_NO"));
        // After each footer recalculation the balance cell becomes total in minus total out, for
        // example 1500 − 400 = 1100; with no rows it is left as it is.
        QObject::connect(grid, &ui::GridView::footerRecalculated, grid, [grid] {
            if (grid->rowCount() > 0)
                grid->setFooterValue(QStringLiteral("BAKIYE"),
                                     QVariant::fromValue(grid->footerSum(QStringLiteral("GELIR")) -
                                                         grid->footerSum(QStringLiteral("GIDER"))));
        });
        // The footer handler is connected before the dataset is set, so any recalculation that
        // setting the dataset triggers already reaches it.
        grid->setDataset(&ds);
        window.resize(900, 460);
        window.show();
        // Several event passes let layout and painting settle before the picture is taken.
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        // A current row is chosen so the picture shows a selected line.
        grid->setCurrentRow(2);
        QApplication::processEvents();
        if (!window.grab().save(out)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(out));
            return 1;
        }

        // "Kayıt Ara", then a filter typed into the row.
        grid->searchRecord();
        // Typing "gel" into the income/expense filter gives the second picture its filtered state;
        // the scroll moves the view to the middle of its range.
        grid->setFilterText(QStringLiteral("GELIR_GIDER"), QStringLiteral("gel"));
        if (QLineEdit* e = grid->filterEditor(QStringLiteral("GELIR_GIDER")))
            e->setFocus();
        grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum() / 2);
        for (int i = 0; i < 5; ++i)
            QApplication::processEvents();
        QString filtered = out;
        // "-filtered" goes before the last dot, or at the end when there is none: grid.png becomes
        // grid-filtered.png.
        filtered.insert(filtered.lastIndexOf(u'.') < 0 ? filtered.size()
                                                       : filtered.lastIndexOf(u'.'),
                        QStringLiteral("-filtered"));
        if (!window.grab().save(filtered)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(filtered));
            return 1;
        }
        // The row count and three footer texts are printed to check the pictures against.
        std::printf("%s: %d rows, footer %s | %s | %s\n", qPrintable(out), grid->rowCount(),
                    qPrintable(grid->footerText(QStringLiteral("TARIH"))),
                    qPrintable(grid->footerText(QStringLiteral("GELIR"))),
                    qPrintable(grid->footerText(QStringLiteral("BAKIYE"))));
    }
    // The connection is closed only after every object that used it has gone.
    connection->close();
    return 0;
}
