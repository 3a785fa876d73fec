#include "ledger/PrevPrikP.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/DoklRady.h"
#include "ledger/FieldValues.h"
#include "ledger/PZPicker.h"
#include "ledger/PrevPrik.h"
#include "ledger/PrevPrikChecks.h"
#include "ledger/RelatedUpdates.h"
#include "ledger/posting/PostingSettings.h"

#include "data/Cascade.h"
#include "data/CheckLists.h"
#include "data/Nesrovnalosti.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"

#include <cmath>

namespace {

constexpr int kPrevPrikEntity = 1030;

} // namespace

TPrevPrikPRules::TPrevPrikPRules(TdmC &dm, TPrevPrikRules &header, std::function<TForm *()> form)
    : m_dm(dm)
    , m_header(header)
    , m_form(std::move(form))
    , m_headerWrite(*dm.taPrevPrik, *dm.taPrevPrikP)
{
    bind();
}

TPrevPrikPRules::~TPrevPrikPRules()
{
    UnbindRowRules(*m_dm.taPrevPrikP);
    m_dm.taPrevPrikP->AfterCancel = nullptr;
    m_dm.taPrevPrikP->AfterDelete = nullptr;
    m_dm.taPrevPrikP->BeforeCommit = nullptr;
}

void TPrevPrikPRules::bind()
{
    TFTable &t = *m_dm.taPrevPrikP;
    BindItemRecordEvents(t, *this);
    // A cancelled item change leaves the order unchanged: its edit ends, and with it the lock.
    t.AfterCancel = [this](TDataSet &) {
        m_headerWrite.Release();
        if (m_dm.taPrevPrik->State() == dsEdit)
            m_dm.taPrevPrik->Cancel();
    };
    t.AfterPost = [this](TDataSet &) {
        afterWrite();
        m_header.Rules().TellNumberAfterSave();
    };
    t.AfterDelete = [this](TDataSet &) { afterWrite(); };
    t.BeforeCommit = [this] { saveHeader(); };
    field("Firma")->OnChange = [this](TField &) { FirmaChange(); };
    field("DokladS")->OnChange = [this](TField &) { DokladSChange(); };
    BindTypedValueChecks(*m_dm.taPrevPrikP, {"BaUcet", "KodBanky", "SpecSym", "VarSym", "KonSym"},
                         TPrevPrikRules::Caption(),
                         [this](TCheckList &list, TField *f) { return CheckPrevPrikPErrors(m_dm, list, f); });
}

TField *TPrevPrikPRules::field(const char *name) const
{
    return m_dm.taPrevPrikP->FieldByName(name);
}

QString TPrevPrikPRules::str(const char *name) const
{
    return field(name)->AsString();
}

// --- guards

void TPrevPrikPRules::requireInPeriod(const QString &text)
{
    m_headerWrite.Release();
    if (m_header.Rules().IsInPeriod())
        return;
    ShowInfoMsg(TPrevPrikRules::Caption(), text);
    Abort();
}

void TPrevPrikPRules::BeforeInsert()
{
    m_dm.Company().RequireAppend(kPrevPrikEntity);
    if (m_dm.CheckUnsavedLists())
        Abort();
    requireInPeriod(QStringLiteral("Záznam nelze pořídit, protože doklad není ve zpracovávaném období"));
    LockItemHeader(*m_dm.taPrevPrik, TPrevPrikRules::Caption());
}

void TPrevPrikPRules::NewRecord()
{
    TFTable &h = *m_dm.taPrevPrik;
    field("DoklRada")->SetValue(h.FieldByName(QStringLiteral("DoklRada"))->Value());
    field("DoklCislo")->SetValue(h.FieldByName(QStringLiteral("DoklCislo"))->Value());
    field("Klic")->SetAsInteger(NextItemKey(*m_dm.dbS(), *m_dm.taPrevPrikP, m_dm.Company().Lsys()));
    m_old.reset();
}

void TPrevPrikPRules::BeforeEdit()
{
    m_dm.Company().RequireEdit(kPrevPrikEntity, *m_dm.taPrevPrikP);
    m_old = GetRecordAsVariant(*m_dm.taPrevPrikP);
    if (m_dm.CheckUnsavedLists())
        Abort();
    requireInPeriod(QStringLiteral("Záznam nelze změnit, protože doklad není ve zpracovávaném období"));
    LockItemHeader(*m_dm.taPrevPrik, TPrevPrikRules::Caption());
}

