/*
 * Turns the text of a report expression into a tree of nodes and works out its value for a given
 * scope. The parser descends from the loosest operator to the tightest and throws
 * ReportSyntaxError at the first thing it cannot read, so evaluation starts from a complete tree.
 * Evaluation walks that tree recursively: fields read one row of their dataset, while Sum and
 * Count cover a range of rows and keep their results with the datasets. A dataset or column that
 * cannot be found gives null, or zero in an aggregate, and not an error.
 */
#include "ReportExpression.h"

#include "ReportData.h"
#include "ReportFormats.h"

namespace Kordane {

namespace {

// Not and Neg take one operand, the others two.
enum class Op { Add, Sub, Mul, Div, Eq, Ne, Lt, Gt, Le, Ge, And, Or, Not, Neg };

enum class Fn { Sum, Count, Iif, FormatFloat, FormatDateTime, Trim, UpperCase };

// Page, Pages and Line are copied from the scope as they stand, so whoever fills the scope decides
// what they print.
enum class Var { Date, Time, Now, Page, Pages, Line };

// Null is not numeric here; compare and arithmetic deal with it separately.
bool isNumeric(const Db::Value& v)
{
    return v.type() == Db::Type::Integer || v.type() == Db::Type::Decimal || v.type() == Db::Type::Double;
}

// Brings any value to Money, the common type of mixed arithmetic and comparisons. Text and null
// also end in the default branch and are left to toMoney.
Money money(const Db::Value& v)
{
    switch (v.type()) {
    case Db::Type::Integer:
        return Money::fromInt(v.toInt());
    case Db::Type::Double:
        return Money::fromDouble(v.toDouble());
    default:
        return v.toMoney();
    }
}

// Truth values are the integers 1 and 0, so they can be used in arithmetic: Sum(D.Total > 100)
// adds 1 for each row above 100 and so counts those rows.
Db::Value boolean(bool b)
{
    return Db::Value(b ? 1 : 0);
}

} // namespace

// One struct serves every kind, and kind decides which members mean something: literal for
// Literal, dataset and field for Field, dataset alone for Dataset, op for Unary and Binary, fn for
// Call. A node owns its operands in args, in the order they were written, so args[0] is the left
// side of a binary operator.
struct ReportExpression::Node {
    enum class Kind { Literal, Field, Dataset, Var, Unary, Binary, Call } kind = Kind::Literal;
    Db::Value literal;
    QString dataset;
    QString field;
    Var var = Var::Date;
    Op op = Op::Add;
    Fn fn = Fn::Sum;
    std::vector<std::unique_ptr<Node>> args;

    // Resolved on first use for one set of datasets and one set of columns.
    mutable const ReportDatasets* resolvedFor = nullptr;
    // These are caches written during a const evaluation, so two threads must not evaluate the
    // same expression at once. -1 means the name was not found, and that answer is remembered too.
    mutable int datasetIndex = -1;
    mutable const Db::Columns* columnsFor = nullptr;
    mutable int column = -1;

    // Looks the name up again only when the datasets object differs from the last one. The column
    // cache is dropped with it, since a column index from another set of datasets could point at a
    // different field.
    int datasetIn(const ReportDatasets* data) const
    {
        if (resolvedFor != data) {
            resolvedFor = data;
            datasetIndex = data ? data->indexOf(dataset) : -1;
            columnsFor = nullptr;
        }
        return datasetIndex;
    }

    // The first dataset the node names, for the rows an aggregate runs over.
    const Node* firstDatasetNode() const
    {
        // The search is depth first and left to right, so in Sum(A.Qty * B.Price) dataset A
        // supplies the rows.
        if (kind == Kind::Field || kind == Kind::Dataset)
            return this;
        for (const auto& a : args)
            if (const Node* n = a->firstDatasetNode())
                return n;
        return nullptr;
    }
};

namespace {

using Node = ReportExpression::Node;

// ---------------------------------------------------------------------------
// Parser

class Parser {
public:
    // The text is copied into the parser, and i_ is the position of the next unread character.
    explicit Parser(const QString& text) : s_(text) {}

