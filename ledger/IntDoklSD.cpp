#include "ledger/IntDoklSD.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/IntDokl.h"
#include "ledger/IntDoklChecks.h"
#include "ledger/ItemPayment.h"
#include "ledger/PaymentRules.h"
#include "ledger/Pokladna.h"
#include "ledger/PostingService.h"
#include "ledger/RecordChecks.h"
#include "ledger/RelatedUpdates.h"
#include "ledger/SummaryDocument.h"
#include "ledger/codelists/MenyRules.h"
#include "ledger/posting/ItemPosting.h"
#include "ledger/posting/PostingSettings.h"

#include "data/Cascade.h"
#include "data/CheckLists.h"
#include "data/FirmaDph.h"
#include "data/LegalLookups.h"
#include "data/Nesrovnalosti.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/Rounding.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

namespace {

constexpr int kIntDoklSDEntity = 1040;

} // namespace

TIntDoklSDRules::TIntDoklSDRules(TdmC &dm, TIntDoklRules &header, std::function<TForm *()> form)
    : m_dm(dm)
    , m_header(header)
    , m_form(std::move(form))
    , m_headerWrite(*dm.taIntDokl, *dm.taIntDoklSD)
{
    bind();
}

TIntDoklSDRules::~TIntDoklSDRules()
{
    UnbindRowRules(*m_dm.taIntDoklSD);
    m_dm.taIntDoklSD->AfterDelete = nullptr;
    m_dm.taIntDoklSD->BeforeCommit = nullptr;
}

void TIntDoklSDRules::bind()
{
    TFTable &t = *m_dm.taIntDoklSD;
    BindItemRecordEvents(t, *this);
    t.AfterCancel = [this](TDataSet &) {
        m_takeOverAsked = m_takeOverAccepted = false;
        m_headerWrite.Release();
        releaseHeader();
    };
    t.AfterPost = [this](TDataSet &) {
        afterWrite();
        m_header.Rules().TellNumberAfterSave();
    };
    t.AfterDelete = [this](TDataSet &) { afterWrite(); };
    t.BeforeCommit = [this] { saveHeader(); };
    const auto answer = [this] { return TTakeOverAnswer{m_takeOverAsked, m_takeOverAccepted}; };
    BindFieldChanges(t, {{"Firma", [this] { FirmaChange(); }},
                         {"Castka", [this] { CastkaChange(); }},
                         {"CastkaVlastni", [this] { CastkaVlastniChange(); }},
                         {"Mena", [this] { MenaChange(); }},
                         {"DatumDPH", [this] { DatumDphChange(); }},
                         {"ZaklDPHz", [this] { ZaklDphChange(true); }},
                         {"ZaklDPHs", [this] { ZaklDphChange(false); }},
                         // the rules an item shares with the cash-voucher items
                         {"Druh", [this] { PaymentDruhChange(line()); }},
                         {"VarSym", [this, answer] { PaymentVarSymChange(line(), answer()); }},
                         {"DokladS", [this, answer] { PaymentDokladSChange(line(), answer(), true); }}});
    BindTypedValueChecks(t, {"VarSym", "Druh", "UcetMD", "UcetD", "Sloupec", "SmerPlatby", "ZpusobUctovani"},
                         TIntDoklRules::Caption(),
                         [this](TCheckList &list, TField *f) { return CheckIntDoklSDErrors(m_dm, list, f, true); });
    for (const char *name : {"DatumDPH", "TypDPH", "ZpracovatDPH", "ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane"})
        field(name)->OnValidate = [this](TField &f) { ValidateDph(f); };
}

QString TIntDoklSDRules::Caption()
{
    return QStringLiteral("Položky interních dokladů");
}

TField *TIntDoklSDRules::field(const char *name) const
{
    return m_dm.taIntDoklSD->FieldByName(name);
}

QString TIntDoklSDRules::str(const char *name) const
{
    return field(name)->AsString();
}

double TIntDoklSDRules::num(const char *name) const
{
    return field(name)->AsFloat();
}

