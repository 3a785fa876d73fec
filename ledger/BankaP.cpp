/*
 * Runs the life of a bank statement's line, from locking its header through checks, payment and
 * posting to the header's totals. The table's events drive it: an insert or edit locks the
 * statement and keeps the old values in m_old, BeforePost opens a unit of work and updates the
 * linked payment and then the journal, and BeforeCommit has TBankaRules recount the statement in
 * that same unit. AfterPost, AfterDelete or AfterCancel then lets go of the statement. Questions
 * to the user about posting and numbering belong before the unit opens. Changes of fields go to
 * the shared payment rules, and a new rate on the statement walks through all its lines.
 */
#include "ledger/BankaP.h"

#include "ledger/Banka.h"
#include "ledger/BankaPChecks.h"
#include "ledger/CompanyQueries.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/DocumentRules.h"
#include "ledger/DoklRady.h"
#include "ledger/FieldValues.h"
#include "ledger/ItemPayment.h"
#include "ledger/PZVatTakeOver.h"
#include "ledger/PaymentRules.h"
#include "ledger/PostingService.h"
#include "ledger/RecordChecks.h"
#include "ledger/RelatedUpdates.h"
#include "ledger/codelists/MenyRules.h"
#include "ledger/posting/ItemPosting.h"
#include "ledger/posting/JournalTotals.h"
#include "ledger/posting/JournalAmounts.h"
#include "ledger/posting/PostingSettings.h"

#include "data/Cascade.h"
#include "data/DataModG.h"
#include "data/DataModLsys.h"
#include "data/FirmaDph.h"
#include "data/LegalLookups.h"
#include "data/Nesrovnalosti.h"
#include "data/PostingRoutines.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/Rounding.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <cmath>

namespace {

const QString kBankaPJournalBusy = QStringLiteral("Není povoleno provádět změny, protože v deníku je rozpracovaný a "
                                                  "neuložený záznam. Uložte nejprve rozpracovaný záznam v deníku.");

const char *const kVatAmounts[] = {"ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane"};

QString seriesMena(TDatabase &db, const QString &rada)
{
    return db.SelectValue(QStringLiteral("SELECT Mena FROM LDOKLADY WHERE Rada = ?"), {rada}).toString();
}

} // namespace

// Expresses a line's amount in the currency of the receivable or payable it pays. For a record in
// EUR paid from a CZK series with Castka 2500 and CastkaCizi 100 in EUR, the payment is 100. The
// amount is negated when the directions differ, as with a refund. If neither currency of the line
// fits, Castka keeps its initial value and only Vlastni is filled.
TBankaPUhradaCastky BankaPUhradaCastky(const QString &pzSmer, const QString &pzMena, const QString &smerPlatby,
                                       const QString &menaRady, const QString &menaCizi, const QString &vlastniMena,
                                       double castka, double castkaCizi, double castkaVlastni)
{
    // An empty currency on the record or on the series means the company's own.
    const auto own = [&](const QString &m) { return m.isEmpty() ? vlastniMena : m; };
    const int sign = pzSmer == smerPlatby ? 1 : -1;
    TBankaPUhradaCastky c;
    c.Vlastni = sign * castkaVlastni;
    if (own(pzMena) == own(menaRady))
        c.Castka = sign * castka;
    else if (!menaCizi.isEmpty() && own(pzMena) == menaCizi)
        c.Castka = sign * castkaCizi;
    return c;
}

TBankaPUhradaLine BankaPUhradaLineOf(TDatabase &db, const QString &rada, const QString &cislo, int klic)
{
    // The left join lets a line be read even when its statement's row is not found; the statement
    // is needed only for the date of a line without KdyUcPripad.
    TSqlStatement st(db, QStringLiteral("SELECT p.DoklSRada, p.DoklSCislo, p.SmerPlatby, p.MenaCizi, "
                                        "COALESCE(p.Castka, 0), COALESCE(p.CastkaCizi, 0), "
                                        "COALESCE(p.CastkaVlastni, 0), COALESCE(p.KdyUcPripad, h.KdyVystaveno) "
                                        "FROM CBANKAP p LEFT JOIN CBANKA h ON h.DoklRada = p.DoklRada "
                                        "AND h.DoklCislo = p.DoklCislo "
                                        "WHERE p.DoklRada = ? AND p.DoklCislo = ? AND p.Klic = ?"));
    st.bindAll({rada, cislo, klic});
    TBankaPUhradaLine line;
    line.DoklRada = rada;
    line.DoklCislo = cislo;
    line.Klic = klic;
    // A line that is not found comes back with its key alone, so BankaPUhrada sees no linked
    // record and yields zero amounts.
    if (!st.step())
        return line;
    line.PZRada = st.column(0).toString();
    line.PZCislo = st.column(1).toString();
    line.SmerPlatby = st.column(2).toString();
    line.MenaCizi = st.column(3).toString();
    line.Castka = st.column(4).toDouble();
    line.CastkaCizi = st.column(5).toDouble();
    line.CastkaVlastni = st.column(6).toDouble();
    line.Datum = DateOf(st.column(7));
    return line;
}

