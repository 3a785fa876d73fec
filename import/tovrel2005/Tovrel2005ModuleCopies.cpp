#include "import/tovrel2005/Tovrel2005ModuleCopies.h"

#include "import/paradox/CopyTableByFieldNames.h"
#include "import/paradox/ParadoxTable.h"
#include "import/stock/StockImportVerze8.h"
#include "import/tovrel2005/ImportRunControl.h"

#include "assets/DataModJ.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "office/DataModK.h"
#include "payroll/DataModM.h"
#include "payroll/PlanKalFill.h"
#include "stock/DataModS.h"

#include "data/DataModLsys.h"
#include "data/ProgramFolders.h"
#include "data/SubjectNouns.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileNames.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"

#include <QDir>
#include <QFileInfo>

#include <memory>
#include <vector>

namespace {

const QString kStopped = QStringLiteral("Uživatel přerušil převod dat.");

QString missingText(const QString &oldFirm, const QString &file)
{
    return QStringLiteral("Tabulka %1 v převáděných datech není, nebyla převedena.")
        .arg(QDir::toNativeSeparators(QDir::cleanPath(oldFirm + u'/' + file)));
}

struct TCopyStep
{
    QString Caption;
    TFTable *Table;
    TCopyAdjustment Adjust = {};
    bool TableBar = true;
};

// One table of the old company into the company's table of its name. The message of a failed copy is
// the one the copy showed.
void copyTable(const QString &oldFirm, const QString &subFolder, const TCopyStep &step, TImportRunControl &run)
{
    run.Step(step.Caption, step.TableBar);
    // an older installation may lack a table a later version added: the company keeps its own
    const QString file = subFolder + u'/' + ExtractFileBaseName(step.Table->TableName()) + QStringLiteral(".DB");
    const QString path = FindPathIgnoringCase(oldFirm, file);
    if (path.isEmpty()) {
        run.Note(missingText(oldFirm, file));
        return;
    }
    // A file that does not fit its header is refused here, before the copy would show it inside the
    // module's unit of work: the user reads of it once the unit is undone.
    try {
        TParadoxTable probe(path);
    } catch (const Exception &e) {
        throw ETableCopyFailed(
            QStringLiteral("Chyba při převodu dat z tabulky %1\n%2").arg(QDir::toNativeSeparators(path), e.Message()), false);
    }
    TImportProtocol messages;
    const TImportProgress progress = [&run](int position, int total, const QString &) {
        return run.Record(position, total);
    };
    switch (CopyTableByFieldNames(oldFirm, subFolder, *step.Table, progress, messages, step.Adjust)) {
    case TTableCopy::Copied:
        return;
    case TTableCopy::Failed:
        throw ETableCopyFailed(messages.join(u'\n'), true);
    case TTableCopy::Stopped:
        run.CheckAbort();
        throw EAbortPrevodCurrent(kStopped);
    }
}

// The steps of one module in one unit of work, with what follows them in the same unit.
void copyModule(const QString &oldFirm, const QString &subFolder, const std::vector<TCopyStep> &steps,
                TImportRunControl &run, const std::function<void()> &after = {})
{
    TUnitOfWork unit(*steps.front().Table->Database());
    for (const TCopyStep &step : steps)
        copyTable(oldFirm, subFolder, step, run);
    if (after)
        after();
    unit.Commit();
}

// A table of the module's folder that the module keeps no table object for.
std::unique_ptr<TFTable> moduleTable(TFTable &sibling, const char *fileName)
{
    auto table = std::make_unique<TFTable>(sibling.Database());
    table->SetDatabaseName(sibling.DatabaseName());
    table->SetTableName(QLatin1String(fileName));
    return table;
}

} // namespace