    // An expression must use up the whole text: in "1 2" the first number parses, and the rest is
    // reported as unexpected.
    std::unique_ptr<Node> parseAll()
    {
        auto n = parseOr();
        skipSpace();
        if (i_ < s_.size())
            fail(QStringLiteral("texto inesperado em \"%1\"").arg(s_.mid(i_)));
        return n;
    }

private:
    // Marked noreturn because callers rely on it: parsePrimary ends in a call to it with no return
    // value after it.
    [[noreturn]] void fail(const QString& what) const
    {
        throw ReportSyntaxError(QStringLiteral("Expressão inválida [%1]: %2").arg(s_, what));
    }

    void skipSpace()
    {
        while (i_ < s_.size() && s_[i_].isSpace())
            ++i_;
    }

    // Skips spaces even when the token does not match, which is harmless to the grammar because
    // spaces between tokens have no meaning. It compares characters only, so "<" also matches the
    // start of "<=".
    bool peek(QLatin1StringView token)
    {
        skipSpace();
        return s_.mid(i_, token.size()) == token;
    }

    bool accept(QLatin1StringView token)
    {
        if (!peek(token))
            return false;
        i_ += token.size();
        return true;
    }

    // A keyword (and, or, not) as a whole word, without regard to case.
    bool acceptWord(QLatin1StringView word)
    {
        skipSpace();
        if (s_.mid(i_, word.size()).compare(word, Qt::CaseInsensitive) != 0)
            return false;
        // The character after the word decides: without this check "order" would be read as the
        // operator "or" followed by "der".
        const qsizetype after = i_ + word.size();
        if (after < s_.size() && (s_[after].isLetterOrNumber() || s_[after] == QLatin1Char('_')))
            return false;
        i_ = after;
        return true;
    }

    // Accepts a digit in first place as well; parsePrimary checks the first character itself
    // before it calls this for a name.
    QString identifier()
    {
        skipSpace();
        const qsizetype start = i_;
        while (i_ < s_.size() && (s_[i_].isLetterOrNumber() || s_[i_] == QLatin1Char('_')))
            ++i_;
        if (start == i_)
            fail(QStringLiteral("nome esperado"));
        return s_.mid(start, i_ - start);
    }

    static std::unique_ptr<Node> binary(Op op, std::unique_ptr<Node> a, std::unique_ptr<Node> b)
    {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Binary;
        n->op = op;
        n->args.push_back(std::move(a));
        n->args.push_back(std::move(b));
        return n;
    }

    static std::unique_ptr<Node> unary(Op op, std::unique_ptr<Node> a)
    {
        auto n = std::make_unique<Node>();
        n->kind = Node::Kind::Unary;
        n->op = op;
        n->args.push_back(std::move(a));
        return n;
    }

    // The loop makes operators of one level group to the left, each new node taking the tree so
    // far as its left operand. The levels below work the same way.
    std::unique_ptr<Node> parseOr()
    {
        auto n = parseAnd();
        while (acceptWord(QLatin1StringView("or")))
            n = binary(Op::Or, std::move(n), parseAnd());
        return n;
    }

    std::unique_ptr<Node> parseAnd()
    {
        auto n = parseNot();
        while (acceptWord(QLatin1StringView("and")))
            n = binary(Op::And, std::move(n), parseNot());
        return n;
    }

    // Not binds looser than a comparison, so "not A.X = 1" means not (A.X = 1). It calls itself,
    // so "not not x" is accepted.
    std::unique_ptr<Node> parseNot()
    {
        if (acceptWord(QLatin1StringView("not")))
            return unary(Op::Not, parseNot());
        return parseComparison();
    }

    // Takes at most one comparison. In "1 < 2 < 3" the second "<" is left unread and ends as a
    // syntax error; parentheses are needed to compare a result again.
    std::unique_ptr<Node> parseComparison()
    {
        auto n = parseAdditive();
        // The two-character operators must come first: with "<" ahead of "<=", the text "a <= b"
        // would match "<" and then fail on "=".
        static const std::pair<const char*, Op> ops[] = {{"<>", Op::Ne}, {"<=", Op::Le}, {">=", Op::Ge},
                                                         {"=", Op::Eq},  {"<", Op::Lt},  {">", Op::Gt}};
        for (const auto& [token, op] : ops)
            if (accept(QLatin1StringView(token)))
                return binary(op, std::move(n), parseAdditive());
        return n;
    }

