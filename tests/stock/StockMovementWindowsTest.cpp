// The movement entry, the movement list and the on-hand list, driven as a
// person drives them, on a till fixture's shop.

#include "core/Clock.h"
#include "data/SaleBooking.h"
#include "db/Error.h"
#include "sale/CommandRibbon.h"
#include "sale/SaleScreen.h"
#include "stock/MovementEntry.h"
#include "stock/MovementList.h"
#include "stock/OnHandList.h"
#include "stock/ProductList.h"
#include "tests/stock/StockFixture.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/Modal.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/TillFixture.h"
#include "tests/support/WindowInput.h"
#include "ui/DateBox.h"
#include "ui/GridView.h"
#include "ui/NumberEdit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using stock::MovementEntry;
using stock::MovementList;
using stock::OnHandList;
using stock::ProductList;
using Database = TillFixture::Database;

namespace {

// Types a number into a box and leaves it, as Enter does.
void typeNumber(QLineEdit* box, const QString& text)
{
    // Leaving a box is seen only in the active window.
    QVERIFY(QTest::qWaitForWindowActive(box->window()));
    // Return commits the box the way leaving it does, and processing events afterwards lets the
    // handlers run before the caller reads other boxes, such as the amount worked out from the
    // quantity.
    testsupport::typeInto(box, text);
    QTest::keyClick(box, Qt::Key_Return);
    QCoreApplication::processEvents();
}

// The rows a list shows once it has read them all.
int shown(ui::GridView* grid)
{
    // rowCount counts only the rows the grid has read so far, so every row is fetched first.
    grid->fetchAll();
    return grid->rowCount();
}

} // namespace

// Each test gets a fresh TillFixture in init and loses it in cleanup, so no rows, users or open
// windows carry over from one test to the next.
class StockMovementWindowsTest : public QObject
{
    Q_OBJECT

private:
    // Rebuilt for every test; reset last in cleanup, after the movement and on-hand windows that
    // work on its shop have been deleted.
    std::unique_ptr<TillFixture> f;
    // Records each message box the windows raise, with its title and text, and can be told
    // beforehand how to answer a question, as onHandFollowsEveryMovement does before a delete.
    std::unique_ptr<testsupport::PromptRecorder> prompts;

    data::ShopData& shop() { return f->modules->shop(); }

