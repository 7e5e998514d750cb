/*
 * Parses report expressions into a tree of Expression::Node and evaluates that tree against a
 * Context. A recursive-descent Parser builds nodes by precedence: OR, AND, NOT, comparison,
 * additive, multiplicative, unary, primary. It throws ParseError with a message and a character
 * position, and Expression::parse catches this and reports it through its out-parameters. Depth is
 * limited in two ways: Nested counts the open levels of recursion against MaxNesting, and
 * counted() limits each node's tree height to MaxLevels. Evaluation passes fields, variables,
 * builtins and aggregates to the Context, computes calls and operators through Values, and
 * short-circuits AND and OR.
 */
#include "report/Expression.h"

#include "core/DisplayText.h"
#include "report/EvalError.h"
#include "report/Values.h"

#include <QHash>
#include <QLocale>
#include <algorithm>

namespace report {

namespace {

using Node = Expression::Node;
using NodePtr = std::unique_ptr<Node>;

// Thrown only inside Parser and caught by Expression::parse; pos is the character offset in the
// expression text that the message refers to.
struct ParseError
{
    QString message;
    int pos;
};

// code holds an Expression::Aggregate value when aggregate is true and an Expression::Function
// value otherwise. For aggregates, maxArgs counts the optional trailing band name.
struct FunctionInfo
{
    bool aggregate;
    int code;
    int minArgs;
    int maxArgs;
};

// Keys are upper case and lookups use the upper-cased identifier, so function names ignore case.
// The static table is built once, on first use.
const QHash<QString, FunctionInfo>& functions()
{
    using F = Expression::Function;
    using A = Expression::Aggregate;
    static const QHash<QString, FunctionInfo> table = {
        {QStringLiteral("IIF"), {false, int(F::Iif), 3, 3}},
        {QStringLiteral("ISNULL"), {false, int(F::IsNull), 1, 1}},
        {QStringLiteral("FORMAT"), {false, int(F::Format), 2, 2}},
        {QStringLiteral("ROUND"), {false, int(F::Round), 1, 2}},
        {QStringLiteral("ABS"), {false, int(F::Abs), 1, 1}},
        {QStringLiteral("UPPER"), {false, int(F::Upper), 1, 1}},
        {QStringLiteral("LOWER"), {false, int(F::Lower), 1, 1}},
        {QStringLiteral("TRIM"), {false, int(F::Trim), 1, 1}},
        {QStringLiteral("LEN"), {false, int(F::Len), 1, 1}},
        {QStringLiteral("SUBSTR"), {false, int(F::Substr), 2, 3}},
        {QStringLiteral("SUM"), {true, int(A::Sum), 1, 2}},
        {QStringLiteral("COUNT"), {true, int(A::Count), 0, 2}},
        {QStringLiteral("MIN"), {true, int(A::Min), 1, 2}},
        {QStringLiteral("MAX"), {true, int(A::Max), 1, 2}},
        {QStringLiteral("AVG"), {true, int(A::Avg), 1, 2}},
        {QStringLiteral("RUNSUM"), {true, int(A::RunSum), 1, 2}},
        {QStringLiteral("GROUPRUNSUM"), {true, int(A::GroupRunSum), 1, 2}},
    };
    return table;
}

// Builtins may be written bare or with empty parentheses; parseCall handles the second form.
const QHash<QString, Expression::Builtin>& builtins()
{
    using B = Expression::Builtin;
    static const QHash<QString, B> table = {
        {QStringLiteral("PAGE"), B::Page}, {QStringLiteral("TOTALPAGES"), B::TotalPages},
        {QStringLiteral("LINE"), B::Line}, {QStringLiteral("DATE"), B::Date},
        {QStringLiteral("TIME"), B::Time}, {QStringLiteral("NOW"), B::Now},
    };
    return table;
}

bool isIdentStart(QChar c)
{
    // QChar::isLetter also accepts non-ASCII letters, so names may contain Turkish letters. A
    // digit cannot start a name because digits are read as numbers first.
    return c.isLetter() || c == u'_';
}

bool isIdentPart(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

class Parser
{
public:
    explicit Parser(const QString& text) : m_text(text) {}

    NodePtr parseAll()
    {
        // Anything other than spaces that is left after the top-level expression is an error; "1
        // 2" fails at the '2'.
        NodePtr n = parseOr();
        skipSpace();
        if (m_pos < m_text.size())
            fail(QStringLiteral("beklenmeyen '%1'").arg(m_text[m_pos]));
        return n;
    }

private:
    // Without an explicit position, the error points at the current read position.
    [[noreturn]] void fail(const QString& message) { throw ParseError{message, int(m_pos)}; }
    [[noreturn]] void fail(const QString& message, qsizetype pos)
    {
        throw ParseError{message, int(pos)};
    }

    void skipSpace()
    {
        while (m_pos < m_text.size() && m_text[m_pos].isSpace())
            ++m_pos;
    }

    bool peek(QStringView s)
    {
        // Skips spaces even when the match then fails, so a failed accept still moves m_pos past
        // whitespace. The match is case-sensitive.
        skipSpace();
        return QStringView(m_text).mid(m_pos).startsWith(s);
    }

    bool accept(QStringView s)
    {
        if (!peek(s))
            return false;
        m_pos += s.size();
        return true;
    }

    // A keyword is a whole word: "AND" but not the start of "ANDREA".
    bool acceptKeyword(QStringView word)
    {
        skipSpace();
        const QStringView rest = QStringView(m_text).mid(m_pos);
        if (!rest.startsWith(word, Qt::CaseInsensitive))
            return false;
        // Rejects a match followed by a letter, digit or underscore, so "NOTE" is not read as NOT
        // and becomes a variable. "OR(" or "OR " still match.
        if (rest.size() > word.size() && isIdentPart(rest[word.size()]))
            return false;
        m_pos += word.size();
        return true;
    }

    void expect(QStringView s)
    {
        if (!accept(s))
            fail(QStringLiteral("'%1' bekleniyor").arg(s.toString()));
    }

    NodePtr make(Node::Kind kind, qsizetype pos)
    {
        auto n = std::make_unique<Node>();
        n->kind = kind;
        // The stored position is where counted() and the aggregate checks report their errors.
        n->pos = int(pos);
        return n;
    }

    // One more level of nesting for as long as it lives; refused past
    // MaxNesting at the place where the level opens.
    class Nested
    {
    public:
        Nested(Parser& parser, qsizetype at) : m_parser(parser)
        {
            // Checked before the increment: once MaxNesting levels are open, the next opening
            // fails at its own place. When the constructor throws, the destructor does not run, so
            // the counter stays balanced.
            if (m_parser.m_nesting == Expression::MaxNesting)
                m_parser.fail(QStringLiteral("ifade çok derin: en çok %1 düzey iç içe yazılabilir")
                                  .arg(Expression::MaxNesting),
                              at);
            ++m_parser.m_nesting;
        }
        ~Nested() { --m_parser.m_nesting; }
        Nested(const Nested&) = delete;
        Nested& operator=(const Nested&) = delete;

    private:
        Parser& m_parser;
    };

    // A node whose arguments are in place: its levels counted and refused
    // past MaxLevels at the node's own place (the operator of a chain).
    NodePtr counted(NodePtr n)
    {
        // levels is one more than the tallest child. A flat chain such as "a+b+c+..." grows one
        // level per operator even without parentheses, so this limit bounds the tree that
        // evaluateNode recurses into, while Nested bounds the parser's own recursion.
        int below = 0;
        for (const NodePtr& a : n->args)
            below = std::max(below, a->levels);
        n->levels = below + 1;
        if (n->levels > Expression::MaxLevels)
            fail(QStringLiteral("ifade çok uzun: en çok %1 işlem art arda yazılabilir")
                     .arg(Expression::MaxLevels),
                 n->pos);
        return n;
    }

    NodePtr binary(Expression::Op op, NodePtr a, NodePtr b, qsizetype pos)
    {
        NodePtr n = make(Node::Kind::Binary, pos);
        n->code = int(op);
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return counted(std::move(n));
    }

    // The loop makes the operator left-associative: "a OR b OR c" becomes (a OR b) OR c, and each
    // node sits at its own operator.
    NodePtr parseOr()
    {
        NodePtr left = parseAnd();
        for (;;) {
            skipSpace();
            // Taken after skipSpace so that an error position points at the operator rather than
            // at the spaces before it.
            const qsizetype at = m_pos;
            if (!acceptKeyword(u"OR"))
                return left;
            left = binary(Expression::Op::Or, std::move(left), parseAnd(), at);
        }
    }

    NodePtr parseAnd()
    {
        NodePtr left = parseNot();
        for (;;) {
            skipSpace();
            const qsizetype at = m_pos;
            if (!acceptKeyword(u"AND"))
                return left;
            left = binary(Expression::Op::And, std::move(left), parseNot(), at);
        }
    }

    // NOT binds more loosely than comparison, so "NOT a = b" is NOT (a = b). It recurses on
    // itself, so "NOT NOT x" nests two nodes.
    NodePtr parseNot()
    {
        skipSpace();
        const qsizetype at = m_pos;
        if (acceptKeyword(u"NOT")) {
            // Guards the self-recursion, which otherwise could go as deep as the input allows
            // before counted() runs.
            const Nested nested(*this, at);
            NodePtr n = make(Node::Kind::Unary, at);
            n->code = int(Expression::Op::Not);
            n->args.push_back(parseNot());
            return counted(std::move(n));
        }
        return parseComparison();
    }

    NodePtr parseComparison()
    {
        NodePtr left = parseAdditive();
        using O = Expression::Op;
        // Two-character operators come before their one-character prefixes; otherwise "<=" would
        // be read as "<" followed by a stray "=". Only one comparison is taken, so in "a < b < c"
        // the "< c" is left over and parseAll rejects it.
        static const std::pair<QStringView, O> ops[] = {
            {u"<>", O::Ne}, {u"!=", O::Ne}, {u"<=", O::Le}, {u">=", O::Ge},
            {u"=", O::Eq},  {u"<", O::Lt},  {u">", O::Gt}};
        skipSpace();
        const qsizetype at = m_pos;
        for (const auto& [text, op] : ops) {
            if (accept(text))
                return binary(op, std::move(left), parseAdditive(), at);
        }
        return left;
    }

    NodePtr parseAdditive()
    {
        // Left-associative: "10 - 3 - 2" becomes (10 - 3) - 2, which is 5.
        NodePtr left = parseMultiplicative();
        for (;;) {
            skipSpace();
            const qsizetype at = m_pos;
            if (accept(u"+"))
                left = binary(Expression::Op::Add, std::move(left), parseMultiplicative(), at);
            else if (accept(u"-"))
                left = binary(Expression::Op::Sub, std::move(left), parseMultiplicative(), at);
            else
                return left;
        }
    }

    NodePtr parseMultiplicative()
    {
        NodePtr left = parseUnary();
        for (;;) {
            skipSpace();
            const qsizetype at = m_pos;
            if (accept(u"*"))
                left = binary(Expression::Op::Mul, std::move(left), parseUnary(), at);
            else if (accept(u"/"))
                left = binary(Expression::Op::Div, std::move(left), parseUnary(), at);
            else
                return left;
        }
    }

    NodePtr parseUnary()
    {
        skipSpace();
        const qsizetype at = m_pos;
        // Unary minus is parsed below multiplication, so "-2*3" is (-2)*3. Number literals never
        // carry a sign; a sign always becomes this node.
        if (accept(u"-")) {
            const Nested nested(*this, at);
            NodePtr n = make(Node::Kind::Unary, at);
            n->code = int(Expression::Op::Neg);
            n->args.push_back(parseUnary());
            return counted(std::move(n));
        }
        // Unary plus makes no node but still opens a nesting level, so a long run of '+' cannot
        // recurse without limit.
        if (accept(u"+")) {
            const Nested nested(*this, at);
            return parseUnary();
        }
        return parsePrimary();
    }

    QString identifier()
    {
        // Callers have already checked that the first character can start a name; reading stops at
        // the first character that cannot belong to one.
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && isIdentPart(m_text[m_pos]))
            ++m_pos;
        return m_text.mid(start, m_pos - start);
    }

    // A doubled quote inside stands for one quote character: 'it''s' gives it's. Errors point at
    // the opening quote, and on success m_pos ends just after the closing quote.
    QString quoted(QChar quote)
    {
        const qsizetype start = m_pos;
        ++m_pos;
        QString out;
        for (;;) {
            if (m_pos >= m_text.size())
                fail(quote == u'\'' ? QStringLiteral("kapanmamış metin")
                                    : QStringLiteral("kapanmamış alan adı"),
                     start);
            const QChar c = m_text[m_pos++];
            if (c == quote) {
                if (m_pos < m_text.size() && m_text[m_pos] == quote) {
                    out += quote;
                    ++m_pos;
                    continue;
                }
                return out;
            }
            out += c;
        }
    }

    NodePtr parseNumber()
    {
        const qsizetype start = m_pos;
        while (m_pos < m_text.size() && m_text[m_pos].isDigit())
            ++m_pos;
        bool fraction = false;
        // A dot counts only when a digit follows it, so in "3." the dot is left unread and later
        // rejected.
        if (m_pos + 1 < m_text.size() && m_text[m_pos] == u'.' && m_text[m_pos + 1].isDigit()) {
            fraction = true;
            ++m_pos;
            while (m_pos < m_text.size() && m_text[m_pos].isDigit())
                ++m_pos;
        }
        const QString digits = m_text.mid(start, m_pos - start);
        NodePtr n = make(Node::Kind::Literal, start);
        bool ok = false;
        // toLongLong clears ok on overflow, so a long whole number falls through to Decimal.
        const qlonglong whole = fraction ? 0 : digits.toLongLong(&ok);
        // "12" becomes a qlonglong 12. "12.50" and whole numbers too large for qlonglong go
        // through core::Decimal, and a text that Decimal cannot hold either fails as "too big".
        if (!fraction && ok) {
            n->value = QVariant::fromValue(whole);
            return n;
        }
        const auto d = core::Decimal::parse(digits);
        if (!d)
            fail(QStringLiteral("sayı çok büyük"), start);
        n->value = Values::fromDecimal(*d);
        return n;
    }

    NodePtr parsePrimary()
    {
        skipSpace();
        const qsizetype at = m_pos;
        if (m_pos >= m_text.size())
            fail(QStringLiteral("ifade bekleniyor"));
        const QChar c = m_text[m_pos];
        if (c == u'(') {
            const Nested nested(*this, at);
            ++m_pos;
            NodePtr n = parseOr();
            expect(u")");
            return n;
        }
        if (c.isDigit())
            return parseNumber();
        if (c == u'\'') {
            NodePtr n = make(Node::Kind::Literal, at);
            n->value = quoted(u'\'');
            return n;
        }
        // Double quotes are kept for column names after a dot, so a double-quoted string here gets
        // its own message.
        if (c == u'"')
            fail(QStringLiteral("metinler tek tırnakla yazılır"));
        if (!isIdentStart(c))
            fail(QStringLiteral("beklenmeyen '%1'").arg(c));

        const QString name = identifier();
        const QString upper = name.toUpper();
        // "name.column" makes a Field. accept skips spaces before the dot and skipSpace skips
        // spaces after it. The column may be a bare name or a double-quoted text for names that
        // are not identifiers.
        if (accept(u".")) {
            NodePtr n = make(Node::Kind::Field, at);
            n->name = name;
            skipSpace();
            if (m_pos < m_text.size() && m_text[m_pos] == u'"')
                n->column = quoted(u'"');
            else if (m_pos < m_text.size() && isIdentStart(m_text[m_pos]))
                n->column = identifier();
            else
                fail(QStringLiteral("alan adı bekleniyor"));
            // Catches an empty quoted column, "".
            if (n->column.isEmpty())
                fail(QStringLiteral("alan adı bekleniyor"));
            return n;
        }
        // A parenthesis makes a call; this is checked before TRUE, FALSE and NULL, so "TRUE()" is
        // reported as an unknown function.
        if (peek(u"("))
            return parseCall(name, upper, at);
        // Upper-cased first, so true, True and TRUE all match.
        if (upper == u"TRUE" || upper == u"FALSE") {
            NodePtr n = make(Node::Kind::Literal, at);
            n->value = upper == u"TRUE";
            return n;
        }
        // NULL is a Literal that is given no value, so it evaluates to Node's default value.
        if (upper == u"NULL")
            return make(Node::Kind::Literal, at);
        const auto b = builtins().constFind(upper);
        if (b != builtins().constEnd()) {
            NodePtr n = make(Node::Kind::Builtin, at);
            n->name = name;
            n->code = int(*b);
            return n;
        }
        // Any other name becomes a Variable that the Context resolves at evaluation time; an
        // unknown name is not a parse error.
        NodePtr n = make(Node::Kind::Variable, at);
        n->name = name;
        return n;
    }

    NodePtr parseCall(const QString& name, const QString& upper, qsizetype at)
    {
        const auto it = functions().constFind(upper);
        if (it == functions().constEnd()) {
            // DATE() and friends may be written with parentheses too.
            const auto b = builtins().constFind(upper);
            if (b != builtins().constEnd()) {
                expect(u"(");
                expect(u")");
                NodePtr n = make(Node::Kind::Builtin, at);
                n->name = name;
                n->code = int(*b);
                return n;
            }
            fail(QStringLiteral("bilinmeyen işlev '%1'").arg(name), at);
        }
        const FunctionInfo info = *it;
        // parsePrimary's peek has already seen the parenthesis, so this expect cannot fail here.
        expect(u"(");
        NodePtr n = make(info.aggregate ? Node::Kind::Aggregate : Node::Kind::Call, at);
        n->name = name;
        n->code = info.code;
        // Empty parentheses give zero arguments, which only COUNT accepts (minArgs 0).
        if (!accept(u")")) {
            // One nesting level covers the whole argument list, not one level per argument.
            const Nested nested(*this, at);
            do {
                n->args.push_back(parseOr());
            } while (accept(u","));
            expect(u")");
        }
        const int count = int(n->args.size());
        // ROUND(x) and ROUND(x, 2) pass and ROUND(x, 2, 3) fails. When min and max are equal, the
        // message gives a single count.
        if (count < info.minArgs || count > info.maxArgs) {
            fail(info.minArgs == info.maxArgs
                     ? QStringLiteral("'%1' %2 bağımsız değişken ister").arg(name).arg(info.minArgs)
                     : QStringLiteral("'%1' %2 ile %3 arası bağımsız değişken ister")
                           .arg(name)
                           .arg(info.minArgs)
                           .arg(info.maxArgs),
                 at);
        }
        // A band is named only when there are two arguments; with one argument, as in COUNT(x),
        // that argument is always the value.
        if (info.aggregate) {
            // The last of two arguments names the data band the aggregate
            // runs over.
            if (count == 2) {
                Node* band = n->args[1].get();
                if (band->kind != Node::Kind::Variable)
                    fail(QStringLiteral("ikinci bağımsız değişken bir veri bandının adı olmalı"),
                         band->pos);
                n->band = band->name;
                // The band node is removed, so args holds only the value, and the band name does
                // not count toward levels, which counted() works out later.
                n->args.pop_back();
            }
            // Rejects any aggregate inside another aggregate's argument, such as SUM(MAX(x)). Each
            // argument's height is already within MaxLevels, which bounds this walk.
            bool nested = false;
            for (auto& a : n->args) {
                std::function<void(const Node&)> walk = [&](const Node& x) {
                    if (x.kind == Node::Kind::Aggregate)
                        nested = true;
                    for (const auto& c : x.args)
                        walk(*c);
                };
                walk(*a);
            }
            if (nested)
                fail(QStringLiteral("toplam işlevleri iç içe yazılamaz"), at);
        }
        return counted(std::move(n));
    }

    // A reference: the text must outlive the Parser. parse passes the Expression's own m_text, and
    // the finished nodes hold copies of names, not views into the text.
    const QString& m_text;
    qsizetype m_pos = 0;
    int m_nesting = 0;
};

QVariant callFunction(const Node& n, Expression::Context& ctx)
{
    using F = Expression::Function;
    // Each arg() call evaluates again, and only when called, so IIF evaluates just the branch it
    // returns.
    auto arg = [&](int i) { return Expression::evaluateNode(*n.args[size_t(i)], ctx); };
    // Turkish case rules map "i" to "İ" and "I" to "ı" in UPPER and LOWER.
    static const QLocale turkish(QLocale::Turkish, QLocale::Turkey);
    switch (F(n.code)) {
    case F::Iif:
        return Values::truthy(arg(0)) ? arg(1) : arg(2);
    case F::IsNull:
        return Values::isNull(arg(0));
    case F::Format:
        return Values::formatted(arg(0), core::displayText(arg(1)));
    case F::Round: {
        const QVariant v = arg(0);
        // A null value gives null before the number of places is checked.
        if (Values::isNull(v))
            return {};
        const qint64 places = n.args.size() > 1 ? arg(1).toLongLong() : 0;
        if (places < 0 || places > 9)
            throw EvalError(QStringLiteral("ROUND: basamak sayısı 0 ile 9 arası olmalı"));
        // Failures from Decimal conversion or rescaling become a user-facing EvalError, while an
        // EvalError raised inside is passed on unchanged.
        try {
            return Values::fromDecimal(Values::toDecimal(v).rescaled(int(places)));
        } catch (const EvalError&) {
            throw;
        } catch (const std::exception&) {
            throw EvalError(QStringLiteral("Sayı taştı (ROUND)"));
        }
    }
    case F::Abs: {
        const QVariant v = arg(0);
        // Compares against integer zero; values that are not below zero are returned as they are.
        return Values::compare(v, QVariant::fromValue<qlonglong>(0)) < 0 ? Values::negate(v) : v;
    }
    case F::Upper:
        return turkish.toUpper(core::displayText(arg(0)));
    case F::Lower:
        return turkish.toLower(core::displayText(arg(0)));
    case F::Trim:
        return core::displayText(arg(0)).trimmed();
    case F::Len:
        // Counts the UTF-16 code units of the display text, as QString::size does.
        return QVariant::fromValue<qlonglong>(core::displayText(arg(0)).size());
    case F::Substr: {
        const QString s = core::displayText(arg(0));
        const qint64 start = arg(1).toLongLong();
        const qint64 length = n.args.size() > 2 ? arg(2).toLongLong() : s.size();
        // Positions start at 1: SUBSTR('ABCDE', 2, 3) gives mid(1, 3), which is "BCD". A start
        // past the end gives an empty text through mid. Without a length, the rest of the text is
        // taken.
        if (start < 1 || length < 0)
            return QString();
        return s.mid(qsizetype(start - 1), qsizetype(length));
    }
    }
    // Reached only for a function code that the switch does not handle.
    return {};
}

} // namespace

Expression::Expression() = default;
Expression::~Expression() = default;
Expression::Expression(Expression&&) noexcept = default;
Expression& Expression::operator=(Expression&&) noexcept = default;

// Never lets a ParseError escape. On success the error is cleared and the position is -1. Blank
// text gives an Expression with no root, which evaluates to null and reports no error.
Expression Expression::parse(const QString& text, QString* error, int* errorPos)
{
    Expression e;
    // Assigned before the Parser is made, because the Parser keeps a reference to this very
    // string.
    e.m_text = text;
    if (error)
        error->clear();
    if (errorPos)
        *errorPos = -1;
    if (text.trimmed().isEmpty())
        return e;
    try {
        Parser p(e.m_text);
        e.m_root = p.parseAll();
    } catch (const ParseError& pe) {
        if (error)
            *error = pe.message;
        if (errorPos)
            *errorPos = pe.pos;
        // A failed parse leaves no root, so evaluate returns null while the text is still kept.
        e.m_root.reset();
    }
    return e;
}

QVariant Expression::evaluate(Context& context) const
{
    if (!m_root)
        return {};
    return evaluateNode(*m_root, context);
}

QVariant Expression::evaluateNode(const Node& n, Context& ctx)
{
    // The recursion depth here is bounded by the MaxLevels height enforced during parsing.
    switch (n.kind) {
    case Node::Kind::Literal:
        return n.value;
    case Node::Kind::Field:
        return ctx.field(n);
    case Node::Kind::Variable:
        return ctx.variable(n);
    case Node::Kind::Builtin:
        return ctx.builtin(Builtin(n.code));
    case Node::Kind::Aggregate:
        return ctx.aggregate(n);
    case Node::Kind::Call:
        return callFunction(n, ctx);
    case Node::Kind::Unary: {
        const QVariant v = evaluateNode(*n.args[0], ctx);
        return Op(n.code) == Op::Not ? QVariant(!Values::truthy(v)) : Values::negate(v);
    }
    case Node::Kind::Binary: {
        const Op op = Op(n.code);
        const QVariant a = evaluateNode(*n.args[0], ctx);
        // Short-circuit: the right side is not evaluated, and the result is always a bool whatever
        // the operand types are.
        if (op == Op::And && !Values::truthy(a))
            return false;
        if (op == Op::Or && Values::truthy(a))
            return true;
        const QVariant b = evaluateNode(*n.args[1], ctx);
        switch (op) {
        case Op::Add:
            return Values::add(a, b);
        case Op::Sub:
            return Values::subtract(a, b);
        case Op::Mul:
            return Values::multiply(a, b);
        case Op::Div:
            return Values::divide(a, b);
        case Op::Eq:
            return Values::compare(a, b) == 0;
        case Op::Ne:
            return Values::compare(a, b) != 0;
        case Op::Lt:
            return Values::compare(a, b) < 0;
        case Op::Gt:
            return Values::compare(a, b) > 0;
        case Op::Le:
            return Values::compare(a, b) <= 0;
        case Op::Ge:
            return Values::compare(a, b) >= 0;
        case Op::And:
        case Op::Or:
            // Reached only when the left side did not decide, so the result is the truthiness of
            // the right side.
            return Values::truthy(b);
        case Op::Neg:
        case Op::Not:
            break;
        }
        return {};
    }
    }
    return {};
}

void Expression::visit(const std::function<void(Node&)>& f)
{
    // Pre-order: each node is passed to f before its children. With no root, f is never called.
    std::function<void(Node&)> walk = [&](Node& n) {
        f(n);
        for (auto& c : n.args)
            walk(*c);
    };
    if (m_root)
        walk(*m_root);
}

void Expression::visit(const std::function<void(const Node&)>& f) const
{
    std::function<void(const Node&)> walk = [&](const Node& n) {
        f(n);
        for (const auto& c : n.args)
            walk(*c);
    };
    if (m_root)
        walk(*m_root);
}

bool Expression::uses(Builtin which) const
{
    bool found = false;
    // Walks the whole tree without stopping early, even after a match is found.
    visit([&](const Node& n) {
        if (n.kind == Node::Kind::Builtin && Builtin(n.code) == which)
            found = true;
    });
    return found;
}

bool Expression::hasAggregate() const
{
    bool found = false;
    // Same full walk as uses(); true when any node in the tree is an aggregate.
    visit([&](const Node& n) {
        if (n.kind == Node::Kind::Aggregate)
            found = true;
    });
    return found;
}

} // namespace report