QString TIntDoklSDRules::header(const char *name) const
{
    return m_dm.taIntDokl->FieldByName(name)->AsString();
}

bool TIntDoklSDRules::isForeign() const
{
    const QString mena = str("Mena");
    return !mena.isEmpty() && mena != LoadPostingSettings(m_dm.Company(), *m_dm.dbS()).Mena;
}

// --- guards

void TIntDoklSDRules::requireInPeriod(const QString &text)
{
    m_headerWrite.Release();
    if (m_header.Rules().IsInPeriod())
        return;
    ShowInfoMsg(TIntDoklRules::Caption(), text);
    Abort();
}

void TIntDoklSDRules::BeforeInsert()
{
    m_dm.Company().RequireAppend(kIntDoklSDEntity);
    if (m_dm.CheckUnsavedLists())
        Abort();
    requireInPeriod(QStringLiteral("Záznam nelze pořídit, protože doklad není ve zpracovávaném období"));
    LockItemHeader(*m_dm.taIntDokl, TIntDoklRules::Caption());
}

// A new item belongs to the current document and takes its posting kind, posting date and currency;
// it posts itself only under a document whose items post.
void TIntDoklSDRules::NewRecord()
{
    TFTable &h = *m_dm.taIntDokl;
    const auto set = [&](const char *name, const QVariant &value) { field(name)->SetValue(value); };
    const auto head = [&](const char *name) { return h.FieldByName(name)->Value(); };
    set("DoklRada", head("DoklRada"));
    set("DoklCislo", head("DoklCislo"));
    set("Klic", NextItemKey(*m_dm.dbS(), *m_dm.taIntDoklSD, m_dm.Company().Lsys()));
    set("Druh", head("Druh"));
    set("KdyUcPripad", head("KdyUcPripad"));
    set("Mena", head("Mena"));
    if (header("ZpusobUctovani") == u"S")
        set("ZpusobUctovani", m_dm.dbS()->SelectValue(QStringLiteral("SELECT ImplZpusobUctovani FROM LFIRMA")));
    set("Uctovano", QStringLiteral("N"));
    set("ZpracovatDPH", false);
    set("ZalohaUct", false);
    m_old.reset();
    m_takeOverAsked = m_takeOverAccepted = false;
}

void TIntDoklSDRules::BeforeEdit()
{
    m_dm.Company().RequireEdit(kIntDoklSDEntity, *m_dm.taIntDoklSD);
    if (m_dm.CheckUnsavedLists())
        Abort();
    requireInPeriod(QStringLiteral("Záznam nelze změnit, protože doklad není ve zpracovávaném období"));
    LockItemHeader(*m_dm.taIntDokl, TIntDoklRules::Caption());
    m_old = GetRecordAsVariant(*m_dm.taIntDoklSD);
    m_takeOverAsked = m_takeOverAccepted = false;
}

// The checks are shown while the agenda form is open and no cascade runs (an unattended run refuses by
// them with no form); errors stop the save.
bool TIntDoklSDRules::runChecks()
{
    TCheckLists &lists = m_dm.Company().CheckLists();
    lists.Clear();
    CheckIntDoklSDErrors(m_dm, lists.Errors, nullptr, true);
    CheckIntDoklSDWarnings(m_dm, lists.Warnings, nullptr, true);
    if (!IsCascadeIdle())
        return false;
    return ShowAgendaNesrovnalosti(m_form ? m_form() : nullptr, Caption(), lists.Errors, lists.Warnings);
}