    // The default user is the administrator; the access tests first add "kasa" with the flag
    // "False" and pass that name here.
    void start(const QString& user = QStringLiteral("admin"))
    {
        f->login(user);
        shop().startTransactions();
        // The shared formats as the sale screen sets them: money with 2
        // places, whole quantities.
        shop().settings.open();
        // Run after the settings are opened, in the order the comment above gives for the sale
        // screen.
        shop().applyMoneyDecimals();
        shop().applyQuantityDecimals();
    }
    // The barcode is pasted into the SQL text as it stands; the tests only pass fixture constants.
    qlonglong productId(const QString& barcode)
    {
        return f
            ->scalar(Database::Data,
                     QStringLiteral("select id from stok where barkod = '%1'").arg(barcode))
            .toLongLong();
    }
    // Counts every movement row, whatever its origin; tests compare it before and after an action
    // to show whether a save happened or not.
    qlonglong movements()
    {
        return f->scalar(Database::Data, QStringLiteral("select count(*) from stok_hareket"))
            .toLongLong();
    }
    // A committed manual movement of a product; returns its key.
    qlonglong addMovement(const QString& barcode, int direction, const QString& quantity)
    {
        // The key is taken from the generator first so the insert can use it explicitly and the
        // caller gets it back, as viewCannotChangeThenEditCan needs to read the edited row.
        const qlonglong id =
            f->scalar(Database::Data,
                      QStringLiteral("select next value for gen_stok_hareket_id from rdb$database"))
                .toLongLong();
        // Price, date and time are fixed; only product, direction and quantity vary, all bound as
        // parameters.
        f->exec(Database::Data,
                QStringLiteral("insert into stok_hareket (id, stok_id, giris_cikis, miktar, fiyat, "
                               "tarih, saat) values (:I, :S, :D, :M, 2, '2024-03-15', '10:00:00')"),
                {{QStringLiteral("I"), id},
                 {QStringLiteral("S"), productId(barcode)},
                 {QStringLiteral("D"), direction},
                 {QStringLiteral("M"), quantity}});
        return id;
    }
    // Books a basket of one line at the till: 2 a sale, 1 a return.
    void sell(const QString& barcode, int direction, int quantity, const QString& receipt)
    {
        // A basket line is written straight into tmp_satis under the user "Yönetici", which the
        // movement list later shows in its user column for the sale.
        f->exec(Database::Data,
                QStringLiteral("insert into tmp_satis (id, stok_id, tarih, saat, miktar, fiyat, "
                               "evrak_no, giris_cikis, kullanici) values (next value for "
                               "gen_tmp_satis_id, :S, '2024-03-15', '14:30:05', :M, 2.5, :E, :D, "
                               "'Yönetici')"),
                {{QStringLiteral("S"), productId(barcode)},
                 {QStringLiteral("M"), quantity},
                 {QStringLiteral("E"), receipt},
                 {QStringLiteral("D"), direction}});
        // The settings are opened and the receipt counter moved on before booking; the booking
        // then gets the direction, the receipt number and the same 2.5 as the line's price.
        shop().settings.open();
        shop().nextReceiptNumber();
        data::SaleBooking(shop(), f->modules->company())
            .book({direction, receipt, *core::Decimal::parse(QStringLiteral("2.5"))});
    }
    // The on-hand list's figures of one product: in|out|on hand.
    QString onHandOf(OnHandList& list, const QString& name)
    {
        // Searching again makes the list read the figures afresh, so each call sees movements
        // saved since the last one.
        list.search();
        ui::GridView* g = list.productGrid;
        // Every row is fetched before the scan so a product past the first batch is still found.
        g->fetchAll();
        // Grid texts carry a trailing space, hence the trims; after a sale of 5 and nothing else
        // the result reads "0|5|-5".
        for (int r = 0; r < g->rowCount(); ++r)
            if (g->text(r, QStringLiteral("STOK_ADI")) == name)
                return g->text(r, QStringLiteral("TGIRIS")).trimmed() + u'|' +
                       g->text(r, QStringLiteral("TCIKIS")).trimmed() + u'|' +
                       g->text(r, QStringLiteral("MEVCUT")).trimmed();
        // A product the list leaves out gives this text, so the failing compare shows what
        // happened instead of an empty string.
        return QStringLiteral("(not listed)");
    }
    // The list is shown active and searched on the barcode, so it has a current product; stockIn
    // before a search does nothing, as stockInThenCancelLeavesNothing checks.
    std::unique_ptr<ProductList> productListOn(const QString& barcode)
    {
        auto list = std::make_unique<ProductList>();
        showActive(*list);
        list->barcodeBox->setText(barcode);
        list->search();
        return list;
    }

private slots:
    void init()
    {
        f = std::make_unique<TillFixture>();
        QVERIFY2(f->isValid(), qPrintable(f->error()));
        // Gives the product purchase price 1.75 and unit Kilo, which stockInAndOut expects to find
        // in the entry's price and unit boxes for Elma.
        f->exec(Database::Data,
                QStringLiteral("update stok set alis_fiyat = 1.75, birim = 'Kilo' where barkod = "
                               "'8690000000011'"));
        prompts = std::make_unique<testsupport::PromptRecorder>();
    }
    void cleanup()
    {
        // Windows a test leaves open, such as the movement list productMovementsFromOnHand opens,
        // are deleted here, before the fixture whose shop they use.
        delete MovementEntry::instance;
        delete MovementList::instance;
        delete OnHandList::instance;
        prompts.reset();
        f.reset();
    }

