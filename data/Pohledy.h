#pragma once

#include <QList>
#include <QString>

#include <climits>

// The settings of one field of a data set in a saved view.
struct TSloupec
{
    QString Field;
    bool Visible = false;
    bool Allowed = false; // the field may be shown and offered (from the field catalogue)
    bool ReadOnly = false;
    int Width = 0;
    int ColumnIndex = INT_MAX; // a field without a grid column sorts last
    bool Duplicate = false;
    bool Tabelator = false;
    int SortDir = 0; // 0 not sorted, 1 ascending, 2 descending
    int SortIndex = -1;

    bool Shown() const { return Visible && Allowed; }
};

// The settings of one data source of a form: its columns and its record filter.
struct TDataPohled
{
    int DataID = 0;     // position of the data source in the form's list
    QString DataName;   // name of the data source; stored, not used when loading
    QString FilterText; // the filter box's condition list in its text form
    bool ToggleOn = false;
    bool CaseSensitive = false;
    bool NoPartialCompare = false;
    QList<TSloupec> Sloupce;
};

// A named set of grid settings of one form; an empty name is the form's settings at its last closing.
struct TFormPohled
{
    QString Section; // the form's section name, at most 8 characters
    QString Caption; // the form's caption, for error boxes
    QString Name;
    int UID = 0;
    int PohledID = 0; // 0 until saved
    QList<TDataPohled> Parts;
};

// One entry of a form's list of saved views.
struct TFormPohledInfo
{
    QString Name;
    int PohledID = 0;
    int UID = 0;
    bool System = false;
};
