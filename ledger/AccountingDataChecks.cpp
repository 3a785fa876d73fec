#include "ledger/AccountingDataChecks.h"

#include "ledger/Banka.h"
#include "ledger/BankaP.h"
#include "ledger/DataCheckWalk.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DenikTableRules.h"
#include "ledger/DocumentRules.h"
#include "ledger/IntDokl.h"
#include "ledger/IntDoklChecks.h"
#include "ledger/PZRules.h"
#include "ledger/Pokladna.h"
#include "ledger/PokladnaChecks.h"
#include "ledger/PrevPrik.h"
#include "ledger/PrevPrikChecks.h"
#include "ledger/RecordChecks.h"

#include "data/CheckLists.h"
#include "data/PostingRoutines.h"
#include "data/maintenance/TUdrzbaItem.h"
#include "lib/datasets/FDBTable.h"
#include "platform/sys/Exception.h"

#include <functional>
#include <optional>

namespace {

const QString kDataChecksText = QStringLiteral("kontroly");

using TDataRecordCheck = std::function<bool(TCheckList &)>;

// One step: the table passed, the field that designates its records, its record checks and, for a
// document with items, the items' table and checks.
struct TDataCheckStep
{
    QString Name; // of the agenda; the pass is "Name - kontroly", apart from the agenda's recalculation
    TFTable *Table = nullptr;
    QString Designation;
    TDataRecordCheck Errors, Warnings;
    TFTable *Items = nullptr;
    TDataRecordCheck ItemErrors, ItemWarnings;
};

// The messages a check adds go into the pass's list after the designation (with the item's place).
void moveDataCheckMessages(const TDataRecordCheck &check, TCheckList &work, const QString &doklad,
                           const QString &number, QStringList &protocol)
{
    if (!check)
        return;
    if (check(work))
        AddMessagesToProtocol(work, doklad, number, protocol);
    work.clear();
}

void checkDataItems(const TDataCheckStep &step, TCheckList &work, TCheckPassLists &lists)
{
    TFTable &items = *step.Items;
    int number = 0;
    for (items.First(); !items.Eof(); items.Next()) {
        const QString doklad = items.FieldByName(QStringLiteral("DoklRada"))->AsString() +
                               items.FieldByName(QStringLiteral("DoklCislo"))->AsString();
        const QString place = QString::number(++number);
        moveDataCheckMessages(step.ItemErrors, work, doklad, place, lists.Errors);
        moveDataCheckMessages(step.ItemWarnings, work, doklad, place, lists.Warnings);
    }
}

void runDataCheckStep(TdmC &dm, TUdrzbaItem &item, const TDataCheckStep &step)
{
    RunCheckPass(item, step.Name + QStringLiteral(" - ") + kDataChecksText, [&](TCheckPassLists &lists) {
        TFTable &table = *step.Table;
        // Passing the records would store a record left unsaved in a window: the checks only read.
        QString unsaved;
        CollectUnsavedTable(table, unsaved);
        if (step.Items)
            CollectUnsavedTable(*step.Items, unsaved);
        if (!unsaved.isEmpty())
            throw Exception(UnsavedTablesText(unsaved));
        std::optional<TDataCheckItemsFollow> follow;
        if (step.Items)
            follow.emplace(dm, table, *step.Items);
        const TDataCheckPlace place(table);
        if (item.SetCheckTotal(step.Name, kDataChecksText, table.RecordCount()))
            return;
        TCheckList work;
        for (table.First(); !table.Eof(); table.Next()) {
            const QString doklad = table.FieldByName(step.Designation)->AsString();
            try {
                moveDataCheckMessages(step.Errors, work, doklad, QString(), lists.Errors);
                moveDataCheckMessages(step.Warnings, work, doklad, QString(), lists.Warnings);
                if (step.Items)
                    checkDataItems(step, work, lists);
            } catch (const Exception &e) {
                // The step ends here; the protocol says at which record.
                lists.Critical << (doklad.isEmpty() ? e.Message() : doklad + QStringLiteral(": ") + e.Message());
                return;
            }
            if (item.StepCheck(step.Name, kDataChecksText))
                return;
        }
    });
}

// The agenda's own record checks, as its save runs them; the rules are asked for at each record, so that
// rules not bound fail inside the pass.
template <typename TAgenda>
void documentChecks(TDataCheckStep &step, TAgenda agenda)
{
    step.Errors = [agenda](TCheckList &list) { return agenda().Rules().CheckErrors(list); };
    step.Warnings = [agenda](TCheckList &list) { return agenda().Rules().CheckWarnings(list); };
}

} // namespace