    // Each row gives the price the entry offers, the amount for 3 and the on-hand figures after
    // saving: in, 1,75 × 3 = 5,25 and "3|0|3"; out, 2,50 × 3 = 7,50 and "0|3|-3".
    void stockInAndOut_data()
    {
        QTest::addColumn<bool>("in");
        QTest::addColumn<QString>("price");  // as the box shows it
        QTest::addColumn<QString>("amount"); // for 3, before saving
        QTest::addColumn<QString>("onHand");
        QTest::newRow("Stok Giriş: the purchase price") << true << "1,75 "
                                                        << "5,25 "
                                                        << "3|0|3";
        QTest::newRow("Stok Çıkış: the sale price") << false << "2,50 "
                                                    << "7,50 "
                                                    << "0|3|-3";
    }
    void stockInAndOut()
    {
        QFETCH(bool, in);
        QFETCH(QString, price);
        QFETCH(QString, amount);
        QFETCH(QString, onHand);
        start();
        auto list = productListOn(fixture::Elma);
        QVERIFY(list->stockInButton->isEnabled());
        // withModal runs the first lambda to open the entry modally and the second while it is
        // open; the click on save is what closes it.
        QVERIFY(withModal(
            [&] {
                QTest::mouseClick(in ? list->stockInButton : list->stockOutButton, Qt::LeftButton);
            },
            [&](QWidget* w) {
                auto* e = qobject_cast<MovementEntry*>(w);
                QVERIFY(e);
                QCOMPARE(e->windowTitle(), QStringLiteral("Ürün Giriş/Çıkış"));
                QCOMPARE(e->barcodeLabel->text(), fixture::Elma);
                QCOMPARE(e->nameLabel->text(), QStringLiteral("Elma"));
                QCOMPARE(e->dateBox->date(), QDate(2024, 3, 15));
                QCOMPARE(e->unitBox->text(), QStringLiteral("Kilo"));
                QCOMPARE(e->priceBox->text(), price);
                // Focus starts in the date box's editor, not in the quantity box.
                QCOMPARE(e->focusWidget(), e->dateBox->editor);
                typeNumber(e->quantityBox, QStringLiteral("3"));
                // Worked out by the database before anything is saved.
                QCOMPARE(e->amountBox->text(), amount);
                // The amount is shown before any row exists.
                QCOMPARE(movements(), 0);
                testsupport::typeInto(e->documentBox, QStringLiteral("F-1"));
                QTest::mouseClick(e->saveButton, Qt::LeftButton);
            }));
        const auto rows =
            f->rows(Database::Data, QStringLiteral("select giris_cikis, miktar, saat, islem_yeri, "
                                                   "evrak_no, kullanici from stok_hareket"));
        QCOMPARE(rows.size(), 1);
        // The direction is stored as 1 for "Stok Giriş" and 2 for "Stok Çıkış".
        QCOMPARE(rows[0][0].toInt(), in ? 1 : 2);
        QCOMPARE(rows[0][2].toTime(), QTime(14, 30, 5));
        QCOMPARE(rows[0][3].toInt(), 1);
        QCOMPARE(rows[0][4].toString(), QStringLiteral("F-1"));
        // A movement made in this window stores no user, unlike a booked sale.
        QVERIFY(rows[0][5].isNull());
        // Built only after the save, so it reads the committed figures.
        OnHandList onHandList;
        QCOMPARE(onHandOf(onHandList, QStringLiteral("Elma")), onHand);
    }

    void stockInThenCancelLeavesNothing()
    {
        start();
        auto list = productListOn(fixture::Elma);
        QVERIFY(withModal([&] { list->stockIn(); },
                          [](QWidget* w) {
                              auto* e = qobject_cast<MovementEntry*>(w);
                              QVERIFY(e);
                              typeNumber(e->quantityBox, QStringLiteral("5"));
                              // A quantity is typed before cancelling so the test shows that
                              // cancelling drops a filled-in movement, not just an empty one.
                              QTest::mouseClick(e->cancelButton, Qt::LeftButton);
                          }));
        QCOMPARE(movements(), 0);
        OnHandList onHandList;
        QCOMPARE(onHandOf(onHandList, QStringLiteral("Elma")), QStringLiteral("0|0|0"));
        // Escape does nothing.
        QVERIFY(withModal([&] { list->stockIn(); },
                          [](QWidget* w) {
                              // Escape leaves the entry open, so discard closes it and lets
                              // withModal return.
                              QTest::keyClick(w, Qt::Key_Escape);
                              QVERIFY(w->isVisible());
                              qobject_cast<MovementEntry*>(w)->discard();
                          }));
        // Before a search nothing happens.
        ProductList fresh;
        // A list that has not searched has no current product, so no entry is created.
        fresh.stockIn();
        QVERIFY(!MovementEntry::instance);
    }

