/*
 * Turns the text of one formula into a tree of operators and operands, or into messages when it
 * cannot. Tokens come one at a time from the lexer into a single look-ahead token, and nested
 * routines, from the loosest operators down to constants and names, consume them and join the
 * nodes. A set of tokens allowed to follow is passed down and grows on the way, so the innermost
 * routine can reject a stray token at once. Syntax messages are added to the lexer's own list,
 * which keeps both kinds in reading order.
 */
#include "ledger/statements/StatementParser.h"

#include "lib/util/StringRoutines.h"

namespace {

constexpr TTokenSet bits(std::initializer_list<TTokenKind> kinds)
{
    TTokenSet set = 0;
    for (TTokenKind k : kinds)
        set |= TokenBit(k);
    return set;
}

constexpr TTokenSet kExprOps = bits({tkEquiv, tkImplies});
constexpr TTokenSet kRelOps = bits({tkEq, tkNe, tkGt, tkGe, tkLt, tkLe});
constexpr TTokenSet kAddOps = bits({tkPlus, tkMinus});
constexpr TTokenSet kMulOps = bits({tkStar, tkSlash, tkDiv, tkMod});
constexpr TTokenSet kConstants = bits({tkInteger, tkReal, tkDate, tkTime, tkString});
constexpr TTokenSet kPrimaryStart = kConstants | bits({tkIdent, tkLParen});

using Node = std::unique_ptr<TEvalNode>;

// Recursive descent; each routine knows what may follow it, so that after the first syntax error the
// reader skips to a sensible place and every routine returns at once.
class FormulaParser
{
public:
    explicit FormulaParser(const QString &text)
        : m_lexer(text)
    {}

    TParseResult Run()
    {
        TParseResult result;
        next();
        if (m_token.Kind == tkEnd) {
            result.Messages = m_lexer.Messages();
            return result;
        }
        Node tree = expression(bits({tkEnd, tkComma, tkRParen}));
        test(TokenBit(tkEnd), 0); // what the expression's follow admits beyond the end is trailing text
        result.Messages = m_lexer.Messages();
        // A lexical error does not stop the parsing, so it is counted here as well; either kind of
        // error withholds the tree.
        result.Error = m_failed || m_lexer.Error();
        if (!result.Error)
            result.Tree = std::move(tree);
        return result;
    }

private:
    void next() { m_token = m_lexer.Next(); }
    bool is(TTokenSet set) const { return set & TokenBit(m_token.Kind); }

    Node leaf()
    {
        auto node = std::make_unique<TEvalNode>();
        // The token has to be copied before next() overwrites the look-ahead.
        node->Token = m_token;
        next();
        return node;
    }

    static Node join(TToken op, Node left, Node right)
    {
        auto node = std::make_unique<TEvalNode>();
        node->Token = std::move(op);
        node->Left = std::move(left);
        node->Right = std::move(right);
        return node;
    }

    // Only the first failure writes a message; later calls return false silently, so the callers
    // unwind without follow-up errors. The skip stops at an accepted token, a follower or the end,
    // but the result stays false even when it lands on an accepted one.
    bool test(TTokenSet accepted, TTokenSet follow)
    {
        if (m_failed)
            return false;
        if (is(accepted))
            return true;
        m_lexer.Messages() << UpperFirstChar(QStringLiteral("%1 \rNalezen symbol: %2\rOčekávaný symbol: %3.")
                                                 .arg(m_lexer.PositionText(), m_token.Text, TokenSetNames(accepted)));
        m_failed = true;
        while (!is(accepted | follow | TokenBit(tkEnd)))
            next();
        return false;
    }

    // Parses one precedence level, grouping to the left: "8 - 3 - 2" becomes (8 - 3) - 2, because
    // each new operator takes the tree built so far as its left operand. The level's own operators
    // are added to what the inner routine may find after an operand.
    template <typename Inner>
    Node level(TTokenSet ops, TTokenSet follow, Inner inner)
    {
        Node left = inner(follow | ops);
        while (!m_failed && is(ops)) {
            TToken op = m_token;
            next();
            Node right = inner(follow | ops);
            left = join(std::move(op), std::move(left), std::move(right));
        }
        return left;
    }

