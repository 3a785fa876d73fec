/*
 * Checks the expression trees of statement rows and computes their values. The check walks a tree
 * first, lets the account and row objects of the scope verify the symbols, and gathers the rows
 * the result depends on. The computation then walks the same tree recursively, asking the same two
 * objects for figures and combining them as TStatementValue. The check has to come first, because
 * the computation turns a missing operand or an unresolved symbol into an empty value instead of
 * an error. The two row-level wrappers turn exceptions into error text.
 */
#include "ledger/statements/StatementEvaluator.h"

#include "ledger/statements/UcRozvrh.h"

#include "lib/util/Rounding.h"
#include "platform/sys/Exception.h"

#include <vector>

namespace {

using Values = std::vector<TStatementValue>;

// The check accepts a call only when its name is listed here, while callFunction does the work by
// comparing names one by one. A new function has to be added in both places: missing here it is
// refused by the check, missing there it raises during the computation. The match is
// case-sensitive and relies on the lexer putting names in upper case.
const QStringList kFunctions = {QStringLiteral("GRZ"),     QStringLiteral("LEZ"),       QStringLiteral("TYPUCTU"),
                                QStringLiteral("AKTZUST"), QStringLiteral("PASZUST"),   QStringLiteral("ABS"),
                                QStringLiteral("MIN"),     QStringLiteral("MAX"),       QStringLiteral("ROUND"),
                                QStringLiteral("ROUNDUP"), QStringLiteral("ROUNDDOWN"), QStringLiteral("AVG"),
                                QStringLiteral("AVGW"),    QStringLiteral("COND")};

bool isLeaf(const TEvalNode *node, TTokenKind kind)
{
    // A null node counts as no leaf, so callers may pass a child without testing it first.
    return node && node->Token.Kind == kind && !node->Left && !node->Right;
}

// A dotted name as written, for the message about a name that is no row.
QString dottedText(const TEvalNode *node)
{
    if (!node)
        return {};
    if (node->Token.Kind == tkDot)
        return dottedText(node->Left.get()) + QLatin1Char('.') + dottedText(node->Right.get());
    return node->Token.Text;
}

[[noreturn]] void badExpression()
{
    throw Exception(QStringLiteral("Chyba ve výrazu."));
}

void require(bool condition)
{
    if (!condition)
        badExpression();
}

TStatementValue real(double x)
{
    return TStatementValue::Real(x);
}

// The optional second argument is the order handed to the rounding routine, 0 when it is left out.
// The first argument is read unconditionally, which holds because callFunction returns early on an
// empty list.
double rounded(const Values &args, long double (*how)(int, long double))
{
    const int order = args.size() > 1 ? args[1].ToInteger() : 0;
    return double(how(order, (long double)args[0].ToReal()));
}

// The arguments arrive already computed. COND therefore doesn't shield its unchosen branch: an
// error in either branch is raised before the choice is made. A call without arguments yields an
// empty value whatever its name.
TStatementValue callFunction(const TStatementScope &scope, const QString &name, const Values &args)
{
    if (args.empty())
        return {};
    const TStatementValue zero = TStatementValue::Integer(0);
    const TUcRozvrh *balances = scope.Balances;
    // GRZ keeps the positive part and LEZ the negative part, with 0 otherwise: for -5 GRZ gives 0
    // and LEZ gives -5.
    if (name == u"GRZ")
        return Compare(args[0], zero) > 0 ? real(args[0].ToReal()) : real(0);
    if (name == u"LEZ")
        return Compare(args[0], zero) < 0 ? real(args[0].ToReal()) : real(0);
    if (name == u"TYPUCTU")
        return TStatementValue::String(balances ? balances->GetTypUctu(args[0].ToText()) : QString());
    if (name == u"AKTZUST" || name == u"PASZUST") {
        const QString ucet = args[0].ToText();
        // The balance counts only if the account lies on the side asked for; without a chart of
        // accounts, or on the other side, the result is 0.
        const bool side = balances && (name == u"AKTZUST" ? balances->IsAktivni(ucet) : balances->IsPasivni(ucet));
        return real(side ? balances->GetZustatek(ucet) : 0);
    }
    if (name == u"ABS")
        return real(qAbs(args[0].ToReal()));
    if (name == u"MIN") {
        if (args.size() == 1)
            return args[0];
        std::int32_t least = args[0].ToInteger();
        for (const TStatementValue &a : args)
            least = qMin(least, a.ToInteger());
        return TStatementValue::Integer(least);
    }
    if (name == u"MAX") {
        // Starting from the first argument and not from 0 keeps a list of negative numbers right:
        // MAX(-5, -2) is -2.
        double most = args[0].ToReal();
        for (const TStatementValue &a : args)
            most = qMax(most, a.ToReal());
        return real(most);
    }
    if (name == u"ROUND")
        return real(rounded(args, RoundEx));
    if (name == u"ROUNDUP")
        return real(rounded(args, RoundUpEx));
    if (name == u"ROUNDDOWN")
        return real(rounded(args, RoundDownEx));
    if (name == u"AVG") {
        double sum = 0;
        for (const TStatementValue &a : args)
            sum += a.ToReal();
        // The list can't be empty here, so the divisor is at least 1.
        return real(sum / double(args.size()));
    }
    // Arguments come in pairs with the weight first and the value second. AVGW(1, 10, 3, 20) has
    // weights 1 + 3 = 4 and products 10 + 60 = 70, which gives 17.5. When the weights add up to 0,
    // the sum of products is returned undivided.
    if (name == u"AVGW") {
        if (args.size() % 2)
            throw Exception(QStringLiteral("Funkce AVGW potřebuje ke každé hodnotě její váhu."));
        double weights = 0, products = 0;
        for (std::size_t i = 0; i < args.size(); i += 2) {
            weights += args[i].ToReal();
            products += args[i].ToReal() * args[i + 1].ToReal();
        }
        return real(weights == 0 ? products : products / weights);
    }
    if (name == u"COND") {
        // With fewer than three arguments the result is empty; those after the third are computed
        // but ignored.
        if (args.size() < 3)
            return {};
        return args[0].ToBoolean() ? args[1] : args[2];
    }
    throw Exception(QStringLiteral("Neznámý název funkce %1.").arg(name));
}

void collectArguments(const TStatementScope &scope, const TEvalNode *list, bool thousands, Values &out)
{
    // The list is a chain of comma nodes nested to the right: for a, b, c the tree is a , (b , c).
    // Each turn takes the left item and moves right, and the last item, which is no comma node, is
    // added after the loop. A null list adds nothing.
    while (list && list->Token.Kind == tkComma) {
        out.push_back(EvaluateExpression(scope, *list->Left, thousands));
        list = list->Right.get();
    }
    if (list)
        out.push_back(EvaluateExpression(scope, *list, thousands));
}

} // namespace

