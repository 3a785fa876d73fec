/*
 * Runs the bulk changes to employee data in two passes: a plan is asked about each employee and
 * returns a write or nothing, then the collected writes run together in one unit of work.
 * RunZamestMass is the shared engine; the TZamestPlan functions supply the step for one employee,
 * and the Mass functions ask their questions and hand texts and plan to it. Plans read the
 * database and may question the user, so they must not write. After the commit the engine
 * refreshes the tables, marks the rows written and returns to the employee the list stood on.
 * AddZamestMassCommands hangs the commands on the menu and turns their exceptions into messages.
 */
#include "payroll/forms/ZamestMassCommands.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollRoutines.h"
#include "payroll/calc/PayrollFormulas.h"
#include "payroll/calc/PayrollLegal.h"
#include "payroll/forms/TfmMZamest.h"

#include "ledger/DocumentRowRules.h"

#include "app/dialogs/TfmAskValue.h"
#include "data/CompanyContext.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/ui/Hourglass.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QAction>
#include <QDate>
#include <QMenu>

#include <memory>
#include <optional>
#include <vector>

namespace {

const QString kZamestnanci = QStringLiteral("Zaměstnanci");
const QString kDovolena = QStringLiteral("Dovolená");

// Tests Active first, so a closed table counts as not being edited. A new unsaved card blocks the
// commands just as a changed one does.
bool zamestEditing(const TFTable &t)
{
    return t.Active() && (t.State() == dsEdit || t.State() == dsInsert);
}

// The employees of the list in its order (its filter applies), or the marked ones in mark order.
QStringList zamestOfList(TFTable &t, bool marked)
{
    QStringList codes;
    // Both branches read Prac from the current row and therefore move the table, so the position
    // is taken before either starts.
    const TBookmark here = t.GetBookmark();
    if (marked) {
        // A failed First or Next ends the loop as well as Eof does, so Prac is not read when there
        // is no marked row to stand on.
        for (bool ok = t.MarkedRows().First(); ok && !t.MarkedRows().Eof(); ok = t.MarkedRows().Next())
            codes << t.FieldByName(QStringLiteral("Prac"))->AsString();
    } else {
        for (t.First(); !t.Eof(); t.Next())
            codes << t.FieldByName(QStringLiteral("Prac"))->AsString();
    }
    // An empty bookmark means there was no row to return to.
    if (!here.isEmpty())
        t.GotoBookmark(here);
    return codes;
}

std::optional<int> askYear(const QString &caption, const QString &prompt)
{
    // The current year is only the proposal; the dialog puts the number typed into the same
    // variable. Anything but OK gives nullopt, which callers turn into -1.
    int year = QDate::currentDate().year();
    if (AskValueInteger(caption, mbOK | mbCancel, mbOK, mbCancel, prompt, year) != mrOk)
        return std::nullopt;
    return year;
}

bool yes(const QString &caption, const QString &question)
{
    // The second button, No, is the default, so a hasty Enter does not start a change of many
    // records.
    return ShowQuestionMsg(caption, question, MB_YESNO | MB_DEFBUTTON2) == IDYES;
}

QString sqlName(TFTable *table)
{
    return GetSqlTableName(*table);
}

// Marks the rows of the filled table the command wrote for each of the employees; the employee list
// moves over them, its caller puts it back.
void markWrittenRows(TFTable &zamest, TFTable &filled, const QStringList &employees, const TZamestWrittenRow &written)
{
    // Without a predicate nothing is marked, and a table that is closed or being edited is left
    // where it is.
    if (!written || !filled.Active() || filled.State() != dsBrowse)
        return;
    for (const QString &prac : employees) {
        // Locating the employee makes the detail table show that employee's rows, so the loop
        // below meets only these. An employee the list no longer finds is skipped and the others
        // are still marked.
        if (!zamest.Locate(QStringLiteral("Prac"), prac, {}))
            continue;
        for (filled.First(); !filled.Eof(); filled.Next())
            if (written(filled))
                filled.MarkedRows().SetCurrentMarked(true);
    }
}

// A row of the year the command fills.
TZamestWrittenRow rowOfYear(int rok)
{
    // The year is captured by value because the predicate is called after this function has
    // returned.
    return [rok](const TFTable &row) { return row.FieldByName(QStringLiteral("Rok"))->AsInteger() == rok; };
}

} // namespace