// The save of an item, top-down: 1. checks, 2. the unit of work, 3. the paid amounts and the item's
// posting; then TFTable's post: 4. the item's write, 5. the document's part of the save (saveHeader,
// before the commit), 6. the commit. A failure anywhere undoes all of it and leaves the item in edit.
void TIntDoklSDRules::BeforePost()
{
    // 1. checks
    if (m_dm.CheckUnsavedLists())
        Abort();
    if (str("ZpusobUctovani") == u"A" && header("ZpusobUctovani") == u"A" &&
        ShowQuestionMsg(Caption(),
                        QStringLiteral("Je zadaný automatický způsob účtování v položce i v hlavičce dokladu, čímž by "
                                       "došlo ke dvojímu zaúčtování. Chcete změnit způsob účtování v hlavičce na S?"),
                        MB_YESNO) == IDYES) {
        TFTable &h = *m_dm.taIntDokl;
        if (h.State() != dsEdit && h.State() != dsInsert)
            h.Edit();
        h.FieldByName(QStringLiteral("ZpusobUctovani"))->SetAsString(QStringLiteral("S"));
    }
    if (runChecks())
        Abort();
    // the questions of the posting before the unit: no other station waits on a box
    m_keepHandPosting = AskKeepSummaryHandPosting(m_dm, *m_dm.taIntDoklSD, *m_dm.taIntDokl, itemPosting(), m_old);
    m_header.AskBeforeItemUnit();
    // 2. the unit of work on the item table; the first item of a new document saves the document with
    // it, numbered as its own save numbers it
    m_headerWrite.BeginItemUnit([this] { m_header.Rules().TakeNumberInUnit(); }, {"DoklRada", "DoklCislo"});
    // 3. the paid amounts and the item's posting
    updateInUnit(false);
    // 4. the item's write, 5. the document's part (saveHeader) and 6. the commit: TFTable's post
}

void TIntDoklSDRules::BeforeDelete()
{
    m_dm.Company().RequireFull(kIntDoklSDEntity);
    if (m_dm.CheckUnsavedLists())
        Abort();
    requireInPeriod(QStringLiteral("Záznam nelze smazat, protože doklad není ve zpracovávaném období."));
    LockItemHeader(*m_dm.taIntDokl, TIntDoklRules::Caption());
    if (m_dm.taIntDoklSD->State() == dsBrowse)
        m_old = GetRecordAsVariant(*m_dm.taIntDoklSD);
    RefuseHandPostedDelete(*m_dm.taIntDoklSD, Caption());
    m_header.AskBeforeItemUnit();
    m_dm.taIntDoklSD->BeginUnit();
    updateInUnit(true);
}

// A cancelled item change leaves its header unchanged: its edit ends, and with it the lock.
void TIntDoklSDRules::releaseHeader()
{
    TFTable &h = *m_dm.taIntDokl;
    if (h.State() == dsEdit)
        h.Cancel();
}

// --- data maintenance

void TIntDoklSDRules::CheckAll(QStringList &warningProtocol, QStringList &errorProtocol)
{
    TFTable &t = *m_dm.taIntDoklSD;
    TFTable &h = *m_dm.taIntDokl;
    TDataSource *master = t.MasterSource();
    const QString masterFields = t.MasterFields();
    const TBookmark headerAt = h.GetBookmark();
    t.SetMasterSource(nullptr);
    const auto restore = [&] {
        t.SetMasterSource(master);
        t.SetMasterFields(masterFields);
        if (h.BookmarkValid(headerAt))
            h.GotoBookmark(headerAt);
    };
    try {
        TCheckList work;
        int number = 0;
        for (t.First(); !t.Eof(); t.Next()) {
            ++number;
            const QString rada = str("DoklRada"), cislo = str("DoklCislo");
            // The item's checks read its own document's direction and kind.
            h.Locate(QStringLiteral("DoklRada;DoklCislo"), QVariant(QVariantList{rada, cislo}));
            const QString doklad = rada + cislo;
            if (CheckIntDoklSDErrors(m_dm, work, nullptr, true))
                AddMessagesToProtocol(work, doklad, QString::number(number), errorProtocol);
            work.clear();
            if (CheckIntDoklSDWarnings(m_dm, work, nullptr, true))
                AddMessagesToProtocol(work, doklad, QString::number(number), warningProtocol);
            work.clear();
        }
    } catch (...) {
        restore();
        throw;
    }
    restore();
}

// --- paid amounts and posting