bool IsUcetSymbol(const QString &text)
{
    // Only the first letter decides, and only in upper case. The letters here and the one in
    // IsRadekSymbol don't overlap, so a name can't be both an account and a row.
    return !text.isEmpty() && (text.at(0) == u'O' || text.at(0) == u'P' || text.at(0) == u'U');
}

bool IsRadekSymbol(const QString &text)
{
    return !text.isEmpty() && text.at(0) == u'R';
}

bool AnalyzeRowReference(const TStatementScope &scope, const TEvalNode &tree, TRowReference &ref)
{
    // The reference is reset first, so a tree of the wrong shape leaves FullText empty. A tree of
    // the right shape whose row name is no row symbol also gives false, but with FullText filled
    // in; CheckExpression uses this difference to choose the text of its message.
    const QString own = scope.Rows ? scope.Rows->StatementId() : QString();
    ref = {};
    if (isLeaf(&tree, tkIdent)) {
        ref.StatementId = own;
        ref.Row = tree.Token.Text;
    } else if (tree.Token.Kind == tkDot && isLeaf(tree.Left.get(), tkIdent) && tree.Right) {
        const TEvalNode &right = *tree.Right;
        if (isLeaf(&right, tkIdent)) {
            // With two parts the second one settles the meaning: R10.LAST is row R10 of this
            // statement, while RP5.R10 is row R10 of statement RP5. A second part LAST is
            // therefore never taken for a row name.
            if (right.Token.Text.toUpper() == u"LAST") {
                ref = {own, tree.Left->Token.Text, true, {}};
            } else {
                ref = {tree.Left->Token.Text, right.Token.Text, false, {}};
            }
        } else if (right.Token.Kind == tkDot && isLeaf(right.Left.get(), tkIdent) &&
                   isLeaf(right.Right.get(), tkIdent) && right.Right->Token.Text.toUpper() == u"LAST") {
            // Three parts are expected nested to the right, as RP5 . (R10 . LAST); the opposite
            // nesting is refused because the left child must be a plain identifier.
            ref = {tree.Left->Token.Text, right.Left->Token.Text, true, {}};
        } else {
            return false;
        }
    } else {
        return false;
    }
    ref.FullText = ref.StatementId + QLatin1Char('.') + ref.Row + (ref.Last ? QStringLiteral(".LAST") : QString());
    return IsRadekSymbol(ref.Row);
}