bool TPrevPrikPRules::runChecks()
{
    TCheckLists &lists = m_dm.Company().CheckLists();
    lists.Clear();
    CheckPrevPrikPErrors(m_dm, lists.Errors, nullptr);
    CheckPrevPrikPWarnings(m_dm, lists.Warnings, nullptr);
    if (!IsCascadeIdle())
        return false;
    return ShowAgendaNesrovnalosti(m_form ? m_form() : nullptr, TPrevPrikRules::Caption(), lists.Errors,
                                   lists.Warnings);
}

// The save of an item, top-down: 1. checks, 2. the unit of work on the item table, 3. the payable's
// share; then TFTable's post: 4. the item's write, 5. the order's totals (saveHeader, before the
// commit), 6. the commit. A failure anywhere undoes all of it and leaves the item in edit.
void TPrevPrikPRules::BeforePost()
{
    if (m_dm.CheckUnsavedLists())
        Abort();
    const bool inPeriod = m_header.Rules().IsInPeriod();
    if (inPeriod && runChecks())
        Abort();
    m_header.Rules().AskBeforeItemUnit();
    // the first item of a new order saves the order with it, numbered as its own save numbers it
    m_headerWrite.BeginItemUnit([this] { m_header.Rules().TakeNumberInUnit(); }, {"DoklRada", "DoklCislo"});
    if (inPeriod)
        updateInUnit(false);
}

void TPrevPrikPRules::BeforeDelete()
{
    m_dm.Company().RequireFull(kPrevPrikEntity);
    if (m_dm.CheckUnsavedLists())
        Abort();
    requireInPeriod(QStringLiteral("Záznam nelze smazat, protože doklad není ve zpracovávaném období."));
    LockItemHeader(*m_dm.taPrevPrik, TPrevPrikRules::Caption());
    if (m_dm.taPrevPrikP->State() == dsBrowse)
        m_old = GetRecordAsVariant(*m_dm.taPrevPrikP);
    m_header.Rules().AskBeforeItemUnit();
    m_dm.taPrevPrikP->BeginUnit();
    updateInUnit(true);
}

// The old share out of the payable it paid, the new one in with the order's due date.
void TPrevPrikPRules::updateRelated(bool deleting)
{
    TDatabase &db = *m_dm.dbS();
    const QString rada = str("DoklSRada"), cislo = str("DoklSCislo");
    if (m_old) {
        const auto old = [&](const char *name) { return m_old->value(field(name)->Index()); };
        TPrevPrikShare share;
        share.Rada = old("DoklSRada").toString();
        share.Cislo = old("DoklSCislo").toString();
        share.Castka = -old("Castka").toDouble();
        share.Leaving = deleting || share.Rada != rada || share.Cislo != cislo;
        ApplyPrevPrikShare(db, share);
    }
    if (deleting)
        return;
    ApplyPrevPrikShare(db, {rada, cislo, field("Castka")->AsFloat(),
                            DateOf(m_dm.taPrevPrik->FieldByName(QStringLiteral("DatumSpl"))->Value()), false});
}

// --- one unit with the order

QString TPrevPrikPRules::context() const
{
    return m_dm.dmL().TextPZ.isEmpty() ? LoadPostingSettings(m_dm.Company(), *m_dm.dbS()).NazevPZ : m_dm.dmL().TextPZ;
}

void TPrevPrikPRules::updateInUnit(bool deleting)
{
    RunRelatedUpdates(
        TPrevPrikRules::Caption(), TUpdateFailure::Refuse,
        [&](QString &table) {
            table = context();
            updateRelated(deleting);
        },
        [this] { restoreAfterFailure(); });
}

// After the item's write, inside its unit: the order takes the totals of its stored items.
void TPrevPrikPRules::saveHeader()
{
    RunRelatedUpdates(
        TPrevPrikRules::Caption(), TUpdateFailure::Refuse,
        [this](QString &table) {
            table = context();
            m_headerWrite.Save([this] { m_header.SaveHeaderFromItems(); });
        },
        [this] {
            // the order's totals counted the item, which is gone with the unit
            if (IsEditing(*m_dm.taPrevPrik))
                m_dm.taPrevPrik->Cancel();
            restoreAfterFailure();
        });
}

void TPrevPrikPRules::afterWrite()
{
    m_old.reset();
    m_headerWrite.Release();
}

void TPrevPrikPRules::Save()
{
    m_dm.taPrevPrikP->Post();
}

void TPrevPrikPRules::Delete()
{
    m_dm.taPrevPrikP->Delete();
}

