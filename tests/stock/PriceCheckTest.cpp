/*
 * Checks the price-check form TFrm_Barkod_Okut inside a logged-in till. Typing a barcode or part
 * of one and pressing Enter shows a product name and its price, empties the box and keeps focus
 * there, with no prompt and no basket line. Kapat or Escape hides the form, and deleting the form
 * clears its static pointer.
 */
#include "app/Application.h"
#include "stock/Frm_Barkod_Okut.h"
#include "tests/sale/TillFixture.h"
#include "ui/PromptRecorder.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

class PriceCheckTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<TillFixture> till;

private slots:
    void init()
    {
        till = std::make_unique<TillFixture>();
        QVERIFY2(till->isValid(), qPrintable(till->error()));
        till->login();
        auto& dm = data::Frm_DataModule();
        // Transactions are started, Tbl_Tanimlar is opened and Para_Ondalik is called before any
        // form is built.
        dm.startTransactions();
        dm.Tbl_Tanimlar.open();
        dm.Para_Ondalik();
    }
    void cleanup() { till.reset(); }

    void lookup_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        // Expected prices use Turkish separators and end with a space, matching setTurkishFormats
        // in main; a miss shows the not-found text with zero.
        QTest::newRow("whole barcode") << "8690000000028"
                                       << "Süt"
                                       << "12,75 ";
        QTest::newRow("part of it") << "00042"
                                    << "Peynir"
                                    << "1.234,50 ";
        QTest::newRow("lower case") << "abc"
                                    << "Ekmek"
                                    << "5,00 ";
        QTest::newRow("empty: first product") << ""
                                              << "Elma"
                                              << "2,50 ";
        QTest::newRow("not found") << "XYZ"
                                   << "Ürün Bulunamadı !"
                                   << "0,00 ";
        // Text containing apostrophes is matched as plain text: it finds nothing and raises no
        // prompt.
        QTest::newRow("apostrophe") << "1' or '1'='1"
                                    << "Ürün Bulunamadı !"
                                    << "0,00 ";
    }
    void lookup()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(QString, price);
        ui::PromptRecorder prompts;
        stock::TFrm_Barkod_Okut form;
        form.show();
        QApplication::setActiveWindow(&form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Fiyat Gör"));
        QCOMPARE(stock::TFrm_Barkod_Okut::Frm_Barkod_Okut, &form);
        QVERIFY(form.Label2->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), form.ed_barkod);
        QTest::keyClicks(form.ed_barkod, typed);
        // Return runs the lookup; the checks after it hold for every row, found or not.
        QTest::keyClick(form.ed_barkod, Qt::Key_Return);
        QCOMPARE(form.Label2->text(), name);
        QCOMPARE(form.cxCurrencyEdit1->text(), price);
        // The price field only shows the result and stays disabled.
        QVERIFY(!form.cxCurrencyEdit1->isEnabled());
        QVERIFY(form.ed_barkod->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), form.ed_barkod);
        QVERIFY(form.isVisible());
        QVERIFY(prompts.isEmpty());
        // Looking up a price never adds to the basket.
        QCOMPARE(till->basketRows(), 0);
    }

    void closing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Kapat") << false;
        QTest::newRow("Escape") << true;
    }
    void closing()
    {
        QFETCH(bool, escape);
        // Created on the heap and deleted by hand, so the static pointer can be checked after the
        // destructor has run.
        auto* form = new stock::TFrm_Barkod_Okut;
        form->show();
        if (escape)
            QTest::keyClick(form->ed_barkod, Qt::Key_Escape);
        else
            QTest::mouseClick(form->cxButton9, Qt::LeftButton);
        QVERIFY(!form->isVisible());
        delete form;
        QVERIFY(!stock::TFrm_Barkod_Okut::Frm_Barkod_Okut);
    }
};

int main(int argc, char** argv)
{
    app::Application application(argc, argv);
    // Turkish number formats are set before the tests run so that the expected price strings
    // match.
    app::Application::setTurkishFormats();
    PriceCheckTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PriceCheckTest.moc"
