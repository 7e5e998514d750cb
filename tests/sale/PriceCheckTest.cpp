/*
 * Tests the price-check dialog with the till fixture. Each case opens a new dialog, types or sets
 * a barcode, presses Return and checks the name and price shown, the prompts raised, and that
 * nothing reaches the basket. init logs in, starts the shop module's transactions, opens its
 * settings and applies the money decimals before any dialog exists. cleanup drops the fixture, so
 * every case starts from new data.
 */
#include "app/Application.h"
#include "sale/PriceCheckDialog.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/TillFixture.h"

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
        auto& dm = data::shop();
        dm.startTransactions();
        dm.settings.open();
        dm.applyMoneyDecimals();
    }
    void cleanup() { till.reset(); }

    void lookup_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("price");
        // The exact barcode of Süt.
        QTest::newRow("whole barcode") << "8690000000028"
                                       << "Süt"
                                       << "12,75 ";
        // Part of a barcode is enough: "00042" finds Peynir.
        QTest::newRow("part of it") << "00042"
                                    << "Peynir"
                                    << "1.234,50 ";
        // Lower-case letters still find Ekmek.
        QTest::newRow("lower case") << "abc"
                                    << "Ekmek"
                                    << "5,00 ";
        // Empty text matches every product, and the first one, Elma, is shown.
        QTest::newRow("empty: first product") << ""
                                              << "Elma"
                                              << "2,50 ";
        // An unknown text shows the fixed not-found text and a zero price instead of raising a
        // prompt.
        QTest::newRow("not found") << "XYZ"
                                   << "Ürün Bulunamadı !"
                                   << "0,00 ";
        // The quotes are matched as characters and find nothing, with no error.
        QTest::newRow("apostrophe") << "1' or '1'='1"
                                    << "Ürün Bulunamadı !"
                                    << "0,00 ";
        // The search is a LIKE pattern: the cashier's own wildcards work.
        QTest::newRow("percent") << "8690%42"
                                 << "Peynir"
                                 << "1.234,50 ";
        // "_" matches any single character here, so "ABC12_" finds Ekmek.
        QTest::newRow("underscore") << "ABC12_"
                                    << "Ekmek"
                                    << "5,00 ";
        // Codes as long as the column and longer: a plain "not found",
        // never an engine error about the pattern's length.
        for (int length : {49, 50, 51, 300})
            QTest::addRow("%d characters", length) << QString(length, u'7') << "Ürün Bulunamadı !"
                                                   << "0,00 ";
    }
    // The text is typed key by key and followed by Return. Afterwards the name and price are
    // shown, the price box stays disabled, and the barcode box is emptied and keeps the focus for
    // the next scan. The dialog stays open, no prompt is raised and the basket stays empty.
    void lookup()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(QString, price);
        testsupport::PromptRecorder prompts;
        sale::PriceCheckDialog form;
        form.show();
        // Made active so that the focus checks and key clicks reach the dialog.
        QApplication::setActiveWindow(&form);
        QCOMPARE(form.windowTitle(), QStringLiteral("Fiyat Gör"));
        // While it is open, the static instance points to this dialog.
        QCOMPARE(sale::PriceCheckDialog::instance, &form);
        QVERIFY(form.productNameLabel->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), form.barcodeBox);
        QTest::keyClicks(form.barcodeBox, typed);
        QTest::keyClick(form.barcodeBox, Qt::Key_Return);
        QCOMPARE(form.productNameLabel->text(), name);
        QCOMPARE(form.priceBox->text(), price);
        QVERIFY(!form.priceBox->isEnabled());
        QVERIFY(form.barcodeBox->text().isEmpty());
        QCOMPARE(QApplication::focusWidget(), form.barcodeBox);
        QVERIFY(form.isVisible());
        QVERIFY(prompts.isEmpty());
        QCOMPARE(till->basketRows(), 0);
    }

    void foreignCharactersAreRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("emoji") << QStringLiteral("869\U0001F600") << QStringLiteral("\U0001F600");
        QTest::newRow("Greek") << QStringLiteral("ABCλ") << QStringLiteral("λ");
        // Half of a UTF-16 surrogate pair on its own, shown back exactly as it was typed.
        QTest::newRow("lone surrogate") << QString(QChar(0xD800)) << QString(QChar(0xD800));
    }
    // A character a barcode may not hold raises one warning that names it. A valid scan afterwards
    // shows its product and raises no second prompt.
    void foreignCharactersAreRefused()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        testsupport::PromptRecorder prompts;
        sale::PriceCheckDialog form;
        form.show();
        QApplication::setActiveWindow(&form);
        // The text is set in one piece rather than typed key by key.
        form.barcodeBox->setText(typed);
        QTest::keyClick(form.barcodeBox, Qt::Key_Return);
        QCOMPARE(prompts.count(), 1);
        QCOMPARE(prompts.last().title, QStringLiteral("Uyarı"));
        QCOMPARE(prompts.last().text,
                 QStringLiteral("Barkodda kullanılamayan bir karakter var: ") + shown);
        // The text stays, selected, for the next scan to replace.
        QCOMPARE(form.barcodeBox->selectedText(), typed);
        QVERIFY(form.isVisible());
        // Typing replaces the selected text, so the box holds only the new barcode.
        QTest::keyClicks(form.barcodeBox, QStringLiteral("8690000000028"));
        QTest::keyClick(form.barcodeBox, Qt::Key_Return);
        QCOMPARE(form.productNameLabel->text(), QStringLiteral("Süt"));
        QCOMPARE(prompts.count(), 1);
    }

    void closing_data()
    {
        QTest::addColumn<bool>("escape");
        QTest::newRow("Kapat") << false;
        QTest::newRow("Escape") << true;
    }
    // The Kapat button and Escape both hide the dialog. It is created with new and deleted by
    // hand, so the instance check runs only after it is destroyed.
    void closing()
    {
        QFETCH(bool, escape);
        auto* form = new sale::PriceCheckDialog;
        form->show();
        if (escape)
            QTest::keyClick(form->barcodeBox, Qt::Key_Escape);
        else
            QTest::mouseClick(form->closeButton, Qt::LeftButton);
        QVERIFY(!form->isVisible());
        delete form;
        QVERIFY(!sale::PriceCheckDialog::instance);
    }
};

// Turkish formats are set before the tests run, so prices compare as texts such as "12,75 ".
int main(int argc, char** argv)
{
    app::Application application(argc, argv);
    app::Application::setTurkishFormats();
    PriceCheckTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "PriceCheckTest.moc"