// The order of steps matters: refuse, ask, take the list of codes, plan, write, refresh, mark,
// return to the old row. Each exit before the writes returns -1, while 0 means the command ran and
// had nothing to count.
int RunZamestMass(TdmM &dm, TFTable *filledTable, const TZamestMassTexts &texts, const TZamestPlan &plan,
                  const TZamestWrittenRow &written)
{
    TFTable &zamest = *dm.taZamest;
    // The check comes before any question and before plan is used, which lets callers pass an
    // empty plan just to get this refusal.
    if (zamestEditing(zamest)) {
        ShowInfoMsg(QString(), QStringLiteral("Tabulkla %1 obsahuje neuložený záznam.\nUložte rozpracovaný záznam a potom "
                                      "spusťte funkci znovu.")
                           .arg(TableDisplayLabel(zamest)));
        return -1;
    }
    // The employee is remembered by code and found again with Locate at the end, after the refresh
    // and the marking have moved the list.
    const QString remembered = zamest.FieldByName(QStringLiteral("Prac"))->AsString();
    // Marks from before would mix with the rows of this run, so they go first, even if the user
    // then answers No.
    if (filledTable)
        filledTable->MarkedRows().Clear();
    // Marks take precedence: with 3 marked out of 50 listed, only the 3 are processed. The whole
    // list is taken only when the count is 0.
    const int marked = zamest.MarkedRows().Count();
    if (marked == 0) {
        // Only a clear explains the filter, and only when one is switched on and not blank; marked
        // rows skip this because they already name the employees.
        if (texts.Clear && zamest.Filtered() && !zamest.Filter().isEmpty())
            ShowInfoMsg(kZamestnanci, QStringLiteral("Smazaní záznamu se provede nad vybraným filtrem. \nPokud budete "
                                                     "chtít provést funkci nad všemi záznamy, zrušte nejprve filtr."));
        if (!yes(kZamestnanci, texts.AllQuestion.arg(zamest.RecordCount())))
            return -1;
    } else if (!yes(kZamestnanci, texts.MarkedQuestion.arg(marked))) {
        return -1;
    }
    // The codes are copied out before planning, so the steps below don't depend on where the list
    // stands.
    const QStringList codes = zamestOfList(zamest, marked > 0);
    std::vector<TZamestWrite> writes;
    QStringList changed;
    int counted = 0;
    // All plans run before the first write. An exception in a plan, or a question it asks,
    // therefore meets an unchanged database.
    for (const QString &prac : codes) {
        TZamestWrite write = plan(prac);
        // A clear counts everyone processed, other commands only those with something to write. Of
        // 10 employees where 3 already have their row, the command reports 7.
        if (write || texts.Clear)
            ++counted;
        if (write) {
            writes.push_back(std::move(write));
            // Keeps the codes of employees with a write, so that marking visits only them and not
            // everyone counted.
            changed << prac;
        }
    }
    {
        // The hourglass starts after the last plan, so it doesn't cover the questions plans may
        // ask, and ends with this block before the result is shown.
        HourglassScope hourglass;
        TDatabase &db = *dm.dbS();
        TUnitOfWork unit(db);
        for (const TZamestWrite &write : writes)
            write(db);
        // Reached only when every write succeeded. An exception from one of them leaves the block
        // before the commit, and none of the employees is changed.
        unit.Commit();
    }
    // The writes went past the datasets by direct SQL, so the list and its open detail tables must
    // be read again to show them.
    if (zamest.State() == dsBrowse)
        zamest.Refresh();
    for (TFTable *child : dm.ZamestChildren())
        if (child->Active() && child->State() == dsBrowse)
            child->Refresh();
    // Must follow the refresh, since the new rows are not in the dataset before it.
    if (filledTable)
        markWrittenRows(zamest, *filledTable, changed, written);
    // Undoes the moves of the marking; the remembered code is looked up among the refreshed rows.
    zamest.Locate(QStringLiteral("Prac"), remembered, {});
    ShowInfoMsg(QString(), texts.Result.arg(counted));
    return counted;
}

