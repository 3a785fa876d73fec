/*
 * Builds a fixed catalogue of statements from constant tables on first use and answers queries on
 * it by id, or by year and kind. The tables hold only ids, or the stems of ids, with names; the
 * year and kind are added while the list is built, and the list is then sorted by id. Lookups by
 * id are binary searches that rely on that order, and an id that is not found is an ordinary
 * result, not an error.
 */
#include "ledger/statements/VykazyDesc.h"

#include <algorithm>

namespace {

// Both are plain character pointers but are decoded differently: Id as Latin-1, Name as UTF-8
// because of the Czech letters.
struct Entry
{
    const char *Id;
    const char *Name;
};

// The statements of 2003 to 2005 share their names; the digit of the year ends the id.
const Entry kModern[] = {{"RP", "Rozvaha"},
                         {"VP", "Výkaz zisku a ztráty - druhové členění"},
                         {"VU", "Výkaz zisku a ztráty - účelové členění"},
                         {"CF", "Přehled o peněžních tocích"},
                         {"DP", "Podklady pro daň z příjmů právnických osob"},
                         {"FP", "Ukazatele finanční analýzy"},
                         {"ZK", "Přehled o změnách vlastního kapitálu"},
                         {"KR", "Kontrola rozvahy"}};
const Entry kNonProfit[] = {{"NR", "Rozvaha pro nevýdělečné organizace"},
                            {"NV", "Výkaz zisku a ztráty pro nevýdělečné organizace"}};
// These ids already end in the digit of their year and are used as they stand.
const Entry k2002[] = {{"KR2", "Kontrolní výpočty pro Rozvahu a Výkaz zisku a ztráty"},
                       {"RP2", "Rozvaha v plném rozsahu"},
                       {"RZ2", "Rozvaha ve zjednodušeném rozsahu"},
                       {"VP2", "Výkaz zisku a ztráty v plném rozsahu"},
                       {"VZ2", "Výkaz zisku a ztráty ve zjednodušeném rozsahu"},
                       {"CF2", "Přehled o peněžních tocích (cash flow)"},
                       {"DP2", "Podklady pro daň z příjmů právnických osob"},
                       {"FP2", "Finanční analýza na základě výkazů v plném rozsahu"},
                       {"FZ2", "Finanční analýza na základě výkazů ve zjednodušeném rozsahu"},
                       {"ZK2", "Změna kapitálu"}};
// Ids without a digit belong to 2001, so "RP" here does not clash with "RP2" or "RP5".
const Entry k2001[] = {{"RP", "Rozvaha v plném rozsahu"},
                       {"RZ", "Rozvaha ve zkráceném rozsahu"},
                       {"VP", "Výkaz zisku a ztráty v plném rozsahu"},
                       {"VZ", "Výkaz zisku a ztráty ve zkráceném rozsahu"},
                       {"CF", "Přehled o peněžních tocích (cash flow)"},
                       {"DP", "Podklady pro daň z příjmů právnických osob"},
                       {"FAP", "Finanční analýza na základě výkazů v plném rozsahu"},
                       {"FAZ", "Finanční analýza na základě výkazů ve zjednodušeném rozsahu"}};

QList<TVykazDesc> build()
{
    QList<TVykazDesc> all;
    const auto add = [&](const QString &id, int year, const char *kind, const char *name) {
        all.append({id, year, QString::fromLatin1(kind), QString::fromUtf8(name)});
    };
    // The stem "RP" with 2005 % 10 = 5 gives "RP5". A further year must have its own last digit,
    // or its ids would repeat.
    for (int year : {2005, 2004, 2003}) {
        const QString digit = QString::number(year % 10);
        for (const Entry &e : kModern)
            add(QString::fromLatin1(e.Id) + digit, year, "P", e.Name);
        for (const Entry &e : kNonProfit)
            add(QString::fromLatin1(e.Id) + digit, year, "N", e.Name);
    }
    for (const Entry &e : k2002)
        add(QString::fromLatin1(e.Id), 2002, "P", e.Name);
    for (const Entry &e : k2001)
        add(QString::fromLatin1(e.Id), 2001, "P", e.Name);
    // Must use the same comparison as the search in find(), otherwise existing ids would be
    // missed.
    std::sort(all.begin(), all.end(), [](const TVykazDesc &a, const TVykazDesc &b) { return a.Id < b.Id; });
    return all;
}

const TVykazDesc *find(const QString &id)
{
    const QList<TVykazDesc> &all = VykazyDesc();
    const auto it = std::lower_bound(all.begin(), all.end(), id,
                                     [](const TVykazDesc &d, const QString &wanted) { return d.Id < wanted; });
    // lower_bound stops at the first id not below the wanted one: "RP9" lands on "RZ", so equality
    // has to be tested too.
    return it != all.end() && it->Id == id ? &*it : nullptr;
}

} // namespace

const QList<TVykazDesc> &VykazyDesc()
{
    // Built on the first call and kept to the end of the program, so the pointers find() returns
    // into it stay valid.
    static const QList<TVykazDesc> all = build();
    return all;
}

QStringList VykazIds(int year, const QString &kind)
{
    QStringList ids;
    // The scan keeps the id order of the catalogue. Kind must match exactly, and a pair with no
    // entries, such as 2002 with "N", gives an empty list.
    for (const TVykazDesc &d : VykazyDesc())
        if (d.Year == year && d.Kind == kind)
            ids << d.Id;
    return ids;
}

QString VykazName(const QString &id)
{
    const TVykazDesc *d = find(id);
    return d ? d->Name : id;
}

int VykazYear(const QString &id)
{
    const TVykazDesc *d = find(id);
    return d ? d->Year : -1;
}

QString VykazTitle(const QString &id)
{
    const TVykazDesc *d = find(id);
    return d ? d->Name + QLatin1Char(' ') + QStringLiteral("pro rok %1").arg(d->Year) : id;
}