void CheckPokladnaData(TdmC &dm, TUdrzbaItem &item)
{
    TDataCheckStep step;
    step.Name = dm.dmL().TextPokladna;
    step.Table = dm.taPokladna;
    step.Designation = QStringLiteral("Doklad");
    documentChecks(
        step, [&dm]() -> auto & { return dm.Pokladna(); });
    step.Items = dm.taPokladnaSD;
    step.ItemErrors = [&dm](TCheckList &list) { return CheckPokladnaSDErrors(dm, list, nullptr, true); };
    step.ItemWarnings = [&dm](TCheckList &list) { return CheckPokladnaSDWarnings(dm, list, nullptr, true); };
    runDataCheckStep(dm, item, step);
}

void CheckBankaData(TdmC &dm, TUdrzbaItem &item)
{
    TDataCheckStep step;
    step.Name = QStringLiteral("Bankovní výpisy");
    step.Table = dm.taBanka;
    step.Designation = QStringLiteral("Doklad");
    documentChecks(
        step, [&dm]() -> auto & { return dm.Banka(); });
    step.Items = dm.taBankaP;
    step.ItemErrors = [&dm](TCheckList &list) { return dm.BankaP().CheckBankaPErrors(list, nullptr, true); };
    step.ItemWarnings = [&dm](TCheckList &list) { return dm.BankaP().CheckBankaPWarnings(list, nullptr, true); };
    runDataCheckStep(dm, item, step);
}

void CheckIntDoklData(TdmC &dm, TUdrzbaItem &item)
{
    TDataCheckStep step;
    step.Name = QStringLiteral("Interní doklady");
    step.Table = dm.taIntDokl;
    step.Designation = QStringLiteral("Doklad");
    documentChecks(
        step, [&dm]() -> auto & { return dm.IntDokl(); });
    step.Items = dm.taIntDoklSD;
    step.ItemErrors = [&dm](TCheckList &list) { return CheckIntDoklSDErrors(dm, list, nullptr, true); };
    step.ItemWarnings = [&dm](TCheckList &list) { return CheckIntDoklSDWarnings(dm, list, nullptr, true); };
    runDataCheckStep(dm, item, step);
}

void CheckPrevPrikData(TdmC &dm, TUdrzbaItem &item)
{
    TDataCheckStep step;
    step.Name = QStringLiteral("Příkazy k úhradě");
    step.Table = dm.taPrevPrik;
    step.Designation = QStringLiteral("Doklad");
    documentChecks(
        step, [&dm]() -> auto & { return dm.PrevPrik(); });
    step.Items = dm.taPrevPrikP;
    step.ItemErrors = [&dm](TCheckList &list) { return CheckPrevPrikPErrors(dm, list, nullptr); };
    step.ItemWarnings = [&dm](TCheckList &list) { return CheckPrevPrikPWarnings(dm, list, nullptr); };
    runDataCheckStep(dm, item, step);
}

void CheckPZData(TdmC &dm, TUdrzbaItem &item)
{
    TDataCheckStep step;
    step.Name = dm.dmL().TextPZ;
    step.Table = dm.taPZ;
    step.Designation = QStringLiteral("DokladS");
    documentChecks(
        step, [&dm]() -> auto & { return dm.PZ(); });
    runDataCheckStep(dm, item, step);
}

void CheckDenikData(TdmC &dm, TUdrzbaItem &item)
{
    TDataCheckStep step;
    step.Name = dm.dmL().TextDenik;
    step.Table = dm.taDenik;
    step.Designation = QStringLiteral("Doklad");
    step.Errors = [&dm](TCheckList &list) { return dm.Denik().CheckDenikErrors(list, nullptr); };
    step.Warnings = [&dm](TCheckList &list) { return dm.Denik().CheckDenikWarnings(list, nullptr); };
    runDataCheckStep(dm, item, step);
}
