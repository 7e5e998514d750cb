#pragma once

#include <QString>
#include <QVariant>
#include <functional>
#include <memory>
#include <vector>

namespace report {

// One expression of a report definition, parsed into a tree.
//
// Syntax (names of functions, built-ins and keywords ignore letter case):
//   Fr_Rapor.STOK_ADI        a column of a report dataset; Fr_R1."BIR AD"
//                            for a column name that is not an identifier
//   Ilk_Tarih                any other bare name is a variable
//   PAGE TOTALPAGES LINE DATE TIME NOW   page number, page count, the row's
//                            number in its data band, date and time of the
//                            preparation
//   12  3.50  'metin'  TRUE FALSE NULL   ('' inside a text is one quote)
//   + - * /                  '+' joins when either side is a text
//   = <> < > <= >=  AND OR NOT  ( )
//   IIF(c, a, b) ISNULL(x) FORMAT(x, '#,##0.00') ROUND(x [, n]) ABS(x)
//   UPPER(s) LOWER(s) TRIM(s) LEN(s) SUBSTR(s, start [, length])
//   SUM(x [, Band]) COUNT([x [, Band]]) MIN MAX AVG RUNSUM GROUPRUNSUM
//                            aggregates over the rows of a data band
class Expression
{
public:
    // A definition is a file that a user may edit or receive, so an
    // expression is refused before it can exhaust the stack: the parser
    // descends once per parenthesis, function call, NOT or sign, and the
    // evaluation (and every walk over the tree) once per level of the tree,
    // which a long chain such as 1+1+1+... makes as deep as it is long.
    static constexpr int MaxNesting = 200;
    static constexpr int MaxLevels = 500;

    enum class Builtin
    {
        Page,
        TotalPages,
        Line,
        Date,
        Time,
        Now
    };
    enum class Aggregate
    {
        Sum,
        Count,
        Min,
        Max,
        Avg,
        RunSum,
        GroupRunSum
    };
    enum class Function
    {
        Iif,
        IsNull,
        Format,
        Round,
        Abs,
        Upper,
        Lower,
        Trim,
        Len,
        Substr
    };
    enum class Op
    {
        Add,
        Sub,
        Mul,
        Div,
        Eq,
        Ne,
        Lt,
        Gt,
        Le,
        Ge,
        And,
        Or,
        Neg,
        Not
    };

    struct Node
    {
        enum class Kind
        {
            Literal,
            Field,
            Variable,
            Builtin,
            Unary,
            Binary,
            Call,
            Aggregate
        };
        Kind kind = Kind::Literal;
        int pos = 0;    // offset of the node's first character in the source
        int levels = 1; // levels of the tree from this node down; 1 for a leaf
        QVariant value;
        QString name;   // dataset, variable or function as written
        QString column; // Field
        QString band;   // Aggregate: the band named as its last argument
        int code = 0;   // Op, Builtin, Function or Aggregate
        std::vector<std::unique_ptr<Node>> args;

        // Set by whoever binds the expression to data.
        int source = -1;
        int columnIndex = -1;
        int slot = -1;
    };

    // What the evaluation asks of its surroundings.
    class Context
    {
    public:
        virtual ~Context() = default;
        virtual QVariant field(const Node& node) = 0;
        virtual QVariant variable(const Node& node) = 0;
        virtual QVariant builtin(Builtin which) = 0;
        virtual QVariant aggregate(const Node& node) = 0;
    };

    Expression();
    ~Expression();
    Expression(Expression&&) noexcept;
    Expression& operator=(Expression&&) noexcept;

    // An empty or blank text gives an empty expression (no error).
    static Expression parse(const QString& text, QString* error = nullptr, int* errorPos = nullptr);

    bool isEmpty() const { return !m_root; }
    const QString& text() const { return m_text; }
    Node* root() { return m_root.get(); }
    const Node* root() const { return m_root.get(); }

    // Throws EvalError. An empty expression gives null.
    QVariant evaluate(Context& context) const;
    static QVariant evaluateNode(const Node& node, Context& context);

    void visit(const std::function<void(Node&)>& f);
    void visit(const std::function<void(const Node&)>& f) const;
    bool uses(Builtin which) const;
    bool hasAggregate() const;

private:
    QString m_text;
    std::unique_ptr<Node> m_root;
};

} // namespace report
