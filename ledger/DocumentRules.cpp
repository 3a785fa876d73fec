#include "ledger/DocumentRules.h"

#include "ledger/DocumentModule.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/DoklRady.h"
#include "ledger/PostingService.h"
#include "ledger/RecordChecks.h"
#include "ledger/RelatedUpdates.h"

#include "data/Cascade.h"
#include "data/Nesrovnalosti.h"
#include "data/PostingRoutines.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/NumberText.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QScopedValueRollback>

namespace {

const QString kZpusobUctovani = QStringLiteral("ZpusobUctovani");
const QString kUctovano = QStringLiteral("Uctovano");

const QString kJournalBusy = QStringLiteral("Není povoleno provádět změny, protože v deníku je rozpracovaný a "
                                            "neuložený záznam. Uložte nejprve rozpracovaný záznam v deníku.");

} // namespace

TDocumentRules::TDocumentRules(TDocumentModule module, TFTable &table, TDocumentAgenda agenda)
    : m_module(std::move(module))
    , m_table(table)
    , m_agenda(std::move(agenda))
    , m_proposal(m_agenda.RadaField, m_agenda.CisloField, m_agenda.DokladField)
{
    bind();
}

TDocumentRules::~TDocumentRules()
{
    m_table.BeforeInsert = nullptr;
    m_table.OnNewRecord = nullptr;
    m_table.BeforeEdit = nullptr;
    m_table.BeforePost = nullptr;
    m_table.AfterPost = nullptr;
    m_table.BeforeDelete = nullptr;
    m_table.BeforeCancel = nullptr;
    m_table.OnIsInDTInterval = nullptr;
    m_table.OnPostError = nullptr;
    // A closed table has no fields left to keep handlers.
    for (const QString &name : m_agenda.CheckedFields + m_agenda.DphFields)
        if (TField *field = m_table.FindField(name))
            field->OnValidate = nullptr;
}

void TDocumentRules::bind()
{
    m_table.BeforeInsert = [this](TDataSet &) { BeforeInsert(); };
    m_table.OnNewRecord = [this](TDataSet &) { NewRecord(); };
    m_table.BeforeEdit = [this](TDataSet &) { BeforeEdit(); };
    m_table.BeforePost = [this](TDataSet &) { Save(); };
    m_table.AfterPost = [this](TDataSet &) { afterSave(); };
    m_table.BeforeDelete = [this](TDataSet &) { BeforeDelete(); };
    m_table.BeforeCancel = [this](TDataSet &) { BeforeCancel(); };
    if (!m_agenda.Profile.OpenOutsidePeriod)
        m_table.OnIsInDTInterval = [this](TFTable &, bool &isIn) { isIn = IsInPeriod(); };
    m_table.OnPostError = [this](TDataSet &, EDatabaseError &e, TDataAction &action) { PostError(e, action); };
    for (const QString &name : m_agenda.CheckedFields)
        m_table.FieldByName(name)->OnValidate = [this](TField &field) { ValidateField(field); };
    for (const QString &name : m_agenda.DphFields)
        m_table.FieldByName(name)->OnValidate = [this](TField &field) { ValidateDphField(field); };
}

QString TDocumentRules::Caption() const
{
    return m_agenda.Caption ? m_agenda.Caption() : QString();
}

// An agenda without a designation (a record known by its key) names no designation fields.
QString TDocumentRules::str(const QString &fieldName) const
{
    if (fieldName.isEmpty())
        return {};
    return m_table.FieldByName(fieldName)->AsString();
}

TPostingService &TDocumentRules::posting() const
{
    TPostingService *service = m_module.Posting ? m_module.Posting() : nullptr;
    if (!service)
        throw EPostingFailed(m_module.Ledger.TextDenik,
                             QStringLiteral("Účetní modul firmy není otevřen, doklad se nemůže zaúčtovat."));
    return *service;
}

QVariant TDocumentRules::OldValue(const QString &fieldName) const
{
    if (!m_old)
        return {};
    return m_old->value(m_table.FieldByName(fieldName)->Index());
}

TPostingKey TDocumentRules::OldKey() const
{
    if (m_agenda.PostedKey)
        return m_agenda.PostedKey();
    if (!m_old)
        return {str(m_agenda.RadaField), str(m_agenda.CisloField), 0};
    return {OldValue(m_agenda.RadaField).toString(), OldValue(m_agenda.CisloField).toString(), 0};
}