TItemUhrada BankaPUhrada(TDatabase &db, const TBankaPUhradaLine &line)
{
    TItemUhrada u{line.PZRada, line.PZCislo, 0, 0, line.Datum};
    // Only when both parts of the designation are empty is the line taken as paying nothing. A
    // designation that names no existing record also keeps the zero amounts, since the query below
    // then returns no row.
    if (line.PZRada.isEmpty() && line.PZCislo.isEmpty())
        return u;
    TSqlStatement row(db, PZDirectionSql());
    row.bindAll(PZDirectionParams(line.PZRada, line.PZCislo));
    if (row.step()) {
        const TBankaPUhradaCastky c = BankaPUhradaCastky(
            row.column(0).toString(), row.column(1).toString(), line.SmerPlatby, seriesMena(db, line.DoklRada),
            line.MenaCizi, LoadFirmaMena(db), line.Castka, line.CastkaCizi, line.CastkaVlastni);
        u.CastkaZn = c.Castka;
        u.CastkaVlastniZn = c.Vlastni;
    }
    return u;
}

// --- the rules

TBankaPRules::TBankaPRules(TdmC &dm, TBankaRules &header, std::function<TForm *()> form)
    : m_dm(dm)
    , m_header(header)
    , m_form(std::move(form))
    , m_headerWrite(*dm.taBanka, *dm.taBankaP)
{
    bind();
}

TBankaPRules::~TBankaPRules()
{
    // All the handlers capture this object, so they have to be taken off before it goes.
    unbind();
}

QString TBankaPRules::Caption()
{
    return QStringLiteral("Položky bankovních výpisů");
}

void TBankaPRules::bind()
{
    TFTable &t = *m_dm.taBankaP;
    t.BeforeInsert = [this](TDataSet &) { BeforeInsert(); };
    t.OnNewRecord = [this](TDataSet &) { NewRecord(); };
    t.BeforeEdit = [this](TDataSet &) { BeforeEdit(); };
    t.BeforePost = [this](TDataSet &) { BeforePost(); };
    t.AfterPost = [this](TDataSet &) { AfterPost(); };
    t.BeforeCancel = [this](TDataSet &) { BeforeCancel(); };
    t.AfterCancel = [this](TDataSet &) { AfterCancel(); };
    t.BeforeDelete = [this](TDataSet &) { BeforeDelete(); };
    t.AfterDelete = [this](TDataSet &) { AfterDelete(); };
    t.OnIsInDTInterval = [this](TFTable &, bool &isIn) { isIn = IsInPeriod(); };
    // Runs after the line's write but before its commit, the one moment when the stored lines
    // already include the change and the statement can still be saved or undone together with
    // them.
    t.BeforeCommit = [this] { headerTotals(); };

    const auto on = [&t](const char *name, std::function<void()> rule) {
        t.FieldByName(name)->OnChange = [rule = std::move(rule)](TField &) { rule(); };
    };
    on("Castka", [this] { CastkaKurzChange(); });
    on("Kurz", [this] { CastkaKurzChange(); });
    on("CastkaVlastni", [this] { CastkaVlastniChange(); });
    on("Druh", [this] { DruhChange(); });
    on("DokladS", [this] { DokladSChange(); });
    on("VarSym", [this] { VarSymChange(); });
    on("DatumDPH", [this] { DatumDphChange(); });
    on("ZaklDPHz", [this] { ZaklDphChange(true); });
    on("ZaklDPHs", [this] { ZaklDphChange(false); });
    // These handlers can refuse a value by Abort, whereas the change handlers above react to a
    // value by filling other fields. VarSym, Druh and the two VAT bases have both kinds.
    for (const char *name :
         {"VarSym", "Druh", "UcetMD", "UcetD", "Sloupec", "SmerPlatby", "ZpusobUctovani", "SpecSym", "KonSym"})
        t.FieldByName(name)->OnValidate = [this](TField &f) { ValidateField(f); };
    for (const char *name : {"DatumDPH", "TypDPH", "ZpracovatDPH", "ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane"})
        t.FieldByName(name)->OnValidate = [this](TField &f) { ValidateDphField(f); };

    // The statement's rate is watched from here because its effect is on the lines: their amounts
    // in the company's currency have to be calculated again.
    TFTable &h = *m_dm.taBanka;
    for (const char *name : {"Kurz", "KurzMn"})
        h.FieldByName(name)->OnChange = [this](TField &) { RateChange(); };
}

