#pragma once

#include "import/ImportRoutines.h"

#include <QString>
#include <QVariant>

#include <functional>

class TDatabase;
class TdmM;
class TFTable;
class TVuvoData;
class TVuvoField;

// Reading the current record of an old payroll file by field name. A field the layout lacks reads as 0,
// false or an empty text; the Value forms give no value then, so that its column stays empty.
class TOldPayrollRecord
{
public:
    explicit TOldPayrollRecord(const TVuvoData &reader)
        : m_reader(reader)
    {
    }
    const TVuvoField *Field(const char *name) const;
    double Number(const char *name) const;
    bool Flag(const char *name) const;
    // The text without trailing blanks, cut to the target column's Size (0: not cut).
    QString Text(const char *name, int size = 0) const;
    QVariant NumberValue(const char *name) const;
    QVariant FlagValue(const char *name) const;
    QVariant TextValue(const char *name, int size) const;

private:
    const TVuvoData &m_reader;
};

// The symbols of an old payment text: every "/" removed, then the variable and the constant symbol cut
// out after their prefixes.
struct TOldSymbols
{
    QString VarSym, KonSym;
};
TOldSymbols OldPaymentSymbols(const QString &text, const QString &prefVS, const QString &prefKS);

// The nine deductions of an old record (standing ones in MSRAZ, a month's in MZDY), each with an amount
// other than 0, as the deduction tables' columns (without their key and owner).
QList<TImportRow> OldDeductionRows(const TOldPayrollRecord &record, const QString &prefVS, const QString &prefKS);

// Inserts a row of an item table in a part of its own, with what goes along with it (Along, when given):
// a row that cannot be stored is left out with it and counted in Errors, and the record's other rows are
// written all the same.
void InsertPayrollItemRow(TDatabase &company, const QString &table, const TImportRow &row, int &errors,
                          const std::function<void()> &along = {});

// The next key of a keyed payroll table.
int NextPayrollKey(TdmM &dm, const TFTable &table);