bool TDocumentRules::IsInPeriod() const
{
    for (const QString &name : m_agenda.PeriodFields)
        if (!m_module.Ledger.IsFieldInZpracObdobi(*m_table.FieldByName(name)))
            return false;
    return true;
}

bool TDocumentRules::journalBusy() const
{
    const TFTable *journal = m_module.Journal ? m_module.Journal() : nullptr;
    return journal && journal->Active() && journal->State() != dsBrowse;
}

bool TDocumentRules::inWindow() const
{
    if (m_agenda.InWindow)
        return m_agenda.InWindow();
    return m_agenda.Form && m_agenda.Form();
}

int TDocumentRules::entity() const
{
    return m_agenda.EntityNow ? m_agenda.EntityNow() : m_agenda.Entity;
}

bool TDocumentRules::refuseOnBusyJournal() const
{
    if (!journalBusy())
        return false;
    ShowErrorMsg(Caption(), kJournalBusy);
    return true;
}

// --- insert, edit, cancel

void TDocumentRules::BeforeInsert()
{
    const bool window = inWindow();
    if (m_agenda.RequireChangeRight)
        m_agenda.RequireChangeRight();
    else if (window || !m_agenda.Profile.RightsOnlyInWindow)
        m_module.Company.RequireAppend(entity());
    // A program that fills documents by itself names their series; the user picks one in the tree.
    if (m_agenda.SeriesFromNavigator && m_module.Interactive() && window && m_table.MasterFields().isEmpty()) {
        ShowErrorMsg(Caption(), QStringLiteral("Nový záznam nelze pořídit bez výběru dokladové řady. Vyberte nejprve "
                                               "řadu dokladů v obsahu. Přejděte do Obsahu klávesou Alt+B, vyberte "
                                               "řadu, stiskněte Enter a můžete pořídit nový záznam."));
        Abort();
    }
    if (refuseOnBusyJournal() || m_module.RefuseUnsavedLists(&m_table))
        Abort();
    clearTakeOver();
}

void TDocumentRules::clearTakeOver()
{
    TakeOverAsked = false;
    TakeOverAccepted = false;
}

// A new document takes the next number of the series the agenda form's navigator stands on, and the
// company's way of posting.
void TDocumentRules::NewRecord()
{
    if (m_agenda.PostingDefaults) {
        m_agenda.PostingDefaults();
        proposeFromNavigator();
    } else {
        proposeFromNavigator();
        sharedDefaults();
    }
    m_old.reset();
    if (m_agenda.Began)
        m_agenda.Began(true);
}

void TDocumentRules::proposeFromNavigator()
{
    TDataSource *navigator = m_table.MasterSource();
    // a record known by its key has no series to be offered a number of, whatever its navigator shows
    if (!m_agenda.DokladField.isEmpty() && (inWindow() || m_agenda.Profile.ProposesFromAnyNavigator) && navigator && navigator->DataSet() &&
        !m_table.MasterFields().isEmpty()) {
        const QString rada =
            navigator->DataSet()->FieldByName(m_table.MasterFields().section(QLatin1Char(';'), 0, 0))->AsString();
        ProposeDoklad(rada);
    } else {
        m_proposal.Offer({});
    }
}

void TDocumentRules::sharedDefaults()
{
    TField *mode = m_table.FindField(kZpusobUctovani);
    if (mode && m_module.Company.IsFirmaOpen()) {
        if (m_module.Company.IsDomacnost())
            mode->SetAsString(QStringLiteral("A"));
        else if (m_module.Ledger.taFirma->Active())
            mode->SetAsString(m_module.Ledger.taFirma->FieldByName(QStringLiteral("ImplZpusobUctovani"))->AsString());
    }
    if (TField *posted = m_table.FindField(kUctovano))
        posted->SetAsString(QStringLiteral("N"));
    for (const char *name : {"ZpracovatDPH", "SlozenyDokl", "ZalohaUct"})
        if (TField *flag = m_table.FindField(name))
            flag->SetAsBoolean(false);
    if (TField *count = m_table.FindField(QStringLiteral("PocetPolozek")))
        count->SetAsInteger(0);
}

void TDocumentRules::ProposeDoklad(const QString &rada)
{
    const QString doklad = GetNextDoklad(m_module.Ledger, rada);
    m_proposal.Offer(doklad);
    m_table.FieldByName(m_agenda.DokladField)->SetAsString(doklad);
}

bool TDocumentRules::HasProposedDoklad() const
{
    return m_proposal.Kept(m_table);
}

