// The login and the sale screen as a screen reader, or automation over the
// desktop's accessibility bus, sees them: every input, button and value is
// found by the text a person reads beside it.

#include "app/Application.h"
#include "app/LoginDialog.h"
#include "sale/CommandRibbon.h"
#include "sale/SaleScreen.h"
#include "tests/support/AccessibleTree.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/TillFixture.h"
#include "ui/GridView.h"
#include "ui/NumberEdit.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

namespace {

// Whether every node the tree names so is the control or a part of it (an
// editable combo box's text field, a grid's table), and there is one at
// least. A caption (a label with a buddy) names its control and is not
// counted.
bool namedAs(QWidget* window, const QString& name, QObject* control)
{
    int found = 0;
    for (const accessible::Node& n : accessible::nodesOf(window)) {
        QObject* o = n.iface->object();
        const auto* caption = qobject_cast<QLabel*>(o);
        // A grid's column headers and cells are found through the grid.
        const bool inGrid = n.role == QAccessible::ColumnHeader || n.role == QAccessible::Cell;
        if ((caption && caption->buddy()) || inGrid || n.name.simplified() != name.simplified())
            continue;
        ++found;
        while (o && o != control)
            o = o->parent();
        if (!o)
            return false;
    }
    return found > 0;
}

// Everything a person acts on has a name, and every field with a caption
// is named by it.
void checkAllNamed(QWidget* window)
{
    const QStringList unnamed = accessible::unnamed(accessible::nodesOf(window));
    QVERIFY2(unnamed.isEmpty(), qPrintable(unnamed.join(u'\n')));
    const QStringList wrong = accessible::buddiesNamedOtherwise(window);
    QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join(u'\n')));
}

} // namespace

class AccessibleTest : public QObject
{
    Q_OBJECT

private slots:
    void login()
    {
        testsupport::TestInstallation inst;
        QVERIFY2(inst.isValid(), qPrintable(inst.errorString()));
        inst.useAsProgramDir();
        testsupport::PromptRecorder prompts;
        data::DataModules modules;
        app::LoginDialog form;
        form.show();
        const QList<std::pair<QString, QObject*>> expected = {
            {QStringLiteral("Firma Kodu :"), form.companyBox},
            {QStringLiteral("Kullanıcı Adı:"), form.userBox},
            {QStringLiteral("Şifre :"), form.passwordBox},
            {QStringLiteral("Kullanıcı Bilgilerini Anımsa"), form.rememberBox},
            {QStringLiteral("Tamam"), form.okButton},
            {QStringLiteral("İptal"), form.cancelButton},
        };
        for (const auto& [label, control] : expected)
            QVERIFY2(namedAs(&form, label, control), qPrintable(label));
        checkAllNamed(&form);
        QVERIFY(prompts.isEmpty());
    }

    void saleScreen()
    {
        testsupport::PromptRecorder prompts;
        TillFixture till;
        QVERIFY2(till.isValid(), qPrintable(till.error()));
        till.login();
        auto& s = till.openSaleScreen();
        till.scan(fixture::Elma);
        const QList<std::pair<QString, QObject*>> expected = {
            {QStringLiteral("BARKOD OKUT : (F5)"), s.scanBox},
            {QStringLiteral("MİKTAR : (F6)"), s.quantityBox},
            {QStringLiteral("Toplam"), s.totalBox},
            {QStringLiteral("KULLANICI :"), s.userLabel},
            {QStringLiteral("TARİH :"), s.dateLabel},
            {QStringLiteral("FİŞ NO :"), s.receiptNumberLabel},
            {QStringLiteral("Sepet"), s.basketGrid},
            {QStringLiteral("ÜRÜN SEÇ"), s.pickProductButton},
            {QStringLiteral("ÜRÜN İADE"), s.returnButton},
            {QStringLiteral("ÜRÜN İPTAL"), s.removeLineButton},
            {QStringLiteral("FİYAT"), s.priceButton},
            {QStringLiteral("FİYAT GÖR"), s.priceCheckButton},
            {QStringLiteral("SATIŞ İPTAL"), s.cancelSaleButton},
            {QStringLiteral("SATIŞI BİTİR"), s.finishSaleButton},
            {QStringLiteral("Ürünler"),
             s.ribbon()->findChild<QWidget*>(QStringLiteral("productsButton"))},
            {QStringLiteral("Programdan Çıkış"),
             s.ribbon()->findChild<QWidget*>(QStringLiteral("exitButton"))},
        };
        for (const auto& [label, control] : expected) {
            QVERIFY2(control, qPrintable(label));
            QVERIFY2(namedAs(&s, label, control), qPrintable(label));
        }
        // The button's key is its description.
        QCOMPARE(QAccessible::queryAccessibleInterface(s.finishSaleButton)
                     ->text(QAccessible::Description),
                 QStringLiteral("(F2)"));
        // The name follows the caption when the button changes its meaning.
        s.toggleReturnMode();
        QVERIFY(namedAs(&s, QStringLiteral("ÜRÜN SATIŞ"), s.returnButton));
        checkAllNamed(&s);
    }
};

int main(int argc, char** argv)
{
    app::Application application(argc, argv);
    app::Application::setTurkishFormats();
    AccessibleTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "AccessibleTest.moc"
