#include "app/Application.h"
#include "core/Clock.h"
#include "data/DataModules.h"
#include "sale/Frm_Ana_Form.h"
#include "sale/Frm_MiktarGiris.h"
#include "sale/NumberEdit.h"
#include "sale/Ribbon.h"
#include "stock/Frm_Barkod_Okut.h"
#include "tests/sale/TillFixture.h"
#include "ui/GridView.h"
#include "ui/PromptRecorder.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

using Database = TillFixture::Database;

namespace {

const QString Elma = QStringLiteral("8690000000011");
const QString Sut = QStringLiteral("8690000000028");
const QString Peynir = QStringLiteral("8690000000042");

} // namespace

class SaleScreenTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TillFixture> till;
    std::unique_ptr<ui::PromptRecorder> prompts;

    sale::TFrm_Ana_Form& screen() { return till->screen(); }

    void scan(const QString& code)
    {
        screen().Ed_Barkod->setFocus();
        QTest::keyClicks(screen().Ed_Barkod, code);
        QTest::keyClick(screen().Ed_Barkod, Qt::Key_Return);
    }
    void key(Qt::Key k) { QTest::keyClick(screen().Ed_Barkod, k); }
    QString total() { return screen().Ed_Toplam->text(); }

    struct Buttons
    {
        bool iade, miktar, fiyat, urunIptal, satisIptal, bitir;
    };
    Buttons buttons()
    {
        auto& s = screen();
        return {s.cxButton2->isEnabled(), s.cxButton8->isEnabled(), s.cxButton9->isEnabled(),
                s.cxButton5->isEnabled(), s.cxButton4->isEnabled(), s.finishSaleAllowed()};
    }

