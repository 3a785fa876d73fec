/*
 * Translates a row formula from the old notation into the new one in a single pass. The
 * constructor normalises the text, Run drives a state machine over the tokens from next, and emit
 * appends each finished term to the output with its sign worked out, so brackets disappear from
 * the result. Comments in braces are collected on the way and written after the term being
 * emitted. All exits go through finish or stop, which fill both the formula and the error text.
 */
#include "ledger/statements/RadekVzorec.h"

#include "lib/util/StringRoutines.h"

namespace {

enum OldToken
{
    otSign,
    otOpen,
    otClose,
    otRange,
    otEnd,
    otComment,
    otNumber,
    otInvalid
};

// Indexed by the state number in Run, so renumbering a state means moving its text here as well.
const char *const kExpected[11] = {"",           "+,-,),..,<konec>", "účet,řádek,+,-,(", "účet,řádek",
                                   "+,-",        "účet,řádek",       "účet,řádek,+,-",   "+,-,<konec>",
                                   "účet,řádek", "účet,řádek,(,+,-", "účet,řádek,(,+,-"};

struct Term
{
    // Digits with a possible "A"; account numbers shorter than three characters are already padded
    // with zeros.
    QString Number;
    // Null when no M, D or P stands before the number.
    QChar Side;
    bool Positive = false; // the X marker
};

// Holds the reading position, the output and the error of one formula, so an object serves a
// single Run. The rules are kept by reference and must outlive it.
class Translator
{
public:
    Translator(const QString &old, const TRadekVzorecRules &rules)
        : m_rules(rules)
    {
        // The order matters: commas turn into plus signs, also inside comments, and upper-casing
        // comes before the test for R, so "r10,r..." and "R10" are both taken as row formulas.
        QString text = old.trimmed();
        text.replace(QLatin1Char(','), QLatin1Char('+'));
        text = text.toUpper();
        m_rows = text.startsWith(QLatin1Char('R'));
        if (m_rows)
            text.remove(0, 1);
        // The "$" is the end mark the scanner stops at. Text past 254 characters is not read, and
        // a "$" inside the formula ends it early.
        m_text = text.left(254) + QLatin1Char('$');
    }

    bool Run(QString &out, QString &error)
    {
        int state = 9;
        // A term's sign is the product of preceding (the sign before it), own (a second sign
        // directly at the number) and group (the sign before the bracket). In "005-(003-002)"
        // group becomes -1, so 003 gets 1*1*-1 and 002 gets -1*1*-1, giving u005-u003+u002 under
        // plain account rules.
        int leading = 1, preceding = 1, own = 1, group = 1;
        bool open = false;
        Term pending;
        for (;;) {
            Term term;
            const OldToken token = next(term);
            // Counted from 1 in the normalised text, without leading spaces and the removed R.
            const int at = m_start + 1;
            if (token == otComment)
                continue;
            const auto fail = [&](const QString &message) {
                m_error = UpperFirstChar(message);
                return false;
            };
            const auto expected = [&](int s) {
                return fail(
                    QStringLiteral("Pozice %1. Očekávaný symbol: %2.").arg(at).arg(QString::fromUtf8(kExpected[s])));
            };
            const int sign = token == otSign ? m_sign : 1;
            bool ok = true;
            // 9 is the start, 10 follows a leading sign, 1 a number, 3 the two dots, 4 a complete
            // range, 2 a sign, 8 a second sign, 6 an opening bracket, 5 a sign right after it and
            // 7 a closing bracket.
            switch (state) {
            case 9:
                if (token == otNumber) {
                    pending = term, preceding = 1, own = 1, state = 1;
                } else if (token == otSign) {
                    leading = sign, state = 10;
                } else if (token == otOpen) {
                    open = true, group = 1, preceding = 1, own = 1, state = 6;
                } else if (token == otEnd) {
                    return finish(out, error);
                } else {
                    ok = expected(9);
                }
                break;
            case 10:
                if (token == otNumber) {
                    pending = term, preceding = leading, own = 1, state = 1;
                } else if (token == otOpen) {
                    open = true, group = leading, preceding = 1, own = 1, state = 6;
                } else if (token == otEnd) {
                    ok = expected(9); // a formula that is only a sign
                }
                break;
            case 1:
                if (token == otSign) {
                    // The number was held back in pending because two dots could still have made
                    // it the lower end of a range; a sign settles that.
                    ok = emit(pending, nullptr, preceding * own * group);
                    preceding = sign, own = 1, state = 2;
                } else if (token == otRange) {
                    state = 3;
                } else if (token == otClose) {
                    if (!open)
                        ok = fail(QStringLiteral("Přebývající závorka )."));
                    else {
                        ok = emit(pending, nullptr, preceding * own * group);
                        open = false, group = 1, state = 7;
                    }
                } else if (token == otEnd) {
                    return emit(pending, nullptr, preceding * own * group) ? finish(out, error) : stop(out, error);
                } else {
                    ok = expected(1);
                }
                break;
            case 2:
                if (token == otNumber) {
                    pending = term, state = 1;
                } else if (token == otOpen) {
                    // There is one group sign only, hence no nesting. It must take over preceding
                    // before preceding is reset to 1 for the first term inside.
                    if (open)
                        ok = fail(QStringLiteral("Vnořené závorky nejsou povoleny."));
                    else
                        open = true, group = preceding, preceding = 1, own = 1, state = 6;
                } else if (token == otSign) {
                    // In "221+-321" preceding is +1 and own is -1, so 321 is subtracted.
                    own = sign, state = 8;
                } else {
                    ok = expected(2);
                }
                break;
            case 3:
                if (token == otNumber) {
                    // Both ends are known now, so the range is written at once and state 4 has
                    // nothing pending.
                    ok = emit(pending, &term, preceding * own * group);
                    state = 4;
                } else {
                    ok = expected(3);
                }
                break;
            case 4:
                if (token == otClose) {
                    if (!open)
                        ok = fail(QStringLiteral("Přebývající závorka )."));
                    else
                        open = false, group = 1, state = 7;
                } else if (token == otSign) {
                    preceding = sign, own = 1, state = 2;
                } else if (token == otEnd) {
                    return finish(out, error);
                } else {
                    ok = expected(4);
                }
                break;
            case 5:
            case 8:
                if (token == otNumber)
                    pending = term, state = 1;
                else
                    ok = expected(state);
                break;
            case 6:
                if (token == otNumber)
                    pending = term, state = 1;
                else if (token == otSign)
                    own = sign, state = 5;
                else
                    ok = expected(6);
                break;
            case 7:
                if (token == otSign)
                    preceding = sign, own = 1, state = 2;
                else if (token == otEnd)
                    return finish(out, error);
                else
                    ok = expected(7);
                break;
            }
            if (!ok)
                return stop(out, error);
        }
    }

private:
    // Reading past the end gives the end mark, so the scanner can look ahead without checking the
    // length.
    QChar at(int i) const { return i < m_text.size() ? m_text.at(i) : QLatin1Char('$'); }

