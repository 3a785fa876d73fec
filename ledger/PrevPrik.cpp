#include "ledger/PrevPrik.h"

#include "ledger/CompanyQueries.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/DoklRady.h"
#include "ledger/FieldValues.h"
#include "ledger/PrevPrikChecks.h"
#include "ledger/posting/PostingSettings.h"

#include "data/LegalLookups.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/LocateEx.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

void ApplyPrevPrikShare(TDatabase &db, const TPrevPrikShare &share)
{
    if (share.Rada.isEmpty() && share.Cislo.isEmpty())
        return;
    const QVariant datum = share.DatumSpl.isValid() ? QVariant(share.DatumSpl) : QVariant();
    db.ExecSQL(QStringLiteral("UPDATE CPZ SET UhrazenoPrevPrik = COALESCE(UhrazenoPrevPrik, 0) + ?, "
                              "DatumPrevPrik = CASE WHEN ? = 1 THEN NULL ELSE ? END "
                              "WHERE DoklSRada = ? AND DoklSCislo = ?"),
               {share.Castka, share.Leaving ? 1 : 0, datum, share.Rada, share.Cislo});
}

bool FindPrevPrikForDokladS(TDatabase &db, const QString &dokladS, QString &doklad)
{
    TSqlStatement st(db, QStringLiteral("SELECT DoklRada, DoklCislo FROM CPREPRP WHERE DokladS = ? "
                                        "ORDER BY DoklRada, DoklCislo, Klic"));
    st.bindAll({dokladS});
    doklad.clear();
    if (!st.step())
        return false;
    doklad = st.column(0).toString() + st.column(1).toString();
    return true;
}

// --- the agenda

TPrevPrikRules::TPrevPrikRules(TdmC &dm, std::function<TForm *()> form)
    : m_dm(dm)
{
    TDocumentAgenda agenda;
    agenda.Entity = 1030;
    agenda.Caption = [] { return Caption(); };
    agenda.PeriodFields = {QStringLiteral("Datum")};
    agenda.ZeroEmptyDph = false;
    agenda.Form = std::move(form);
    agenda.ErrorCheck = [this](TCheckList &list, TField *f, bool) { return CheckPrevPrikErrors(m_dm, list, f); };
    agenda.WarningCheck = [this](TCheckList &list, TField *f, bool) {
        return CheckPrevPrikWarnings(m_dm, list, f, Today());
    };
    agenda.CheckedFields = {QStringLiteral("Doklad"),   QStringLiteral("DatumSpl"), QStringLiteral("BaUcet"),
                            QStringLiteral("KodBanky"), QStringLiteral("KonSym"),   QStringLiteral("SpecSym")};
    agenda.UpdateRelated = [this](bool deleting, QString &context) { UpdateRelated(deleting, context); };
    agenda.MoveDependents = [this](const QString &fromRada, const QString &fromCislo, const QString &toRada,
                                   const QString &toCislo) { MoveDependents(fromRada, fromCislo, toRada, toCislo); };
    m_rules = std::make_unique<TDocumentRules>(AccountingDocuments(dm), *dm.taPrevPrik, std::move(agenda));
    bind();
}

TPrevPrikRules::~TPrevPrikRules()
{
    UnbindRowRules(*m_dm.taPrevPrik);
}

void TPrevPrikRules::bind()
{
    TFTable &t = *m_dm.taPrevPrik;
    t.OnNewRecord = [this](TDataSet &) { NewRecord(); };
    field("Doklad")->OnChange = [this](TField &) { DokladChange(); };
    field("NazevUctu")->OnChange = [this](TField &) { NazevUctuChange(); };
}

QString TPrevPrikRules::Caption()
{
    return QStringLiteral("Příkazy k úhradě");
}

TField *TPrevPrikRules::field(const char *name) const
{
    return m_dm.taPrevPrik->FieldByName(name);
}

QString TPrevPrikRules::str(const char *name) const
{
    return field(name)->AsString();
}

// A new order: the series' next number, today's date, the company's currency and constant symbol, and
// the bank data of its main account; the due date is left to the user.
void TPrevPrikRules::NewRecord()
{
    m_rules->NewRecord();
    TDatabase &db = *m_dm.dbS();
    field("Celkem")->SetAsFloat(0);
    field("Inkaso")->SetAsBoolean(false);
    field("Mena")->SetAsString(LoadPostingSettings(m_dm.Company(), db).Mena);
    field("KonSym")->SetAsString(db.SelectValue(QStringLiteral("SELECT ImplKonSym FROM LFIRMA")).toString());
    field("NazevUctu")->SetAsString(GetUctFyNazevBaUctu(m_dm.dmL()));
    field("Datum")->SetValue(Today());
}

// The items follow a changed designation when the order is saved, inside the save's unit of work.
void TPrevPrikRules::DokladChange()
{
    RowDokladChanged(m_dm.dmL(), *m_dm.taPrevPrik, m_rules->EditRada(), m_rules->EditCislo(), Caption(),
                     QStringLiteral("Změnil(a) jste označení dokladu, což není obvyklý úkon. Původní hodnoty záznamu "
                                    "můžete vrátit klávesou Esc."),
                     false);
}

