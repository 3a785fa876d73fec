#pragma once

#include "tests/support/StockProgram.h"

#include <QString>
#include <QVariant>

class TdmJ;
class TDataSet;
class TField;
class TFTable;

// The program with the asset module beside the others and a new company of a kind open.
class AssetsProgram : public StockProgram
{
public:
    // The modules of the program these tests run, for a child process as well.
    static void registerModules();
    static void unregisterModules();

protected:
    void SetUp() override;
    void TearDown() override;

    // Closes the open company and opens it again.
    void reopenCompany() { openCompany(firmaId); }

    static TdmJ &dmJ();
};

// A field of the row by its Latin-1 name.
TField &f(TDataSet &t, const char *name);
// The stored rows of the asset InvCislo in Table, and a column of its first one.
int rows(TdmJ &dm, TFTable &table, const QString &invCislo);
QVariant stored(TdmJ &dm, TFTable &table, const QString &invCislo, const char *column);
// A tangible asset (or of the type given) placed on 15.3.2024 with the tax and accounting entry price 30000,
// stored through its rules.
void addAsset(TdmJ &dm, const QString &invCislo, const QString &typ = QStringLiteral("H"));
