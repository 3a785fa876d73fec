/*
 * Converts the recurring payroll items of old employees into rows of three item tables and a few
 * columns of the employee card. Supplements, bonuses and benefits share one builder,
 * opSlozConverter, which is driven by small tables of lines; tax data and deductions have
 * converters of their own. All of them take the employee number from the old record and draw a new
 * key for each inserted row, while rows that fail are counted in the shared errors variable. The
 * cards must already be stored, because surnames, the card updates and the yearly tax rows joined
 * here are looked up in the company database. MPripConverter has to run before MSlozConverter and
 * MDavkConverter, since its Empty step clears the table all three fill.
 */
#include "import/vuvo/payroll/PayrollRepeatedImport.h"

#include "import/ImportRoutines.h"
#include "import/vuvo/LedgerCodeLists.h"
#include "import/vuvo/VuvoData.h"
#include "import/vuvo/payroll/PayrollOldRecord.h"

#include "payroll/DataModM.h"
#include "payroll/calc/PayrollSums.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"

namespace {

// Describes one target row. In the tables below, either skladba or kindField is set and the other
// is null, and the same goes for nazev and nazevOld. The pointers are kept until the Record
// callback runs, so they must point to literals. typ is read as Latin-1, the names as UTF-8.
struct TOpSlozLine
{
    const char *skladba;  // empty: the component of the bonus kind in KindField
    const char *kindField;
    const char *typ;
    const char *nazev;    // the line's own name
    const char *nazevOld; // or the field that names it
    const char *sazba;
};

// The standing components of one old record, each line a row whatever its rate.
TVuvoConverter opSlozConverter(TdmM &dm, TDatabase &company, int &errors, const char *druh,
                               std::vector<TOpSlozLine> lines, QStringList required, bool empties)
{
    const QString table = GetSqlTableName(*dm.taZa2OpSloz);
    TVuvoConverter c;
    // Prepending in this order puts "Číslo" first and "Odvod" second, ahead of the caller's own
    // fields.
    required.prepend(QStringLiteral("Odvod"));
    required.prepend(QStringLiteral("Číslo"));
    // The required fields follow from the lines, so a new line cannot be forgotten here. A line
    // with a fixed component and name adds just its rate field; one like the "OdmTypA" line adds
    // three: kind, name and rate.
    for (const TOpSlozLine &l : lines) {
        if (l.kindField)
            required << QString::fromUtf8(l.kindField);
        if (l.nazevOld)
            required << QString::fromUtf8(l.nazevOld);
        required << QString::fromUtf8(l.sazba);
    }
    c.Required = required;
    // Three converters append to this one table. Clearing it in more than one of them would delete
    // the rows the earlier ones wrote, hence the empties switch.
    c.Empty = [&dm, &company, table, empties] {
        dm.CheckKeyGenerators();
        if (empties)
            EmptyImportTable(company, table);
    };
    c.Record = [&dm, &company, &errors, table, druh, lines](TVuvoData &reader, QString &key, QString &) {
        const TOldPayrollRecord record(reader);
        key = record.Text("Číslo", 10);
        // The key is drawn inside the loop because one old record becomes several rows, for
        // example six for a bonus record, all with the same Prac.
        for (const TOpSlozLine &l : lines)
            InsertPayrollItemRow(
                company, table,
                {{QStringLiteral("Klic"), NextPayrollKey(dm, *dm.taZa2OpSloz)},
                 {QStringLiteral("Prac"), key},
                 {QStringLiteral("Skladba"),
                  l.skladba ? QString::fromUtf8(l.skladba) : OdmTypToSkladba(record.Text(l.kindField))},
                 {QStringLiteral("DruhSkladby"), QLatin1String(druh)},
                 {QStringLiteral("TypSkladby"), QLatin1String(l.typ)},
                 {QStringLiteral("Nazev"), l.nazev ? QString::fromUtf8(l.nazev) : record.Text(l.nazevOld, 30)},
                 {QStringLiteral("Sazba"), record.Number(l.sazba)},
                 {QStringLiteral("Stredisko"), QString()},
                 {QStringLiteral("Vykon"), QString()},
                 {QStringLiteral("Zakazka"), QString()},
                 {QStringLiteral("Poznamka"), QString()}},
                errors);
        return TVuvoRecordOutcome{};
    };
    c.ShowErrors = false;
    return c;
}

// The card of the employee for a change, read in the record's part; empty when the employee has none.
bool hasCard(TDatabase &company, const QString &zamest, const QString &prac)
{
    // Callers test this before updating the card, since the item rows are written whether a card
    // exists or not.
    return company.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Prac = ?").arg(zamest), {prac}).toInt() >
           0;
}

// Takes the surname from the new card table and not from the old record, so it can be found only
// after the cards were imported. The converters use it for the name they hand back with the
// record.
QString cardSurname(TDatabase &company, const QString &zamest, const QString &prac)
{
    return company.SelectValue(QStringLiteral("SELECT Prijmeni FROM %1 WHERE Prac = ?").arg(zamest), {prac})
        .toString();
}

} // namespace

