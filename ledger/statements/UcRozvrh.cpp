/*
 * Holds account balances in memory and answers the account references of formulas from them.
 * Entries are added one by one or loaded from a table and then sorted; the text look-ups and range
 * sums depend on that order. A symbol is split into a prefix, which selects the figure, and an
 * account, which selects the entry. The Check methods raise or collect messages, while the value
 * methods quietly give 0 for what they cannot find.
 */
#include "ledger/statements/UcRozvrh.h"

#include "lib/util/Rounding.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "platform/sys/Exception.h"

#include <algorithm>

namespace {

// Figures are rounded to whole thousands, not just divided: 12400 becomes 12.
double thousandsOf(double x)
{
    return double(RoundHalfAway((long double)x / 1000));
}

// Sort and find must share this order, or the binary search would miss entries.
int accountOrder(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive);
}

int toAccountNumber(const QString &text)
{
    bool ok = false;
    const int n = text.trimmed().toInt(&ok);
    if (!ok)
        throw Exception(QStringLiteral("'%1' není platné celé číslo.").arg(text));
    return n;
}

} // namespace

// The figures of a single side are returned as stored; the net ones are debit minus credit times
// Sign. With a closing debit of 100, a credit of 400 and Sign -1, kind 8 gives 300. Kinds 9 and 10
// give that same net only for their own type and 0 otherwise, so a range sum can pick out one
// type.
double TUcRozvrhRec::GetValue(int kind) const
{
    const double u = (ZustatekMD - ZustatekD) * Sign;
    switch (kind) {
    case 0:
        return PSD;
    case 1:
        return PSMD;
    case 2:
        return (PSMD - PSD) * Sign;
    case 3:
        return ObratD;
    case 4:
        return ObratMD;
    case 5:
        return (ObratMD - ObratD) * Sign;
    case 6:
        return ZustatekMD;
    case 7:
        return ZustatekD;
    case 8:
        return u;
    case 9:
        return Typ == u"A" ? u : 0;
    case 10:
        return Typ == u"P" ? u : 0;
    }
    return 0;
}

// The two-letter prefixes are tried before the single letter: "UM311" gives kind 6 and length 2,
// "U311" kind 8 and length 1. Letters must be upper case. On false, kind is left unchanged but
// prefixLength has already been set.
bool ParseUcetSymbol(const QString &symbol, int &kind, int &prefixLength)
{
    const QString two = symbol.left(2);
    prefixLength = 2;
    switch (symbol.isEmpty() ? 0 : symbol.at(0).unicode()) {
    case u'P':
        kind = two == u"PD" ? 0 : two == u"PM" ? 1 : 2;
        break;
    case u'O':
        kind = two == u"OD" ? 3 : two == u"OM" ? 4 : 5;
        break;
    case u'U':
        kind = two == u"UD" ? 7 : two == u"UM" ? 6 : two == u"UA" ? 9 : two == u"UP" ? 10 : 8;
        break;
    default:
        return false;
    }
    if (kind == 2 || kind == 5 || kind == 8)
        prefixLength = 1;
    return true;
}

void TUcRozvrh::Add(const QString &ucet, const TUcRozvrhRec &rec)
{
    m_entries.push_back({ucet, rec});
}

void TUcRozvrh::Sort()
{
    // Being stable, the sort keeps entries with equal account texts in the order they were added,
    // and find returns the first of them.
    std::stable_sort(m_entries.begin(), m_entries.end(),
                     [](const Entry &a, const Entry &b) { return accountOrder(a.Ucet, b.Ucet) < 0; });
}

// Rows are added to the entries already present, since nothing is cleared first. The sort at the
// end makes the look-ups usable at once.
void TUcRozvrh::Load(TDataSet &table)
{
    const auto number = [&](const char *name) { return table.FieldByName(QLatin1String(name))->AsFloat(); };
    for (table.First(); !table.Eof(); table.Next()) {
        TUcRozvrhRec rec;
        rec.PSMD = number("PSMD");
        rec.PSD = number("PSD");
        rec.ObratMD = number("ObratMD");
        rec.ObratD = number("ObratD");
        rec.ZustatekMD = number("CaZustatekMD");
        rec.ZustatekD = number("CaZustatekD");
        rec.Typ = table.FieldByName(QStringLiteral("CaTyp"))->AsString();
        rec.Sign = table.FieldByName(QStringLiteral("CaSign"))->AsInteger();
        Add(table.FieldByName(QStringLiteral("Ucet"))->AsString(), rec);
    }
    Sort();
}

