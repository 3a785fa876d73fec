#pragma once

#include "platform/db/TField.h"

#include <QString>

#include <initializer_list>
#include <vector>

class TTable;

struct TCalcFieldDef
{
    const char *Name;
    TFieldType Type; // ftString, ftFloat, ftInteger, ftBoolean or ftDate
    int Size = 0;    // of a text
};

// Gives a closed table its calculated fields after the stored ones; the stored fields become the table's
// persistent fields. Runs once per table: a table that has the fields already is left alone.
void AddCalcFields(TTable &table, std::initializer_list<TCalcFieldDef> fields);
void AddCalcFields(TTable &table, const std::vector<TCalcFieldDef> &fields);