// The comparison is exact, so an empty kind also falls through to "PREM" and the row still gets a
// component.
QString OdmTypToSkladba(const QString &kind)
{
    if (kind == u"+")
        return QStringLiteral("ODM");
    if (kind == u"-")
        return QStringLiteral("SAN");
    return QStringLiteral("PREM");
}

// Lines of type "P" read a rate field ending in P, those of type "C" one ending in Č. This is the
// one caller that passes true for empties, so running it after the bonuses or benefits would erase
// their rows.
TVuvoConverter MPripConverter(TdmM &dm, TDatabase &company, int &errors)
{
    return opSlozConverter(dm, company, errors, "P",
                           {{"PRES", nullptr, "P", "Přesčas", nullptr, "PřesčasP"},
                            {"SV", nullptr, "P", "Svátek", nullptr, "SvátekP"},
                            {"JPP", nullptr, "P", nullptr, "PřípAT", "PřípAP"},
                            {"PROS", nullptr, "C", "Prostředí", nullptr, "ProstředíČ"},
                            {"NOC", nullptr, "C", "Noc", nullptr, "NocČ"},
                            {"JPC", nullptr, "C", nullptr, "PřípBT", "PřípBČ"}},
                           {QStringLiteral("PřesčasH"), QStringLiteral("SvátekH"), QStringLiteral("ProstředíH"),
                            QStringLiteral("NocH"), QStringLiteral("PřípAH"), QStringLiteral("PřípBH")},
                           true);
}

// The first line has a fixed component, while the other five take theirs from the record. With "-"
// in OdmTypB, for example, the row becomes "SAN", named by OdměnyBT and with the rate from
// OdměnyB.
TVuvoConverter MSlozConverter(TdmM &dm, TDatabase &company, int &errors)
{
    return opSlozConverter(dm, company, errors, "S",
                           {{"PREM", nullptr, "P", "Prémie", nullptr, "PrémieP"},
                            {nullptr, "OdmTypA", "O", nullptr, "OdměnyAT", "OdměnyA"},
                            {nullptr, "OdmTypB", "O", nullptr, "OdměnyBT", "OdměnyB"},
                            {nullptr, "OdmTypC", "O", nullptr, "OdměnyCT", "OdměnyC"},
                            {nullptr, "OdmTypD", "O", nullptr, "OdměnyDT", "OdměnyD"},
                            {nullptr, "OdmTypE", "O", nullptr, "OdměnyET", "OdměnyE"}},
                           {}, false);
}

// All four lines share the component "JD" and an empty type, so within one employee the rows
// differ just in key, name and rate.
TVuvoConverter MDavkConverter(TdmM &dm, TDatabase &company, int &errors)
{
    return opSlozConverter(dm, company, errors, "D",
                           {{"JD", nullptr, "", nullptr, "DávkyAT", "DávkyA"},
                            {"JD", nullptr, "", nullptr, "DávkyBT", "DávkyB"},
                            {"JD", nullptr, "", nullptr, "DávkyCT", "DávkyC"},
                            {"JD", nullptr, "", nullptr, "DávkyDT", "DávkyD"}},
                           {}, false);
}