void TDocumentRules::RefuseUsedDoklad()
{
    if (m_table.State() == dsInsert && !m_proposal.Kept(m_table) && !m_agenda.RadaField.isEmpty() &&
        LocateByTwoFields(m_table, m_agenda.RadaField, m_agenda.CisloField, str(m_agenda.RadaField),
                          str(m_agenda.CisloField))) {
        askRaiseNumber();
        Abort();
    }
}

void TDocumentRules::TakeNumberInUnit()
{
    if (m_table.State() != dsInsert)
        return;
    m_numberFromSeries = m_proposal.Kept(m_table);
    numberInUnit();
}

void TDocumentRules::TellNumberAfterSave()
{
    m_proposal.TellAfterSave(Caption());
}

void TDocumentRules::BeforeEdit()
{
    if (m_agenda.RequireChangeRight)
        m_agenda.RequireChangeRight();
    else if (!m_agenda.Profile.RightsOnlyInWindow || inWindow())
        m_module.Company.RequireEdit(entity(), m_table);
    if (refuseOnBusyJournal() || m_module.RefuseUnsavedLists(&m_table))
        Abort();
    m_old = GetRecordAsVariant(m_table);
    m_proposal.Offer({});
    m_editRada = DependentsRada = str(m_agenda.RadaField);
    m_editCislo = DependentsCislo = str(m_agenda.CisloField);
    clearTakeOver();
    if (m_agenda.Began)
        m_agenda.Began(false);
}

void TDocumentRules::BeforeCancel()
{
    m_table.RollbackUnit();
    if (m_table.State() == dsEdit &&
        (str(m_agenda.RadaField) != m_editRada || str(m_agenda.CisloField) != m_editCislo) && m_agenda.MoveDependents) {
        m_agenda.MoveDependents(DependentsRada, DependentsCislo, m_editRada, m_editCislo);
        DependentsRada = m_editRada;
        DependentsCislo = m_editCislo;
    }
    clearTakeOver();
}

bool TDocumentRules::SplitDokladOrOffer()
{
    TField &doklad = *m_table.FieldByName(m_agenda.DokladField);
    TField &rada = *m_table.FieldByName(m_agenda.RadaField);
    TField &cislo = *m_table.FieldByName(m_agenda.CisloField);
    SetRadaCisloFromDoklad(m_module.Ledger, doklad, Caption(), rada, cislo);
    // The series' proposal to a new record is not offered another number: its save takes a free one.
    if (HasProposedDoklad())
        return false;
    const bool editing = m_table.State() == dsEdit;
    const QString editRada = editing ? m_editRada : QString();
    const QString editCislo = editing ? m_editCislo : QString();
    QString newCislo;
    if (!OfferNextFreeDoklIfChanged(rada, cislo, editRada, editCislo, Caption(), newCislo))
        return false;
    if (!newCislo.isEmpty()) {
        cislo.SetAsString(newCislo);
        doklad.SetAsString(rada.AsString() + newCislo);
    } else {
        doklad.SetAsString(editRada + editCislo);
    }
    return true;
}

// A key already used by another station's record: the same question as before the save.
void TDocumentRules::PostError(EDatabaseError &e, TDataAction &action)
{
    if (!IsKeyViolation(e) || m_agenda.DokladField.isEmpty())
        return;
    askRaiseNumber();
    action = daAbort;
}

// The number alone moves on: the designation's reactions judged its series already.
void TDocumentRules::askRaiseNumber()
{
    if (!AskRaiseUsedNumber(Caption()))
        return;
    const QString cislo = IncNumberText(str(m_agenda.CisloField));
    WithoutFieldChanges(m_table, [&] {
        m_table.FieldByName(m_agenda.CisloField)->SetAsString(cislo);
        m_table.FieldByName(m_agenda.DokladField)->SetAsString(str(m_agenda.RadaField) + cislo);
    });
}

// A typed value the error check refuses is not taken; warnings wait for the save.
void TDocumentRules::ValidateField(TField &field)
{
    if (!IsChanging(m_table) || field.AsString().isEmpty())
        return;
    const TCheckLists &lists = fillChecks(&field);
    if (lists.Errors.isEmpty())
        return;
    ShowNesrovnalostiList(Caption(), lists.Errors);
    Abort();
}

// VAT data of a closed VAT period stay as they are.
void TDocumentRules::ValidateDphField(TField &)
{
    if (IsChanging(m_table))
        RefuseClosedDphChange(m_module.Ledger, m_table, OldValue(QStringLiteral("DatumDPH")), Caption());
}