    OldToken next(Term &term)
    {
        while (at(m_pos) == u' ')
            ++m_pos;
        m_start = m_pos;
        const QChar c = at(m_pos);
        if (c == u'+' || c == u'-') {
            m_sign = c == u'+' ? 1 : -1;
            ++m_pos;
            return otSign;
        }
        if (c == u'(' || c == u')') {
            ++m_pos;
            return c == u'(' ? otOpen : otClose;
        }
        if (c == u'.') {
            if (at(m_pos + 1) == u'.') {
                m_pos += 2;
                return otRange;
            }
            ++m_pos;
            return otInvalid;
        }
        if (c == u'$') {
            ++m_pos;
            return otEnd;
        }
        if (c == u'{') {
            // Braces may nest: "{a{b}c}" is one comment. Reaching the end mark before depth
            // returns to zero makes the token invalid.
            int depth = 0;
            const int start = m_pos;
            for (;;) {
                const QChar d = at(m_pos);
                if (d == u'$')
                    return otInvalid;
                ++m_pos;
                if (d == u'{')
                    ++depth;
                else if (d == u'}' && --depth == 0)
                    break;
            }
            // The whole text was upper-cased at the start, so comments come out in lower case
            // whatever their original case.
            m_comments += m_text.mid(start, m_pos - start).toLower();
            return otComment;
        }
        // The X marker has to come before the side letter, as in "XM221".
        if (c == u'X') {
            term.Positive = true;
            ++m_pos;
        }
        if (at(m_pos) == u'M' || at(m_pos) == u'D' || at(m_pos) == u'P') {
            term.Side = at(m_pos);
            ++m_pos;
        }
        const int start = m_pos;
        while ((at(m_pos) >= u'0' && at(m_pos) <= u'9') || at(m_pos) == u'A')
            ++m_pos;
        const int length = m_pos - start;
        if (length < 1 || length > 6)
            return otInvalid;
        term.Number = m_text.mid(start, length);
        // Account 21 becomes "021"; row numbers stay as written and lose leading zeros later in
        // emit.
        if (!m_rows && length < 3)
            term.Number = QString(3 - length, QLatin1Char('0')) + term.Number;
        return otNumber;
    }

    // A trailing "A" is kept as a comment after the number.
    static QString number(const QString &n, QString &mark)
    {
        if (n.endsWith(QLatin1Char('A'))) {
            mark = QStringLiteral("{A}");
            return n.chopped(1);
        }
        return n;
    }