// Adds monthly amounts to the non-taxable parts of one year and then updates the tax columns of
// the card. Flags and child counts lead to amounts looked up by type and year; other deductions
// carry their own amount in the old record.
TVuvoConverter MDaneConverter(TdmM &dm, TDatabase &company, int rok, int &errors)
{
    const QString opNezdC = GetSqlTableName(*dm.taZa2OpNezdC);
    const QString zamest = GetSqlTableName(*dm.taZamest);
    TVuvoConverter c;
    c.Required = {QStringLiteral("Číslo"),      QStringLiteral("Odvod"),      QStringLiteral("PenzZam"),
                  QStringLiteral("PenzPod"),    QStringLiteral("NezdMin"),    QStringLiteral("VyživDítě"),
                  QStringLiteral("ČásInvD"),    QStringLiteral("InvalDůch"),  QStringLiteral("ZTP_P"),
                  QStringLiteral("Student"),    QStringLiteral("JinéOdpMČ"),  QStringLiteral("JinéOdpMČT"),
                  QStringLiteral("Prohlášení"), QStringLiteral("ZvýšDaňZák"), QStringLiteral("ZdanPříjT"),
                  QStringLiteral("ZdanPříj")};
    // The table is deliberately not emptied: the card converter has already put yearly amounts
    // there, and monthly() below looks for those rows to complete them.
    c.Empty = [&dm] { dm.CheckKeyGenerators(); };
    c.Record = [&dm, &company, &errors, rok, opNezdC, zamest](TVuvoData &reader, QString &key, QString &name) {
        const TOldPayrollRecord record(reader);
        const QString prac = record.Text("Číslo", 10);
        key = prac;
        name = cardSurname(company, zamest, prac);
        const auto newRow = [&](const QString &typ, const QString &nazev, double mesCastka) {
            InsertPayrollItemRow(company, opNezdC,
                                 {{QStringLiteral("Klic"), NextPayrollKey(dm, *dm.taZa2OpNezdC)},
                                  {QStringLiteral("Prac"), prac},
                                  {QStringLiteral("Rok"), rok},
                                  {QStringLiteral("Typ"), typ},
                                  {QStringLiteral("Nazev"), nazev},
                                  {QStringLiteral("RocCastka"), 0.0},
                                  {QStringLiteral("MesCastka"), mesCastka}},
                                 errors);
        };
        // the monthly amount of the law joins the row the card wrote with its yearly amount
        const auto monthly = [&](const QString &typ, const QString &nazev) {
            const double amount = LoadMesicniNezdCastka(typ, rok);
            TQuery first(&company);
            // Ordering by key and reading one record means that just the oldest row of the type is
            // a candidate for joining.
            first.SetSQL(QStringLiteral("SELECT Klic, Nazev, MesCastka FROM %1 WHERE Prac = :Prac AND Rok = :Rok AND "
                                        "Typ = :Typ ORDER BY Klic")
                             .arg(opNezdC));
            first.ParamByName(QStringLiteral("Prac")) = prac;
            first.ParamByName(QStringLiteral("Rok")) = rok;
            first.ParamByName(QStringLiteral("Typ")) = typ;
            first.Open();
            // Joining needs the same name and no monthly amount yet. The card's "Částečná
            // invalidita" row matches and is completed. Its "Vyživované dítě" row does not match
            // "1. vyživované dítě", so a child gets a row of its own.
            if (!first.Eof() && first.FieldByName(QStringLiteral("Nazev"))->AsString() == nazev &&
                first.FieldByName(QStringLiteral("MesCastka"))->AsFloat() == 0) {
                const int klic = first.FieldByName(QStringLiteral("Klic"))->AsInteger();
                first.Close();
                // In SQL, NULL plus a number is NULL, so without COALESCE a row with an unset
                // monthly amount would stay unset.
                company.ExecSQL(QStringLiteral("UPDATE %1 SET MesCastka = COALESCE(MesCastka, 0) + ? WHERE Klic = ?")
                                    .arg(opNezdC),
                                {amount, klic});
                return;
            }
            first.Close();
            newRow(typ, nazev, amount);
        };
        if (record.Flag("NezdMin"))
            monthly(QStringLiteral("Z"), QStringLiteral("Základní sleva na poplatníka"));
        // Each field holds a number of children, and the cast drops any fraction. A value of 2
        // calls monthly() for "1. vyživované dítě" and "2. vyživované dítě"; zero or less adds
        // nothing.
        for (const char *children : {"VyživDítě", "ZvýhDítě"})
            for (int i = 1; i <= static_cast<int>(record.Number(children)); ++i)
                monthly(QStringLiteral("D"), QStringLiteral("%1. vyživované dítě").arg(i));
        if (record.Flag("ČásInvD"))
            monthly(QStringLiteral("C"), QStringLiteral("Částečná invalidita"));
        if (record.Flag("InvalDůch"))
            monthly(QStringLiteral("P"), QStringLiteral("Plná invalidita"));
        if (record.Flag("ZTP_P"))
            monthly(QStringLiteral("T"), QStringLiteral("Držitel průkazu ZTP-P"));
        if (record.Flag("Student"))
            monthly(QStringLiteral("S"), QStringLiteral("Sleva na studenta"));
        // These amounts come from the record itself, so they always make a new row and never join
        // an existing one. Zero means there is no such deduction.
        if (const double jine = record.Number("JinéOdpMČ"); jine != 0)
            newRow(QStringLiteral("M"), record.Text("JinéOdpMČT", 30), jine);
        if (const double hypo = record.Number("HypoÚrokMČ"); hypo != 0)
            newRow(QStringLiteral("M"), QStringLiteral("Úroky z úvěru (odpočet)"), hypo);
        // The values are bound in the order of the SET list, with the employee number last for the
        // WHERE clause.
        if (hasCard(company, zamest, prac))
            company.ExecSQL(QStringLiteral("UPDATE %1 SET Prohlaseni = ?, ZaklDanZv = ?, ZdanitPrijemT = ?, "
                                           "ZdanitPrijem = ? WHERE Prac = ?")
                                .arg(zamest),
                            {record.Flag("Prohlášení"), record.Number("ZvýšDaňZák"), record.Text("ZdanPříjT", 20),
                             record.Number("ZdanPříj"), prac});
        return TVuvoRecordOutcome{};
    };
    c.ShowErrors = false;
    return c;
}