void CheckExpression(const TStatementScope &scope, const TEvalNode &tree, QStringList &dependencies, bool &refersToRows,
                     QStringList &warnings)
{
    // Recurses with the same collecting arguments, so the whole tree adds to one set of lists. An
    // absent operand is an error here, whereas the computation would take it for an empty value.
    const auto check = [&](const TEvalNode *node) {
        require(node != nullptr);
        CheckExpression(scope, *node, dependencies, refersToRows, warnings);
    };
    switch (tree.Token.Kind) {
    case tkPlus:
    case tkStar:
    case tkSlash:
    case tkDiv:
    case tkMod:
    case tkAnd:
    case tkOr:
    case tkEquiv:
    case tkImplies:
    case tkEq:
    case tkNe:
    case tkGt:
    case tkGe:
    case tkLt:
    case tkLe:
        check(tree.Left.get());
        check(tree.Right.get());
        return;
    case tkMinus:
        // A minus without a left operand is the sign of the right one.
        if (tree.Left)
            check(tree.Left.get());
        check(tree.Right.get());
        return;
    case tkNot:
        require(!tree.Left);
        check(tree.Right.get());
        return;
    // Numbers are the only constants allowed outside a function call. Strings, dates and times
    // fall to the default branch and raise.
    case tkInteger:
    case tkReal:
        return;
    case tkIdent: {
        const QString &name = tree.Token.Text;
        // Accounts are tried before rows, as in EvaluateExpression; both must resolve a name the
        // same way, or the check would approve something other than what is computed.
        if (scope.Balances && IsUcetSymbol(name)) {
            scope.Balances->CheckSymbol(name);
        } else if (scope.Rows && IsRadekSymbol(name)) {
            scope.Rows->CheckRadekRef(scope.Rows->StatementId(), name, false, dependencies);
            refersToRows = true;
        } else {
            throw Exception(QStringLiteral("Nedefinovaný symbol %1.").arg(name));
        }
        return;
    }
    case tkDot: {
        TRowReference ref;
        if (!scope.Rows || !AnalyzeRowReference(scope, tree, ref))
            throw Exception(QStringLiteral("Nedefinovaný symbol %1.")
                                .arg(ref.FullText.isEmpty() ? dottedText(&tree) : ref.FullText));
        scope.Rows->CheckRadekRef(ref.StatementId, ref.Row, ref.Last, dependencies);
        refersToRows = true;
        return;
    }
    case tkRange: {
        require(tree.Left && tree.Right);
        TRowReference ref;
        if (scope.Balances && IsUcetSymbol(tree.Left->Token.Text)) {
            // An account range may produce warnings, which are collected without stopping the
            // check.
            scope.Balances->CheckRange(tree.Left->Token.Text, tree.Right->Token.Text, warnings);
        } else if (scope.Rows && AnalyzeRowReference(scope, *tree.Left, ref) && tree.Right->Token.Kind == tkInteger) {
            // The end of a row range is a bare number, as in R10..20, and is passed on as text
            // together with the analysed start.
            scope.Rows->CheckRadekRange(ref.StatementId, ref.Row, ref.Last, dependencies, tree.Right->Token.Text);
            refersToRows = true;
        } else {
            badExpression();
        }
        return;
    }
    case tkLParen:
        // A call node holds the function name on its left and the argument list on its right, so
        // anything but a plain name on the left is an error.
        require(isLeaf(tree.Left.get(), tkIdent));
        if (!kFunctions.contains(tree.Left->Token.Text))
            throw Exception(QStringLiteral("Neznámý název funkce %1.").arg(tree.Left->Token.Text));
        return; // the arguments are left to the evaluation
    default:
        badExpression();
    }
}

bool CheckRowExpression(const TStatementScope &scope, const TEvalNode &tree, QStringList &dependencies,
                        bool &refersToRows, QStringList &warnings, const QString &rowTitle, QString &error)
{
    try {
        CheckExpression(scope, tree, dependencies, refersToRows, warnings);
        return true;
    } catch (const Exception &e) {
        // Both texts go into one arg call on purpose: a "%2" inside the row title would be
        // replaced by a second, chained call. The lists keep what was gathered before the error.
        error = QStringLiteral("Chyba na řádku %1.\n%2\n\nVýpočet nebyl proveden.").arg(rowTitle, e.Message());
        return false;
    }
}