    // Quantities with two places; the labels count is the quantity rounded, and the two rows fit
    // halves going to the even neighbour: 2,5 gives 2 and 3,5 gives 4.
    void labels_data()
    {
        QTest::addColumn<QString>("quantity");
        QTest::addColumn<int>("labels");
        QTest::newRow("2.5 gives 2") << "2,5" << 2;
        QTest::newRow("3.5 gives 4") << "3,5" << 4;
    }
    void labels()
    {
        QFETCH(QString, quantity);
        QFETCH(int, labels);
        start();
        // start sets whole quantities; two places are needed to type 2,5 or 3,5.
        shop().quantityFormat.setDecimals(2);
        int queued = 0;
        // Counts the notifier's labelsQueued signal; the connection is cut at the end because the
        // lambda holds a reference to this local counter while the notifier outlives the test.
        const auto counter =
            connect(&MovementEntry::notifier(), &stock::MovementEntryNotifier::labelsQueued, this,
                    [&queued] { ++queued; });
        auto list = productListOn(fixture::Elma);
        QVERIFY(withModal([&] { list->stockIn(); },
                          [&](QWidget* w) {
                              auto* e = qobject_cast<MovementEntry*>(w);
                              QVERIFY(e);
                              typeNumber(e->quantityBox, quantity);
                              // Queuing labels also saves the movement, as the count of 1 below
                              // shows, while the entry stays open.
                              QTest::mouseClick(e->labelsButton, Qt::LeftButton);
                              QVERIFY(e->isVisible()); // it stays open
                              QTest::mouseClick(e->cancelButton, Qt::LeftButton);
                          }));
        disconnect(counter);
        QCOMPARE(queued, 1);
        const auto queue =
            f->rows(Database::Data, QStringLiteral("select stok_kart_id, basim_adedi from barkod"));
        QCOMPARE(queue.size(), 1);
        QCOMPARE(queue[0][0].toLongLong(), productId(fixture::Elma));
        QCOMPARE(queue[0][1].toInt(), labels);
        // "İptal" after the transfer keeps the movement.
        QCOMPARE(movements(), 1);
    }

    // A label row the database refuses leaves the queue as it was stored,
    // so the next transfer and every later commit of the queue still work.
    void refusedLabelRowLeavesTheQueueUsable()
    {
        // The trigger refuses only a row asking for 4 labels, which is what 3,5 rounds to.
        f->exec(Database::Data, QStringLiteral("create exception no_labels 'etiket reddedildi'"));
        f->exec(Database::Data,
                QStringLiteral("create trigger barkod_refuse for barkod before insert as begin "
                               "if (new.basim_adedi = 4) then exception no_labels; end"));
        start();
        shop().quantityFormat.setDecimals(2);
        auto list = productListOn(fixture::Elma);
        QVERIFY(withModal([&] { list->stockIn(); },
                          [&](QWidget* w) {
                              auto* e = qobject_cast<MovementEntry*>(w);
                              QVERIFY(e);
                              typeNumber(e->quantityBox, QStringLiteral("3,5"));
                              // The refused row raises db::Error and must not leave the label
                              // queue in editing, or the second try with 2,5 would fail as well.
                              QVERIFY_THROWS_EXCEPTION(db::Error, e->queueLabels());
                              QVERIFY(!shop().labelQueue.isEditing());
                              typeNumber(e->quantityBox, QStringLiteral("2,5"));
                              e->queueLabels();
                              QTest::mouseClick(e->cancelButton, Qt::LeftButton);
                          }));
        // Only the accepted row, with 2 labels, is stored.
        const auto queue =
            f->rows(Database::Data, QStringLiteral("select basim_adedi from barkod"));
        QCOMPARE(queue.size(), 1);
        QCOMPARE(queue[0][0].toInt(), 2);
    }

