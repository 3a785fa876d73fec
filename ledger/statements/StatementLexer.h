#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>

// The tokens of the statement formulas; the codes are also the bits of the parser's expected-symbol sets.
enum TTokenKind : int
{
    tkDiv = 0,
    tkMod,
    tkIdent,
    tkInteger,
    tkReal,
    tkDate,
    tkTime,
    tkString,
    tkEnd,
    tkComma,
    tkDot,
    tkRange,
    tkNot,
    tkAnd,
    tkOr,
    tkSlash,
    tkStar,
    tkPlus,
    tkMinus,
    tkLParen,
    tkRParen,
    tkEquiv,
    tkImplies,
    tkEq,
    tkNe,
    tkGt,
    tkGe,
    tkLt,
    tkLe,
    tkCount
};

using TTokenSet = std::uint32_t;
constexpr TTokenSet TokenBit(TTokenKind kind)
{
    return TTokenSet(1) << kind;
}

// The name a message gives a token code.
QString TokenDisplayName(TTokenKind kind);
// The display names of a set in ascending code order, joined by "," without spaces.
QString TokenSetNames(TTokenSet set);

struct TToken
{
    TTokenKind Kind = tkEnd;
    QString Text;         // an identifier upper-cased, a string decoded, a number or an operator as written
    std::int32_t Int = 0; // an integer constant
    double Real = 0;      // a real constant, or the days of a date or time constant
};

// Reads the tokens of one formula. Lexical errors are collected as the messages a user is shown, in
// their order, and set the error flag; the offending text is skipped.
class TStatementLexer
{
public:
    explicit TStatementLexer(const QString &text);

    TToken Next();
    // "pozice: n", or "řádek: l, pozice: n" in a formula of several lines, at the reader's position.
    QString PositionText() const;

    bool Error() const { return m_error; }
    void SetError() { m_error = true; }
    QStringList &Messages() { return m_messages; }

private:
    QChar at(int i) const { return i < m_text.size() ? m_text.at(i) : QChar(); }
    void report(const QString &message);
    bool readNumber(TToken &token);
    bool readString(TToken &token);

    QString m_text;
    int m_pos = 0;
    bool m_multiLine = false;
    bool m_error = false;
    QStringList m_messages;
};
