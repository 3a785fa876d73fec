#include "ledger/DoklCislo.h"

#include <algorithm>

namespace {

bool isPlainNumber(const QString &s)
{
    return !s.isEmpty() && std::all_of(s.begin(), s.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

QString withoutLeadingZeros(const QString &s)
{
    qsizetype i = 0;
    while (i < s.size() - 1 && s[i] == u'0')
        ++i;
    return s.mid(i);
}

} // namespace

int CompareDoklCislo(const QString &a, const QString &b)
{
    if (isPlainNumber(a) && isPlainNumber(b)) {
        const QString x = withoutLeadingZeros(a);
        const QString y = withoutLeadingZeros(b);
        if (x.size() != y.size())
            return x.size() < y.size() ? -1 : 1;
        if (const int byValue = x.compare(y))
            return byValue < 0 ? -1 : 1;
    }
    const int byText = a.compare(b);
    return byText < 0 ? -1 : (byText > 0 ? 1 : 0);
}

QString MaxDoklCislo(const QStringList &numbers)
{
    QString best;
    bool any = false;
    for (const QString &n : numbers)
        if (!any || CompareDoklCislo(n, best) > 0) {
            best = n;
            any = true;
        }
    return best;
}

bool SplitDokladBySeries(const QString &doklad, const QStringList &series, QString &rada, QString &cislo)
{
    rada.clear();
    cislo.clear();
    if (doklad.isEmpty())
        return true;
    QStringList longestFirst = series;
    std::stable_sort(longestFirst.begin(), longestFirst.end(),
                     [](const QString &a, const QString &b) { return a.size() > b.size(); });
    for (const QString &candidate : longestFirst)
        if (!candidate.isEmpty() && doklad.startsWith(candidate, Qt::CaseSensitive)) {
            rada = candidate;
            cislo = doklad.mid(candidate.size());
            return true;
        }
    return false;
}
