/*
 * Splits the text of a statement expression into tokens, one for each call of Next. Blanks and
 * comments in braces are skipped, names are put in upper case, and numbers, times and dates are
 * told apart by one small state automaton. A faulty constant or character is reported and skipped,
 * so one pass can collect several messages; the error flag and the messages stay in the lexer. All
 * reading moves a single position forward through the text.
 */
#include "ledger/statements/StatementLexer.h"

#include "lib/util/StringRoutines.h"
#include "platform/sys/Cp1250Codec.h"

#include <QDate>

namespace {

// Indexed directly by the token kind, so the order must follow the enumeration; a kind added there
// needs its name at the same place here.
const char *const kTokenNames[tkCount] = {"DIV",
                                          "MOD",
                                          "identifikátor",
                                          "celé číslo",
                                          "reálné číslo",
                                          "datum",
                                          "čas",
                                          "řetezec",
                                          "<konec>",
                                          ",",
                                          ".",
                                          "..",
                                          "^",
                                          "ampersand",
                                          "|",
                                          "/",
                                          "*",
                                          "+",
                                          "-",
                                          "(",
                                          ")",
                                          "<=>",
                                          "=>",
                                          "=",
                                          "<>",
                                          ">",
                                          ">=",
                                          "<",
                                          "<="};

// The letters of names beyond ASCII: those that lose their accent in the plain spelling of a name.
const QString kNameLetters = QStringLiteral("ŠŤŽšťžĽľŔÁÄĹČÉĚÍĎŇÓÔÖŘŮÚÜÝŕáäĺčéěíďňóôöřůúüý");

bool startsName(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_' || kNameLetters.contains(c);
}

bool isDigit(QChar c)
{
    // Only the ASCII digits count, unlike QChar::isDigit, which also accepts digits of other
    // scripts.
    return c >= u'0' && c <= u'9';
}

// The number automaton: the next state for a character, 0 when there is no transition.
int numberStep(int state, QChar c)
{
    const bool digit = isDigit(c);
    const bool e = c == u'E' || c == u'e';
    // State 1 is a whole number. States 2 to 7 read a time: minutes, seconds and their fraction.
    // States 9 and 11 read a decimal part, 8, 10 and 12 an exponent, 13 and 14 the year of a date.
    switch (state) {
    case 1:
        return digit ? 1 : e ? 8 : c == u'.' ? 9 : c == u':' ? 2 : 0;
    case 2:
        return digit ? 3 : 0;
    case 3:
        return digit ? 3 : c == u':' ? 4 : 0;
    case 4:
        return digit ? 5 : 0;
    case 5:
        return digit ? 5 : c == u'.' ? 6 : 0;
    case 6:
        return digit ? 7 : 0;
    case 7:
        return digit ? 7 : 0;
    case 8:
        return digit ? 12 : c == u'-' ? 10 : 0;
    case 9:
        return digit ? 11 : 0;
    case 10:
        return digit ? 12 : 0;
    case 11:
        // A second dot turns what looked like a decimal number into a date: 1.2.2020 passes
        // through the states 1, 9, 11, 13 and 14.
        return digit ? 11 : e ? 8 : c == u'.' ? 13 : 0;
    case 12:
        return digit ? 12 : 0;
    case 13:
        return digit ? 14 : 0;
    case 14:
        return digit ? 14 : 0;
    }
    return 0;
}

bool accepting(int state)
{
    // In these states the text read so far is a complete constant; in the others a digit is still
    // needed.
    return state == 1 || state == 3 || state == 5 || state == 7 || state == 11 || state == 12 || state == 14;
}

bool toTime(const QString &text, double &days)
{
    const QStringList parts = text.split(u':');
    const int h = parts.value(0).toInt();
    const int m = parts.value(1).toInt();
    double s = 0;
    if (parts.size() > 2) {
        const QStringList sec = parts.at(2).split(u'.');
        s = sec.at(0).toInt();
        if (s >= 60)
            return false;
        if (sec.size() > 1)
            s += QString(QStringLiteral("0.") + sec.at(1)).toDouble();
    }
    if (h > 23 || m > 59)
        return false;
    // The result is a fraction of a day: 6:00 is 21600 seconds, which gives 0.25.
    days = (h * 3600 + m * 60 + s) / 86400.0;
    return true;
}

// d.m.yyyy in the Czech order; a two-digit year is of this century below 50, else of the last one.
bool toDate(const QString &text, double &days)
{
    const QStringList parts = text.split(u'.');
    int year = parts.value(2).toInt();
    // The number of digits decides, not the value: 49 becomes 2049 and 50 becomes 1950, but 049
    // stays the year 49.
    if (parts.value(2).size() <= 2)
        year += year < 50 ? 2000 : 1900;
    const QDate date(year, parts.value(1).toInt(), parts.value(0).toInt());
    // QDate refuses days that don't exist, such as 31.2.2020.
    if (!date.isValid())
        return false;
    // Days are counted from 30 December 1899, so 1.1.2000 gives 36526.
    days = double(QDate(1899, 12, 30).daysTo(date));
    return true;
}

} // namespace