// A closed table has no fields left to keep handlers.
void TBankaPRules::unbind()
{
    TFTable &t = *m_dm.taBankaP;
    t.BeforeInsert = nullptr;
    t.OnNewRecord = nullptr;
    t.BeforeEdit = nullptr;
    t.BeforePost = nullptr;
    t.AfterPost = nullptr;
    t.BeforeCancel = nullptr;
    t.AfterCancel = nullptr;
    t.BeforeDelete = nullptr;
    t.AfterDelete = nullptr;
    t.OnIsInDTInterval = nullptr;
    t.BeforeCommit = nullptr;
    for (const char *name :
         {"Castka", "Kurz", "CastkaVlastni", "Druh", "DokladS", "VarSym", "DatumDPH", "ZaklDPHz", "ZaklDPHs"})
        if (TField *f = t.FindField(name))
            f->OnChange = nullptr;
    for (const char *name :
         {"VarSym", "Druh", "UcetMD", "UcetD", "Sloupec", "SmerPlatby", "ZpusobUctovani", "SpecSym", "KonSym",
          "DatumDPH", "TypDPH", "ZpracovatDPH", "ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane"})
        if (TField *f = t.FindField(name))
            f->OnValidate = nullptr;
    for (const char *name : {"Kurz", "KurzMn"})
        if (TField *f = m_dm.taBanka->FindField(name))
            f->OnChange = nullptr;
}

TField *TBankaPRules::field(const char *name) const
{
    return m_dm.taBankaP->FieldByName(name);
}

QString TBankaPRules::str(const char *name) const
{
    return field(name)->AsString();
}

double TBankaPRules::num(const char *name) const
{
    return field(name)->AsFloat();
}

TPaymentLine TBankaPRules::paymentLine() const
{
    return {m_dm, *m_dm.taBankaP, Caption(), Caption(), m_header.Mena(), m_dm.taBanka};
}

QString TBankaPRules::header(const char *name) const
{
    return m_dm.taBanka->FieldByName(name)->AsString();
}

bool TBankaPRules::IsInPeriod() const
{
    return m_dm.dmL().IsFieldInZpracObdobi(*field("KdyUcPripad"));
}

bool TBankaPRules::refuseOnBusyJournal() const
{
    // A closed journal or one merely being browsed is no obstacle; an unsaved journal record is,
    // since posting this line writes to the journal too.
    if (!m_dm.taDenik->Active() || m_dm.taDenik->State() == dsBrowse)
        return false;
    ShowErrorMsg(Caption(), kBankaPJournalBusy);
    return true;
}

// The statement's edit makes its master link read the lines again: the current line stays current.
void TBankaPRules::lockHeader()
{
    TFTable &t = *m_dm.taBankaP;
    // Has to be read before the lock is taken. It records whether this line's action put the
    // statement into edit, so that a refused delete releases only a lock of its own and leaves an
    // edit the user had already begun.
    m_lockedHere = m_dm.taBanka->State() == dsBrowse;
    const bool positioned = t.State() == dsBrowse && !t.IsEmpty();
    const int klic = positioned ? field("Klic")->AsInteger() : 0;
    m_header.LockHeader();
    if (positioned && field("Klic")->AsInteger() != klic)
        t.Locate(QStringLiteral("Klic"), klic);
}

// The key generator of the company's system module when it is connected; else past the highest key.
int TBankaPRules::nextKlic() const
{
    TdmLsys *lsys = m_dm.Company().Lsys();
    if (lsys && lsys->IsConnected())
        return lsys->KeyGenNext(m_dm.taBankaP->TableName());
    // An empty table gives 1.
    return m_dm.dbS()->SelectValue(QStringLiteral("SELECT COALESCE(MAX(Klic), 0) + 1 FROM CBANKAP")).toInt();
}

// --- insert, edit, cancel