void ImportLedgerTablesFromDataDir(TdmL &dm, const QString &oldFirm, TImportRunControl &run)
{
    const QString nastaveni = QStringLiteral("Nastavení ") + GetSubjectNoun(2);
    const QString zazPv = QStringLiteral("Skupiny záznamní povinnosti DPH");
    // the variable-symbol check of the settings starts off, as the older version had none
    const TCopyAdjustment bezKontrolyVS = [](TCopiedRecord &r) { r.Set(QStringLiteral("CheckVS"), false); };
    const std::vector<TCopyStep> steps = {
        {QStringLiteral("Skupiny DPH"), dm.taSDph},
        {zazPv + QStringLiteral(" 1"), dm.taSkZazPv},
        {zazPv + QStringLiteral(" 2"), dm.taSkZPv11},
        {nastaveni, dm.taFirma, bezKontrolyVS},
        {nastaveni + QStringLiteral(" - bankovní účty"), dm.taFirmaUct},
        {QStringLiteral("Adresář"), dm.taAdresy},
        {QStringLiteral("Adresář - bankovní účty"), dm.taAdrUct},
        {QStringLiteral("Adresář - osoby"), dm.taAdrOs},
        {QStringLiteral("Výkony"), dm.taVykony},
        {QStringLiteral("Zakázky"), dm.taZakazky},
        {QStringLiteral("Střediska"), dm.taStred},
        {QStringLiteral("Druhy účtování"), dm.taDruhy},
        {QStringLiteral("Dokladové řady"), dm.taDoklRady},
        {QStringLiteral("Měny"), dm.taMeny},
        {QStringLiteral("Texty"), dm.taTexty},
        {QStringLiteral("Sloupce peněžního deníku"), dm.taSloupce},
        {QStringLiteral("Účtové třídy"), dm.taTridy},
        {QStringLiteral("Účtový rozvrh"), dm.taRozvrh},
        {QStringLiteral("Algoritmy výkazů"), dm.taAlgoritmy},
    };
    copyModule(oldFirm, QStringLiteral("LDATA/S"), steps, run, [&dm] {
        AddMissingTemplateAlgoritmy(dm, JoinPath(JoinPath(GetNovaTypeDir(QStringLiteral("P")), QStringLiteral("LDATA")),
                                                 QStringLiteral("S")));
    });
}

void AddMissingTemplateAlgoritmy(TdmL &dm, const QString &templateFolder)
{
    if (!QFileInfo(templateFolder).isDir())
        return;
    // the template in a connection of its own, never written and never made when missing
    TDatabase templateDb(templateFolder, TDatabase::OpenMode::Existing);
    if (!templateDb.TableNames().contains(QStringLiteral("LALGORIT"), Qt::CaseInsensitive))
        return;
    TDatabase &db = *dm.taAlgoritmy->Database();
    const QString table = GetSqlTableName(*dm.taAlgoritmy);
    // written past the rows' rules: the template's rows are trusted
    std::unique_ptr<TTable> target = CreateTableClone(*dm.taAlgoritmy);
    target->Open();
    TQuery source(&templateDb);
    source.SetSQL(QStringLiteral("SELECT * FROM LALGORIT"));
    source.Open();
    TUnitOfWork unit(db);
    for (source.First(); !source.Eof(); source.Next()) {
        const QString vykazId = source.FieldByName(QStringLiteral("VykazId"))->AsString();
        if (!vykazId.endsWith(u'5'))
            continue;
        const QVariant radek = source.FieldByName(QStringLiteral("Radek"))->Value();
        const QVariant cast = source.FieldByName(QStringLiteral("Spec"))->Value();
        const int there = db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE VykazId = ? AND Radek = ? AND "
                                                        "Spec = ?")
                                             .arg(table),
                                         {vykazId, radek, cast})
                              .toInt();
        if (there > 0)
            continue;
        target->Append();
        CopyRecordValues(source, *target);
        target->Post();
    }
    unit.Commit();
    if (dm.taAlgoritmy->Active() && dm.taAlgoritmy->State() == dsBrowse)
        dm.taAlgoritmy->Refresh();
}

void CopyCDataTables(TdmC &dm, const QString &oldFirm, TImportRunControl &run)
{
    const std::vector<TCopyStep> steps = {
        {QStringLiteral("Pokladna"), dm.taPokladna},
        {QStringLiteral("Položky souhrnného pokladního dokladu"), dm.taPokladnaSD},
        {QStringLiteral("Bankovní výpisy"), dm.taBanka},
        {QStringLiteral("Položky bankovních výpisů"), dm.taBankaP},
        {QStringLiteral("Interní doklady"), dm.taIntDokl},
        {QStringLiteral("Interní doklady"), dm.taIntDoklSD},
        {QStringLiteral("Příkazy k úhradě"), dm.taPrevPrik},
        {QStringLiteral("Položky příkazů k úhradě"), dm.taPrevPrikP},
        {QStringLiteral("Pohledávky a závazky"), dm.taPZ},
        {QStringLiteral("Uzávěrkové operace"), dm.taUzavOp},
        {QStringLiteral("Počáteční stavy saldokonta"), dm.taPSSaldo},
        {QStringLiteral("Účetní deník"), dm.taDenik},
    };
    copyModule(oldFirm, QStringLiteral("CDATA/S"), steps, run);
}

