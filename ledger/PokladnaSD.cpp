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
#include "lib/datasets/StoreEvents.h"
#include "lib/util/DatabaseInUse.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

#include <QScopeGuard>

#include <utility>

namespace {

const QString kItemsCaption = QStringLiteral("Položky souhrnného pokladního dokladu");

} // namespace

TPokladnaSDRules::TPokladnaSDRules(TdmC &dm, TPokladnaRules &header)
    : m_dm(dm)
    , m_header(header)
{
    bind();
}

TPokladnaSDRules::~TPokladnaSDRules()
{
    UnbindRowRules(*m_dm.taPokladnaSD);
    m_dm.taPokladnaSD->AfterCancel = nullptr;
    m_dm.taPokladnaSD->AfterDelete = nullptr;
}

void TPokladnaSDRules::bind()
{
    TFTable &t = *m_dm.taPokladnaSD;
    BindItemRecordEvents(t, *this);
    t.AfterCancel = [this](TDataSet &) { AfterCancel(); };
    t.AfterPost = [this](TDataSet &) { finishOwnUnit(true); };
    t.AfterDelete = [this](TDataSet &) { finishOwnUnit(false); };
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
        t.FieldByName(QString::fromLatin1(name))->OnValidate = [this](TField &field) { ValidateField(field); };
    for (const char *name : {"DatumDPH", "TypDPH", "ZpracovatDPH", "ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane"})
        t.FieldByName(QString::fromLatin1(name))->OnValidate = [this](TField &field) { ValidateDphField(field); };
}

QString TPokladnaSDRules::str(const char *name) const
{
    return m_dm.taPokladnaSD->FieldByName(QString::fromLatin1(name))->AsString();
}

double TPokladnaSDRules::num(const char *name) const
{
    return m_dm.taPokladnaSD->FieldByName(QString::fromLatin1(name))->AsFloat();
}

// A new item belongs to the current voucher and takes its posting kind, posting date and rate; it
// posts itself only under a voucher whose items post.
void TPokladnaSDRules::NewRecord()
{
    TFTable &t = *m_dm.taPokladnaSD;
    TFTable &h = *m_dm.taPokladna;
    const auto set = [&](const char *name, const QVariant &value) {
        t.FieldByName(QString::fromLatin1(name))->SetValue(value);
    };
    const auto header = [&](const char *name) { return h.FieldByName(QString::fromLatin1(name))->Value(); };
    set("DoklRada", header("DoklRada"));
    set("DoklCislo", header("DoklCislo"));
    set("Klic", NextItemKey(*m_dm.dbS(), *m_dm.taPokladnaSD));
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
    CurrentUser().RequireAppend(1010);
    guardHeader(QStringLiteral("Záznam nelze pořídit, protože doklad není ve zpracovávaném období"));
}

void TPokladnaSDRules::BeforeEdit()
{
    CurrentUser().RequireEdit(1010, *m_dm.taPokladnaSD);
    guardHeader(QStringLiteral("Záznam nelze změnit, protože doklad není ve zpracovávaném období"));
    m_old = GetRecordAsVariant(*m_dm.taPokladnaSD);
}

// A cancelled item ends the voucher's edit: changes typed into the voucher are saved, an untouched
// voucher is only let go (a save would stamp it changed and post it again for nothing).
void TPokladnaSDRules::AfterCancel()
{
    m_old.reset();
    TFTable &h = *m_dm.taPokladna;
    if (h.State() != dsEdit)
        return;
    if (h.Modified())
        PostWithoutConfirm(h);
    else
        h.Cancel();
}

void TPokladnaSDRules::BeforePost()
{
    if (m_dm.CheckUnsavedLists())
        Abort();
    TCheckLists &lists = SharedCheckLists();
    RunPokladnaSDChecks(m_dm, lists, nullptr);
    TForm *form = m_header.Form();
    if (IsCascadeIdle() && form && ShowNesrovnalostiForm(*form, kItemsCaption, lists.Errors, lists.Warnings))
        Abort();
    if (!m_dm.dbS()->InTransaction()) {
        startOwnUnit(false);
        return;
    }
    relatedAndPosting(false);
}

void TPokladnaSDRules::BeforeDelete()
{
    CurrentUser().RequireFull(1010);
    guardHeader(QStringLiteral("Záznam nelze smazat, protože doklad není ve zpracovávaném období."));
    if (m_dm.taPokladnaSD->State() == dsBrowse)
        m_old = GetRecordAsVariant(*m_dm.taPokladnaSD);
    RefuseHandPostedDelete(*m_dm.taPokladnaSD, kItemsCaption);
    if (!m_dm.dbS()->InTransaction()) {
        startOwnUnit(true);
        return;
    }
    relatedAndPosting(true);
}