    Node expression(TTokenSet f)
    {
        return level(kExprOps, f, [this](TTokenSet f1) { return disjunction(f1); });
    }
    Node disjunction(TTokenSet f)
    {
        return level(TokenBit(tkOr), f, [this](TTokenSet f1) { return conjunction(f1); });
    }
    Node conjunction(TTokenSet f)
    {
        return level(TokenBit(tkAnd), f, [this](TTokenSet f1) { return relation(f1); });
    }
    Node relation(TTokenSet f)
    {
        return level(kRelOps, f, [this](TTokenSet f1) { return sum(f1); });
    }
    Node sum(TTokenSet f)
    {
        return level(kAddOps, f, [this](TTokenSet f1) { return term(f1); });
    }
    Node term(TTokenSet f)
    {
        return level(kMulOps, f, [this](TTokenSet f1) { return unary(f1); });
    }

    // A sign or negation binds tighter than the binary operators, so "-a * b" is (-a) * b. Just
    // one is taken, as primary does not accept a second.
    Node unary(TTokenSet f)
    {
        if (m_failed)
            return nullptr;
        if (is(bits({tkMinus, tkNot}))) {
            TToken op = m_token;
            next();
            Node operand = primary(f);
            return join(std::move(op), nullptr, std::move(operand));
        }
        return primary(f);
    }

    Node primary(TTokenSet f)
    {
        if (!test(kPrimaryStart, f))
            return nullptr;
        Node node;
        if (m_token.Kind == tkIdent) {
            node = name(f | TokenBit(tkRange));
            if (!m_failed && m_token.Kind == tkRange) {
                TToken op = m_token;
                next();
                if (!test(kConstants, f))
                    return nullptr;
                node = join(std::move(op), std::move(node), leaf());
            }
        } else if (m_token.Kind == tkLParen) {
            next();
            node = expression(f | TokenBit(tkRParen));
            if (!test(TokenBit(tkRParen), f))
                return nullptr;
            next();
        } else {
            node = leaf();
        }
        // The check after an operand is made here for all the levels above, so "1 2" fails at the
        // 2 instead of ending the expression quietly.
        test(f, 0);
        return node;
    }

    // The recursion nests dotted names to the right: "A.B.C" is A over the tree of "B.C". An
    // argument list ends the name.
    Node name(TTokenSet f)
    {
        if (!test(TokenBit(tkIdent), f))
            return nullptr;
        Node ident = leaf();
        if (m_token.Kind == tkDot) {
            TToken op = m_token;
            next();
            Node rest = name(f);
            return join(std::move(op), std::move(ident), std::move(rest));
        }
        if (m_token.Kind == tkLParen) {
            TToken op = m_token;
            next();
            Node args = arguments(f);
            if (!test(TokenBit(tkRParen), f))
                return nullptr;
            next();
            return join(std::move(op), std::move(ident), std::move(args));
        }
        test(f | bits({tkDot, tkLParen}), 0);
        return ident;
    }

    // At least one argument is required, since "F()" reaches primary with ")" as the current
    // token. "F(a, b, c)" gives a "," node over a and a second "," node over b and c.
    Node arguments(TTokenSet f)
    {
        Node first = expression(f | bits({tkComma, tkRParen}));
        if (m_failed || m_token.Kind != tkComma)
            return first;
        TToken comma = m_token;
        next();
        Node rest = arguments(f);
        return join(std::move(comma), std::move(first), std::move(rest));
    }

    TStatementLexer m_lexer;
    TToken m_token;
    bool m_failed = false;
};

} // namespace

TParseResult ParseStatementFormula(const QString &text)
{
    return FormulaParser(text).Run();
}