void TBankaPRules::BeforeInsert()
{
    // The checks that can refuse come first and the lock last, so that a refused insert leaves the
    // statement out of edit.
    m_dm.Company().RequireAppend(1020);
    if (refuseOnBusyJournal() || m_dm.CheckUnsavedLists())
        Abort();
    if (!m_header.Rules().IsInPeriod()) {
        ShowInfoMsg(Caption(), QStringLiteral("Záznam nelze pořídit, protože doklad není ve zpracovávaném období"));
        Abort();
    }
    lockHeader();
    PickerChosen = false;
}

void TBankaPRules::NewRecord()
{
    const auto set = [this](const char *name, const QVariant &value) { field(name)->SetValue(value); };
    const auto head = [this](const char *name) {
        return m_dm.taBanka->FieldByName(name)->Value();
    };
    set("DoklRada", head("DoklRada"));
    set("DoklCislo", head("DoklCislo"));
    set("Klic", nextKlic());
    // A household always gets "A"; other companies get the default method from their settings.
    if (m_dm.Company().IsFirmaOpen())
        set("ZpusobUctovani", m_dm.Company().IsDomacnost()
                                  ? QVariant(QStringLiteral("A"))
                                  : m_dm.dbS()->SelectValue(QStringLiteral("SELECT ImplZpusobUctovani FROM LFIRMA")));
    set("Uctovano", QStringLiteral("N"));
    set("ZpracovatDPH", false);
    set("Kurz", head("Kurz"));
    set("KurzMn", head("KurzMn"));
    set("KdyUcPripad", head("KdyVystaveno"));
    set("ZalohaUct", false);
    // An empty m_old marks a line with no stored version, so the save has no earlier payment or
    // posting to hand over.
    m_old.reset();
}

void TBankaPRules::BeforeEdit()
{
    m_dm.Company().RequireEdit(1020, *m_dm.taBankaP);
    if (refuseOnBusyJournal() || m_dm.CheckUnsavedLists())
        Abort();
    if (!m_header.Rules().IsInPeriod()) {
        ShowInfoMsg(Caption(), QStringLiteral("Záznam nelze změnit, protože doklad není ve zpracovávaném období"));
        Abort();
    }
    lockHeader();
    // Taken after the lock, because locking may read the lines again and move the cursor, and
    // before the user changes anything. The save needs these values to replace the old payment and
    // posting.
    m_old = GetRecordAsVariant(*m_dm.taBankaP);
    PickerChosen = false;
}

void TBankaPRules::BeforeCancel()
{
    PickerChosen = false;
}

// The statement was locked by the line's insert or edit: saving it unlocks it.
void TBankaPRules::AfterCancel()
{
    m_headerWrite.Release();
    m_old.reset();
    TFTable &h = *m_dm.taBanka;
    // During the rate walk the statement is in an edit of its own, which a cancelled line must not
    // end.
    if (h.State() != dsEdit || m_header.LinesWalk)
        return;
    // A changed statement is stored, as its changes are not the line's to discard; for an
    // unchanged one a cancel is enough to release the lock.
    if (h.Modified())
        PostWithoutConfirm(h);
    else
        h.Cancel();
}

// --- save

void TBankaPRules::BeforePost()
{
    // Filled before the period test below, which judges the line by this very date.
    if (field("KdyUcPripad")->IsNull())
        field("KdyUcPripad")->SetValue(m_dm.taBanka->FieldByName(QStringLiteral("KdyVystaveno"))->Value());
    if (m_dm.CheckUnsavedLists())
        Abort();
    // a line outside the period is stored without its payment and posting, its statement's totals with it
    if (!IsInPeriod()) {
        beginUnit();
        return;
    }
    TCheckLists &lists = m_dm.Company().CheckLists();
    lists.Clear();
    CheckBankaPErrors(lists.Errors, nullptr, true);
    CheckBankaPWarnings(lists.Warnings, nullptr, true);
    // Inside a cascade the findings are collected but no window is shown and the save goes on.
    if (IsCascadeIdle() &&
        ShowAgendaNesrovnalosti(m_form ? m_form() : nullptr, Caption(), lists.Errors, lists.Warnings))
        Abort();

    // the posting's question before the unit: no other station waits on a box
    m_keepHandPosting = m_dm.Company().IsFirmaOpen() && AskKeepHandPosting(m_dm.Posting().Engine(), postingCall());
    // This question too comes before the unit, for the same reason.
    m_header.Rules().AskBeforeItemUnit();
    beginUnit();
    const bool updated = RunRelatedUpdates(
        Caption(), TUpdateFailure::AskSaveAlone,
        [this](QString &context) {
            context = m_dm.dmL().TextPZ;
            // The payment is updated before the posting. A posting that fails ends in Abort, so
            // that both are undone together and the payment is not stored without its journal
            // lines.
            UpdateBankaPRelated(false);
            context = m_dm.dmL().TextDenik;
            if (!PostBankaP())
                Abort();
        },
        [this] { restoreAfterFailure(); });
    if (!updated) {
        // the line alone, in a unit of its own, marked not posted
        field("Uctovano")->SetAsString(QStringLiteral("N"));
        beginUnit();
    }
}