    void viewCannotChangeThenEditCan()
    {
        start();
        // A committed "in" movement of 4 for the list to show.
        const qlonglong id = addMovement(fixture::Sut, 1, QStringLiteral("4"));
        MovementList list;
        showActive(list);
        list.search();
        QCOMPARE(shown(list.movementGrid), 1);
        // The view opens without blocking, so the test reaches it through MovementEntry::instance
        // rather than withModal.
        list.viewMovement();
        MovementEntry* view = MovementEntry::instance;
        QVERIFY(view);
        QCOMPARE(view->mode(), MovementEntry::Mode::View);
        QVERIFY(!view->saveButton->isEnabled());
        QVERIFY(view->quantityBox->isReadOnly());
        QVERIFY(view->documentBox->isReadOnly());
        // While viewing, the shared movements dataset is read-only, so even a change made in code
        // throws.
        QVERIFY(shop().movements.isReadOnly());
        const auto change = [this] {
            shop().movements.field(QStringLiteral("MIKTAR")).setValue(9);
        };
        QVERIFY_THROWS_EXCEPTION(db::Error, change());
        // While it is open, "Düzenle", "İncele" and "Kopyala" do nothing.
        list.editMovement();
        list.copyMovement();
        QCOMPARE(MovementEntry::instance, view);
        QCOMPARE(movements(), 1);
        QTest::mouseClick(view->cancelButton, Qt::LeftButton);
        // The window is gone only once events are processed, so the checks below wait for that.
        QCoreApplication::processEvents();
        QVERIFY(!MovementEntry::instance);
        // Closing the view lifts the read-only state, which the edit below needs.
        QVERIFY(!shop().movements.isReadOnly());

        list.editMovement();
        MovementEntry* edit = MovementEntry::instance;
        QVERIFY(edit);
        QCOMPARE(edit->mode(), MovementEntry::Mode::Edit);
        // typeNumber needs the entry to be the active window.
        QVERIFY(QTest::qWaitForWindowActive(edit));
        typeNumber(edit->quantityBox, QStringLiteral("6"));
        QTest::mouseClick(edit->saveButton, Qt::LeftButton);
        QCoreApplication::processEvents();
        QVERIFY(!MovementEntry::instance);
        // The edited quantity is read back through the giris column as a whole number: 6.
        QCOMPARE(f->scalar(Database::Data,
                           QStringLiteral("select cast(giris as integer) from stok_hareket where "
                                          "id = %1")
                               .arg(id))
                     .toInt(),
                 6);
        // The list was read again.
        QCOMPARE(list.movementGrid->text(0, QStringLiteral("MIKTAR")), QStringLiteral("6 "));
    }

    void copyMakesANewMovement()
    {
        start();
        addMovement(fixture::Sut, 2, QStringLiteral("4"));
        MovementList list;
        showActive(list);
        list.search();
        QVERIFY(withModal([&] { list.copyMovement(); },
                          [](QWidget* w) {
                              auto* e = qobject_cast<MovementEntry*>(w);
                              QVERIFY(e);
                              // The copy starts with the quantity of the movement it was made
                              // from.
                              QCOMPARE(e->quantityBox->text(), QStringLiteral("4 "));
                              QTest::mouseClick(e->saveButton, Qt::LeftButton);
                          }));
        // Saving the copy adds a row and keeps the original: 1 + 1 = 2.
        QCOMPARE(movements(), 2);
        QCOMPARE(shown(list.movementGrid), 2);
    }