// Undoes the unit and shows the tables as stored; an item deleted in it is shown again.
void TPrevPrikPRules::restoreAfterFailure()
{
    TFTable &t = *m_dm.taPrevPrikP;
    t.RollbackUnit();
    if (t.State() == dsBrowse)
        m_headerWrite.Release();
    for (TFTable *table : std::initializer_list<TFTable *>{m_dm.taPZ, m_dm.taPrevPrik, &t})
        if (table->Active() && table->State() == dsBrowse)
            table->Refresh();
}

// --- entry rules

void TPrevPrikPRules::FirmaChange()
{
    const QString firma = str("Firma");
    if (firma.isEmpty())
        return;
    TSqlStatement st(*m_dm.dbS(), QStringLiteral("SELECT BaUcet, KodBanky, SpecSym FROM LADRESY WHERE Firma = ?"));
    st.bindAll({firma});
    const bool found = st.step();
    field("BaUcet")->SetAsString(found ? st.column(0).toString() : QString());
    field("KodBanky")->SetAsString(found ? st.column(1).toString() : QString());
    field("SpecSym")->SetAsString(found ? st.column(2).toString() : QString());
}

void TPrevPrikPRules::DokladSChange()
{
    const QString caption = TPrevPrikRules::Caption();
    SetRadaCisloFromDoklad(m_dm.dmL(), *field("DokladS"), caption, *field("DoklSRada"), *field("DoklSCislo"));
    const QString dokladS = str("DokladS");
    if (dokladS.isEmpty())
        return;
    TDatabase &db = *m_dm.dbS();
    TSqlStatement st(db, QStringLiteral("SELECT DokladS, Stornovano, TypDokladu, Mena, Firma, BaUcet, KodBanky, "
                                        "SpecSym, VarSym, KonSym, Text, COALESCE(Celkem, 0) - COALESCE(Uhrazeno, 0) - "
                                        "COALESCE(Zalohy, 0) - COALESCE(UhrazenoDrive, 0) FROM CPZ WHERE DokladS = ?"));
    st.bindAll({dokladS});
    if (!st.step())
        return;
    const auto col = [&](int i) { return st.column(i).toString(); };
    const double kUhrade = st.column(11).toDouble();
    const bool interactive = m_dm.Interactive;
    if (interactive && st.column(1).toInt() != 0)
        ShowWarningMsg(caption, QStringLiteral("Upozornění: uhrazovaný doklad %1 je stornován.").arg(col(0)));
    if (interactive && std::fabs(kUhrade) < 0.005)
        ShowWarningMsg(caption, QStringLiteral("Upozornění: uhrazovaný doklad %1 je již uhrazen.").arg(col(0)));
    QString order;
    if (FindPrevPrikForDokladS(db, col(0), order))
        ShowWarningMsg(caption,
                       QStringLiteral("Upozornění: na uhrazovaný doklad %1 byl již vystaven příkaz k úhradě %2.")
                           .arg(col(0), order));
    if (interactive) {
        bool takeData = false;
        QVariantList row;
        if (!TPZPickerServices::AskTakeOverBank(m_dm, dokladS, field("Castka")->AsFloat() == 0, takeData, row) ||
            !takeData)
            return;
    }
    // The payable's own data, not the address book's: the partner rule stays out of it.
    const auto firmaChange = std::exchange(field("Firma")->OnChange, nullptr);
    field("Firma")->SetAsString(col(4));
    field("Firma")->OnChange = firmaChange;
    field("BaUcet")->SetAsString(col(5));
    field("KodBanky")->SetAsString(col(6));
    field("SpecSym")->SetAsString(col(7));
    field("VarSym")->SetAsString(col(8));
    field("KonSym")->SetAsString(
        col(9).isEmpty() ? db.SelectValue(QStringLiteral("SELECT ImplKonSym FROM LFIRMA")).toString() : col(9));
    field("Poznamka")->SetAsString(col(10));
    const QString own = LoadPostingSettings(m_dm.Company(), db).Mena;
    const auto currency = [&](const QString &mena) { return mena.isEmpty() ? own : mena; };
    if (currency(m_dm.taPrevPrik->FieldByName(QStringLiteral("Mena"))->AsString()) != currency(col(3)))
        ShowWarningMsg(caption,
                       QStringLiteral("Měna závazku je jiná než je měna v dokladu úhrady, doplňte uhrazovanou částku "
                                      "ručně."));
    else
        field("Castka")->SetAsFloat(col(2) == u"D" ? -kUhrade : kUhrade);
}