void RefuseClosedDphChange(TdmL &dm, TDataSet &line, const QVariant &oldDatumDph, const QString &caption)
{
    if (!line.FieldByName(QStringLiteral("ZpracovatDPH"))->AsBoolean())
        return;
    TField *datumDph = line.FieldByName(QStringLiteral("DatumDPH"));
    const QDate current = datumDph->IsNull() ? QDate() : datumDph->AsDateTime().date();
    if (!dm.IsInClosedObdobiDPH(current, oldDatumDph.isNull() ? QDate() : oldDatumDph.toDate()))
        return;
    TFTable &firma = *dm.taFirma;
    const QString text = QStringLiteral("Nelze měnit údaje v uzavřeném období DPH. Zadejte povolené datum DPH nebo "
                                        "změňte zpracovávané období DPH %1 - %2 v nastavení firmy).")
                             .arg(firma.FieldByName(QStringLiteral("ObdobiDPHOd"))->AsString(),
                                  firma.FieldByName(QStringLiteral("ObdobiDPHDo"))->AsString());
    ShowNesrovnalostiList(caption, {TCheckEntry{text, datumDph}});
    Abort();
}

// --- save

// The shared lists filled by the agenda's check pair, for the whole record or one field.
bool TDocumentRules::CheckErrors(TCheckList &list)
{
    return m_agenda.ErrorCheck && m_agenda.ErrorCheck(list, nullptr, true);
}

bool TDocumentRules::CheckWarnings(TCheckList &list)
{
    return m_agenda.WarningCheck && m_agenda.WarningCheck(list, nullptr, true);
}

const TCheckLists &TDocumentRules::fillChecks(TField *field)
{
    TCheckLists &lists = m_module.Company.CheckLists();
    lists.Clear();
    if (m_agenda.ErrorCheck)
        m_agenda.ErrorCheck(lists.Errors, field, true);
    if (m_agenda.WarningCheck && (lists.Errors.isEmpty() || !m_agenda.Profile.WarningsOnlyWithoutErrors))
        m_agenda.WarningCheck(lists.Warnings, field, true);
    return lists;
}

bool TDocumentRules::runChecks()
{
    const TCheckLists &lists = fillChecks(nullptr);
    if (!IsCascadeIdle())
        return false;
    TForm *form = m_agenda.Form ? m_agenda.Form() : nullptr;
    if (!form && m_agenda.Profile.ChecksWithoutForm)
        return ShowNesrovnalosti(Caption(), lists.Errors, lists.Warnings);
    return ShowAgendaNesrovnalosti(form, Caption(), lists.Errors, lists.Warnings);
}

// The save of a document, top-down. Bound to the table's before-post event: the last two steps, the
// record's write and the commit of the unit with it, are the table's own and follow at once.
void TDocumentRules::Save()
{
    // the header's write in its item's save: its part of the save ran in the item's unit (SaveAfterItems)
    if (m_savingAfterItems)
        return;
    // 1. checks
    passChecks();
    const bool inPeriod = IsInPeriod();
    const bool whole = inPeriod || m_agenda.Profile.WholeSaveOutsidePeriod;
    if (whole && !m_skippingChecks && runChecks())
        Abort();
    // the posting's questions before the unit: no other station waits on a box
    if (inPeriod)
        askHandOver();
    if (m_agenda.BeforeUnit)
        m_agenda.BeforeUnit();
    // a new record filled from another document was stored with its fill, in the fill's unit
    if (m_table.State() == dsBrowse)
        return;
    // 2. the unit of work, in which the record takes its number
    beginUnit();
    if (!whole)
        return;
    // 3. related totals and 4. posting, with the one question when they fail; a run without the user
    // must not wait on a question inside its unit, nor store the record without what belongs to it
    const bool askSaveAlone = m_module.Interactive() && !m_agenda.Profile.RefusesSaveAlone;
    const bool updated = RunRelatedUpdates(
        Caption(), askSaveAlone ? TUpdateFailure::AskSaveAlone : TUpdateFailure::Refuse,
        [this](QString &context) {
            if (!updateAndPost(context))
                postingRefused();
        },
        [this] { rollback(); });
    if (!updated) {
        // the record alone, in a unit of its own, marked not posted
        if (TField *posted = m_table.FindField(kUctovano))
            posted->SetAsString(QStringLiteral("N"));
        beginUnit();
    }
    // 5. the record's write and 6. the commit: TFTable::InternalPost
}

void TDocumentRules::Store(TRecordChecks checks)
{
    const QScopedValueRollback skipping(m_skippingChecks, checks == TRecordChecks::Skip);
    PostWithoutConfirm(m_table);
}