    // Operands come from the tighter level, so 1 + 2 * 3 adds 1 to the product 6 and gives 7.
    // Grouping to the left makes 10 - 4 - 3 equal to (10 - 4) - 3 = 3.
    std::unique_ptr<Node> parseAdditive()
    {
        auto n = parseMultiplicative();
        for (;;) {
            if (accept(QLatin1StringView("+")))
                n = binary(Op::Add, std::move(n), parseMultiplicative());
            else if (accept(QLatin1StringView("-")))
                n = binary(Op::Sub, std::move(n), parseMultiplicative());
            else
                return n;
        }
    }

    std::unique_ptr<Node> parseMultiplicative()
    {
        auto n = parseUnary();
        for (;;) {
            if (accept(QLatin1StringView("*")))
                n = binary(Op::Mul, std::move(n), parseUnary());
            else if (accept(QLatin1StringView("/")))
                n = binary(Op::Div, std::move(n), parseUnary());
            else
                return n;
        }
    }

    // A sign belongs to the operand right after it: -2 * 3 is (-2) * 3, and 2 * -3 needs no
    // parentheses.
    std::unique_ptr<Node> parseUnary()
    {
        if (accept(QLatin1StringView("-")))
            return unary(Op::Neg, parseUnary());
        return parsePrimary();
    }