TStatementValue EvaluateExpression(const TStatementScope &scope, const TEvalNode &tree, bool thousands)
{
    const auto eval = [&](const std::unique_ptr<TEvalNode> &node) {
        return node ? EvaluateExpression(scope, *node, thousands) : TStatementValue();
    };
    const TToken &token = tree.Token;
    switch (token.Kind) {
    case tkInteger:
        return TStatementValue::Integer(token.Int);
    case tkReal:
        return TStatementValue::Real(token.Real);
    // The lexer gives a date as a count of days and a time as a fraction of a day, so both fit the
    // same kind of value.
    case tkDate:
    case tkTime:
        return TStatementValue::Date(token.Real);
    case tkString:
        return TStatementValue::String(token.Text);
    case tkIdent:
        if (scope.Balances && IsUcetSymbol(token.Text))
            return real(scope.Balances->GetValue(token.Text, thousands));
        if (scope.Rows && IsRadekSymbol(token.Text))
            return real(scope.Rows->GetRadekValue(scope.Rows->StatementId(), token.Text, false));
        return {};
    case tkDot: {
        TRowReference ref;
        if (scope.Rows && AnalyzeRowReference(scope, tree, ref))
            return real(scope.Rows->GetRadekValue(ref.StatementId, ref.Row, ref.Last));
        return {};
    }
    case tkRange: {
        TRowReference ref;
        if (!tree.Left || !tree.Right)
            return {};
        if (scope.Balances && IsUcetSymbol(tree.Left->Token.Text))
            return real(scope.Balances->GetRangeSum(tree.Left->Token.Text, tree.Right->Token.Text, thousands));
        if (scope.Rows && AnalyzeRowReference(scope, *tree.Left, ref))
            return real(scope.Rows->GetRadekRangeSum(ref.StatementId, ref.Row, ref.Last, tree.Right->Token.Text));
        return {};
    }
    case tkPlus:
        // C++ doesn't fix the order in which the two operands are computed, so if both raise,
        // either error may be the one that gets out. The same goes for the other operators that
        // pass both operands to one function.
        return Add(eval(tree.Left), eval(tree.Right));
    case tkMinus:
        if (!tree.Left)
            return Negate(eval(tree.Right));
        return Subtract(eval(tree.Left), eval(tree.Right));
    case tkStar:
        return Multiply(eval(tree.Left), eval(tree.Right));
    case tkSlash:
        return Divide(eval(tree.Left), eval(tree.Right));
    case tkDiv:
        return IntDivide(eval(tree.Left), eval(tree.Right));
    case tkMod:
        return Modulo(eval(tree.Left), eval(tree.Right));
    case tkNot:
        return TStatementValue::Boolean(!eval(tree.Right).ToBoolean());
    case tkAnd:
        // The right side isn't computed when the left one is false, so an error in it stays
        // unraised; OR skips it likewise when the left one is true.
        return TStatementValue::Boolean(eval(tree.Left).ToBoolean() && eval(tree.Right).ToBoolean());
    case tkOr:
        return TStatementValue::Boolean(eval(tree.Left).ToBoolean() || eval(tree.Right).ToBoolean());
    case tkEquiv: {
        // The right side is computed first and in every case. For the implication this means that
        // a false left side doesn't hide an error on the right.
        const bool right = eval(tree.Right).ToBoolean();
        return TStatementValue::Boolean(eval(tree.Left).ToBoolean() == right);
    }
    case tkImplies: {
        const bool right = eval(tree.Right).ToBoolean();
        return TStatementValue::Boolean(!eval(tree.Left).ToBoolean() || right);
    }
    case tkEq:
        return TStatementValue::Boolean(Compare(eval(tree.Left), eval(tree.Right)) == 0);
    case tkNe:
        return TStatementValue::Boolean(Compare(eval(tree.Left), eval(tree.Right)) != 0);
    case tkGt:
        return TStatementValue::Boolean(Compare(eval(tree.Left), eval(tree.Right)) > 0);
    case tkGe:
        return TStatementValue::Boolean(Compare(eval(tree.Left), eval(tree.Right)) >= 0);
    case tkLt:
        return TStatementValue::Boolean(Compare(eval(tree.Left), eval(tree.Right)) < 0);
    case tkLe:
        return TStatementValue::Boolean(Compare(eval(tree.Left), eval(tree.Right)) <= 0);
    case tkLParen: {
        if (!isLeaf(tree.Left.get(), tkIdent))
            return {};
        Values args;
        // All arguments are computed before the function is chosen, with the same setting for
        // thousands as the rest of the tree.
        collectArguments(scope, tree.Right.get(), thousands, args);
        return callFunction(scope, tree.Left->Token.Text, args);
    }
    default:
        return {};
    }
}

TStatementValue EvaluateRowExpression(const TStatementScope &scope, const TEvalNode &tree, bool perAccountThousands,
                                      QString &error)
{
    // The error text is written only on failure, so a caller who tests it has to clear it
    // beforehand.
    try {
        return EvaluateExpression(scope, tree, perAccountThousands);
    } catch (const Exception &e) {
        error = e.Message();
        return {};
    }
}