// After the commit: the user learns the number a new document got when another station took the one
// offered; a write inside a program's unit shows no box.
void TDocumentRules::afterSave()
{
    if (!m_table.Database()->InTransaction())
        TellNumberAfterSave();
    if (m_agenda.AfterWrite)
        m_agenda.AfterWrite();
}

// Steps 3 and 4 inside the open unit; false when the engine refused the posting.
bool TDocumentRules::updateAndPost(QString &context)
{
    if (m_agenda.UpdateRelated)
        m_agenda.UpdateRelated(false, context);
    context = m_module.Ledger.TextDenik;
    return HandOver();
}

// Before the item's unit, the header's questions: a header not in edit yet is compared with itself; a
// new one under a designation the user typed that is stored already is refused as its own save would.
void TDocumentRules::AskBeforeItemUnit()
{
    if (!IsEditing(m_table))
        m_old = GetRecordAsVariant(m_table);
    RefuseUsedDoklad();
    askHandOver();
}

// The header's part of an item's save: its checks and its unit are the item's, so it runs steps 3 and
// 4 and its write in the item's unit, before the commit; a failure throws to the item's envelope.
void TDocumentRules::SaveAfterItems()
{
    if (m_agenda.Normalize)
        m_agenda.Normalize();
    QString context;
    if (!updateAndPost(context))
        throw Exception(PostingFailedText());
    // the user confirmed the item's save, which this write belongs to; the save bound to the write knows
    // its part ran here
    const QScopedValueRollback partDone(m_savingAfterItems, true);
    PostWithoutConfirm(m_table);
}

// The record's own checks before anything is written: unsaved lists, a designation already used, the
// VAT amounts of a record without VAT date.
void TDocumentRules::passChecks()
{
    if (m_module.RefuseUnsavedLists(&m_table))
        Abort();
    // A new document that keeps the designation proposed from its series takes the series' number at
    // its save; a designation the user typed is checked here.
    m_numberFromSeries = m_proposal.Kept(m_table);
    RefuseUsedDoklad();
    if (m_agenda.ZeroEmptyDph && !m_agenda.Profile.KeepsEmptyVatAmounts)
        ZeroEmptyDPHFields(
            *m_table.FieldByName(QStringLiteral("DatumDPH")), *m_table.FieldByName(QStringLiteral("ZaklDPHz")),
            *m_table.FieldByName(QStringLiteral("DPHz")), *m_table.FieldByName(QStringLiteral("ZaklDPHs")),
            *m_table.FieldByName(QStringLiteral("DPHs")), *m_table.FieldByName(QStringLiteral("BezDane")));
    if (m_agenda.Normalize)
        m_agenda.Normalize();
}

// Opens the unit the record's write joins and numbers the record in it: the series' number for a new
// document that keeps its proposal (the designation changes when another station took that number
// meanwhile), else the series' next number raised past the record's own.
void TDocumentRules::beginUnit()
{
    m_table.BeginUnit();
    numberInUnit();
}

void TDocumentRules::numberInUnit()
{
    const QString rada = str(m_agenda.RadaField);
    if (!m_numberFromSeries) {
        if (m_agenda.RaisesSeries)
            IncPristiCislo(m_module.Ledger, rada, str(m_agenda.CisloField));
        return;
    }
    m_proposal.Take(m_module.Ledger, m_table);
}

// Undoes the unit and lets the lists it changed show their stored values again.
void TDocumentRules::rollback()
{
    m_table.RollbackUnit();
    for (TFTable *table : m_module.ChangedLists())
        if (table->Active() && table->State() == dsBrowse)
            table->Refresh();
}

// The engine refused (and said why): the unit is undone before the box, which holds no locks then.
void TDocumentRules::postingRefused()
{
    rollback();
    ShowErrorMsg(Caption(), PostingFailedText());
    Abort();
}

