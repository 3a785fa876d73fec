#pragma once

#include "data/company/TFirmaData.h"

#include <QString>
#include <QVariant>

#include <variant>
#include <vector>

// The company field a column or section key holds.
using TFirmaMember =
    std::variant<QString TFirmaData::*, bool TFirmaData::*, QDate TFirmaData::*, QDateTime TFirmaData::*>;

struct TFirmaColumn
{
    QString Name;
    TFirmaMember Member;
};

// The columns of the company table after Id, in the table's order.
const std::vector<TFirmaColumn> &FirmaColumns();
// A column by its name (exact); throws for a name the table does not have.
const TFirmaColumn &FirmaColumn(const QString &name);

// A company value in the table's storage form: text cut to the column's width (blank text as null),
// flags 1 and 0, dates and times as the data layer keeps them, empty ones as null.
QVariant StoredFirmaValue(const TFirmaData &data, const TFirmaColumn &column);
// Sets the value of a column from its storage form; null reads as empty, False or 0.
void LoadFirmaValue(TFirmaData &data, const TFirmaColumn &column, const QVariant &stored);
QDateTime FirmaTimeFromStorage(const QVariant &stored);