    std::unique_ptr<Node> parsePrimary()
    {
        skipSpace();
        if (i_ >= s_.size())
            fail(QStringLiteral("fim inesperado"));
        // Taken after the spaces are skipped, so it is the first character of the operand and
        // picks the branch below.
        const QChar c = s_[i_];
        auto n = std::make_unique<Node>();
        if (accept(QLatin1StringView("("))) {
            // Parentheses start again at the loosest level and leave no node of their own; the
            // shape of the tree already holds the grouping.
            n = parseOr();
            if (!accept(QLatin1StringView(")")))
                fail(QStringLiteral("falta \")\""));
            return n;
        }
        if (c == QLatin1Char('\'')) {
            QString text;
            ++i_;
            for (;;) {
                if (i_ >= s_.size())
                    fail(QStringLiteral("texto sem aspas de fechamento"));
                if (s_[i_] == QLatin1Char('\'')) {
                    // Two quotes in a row stand for one quote inside the text: 'a''b' gives a'b. A
                    // single quote ends the text.
                    if (i_ + 1 < s_.size() && s_[i_ + 1] == QLatin1Char('\'')) {
                        text += QLatin1Char('\'');
                        i_ += 2;
                        continue;
                    }
                    ++i_;
                    break;
                }
                text += s_[i_++];
            }
            n->literal = Db::Value(text);
            return n;
        }
        if (c.isDigit()) {
            const qsizetype start = i_;
            while (i_ < s_.size() && s_[i_].isDigit())
                ++i_;
            bool decimal = false;
            // The point is taken only with a digit after it, so "1.5" is one decimal number, while
            // in "1." the point stays unread and parsing fails on it.
            if (i_ + 1 < s_.size() && s_[i_] == QLatin1Char('.') && s_[i_ + 1].isDigit()) {
                decimal = true;
                ++i_;
                while (i_ < s_.size() && s_[i_].isDigit())
                    ++i_;
            }
            const QString digits = s_.mid(start, i_ - start);
            if (decimal) {
                // Decimals are read from their digits straight into Money, without passing through
                // a double and its rounding.
                const auto m = Money::fromDecimalString(digits.toStdString());
                if (!m)
                    fail(QStringLiteral("número inválido %1").arg(digits));
                n->literal = Db::Value(*m);
            } else {
                bool ok = false;
                // A whole number too large for 64 bits clears ok and becomes a syntax error rather
                // than a wrapped value.
                const qint64 v = digits.toLongLong(&ok);
                if (!ok)
                    fail(QStringLiteral("número inválido %1").arg(digits));
                n->literal = Db::Value(static_cast<long long>(v));
            }
            return n;
        }
        if (!(c.isLetter() || c == QLatin1Char('_')))
            fail(QStringLiteral("caractere inesperado '%1'").arg(c));

        // What follows the name decides its meaning: a point makes it a dataset, an opening
        // parenthesis a function, anything else a variable. So a dataset may be called Date, since
        // Date.X is settled before the variables are looked at.
        const QString name = identifier();
        if (accept(QLatin1StringView("."))) {
            n->kind = Node::Kind::Field;
            n->dataset = name;
            skipSpace();
            // Quotes allow field names with spaces or signs, as in D."Unit price". There is no
            // escape, so the name ends at the next double quote.
            if (i_ < s_.size() && s_[i_] == QLatin1Char('"')) {
                const qsizetype end = s_.indexOf(QLatin1Char('"'), i_ + 1);
                if (end < 0)
                    fail(QStringLiteral("campo sem aspas de fechamento"));
                n->field = s_.mid(i_ + 1, end - i_ - 1);
                i_ = end + 1;
            } else {
                n->field = identifier();
            }
            // Catches the empty quoted name; identifier already fails on an empty one.
            if (n->field.isEmpty())
                fail(QStringLiteral("campo sem nome"));
            return n;
        }
        if (accept(QLatin1StringView("("))) {
            n->kind = Node::Kind::Call;
            static const std::pair<const char*, Fn> fns[] = {
                {"sum", Fn::Sum},   {"count", Fn::Count},         {"iif", Fn::Iif},
                {"formatfloat", Fn::FormatFloat},                 {"formatdatetime", Fn::FormatDateTime},
                {"trim", Fn::Trim}, {"uppercase", Fn::UpperCase}};
            bool known = false;
            for (const auto& [fnName, fn] : fns)
                if (name.compare(QLatin1StringView(fnName), Qt::CaseInsensitive) == 0) {
                    n->fn = fn;
                    known = true;
                }
            if (!known)
                fail(QStringLiteral("função desconhecida %1").arg(name));
            // Count takes a bare dataset name, which parseOr would reject as an unknown name, so
            // its argument is read here as a Dataset node.
            if (n->fn == Fn::Count) {
                auto ds = std::make_unique<Node>();
                ds->kind = Node::Kind::Dataset;
                ds->dataset = identifier();
                n->args.push_back(std::move(ds));
            } else if (!peek(QLatin1StringView(")"))) {
                do {
                    n->args.push_back(parseOr());
                } while (accept(QLatin1StringView(",")));
            }
            if (!accept(QLatin1StringView(")")))
                fail(QStringLiteral("falta \")\" em %1").arg(name));
            // The evaluation indexes args without checking their number, so the exact count must
            // be enforced here. "Trim()" arrives with no arguments and is refused at this point.
            const size_t want = n->fn == Fn::Iif ? 3 : (n->fn == Fn::FormatFloat || n->fn == Fn::FormatDateTime) ? 2 : 1;
            if (n->args.size() != want)
                fail(QStringLiteral("%1 pede %2 argumento(s)").arg(name).arg(want));
            // Sum finds its rows through the first dataset named in its argument, so Sum(2) has
            // nothing to run over and is refused.
            if (n->fn == Fn::Sum && n->args[0]->firstDatasetNode() == nullptr)
                fail(QStringLiteral("Sum sem campo"));
            return n;
        }
        static const std::pair<const char*, Var> vars[] = {{"date", Var::Date},   {"time", Var::Time},
                                                           {"now", Var::Now},     {"page", Var::Page},
                                                           {"pages", Var::Pages}, {"line", Var::Line}};
        for (const auto& [varName, var] : vars)
            if (name.compare(QLatin1StringView(varName), Qt::CaseInsensitive) == 0) {
                n->kind = Node::Kind::Var;
                n->var = var;
                return n;
            }
        fail(QStringLiteral("nome desconhecido %1").arg(name));
    }

