/*
 * Defines the column layouts by which the list reader and writer interpret each file. Each
 * function builds its table on the first call and returns a reference to that one shared object.
 */
#include "data/update/UpdateLists.h"

namespace {
constexpr auto T = ListColumnType::Text;
constexpr auto B = ListColumnType::Boolean;
constexpr auto I = ListColumnType::Integer;
constexpr auto D = ListColumnType::Date;
} // namespace

const QList<ListColumn> &DefsColumns()
{
    // The position of an entry is its meaning: DefsCol::VerzeRep is 12, so that column has to stay
    // thirteenth. Inserting or moving an entry shifts what every later index reads and changes the
    // file format with it.
    static const QList<ListColumn> columns{{"DefID", T, 40},
                                           {"Aktualizovat", B},
                                           {"Verze", I},
                                           {"PlatnostOd", D},
                                           {"PlatnostDo", D},
                                           {"Skupina", T, 40},
                                           {"Podskupina", T, 40},
                                           {"Nazev", T, 255},
                                           {"PopisZmen", T, 255},
                                           {"VariantySestav", T, 255},
                                           {"Velikost", I},
                                           {"BezTisku", B},
                                           {"VerzeRep", I},
                                           {"Barva", T, 10},
                                           {"Poradi", I},
                                           {"VelikostReport", I},
                                           {"VelikostReportVariants", I}};
    return columns;
}

const QList<ListColumn> &PrgsColumns()
{
    // Version is a text of up to 10 characters here, while the column of that name in ListsColumns
    // is an integer.
    static const QList<ListColumn> columns{
        {"UpdateName", T, 255}, {"ProgramName", T, 255}, {"Version", T, 10}, {"Size", I},
        {"Comment", T, 255},    {"Path", T, 255},        {"TestMinor", B}};
    return columns;
}

const QList<ListColumn> &ListsColumns()
{
    // TListCandidate reads positions 0, 1, 4 and 7 by number and not through ListsCol, so a
    // changed order must be carried over there too.
    static const QList<ListColumn> columns{{"ID", I},      {"Seznam", T, 15}, {"Caption", T, 255},  {"PlatiOd", D},
                                           {"Version", I}, {"Popis", T, 255}, {"DataFile", T, 255}, {"Size", I}};
    return columns;
}

const QList<ListColumn> &GroupColumns()
{
    static const QList<ListColumn> columns{{"Group", T, 40}, {"Select", B}};
    return columns;
}