// Opens the line's unit; the line of a new statement saves the statement with it, under the number the
// statement takes in this unit.
void TBankaPRules::beginUnit()
{
    m_headerWrite.BeginItemUnit([this] { m_header.Rules().TakeNumberInUnit(); }, {"DoklRada", "DoklCislo"});
}

// After the line's write, inside its unit: the statement takes the totals of its stored lines.
void TBankaPRules::headerTotals()
{
    // While the rate change walks the lines, the statement is being edited by the user and takes
    // no totals from the single saves.
    if (m_header.LinesWalk)
        return;
    // A failure here refuses the whole save with no offer to store the line alone, since the
    // statement's totals would then disagree with its lines.
    RunRelatedUpdates(
        Caption(), TUpdateFailure::Refuse,
        [this](QString &context) {
            context = TBankaRules::Caption();
            m_headerWrite.Save([this] { m_header.SaveHeaderFromLines(); });
        },
        [this] {
            // the statement's totals counted the line, which is gone with the unit
            if (m_dm.taBanka->State() == dsEdit)
                m_dm.taBanka->Cancel();
            restoreAfterFailure();
        });
}

// The statement was saved in the line's unit: its sources hear of it now, the saved line stays current,
// and a new statement's user learns the number it got when another station took the one offered.
void TBankaPRules::AfterPost()
{
    // The next save or delete must not mistake these values for its own old state.
    m_old.reset();
    m_lockedHere = false;
    m_headerWrite.Release();
    m_header.Rules().TellNumberAfterSave();
}

void TBankaPRules::AfterDelete()
{
    m_old.reset();
    m_lockedHere = false;
    m_headerWrite.Release();
}

// The unit is undone: the lists it changed show their stored values again, and a statement this line
// locked is let go.
void TBankaPRules::restoreAfterFailure()
{
    m_dm.taBankaP->RollbackUnit();
    // After a failed save the line is still in insert or edit and the hold on the statement stays
    // for another try; AfterCancel releases it if the user gives up. After a failed delete the
    // line is in browse and nothing else would release it.
    if (m_dm.taBankaP->State() == dsBrowse)
        m_headerWrite.Release();
    // These lists may show payments, journal lines or turnovers of the undone unit. One that is
    // closed or being edited is left alone.
    for (TFTable *table : std::initializer_list<TFTable *>{m_dm.taPZ, m_dm.taDenik, m_dm.dmL().taDoklRady,
                                                           m_dm.dmL().taRozvrh, m_dm.dmL().taSloupce})
        if (table->Active() && table->State() == dsBrowse)
            table->Refresh();
}

// --- the payment

TBankaPUhradaLine TBankaPRules::uhradaLine(bool old) const
{
    const TFTable &t = *m_dm.taBankaP;
    const auto value = [&](const char *name) {
        const TField *f = t.FieldByName(name);
        // Old values are found by the field's index in the snapshot, so m_old must be set when old
        // is true; UpdateBankaPRelated tests this before asking.
        return old ? m_old->value(f->Index()) : f->Value();
    };
    TBankaPUhradaLine line;
    line.DoklRada = value("DoklRada").toString();
    line.DoklCislo = value("DoklCislo").toString();
    line.Klic = value("Klic").toInt();
    line.PZRada = value("DoklSRada").toString();
    line.PZCislo = value("DoklSCislo").toString();
    line.SmerPlatby = value("SmerPlatby").toString();
    line.MenaCizi = value("MenaCizi").toString();
    line.Castka = value("Castka").toDouble();
    line.CastkaCizi = value("CastkaCizi").toDouble();
    line.CastkaVlastni = value("CastkaVlastni").toDouble();
    line.Datum = DateOf(value("KdyUcPripad"));
    // The same fallback as in BankaPUhradaLineOf, so a payment gets the same date whether it is
    // built from the table or from the database.
    if (!line.Datum.isValid())
        line.Datum = DateOf(m_dm.taBanka->FieldByName(QStringLiteral("KdyVystaveno"))->Value());
    return line;
}

