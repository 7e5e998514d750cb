#include "tests/faults/SaleKillWorker.h"

#include "app/LoginDialog.h"
#include "core/Decimal.h"
#include "core/ProgramPaths.h"
#include "data/DataModules.h"
#include "data/ShopData.h"
#include "db/Error.h"
#include "sale/PaymentDialog.h"
#include "sale/SaleScreen.h"
#include "ui/NumberEdit.h"
#include "ui/PromptHandler.h"
#include "ui/Prompts.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QThread>
#include <memory>
#include <random>
#include <unistd.h>

namespace {

// One whole line in one write: a kill lands before or after it, never
// inside a buffer that would be lost with the process.
void event(const QString& text)
{
    const QByteArray line = (text + u'\n').toUtf8();
    qsizetype done = 0;
    while (done < line.size()) {
        const ssize_t n = ::write(STDOUT_FILENO, line.constData() + done,
                                  static_cast<size_t>(line.size() - done));
        if (n <= 0)
            return;
        done += n;
    }
}

// A till has no one to answer its message boxes here: each is reported and
// answered No, and the test counts it as a fault.
class ReportingPrompts : public ui::PromptHandler
{
public:
    ReportingPrompts() : m_previous(ui::Prompts::setHandler(this)) {}
    ~ReportingPrompts() override { ui::Prompts::setHandler(m_previous); }
    ReportingPrompts(const ReportingPrompts&) = delete;
    ReportingPrompts& operator=(const ReportingPrompts&) = delete;

    void message(QWidget*, const ui::Prompt& prompt) override { report(prompt); }
    bool question(QWidget*, const ui::Prompt& prompt) override
    {
        report(prompt);
        return false;
    }
    QString fileName(QWidget*, const ui::Prompt& prompt, QString*) override
    {
        report(prompt);
        return {};
    }

private:
    static void report(const ui::Prompt& prompt)
    {
        event(QStringLiteral("prompt ") + prompt.title + QStringLiteral(": ") +
              QString(prompt.text).replace(u'\n', u' '));
    }

    ui::PromptHandler* m_previous;
};

// A short pause with the event loop running, as a till waits between
// customers.
void pause(std::mt19937_64& rng)
{
    event(QStringLiteral("idle"));
    QElapsedTimer t;
    t.start();
    const int ms = static_cast<int>(rng() % 40);
    while (t.elapsed() < ms) {
        QCoreApplication::processEvents();
        QThread::msleep(1);
    }
}

int sell(sale::SaleScreen& screen, const QStringList& barcodes, std::mt19937_64& rng)
{
    data::ShopData& shop = data::shop();
    for (;;) {
        const int lines = 1 + static_cast<int>(rng() % 4);
        for (int i = 0; i < lines; ++i) {
            if (rng() % 4 == 0)
                pause(rng);
            const QString barcode = barcodes.at(static_cast<qsizetype>(rng() % barcodes.size()));
            const int quantity = rng() % 3 == 0 ? 2 + static_cast<int>(rng() % 3) : 1;
            screen.quantityBox->setValue(QVariant::fromValue(core::Decimal::fromInt(quantity)));
            event(QStringLiteral("scan ") + barcode);
            screen.scanBox->setText(barcode);
            screen.scan();
            // The scan clears the box once the line is posted and committed.
            if (!screen.scanBox->text().isEmpty()) {
                event(QStringLiteral("error the scan of %1 added no line").arg(barcode));
                return 4;
            }
            db::Dataset& basket = screen.basket;
            event(QStringLiteral("shown %1 %2 %3 %4")
                      .arg(basket.field(QStringLiteral("ID")).asString(),
                           basket.field(QStringLiteral("STOK_ID")).asString(),
                           basket.field(QStringLiteral("MIKTAR")).asDecimal().toString(),
                           basket.field(QStringLiteral("TUTAR")).asDecimal().toString()));
            QCoreApplication::processEvents();
        }
        if (rng() % 4 == 0)
            pause(rng);

        event(QStringLiteral("booking ") + screen.receiptNumberLabel->text());
        // "SATIŞI BİTİR" and the dialog's "Tamam", without the modal loop.
        std::unique_ptr<sale::PaymentDialog> dialog(sale::PaymentDialog::create(screen, &screen));
        dialog->show();
        dialog->complete();
        dialog.reset();
        // The screen has moved on; the settings row holds the number booked.
        event(QStringLiteral("booked ") + shop.settings.field(QStringLiteral("FIS_NO")).asString());
        QCoreApplication::processEvents();
    }
}

} // namespace

QStringList SaleKillWorker::arguments(const QString& root, const QString& user,
                                      const QString& password, const QStringList& barcodes,
                                      quint64 seed)
{
    return {QString::fromLatin1(Argument), root, user, password, barcodes.join(u','),
            QString::number(seed)};
}

int SaleKillWorker::run(const QStringList& arguments)
{
    const qsizetype at = arguments.indexOf(QString::fromLatin1(Argument));
    if (at < 0 || arguments.size() < at + 6) {
        event(QStringLiteral("error bad worker arguments"));
        return 2;
    }
    const QString root = arguments.at(at + 1);
    const QString user = arguments.at(at + 2);
    const QString password = arguments.at(at + 3);
    const QStringList barcodes = arguments.at(at + 4).split(u',', Qt::SkipEmptyParts);
    std::mt19937_64 rng(arguments.at(at + 5).toULongLong());
    if (barcodes.isEmpty()) {
        event(QStringLiteral("error no barcodes"));
        return 2;
    }

    ReportingPrompts prompts;
    core::ProgramPaths::setProgramDir(root);
    data::DataModules modules;
    try {
        // The login as the cashier does it: the window reads the database
        // settings and opens the company database when it is shown, and
        // "Tamam" opens the shop's database and the sale screen.
        app::LoginDialog login;
        login.show();
        login.companyBox->setEditText(QStringLiteral("01"));
        login.userBox->setText(user);
        login.passwordBox->setText(password);
        login.login();
        std::unique_ptr<QWidget> form(login.takeMainForm());
        auto* screen = qobject_cast<sale::SaleScreen*>(form.get());
        if (!screen) {
            event(QStringLiteral("error the login opened no sale screen"));
            return 3;
        }
        QCoreApplication::processEvents();
        event(QStringLiteral("ready ") + screen->receiptNumberLabel->text());
        return sell(*screen, barcodes, rng);
    } catch (const db::Error& e) {
        event(QStringLiteral("error ") + e.fullText().replace(u'\n', u' '));
    } catch (const std::exception& e) {
        event(QStringLiteral("error ") + QString::fromUtf8(e.what()).replace(u'\n', u' '));
    }
    return 5;
}