    // "Kopyala", "Düzenle" and "Sil" are for administrators; "İncele" is not.
    void accessRule()
    {
        // A user whose administrator flag is "False".
        f->addUser(QStringLiteral("kasa"), QStringLiteral("False"));
        start(QStringLiteral("kasa"));
        addMovement(fixture::Sut, 1, QStringLiteral("4"));
        MovementList list;
        showActive(list);
        list.search();
        list.copyMovement();
        list.editMovement();
        list.deleteMovement();
        // Each of the three refused actions raises its own message box, so there are exactly
        // three.
        QCOMPARE(prompts->count(), 3);
        for (const auto& p : prompts->prompts()) {
            QCOMPARE(p.title, QStringLiteral("Uyarı"));
            QCOMPARE(p.text, QStringLiteral("Yetkiniz Yok !"));
        }
        QVERIFY(!MovementEntry::instance);
        QCOMPARE(movements(), 1);
        // Viewing is allowed for this user; discard closes the entry so cleanup finds nothing
        // open.
        list.viewMovement();
        QVERIFY(MovementEntry::instance);
        MovementEntry::instance->discard();
    }

    // Every control is read out by the text a person reads beside it.
    void accessibleNames()
    {
        start();
        addMovement(fixture::Sut, 1, QStringLiteral("4"));
        MovementList list;
        OnHandList onHand;
        // Both lists are checked for controls without an accessible name and for labels whose
        // buddy carries a different name.
        for (QWidget* w : {static_cast<QWidget*>(&list), static_cast<QWidget*>(&onHand)}) {
            QVERIFY(showActive(*w));
            const QStringList unnamed = accessible::unnamed(accessible::nodesOf(w));
            QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
            const QStringList wrong = accessible::buddiesNamedOtherwise(w);
            QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        }
        list.search();
        // The entry is opened in view mode so its controls can be checked the same way.
        list.viewMovement();
        QVERIFY(MovementEntry::instance);
        QVERIFY(QTest::qWaitForWindowActive(MovementEntry::instance));
        const QStringList unnamed =
            accessible::unnamed(accessible::nodesOf(MovementEntry::instance));
        QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
        const QStringList wrong = accessible::buddiesNamedOtherwise(MovementEntry::instance);
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
        MovementEntry::instance->discard();
    }

    // The ribbon opens neither list for a user who is not an administrator.
    void ribbon_data()
    {
        QTest::addColumn<QString>("id");
        QTest::newRow("Ürün Hareketler") << "movements";
        QTest::newRow("Ürün Mevcut Listesi") << "onHand";
    }
    void ribbon()
    {
        QFETCH(QString, id);
        f->addUser(QStringLiteral("kasa"), QStringLiteral("False"));
        start(QStringLiteral("kasa"));
        sale::SaleScreen& screen = f->openSaleScreen();
        // The ribbon gets both windows' create functions, so a refusal can only come from the
        // access check, not from a missing window.
        screen.ribbon()->setWindow(QStringLiteral("movements"), &MovementList::create);
        screen.ribbon()->setWindow(QStringLiteral("onHand"), &OnHandList::create);
        screen.ribbon()->trigger(id);
        QCOMPARE(prompts->last().text, QStringLiteral("Yetkiniz Yok !"));
        // Neither list was created, whichever id was triggered.
        QVERIFY(!MovementList::instance);
        QVERIFY(!OnHandList::instance);
        f->closeSaleScreen();
    }