const TUcRozvrhRec *TUcRozvrh::find(const QString &ucet) const
{
    auto it = std::lower_bound(m_entries.begin(), m_entries.end(), ucet,
                               [](const Entry &e, const QString &u) { return accountOrder(e.Ucet, u) < 0; });
    // The search ignores case, so accounts differing only in case sit side by side; this walk
    // picks the exact spelling. The pointer returned is valid only until the entries change.
    for (; it != m_entries.end() && accountOrder(it->Ucet, ucet) == 0; ++it)
        if (it->Ucet == ucet)
            return &it->Rec;
    return nullptr;
}

// Text order is not numeric order, so this scans from the start. An account on the way whose text
// is no number makes the look-up throw, even if a match lies further on.
const TUcRozvrhRec *TUcRozvrh::findNumeric(const QString &ucet) const
{
    const int wanted = toAccountNumber(ucet);
    for (const Entry &e : m_entries)
        if (toAccountNumber(e.Ucet) == wanted)
            return &e.Rec;
    return nullptr;
}

void TUcRozvrh::CheckSymbol(const QString &symbol) const
{
    int kind = 0, length = 0;
    if (!ParseUcetSymbol(symbol, kind, length))
        throw Exception(QStringLiteral("Účet %1 nezačíná známým prefixem\rp - počáteční stav, pm - má dáti, pd - "
                                       "dal\ro - obrat, om - má dáti, od - dal\ru - zůstatek, um - má dáti, ud - dal.")
                            .arg(symbol));
    if (!find(symbol.mid(length)))
        throw Exception(QStringLiteral("Nedefinovaný účet %1.").arg(symbol.mid(length)));
}

// An unknown prefix or account gives 0 here; CheckSymbol is the call that reports them.
double TUcRozvrh::GetValue(const QString &symbol, bool thousands) const
{
    int kind = 0, length = 0;
    if (!ParseUcetSymbol(symbol, kind, length))
        return 0;
    const TUcRozvrhRec *rec = find(symbol.mid(length));
    if (!rec)
        return 0;
    const double value = rec->GetValue(kind);
    return thousands ? thousandsOf(value) : value;
}

void TUcRozvrh::CheckRange(const QString &fromSymbol, const QString &toText, QStringList &warnings) const
{
    int kind = 0, length = 0;
    // CheckSymbol fails on the same prefix test, so this call throws and the code below has a
    // valid kind.
    if (!ParseUcetSymbol(fromSymbol, kind, length))
        CheckSymbol(fromSymbol);
    const QString from = fromSymbol.mid(length);
    const QString undefined = QStringLiteral("nedefinovaný účet %1 v rozsahu %2..%3.");
    if (!find(from))
        warnings << undefined.arg(from, fromSymbol, toText);
    if (!find(toText))
        warnings << undefined.arg(toText, fromSymbol, toText);
    if (QString::compare(from, toText, Qt::CaseSensitive) > 0)
        throw Exception(QStringLiteral("Rozsah %1..%2 neobsahuje žádný účet.").arg(fromSymbol, toText));
    // Three characters mark a synthetic account: 311..321 passes this test, 311..321100 does not.
    if ((from.size() == 3) != (toText.size() == 3))
        throw Exception(
            QStringLiteral("Oba účty rozsahu %1..%2 musí být buď analytické nebo syntetické.").arg(from, toText));
}

double TUcRozvrh::GetRangeSum(const QString &fromSymbol, const QString &toText, bool thousands) const
{
    int kind = 0, length = 0;
    if (!ParseUcetSymbol(fromSymbol, kind, length))
        return 0;
    const QString from = fromSymbol.mid(length);
    const bool synthetic = from.size() == 3;
    double sum = 0;
    for (const Entry &e : m_entries) {
        // Stopping at the first account past the upper bound relies on the entries being sorted.
        if (QString::compare(e.Ucet, toText, Qt::CaseSensitive) > 0)
            break;
        // Only accounts of the lower bound's level count: U311..321 adds 311 but skips 311100,
        // which also falls between the bounds in text order.
        if (QString::compare(e.Ucet, from, Qt::CaseSensitive) >= 0 && (e.Ucet.size() == 3) == synthetic)
            sum += e.Rec.GetValue(kind);
    }
    // The sum is rounded once, at the end: 600 + 600 gives 1, where rounding each figure first
    // would give 2.
    return thousands ? thousandsOf(sum) : sum;
}

// An account that is not found gives a null string, so both IsAktivni and IsPasivni are false for
// it.
QString TUcRozvrh::GetTypUctu(const QString &ucet) const
{
    const TUcRozvrhRec *rec = findNumeric(ucet);
    return rec ? rec->Typ : QString();
}

double TUcRozvrh::GetZustatek(const QString &ucet) const
{
    const TUcRozvrhRec *rec = findNumeric(ucet);
    return rec ? rec->GetValue(8) : 0;
}