// Gives an employee a row for the year unless one exists, so running the command again for the
// same year adds nothing for those already served.
TZamestPlan CreateDovolenaForYear(TdmM &dm, int rok)
{
    return [&dm, rok](const QString &prac) -> TZamestWrite {
        TDatabase &db = *dm.dbS();
        const QString table = sqlName(dm.taZa2Dovol);
        if (db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Prac = ? AND Rok = ?").arg(table), {prac, rok})
                .toInt() > 0)
            return {};
        // The entitlement is carried over from the year before; a null or invalid result falls
        // back to 20. For 2024, a 2023 row with 25 gives 25, and no 2023 row gives 20.
        const QVariant last =
            db.SelectValue(QStringLiteral("SELECT Narok FROM %1 WHERE Prac = ? AND Rok = ?").arg(table), {prac, rok - 1});
        const double narok = last.isValid() && !last.isNull() ? last.toDouble() : 20;
        // The write runs after the plan has returned, so all it needs is captured by value and the
        // database comes in as its argument.
        return [table, prac, rok, narok](TDatabase &db) {
            // The days taken, paid out and carried over start at 0; UpdateZMinRoku is the step
            // that fills ZMinRoku.
            db.ExecSQL(QStringLiteral("INSERT INTO %1 (Prac, Rok, Narok, Vybrana, Proplacena, ZMinRoku) "
                                      "VALUES (?, ?, ?, 0, 0, 0)")
                           .arg(table),
                       {prac, rok, narok});
        };
    };
}

// Carries the unused days of the year before into ZMinRoku of an existing row. It never creates
// one, so the year's rows have to be there first.
TZamestPlan UpdateZMinRoku(TdmM &dm, int rok)
{
    return [&dm, rok](const QString &prac) -> TZamestWrite {
        TDatabase &db = *dm.dbS();
        const QString table = sqlName(dm.taZa2Dovol);
        TSqlStatement current(db, QStringLiteral("SELECT ZMinRoku FROM %1 WHERE Prac = ? AND Rok = ?").arg(table));
        current.bind(1, prac);
        current.bind(2, rok);
        if (!current.step())
            return {};
        const double c = current.column(0).toDouble();
        TSqlStatement previous(
            db, QStringLiteral("SELECT Narok, ZMinRoku, Vybrana, Proplacena FROM %1 WHERE Prac = ? AND Rok = ?").arg(table));
        previous.bind(1, prac);
        previous.bind(2, rok - 1);
        // Stays 0 when the year before has no row, which leads to the exit below.
        double r = 0;
        // What was available less what was used: 20 entitled plus 3 carried in, less 15 taken and
        // 2 paid out, gives 6.
        if (previous.step())
            r = previous.column(0).toDouble() + previous.column(1).toDouble() -
                (previous.column(2).toDouble() + previous.column(3).toDouble());
        // A remainder of 0 writes nothing, whatever the year holds now, and an equal value needs
        // no write. A negative remainder passes and is stored.
        if (r == 0 || c == r)
            return {};
        // Only a different non-zero value already entered needs consent; a 0 is filled without
        // asking.
        if (c != 0) {
            TSqlStatement name(db, QStringLiteral("SELECT Titul, KrestniJmeno, Prijmeni, ZaPrijmenim FROM %1 "
                                                  "WHERE Prac = ?")
                                       .arg(sqlName(dm.taZamest)));
            name.bind(1, prac);
            // The question names the person, or shows the code when the card is not found.
            const QString jmeno = name.step() ? CalcPrijJmTitHod(name.column(0).toString(), name.column(1).toString(),
                                                                 name.column(2).toString(), name.column(3).toString())
                                              : prac;
            // No leaves out this one employee and the run goes on with the next.
            if (!yes(kDovolena, QStringLiteral("Pracovník %1 má již zůstatek dovolené z minulého roku zadán. Chcete ho "
                                               "přepsat podle skutečného zůstatku z minulého roku?")
                                    .arg(jmeno)))
                return {};
        }
        return [table, prac, rok, r](TDatabase &db) {
            db.ExecSQL(QStringLiteral("UPDATE %1 SET ZMinRoku = ? WHERE Prac = ? AND Rok = ?").arg(table), {r, prac, rok});
        };
    };
}