private slots:
    void init()
    {
        core::Clock::setFixed(QDateTime(QDate(2024, 3, 15), QTime(14, 30, 5)));
        till = std::make_unique<TillFixture>();
        QVERIFY2(till->isValid(), qPrintable(till->error()));
        prompts = std::make_unique<ui::PromptRecorder>();
    }
    void cleanup()
    {
        till.reset();
        prompts.reset();
        core::Clock::reset();
    }

    void showingFillsLabelsAndTotal()
    {
        till->exec(Database::Data,
                   QStringLiteral("INSERT INTO TMP_SATIS (ID, STOK_ID, MIKTAR, FIYAT, "
                                  "GIRIS_CIKIS) VALUES (NEXT VALUE FOR GEN_TMP_SATIS_ID, 1, 2, "
                                  "3.25, 2)"));
        till->login();
        auto& s = till->openSaleScreen();
        QCOMPARE(s.lb_tarih->text(), QStringLiteral("15.03.2024"));
        QCOMPARE(s.lb_saat->text(), QStringLiteral("14:30:05"));
        QCOMPARE(s.lb_fisno->text(), QStringLiteral("000001"));
        QCOMPARE(s.lb_kullanici->text(), QStringLiteral("admin"));
        QCOMPARE(s.Aktif_Giris_Cikis, 2);
        // Leftover rows count in the total while the grid is still empty.
        QCOMPARE(total(), QStringLiteral("6,50 "));
        QCOMPARE(s.grid()->rowCount(), 0);
        QVERIFY(s.cxButton2->isEnabled());
        QVERIFY(!s.cxButton1->isEnabled()); // the product picker comes later
        scan(Elma);
        QCOMPARE(s.grid()->rowCount(), 2);
        QCOMPARE(total(), QStringLiteral("9,00 "));
    }

    void scanUsesQuantityBox_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("three") << "3"
                               << "3.0000";
        QTest::newRow("emptied") << ""
                                 << "1.0000";
        QTest::newRow("decimal comma") << "1,5"
                                       << "1.5000";
    }
    void scanUsesQuantityBox()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        till->login();
        auto& s = till->openSaleScreen();
        QCOMPARE(s.Ed_Miktar->text(), QStringLiteral("1 "));
        key(Qt::Key_F6);
        QCOMPARE(QApplication::focusWidget(), s.Ed_Miktar);
        s.Ed_Miktar->selectAll();
        QTest::keyClick(s.Ed_Miktar, Qt::Key_Backspace);
        QTest::keyClicks(s.Ed_Miktar, typed);
        key(Qt::Key_F5);
        QCOMPARE(QApplication::focusWidget(), s.Ed_Barkod);
        scan(Elma);
        scan(Sut);
        const auto rows = till->rows(
            Database::Data, QStringLiteral("SELECT MIKTAR, GIRIS_CIKIS, EVRAK_NO, KULLANICI, "
                                           "TARIH, SAAT FROM TMP_SATIS ORDER BY ID"));
        QCOMPARE(rows.size(), 2);
        for (const auto& r : rows) {
            QCOMPARE(r[0].toString(), expected);
            QCOMPARE(r[1].toInt(), 2);
            QCOMPARE(r[2].toString(), QStringLiteral("000001"));
            QCOMPARE(r[3].toString(), QStringLiteral("Yönetici"));
            QCOMPARE(r[4].toDate(), QDate(2024, 3, 15));
            QCOMPARE(r[5].toTime(), QTime(14, 30, 5));
        }
        QVERIFY(s.Ed_Barkod->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), s.Ed_Barkod);
        QCOMPARE(s.grid()->rowCount(), 2);
        QCOMPARE(s.grid()->text(1, QStringLiteral("STOK_ADI")), QStringLiteral("Süt"));
        QVERIFY(prompts->isEmpty());
    }

    void unknownAndEmptyBarcode()
    {
        till->login();
        auto& s = till->openSaleScreen();
        key(Qt::Key_Return);
        QVERIFY(prompts->isEmpty());
        QVERIFY(!s.Tbl_TmpSatis.isActive());
        scan(QStringLiteral("999"));
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().title, QStringLiteral("Uyarı"));
        QCOMPARE(prompts->last().text, QStringLiteral("Ürün Bulunamadı !"));
        QCOMPARE(prompts->last().icon, QMessageBox::Warning);
        QCOMPARE(s.Ed_Barkod->text(), QStringLiteral("999"));
        QCOMPARE(till->basketRows(), 0);
    }

    void buttonStatesAndReturnMode()
    {
        till->login();
        auto& s = till->openSaleScreen();
        key(Qt::Key_F7);
        QVERIFY(!s.Panel3->isHidden());
        QCOMPARE(s.cxButton2->text(), QStringLiteral("ÜRÜN SATIŞ\n(F7)"));
        QCOMPARE(s.Aktif_Giris_Cikis, 1);
        scan(Sut);
        Buttons b = buttons();
        QVERIFY(!b.iade && b.miktar && b.fiyat && b.urunIptal && b.satisIptal && b.bitir);
        QVERIFY(!s.cxButton6->isEnabled()); // the payment dialog is not there yet
        key(Qt::Key_F7);                    // refused while the basket has lines
        QCOMPARE(s.Aktif_Giris_Cikis, 1);
        QCOMPARE(till->scalar(Database::Data, QStringLiteral("SELECT GIRIS_CIKIS FROM TMP_SATIS"))
                     .toInt(),
                 1);
        bool finished = false;
        s.setFinishSale([&] { finished = true; });
        QVERIFY(s.cxButton6->isEnabled());
        key(Qt::Key_F2);
        QVERIFY(finished);

        prompts->answerQuestion(true);
        key(Qt::Key_F3);
        b = buttons();
        QVERIFY(b.iade && !b.miktar && !b.fiyat && !b.urunIptal && !b.satisIptal && !b.bitir);
        QVERIFY(!s.cxButton6->isEnabled());
        finished = false;
        key(Qt::Key_F2);
        QVERIFY(!finished);
        key(Qt::Key_F7);
        QVERIFY(s.Panel3->isHidden());
        QCOMPARE(s.cxButton2->text(), QStringLiteral("ÜRÜN İADE\n(F7)"));
        QCOMPARE(s.Aktif_Giris_Cikis, 2);
    }

    void removeLine_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void removeLine()
    {
        QFETCH(bool, yes);
        till->login();
        auto& s = till->openSaleScreen();
        scan(Elma);
        scan(Sut);
        QCOMPARE(total(), QStringLiteral("15,25 "));
        prompts->answerQuestion(yes);
        key(Qt::Key_F9);
        QCOMPARE(prompts->count(), 1);
        QCOMPARE(prompts->last().kind, ui::Prompt::Kind::Question);
        QCOMPARE(prompts->last().title, QStringLiteral("Uyarı"));
        QCOMPARE(prompts->last().text,
                 QStringLiteral("Seçili Ürünü İptal Etmek İstiyor musunuz ?"));
        QCOMPARE(prompts->last().icon, QMessageBox::Warning);
        QVERIFY(prompts->last().defaultYes);
        QCOMPARE(till->basketRows(), yes ? 1 : 2);
        QCOMPARE(total(), yes ? QStringLiteral("2,50 ") : QStringLiteral("15,25 "));
        QCOMPARE(s.grid()->rowCount(), yes ? 1 : 2);
        QCOMPARE(QApplication::focusWidget(), s.Ed_Barkod);
    }

    void cancelSale_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void cancelSale()
    {
        QFETCH(bool, yes);
        till->login();
        auto& s = till->openSaleScreen();
        key(Qt::Key_F3); // empty basket: no question
        QVERIFY(prompts->isEmpty());
        scan(Elma);
        scan(Elma);
        prompts->answerQuestion(yes);
        key(Qt::Key_F3);
        QCOMPARE(prompts->last().text, QStringLiteral("Satışı İptal Etmek İstiyor musunuz ?"));
        QCOMPARE(till->basketRows(), yes ? 0 : 2);
        QCOMPARE(total(), yes ? QStringLiteral("0,00 ") : QStringLiteral("5,00 "));
        QCOMPARE(s.grid()->rowCount(), yes ? 0 : 2);
        QCOMPARE(s.lb_fisno->text(), QStringLiteral("000001"));
    }

    void quantityAndPriceDialogs_data()
    {
        QTest::addColumn<int>("openKey");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("closeKey");
        QTest::addColumn<QString>("miktar");
        QTest::addColumn<QString>("fiyat");
        QTest::addColumn<QString>("total");
        QTest::newRow("quantity F2") << int(Qt::Key_F12) << "2,5" << int(Qt::Key_F2) << "2.5000"
                                     << "12.750000"
                                     << "31,88 ";
        QTest::newRow("quantity Enter")
            << int(Qt::Key_F12) << "4" << int(Qt::Key_Return) << "4.0000"
            << "12.750000"
            << "51,00 ";
        QTest::newRow("price F2") << int(Qt::Key_F8) << "10" << int(Qt::Key_F2) << "1.0000"
                                  << "10.000000"
                                  << "10,00 ";
        QTest::newRow("price cancelled") << int(Qt::Key_F8) << "10" << int(Qt::Key_F3) << "1.0000"
                                         << "12.750000"
                                         << "12,75 ";
    }
    void quantityAndPriceDialogs()
    {
        QFETCH(int, openKey);
        QFETCH(QString, typed);
        QFETCH(int, closeKey);
        QFETCH(QString, miktar);
        QFETCH(QString, fiyat);
        QFETCH(QString, total);
        till->login();
        auto& s = till->openSaleScreen();
        scan(Sut);
        QString shownBefore, caption, heading;
        const bool opened =
            withModal([&] { key(Qt::Key(openKey)); },
                      [&](QWidget* w) {
                          auto* d = qobject_cast<sale::LineValueDialog*>(w);
                          QVERIFY(d);
                          caption = d->windowTitle();
                          heading = d->lb_baslik->text();
                          QCOMPARE(QApplication::focusWidget(), d->cxDBCurrencyEdit2);
                          QCOMPARE(d->lb_stok_adi->text(), QStringLiteral("Süt"));
                          QCOMPARE(d->lb_barkod->text(), Sut);
                          shownBefore = d->cxDBCurrencyEdit2->text();
                          d->cxDBCurrencyEdit2->selectAll();
                          QTest::keyClicks(d->cxDBCurrencyEdit2, typed);
                          QTest::keyClick(d->cxDBCurrencyEdit2, Qt::Key(closeKey));
                      });
        QVERIFY(opened);
        if (openKey == Qt::Key_F12) {
            QCOMPARE(caption, QStringLiteral("Miktar Giriş"));
            QCOMPARE(heading, QStringLiteral(" YENİ MİKTAR GİRİŞ"));
            QCOMPARE(shownBefore, QStringLiteral("1,00 ")); // the money format's places
        } else {
            QCOMPARE(caption, QStringLiteral("Fiyat Giriş"));
            QCOMPARE(heading, QStringLiteral(" YENİ FİYAT GİRİŞ"));
            QCOMPARE(shownBefore, QStringLiteral("12,75 "));
        }
        const auto r =
            till->rows(Database::Data, QStringLiteral("SELECT MIKTAR, FIYAT FROM TMP_SATIS"));
        QCOMPARE(r.size(), 1);
        QCOMPARE(r[0][0].toString(), miktar);
        QCOMPARE(r[0][1].toString(), fiyat);
        QCOMPARE(this->total(), total);
        QVERIFY(!s.Tbl_TmpSatis.isEditing());
        QCOMPARE(s.focusWidget(), s.Ed_Barkod);
    }

    void unfinishedNumbersAreRefused()
    {
        till->login();
        auto& s = till->openSaleScreen();
        key(Qt::Key_F6);
        s.Ed_Miktar->selectAll();
        QTest::keyClicks(s.Ed_Miktar, QStringLiteral("-"));
        scan(Elma);
        QCOMPARE(prompts->last().text, QStringLiteral("Miktar geçerli bir sayı değil."));
        QCOMPARE(till->basketRows(), 0);
        QCOMPARE(s.Ed_Barkod->text(), Elma); // nothing is lost
        s.Ed_Miktar->setValue(1);
        s.Ed_Barkod->clear();
        scan(Elma);
        QCOMPARE(till->basketRows(), 1);
        bool stayed = false;
        QVERIFY(withModal([&] { key(Qt::Key_F12); },
                          [&](QWidget* w) {
                              auto* d = qobject_cast<sale::LineValueDialog*>(w);
                              d->cxDBCurrencyEdit2->selectAll();
                              QTest::keyClicks(d->cxDBCurrencyEdit2, QStringLiteral("-"));
                              QTest::keyClick(d->cxDBCurrencyEdit2, Qt::Key_F2);
                              stayed = d->isVisible();
                              QTest::keyClick(d->cxDBCurrencyEdit2, Qt::Key_F3);
                          }));
        QVERIFY(stayed);
        QCOMPARE(prompts->last().text, QStringLiteral("Geçerli bir sayı giriniz."));
        QCOMPARE(
            till->scalar(Database::Data, QStringLiteral("SELECT MIKTAR FROM TMP_SATIS")).toString(),
            QStringLiteral("1.0000"));
    }

    void dialogsNeedLines()
    {
        till->login();
        auto& s = till->openSaleScreen();
        QVERIFY(!withModal([&] { s.miktar(); }, [](QWidget* w) { w->close(); }));
        QVERIFY(!withModal([&] { s.fiyat(); }, [](QWidget* w) { w->close(); }));
    }

    void priceCheckLeavesBasket()
    {
        till->login();
        auto& s = till->openSaleScreen();
        scan(Elma);
        QString name, price, left;
        const bool opened = withModal([&] { key(Qt::Key_F11); },
                                      [&](QWidget* w) {
                                          auto* f = qobject_cast<stock::TFrm_Barkod_Okut*>(w);
                                          QVERIFY(f);
                                          QTest::keyClicks(f->ed_barkod, QStringLiteral("abc"));
                                          QTest::keyClick(f->ed_barkod, Qt::Key_Return);
                                          name = f->Label2->text();
                                          price = f->cxCurrencyEdit1->text();
                                          left = f->ed_barkod->text();
                                          QTest::keyClick(f->ed_barkod, Qt::Key_Escape);
                                      });
        QVERIFY(opened);
        QCOMPARE(name, QStringLiteral("Ekmek"));
        QCOMPARE(price, QStringLiteral("5,00 "));
        QVERIFY(left.isEmpty());
        QVERIFY(!stock::TFrm_Barkod_Okut::Frm_Barkod_Okut);
        QCOMPARE(s.focusWidget(), s.Ed_Barkod);
        QCOMPARE(till->basketRows(), 1);
    }

    void formatsFollowSettings()
    {
        till->login();
        auto& s = till->openSaleScreen();
        scan(Peynir);
        QCOMPARE(s.grid()->text(0, QStringLiteral("FIYAT")), QStringLiteral("1.234,50 "));
        QCOMPARE(s.grid()->text(0, QStringLiteral("MIKTAR")), QStringLiteral("1 "));
        QCOMPARE(total(), QStringLiteral("1.234,50 "));
        auto& dm = data::Frm_DataModule();
        dm.Tbl_Tanimlar.field(QStringLiteral("PARA_ONDALIK")).setValue(3);
        dm.Tbl_Tanimlar.field(QStringLiteral("MIKTAR_ONDALIK")).setValue(1);
        dm.Tbl_Tanimlar.post();
        dm.Para_Ondalik();
        dm.Miktar_Ondalik();
        QCOMPARE(s.grid()->text(0, QStringLiteral("FIYAT")), QStringLiteral("1.234,500 "));
        QCOMPARE(s.grid()->text(0, QStringLiteral("MIKTAR")), QStringLiteral("1,0 "));
        QCOMPARE(total(), QStringLiteral("1.234,50 ")); // the total keeps two places
        QCOMPARE(s.grid()->footerText(QStringLiteral("STOK_ADI")), QStringLiteral("Satır : 1"));
    }

    void closing_data()
    {
        QTest::addColumn<bool>("basketOpened");
        QTest::newRow("opened basket") << true;
        QTest::newRow("basket never opened") << false;
    }
    void closing()
    {
        QFETCH(bool, basketOpened);
        till->exec(Database::Data,
                   QStringLiteral("INSERT INTO TMP_SATIS (ID, STOK_ID, MIKTAR, FIYAT, "
                                  "GIRIS_CIKIS) VALUES (NEXT VALUE FOR GEN_TMP_SATIS_ID, 1, 1, "
                                  "2.5, 2)"));
        till->login();
        auto& s = till->openSaleScreen();
        QSignalSpy closed(&s, &sale::TFrm_Ana_Form::closed);
        if (basketOpened)
            scan(Elma);
        s.close();
        QCOMPARE(closed.count(), 1);
        QCOMPARE(s.Aktif_Giris_Cikis, 0);
        // An opened basket is emptied without a question; one never opened
        // keeps its rows for the next run.
        QCOMPARE(till->basketRows(), basketOpened ? 0 : 1);
        QVERIFY(prompts->isEmpty());
    }

    void exitThroughRibbon_data()
    {
        QTest::addColumn<bool>("yes");
        QTest::newRow("no") << false;
        QTest::newRow("yes") << true;
    }
    void exitThroughRibbon()
    {
        QFETCH(bool, yes);
        till->login();
        auto& s = till->openSaleScreen();
        QSignalSpy closed(&s, &sale::TFrm_Ana_Form::closed);
        scan(Elma);
        scan(Sut);
        prompts->answerQuestion(yes);
        s.ribbon()->action(QStringLiteral("dxBarLargeButton1"))->trigger();
        QCOMPARE(prompts->last().title, QStringLiteral("Bilgi"));
        QCOMPARE(prompts->last().text, QStringLiteral("Programdan çıkmak istiyor musunuz?"));
        QCOMPARE(prompts->last().icon, QMessageBox::Information);
        QCOMPARE(closed.count(), yes ? 1 : 0);
        QCOMPARE(data::Frm_DataModule().IBDatabase.isOpen(), !yes);
        if (!yes)
            return;
        // The lines wait for the next start, where they count from the first moment.
        till->closeSaleScreen();
        till->modules.reset();
        till->modules = std::make_unique<data::DataModules>();
        till->login();
        auto& again = till->openSaleScreen();
        QCOMPARE(till->basketRows(), 2);
        QCOMPARE(again.Ed_Toplam->text(), QStringLiteral("15,25 "));
    }

    void ribbonLayout()
    {
        till->login();
        auto& s = till->openSaleScreen();
        const QStringList expected = {
            QStringLiteral("Ürünler"),         QStringLiteral("Kasa"), QStringLiteral("|"),
            QStringLiteral("Rapor"),           QStringLiteral("|"),    QStringLiteral("Ayarlar"),
            QStringLiteral("Tanımlar"),        QStringLiteral(">"),    QStringLiteral("|"),
            QStringLiteral("Programdan Çıkış")};
        QCOMPARE(s.ribbon()->layoutCaptions(), expected);
        QStringList menu;
        for (QAction* a : s.ribbon()->menu(QStringLiteral("Tanımlar"))->actions())
            menu << (a->isSeparator() ? QStringLiteral("-") : a->text());
        QCOMPARE(menu,
                 (QStringList{QStringLiteral("Çıktı Tasarla"), QStringLiteral("-"),
                              QStringLiteral("Kullanıcı Tanımları"), QStringLiteral("Şirketim")}));
        // Commands whose windows are not there yet are visibly disabled.
        QVERIFY(!s.ribbon()->action(QStringLiteral("dxBarButton6"))->isEnabled());
        QVERIFY(s.ribbon()->action(QStringLiteral("dxBarLargeButton1"))->isEnabled());
        QCOMPARE(s.ribbon()->action(QStringLiteral("dxBarButton6"))->toolTip(),
                 QStringLiteral("Ürün Tanımları"));
    }

    void accessRule_data()
    {
        QTest::addColumn<QVariant>("yonetici");
        QTest::addColumn<bool>("allowed");
        QTest::newRow("True") << QVariant(QStringLiteral("True")) << true;
        QTest::newRow("true") << QVariant(QStringLiteral("true")) << false;
        QTest::newRow("True blank") << QVariant(QStringLiteral("True ")) << false;
        QTest::newRow("False") << QVariant(QStringLiteral("False")) << false;
        QTest::newRow("null") << QVariant() << false;
    }
    void accessRule()
    {
        QFETCH(QVariant, yonetici);
        QFETCH(bool, allowed);
        till->addUser(QStringLiteral("kasa"), yonetici);
        till->login(QStringLiteral("kasa"));
        auto& s = till->openSaleScreen();
        int made = 0;
        // A single window: opened once however often the command comes.
        s.ribbon()->setWindow(QStringLiteral("dxBarButton6"), [&](QWidget* parent) {
            ++made;
            auto* w = new QWidget(parent);
            w->setWindowTitle(QStringLiteral("Ürünler"));
            return w;
        });
        QAction* command = s.ribbon()->action(QStringLiteral("dxBarButton6"));
        QVERIFY(command->isEnabled());
        command->trigger();
        command->trigger();
        if (!allowed) {
            QCOMPARE(made, 0);
            QCOMPARE(prompts->count(), 2);
            QCOMPARE(prompts->last().title, QStringLiteral("Uyarı"));
            QCOMPARE(prompts->last().text, QStringLiteral("Yetkiniz Yok !"));
            QCOMPARE(prompts->last().icon, QMessageBox::Warning);
            return;
        }
        QCOMPARE(made, 1);
        QVERIFY(prompts->isEmpty());
        QWidget* open = s.ribbon()->windows().instance(QStringLiteral("dxBarButton6"));
        QVERIFY(open);
        open->close();
        QTRY_VERIFY(!s.ribbon()->windows().instance(QStringLiteral("dxBarButton6")));
        command->trigger();
        QCOMPARE(made, 2);
    }

    void accessRuleReadAtEachCommand()
    {
        till->login();
        auto& s = till->openSaleScreen();
        s.ribbon()->setWindow(QStringLiteral("dxBarLargeButton9"),
                              [](QWidget* parent) { return new QDialog(parent); });
        till->exec(Database::Company,
                   QStringLiteral("UPDATE KULLANICI SET YONETICI = 'False' WHERE "
                                  "KULLANICI_ADI = 'admin'"));
        data::Frm_DataModule_Firma().Tbl_Kullanicilar.fullRefresh();
        s.ribbon()->trigger(QStringLiteral("dxBarLargeButton9"));
        QCOMPARE(prompts->last().text, QStringLiteral("Yetkiniz Yok !"));
    }
};

int main(int argc, char** argv)
{
    app::Application application(argc, argv);
    app::Application::setTurkishFormats();
    SaleScreenTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "SaleScreenTest.moc"
