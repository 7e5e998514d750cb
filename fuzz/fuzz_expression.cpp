// The expression parser and evaluator of report definitions: any text must
// parse or be refused with a message and a place inside the text, and a
// parsed expression must evaluate or be refused with an error, never crash
// or hang, over data of every kind the sources deliver.
#include "core/Decimal.h"
#include "fuzz/FuzzTargets.h"
#include "fuzz/Require.h"
#include "report/EvalError.h"
#include "report/Expression.h"
#include "report/Values.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <array>

namespace fuzz {

namespace {

// Values of every kind, chosen by name so that one expression meets
// several kinds.
QVariant sample(const QString& name)
{
    const std::array<QVariant, 10> values = {
        QVariant(),
        QVariant(qlonglong(42)),
        report::Values::fromDecimal(*core::Decimal::parse(QStringLiteral("12.50"))),
        QVariant(1.5),
        QVariant(QStringLiteral("Şeker 1 kg")),
        QVariant(QDate(2026, 1, 31)),
        QVariant(QDateTime(QDate(2026, 2, 28), QTime(23, 59, 59))),
        QVariant(true),
        QVariant(QString()),
        report::Values::fromDecimal(*core::Decimal::parse(QStringLiteral("-0.001"))),
    };
    return values[static_cast<std::size_t>(qHash(name.toUpper(), 0) % values.size())];
}

class Context final : public report::Expression::Context
{
public:
    QVariant field(const report::Expression::Node& node) override
    {
        return sample(node.name + u'.' + node.column);
    }
    QVariant variable(const report::Expression::Node& node) override { return sample(node.name); }
    QVariant builtin(report::Expression::Builtin which) override
    {
        using B = report::Expression::Builtin;
        switch (which) {
        case B::Page:
            return 1;
        case B::TotalPages:
            return 3;
        case B::Line:
            return 7;
        case B::Date:
            return QDate(2026, 3, 1);
        case B::Time:
            return QTime(9, 30);
        case B::Now:
            return QDateTime(QDate(2026, 3, 1), QTime(9, 30));
        }
        return {};
    }
    QVariant aggregate(const report::Expression::Node& node) override
    {
        return sample(node.band + u'#' + QString::number(node.code));
    }
};

} // namespace

int reportExpression(const std::uint8_t* data, std::size_t size)
{
    const QString text =
        QString::fromUtf8(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QString error;
    int errorPos = -1;
    const report::Expression expression = report::Expression::parse(text, &error, &errorPos);
    if (!error.isEmpty()) {
        note(error);
        require(expression.isEmpty(), "a refused expression is empty");
        require(errorPos >= 0 && errorPos <= text.size(), "an error is placed inside the text");
        return 0;
    }
    if (expression.isEmpty())
        return 0;
    (void)expression.hasAggregate();
    Context context;
    try {
        (void)report::Values::formatted(expression.evaluate(context), QString());
    } catch (const report::EvalError& e) {
        note(e.message());
        require(!e.message().isEmpty(), "an evaluation error says why");
    }
    return 0;
}

} // namespace fuzz