// The posting hand-over's boxes, shown before the unit opens; what it is to do is kept for HandOver.
// Without the user (mayAsk false) a document posted by hand or before the data closing keeps its lines.
void TDocumentRules::askHandOver(bool mayAsk)
{
    m_handOver = THandOver::Nothing;
    // Agendas without journal lines of their own (statement headers, payment orders) post nothing.
    if (!m_agenda.PostLines)
        return;
    TField *posted = m_table.FindField(kUctovano);
    const bool manual = posted && posted->AsString() == QLatin1String("R");
    // Posted before the data closing: its lines belong to a closed period and are never touched again.
    const bool earlier = posted && posted->AsString() == QLatin1String("M");
    const QString caption = Caption();
    const bool automatic = str(kZpusobUctovani) == QLatin1String("A");
    if (!automatic && (!m_old || OldValue(kZpusobUctovani).toString() != QLatin1String("A")))
        return;
    if (earlier) {
        if (mayAsk)
            ShowWarningMsg(caption, QStringLiteral("Zaúčtování bylo provedeno v dřívějším období (před uzávěrkou dat). "
                                                   "Nelze podruhé zaúčtovat."));
        return;
    }
    if (manual &&
        (!mayAsk || ShowWarningMsg(caption,
                                   automatic ? QStringLiteral("Účtování v deníku bylo ručně změněno nebo rozúčtováno, "
                                                              "zaúčtovat znovu?")
                                             : QStringLiteral("Účtování v deníku bylo ručně změněno nebo rozúčtováno, "
                                                              "zrušit účtování?"),
                                   MB_YESNO) != IDYES))
        return;
    m_handOver = automatic ? THandOver::Post : THandOver::Unpost;
}

bool TDocumentRules::HandOver()
{
    // a run that did not go through the save's steps is inside its unit: no box, the hand-made lines stay
    if (!m_handOver)
        askHandOver(false);
    const THandOver what = *std::exchange(m_handOver, std::nullopt);
    TField *posted = m_table.FindField(kUctovano);
    switch (what) {
    case THandOver::Nothing:
        return true;
    case THandOver::Unpost:
        if (posting().UnpostFromDenik(OldKey(), true, 0, true) != TPostResult::Posted)
            return false;
        if (posted && IsEditing(m_table))
            posted->SetAsString(QStringLiteral("N"));
        return true;
    case THandOver::Post:
        if (m_agenda.PostLines() != TPostResult::Posted)
            return false;
        if (posted && IsEditing(m_table))
            posted->SetAsString(QStringLiteral("A"));
        return true;
    }
    return true;
}

// --- delete

void TDocumentRules::BeforeDelete()
{
    if (m_agenda.RequireChangeRight)
        m_agenda.RequireChangeRight();
    else if (!m_agenda.Profile.RightsOnlyInWindow || inWindow())
        m_module.Company.RequireFull(entity());
    if (m_agenda.ZeroEmptyDph) {
        const TField *datumDph = m_table.FieldByName(QStringLiteral("DatumDPH"));
        const QVariant old = OldValue(QStringLiteral("DatumDPH"));
        const QDate current = datumDph->IsNull() ? QDate() : datumDph->AsDateTime().date();
        const QDate before = old.isNull() ? QDate() : old.toDate();
        if (m_module.Ledger.IsInClosedObdobiDPH(current, before)) {
            ShowWarningMsg(Caption(), QStringLiteral("Záznam nelze smazat, datum DPH je mimo zpracovávané období DPH. "
                                                     "Období lze změnit v nastavení firmy."));
            Abort();
        }
    }
    if (refuseOnBusyJournal() || m_module.RefuseUnsavedLists(&m_table))
        Abort();
    if (!IsInPeriod()) {
        if (!m_agenda.Profile.RefusesDeleteOutsidePeriod)
            return;
        ShowInfoMsg(Caption(), QStringLiteral("Záznam nelze smazat, protože doklad není ve zpracovávaném období."));
        Abort();
    }
    if (m_table.State() == dsBrowse)
        m_old = GetRecordAsVariant(m_table);
    const TField *posted = m_table.FindField(kUctovano);
    if (posted && posted->AsString() == QLatin1String("R")) {
        ShowWarningMsg(Caption(), QStringLiteral("Záznam nelze smazat, bylo ručně účtováno. Pokud chcete záznam "
                                                 "smazat, smažte nejprve zaúčtování v deníku."));
        Abort();
    }
    if (m_agenda.BeforeDeleteUnit)
        m_agenda.BeforeDeleteUnit();
    m_table.BeginUnit();
    // A delete has no "save anyway": the document stays with its totals and journal lines.
    RunRelatedUpdates(
        Caption(), TUpdateFailure::Refuse,
        [this](QString &context) {
            if (m_agenda.UpdateRelated)
                m_agenda.UpdateRelated(true, context);
            context = m_module.Ledger.TextDenik;
            if (m_agenda.PostLines && posting().UnpostFromDenik(OldKey(), true, 0, true) != TPostResult::Posted)
                postingRefused();
        },
        [this] { rollback(); });
}
