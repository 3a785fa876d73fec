#include "ledger/PrevPrikP.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/DoklRady.h"
#include "ledger/FieldValues.h"
#include "ledger/PZPicker.h"
#include "ledger/PrevPrik.h"
#include "ledger/PrevPrikChecks.h"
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
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <cmath>

namespace {

constexpr int kPrevPrikEntity = 1030;

} // namespace

TPrevPrikPRules::TPrevPrikPRules(TdmC &dm, TPrevPrikRules &header, std::function<TForm *()> form)
    : m_dm(dm)
    , m_header(header)
    , m_form(std::move(form))
{
    bind();
}

TPrevPrikPRules::~TPrevPrikPRules()
{
    UnbindRowRules(*m_dm.taPrevPrikP);
}

void TPrevPrikPRules::bind()
{
    TFTable &t = *m_dm.taPrevPrikP;
    BindItemRecordEvents(t, *this);
    // A cancelled item change leaves the order unchanged: its edit ends, and with it the lock.
    t.AfterCancel = [this](TDataSet &) {
        if (m_dm.taPrevPrik->State() == dsEdit)
            m_dm.taPrevPrik->Cancel();
    };
    field("Firma")->OnChange = [this](TField &) { FirmaChange(); };
    field("DokladS")->OnChange = [this](TField &) { DokladSChange(); };
    BindTypedValueChecks(*m_dm.taPrevPrikP, {"BaUcet", "KodBanky", "SpecSym", "VarSym", "KonSym"},
                         TPrevPrikRules::Caption(),
                         [this](TCheckList &list, TField *f) { return CheckPrevPrikPErrors(m_dm, list, f); });
}

TField *TPrevPrikPRules::field(const char *name) const
{
    return m_dm.taPrevPrikP->FieldByName(QString::fromLatin1(name));
}

QString TPrevPrikPRules::str(const char *name) const
{
    return field(name)->AsString();
}

// --- guards

void TPrevPrikPRules::requireInPeriod(const QString &text) const
{
    if (m_header.Rules().IsInPeriod())
        return;
    ShowInfoMsg(TPrevPrikRules::Caption(), text);
    Abort();
}

void TPrevPrikPRules::BeforeInsert()
{
    CurrentUser().RequireAppend(kPrevPrikEntity);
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
    field("Klic")->SetAsInteger(NextItemKey(*m_dm.dbS(), *m_dm.taPrevPrikP));
    m_old.reset();
}

void TPrevPrikPRules::BeforeEdit()
{
    CurrentUser().RequireEdit(kPrevPrikEntity, *m_dm.taPrevPrikP);
    m_old = GetRecordAsVariant(*m_dm.taPrevPrikP);
    if (m_dm.CheckUnsavedLists())
        Abort();
    requireInPeriod(QStringLiteral("Záznam nelze změnit, protože doklad není ve zpracovávaném období"));
    LockItemHeader(*m_dm.taPrevPrik, TPrevPrikRules::Caption());
}

bool TPrevPrikPRules::runChecks()
{
    TCheckLists &lists = SharedCheckLists();
    lists.Clear();
    CheckPrevPrikPErrors(m_dm, lists.Errors, nullptr);
    CheckPrevPrikPWarnings(m_dm, lists.Warnings, nullptr);
    TForm *form = m_form ? m_form() : nullptr;
    if (!form || !IsCascadeIdle())
        return false;
    return ShowNesrovnalostiForm(*form, TPrevPrikRules::Caption(), lists.Errors, lists.Warnings);
}

void TPrevPrikPRules::BeforePost()
{
    if (m_dm.CheckUnsavedLists())
        Abort();
    if (!m_dm.dbS()->InTransaction())
        throw Exception(QStringLiteral("Položka příkazu k úhradě se ukládá jen spolu s hlavičkou dokladu."));
    if (!m_header.Rules().IsInPeriod())
        return;
    if (runChecks())
        Abort();
    updateRelated(false);
}

void TPrevPrikPRules::BeforeDelete()
{
    CurrentUser().RequireFull(kPrevPrikEntity);
    if (m_dm.CheckUnsavedLists())
        Abort();
    requireInPeriod(QStringLiteral("Záznam nelze smazat, protože doklad není ve zpracovávaném období."));
    if (!m_dm.dbS()->InTransaction())
        throw Exception(QStringLiteral("Položka příkazu k úhradě se maže jen spolu s hlavičkou dokladu."));
    LockItemHeader(*m_dm.taPrevPrik, TPrevPrikRules::Caption());
    if (m_dm.taPrevPrikP->State() == dsBrowse)
        m_old = GetRecordAsVariant(*m_dm.taPrevPrikP);
    updateRelated(true);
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

void TPrevPrikPRules::Save()
{
    withHeader([this] { m_dm.taPrevPrikP->Post(); });
}

void TPrevPrikPRules::Delete()
{
    withHeader([this] { m_dm.taPrevPrikP->Delete(); });
}

void TPrevPrikPRules::withHeader(const std::function<void()> &itemStep)
{
    const QString pz = m_dm.dmL().TextPZ.isEmpty() ? LoadPostingSettings(*m_dm.dbS()).NazevPZ : m_dm.dmL().TextPZ;
    RunItemUnit(
        *m_dm.taPrevPrikP, TPrevPrikRules::Caption(), pz, itemStep, [this] { m_header.UpdateTotals(); },
        [this] { restoreAfterFailure(); });
    m_old.reset();
}

void TPrevPrikPRules::restoreAfterFailure()
{
    TFTable &t = *m_dm.taPrevPrikP;
    TFTable &h = *m_dm.taPrevPrik;
    if (h.State() == dsEdit || h.State() == dsInsert)
        h.Cancel();
    if (t.State() == dsBrowse)
        t.Refresh();
    for (TFTable *table : std::initializer_list<TFTable *>{m_dm.taPZ, &h})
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
    const QString own = LoadPostingSettings(db).Mena;
    const auto currency = [&](const QString &mena) { return mena.isEmpty() ? own : mena; };
    if (currency(m_dm.taPrevPrik->FieldByName(QStringLiteral("Mena"))->AsString()) != currency(col(3)))
        ShowWarningMsg(caption,
                       QStringLiteral("Měna závazku je jiná než je měna v dokladu úhrady, doplňte uhrazovanou částku "
                                      "ručně."));
    else
        field("Castka")->SetAsFloat(col(2) == u"D" ? -kUhrade : kUhrade);
}