void CopyJDataTables(TdmJ &dm, const QString &oldFirm, TImportRunControl &run)
{
    TFTable &sibling = *dm.taParamMaj;
    const struct
    {
        const char *File;
        const char *Caption;
    } tables[] = {
        {"JKLASIF.DB", "Seznam klasifikací"},
        {"JPARAMMAJ.DB", "Parametry majetku"},
        {"JMAJETEK.DB", "Dlouhodobý majetek"},
        {"JPOLOZKY.DB", "Dlouhodobý majetek - položky"},
        {"JTECHZHOD.DB", "Dlouhodobý majetek - tech. zhodnocení"},
        {"JDANODPISY.DB", "Dlouhodobý majetek - daňové odpisy"},
        {"JUCODPISY.DB", "Dlouhodobý majetek - účetní odpisy"},
        {"JDROBMAJ.DB", "Drobný dlouhodobý hmotný majetek"},
        {"JLEASING.DB", "Leasingový majetek"},
        {"JSPLKAL.DB", "Leasingový majetek - splátkový kalendář"},
        {"JDANNAKL.DB", "Leasingový majetek - daňové náklady"},
    };
    std::vector<std::unique_ptr<TFTable>> owned;
    std::vector<TCopyStep> steps;
    for (const auto &t : tables) {
        TFTable *table = &sibling;
        if (QLatin1String(t.File) != u"JPARAMMAJ.DB") {
            owned.push_back(moduleTable(sibling, t.File));
            table = owned.back().get();
        }
        steps.push_back({QString::fromUtf8(t.Caption), table});
    }
    copyModule(oldFirm, QStringLiteral("JDATA/S"), steps, run);
}

double CalcVHotovosti(double cistaMzda, double srazky, double zaloha, double neodpr, double davky, double naUcet)
{
    const double kVyplate = cistaMzda - srazky - zaloha + neodpr + davky;
    return std::max(kVyplate - naUcet, 0.0);
}