// Appends copies of the previous year's rows without looking at what the year already holds, so a
// second run adds a second set.
TZamestPlan CopyOpNezdCToYear(TdmM &dm, int rok)
{
    // The holder is shared because the plan is called once for each employee and may be copied as
    // a std::function; all calls then use the one loaded value.
    auto leden = std::make_shared<std::optional<TParRok>>();
    return [&dm, rok, leden](const QString &prac) -> TZamestWrite {
        TDatabase &db = *dm.dbS();
        const QString table = sqlName(dm.taZa2OpNezdC);
        // every value of the row goes along, its note with its number too
        struct TRow
        {
            QString Typ, Nazev, Poznamka;
            double Mes = 0, Roc = 0;
            QVariant CisPozn;
        };
        std::vector<TRow> rows;
        // Reading in key order lets the copies be inserted in the same sequence as their sources.
        TSqlStatement source(db, QStringLiteral("SELECT Typ, Nazev, MesCastka, RocCastka, Poznamka, CisPozn FROM %1 "
                                                "WHERE Prac = ? AND Rok = ? ORDER BY Klic")
                                     .arg(table));
        source.bind(1, prac);
        source.bind(2, rok - 1);
        // The values follow the member order of TRow, not the column order of the query, so column
        // 4 comes before 2 and 3. Changing either order means changing this line.
        while (source.step())
            rows.push_back({source.column(0).toString(), source.column(1).toString(), source.column(4).toString(),
                            source.column(2).toDouble(), source.column(3).toDouble(), source.column(5)});
        if (rows.empty())
            return {};
        // Loaded with the first employee who has rows, so a run with nothing to copy doesn't load
        // it.
        if (!*leden)
            *leden = LoadMzdyZakon(rok, 1).Leden;
        for (TRow &row : rows) {
            // The old amounts only tell which ones the row uses; their values are looked up anew
            // for the target year. A row with a monthly amount and a yearly 0 gets a new monthly
            // amount and keeps the 0.
            if (row.Mes != 0)
                row.Mes = GetMesicniNezdCastka(row.Typ, rok, **leden);
            if (row.Roc != 0)
                row.Roc = GetRocniSlevaCastka(row.Typ, rok, **leden);
        }
        // Keys are taken one by one while writing, not in the plan. The module is captured by
        // reference and must outlive the write.
        return [&dm, table, prac, rok, rows](TDatabase &db) {
            for (const TRow &row : rows)
                db.ExecSQL(QStringLiteral("INSERT INTO %1 (Klic, Prac, Rok, Typ, Nazev, MesCastka, RocCastka, Poznamka, "
                                          "CisPozn) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(table),
                           {NextItemKey(db, *dm.taZa2OpNezdC, dm.Company().Lsys()), prac, rok, row.Typ, row.Nazev,
                            row.Mes, row.Roc, row.Poznamka, row.CisPozn});
        };
    };
}

// Builds one UPDATE that sets all the fields at once. The list must not be empty, as SET needs at
// least one column.
TZamestPlan ClearZamestFields(TdmM &dm, const QStringList &fields)
{
    return [&dm, fields](const QString &prac) -> TZamestWrite {
        QStringList sets;
        QVariantList values;
        for (const QString &name : fields) {
            const TField *field = dm.taZamest->FieldByName(name);
            // A column name can't be a bound parameter and goes into the SQL as text, so callers
            // pass fixed field names. Each name adds one placeholder and the switch adds its one
            // value, which keeps the two in step.
            sets << name + QStringLiteral(" = ?");
            switch (field->DataType()) {
            case ftString:
                values << QString();
                break;
            case ftFloat:
            case ftCurrency:
            case ftInteger:
            case ftSmallint:
                values << 0;
                break;
            // Types not listed, dates among them, become NULL.
            default:
                values << QVariant();
            }
        }
        // The code comes last because its placeholder does: two fields give "SET a = ?, b = ?
        // WHERE Prac = ?" and three values.
        values << prac;
        const QString sql = QStringLiteral("UPDATE %1 SET %2 WHERE Prac = ?").arg(sqlName(dm.taZamest), sets.join(u", "));
        return [sql, values](TDatabase &db) { db.ExecSQL(sql, values); };
    };
}

int MassCreateDovolena(TdmM &dm)
{
    // Refuses before the year is asked. RunZamestMass shows the message and returns -1 without
    // touching the empty texts and plan.
    if (zamestEditing(*dm.taZamest))
        return RunZamestMass(dm, nullptr, {}, {});
    const std::optional<int> rok = askYear(kDovolena, QStringLiteral("Zadejte rok vytvoření dovolené"));
    if (!rok || !yes(kZamestnanci, QStringLiteral("Funkce vytvoří novou dovolenou pro rok %1 s nárokem, který měl "
                                                  "pracovník v roce %2. Chcete pokračovat?")
                                       .arg(*rok)
                                       .arg(*rok - 1)))
        return -1;
    return RunZamestMass(dm, dm.taZa2Dovol,
                         {QStringLiteral("Chcete doplnit pracovníkům (%1) novou dovolenou?"),
                          QStringLiteral("Chcete doplnit označeným pracovníkům (%1) novou dovolenou?"),
                          QStringLiteral("Bylo vytvořeno %1 záznamů dovolené")},
                         CreateDovolenaForYear(dm, *rok), rowOfYear(*rok));
}

int MassUpdateZMinRoku(TdmM &dm)
{
    if (zamestEditing(*dm.taZamest))
        return RunZamestMass(dm, nullptr, {}, {});
    ShowInfoMsg(kDovolena, QStringLiteral("Funkce naplní v zadaném roce údaj Počet nevyčerpaných dnů z minulého roku "
                                          "podle zůstatku dovolené v předešlém roce."));
    const std::optional<int> rok = askYear(
        kDovolena, QStringLiteral("Zadejte rok dovolené, ve kterém se má aktualizovat údaj dovolená z minulého roku."));
    if (!rok)
        return -1;
    // The marks fall on rows of the year for employees with a write, so those left unchanged stay
    // unmarked.
    return RunZamestMass(
        dm, dm.taZa2Dovol,
        {QStringLiteral("Chcete aktualizovat pracovníkům (%1) zůstatek dovolené z minulého roku?"),
         QStringLiteral("Chcete aktualizovat označeným pracovníkům (%1) zůstatek dovolené z minulého roku?"),
         QStringLiteral("Bylo aktualizováno %1 záznamů dovolené")},
        UpdateZMinRoku(dm, *rok), rowOfYear(*rok));
}

int MassCreateOpNezdC(TdmM &dm)
{
    if (zamestEditing(*dm.taZamest))
        return RunZamestMass(dm, nullptr, {}, {});
    const std::optional<int> rok = askYear(QStringLiteral("Slevy a zvýhodnění"),
                                           QStringLiteral("Zadejte rok vytvoření opakovaných nezdanitelných částek"));
    if (!rok ||
        !yes(kZamestnanci, QStringLiteral("Funkce vytvoří nové nezdanitelné částky pro rok %1 podle nezdanitelných "
                                          "částek použitých v roce %2. Pokud již v roce %1 máte nějaké nezdanitelné "
                                          "částky, nově vytvořené záznamy se připojí k těmto položkám. Chcete "
                                          "pokračovat?")
                               .arg(*rok)
                               .arg(*rok - 1)))
        return -1;
    // the rows appended by this run are the ones with a key above every key before it
    const int lastKey = dm.dbS()->SelectValue(QStringLiteral("SELECT MAX(Klic) FROM %1").arg(sqlName(dm.taZa2OpNezdC))).toInt();
    // The year alone would also mark rows that were there before, so the key decides as well. The
    // highest key is read before anything is written; in an empty table it is NULL and becomes 0.
    const TZamestWrittenRow appended = [rok = *rok, lastKey](const TFTable &row) {
        return row.FieldByName(QStringLiteral("Rok"))->AsInteger() == rok &&
               row.FieldByName(QStringLiteral("Klic"))->AsInteger() > lastKey;
    };
    return RunZamestMass(dm, dm.taZa2OpNezdC,
                         {QStringLiteral("Chcete doplnit pracovníkům (%1) nové nezdanitelné částky?"),
                          QStringLiteral("Chcete doplnit označeným pracovníkům (%1) nové nezdanitelné částky?"),
                          QStringLiteral("Bylo vytvořeno %1 záznamů opakovaných nezdanitelných částek")},
                         CopyOpNezdCToYear(dm, *rok), appended);
}

int MassClearZamestFields(TdmM &dm, const QStringList &fields, const QString &question)
{
    // The same question serves the whole list and the marked employees. No table is filled, so
    // nothing is marked, and the final true makes it a clear.
    return RunZamestMass(dm, nullptr,
                         {question, question, QStringLiteral("Bylo provedeno smazání hodnot v údajích ve %1 záznamech"),
                          true},
                         ClearZamestFields(dm, fields));
}

int MassClearZPOznameni(TdmM &dm)
{
    return MassClearZamestFields(dm, {QStringLiteral("ZPKodZmeny"), QStringLiteral("ZPDatumZmeny")},
                                 QStringLiteral("Chcete smazat u pracovníků (%1) hodnoty, které vstupují do Hromadného "
                                                "oznámení zaměstnavatele pro zdravotní pojišťovnu?"));
}

int MassClearRocniZuctovani(TdmM &dm)
{
    // Checked here too because this command asks a question of its own before RunZamestMass would
    // refuse.
    if (zamestEditing(*dm.taZamest))
        return RunZamestMass(dm, nullptr, {}, {});
    if (!yes(kZamestnanci, QStringLiteral("Funkce smaže u pracovníků hodnoty odvevené daně a základu odvedené daně, "
                                          "které vstupují do ročního zúčtování daně. Toto proveďte až po ročním "
                                          "zúčtování daně.\nChcete pokračovat?")))
        return -1;
    // Brings the second question, with the number of employees; both need a Yes.
    return MassClearZamestFields(dm, {QStringLiteral("ZakladDane"), QStringLiteral("OdvedUhrn")},
                                 QStringLiteral("Chcete smazat u pracovníků (%1) hodnoty odvevené daně a základu "
                                                "odvedené daně, které vstupují do ročního zúčtování daně."));
}

void AddZamestMassCommands(TfmMZamest &form)
{
    TdmM &dm = form.Module();
    QMenu *funkce = form.SubMenu(QStringLiteral("miFunkce"));
    // Without the function menu both submenus stay null, and add then puts the command in through
    // the form's AddFunction.
    QMenu *vymazat = funkce ? funkce->addMenu(QStringLiteral("Vymazat údaje")) : nullptr;
    QMenu *doplnit = funkce ? funkce->addMenu(QStringLiteral("Doplnit záznamy")) : nullptr;
    const auto add = [&form](QMenu *menu, const char *name, const QString &caption, std::function<void()> run) {
        QAction *action = menu ? menu->addAction(caption) : form.AddFunction(caption, {});
        action->setObjectName(QString::fromLatin1(name));
        // The form is the context object, so the connection ends with it. The module is held by
        // reference and has to live at least as long.
        QObject::connect(action, &QAction::triggered, &form, [run = std::move(run)] {
            // An exception must not escape into Qt's event loop. EAbort ends the command silently
            // and is caught first; other exceptions of this family are shown to the user.
            try {
                run();
            } catch (const EAbort &) {
            } catch (const Exception &e) {
                ShowErrorMsg(QString(), e.Message());
            }
        });
    };
    add(vymazat, "ProHromadnoznmenzamstnavatele2", QStringLiteral("Pro Hromadné oznámení zaměstnavatele"),
        [&dm] { MassClearZPOznameni(dm); });
    add(vymazat, "Poronmztovndandajeodjinchpltc2",
        QStringLiteral("Po ročním zúčtování daně (údaje od jiných plátců)"), [&dm] { MassClearRocniZuctovani(dm); });
    add(doplnit, "Nezdanitelnstky1", QStringLiteral("Slevy a zvýhodnění"), [&dm] { MassCreateOpNezdC(dm); });
    add(doplnit, "Dovolenou2", QStringLiteral("Dovolenou"), [&dm] { MassCreateDovolena(dm); });
    add(funkce, "Aktualizovatzstatekzminroku1", QStringLiteral("Aktualizovat zůstatek dovolené"),
        [&dm] { MassUpdateZMinRoku(dm); });
}