void TIntDoklSDRules::relatedAndPosting(bool deleting)
{
    UpdatePZFromIntDoklSD(m_dm, deleting, m_old);
    TSummaryItemPosting posting = itemPosting();
    posting.KeepHandPosting = m_keepHandPosting;
    PostSummaryItem(m_dm, *m_dm.taIntDoklSD, *m_dm.taIntDokl, posting, m_old, deleting);
}

// An item without its own posting date is posted on its document's.
TSummaryItemPosting TIntDoklSDRules::itemPosting() const
{
    return {TItemAgenda::IntDokl, Caption(), QStringLiteral("KdyUcPripad")};
}

// --- one unit with the header

void TIntDoklSDRules::updateInUnit(bool deleting)
{
    RunRelatedUpdates(
        TIntDoklRules::Caption(), TUpdateFailure::Refuse,
        [&](QString &context) {
            context = TIntDoklRules::Caption();
            relatedAndPosting(deleting);
        },
        [this] { restoreAfterFailure(); });
}

// After the item's write, inside its unit: the document takes the sums of its stored items and runs its
// own save's updates and write.
void TIntDoklSDRules::saveHeader()
{
    RunRelatedUpdates(
        TIntDoklRules::Caption(), TUpdateFailure::Refuse,
        [this](QString &context) {
            context = TIntDoklRules::Caption();
            m_headerWrite.Save([this] { m_header.SaveHeaderFromItems(); });
        },
        [this] {
            // the document's sums counted the item, which is gone with the unit
            if (IsEditing(*m_dm.taIntDokl))
                m_dm.taIntDokl->Cancel();
            restoreAfterFailure();
        });
}

void TIntDoklSDRules::afterWrite()
{
    m_old.reset();
    m_headerWrite.Release();
}

// Undoes the unit and shows the tables as stored; an item deleted in it is shown again.
void TIntDoklSDRules::restoreAfterFailure()
{
    TFTable &t = *m_dm.taIntDoklSD;
    t.RollbackUnit();
    if (t.State() == dsBrowse)
        m_headerWrite.Release();
    TdmL &l = m_dm.dmL();
    for (TFTable *table :
         std::initializer_list<TFTable *>{l.taRozvrh, l.taDruhy, l.taSloupce, m_dm.taPZ, m_dm.taDenik, m_dm.taIntDokl, &t})
        if (table->Active() && table->State() == dsBrowse)
            table->Refresh();
}

void TIntDoklSDRules::Save()
{
    m_dm.taIntDoklSD->Post();
}

void TIntDoklSDRules::Delete()
{
    m_dm.taIntDoklSD->Delete();
}

// --- entry rules

// The partner's name and address as they stand in the address book now.
TPaymentLine TIntDoklSDRules::line() const
{
    return TPaymentLine{m_dm,        *m_dm.taIntDoklSD, TIntDoklRules::Caption(), TIntDoklRules::Caption(),
                        str("Mena"), m_dm.taIntDokl};
}

void TIntDoklSDRules::FirmaChange()
{
    PaymentFirmaChange(line());
}

void TIntDoklSDRules::CastkaChange()
{
    PaymentAmountChange(line());
}

void TIntDoklSDRules::CastkaVlastniChange()
{
    PaymentCastkaVlastniChange(line());
}

void TIntDoklSDRules::MenaChange()
{
    RowSetKurz(*m_dm.dbS(), *m_dm.taIntDoklSD, str("Mena"));
}

void TIntDoklSDRules::DatumDphChange()
{
    PaymentDatumDphChange(line(), true);
}

void TIntDoklSDRules::ZaklDphChange(bool standard)
{
    PaymentZaklDphChange(line(), standard);
}

// VAT data of a closed VAT period stay as they are.
void TIntDoklSDRules::ValidateDph(TField &)
{
    const TDataSet &t = *m_dm.taIntDoklSD;
    if (t.State() != dsEdit && t.State() != dsInsert && t.State() != dsSetKey)
        return;
    RefuseClosedDphChange(m_dm.dmL(), *m_dm.taIntDoklSD, m_old ? m_old->value(field("DatumDPH")->Index()) : QVariant(),
                          TIntDoklRules::Caption());
}
