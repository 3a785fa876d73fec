#pragma once

#include "data/Pohledy.h"

#include <functional>

// Two views are alike when every column of each part of the first has its like in the same part
// of the second (width and position only for shown columns, place in the sort only for sorted
// ones) and the filters agree; columns only the second has are not examined.
bool SamePohled(const TFormPohled &a, const TFormPohled &b);
bool SameDataPohled(const TDataPohled &a, const TDataPohled &b);

// The order the editor lists: shown columns by position, then the others by display label.
void SortForDisplay(QList<TSloupec> &columns, const std::function<QString(const QString &field)> &label);

// The sorted columns in the order they sort the data: by place, unsorted ones left out.
QList<TSloupec> SortOrderColumns(const QList<TSloupec> &columns);

// The order of the grid: hidden columns first, then the shown ones, each group by position.
QList<TSloupec> GridOrderColumns(const QList<TSloupec> &columns);