    // Appends one term, or a range when upper is given. Returns false with m_error set and nothing
    // appended when the term cannot be translated. The side letter and the X marker are taken from
    // the lower end.
    bool emit(const Term &term, const Term *upper, int sign)
    {
        QString mark, upperMark;
        const QString low = number(term.Number, mark);
        const QString high = upper ? number(upper->Number, upperMark) : QString();
        QString text;
        if (m_rows) {
            bool okLow = true, okHigh = true;
            // The conversion also rejects an "A" left in the middle of a row number, since number
            // strips only a trailing one.
            const int lo = low.toInt(&okLow);
            const int hi = upper ? high.toInt(&okHigh) : 0;
            if (!okLow || !okHigh) {
                m_error = QStringLiteral("Neplatné číslo řádku");
                return false;
            }
            const QString range = upper ? QStringLiteral("%1..%2").arg(lo).arg(hi) : QString::number(lo);
            // A balance sheet row outside the assets that refers to an asset row gets two
            // references: 5 becomes rb5+rk5 when LastAssetRow is at least 5. For a range the lower
            // end decides.
            if (m_rules.BalanceSheet && !m_rules.AssetRow && lo <= m_rules.LastAssetRow)
                text = QStringLiteral("RB%1+RK%1").arg(range);
            else
                text = QStringLiteral("R") + range;
        } else {
            const QString body = (term.Side.isNull() ? QString() : QString(term.Side)) + low +
                                 (upper ? QStringLiteral("..") + high : QString());
            // Applies only to balance sheet accounts without a side letter, and IsTypeR may be
            // unset. One end of that type is enough to mark a range.
            const bool typeR = m_rules.BalanceSheet && term.Side.isNull() && m_rules.IsTypeR &&
                               (m_rules.IsTypeR(low) || (upper && m_rules.IsTypeR(high)));
            QString prefix;
            // P is itself the new prefix, so P221 gives p221, while M221 gives om221 and a plain
            // 221 gives u221.
            if (term.Side == u'P')
                prefix = QString();
            else if (typeR)
                prefix = m_rules.AssetRow ? QStringLiteral("UA") : QStringLiteral("UP");
            else if (term.Side == u'M' || term.Side == u'D')
                prefix = QStringLiteral("O");
            else
                prefix = QStringLiteral("U");
            text = prefix + body;
            // A single prefix would have to cover accounts of both kinds in the interval, so the
            // range is refused and left to the user to check.
            if (typeR && upper) {
                m_error = QStringLiteral("Zkontrolujte použití aktivních/pasivních zůstatků účtů v intervalu %1")
                              .arg(text.toLower());
                return false;
            }
        }
        text = (text + mark + upperMark).toLower();
        // Wrapped after the lower-casing, so GRZ keeps its capitals: X221 gives GRZ(u221).
        if (term.Positive)
            text = QStringLiteral("GRZ(%1)").arg(text);
        if (sign < 0)
            text.prepend(QLatin1Char('-'));
        else if (!m_out.isEmpty())
            text.prepend(QLatin1Char('+'));
        m_out += text + m_comments;
        m_comments.clear();
        m_terms = true;
        return true;
    }

    bool finish(QString &out, QString &error)
    {
        // The cut text is still handed back along with the error.
        if (m_out.size() > 255) {
            m_out.truncate(255);
            m_error = QStringLiteral("Překročena maximální délka výrazu 255 znaků.");
            return stop(out, error);
        }
        // Comments after the last term are dropped when they would push the text over 255
        // characters; that is no error.
        if (m_out.size() + m_comments.size() < 256)
            m_out += m_comments;
        // Row formulas are not negated. Without any term the output holds only comments, so the
        // negation is put in braces too and stays a comment.
        if (!m_rows && m_rules.Negate && !m_out.isEmpty())
            m_out = m_terms ? QStringLiteral("-(%1)").arg(m_out) : QStringLiteral("{-(%1)}").arg(m_out);
        out = m_out;
        error.clear();
        return true;
    }

    // The caller gets the terms translated before the failure, not an empty text.
    bool stop(QString &out, QString &error)
    {
        out = m_out;
        error = m_error;
        return false;
    }

    const TRadekVzorecRules &m_rules;
    QString m_text;
    bool m_rows = false;
    int m_pos = 0;
    int m_start = 0;
    int m_sign = 1;
    bool m_terms = false;
    // Comments read since the last emitted term; emit writes them and clears the list.
    QString m_comments;
    QString m_out;
    QString m_error;
};

} // namespace

// True means errorText is empty. An empty formula is accepted and gives an empty result.
bool CheckRadekVzorec(const QString &oldFormula, QString &newFormula, QString &errorText,
                      const TRadekVzorecRules &rules)
{
    return Translator(oldFormula, rules).Run(newFormula, errorText);
}