void TBankaPRules::UpdateBankaPRelated(bool deleting)
{
    TDatabase &db = *m_dm.dbS();
    // Both versions of the payment are handed over, because the link itself may have changed: for
    // a line moved from record A to record B, the old one names A and the new one names B.
    UpdatePZFromItem(m_dm, Caption(),
                     m_old ? std::optional<TItemUhrada>(BankaPUhrada(db, uhradaLine(true))) : std::nullopt,
                     BankaPUhrada(db, uhradaLine(false)), deleting);
}

// --- the posting hand-over

TItemPostingCall TBankaPRules::postingCall()
{
    TFTable &t = *m_dm.taBankaP;
    TItemPostingCall call;
    call.Agenda = TItemAgenda::Banka;
    call.Item = PostingItemOf([&](const char *name) { return t.FieldByName(name)->Value(); });
    // Present only for a line that had a stored version; it carries the keys and amounts under
    // which that version was posted.
    if (m_old)
        call.Old = PostingItemOf(
            [&](const char *name) { return m_old->value(t.FieldByName(name)->Index()); });
    call.Header.Doklad = header("Doklad");
    call.Header.KdyVystaveno = DateOf(m_dm.taBanka->FieldByName(QStringLiteral("KdyVystaveno"))->Value());
    call.Inserting = t.State() == dsInsert;
    call.Editing = IsEditing(t);
    call.VatToPost = [this](const QString &typDph, double dph) { return GetDPHKZauctovani(m_dm.dmL(), typDph, dph); };
    return call;
}

bool TBankaPRules::PostBankaP()
{
    if (!m_dm.Company().IsFirmaOpen())
        return false;
    TItemPostingCall call = postingCall();
    // The answer was obtained in BeforePost, before the unit opened, and is only passed on here.
    call.KeepHandPosting = m_keepHandPosting;
    const bool posted = PostItem(m_dm.Posting().Engine(), call);
    // PostItem works on a copy of the line's values, so the posting mark has to be written back to
    // the record, which is possible only while the record is being edited.
    if (call.Editing)
        field("Uctovano")->SetAsString(call.Item.Uctovano);
    return posted;
}

// --- delete

void TBankaPRules::BeforeDelete()
{
    TFTable &t = *m_dm.taBankaP;
    m_dm.Company().RequireFull(1020);
    const TField *datumDph = field("DatumDPH");
    const QDate current = datumDph->IsNull() ? QDate() : datumDph->AsDateTime().date();
    const QDate before = m_old ? DateOf(m_old->value(datumDph->Index())) : QDate();
    // Both dates are tested: a line being edited may show an open period now while its stored
    // version still lies in a closed one. Outside an edit there is no snapshot and the second date
    // is invalid.
    if (m_dm.dmL().IsInClosedObdobiDPH(current, before)) {
        ShowWarningMsg(Caption(), QStringLiteral("Záznam nelze smazat, datum DPH je mimo zpracovávané období DPH. "
                                                 "Období lze změnit v nastavení firmy."));
        Abort();
    }
    if (refuseOnBusyJournal() || m_dm.CheckUnsavedLists())
        Abort();
    if (!m_header.Rules().IsInPeriod()) {
        ShowInfoMsg(Caption(), QStringLiteral("Záznam nelze smazat, protože doklad není ve zpracovávaném období."));
        Abort();
    }
    lockHeader();
    // From here on the statement may be locked, so a refusal has to release it. A statement that
    // was in edit before the delete began stays there with its changes.
    const auto letHeaderGo = [this] {
        if (m_lockedHere && m_dm.taBanka->State() == dsEdit)
            m_dm.taBanka->Cancel();
        m_lockedHere = false;
    };
    // A line deleted from browse has not passed through BeforeEdit, so its snapshot is taken now;
    // the payment update needs it to know what to take back.
    if (t.State() == dsBrowse)
        m_old = GetRecordAsVariant(t);
    // "R" marks a line posted by hand, whose journal entries the user has to delete first.
    if (str("Uctovano") == u"R") {
        ShowWarningMsg(Caption(), QStringLiteral("Záznam nelze smazat, bylo ručně účtováno. Pokud chcete záznam "
                                                 "smazat, smažte nejprve zaúčtování v deníku."));
        letHeaderGo();
        Abort();
    }
    // Left open for the delete itself, so that the payment, the journal, the row and the
    // statement's totals are committed together.
    t.BeginUnit();
    // A delete has no "save anyway": the line stays with its payment and journal lines.
    RunRelatedUpdates(
        Caption(), TUpdateFailure::Refuse,
        [this](QString &context) {
            context = m_dm.dmL().TextPZ;
            UpdateBankaPRelated(true);
            context = m_dm.dmL().TextDenik;
            if (m_dm.Posting().UnpostFromDenik({str("DoklRada"), str("DoklCislo"), field("Klic")->AsInteger()}, true, 0,
                                               true) != TPostResult::Posted) {
                // undone before the box, which then holds no locks
                restoreAfterFailure();
                ShowErrorMsg(Caption(), PostingFailedText());
                Abort();
            }
        },
        [this, &letHeaderGo] {
            restoreAfterFailure();
            letHeaderGo();
        });
}

