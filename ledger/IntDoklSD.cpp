#include "ledger/IntDoklSD.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/IntDokl.h"
#include "ledger/IntDoklChecks.h"
#include "ledger/ItemPayment.h"
#include "ledger/PaymentRules.h"
#include "ledger/Pokladna.h"
#include "ledger/PostingService.h"
#include "ledger/RecordChecks.h"
#include "ledger/SummaryDocument.h"
#include "ledger/codelists/MenyRules.h"
#include "ledger/posting/ItemPosting.h"
#include "ledger/posting/PostingSettings.h"

#include "data/Cascade.h"
#include "data/CheckLists.h"
#include "data/DphRounding.h"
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
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

namespace {

constexpr int kIntDoklSDEntity = 1040;

} // namespace

TIntDoklSDRules::TIntDoklSDRules(TdmC &dm, TIntDoklRules &header, std::function<TForm *()> form)
    : m_dm(dm)
    , m_header(header)
    , m_form(std::move(form))
{
    bind();
}

TIntDoklSDRules::~TIntDoklSDRules()
{
    UnbindRowRules(*m_dm.taIntDoklSD);
}

void TIntDoklSDRules::bind()
{
    TFTable &t = *m_dm.taIntDoklSD;
    BindItemRecordEvents(t, *this);
    t.AfterCancel = [this](TDataSet &) {
        m_takeOverAsked = m_takeOverAccepted = false;
        releaseHeader();
    };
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
    return m_dm.taIntDoklSD->FieldByName(QString::fromLatin1(name));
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
    return m_dm.taIntDokl->FieldByName(QString::fromLatin1(name))->AsString();
}

bool TIntDoklSDRules::isForeign() const
{
    const QString mena = str("Mena");
    return !mena.isEmpty() && mena != LoadPostingSettings(*m_dm.dbS()).Mena;
}

// --- guards

void TIntDoklSDRules::requireInPeriod(const QString &text) const
{
    if (m_header.Rules().IsInPeriod())
        return;
    ShowInfoMsg(TIntDoklRules::Caption(), text);
    Abort();
}

void TIntDoklSDRules::BeforeInsert()
{
    CurrentUser().RequireAppend(kIntDoklSDEntity);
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
    const auto head = [&](const char *name) { return h.FieldByName(QString::fromLatin1(name))->Value(); };
    set("DoklRada", head("DoklRada"));
    set("DoklCislo", head("DoklCislo"));
    set("Klic", NextItemKey(*m_dm.dbS(), *m_dm.taIntDoklSD));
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
    CurrentUser().RequireEdit(kIntDoklSDEntity, *m_dm.taIntDoklSD);
    if (m_dm.CheckUnsavedLists())
        Abort();
    requireInPeriod(QStringLiteral("Záznam nelze změnit, protože doklad není ve zpracovávaném období"));
    LockItemHeader(*m_dm.taIntDokl, TIntDoklRules::Caption());
    m_old = GetRecordAsVariant(*m_dm.taIntDoklSD);
    m_takeOverAsked = m_takeOverAccepted = false;
}

// The checks are shown only while the agenda form is open and no cascade runs; errors stop the save.
bool TIntDoklSDRules::runChecks()
{
    TCheckLists &lists = SharedCheckLists();
    lists.Clear();
    CheckIntDoklSDErrors(m_dm, lists.Errors, nullptr, true);
    CheckIntDoklSDWarnings(m_dm, lists.Warnings, nullptr, true);
    TForm *form = m_form ? m_form() : nullptr;
    if (!form || !IsCascadeIdle())
        return false;
    return ShowNesrovnalostiForm(*form, Caption(), lists.Errors, lists.Warnings);
}

void TIntDoklSDRules::BeforePost()
{
    if (m_dm.CheckUnsavedLists())
        Abort();
    if (!m_dm.dbS()->InTransaction())
        throw Exception(QStringLiteral("Položka interního dokladu se ukládá jen spolu s hlavičkou dokladu."));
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
    relatedAndPosting(false);
}

void TIntDoklSDRules::BeforeDelete()
{
    CurrentUser().RequireFull(kIntDoklSDEntity);
    if (m_dm.CheckUnsavedLists())
        Abort();
    requireInPeriod(QStringLiteral("Záznam nelze smazat, protože doklad není ve zpracovávaném období."));
    if (!m_dm.dbS()->InTransaction())
        throw Exception(QStringLiteral("Položka interního dokladu se maže jen spolu s hlavičkou dokladu."));
    LockItemHeader(*m_dm.taIntDokl, TIntDoklRules::Caption());
    if (m_dm.taIntDoklSD->State() == dsBrowse)
        m_old = GetRecordAsVariant(*m_dm.taIntDoklSD);
    RefuseHandPostedDelete(*m_dm.taIntDoklSD, Caption());
    relatedAndPosting(true);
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
    // An item without its own posting date is posted on its document's.
    PostSummaryItem(m_dm, *m_dm.taIntDoklSD, *m_dm.taIntDokl,
                    {TItemAgenda::IntDokl, Caption(), QStringLiteral("KdyUcPripad")}, m_old, deleting);
}

// --- one unit with the header

void TIntDoklSDRules::restoreAfterFailure()
{
    TFTable &t = *m_dm.taIntDoklSD;
    TFTable &h = *m_dm.taIntDokl;
    if (h.State() == dsEdit || h.State() == dsInsert)
        h.Cancel();
    // An item already written when its header failed is gone with the unit: the table shows the store.
    if (t.State() == dsBrowse)
        t.Refresh();
    TdmL &l = m_dm.dmL();
    for (TFTable *table :
         std::initializer_list<TFTable *>{l.taRozvrh, l.taDruhy, l.taSloupce, m_dm.taPZ, m_dm.taDenik, &h})
        if (table->Active() && table->State() == dsBrowse)
            table->Refresh();
}

void TIntDoklSDRules::Save()
{
    withHeader([this] { m_dm.taIntDoklSD->Post(); });
}

void TIntDoklSDRules::Delete()
{
    withHeader([this] { m_dm.taIntDoklSD->Delete(); });
}

// The item's own step, then its header, in one unit of work.
void TIntDoklSDRules::withHeader(const std::function<void()> &itemStep)
{
    RunItemUnit(
        *m_dm.taIntDoklSD, TIntDoklRules::Caption(), TIntDoklRules::Caption(), itemStep,
        [this] { m_header.SaveHeaderFromItems(); }, [this] { restoreAfterFailure(); });
    m_old.reset();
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
    RefuseClosedDphChange(m_dm, *m_dm.taIntDoklSD, m_old ? m_old->value(field("DatumDPH")->Index()) : QVariant(),
                          TIntDoklRules::Caption());
}