    // On hand follows a sale, a return, a manual in, a manual out and a
    // deleted movement.
    void onHandFollowsEveryMovement()
    {
        // The figures run: sale of 5 gives "0|5|-5", return of 2 "2|5|-3", in of 10 "12|5|7", out
        // of 1 "12|6|6".
        start();
        OnHandList onHandList;
        showActive(onHandList);
        sell(fixture::Elma, 2, 5, QStringLiteral("000001"));
        QCOMPARE(onHandOf(onHandList, QStringLiteral("Elma")), QStringLiteral("0|5|-5"));
        sell(fixture::Elma, 1, 2, QStringLiteral("000002"));
        QCOMPARE(onHandOf(onHandList, QStringLiteral("Elma")), QStringLiteral("2|5|-3"));
        auto products = productListOn(fixture::Elma);
        QVERIFY(withModal([&] { products->stockIn(); },
                          [](QWidget* w) {
                              auto* e = qobject_cast<MovementEntry*>(w);
                              typeNumber(e->quantityBox, QStringLiteral("10"));
                              e->save();
                          }));
        QCOMPARE(onHandOf(onHandList, QStringLiteral("Elma")), QStringLiteral("12|5|7"));
        QVERIFY(withModal([&] { products->stockOut(); },
                          [](QWidget* w) {
                              auto* e = qobject_cast<MovementEntry*>(w);
                              typeNumber(e->quantityBox, QStringLiteral("1"));
                              e->save();
                          }));
        QCOMPARE(onHandOf(onHandList, QStringLiteral("Elma")), QStringLiteral("12|6|6"));

        // The sale is deleted in the movement list like any other movement.
        MovementList list;
        showActive(list);
        // Filtering on origin 2 and direction 2 leaves the booked sale and drops the manual out
        // movement, so exactly one row is listed.
        list.originBox->setCurrentIndex(list.originBox->findData(2));
        list.directionBox->setCurrentIndex(list.directionBox->findData(2));
        list.search();
        QCOMPARE(shown(list.movementGrid), 1);
        QCOMPARE(list.movementGrid->text(0, QStringLiteral("ISLEM_YERI")),
                 QStringLiteral("Vantiro"));
        QCOMPARE(list.movementGrid->text(0, QStringLiteral("GIRIS_CIKIS")),
                 QStringLiteral("Ürün Çıkış"));
        QCOMPARE(list.movementGrid->text(0, QStringLiteral("KULLANICI")),
                 QStringLiteral("Yönetici"));
        // The delete asks for confirmation; the answer "yes" is set before the call.
        prompts->answerQuestion(true);
        list.deleteMovement();
        QCOMPARE(prompts->last().text, QStringLiteral("Seçili kaydı silmek istiyor musunuz ?"));
        QCOMPARE(shown(list.movementGrid), 0);
        // Deleting the sale of 5 takes it out of the out total: 6 − 5 = 1, and on hand becomes 12
        // − 1 = 11.
        QCOMPARE(onHandOf(onHandList, QStringLiteral("Elma")), QStringLiteral("12|1|11"));
        // With the list empty the delete only reports that there is nothing to delete.
        list.deleteMovement();
        QCOMPARE(prompts->last().text, QStringLiteral("Silinecek kayıt bulunumadı !"));
    }

    // "Ürün Hareket": the movement list on the product's barcode and name,
    // the list's other filters kept.
    void productMovementsFromOnHand()
    {
        // Süt gets an in of 4 and an out of 1, Elma one in, so the product filter must cut the
        // list to Süt's two rows.
        start();
        addMovement(fixture::Sut, 1, QStringLiteral("4"));
        addMovement(fixture::Sut, 2, QStringLiteral("1"));
        addMovement(fixture::Elma, 1, QStringLiteral("1"));
        OnHandList onHand;
        showActive(onHand);
        // Without a search there is no current product, so no movement list is opened.
        onHand.productMovements(); // before a search: nothing
        QVERIFY(!MovementList::instance);
        onHand.barcodeBox->setText(fixture::Sut);
        onHand.search();
        QCOMPARE(shown(onHand.productGrid), 1);
        onHand.productMovements();
        MovementList* list = MovementList::instance;
        QVERIFY(list);
        QCOMPARE(list->barcodeBox->text(), fixture::Sut);
        QCOMPARE(list->nameBox->text(), QStringLiteral("Süt"));
        QCOMPARE(shown(list->movementGrid), 2);
        // Again, on the open list with a direction chosen there.
        list->directionBox->setCurrentIndex(list->directionBox->findData(2));
        onHand.productMovements();
        QCOMPARE(MovementList::instance, list);
        QCOMPARE(shown(list->movementGrid), 1);
    }
};

// QTEST_MAIN makes the application and runs every private slot, with init before and cleanup after
// each test.
QTEST_MAIN(StockMovementWindowsTest)
#include "StockMovementWindowsTest.moc"
