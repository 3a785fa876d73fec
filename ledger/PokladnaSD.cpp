#include "ledger/PokladnaSD.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/ItemPayment.h"
#include "ledger/Pokladna.h"
#include "ledger/PokladnaChecks.h"
#include "ledger/PostingService.h"
#include "ledger/RecordChecks.h"
#include "ledger/RelatedUpdates.h"
#include "ledger/SummaryDocument.h"
#include "ledger/posting/ItemPosting.h"
#include "ledger/posting/JournalTotals.h"
#include "ledger/posting/PostingSettings.h"

#include "data/Cascade.h"
#include "data/DataModG.h"
#include "data/DataModLsys.h"
#include "data/Nesrovnalosti.h"
#include "data/PostingRoutines.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/DatabaseInUse.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

namespace {

const QString kItemsCaption = QStringLiteral("Položky souhrnného pokladního dokladu");

} // namespace

TPokladnaSDRules::TPokladnaSDRules(TdmC &dm, TPokladnaRules &header)
    : m_dm(dm)
    , m_header(header)
    , m_headerWrite(*dm.taPokladna, *dm.taPokladnaSD)
{
    bind();
}

TPokladnaSDRules::~TPokladnaSDRules()
{
    UnbindRowRules(*m_dm.taPokladnaSD);
    m_dm.taPokladnaSD->AfterCancel = nullptr;
    m_dm.taPokladnaSD->AfterDelete = nullptr;
    m_dm.taPokladnaSD->BeforeCommit = nullptr;
}

void TPokladnaSDRules::bind()
{
    TFTable &t = *m_dm.taPokladnaSD;
    BindItemRecordEvents(t, *this);
    t.AfterCancel = [this](TDataSet &) { AfterCancel(); };
    t.AfterPost = [this](TDataSet &) {
        AfterWrite();
        m_header.Rules().TellNumberAfterSave();
    };
    t.AfterDelete = [this](TDataSet &) { AfterWrite(); };
    t.BeforeCommit = [this] { saveHeader(); };
    BindFieldChanges(t, {{"VarSym", [this] { VarSymChange(); }},
                         {"DokladS", [this] { DokladSChange(); }},
                         {"Druh", [this] { DruhChange(); }},
                         {"Castka", [this] { CastkaChange(); }},
                         {"CastkaVlastni", [this] { CastkaVlastniChange(); }},
                         {"DatumDPH", [this] { DatumDphChange(); }},
                         {"ZaklDPHz", [this] { ZaklDphChange(true); }},
                         {"ZaklDPHs", [this] { ZaklDphChange(false); }},
                         {"Firma", [this] { FirmaChange(); }}});
    for (const char *name : {"VarSym", "Druh", "UcetMD", "UcetD", "Sloupec", "SmerPlatby", "ZpusobUctovani"})
        t.FieldByName(name)->OnValidate = [this](TField &field) { ValidateField(field); };
    for (const char *name : {"DatumDPH", "TypDPH", "ZpracovatDPH", "ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane"})
        t.FieldByName(name)->OnValidate = [this](TField &field) { ValidateDphField(field); };
}

QString TPokladnaSDRules::str(const char *name) const
{
    return m_dm.taPokladnaSD->FieldByName(name)->AsString();
}

double TPokladnaSDRules::num(const char *name) const
{
    return m_dm.taPokladnaSD->FieldByName(name)->AsFloat();
}

// A new item belongs to the current voucher and takes its posting kind, posting date and rate; it
// posts itself only under a voucher whose items post.
void TPokladnaSDRules::NewRecord()
{
    TFTable &t = *m_dm.taPokladnaSD;
    TFTable &h = *m_dm.taPokladna;
    const auto set = [&](const char *name, const QVariant &value) {
        t.FieldByName(name)->SetValue(value);
    };
    const auto header = [&](const char *name) { return h.FieldByName(name)->Value(); };
    set("DoklRada", header("DoklRada"));
    set("DoklCislo", header("DoklCislo"));
    set("Klic", NextItemKey(*m_dm.dbS(), *m_dm.taPokladnaSD, m_dm.Company().Lsys()));
    set("Druh", header("Druh"));
    set("KdyUcPripad", header("KdyUcPripad"));
    set("Kurz", header("Kurz"));
    set("KurzMn", header("KurzMn"));
    if (h.FieldByName(QStringLiteral("ZpusobUctovani"))->AsString() == u"S")
        set("ZpusobUctovani", m_dm.dbS()->SelectValue(QStringLiteral("SELECT ImplZpusobUctovani FROM LFIRMA")));
    set("Uctovano", QStringLiteral("N"));
    set("ZpracovatDPH", false);
    set("ZalohaUct", false);
    m_old.reset();
}