void TPrevPrikRules::NazevUctuChange()
{
    const QString nazev = str("NazevUctu");
    if (nazev.isEmpty())
        return;
    TSqlStatement st(*m_dm.dbS(), QStringLiteral("SELECT BaUcet, KodBanky, SpecSym FROM LFIRMAUC WHERE NazevUctu = ?"));
    st.bindAll({nazev});
    const bool found = st.step();
    const QString kod = found ? st.column(1).toString() : QString();
    field("BaUcet")->SetAsString(found ? st.column(0).toString() : QString());
    field("KodBanky")->SetAsString(kod);
    field("SpecSym")->SetAsString(found ? st.column(2).toString() : QString());
    TFTable *banky = m_dm.Company().Banky();
    field("Banka")->SetAsString(kod.isEmpty() || !banky ? QString()
                                                        : LookupEx(*banky, QStringLiteral("Kod"), kod,
                                                                   QStringLiteral("Nazev"), QVariant(), true, true)
                                                              .toString());
}

QVariant TPrevPrikRules::DefaultValue(const TField &f) const
{
    const QString name = f.FieldName();
    if (f.DataSet() == m_dm.taPrevPrikP)
        return name == u"KonSym" ? m_dm.dbS()->SelectValue(QStringLiteral("SELECT ImplKonSym FROM LFIRMA")) : f.Value();
    if (name == u"Datum")
        return Today();
    if (name == u"DatumSpl") {
        const TField *datum = field("Datum");
        return datum->IsNull() ? f.Value() : QVariant(GetNextWorkDay(datum->AsDateTime().date()));
    }
    if (name == u"Mena")
        return LoadPostingSettings(m_dm.Company(), *m_dm.dbS()).Mena;
    return f.Value();
}

// --- related totals

void TPrevPrikRules::UpdateRelated(bool deleting, QString &context)
{
    context =
        m_dm.dmL().TextPZ.isEmpty() ? LoadPostingSettings(m_dm.Company(), *m_dm.dbS()).NazevPZ : m_dm.dmL().TextPZ;
    const QString rada = str("DoklRada"), cislo = str("DoklCislo");
    if (deleting)
        removeItems();
    else if (m_dm.taPrevPrik->State() == dsEdit && (rada != m_rules->EditRada() || cislo != m_rules->EditCislo()))
        MoveDependents(m_rules->EditRada(), m_rules->EditCislo(), rada, cislo);
}

// The items of a deleted order go with it, their shares taken back from the payables they pay.
void TPrevPrikRules::removeItems()
{
    TDatabase &db = *m_dm.dbS();
    const QString rada = m_rules->OldValue(QStringLiteral("DoklRada")).toString();
    const QString cislo = m_rules->OldValue(QStringLiteral("DoklCislo")).toString();
    std::vector<TPrevPrikShare> shares;
    {
        TSqlStatement st(db, QStringLiteral("SELECT DoklSRada, DoklSCislo, COALESCE(Castka, 0) FROM CPREPRP "
                                            "WHERE DoklRada = ? AND DoklCislo = ? ORDER BY Klic"));
        st.bindAll({rada, cislo});
        while (st.step())
            shares.push_back({st.column(0).toString(), st.column(1).toString(), -st.column(2).toDouble(), {}, true});
    }
    for (const TPrevPrikShare &share : shares)
        ApplyPrevPrikShare(db, share);
    db.ExecSQL(QStringLiteral("DELETE FROM CPREPRP WHERE DoklRada = ? AND DoklCislo = ?"), {rada, cislo});
    if (m_dm.taPrevPrikP->Active() && m_dm.taPrevPrikP->State() == dsBrowse)
        m_dm.taPrevPrikP->Refresh();
}

void TPrevPrikRules::MoveDependents(const QString &fromRada, const QString &fromCislo, const QString &toRada,
                                    const QString &toCislo)
{
    if (fromRada == toRada && fromCislo == toCislo)
        return;
    m_dm.dbS()->ExecSQL(
        QStringLiteral("UPDATE CPREPRP SET DoklRada = ?, DoklCislo = ? WHERE DoklRada = ? AND DoklCislo = ?"),
        {toRada, toCislo, fromRada, fromCislo});
    m_rules->DependentsRada = toRada;
    m_rules->DependentsCislo = toCislo;
    if (m_dm.taPrevPrikP->Active() && m_dm.taPrevPrikP->State() == dsBrowse)
        m_dm.taPrevPrikP->Refresh();
}

// The order's part of its item's save, in the item's unit: the totals of its stored items, then its own
// save's updates and write (its checks and questions ran before the item's unit).
void TPrevPrikRules::SaveHeaderFromItems()
{
    TFTable &t = *m_dm.taPrevPrik;
    if (t.State() != dsEdit && t.State() != dsInsert)
        t.Edit();
    int count = 0;
    double celkem = 0;
    QString konSym;
    TSqlStatement st(*m_dm.dbS(), QStringLiteral("SELECT COALESCE(Castka, 0), KonSym FROM CPREPRP "
                                                 "WHERE DoklRada = ? AND DoklCislo = ? ORDER BY Klic"));
    st.bindAll({str("DoklRada"), str("DoklCislo")});
    while (st.step()) {
        const QString itemKonSym = st.column(1).toString();
        if (count == 0)
            konSym = itemKonSym;
        else if (konSym != itemKonSym)
            konSym.clear();
        ++count;
        celkem += st.column(0).toDouble();
    }
    // Once the items differ the symbol stays empty, even when a later item matches the first.
    field("PocetPolozek")->SetAsInteger(count);
    field("Celkem")->SetAsFloat(celkem);
    field("KonSym")->SetAsString(konSym);
    m_rules->SaveAfterItems();
}