// Writes the advance to the card and turns the remaining fields of the record into deduction rows.
// The symbol prefixes are read once, while the converter is built, and copied into the callback,
// so a later change in utilsFolder does not affect a converter already made.
TVuvoConverter MSrazConverter(TdmM &dm, TDatabase &company, const QString &utilsFolder, int &errors)
{
    QString prefVS, prefKS;
    ReadSymbolPrefixes(utilsFolder, prefVS, prefKS);
    const QString opSr = GetSqlTableName(*dm.taZa2OpSr);
    const QString zamest = GetSqlTableName(*dm.taZamest);
    TVuvoConverter c;
    c.Required = {QStringLiteral("Číslo"), QStringLiteral("Odvod"), QStringLiteral("Záloha")};
    // Three groups of six fields each, for savings, insurance and maintenance payments.
    for (const char *name :
         {"Spoření",    "FirmaSpoř",  "SpořÚčet",  "BÚSpoř",    "SymbSpoř",   "SpSymSpoř",  "Pojištění", "FirmaPoj",
          "PojÚčet",    "BÚPoj",      "SymbPoj",   "SpSymPoj",  "Výživné",    "FirmaVýživ", "VýživÚčet", "BÚVýživ",
          "SymbVýživ",  "SpSymVýživ"})
        c.Required << QString::fromUtf8(name);
    // Six letters with seven patterns give 42 more names; letter C turns "Sráž%1Účet" into
    // "SrážCÚčet".
    for (const char letter : {'A', 'B', 'C', 'D', 'E', 'F'})
        for (const char *pattern : {"Srážky%1T", "Srážky%1", "FirmaSr%1", "Sráž%1Účet", "BÚSráž%1", "SymbSráž%1",
                                    "SpSym%1"})
            c.Required << QString::fromUtf8(pattern).arg(QLatin1Char(letter));
    // No other converter here adds to this table, so it can be cleared without losing rows of the
    // same run.
    c.Empty = [&dm, &company, opSr] {
        EmptyImportTable(company, opSr);
        dm.CheckKeyGenerators();
    };
    c.Record = [&dm, &company, &errors, opSr, zamest, prefVS, prefKS](TVuvoData &reader, QString &key,
                                                                      QString &name) {
        const TOldPayrollRecord record(reader);
        const QString prac = record.Text("Číslo", 10);
        key = prac;
        name = cardSurname(company, zamest, prac);
        // A zero advance is skipped, so it does not overwrite what the card already holds.
        if (const double zaloha = record.Number("Záloha"); zaloha != 0 && hasCard(company, zamest, prac))
            company.ExecSQL(QStringLiteral("UPDATE %1 SET Zaloha = ? WHERE Prac = ?").arg(zamest), {zaloha, prac});
        // OldDeductionRows supplies the columns of each deduction without key or employee. The
        // loop works on a copy of the row, and prepending Prac first and Klic second leaves the
        // key in front.
        for (TImportRow row : OldDeductionRows(record, prefVS, prefKS)) {
            row.prepend({QStringLiteral("Prac"), prac});
            row.prepend({QStringLiteral("Klic"), NextPayrollKey(dm, *dm.taZa2OpSr)});
            InsertPayrollItemRow(company, opSr, row, errors);
        }
        return TVuvoRecordOutcome{};
    };
    c.ShowErrors = false;
    return c;
}