// An item changes only while its voucher lies in the processed period and is held in edit by this
// station: another station's lock refuses the change, naming its user.
void TPokladnaSDRules::guardHeader(const QString &outsidePeriod)
{
    m_headerWrite.Release();
    if (m_dm.CheckUnsavedLists())
        Abort();
    TFTable &h = *m_dm.taPokladna;
    if (!m_header.Rules().IsInPeriod()) {
        ShowInfoMsg(kItemsCaption, outsidePeriod);
        Abort();
    }
    if (h.State() != dsBrowse)
        return;
    // the header's edit re-reads it and its items start from their first again: the item being
    // changed stays the current one
    TFTable &t = *m_dm.taPokladnaSD;
    const TBookmark item = t.State() == dsBrowse && !t.IsEmpty() ? t.GetBookmark() : TBookmark();
    try {
        h.Edit();
        if (!item.isEmpty() && t.BookmarkValid(item) && t.GetBookmark() != item)
            t.GotoBookmark(item);
    } catch (const EDBEngineError &e) {
        QString user;
        if (!IsLockConflict(e, user))
            throw;
        ShowErrorMsg(m_header.Caption(), QStringLiteral("Nelze uzamknout hlavičku dokladu. Záznam je blokován "
                                                        "uživatelem %1. Položky můžete editovat až bude doklad "
                                                        "uvolněn.")
                                             .arg(user));
        Abort();
    }
}

void TPokladnaSDRules::BeforeInsert()
{
    m_dm.Company().RequireAppend(1010);
    guardHeader(QStringLiteral("Záznam nelze pořídit, protože doklad není ve zpracovávaném období"));
}

void TPokladnaSDRules::BeforeEdit()
{
    m_dm.Company().RequireEdit(1010, *m_dm.taPokladnaSD);
    guardHeader(QStringLiteral("Záznam nelze změnit, protože doklad není ve zpracovávaném období"));
    m_old = GetRecordAsVariant(*m_dm.taPokladnaSD);
}

// A cancelled item ends the voucher's edit: changes typed into the voucher are saved, an untouched
// voucher is only let go (a save would stamp it changed and post it again for nothing).
void TPokladnaSDRules::AfterCancel()
{
    m_headerWrite.Release();
    m_old.reset();
    TFTable &h = *m_dm.taPokladna;
    if (h.State() != dsEdit)
        return;
    if (h.Modified())
        PostWithoutConfirm(h);
    else
        h.Cancel();
}

// The save of an item, top-down: 1. checks, 2. the unit of work on the item table, 3. the paid amounts
// and the item's posting; then TFTable's post: 4. the item's write, 5. the voucher's part of the save
// (saveHeader, before the commit), 6. the commit. A failure anywhere undoes all of it and leaves the
// item in edit.
void TPokladnaSDRules::BeforePost()
{
    if (m_dm.CheckUnsavedLists())
        Abort();
    TCheckLists &lists = m_dm.Company().CheckLists();
    RunPokladnaSDChecks(m_dm, lists, nullptr);
    if (IsCascadeIdle() && ShowAgendaNesrovnalosti(m_header.Form(), kItemsCaption, lists.Errors, lists.Warnings))
        Abort();
    // the questions of the posting before the unit: no other station waits on a box
    m_keepHandPosting = AskKeepSummaryHandPosting(m_dm, *m_dm.taPokladnaSD, *m_dm.taPokladna, itemPosting(), m_old);
    m_header.AskBeforeItemUnit();
    // the first item of a new voucher saves the voucher with it, numbered as its own save numbers it
    m_headerWrite.BeginItemUnit([this] { m_header.Rules().TakeNumberInUnit(); }, {"DoklRada", "DoklCislo"});
    updateInUnit(false);
}

// The delete of an item: the same unit, updates and voucher's part as its save.
void TPokladnaSDRules::BeforeDelete()
{
    m_dm.Company().RequireFull(1010);
    guardHeader(QStringLiteral("Záznam nelze smazat, protože doklad není ve zpracovávaném období."));
    if (m_dm.taPokladnaSD->State() == dsBrowse)
        m_old = GetRecordAsVariant(*m_dm.taPokladnaSD);
    RefuseHandPostedDelete(*m_dm.taPokladnaSD, kItemsCaption);
    m_header.AskBeforeItemUnit();
    m_dm.taPokladnaSD->BeginUnit();
    updateInUnit(true);
}