// A save or delete the table starts by itself (a grid or an edit of a form) opens its own unit of
// work, which stays open past the item's write until the header has been saved after it.
void TPokladnaSDRules::startOwnUnit(bool deleting)
{
    TFTable &t = *m_dm.taPokladnaSD;
    m_ownValues = GetRecordAsVariant(t);
    m_ownInsert = t.State() == dsInsert;
    t.BeginUnit(false);
    m_ownUnit = true;
    ownStep([&] { relatedAndPosting(deleting); }, false);
}

void TPokladnaSDRules::finishOwnUnit(bool posted)
{
    if (!m_ownUnit)
        return;
    m_ownUnit = false;
    ownStep(
        [this] {
            // the header is saved because its item was: the user was asked already
            TFTable &h = *m_dm.taPokladna;
            const bool confirm = std::exchange(h.ConfirmUsrPost, false);
            const auto restore = qScopeGuard([&h, confirm] { h.ConfirmUsrPost = confirm; });
            m_header.SaveHeaderFromItems();
            m_dm.taPokladnaSD->CommitUnit();
            m_old.reset();
        },
        posted);
}

// A failure undoes the unit and shows the tables as stored; an item whose write was undone is offered
// again as the user typed it.
void TPokladnaSDRules::ownStep(const std::function<void()> &step, bool reoffer)
{
    RunRelatedUpdates(
        m_header.Caption(), TUpdateFailure::Refuse,
        [&](QString &context) {
            context = m_header.Caption();
            step();
        },
        [&] {
            m_ownUnit = false;
            m_dm.taPokladnaSD->RollbackUnit();
            restoreAfterFailure();
            if (reoffer)
                reofferItem();
        });
}

void TPokladnaSDRules::reofferItem()
{
    TFTable &t = *m_dm.taPokladnaSD;
    if (t.State() != dsBrowse)
        return;
    const auto value = [&](const char *name) {
        return m_ownValues.value(t.FieldByName(QString::fromLatin1(name))->Index());
    };
    if (m_ownInsert) {
        t.Append();
    } else {
        if (!t.Locate(QStringLiteral("DoklRada;DoklCislo;Klic"),
                      QVariantList{value("DoklRada"), value("DoklCislo"), value("Klic")}))
            return;
        t.Edit();
    }
    TStoreEvents events(t);
    events.DetachAll();
    for (int i = 0; i < t.FieldCount() && i < m_ownValues.size(); ++i)
        if (t.Fields(i)->FieldKind() == fkData)
            t.Fields(i)->SetValue(m_ownValues.at(i));
    events.AttachAll();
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
    TCheckLists &lists = SharedCheckLists();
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
    RefuseClosedDphChange(m_dm, t, old, m_header.Caption());
}

void TPokladnaSDRules::relatedAndPosting(bool deleting)
{
    UpdatePZFromPokladnaSD(m_dm, deleting, m_old);
    PostSummaryItem(m_dm, *m_dm.taPokladnaSD, *m_dm.taPokladna,
                    {TItemAgenda::Pokladna, kItemsCaption, QStringLiteral("KdyVystaveno")}, m_old, deleting);
}

void TPokladnaSDRules::restoreAfterFailure()
{
    TFTable &t = *m_dm.taPokladnaSD;
    TFTable &h = *m_dm.taPokladna;
    // An item refused in its own step is still being typed: its voucher stays held. Otherwise the
    // voucher's recalculated values go with the unit.
    const bool itemOpen = t.State() == dsEdit || t.State() == dsInsert;
    if (!itemOpen && (h.State() == dsEdit || h.State() == dsInsert))
        h.Cancel();
    // An item already written when its header failed is gone with the unit: the table shows the store.
    if (t.State() == dsBrowse)
        t.Refresh();
    TdmL &l = m_dm.dmL();
    for (TFTable *table : std::initializer_list<TFTable *>{l.taDoklRady, l.taRozvrh, l.taDruhy, l.taSloupce, m_dm.taPZ,
                                                           m_dm.taDenik, &h})
        if (table->Active() && table->State() == dsBrowse)
            table->Refresh();
}

void TPokladnaSDRules::Save()
{
    withHeader([this] { m_dm.taPokladnaSD->Post(); });
}

void TPokladnaSDRules::Delete()
{
    withHeader([this] { m_dm.taPokladnaSD->Delete(); });
}

// The item's own step, then its header, in one unit of work.
void TPokladnaSDRules::withHeader(const std::function<void()> &itemStep)
{
    RunItemUnit(
        *m_dm.taPokladnaSD, m_header.Caption(), m_header.Caption(), itemStep,
        [this] { m_header.SaveHeaderFromItems(); }, [this] { restoreAfterFailure(); });
    m_old.reset();
}
