#pragma once

#include "data/schema/TableDef.h"

#include <vector>

// The table definitions of every data folder, each folder's in the order its builder takes them.
const std::vector<TTableDef> &GDataLTableDefs();
const std::vector<TTableDef> &GDataSTableDefs();
const std::vector<TTableDef> &LDataLTableDefs();
const std::vector<TTableDef> &LDataSTableDefs();
const std::vector<TTableDef> &CDataSTableDefs();
const std::vector<TTableDef> &KDataSTableDefs();
const std::vector<TTableDef> &JDataSTableDefs();
const std::vector<TTableDef> &SDataSTableDefs();
const std::vector<TTableDef> &MDataSTableDefs();

// One data folder and the builder that creates its tables.
struct TDataFolderDef
{
    QString folder;  // relative to its base, e.g. "GDATA\\L"
    QString builder; // e.g. "CreateGDataLTables"
    const std::vector<TTableDef> *tables = nullptr;

    int total() const { return int(tables->size()); }
};

// The nine folders: the two program-wide ones, then the seven of a company.
const std::vector<TDataFolderDef> &DataFolderDefs();

// The seven folders of a company, as the company table rebuild runs them.
std::vector<TDataFolderDef> CompanyFolderDefs();

// The base folder under which an image folder is built.
enum class TImageBase
{
    Obrazy,      // program root\DATAPRG\OBRAZY
    NovaSpolecne // program root\DATAPRG\OBRAZY\UC\NOVA\SPOLECNE
};

struct TDataImageStep
{
    int step = 0; // 1 to 8; the ninth step of the progress bar follows the last folder
    TImageBase base = TImageBase::Obrazy;
    TDataFolderDef folder;
};

// The eight folders of the empty data image in build order; the fixed-asset folder is not among them.
std::vector<TDataImageStep> DataImageSteps();

// Steps of the progress bar for the whole data image.
constexpr int DataImageProgressSteps = 9;

// The definition of a table of any folder by its name, with or without ".DB", compared without case;
// nullptr when no folder has such a table.
const TTableDef *FindTableDef(const QString &tableName);