// --- amounts

bool TBankaPRules::RecalcBankaPCastkaVlastni(QString &message)
{
    // A line with no rate of its own uses the statement's: with Kurz 0 on the line and 25.1 on the
    // statement, the conversion uses 25.1. The unit comes from the statement in either case, and a
    // null unit counts as 1.
    const double kurz = num("Kurz") != 0 ? num("Kurz") : m_dm.taBanka->FieldByName(QStringLiteral("Kurz"))->AsFloat();
    const TField *kurzMn = m_dm.taBanka->FieldByName(QStringLiteral("KurzMn"));
    double vlastni = 0;
    // On failure the message is filled and CastkaVlastni keeps its former value.
    if (!ConvertToVlastniMena(m_dm.dmL(), m_header.Mena(), kurzMn->IsNull() ? 1 : kurzMn->AsInteger(), kurz,
                              num("Castka"), vlastni, message))
        return false;
    field("CastkaVlastni")->SetAsFloat(static_cast<double>(RoundEx(-2, vlastni)));
    return true;
}

void TBankaPRules::CastkaKurzChange()
{
    // In the company's own currency there is nothing to convert, so CastkaVlastni is left as it
    // stands.
    if (!m_header.IsForeign())
        return;
    QString message;
    if (!RecalcBankaPCastkaVlastni(message))
        ShowWarningMsg(Caption(), message);
}

void TBankaPRules::CastkaVlastniChange()
{
    PaymentCastkaVlastniChange(paymentLine());
}

