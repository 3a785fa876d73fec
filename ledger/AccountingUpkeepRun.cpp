#include "ledger/AccountingUpkeepRun.h"

#include "ledger/AccountingDataChecks.h"

#include "data/maintenance/TUdrzbaItem.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/NamedFields.h"
#include "ledger/PostingService.h"
#include "ledger/RecordChecks.h"
#include "ledger/SummaryDocument.h"
#include "ledger/posting/ItemPosting.h"
#include "ledger/posting/AccountingUpkeep.h"
#include "ledger/posting/PostingSettings.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"

namespace {
// The folder whose lock table guards a module's table, as the table's own open uses it.
QString lockFolderOf(const TFTable &table)
{
    TDatabase *db = table.Database();
    return db ? db->FolderOfSchema(db->SchemaFor(table.DatabaseName())) : QString();
}

// Advances with VAT are posted with their VAT lines from this date on, as the cash desk posts them.
const QDate kUpkeepZalohyOd(2004, 5, 1);

// One stored row of a document table, read as a dataset so that the agendas' posting reads it.
std::unique_ptr<TQuery> upkeepRow(TDatabase &db, const QString &table, const QString &rada, const QString &cislo,
                                  std::optional<int> klic)
{
    auto q = std::make_unique<TQuery>(&db);
    q->SetSQL(QStringLiteral("SELECT * FROM %1 WHERE DoklRada = :rada AND DoklCislo = :cislo%2")
                  .arg(table, klic ? QStringLiteral(" AND Klic = :klic") : QString()));
    q->ParamByName(QStringLiteral("rada")) = rada;
    q->ParamByName(QStringLiteral("cislo")) = cislo;
    if (klic)
        q->ParamByName(QStringLiteral("klic")) = *klic;
    q->Open();
    return q;
}

// A document or item posted again as its agenda posts it, lines only: the run removed its old lines
// and rebuilds every total from the journal afterwards.
bool repostDocument(TdmC &dm, const QString &table, const QString &rada, const QString &cislo, int klic)
{
    TDatabase &db = *dm.dbS();
    TPostingEngine &engine = dm.Posting().Engine();
    const TPostingSettings &settings = engine.Settings();
    const bool header = table == u"CPOKL" || table == u"CINTDOKL";
    if (header) {
        const std::unique_ptr<TQuery> row = upkeepRow(db, table, rada, cislo, std::nullopt);
        if (row->IsEmpty())
            return false;
        const QString agenda = table == u"CPOKL" ? QStringLiteral("P") : QStringLiteral("ID");
        if (!settings.IsPU) {
            TPostToPenezniDenikArgs p = SummaryDocumentPenezniDenik(dm.dmL(), *row, agenda);
            p.Batch = true;
            return engine.PostToPenezniDenik(p) == TPostResult::Posted;
        }
        TPostToDenikArgs plain = SummaryDocumentDenik(*row, agenda);
        plain.Batch = true;
        std::vector<TPostToDenikArgs> calls{plain};
        if (table == u"CPOKL") {
            const TField *datumDph = row->FieldByName(QStringLiteral("DatumDPH"));
            const bool zpracovat = row->FieldByName(QStringLiteral("ZpracovatDPH"))->AsBoolean();
            const bool zaloha = row->FieldByName(QStringLiteral("ZalohaUct"))->AsBoolean() && zpracovat &&
                                !datumDph->IsNull() && datumDph->AsDateTime().date() >= kUpkeepZalohyOd;
            const bool eu = !zaloha && zpracovat && FieldText(*row, "SmerPlatby") == u"V" &&
                            row->FieldByName(QStringLiteral("Filler2"))->AsBoolean();
            if (zaloha || eu)
                calls = VatSplitPostings(db, settings, plain, zaloha);
        }
        for (const TPostToDenikArgs &call : calls)
            if (engine.PostToDenik(call) != TPostResult::Posted)
                return false;
        return true;
    }
    const std::unique_ptr<TQuery> row = upkeepRow(db, table, rada, cislo, klic);
    const QString headerTable = table == u"CPOKLSD" ? QStringLiteral("CPOKL")
                                : table == u"CBANKAP" ? QStringLiteral("CBANKA")
                                                      : QStringLiteral("CINTDOKL");
    const std::unique_ptr<TQuery> head = upkeepRow(db, headerTable, rada, cislo, std::nullopt);
    if (row->IsEmpty() || head->IsEmpty())
        return false;
    TItemPostingCall call;
    call.Agenda = table == u"CPOKLSD" ? TItemAgenda::Pokladna
                  : table == u"CBANKAP" ? TItemAgenda::Banka
                                        : TItemAgenda::IntDokl;
    call.Item = PostingItemOf([&](const char *name) { return row->FieldByName(QLatin1String(name))->Value(); });
    if (call.Agenda == TItemAgenda::Pokladna)
        call.Item.EU =
            db.SelectValue(QStringLiteral("SELECT EU FROM LSDPH WHERE TypDPH = ?"), {call.Item.TypDPH}).toInt() != 0;
    call.Header.Doklad = FieldText(*head, "Doklad");
    const QVariant date =
        head->FieldByName(call.Agenda == TItemAgenda::IntDokl ? QStringLiteral("KdyUcPripad")
                                                              : QStringLiteral("KdyVystaveno"))
            ->Value();
    call.Header.KdyVystaveno = date.isNull() ? QDate() : date.toDate();
    call.Batch = true;
    call.VatToPost = [&dm](const QString &typDph, double dph) { return GetDPHKZauctovani(dm.dmL(), typDph, dph); };
    return PostItem(engine, call);
}
} // namespace

void RunAccountingUpkeep(TdmC &dm, TUdrzbaItem &item)
{
    TDatabase *db = dm.dbS();
    if (!db || !dm.taPZ || !dm.dmL().taRozvrh)
        return;
    const TPostingSettings settings = LoadPostingSettings(dm.Company(), *db);
    TAccountingUpkeep upkeep(*db, settings);
    const QString ledgerFolder = lockFolderOf(*dm.dmL().taRozvrh);
    const QString accountingFolder = lockFolderOf(*dm.taPZ);
    std::vector<TAccountingUpkeep::THeldTable> held;
    for (const QString &table : TAccountingUpkeep::HeldTableNames())
        held.push_back({table.startsWith(u'L') ? ledgerFolder : accountingFolder, table});
    upkeep.SetHeldTables(std::move(held));
    upkeep.Repost = [&dm](const QString &table, const QString &rada, const QString &cislo, int klic) {
        return repostDocument(dm, table, rada, cislo, klic);
    };
    // the record checks of every document after a completed run, on the tables in their shared state
    for (void (*check)(TdmC &, TUdrzbaItem &) : {CheckPokladnaData, CheckBankaData, CheckIntDoklData,
                                                  CheckPrevPrikData, CheckPZData, CheckDenikData})
        upkeep.RecordChecks.push_back([&dm, check](TUdrzbaItem &i) { check(dm, i); });
    upkeep.Run(item, {item.Options().Repost, item.Options().CheckRecords});
}
