#pragma once

#include "tests/support/StockProgram.h"

#include <QString>
#include <QVariant>

#include <functional>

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

// The killed station of an asset kill test, run as a child test: the program on Root with company Firma
// open and the confirmations off; Prepare readies what the passes need and answers one pass, which then
// runs over and over, each a pass the parent may kill inside, until the child is killed. Tells the parent
// "running" before the first pass, or "failed" with the reason when the company does not open.
void RunAssetPassesUntilKilled(const QString &root, int firma, const std::function<std::function<void()>(TdmJ &)> &prepare);

// The other station of an asset test, run as a child test: User edits the row InvCislo of Table in the
// data Folder until told anything, then lets it go, answers "released" and waits to quit.
void ServeAssetEditingStation(const QString &root, const QString &folder, const QString &table, const QString &invCislo,
                              const QString &user);

// A field of the row by its Latin-1 name.
TField &f(TDataSet &t, const char *name);
// The stored rows of the asset InvCislo in Table, and a column of its first one.
int rows(TdmJ &dm, TFTable &table, const QString &invCislo);
QVariant stored(TdmJ &dm, TFTable &table, const QString &invCislo, const char *column);
// A tangible asset (or of the type given) placed on 15.3.2024 with the tax and accounting entry price 30000,
// stored through its rules.
void addAsset(TdmJ &dm, const QString &invCislo, const QString &typ = QStringLiteral("H"));