QString TokenDisplayName(TTokenKind kind)
{
    return QString::fromUtf8(kTokenNames[kind]);
}

QString TokenSetNames(TTokenSet set)
{
    QStringList names;
    // The names come out in the order of the enumeration, joined by commas without spaces.
    for (int k = 0; k < tkCount; ++k)
        if (set & TokenBit(TTokenKind(k)))
            names << TokenDisplayName(TTokenKind(k));
    return names.join(QLatin1Char(','));
}

TStatementLexer::TStatementLexer(const QString &text)
    : m_text(text)
    , m_multiLine(text.contains(QLatin1Char('\n')))
{}

QString TStatementLexer::PositionText() const
{
    int line = 1, column = 1;
    for (int i = 0; i < m_pos && i < m_text.size(); ++i) {
        if (m_text.at(i) == u'\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    if (m_multiLine)
        return QStringLiteral("řádek: %1, pozice: %2").arg(line).arg(column);
    return QStringLiteral("pozice: %1").arg(column);
}

void TStatementLexer::report(const QString &message)
{
    // Nothing is thrown: the flag and the message are kept and reading goes on.
    m_error = true;
    m_messages << UpperFirstChar(message);
}

TToken TStatementLexer::Next()
{
    for (;;) {
        const QChar c = at(m_pos);
        // A null character counts as the end only past the last character; inside the text it is
        // reported as not allowed. The position stays put at the end, so further calls return the
        // end token again.
        if (c.isNull() && m_pos >= m_text.size())
            return TToken{tkEnd, QStringLiteral("<konec>")};
        if (c == u'\r' || c == u'\t' || c == u'\n' || c == u' ') {
            ++m_pos;
            continue;
        }
        if (c == u'{') {
            // Comments nest: in {a{b}c} the depth goes 1, 2, 1, 0 and the whole is skipped. The
            // first turn reads the opening brace itself. A comment left open swallows the rest of
            // the text.
            int depth = 0;
            for (;;) {
                const QChar d = at(m_pos);
                if (m_pos >= m_text.size()) {
                    report(QStringLiteral("Neukončený komentář."));
                    return TToken{tkEnd, QStringLiteral("<konec>")};
                }
                ++m_pos;
                if (d == u'{')
                    ++depth;
                else if (d == u'}' && --depth == 0)
                    break;
            }
            continue;
        }
        if (startsName(c)) {
            int end = m_pos + 1;
            while (end < m_text.size() && (startsName(m_text.at(end)) || isDigit(m_text.at(end))))
                ++end;
            TToken token;
            // Upper case makes names and the words DIV and MOD independent of how they are typed.
            // The whole name is compared, so DIVIDE remains an identifier.
            token.Text = m_text.mid(m_pos, end - m_pos).toUpper();
            m_pos = end;
            token.Kind = token.Text == u"DIV" ? tkDiv : token.Text == u"MOD" ? tkMod : tkIdent;
            return token;
        }
        TToken token;
        if (isDigit(c)) {
            if (readNumber(token))
                return token;
            // The faulty constant has already been passed over by readNumber, so the loop goes on
            // with the text behind it.
            continue;
        }
        if (c == u'\'') {
            if (readString(token))
                return token;
            continue;
        }
        const auto op = [&](TTokenKind kind, int length) {
            token.Kind = kind;
            token.Text = m_text.mid(m_pos, length);
            m_pos += length;
            return token;
        };
        switch (c.unicode()) {
        case u'&':
            return op(tkAnd, 1);
        case u'(':
            return op(tkLParen, 1);
        case u')':
            return op(tkRParen, 1);
        case u'*':
            return op(tkStar, 1);
        case u'+':
            return op(tkPlus, 1);
        case u',':
            return op(tkComma, 1);
        case u'-':
            return op(tkMinus, 1);
        case u'/':
            return op(tkSlash, 1);
        case u'^':
            return op(tkNot, 1);
        case u'|':
            return op(tkOr, 1);
        case u'.':
            // Longer operators are tried before their beginnings, here and below; otherwise ".."
            // would be read as two dots and "<=>" as "<=" and ">".
            return at(m_pos + 1) == u'.' ? op(tkRange, 2) : op(tkDot, 1);
        case u'<':
            if (at(m_pos + 1) == u'>')
                return op(tkNe, 2);
            if (at(m_pos + 1) == u'=')
                return at(m_pos + 2) == u'>' ? op(tkEquiv, 3) : op(tkLe, 2);
            return op(tkLt, 1);
        case u'=':
            return at(m_pos + 1) == u'>' ? op(tkImplies, 2) : op(tkEq, 1);
        case u'>':
            return at(m_pos + 1) == u'=' ? op(tkGe, 2) : op(tkGt, 1);
        }
        // The character must be passed over, or the loop would meet it again forever.
        ++m_pos;
        report(QStringLiteral("%1\rNepovolený znak (%2).").arg(PositionText(), QString(c)));
    }
}

bool TStatementLexer::readNumber(TToken &token)
{
    // The first digit was seen by Next, so reading starts in state 1 behind it. The automaton runs
    // as far as it can, but the token ends at the last accepting state: in 1..5 the first dot
    // leads to state 9, the second has no transition, and the token is just 1, leaving ".." for
    // the next call.
    int state = 1, pos = m_pos + 1, accepted = 1, acceptedEnd = pos;
    while (const int next = numberStep(state, at(pos))) {
        state = next;
        ++pos;
        if (accepting(state)) {
            accepted = state;
            acceptedEnd = pos;
        }
    }
    token.Text = m_text.mid(m_pos, acceptedEnd - m_pos);
    m_pos = acceptedEnd;
    bool ok = false;
    switch (accepted) {
    case 1:
        token.Kind = tkInteger;
        // A number too large for an int fails the conversion and is reported, not wrapped around.
        token.Int = token.Text.toInt(&ok);
        break;
    case 3:
    case 5:
    case 7:
        token.Kind = tkTime;
        ok = toTime(token.Text, token.Real);
        break;
    case 11:
    case 12:
        token.Kind = tkReal;
        token.Real = token.Text.toDouble(&ok);
        break;
    case 14:
        token.Kind = tkDate;
        ok = toDate(token.Text, token.Real);
        break;
    }
    if (!ok)
        report(QStringLiteral("Vadný formát číselné konstanty (%1).").arg(token.Text));
    return ok;
}

bool TStatementLexer::readString(TToken &token)
{
    QString value;
    int pos = m_pos + 1;
    for (;;) {
        if (pos >= m_text.size()) {
            // Moving to the end of the text makes the next token the end, so an open string is
            // reported once.
            m_pos = pos;
            report(QStringLiteral("Neukončený řetězec."));
            return false;
        }
        const QChar c = m_text.at(pos);
        // Carriage returns are dropped while line feeds stay, so a line break inside a string
        // becomes a single line feed.
        if (c == u'\r') {
            ++pos;
        } else if (c == u'\'') {
            // Two apostrophes in a row stand for one and don't end the string.
            if (at(pos + 1) == u'\'') {
                value += c;
                pos += 2;
            } else {
                ++pos;
                break;
            }
        } else if (c == u'\\' && at(pos + 1) == u'\\') {
            value += c;
            pos += 2;
        } else if (c == u'\\' && isDigit(at(pos + 1))) {
            // At most three decimal digits form a character code, and a fourth is ordinary text:
            // \0651 gives A (code 65) followed by 1. Codes above 255 wrap around, so 300 becomes
            // 44.
            int code = 0, digits = 0;
            ++pos;
            while (digits < 3 && isDigit(at(pos))) {
                code = code * 10 + at(pos).digitValue();
                ++pos;
                ++digits;
            }
            value += FromCp1250(QByteArray(1, char(code % 256))); // the books' code page
        } else {
            value += c; // a backslash before anything else stays
            ++pos;
        }
    }
    m_pos = pos;
    token.Kind = tkString;
    token.Text = value;
    return true;
}
