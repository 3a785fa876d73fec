#pragma once

#include "data/update/UpdateListText.h"

// The columns of the update lists, in file order; the enums index a row's values.

namespace DefsCol {
enum
{
    DefID,
    Aktualizovat,
    Verze,
    PlatnostOd,
    PlatnostDo,
    Skupina,
    Podskupina,
    Nazev,
    PopisZmen,
    VariantySestav,
    Velikost,
    BezTisku,
    VerzeRep,
    Barva,
    Poradi,
    VelikostReport,
    VelikostReportVariants
};
}

namespace PrgsCol {
enum
{
    UpdateName,
    ProgramName,
    Version,
    Size,
    Comment,
    Path,
    TestMinor
};
}

namespace ListsCol {
enum
{
    ID,
    Seznam,
    Caption,
    PlatiOd,
    Version,
    Popis,
    DataFile,
    Size
};
}

namespace GroupCol {
enum
{
    Group,
    Select
};
}

const QList<ListColumn> &DefsColumns();  // defs.fdl
const QList<ListColumn> &PrgsColumns();  // prgs.pdl
const QList<ListColumn> &ListsColumns(); // lists.fal
const QList<ListColumn> &GroupColumns(); // the definition groups of the station configuration

inline const QString DefsListName = QStringLiteral("defs.fdl");
inline const QString PrgsListName = QStringLiteral("prgs.pdl");
inline const QString ListsListName = QStringLiteral("lists.fal");
inline const QString ListsIndexName = QStringLiteral("lists.fab");
inline const QString UpdateInfoName = QStringLiteral("aktualizace_tovrel2006.txt");