// Every line is edited and saved through the table and not by one SQL update, so that BeforePost
// carries each new amount into the payment and the journal. LinesWalk keeps these saves from
// writing the statement, which is itself in the middle of a change.
void TBankaPRules::RateChange()
{
    const bool ciziMeny = m_dm.dbS()->SelectValue(QStringLiteral("SELECT PouzitCiziMeny FROM LFIRMA")).toInt() != 0;
    if (!ciziMeny || !m_header.IsForeign())
        return;
    TFTable &p = *m_dm.taBankaP;
    // The walk must cover this statement's lines only, so the link is made if it is missing and
    // removed afterwards only if it was made here.
    const bool relinked = m_header.RelinkBankaP();
    m_header.LinesWalk = true;
    const auto restore = [&] {
        m_header.LinesWalk = false;
        if (relinked)
            m_header.UnlinkBankaP();
    };
    // An exception from a line's save must not leave LinesWalk set, or later saves of lines would
    // no longer update the statement's totals.
    try {
        p.Refresh();
        for (p.First(); !p.Eof(); p.Next()) {
            p.Edit();
            QString message;
            RecalcBankaPCastkaVlastni(message);
            PostWithoutConfirm(p);
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// --- entry rules

void TBankaPRules::DruhChange()
{
    PaymentDruhChange(paymentLine());
}

// A program filling lines links the one record of the symbol without asking; the user picks.
void TBankaPRules::VarSymChange()
{
    const QString varSym = str("VarSym");
    if (!m_dm.Company().IsFirmaOpen() || varSym.isEmpty())
        return;
    if (m_dm.Interactive) {
        PaymentVarSymChange(paymentLine(), {PickerChosen, TakeOverAnswer});
        return;
    }
    // Setting DokladS fires DokladSChange, which fills in the rest. With no match or with several
    // the line stays unlinked, as there is nobody to choose.
    QString dokladS;
    if (m_dm.FindPZByVarSym(varSym, dokladS) == 1)
        field("DokladS")->SetAsString(dokladS);
}

void TBankaPRules::DokladSChange()
{
    PaymentDokladSChange(paymentLine(), {PickerChosen, TakeOverAnswer}, true);
}

void TBankaPRules::DatumDphChange()
{
    PaymentDatumDphChange(paymentLine(), str("DokladS").isEmpty());
}

void TBankaPRules::ZaklDphChange(bool standard)
{
    PaymentZaklDphChange(paymentLine(), standard);
}

void TBankaPRules::ValidateField(TField &f)
{
    // An empty value passes, so a field can be cleared at any time; whether it may stay empty is
    // left to the check of the whole record on save.
    if (!IsChanging(*m_dm.taBankaP) || f.AsString().isEmpty())
        return;
    TCheckLists &lists = m_dm.Company().CheckLists();
    // The lists are shared by the company's agendas, so older findings would refuse a valid value
    // if they were not cleared first.
    lists.Clear();
    CheckBankaPErrors(lists.Errors, &f, true);
    if (lists.Errors.isEmpty())
        return;
    ShowNesrovnalostiList(Caption(), lists.Errors);
    Abort();
}

void TBankaPRules::ValidateDphField(TField &)
{
    // The stored VAT date goes along with the record, because the user may already have changed
    // the date in this edit. A new line has none and passes an empty value.
    if (IsChanging(*m_dm.taBankaP))
        RefuseClosedDphChange(m_dm.dmL(), *m_dm.taBankaP, m_old ? m_old->value(field("DatumDPH")->Index()) : QVariant(),
                              Caption());
}

// --- default values and checks

QVariant TBankaPRules::DefaultValue(const TField &f) const
{
    const QString name = f.FieldName();
    TDatabase &db = *m_dm.dbS();
    const auto kind = [&](const char *column) {
        // A column name cannot be a bound parameter, so it is put into the text; the names come
        // from the literals in this method.
        return db.SelectValue(QStringLiteral("SELECT %1 FROM LDRUHY WHERE Druh = ?").arg(QString::fromLatin1(column)),
                              {str("Druh")});
    };
    const auto dph = [&](const char *zaklad, const char *sazba) -> QVariant {
        // Without a base there is no tax to propose and the field keeps what it has.
        if (num(zaklad) == 0)
            return f.Value();
        const TFirmaDph firma = m_dm.dmL().FirmaDph();
        return CalcDphFirma(firma, firma.DPHZaokMist, num(sazba), num(zaklad));
    };
    // Proposes the linked document as the pairing symbol, except for advances. Accounts are
    // compared by their first three characters: with an advance account "324000" in the settings,
    // a line posted to "324001" keeps its own symbol.
    if (name == u"ParZnak") {
        TSqlStatement st(db, QStringLiteral("SELECT UcetZalohyPrijate, UcetZalohyPoskytnute FROM LFIRMA"));
        if (st.step()) {
            const QString prijate = st.column(0).toString().left(3), poskytnute = st.column(1).toString().left(3);
            for (const char *ucet : {"UcetMD", "UcetD"}) {
                const QString prefix = str(ucet).left(3);
                // The test for an empty prefix keeps a line without an account from matching an
                // advance account that is not set.
                if (!prefix.isEmpty() && (prefix == prijate || prefix == poskytnute))
                    return f.Value();
            }
        }
        return str("DokladS");
    }
    if (name == u"Text")
        return kind("Nazev");
    // Without a VAT date the line has no part in VAT, so an empty type is proposed and not that of
    // the kind.
    if (name == u"TypDPH")
        return field("DatumDPH")->IsNull() ? QVariant() : kind("TypDPH");
    if (name == u"DPHz")
        return dph("ZaklDPHz", "ESazbaDPHz");
    if (name == u"DPHs")
        return dph("ZaklDPHs", "ESazbaDPHs");
    // Adds up the bases, the taxes and the untaxed part: 1000 and 210 with the rest null give
    // 1210. The flag tells amounts that are all null, where an empty value is proposed, from
    // entered amounts that add up to zero.
    if (name == u"CastkaVlastni") {
        bool any = false;
        double sum = 0;
        for (const char *amount : kVatAmounts) {
            any = any || !field(amount)->IsNull();
            sum += num(amount);
        }
        return any ? QVariant(sum) : QVariant();
    }
    if (name == u"Kurz")
        return m_dm.taBanka->FieldByName(QStringLiteral("Kurz"))->Value();
    if (name == u"SmerPlatby")
        return kind("SmerPlatby");
    if (name == u"Sloupec")
        return kind("Sloupec");
    return f.Value();
}

bool TBankaPRules::CheckBankaPErrors(TCheckList &list, TField *f, bool full)
{
    // The leading :: is needed: without it the name would find this method and not the free
    // function that does the check.
    return ::CheckBankaPErrors(m_dm, list, f, full);
}

bool TBankaPRules::CheckBankaPWarnings(TCheckList &list, TField *f, bool full)
{
    return ::CheckBankaPWarnings(m_dm, m_header.IsForeign(), list, f, full);
}