void ImportMzdyOldVersion(TdmM &dm, const QString &oldFirm, TImportRunControl &run)
{
    const std::vector<TCopyStep> steps = {
        {QStringLiteral("Parametry zpracování mezd"), dm.taMParZpr},
        {QStringLiteral("Parametry účtování mezd"), dm.taMParUct},
        {QStringLiteral("Funkce"), dm.taFunkce},
        {QStringLiteral("Odvody"), dm.taOdvody},
        {QStringLiteral("Plánovací kalendář"), dm.taPlankal},
        {QStringLiteral("Platidla"), dm.taPlatidl},
        {QStringLiteral("Zdravotní pojišťovny"), dm.taPojist},
        {QStringLiteral("Práce"), dm.taPrace},
        {QStringLiteral("Pracoviště"), dm.taPracov},
        {QStringLiteral("Rodinné stavy"), dm.taStav},
        {QStringLiteral("Platové třídy"), dm.taPlTridy},
        {QStringLiteral("Vzdělání"), dm.taVzdel},
        {QStringLiteral("Číselník skladeb"), dm.taSkladby},
        {QStringLiteral("Zaměstnanci"), dm.taZamest},
        {QStringLiteral("Děti"), dm.taZa2Deti},
        {QStringLiteral("Dovolená"), dm.taZa2Dovol},
        {QStringLiteral("Opakované srážky"), dm.taZa2OpSr},
        {QStringLiteral("Příjmení"), dm.taZa2Prijm},
        {QStringLiteral("Opakované složky"), dm.taZa2OpSloz},
        {QStringLiteral("Opakované nezdanitelné části"), dm.taZa2OpNezdC},
        {QStringLiteral("Pracovní neschopnost"), dm.taZa2Nesch},
        {QStringLiteral("Archiv mezd"), dm.taZa2ArMz},
        {QStringLiteral("Měsíční mzdy"), dm.taMzdy},
        {QStringLiteral("Měsíční srážky"), dm.taMz2Srazky},
        {QStringLiteral("Nepřítomnost"), dm.taMz2Neodpr},
        {QStringLiteral("Jiné dávky"), dm.taMz2Davky},
        {QStringLiteral("Úkolová mzda"), dm.taMz2Vykaz},
        {QStringLiteral("Příplatky"), dm.taMz2Pripl},
        {QStringLiteral("Náhrady"), dm.taMz2Nahr},
        {QStringLiteral("Složky mzdy"), dm.taMz2Slozky},
        {QStringLiteral("Nezdanitelné části základu daně"), dm.taMz2NezdC},
    };
    TDatabase &db = *dm.taMParUct->Database();
    copyModule(oldFirm, QStringLiteral("MDATA/S"), steps, run, [&] {
        // The posting parameters of the gross wage that the current version posts: added only where the
        // company lacks them, so that an older company that has them keeps its own.
        const QString parUct = GetSqlTableName(*dm.taMParUct);
        const struct
        {
            int Id, TypPar;
            const char *Text, *UcetMD, *UcetD;
        } parametry[] = {{1005, 1, "Hrubá mzda (z)", "521", "331"}, {2005, 2, "Hrubá mzda (s)", "522", "366"}};
        for (const auto &p : parametry) {
            if (db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE ID = ?").arg(parUct), {p.Id}).toInt() > 0)
                continue;
            db.ExecSQL(QStringLiteral("INSERT INTO %1 (ID, TypPar, Text, UcetMD, UcetD, ZpAUD) VALUES (?, ?, ?, ?, ?, ?)")
                           .arg(parUct),
                       {p.Id, p.TypPar, QString::fromUtf8(p.Text), QLatin1String(p.UcetMD), QLatin1String(p.UcetD),
                        QStringLiteral("A")});
        }
        db.ExecSQL(QStringLiteral("UPDATE %1 SET VlivNaOdpracD = ?").arg(GetSqlTableName(*dm.taMz2Nahr)), {true});
        FillPlanKal(dm, 2006);
        // the cash part of every wage, as the current version keeps it beside the wage
        const QString mzdy = GetSqlTableName(*dm.taMzdy);
        TQuery wages(&db);
        wages.SetSQL(QStringLiteral("SELECT Klic, CistaMzda, Srazky, Zaloha, Neodpr, Davky, NaUcet FROM %1").arg(mzdy));
        wages.Open();
        std::vector<std::pair<QVariant, double>> cash;
        for (wages.First(); !wages.Eof(); wages.Next()) {
            const auto f = [&wages](const char *name) { return wages.FieldByName(QLatin1String(name))->AsFloat(); };
            cash.emplace_back(wages.FieldByName(QStringLiteral("Klic"))->Value(),
                              CalcVHotovosti(f("CistaMzda"), f("Srazky"), f("Zaloha"), f("Neodpr"), f("Davky"),
                                             f("NaUcet")));
        }
        wages.Close();
        for (const auto &[key, amount] : cash)
            db.ExecSQL(QStringLiteral("UPDATE %1 SET VHotovosti = ? WHERE Klic = ?").arg(mzdy), {amount, key});
    });
}

void CopyTovrel2005Stock(TdmS &dm, const QString &oldFirm, TImportRunControl &run)
{
    run.Step(QStringLiteral("Sklady"), true);
    TImportProtocol messages;
    const TImportProgress progress = [&run](int position, int total, const QString &) {
        return run.Record(position, total);
    };
    TUnitOfWork unit(*dm.taCenik->Database());
    const bool whole = ImportSkladuVerze8(dm, oldFirm, progress, {}, messages);
    if (!whole) {
        run.CheckAbort();
        throw EAbortPrevodCurrent(kStopped);
    }
    // The stock copy goes on past a table it could not copy; a converted company is whole or not at all,
    // but a table the old installation does not have leaves the company's own.
    const QString failed = QStringLiteral("Chyba při převodu dat z tabulky ");
    for (const QString &line : messages) {
        if (!line.startsWith(failed))
            continue;
        const QString path = QDir::fromNativeSeparators(line.mid(failed.size()).section(u'\n', 0, 0));
        if (QFileInfo::exists(path))
            throw ETableCopyFailed(line, true);
        run.Note(QStringLiteral("Tabulka %1 v převáděných datech není, nebyla převedena.")
                     .arg(QDir::toNativeSeparators(path)));
    }
    unit.Commit();
}

void CopyTovrel2005Texty(TdmLsys &dm, const QString &oldFirm, TImportRunControl &run)
{
    copyModule(oldFirm, QStringLiteral("LDATA/S"), {{QStringLiteral("Texty"), dm.taMemo}}, run);
}

void CopyKDataTables(TdmK &dm, const QString &oldFirm, TImportRunControl &run)
{
    const std::vector<TCopyStep> steps = {
        {QStringLiteral("Tiskopisy"), dm.taTskp, {}, false},
        {QStringLiteral("Auta"), dm.taAuta},
        {QStringLiteral("Cesty"), dm.taCesty},
        {QStringLiteral("Jízdy"), dm.taJizdy},
    };
    copyModule(oldFirm, QStringLiteral("KDATA/S"), steps, run);
}
