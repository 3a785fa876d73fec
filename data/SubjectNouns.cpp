#include "data/SubjectNouns.h"

#include "data/PrgParam.h"

#include <array>

namespace {

using CaseForms = std::array<const char *, 7>;

// Rows by kind: firm, household, taxpayer; columns by case 1 to 7.
constexpr std::array<CaseForms, 3> Singular = {{
    {"firma", "firmy", "firmě", "firmu", "firmo", "firmě", "firmou"},
    {"domácnost", "domácnosti", "domácnosti", "domácnost", "domácnosti", "domácnosti", "domácností"},
    {"poplatník", "poplatníka", "poplatníkovi", "poplatníka", "poplatníku", "poplatníkovi", "poplatníkem"},
}};

constexpr std::array<CaseForms, 3> Plural = {{
    {"firmy", "firem", "firmám", "firmy", "firmy", "firmách", "firmami"},
    {"domácnosti", "domácností", "domácnostem", "domácnosti", "domácnosti", "domácnostech", "domácnostmi"},
    {"poplatníci", "poplatníků", "poplatníkům", "poplatníky", "poplatníci", "poplatnících", "poplatníky"},
}};

QString Lookup(const std::array<CaseForms, 3> &table, SubjectKind kind, int grammaticalCase)
{
    if (grammaticalCase < 1 || grammaticalCase > 7)
        return QString();
    return QString::fromUtf8(table[static_cast<size_t>(kind)][static_cast<size_t>(grammaticalCase - 1)]);
}

} // namespace

QString SubjectNoun(SubjectKind kind, int grammaticalCase)
{
    return Lookup(Singular, kind, grammaticalCase);
}
QString SubjectNounPlural(SubjectKind kind, int grammaticalCase)
{
    return Lookup(Plural, kind, grammaticalCase);
}
QString GetSubjectNoun(int grammaticalCase)
{
    return SubjectNoun(PrgParam().GetSubjectKind(), grammaticalCase);
}
QString GetSubjectNounPlural(int grammaticalCase)
{
    return SubjectNounPlural(PrgParam().GetSubjectKind(), grammaticalCase);
}