void TPokladnaSDRules::updateInUnit(bool deleting)
{
    RunRelatedUpdates(
        m_header.Caption(), TUpdateFailure::Refuse,
        [&](QString &context) {
            context = m_header.Caption();
            relatedAndPosting(deleting);
        },
        [this] { restoreAfterFailure(); });
}

// After the item's write, inside its unit: the voucher takes the sums of its stored items and runs its
// own save's updates and write.
void TPokladnaSDRules::saveHeader()
{
    RunRelatedUpdates(
        m_header.Caption(), TUpdateFailure::Refuse,
        [this](QString &context) {
            context = m_header.Caption();
            m_headerWrite.Save([this] { m_header.SaveHeaderFromItems(); });
        },
        [this] {
            // the voucher's sums counted the item, which is gone with the unit
            if (IsEditing(*m_dm.taPokladna))
                m_dm.taPokladna->Cancel();
            restoreAfterFailure();
        });
}

void TPokladnaSDRules::AfterWrite()
{
    m_old.reset();
    m_headerWrite.Release();
}



// --- entry rules

TPaymentLine TPokladnaSDRules::Line() const
{
    return TPaymentLine{m_dm, *m_dm.taPokladnaSD, kItemsCaption, m_header.Caption(), m_header.Mena(), m_dm.taPokladna};
}

void TPokladnaSDRules::VarSymChange()
{
    PaymentVarSymChange(Line(), m_header.Answer());
}

void TPokladnaSDRules::DokladSChange()
{
    PaymentDokladSChange(Line(), m_header.Answer(), true);
}

void TPokladnaSDRules::DruhChange()
{
    PaymentDruhChange(Line());
}

void TPokladnaSDRules::CastkaChange()
{
    PaymentAmountChange(Line());
}

void TPokladnaSDRules::CastkaVlastniChange()
{
    PaymentCastkaVlastniChange(Line());
}

void TPokladnaSDRules::DatumDphChange()
{
    PaymentDatumDphChange(Line(), true);
}

void TPokladnaSDRules::ZaklDphChange(bool standard)
{
    PaymentZaklDphChange(Line(), standard);
}

void TPokladnaSDRules::FirmaChange()
{
    PaymentFirmaChange(Line());
}

// A typed code the item's check refuses is not taken; warnings wait for the save.
void TPokladnaSDRules::ValidateField(TField &field)
{
    if (!IsChanging(*m_dm.taPokladnaSD) || field.AsString().isEmpty())
        return;
    TCheckLists &lists = m_dm.Company().CheckLists();
    RunPokladnaSDChecks(m_dm, lists, &field);
    if (lists.Errors.isEmpty())
        return;
    ShowNesrovnalostiList(m_header.Caption(), lists.Errors);
    Abort();
}

void TPokladnaSDRules::ValidateDphField(TField &)
{
    TFTable &t = *m_dm.taPokladnaSD;
    if (!IsChanging(t))
        return;
    const QVariant old = m_old ? m_old->value(t.FieldByName(QStringLiteral("DatumDPH"))->Index()) : QVariant();
    RefuseClosedDphChange(m_dm.dmL(), t, old, m_header.Caption());
}

void TPokladnaSDRules::relatedAndPosting(bool deleting)
{
    UpdatePZFromPokladnaSD(m_dm, deleting, m_old);
    TSummaryItemPosting posting = itemPosting();
    posting.KeepHandPosting = m_keepHandPosting;
    PostSummaryItem(m_dm, *m_dm.taPokladnaSD, *m_dm.taPokladna, posting, m_old, deleting);
}

TSummaryItemPosting TPokladnaSDRules::itemPosting() const
{
    return {TItemAgenda::Pokladna, kItemsCaption, QStringLiteral("KdyVystaveno")};
}

// Undoes the unit and shows the tables as stored; an item deleted in it is shown again.
void TPokladnaSDRules::restoreAfterFailure()
{
    TFTable &t = *m_dm.taPokladnaSD;
    t.RollbackUnit();
    if (t.State() == dsBrowse)
        m_headerWrite.Release();
    TdmL &l = m_dm.dmL();
    for (TFTable *table : std::initializer_list<TFTable *>{l.taDoklRady, l.taRozvrh, l.taDruhy, l.taSloupce, m_dm.taPZ,
                                                           m_dm.taDenik, m_dm.taPokladna, &t})
        if (table->Active() && table->State() == dsBrowse)
            table->Refresh();
}

void TPokladnaSDRules::Save()
{
    m_dm.taPokladnaSD->Post();
}

void TPokladnaSDRules::Delete()
{
    m_dm.taPokladnaSD->Delete();
}