    QString s_;
    qsizetype i_ = 0;
};

// ---------------------------------------------------------------------------
// Evaluation

Db::Value eval(const Node& n, const ReportScope& scope);

// Reads the field from the row the scope is on when the field belongs to the scope's dataset, and
// from the other dataset's own current row otherwise. A missing dataset, row or column gives null.
Db::Value fieldValue(const Node& n, const ReportScope& scope)
{
    const int ds = n.datasetIn(scope.data);
    if (ds < 0)
        return Db::Value();
    ReportRows& rows = scope.data->rows(ds);
    const int row = ds == scope.dataset ? scope.row : rows.currentIndex();
    // The row must be ensured before it is read, because rows may not have been fetched yet; a
    // false answer here yields null.
    if (row < 0 || !rows.ensure(row))
        return Db::Value();
    const Db::Row& r = rows.row(row);
    // The column is searched by name only when the row brings a different Columns object. Rows
    // that share one reuse the index, which spares a name search per row in long sums.
    if (n.columnsFor != r.columns()) {
        n.columnsFor = r.columns();
        n.column = n.columnsFor ? n.columnsFor->indexOf(n.field) : -1;
    }
    return n.column >= 0 ? r.at(n.column) : Db::Value();
}

Db::Value arithmetic(Op op, const Db::Value& a, const Db::Value& b)
{
    // Plus joins as soon as one side is text, so 'No. ' + 5 is text. This must come before the
    // numeric paths, which would try to turn the text into an amount.
    if (op == Op::Add && (a.type() == Db::Type::Text || b.type() == Db::Type::Text))
        return Db::Value(reportText(a) + reportText(b));
    // Null counts as whole, so an integer plus null stays an integer. Division is kept out because
    // 7 / 2 must not be cut to 3.
    const bool whole = (a.type() == Db::Type::Integer || a.isNull()) && (b.type() == Db::Type::Integer || b.isNull());
    if (whole && op != Op::Div) {
        const qint64 x = a.toInt(), y = b.toInt();
        return Db::Value(static_cast<long long>(op == Op::Add ? x + y : op == Op::Sub ? x - y : x * y));
    }
    const Money x = money(a), y = money(b);
    switch (op) {
    case Op::Add:
        return Db::Value(x + y);
    case Op::Sub:
        return Db::Value(x - y);
    case Op::Mul:
        return Db::Value(x * y);
    default:
        // Dividing by zero gives null, so one zero in the data does not stop a report.
        if (y.isZero())
            return Db::Value();
        return Db::Value(x.dividedBy(y));
    }
}

// Returns a negative, zero or positive number. The kinds are tried in order: numbers, then dates,
// then the text of both sides.
int compare(const Db::Value& a, const Db::Value& b)
{
    const bool an = isNumeric(a) || a.isNull(), bn = isNumeric(b) || b.isNull();
    // Null may stand in for a number only if the other side is one; two nulls go on to the text
    // comparison. A number against a text is compared as text too, where '10' comes before '9'.
    if (an && bn && (isNumeric(a) || isNumeric(b))) {
        const Money x = money(a), y = money(b);
        return x < y ? -1 : x > y ? 1 : 0;
    }
    // Date and DateTime are brought to the same type, so one can be compared with the other.
    const bool dates = (a.type() == Db::Type::Date || a.type() == Db::Type::DateTime)
        && (b.type() == Db::Type::Date || b.type() == Db::Type::DateTime);
    if (dates) {
        const QDateTime x = a.toDateTime(), y = b.toDateTime();
        return x < y ? -1 : x > y ? 1 : 0;
    }
    return reportText(a).compare(reportText(b));
}

// The rows an aggregate over `ds` covers in this scope.
std::pair<int, int> rangeOf(int ds, const ReportScope& scope)
{
    ReportRows& rows = scope.data->rows(ds);
    // The end is exclusive: a group with range 3 to 6 covers rows 3, 4 and 5. The range applies to
    // the scope's own dataset alone; another dataset, or a negative rangeEnd, means every row.
    if (ds == scope.dataset && scope.rangeEnd >= 0)
        return {scope.rangeBegin, scope.rangeEnd};
    // The fetch must come before size(), so that the range reaches the last row and not just the
    // last one fetched so far.
    rows.fetchAll();
    return {0, rows.size()};
}

// Works out Sum or Count over the rows of rangeOf and stores the result, so a total asked for
// again with the same range does not walk the rows a second time.
Db::Value aggregate(const Node& n, const ReportScope& scope)
{
    const Node* named = n.args[0]->firstDatasetNode();
    const int ds = named ? named->datasetIn(scope.data) : -1;
    if (ds < 0)
        return n.fn == Fn::Count ? Db::Value(0) : Db::Value(Money());
    const auto [begin, end] = rangeOf(ds, scope);
    // The node's address is part of the key, so two sums over the same rows keep separate results.
    // The range is part of it as well, so each group has its own entry.
    const auto key = std::make_tuple(static_cast<const void*>(&n), ds, begin, end);
    if (auto it = scope.data->aggregates.find(key); it != scope.data->aggregates.end())
        return it->second;
    Db::Value result;
    if (n.fn == Fn::Count) {
        result = Db::Value(end - begin);
    } else {
        ReportScope inner = scope;
        // Fields of this dataset now read row r of the loop. Fields of the dataset the outer scope
        // was on, if it is another one, read that dataset's current row.
        inner.dataset = ds;
        // The outer range must not reach a Sum or Count nested in the argument; with -1 those
        // cover every row of their dataset.
        inner.rangeEnd = -1;
        bool whole = true;
        qint64 wholeSum = 0;
        Money sum;
        for (int r = begin; r < end; ++r) {
            inner.row = r;
            inner.line = r + 1;
            const Db::Value v = eval(*n.args[0], inner);
            // Both totals run side by side because a later row may turn out not to be an integer.
            // Nulls are skipped: 2, null, 3 gives the integer 5, while 2, 1.50 gives the Money
            // 3.50.
            if (v.type() == Db::Type::Integer) {
                wholeSum += v.toInt();
                sum += Money::fromInt(v.toInt());
            } else if (!v.isNull()) {
                whole = false;
                sum += money(v);
            }
        }
        // An empty range gives a Money zero, not null, so a total over no rows still has a value
        // to print.
        result = whole && end > begin ? Db::Value(static_cast<long long>(wholeSum)) : Db::Value(sum);
    }
    scope.data->aggregates.emplace(key, result);
    return result;
}

// Computes a node from its operands. It assumes the operand counts the parser has checked and does
// not test them again.
Db::Value eval(const Node& n, const ReportScope& scope)
{
    switch (n.kind) {
    case Node::Kind::Literal:
        return n.literal;
    case Node::Kind::Field:
        return fieldValue(n, scope);
    case Node::Kind::Dataset:
        return Db::Value(n.dataset);
    case Node::Kind::Var:
        switch (n.var) {
        case Var::Date:
            return Db::Value(scope.now.date());
        case Var::Time:
            return Db::Value(scope.now.time());
        case Var::Now:
            return Db::Value(scope.now);
        case Var::Page:
            return Db::Value(scope.page);
        case Var::Pages:
            return Db::Value(scope.pages);
        case Var::Line:
            return Db::Value(scope.line);
        }
        return Db::Value();
    case Node::Kind::Unary: {
        const Db::Value v = eval(*n.args[0], scope);
        if (n.op == Op::Not)
            return boolean(!reportTruth(v));
        // Integers stay integers when negated; anything else, null and text included, goes through
        // Money.
        if (v.type() == Db::Type::Integer)
            return Db::Value(static_cast<long long>(-v.toInt()));
        return Db::Value(-money(v));
    }
    case Node::Kind::Binary: {
        // And and Or skip the right side when the left one settles the result, so an aggregate
        // there is not run for nothing.
        if (n.op == Op::And)
            return boolean(reportTruth(eval(*n.args[0], scope)) && reportTruth(eval(*n.args[1], scope)));
        if (n.op == Op::Or)
            return boolean(reportTruth(eval(*n.args[0], scope)) || reportTruth(eval(*n.args[1], scope)));
        const Db::Value a = eval(*n.args[0], scope), b = eval(*n.args[1], scope);
        switch (n.op) {
        case Op::Eq:
            return boolean(compare(a, b) == 0);
        case Op::Ne:
            return boolean(compare(a, b) != 0);
        case Op::Lt:
            return boolean(compare(a, b) < 0);
        case Op::Gt:
            return boolean(compare(a, b) > 0);
        case Op::Le:
            return boolean(compare(a, b) <= 0);
        case Op::Ge:
            return boolean(compare(a, b) >= 0);
        default:
            return arithmetic(n.op, a, b);
        }
    }
    case Node::Kind::Call:
        switch (n.fn) {
        case Fn::Sum:
        case Fn::Count:
            return aggregate(n, scope);
        case Fn::Iif:
            // Evaluates the chosen branch alone, so the other one costs nothing.
            return reportTruth(eval(*n.args[0], scope)) ? eval(*n.args[1], scope) : eval(*n.args[2], scope);
        case Fn::FormatFloat:
            // The pattern is the first argument and the number the second.
            return Db::Value(formatFloatPattern(eval(*n.args[0], scope).toString(), money(eval(*n.args[1], scope))));
        case Fn::FormatDateTime:
            // The pattern comes first in the expression but last in the call to reportText, hence
            // the swapped order.
            return Db::Value(reportText(eval(*n.args[1], scope), eval(*n.args[0], scope).toString()));
        case Fn::Trim:
            return Db::Value(reportText(eval(*n.args[0], scope)).trimmed());
        case Fn::UpperCase:
            return Db::Value(reportText(eval(*n.args[0], scope)).toUpper());
        }
    }
    return Db::Value();
}

// Appends the names used in the tree to whichever lists are given; either pointer may be null. A
// name used twice is added twice. Count names a dataset but no field, so it adds to datasets
// alone.
void collect(const Node& n, std::vector<ReportFieldRef>* fields, std::vector<QString>* datasets)
{
    if (n.kind == Node::Kind::Field) {
        if (fields)
            fields->push_back({n.dataset, n.field});
        if (datasets)
            datasets->push_back(n.dataset);
    } else if (n.kind == Node::Kind::Dataset && datasets) {
        datasets->push_back(n.dataset);
    }
    for (const auto& a : n.args)
        collect(*a, fields, datasets);
}

// Tests a node before its operands and stops at the first match. The test is a plain function
// pointer, so the lambdas passed to it cannot capture anything.
bool anyNode(const Node& n, bool (*test)(const Node&))
{
    if (test(n))
        return true;
    for (const auto& a : n.args)
        if (anyNode(*a, test))
            return true;
    return false;
}

} // namespace

// Decides what counts as true for not, and, or, Iif and isTrue. Null and zero are false, and dates
// are true.
bool reportTruth(const Db::Value& value)
{
    switch (value.type()) {
    case Db::Type::Null:
        return false;
    case Db::Type::Integer:
        return value.toInt() != 0;
    case Db::Type::Decimal:
    case Db::Type::Double:
        return !money(value).isZero();
    case Db::Type::Text:
        // Empty text and "false" in any case are false; other text is true, even '0'.
        return !value.toString().isEmpty() && value.toString().compare(QLatin1String("false"), Qt::CaseInsensitive) != 0;
    default:
        return true;
    }
}

// Node is complete in this file, which a std::unique_ptr to it needs in order to delete the tree.
ReportExpression::~ReportExpression() = default;

// Throws ReportSyntaxError on invalid text and does not return null. The source text is kept next
// to the tree.
std::shared_ptr<ReportExpression> ReportExpression::parse(const QString& text)
{
    std::shared_ptr<ReportExpression> e(new ReportExpression);
    e->text_ = text;
    e->root_ = Parser(text).parseAll();
    return e;
}

Db::Value ReportExpression::evaluate(const ReportScope& scope) const
{
    return eval(*root_, scope);
}

bool ReportExpression::isTrue(const ReportScope& scope) const
{
    return reportTruth(evaluate(scope));
}

void ReportExpression::collectFields(std::vector<ReportFieldRef>& out) const
{
    collect(*root_, &out, nullptr);
}

void ReportExpression::collectDatasets(std::vector<QString>& out) const
{
    collect(*root_, nullptr, &out);
}

// Looks at the tree and evaluates nothing, so Pages inside an Iif branch that would not be chosen
// still counts.
bool ReportExpression::usesPages() const
{
    return anyNode(*root_, [](const Node& n) { return n.kind == Node::Kind::Var && n.var == Var::Pages; });
}

// Also decided from the tree alone, and it finds Sum or Count at any depth, as in 1 +
// Sum(D.Total).
bool ReportExpression::usesAggregates() const
{
    return anyNode(*root_, [](const Node& n) {
        return n.kind == Node::Kind::Call && (n.fn == Fn::Sum || n.fn == Fn::Count);
    });
}

} // namespace Kordane
