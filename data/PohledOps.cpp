#include "data/PohledOps.h"

#include <algorithm>

bool SameDataPohled(const TDataPohled &a, const TDataPohled &b)
{
    if (a.FilterText != b.FilterText || a.CaseSensitive != b.CaseSensitive || a.NoPartialCompare != b.NoPartialCompare)
        return false;
    for (const TSloupec &x : a.Sloupce) {
        const auto y =
            std::find_if(b.Sloupce.cbegin(), b.Sloupce.cend(), [&](const TSloupec &s) { return s.Field == x.Field; });
        if (y == b.Sloupce.cend())
            return false;
        if (x.Visible != y->Visible || x.Allowed != y->Allowed || x.ReadOnly != y->ReadOnly ||
            x.Duplicate != y->Duplicate || x.Tabelator != y->Tabelator || x.SortDir != y->SortDir)
            return false;
        if (x.Shown() && (x.Width != y->Width || x.ColumnIndex != y->ColumnIndex))
            return false;
        if (x.SortDir != 0 && x.SortIndex != y->SortIndex)
            return false;
    }
    return true;
}

bool SamePohled(const TFormPohled &a, const TFormPohled &b)
{
    if (a.Parts.size() != b.Parts.size())
        return false;
    for (qsizetype i = 0; i < a.Parts.size(); ++i)
        if (!SameDataPohled(a.Parts.at(i), b.Parts.at(i)))
            return false;
    return true;
}

void SortForDisplay(QList<TSloupec> &columns, const std::function<QString(const QString &field)> &label)
{
    std::stable_sort(columns.begin(), columns.end(), [&](const TSloupec &x, const TSloupec &y) {
        if (x.Shown() != y.Shown())
            return x.Shown();
        if (x.Shown())
            return x.ColumnIndex < y.ColumnIndex;
        return QString::localeAwareCompare(label(x.Field), label(y.Field)) < 0;
    });
}

QList<TSloupec> SortOrderColumns(const QList<TSloupec> &columns)
{
    QList<TSloupec> sorted;
    for (const TSloupec &s : columns)
        if (s.SortIndex >= 0)
            sorted.append(s);
    std::stable_sort(sorted.begin(), sorted.end(),
                     [](const TSloupec &x, const TSloupec &y) { return x.SortIndex < y.SortIndex; });
    return sorted;
}

QList<TSloupec> GridOrderColumns(const QList<TSloupec> &columns)
{
    QList<TSloupec> ordered = columns;
    std::stable_sort(ordered.begin(), ordered.end(), [](const TSloupec &x, const TSloupec &y) {
        if (x.Shown() != y.Shown())
            return !x.Shown();
        return x.ColumnIndex < y.ColumnIndex;
    });
    return ordered;
}
