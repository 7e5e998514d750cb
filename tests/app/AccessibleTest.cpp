// The login and the sale screen as a screen reader, or automation over the
// desktop's accessibility bus, sees them: every input, button and value is
// found by the text a person reads beside it.

#include "app/Application.h"
#include "app/LoginDialog.h"
#include "sale/CommandRibbon.h"
#include "sale/NumberEdit.h"
#include "sale/SaleScreen.h"
#include "tests/support/PromptRecorder.h"
#include "tests/support/TillFixture.h"
#include "ui/GridView.h"

#include <QAccessible>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <functional>

namespace {

void walk(QAccessibleInterface* node, const std::function<void(QAccessibleInterface*)>& visit,
          int depth = 0)
{
    if (!node || depth > 40)
        return;
    visit(node);
    // Table cells are the grid's own business (tested with the grid).
    if (node->role() == QAccessible::Table)
        return;
    for (int i = 0; i < node->childCount(); ++i)
        walk(node->child(i), visit, depth + 1);
}

QString nameOf(QAccessibleInterface* node)
{
    return node->text(QAccessible::Name).simplified();
}

// Whether every object the accessibility tree names so is the control or
// a part of it (an editable combo box's text field, a grid's table), and
// there is one at least. A caption (a label with a buddy) names its control
// and is not counted.
bool namedAs(QWidget* window, const QString& name, QObject* control)
{
    QList<QObject*> found;
    walk(QAccessible::queryAccessibleInterface(window), [&](QAccessibleInterface* node) {
        const auto* caption = qobject_cast<QLabel*>(node->object());
        if (caption && caption->buddy())
            return;
        if (nameOf(node) == name.simplified())
            found << node->object();
    });
    for (QObject* o : std::as_const(found)) {
        while (o && o != control)
            o = o->parent();
        if (!o)
            return false;
    }
    return !found.isEmpty();
}

// Inputs, buttons, check boxes and grids without a name.
QStringList unnamedControls(QWidget* window)
{
    static const QList<QAccessible::Role> controls = {
        QAccessible::EditableText, QAccessible::ComboBox, QAccessible::CheckBox,
        QAccessible::PushButton,   QAccessible::SpinBox,  QAccessible::Table,
        QAccessible::ButtonMenu,   QAccessible::MenuItem};
    QStringList unnamed;
    walk(QAccessible::queryAccessibleInterface(window), [&](QAccessibleInterface* node) {
        if (controls.contains(node->role()) && nameOf(node).isEmpty() && node->object() &&
            node->object()->isWidgetType() && static_cast<QWidget*>(node->object())->isVisible())
            unnamed << node->object()->objectName() + u'/' +
                           QString::fromLatin1(node->object()->metaObject()->className());
    });
    return unnamed;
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
        QVERIFY2(unnamedControls(&form).isEmpty(), qPrintable(unnamedControls(&form).join(u' ')));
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
        QVERIFY2(unnamedControls(&s).isEmpty(), qPrintable(unnamedControls(&s).join(u' ')));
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
