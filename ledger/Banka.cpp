/*
 * Runs the header side of bank statements: it plugs the statement's checks, its series turnovers
 * and the handling of its lines into the shared document rules, and keeps the header's totals.
 * TBankaRules fills a TDocumentAgenda with callbacks for TDocumentRules, which runs the related
 * updates inside the unit of work of a save. A change to a line arrives through
 * SaveHeaderFromLines, which locks the header, counts the stored lines again and hands over to the
 * shared save. The callbacks and the field handlers capture the object, so it has to outlive their
 * use.
 */
#include "ledger/Banka.h"

#include "ledger/BankaP.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DoklRady.h"
#include "ledger/FieldValues.h"
#include "ledger/ItemPayment.h"
#include "ledger/PostingService.h"
#include "ledger/RecordChecks.h"
#include "ledger/SummaryDocument.h"
#include "ledger/posting/JournalTotals.h"
#include "ledger/posting/PostingSettings.h"

#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/util/DatabaseInUse.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <cmath>

namespace {

const QString kLinesCaption = QStringLiteral("Položky bankovních výpisů");
const QString kBankaPMasterFields = QStringLiteral("DoklRada;DoklCislo");

// The rate and unit of a currency in the currency list; 1 and 1 when it is not listed.
std::pair<double, int> rateOf(TDatabase &db, const QString &mena)
{
    TSqlStatement st(db, QStringLiteral("SELECT Kurz, Mnozstvi FROM LMENY WHERE Mena = ?"));
    st.bindAll({mena});
    if (!st.step())
        return {1.0, 1};
    // A listed currency with a null rate or unit falls back to 1 as well; a stored zero is passed
    // on as it is.
    return {st.column(0).isNull() ? 1.0 : st.column(0).toDouble(), st.column(1).isNull() ? 1 : st.column(1).toInt()};
}

// With no field given the whole record is examined: the issue date, the agreement of Doklad with
// its two key parts, and an empty designation. With a field given nothing here applies and the
// answer is false; the check of the series is added by the caller.
bool checkBankaErrors(TdmC &dm, TCheckList &list, TField *field)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    TFTable &t = *dm.taBanka;
    TField &doklad = *t.FieldByName(QStringLiteral("Doklad"));
    int count = 0;
    if (!field) {
        CheckRequiredField(*t.FieldByName(QStringLiteral("KdyVystaveno")), list, count, false);
        CheckDokladMatchesKey(doklad, *t.FieldByName(QStringLiteral("DoklRada")),
                              *t.FieldByName(QStringLiteral("DoklCislo")), list, count);
        if (doklad.AsString().isEmpty()) {
            list << TCheckEntry{QStringLiteral("Nezadané označení dokladu. Zadejte jej, nebo vyberte ze seznamu "
                                               "dokladových řad. Pro nové záznamy vyberte dokladovou řadu v obsahu, "
                                               "doklad se bude plnit automaticky."),
                                &doklad};
            ++count;
        }
    }
    return count > 0;
}

} // namespace

TBankaKreditDebet BankaKreditDebet(const QString &smerPlatby, double castka)
{
    // The sign of the amount can turn the side: "P" with 500 gives a credit of 500, "V" with -200
    // a credit of 200, "P" with -50 a debit of 50. Both results are absolute, and an empty or
    // unknown direction lands in the debits.
    const bool kredit = (smerPlatby == u"P" && castka >= 0) || (smerPlatby == u"V" && castka < 0);
    return kredit ? TBankaKreditDebet{std::fabs(castka), 0} : TBankaKreditDebet{0, std::fabs(castka)};
}

TPokladnaObraty BankaObraty(bool zaznamPS, double kredit, double debet)
{
    TPokladnaObraty o;
    // Credits of 1000 and debits of 200 on an opening-balance statement give PS 800, while Prijem
    // and Vydej stay untouched, so the opening balance is not counted as movement of the series
    // too.
    if (zaznamPS)
        o.PS = kredit - debet;
    else {
        o.Prijem = kredit;
        o.Vydej = debet;
    }
    return o;
}

TBankaSoucty BankaSoucty(TDatabase &db, const QString &rada, const QString &cislo, const QString &druhPS)
{
    TBankaSoucty s;
    TSqlStatement st(db, QStringLiteral("SELECT SmerPlatby, COALESCE(Castka, 0), Druh FROM CBANKAP "
                                        "WHERE DoklRada = ? AND DoklCislo = ?"));
    st.bindAll({rada, cislo});
    while (st.step()) {
        ++s.PocetPolozek;
        // Each line is split by itself and nothing is netted: "P" 500, "V" 200 and "V" -50 give
        // credits of 550 and debits of 200.
        const TBankaKreditDebet kd = BankaKreditDebet(st.column(0).toString(), st.column(1).toDouble());
        s.CelkemKredit += kd.Kredit;
        s.CelkemDebet += kd.Debet;
        // One line of the opening-balance kind marks the whole statement. The test for an empty
        // druhPS matters, since otherwise every line without a kind would match a setting that is
        // not filled in.
        if (!druhPS.isEmpty() && st.column(2).toString() == druhPS)
            s.ZaznamPS = true;
    }
    return s;
}

// --- the agenda

TBankaRules::TBankaRules(TdmC &dm, std::function<TForm *()> form)
    : m_dm(dm)
{
    TDocumentAgenda agenda;
    agenda.Entity = 1020;
    agenda.Caption = [] { return Caption(); };
    agenda.PeriodFields = {QStringLiteral("KdyVystaveno")};
    agenda.ZeroEmptyDph = false;
    agenda.Form = form;
    agenda.ErrorCheck = [this, form](TCheckList &list, TField *field, bool) {
        bool added = checkBankaErrors(m_dm, list, field);
        TFTable &t = *m_dm.taBanka;
        TField &doklad = *t.FieldByName(QStringLiteral("Doklad"));
        const bool formOpen = form && form();
        if ((!field || field == &doklad) && !doklad.AsString().isEmpty() && m_dm.Company().IsFirmaOpen() && formOpen) {
            TDataSource *source = t.MasterSource();
            auto *navigator = source ? dynamic_cast<TTable *>(source->DataSet()) : nullptr;
            // The call stands left of the || on purpose: with added first, an earlier finding
            // would short-circuit the expression and the series check would not run.
            added = CheckDokladRada(m_dm.dmL(), list, doklad, navigator, t.MasterFields().isEmpty(),
                                    QStringLiteral("B")) > 0 ||
                    added;
        }
        return added;
    };
    agenda.CheckedFields = {QStringLiteral("Doklad")};
    agenda.UpdateRelated = [this](bool deleting, QString &context) { UpdateRelated(deleting, context); };
    // Runs ahead of the delete's unit, so a line in a closed VAT period stops the delete before
    // removeLines has unposted anything.
    agenda.BeforeDeleteUnit = [this] {
        RefuseClosedVatItems(m_dm, QStringLiteral("CBANKAP"), str("DoklRada"), str("DoklCislo"), Caption());
    };
    agenda.MoveDependents = [this](const QString &fromRada, const QString &fromCislo, const QString &toRada,
                                   const QString &toCislo) { MoveDependents(fromRada, fromCislo, toRada, toCislo); };
    m_rules = std::make_unique<TDocumentRules>(AccountingDocuments(dm), *dm.taBanka, std::move(agenda));
    bind();
}

TBankaRules::~TBankaRules()
{
    // The handler captures this object and must not outlast it. FindField is used because the
    // field may be gone by now, where FieldByName would insist on it.
    if (TField *doklad = m_dm.taBanka->FindField(QStringLiteral("Doklad")))
        doklad->OnChange = nullptr;
}

void TBankaRules::bind()
{
    TFTable &t = *m_dm.taBanka;
    t.FieldByName(QStringLiteral("Doklad"))->OnChange = [this](TField &) { DokladChange(); };
    // A new statement starts without totals and at its currency's rate.
    t.OnNewRecord = [this](TDataSet &) {
        m_rules->NewRecord();
        field("CelkemKredit")->SetAsFloat(0);
        field("CelkemDebet")->SetAsFloat(0);
        field("ZaznamPS")->SetAsBoolean(false);
        setRateFromCurrency();
    };
}

QString TBankaRules::Caption()
{
    return QStringLiteral("Bankovní výpisy");
}

TField *TBankaRules::field(const char *name) const
{
    return m_dm.taBanka->FieldByName(name);
}

QString TBankaRules::str(const char *name) const
{
    return field(name)->AsString();
}

QString TBankaRules::Mena() const
{
    return m_dm.dbS()
        ->SelectValue(QStringLiteral("SELECT Mena FROM LDOKLADY WHERE Rada = ?"), {str("DoklRada")})
        .toString();
}

bool TBankaRules::IsForeign() const
{
    const QString mena = Mena();
    // A series without a currency counts as being in the company's own, so its lines need no
    // conversion.
    return !mena.isEmpty() && mena != LoadPostingSettings(m_dm.Company(), *m_dm.dbS()).Mena;
}

void TBankaRules::setRateFromCurrency()
{
    const auto [kurz, mnozstvi] = rateOf(*m_dm.dbS(), Mena());
    field("Kurz")->SetAsFloat(kurz);
    field("KurzMn")->SetAsInteger(mnozstvi);
}

QVariant TBankaRules::DefaultValue(const TField &f) const
{
    const auto [kurz, mnozstvi] = rateOf(*m_dm.dbS(), Mena());
    if (f.FieldName() == u"Kurz")
        return kurz;
    if (f.FieldName() == u"KurzMn")
        return mnozstvi;
    return f.Value();
}

// --- designation

void TBankaRules::DokladChange()
{
    if (m_inRule)
        return;
    // A true answer ends the rule here, before the warning and before the rate is looked up.
    if (m_rules->SplitDokladOrOffer())
        return;
    TFTable &t = *m_dm.taBanka;
    TField &rada = *field("DoklRada");
    TField &cislo = *field("DoklCislo");
    // Only a record in edit has a stored designation to compare with; a new statement may change
    // its number without a warning.
    const bool editing = t.State() == dsEdit;
    const QString editRada = editing ? m_rules->EditRada() : QString();
    const QString editCislo = editing ? m_rules->EditCislo() : QString();
    if (editing && (rada.AsString() != editRada || cislo.AsString() != editCislo))
        ShowWarningMsg(Caption(), QStringLiteral("Změnil(a) jste označení dokladu, což není obvyklý úkon. Původní "
                                                 "hodnoty záznamu můžete vrátit klávesou Esc."));
    // The series determines the currency, so another series may bring another rate. TBankaPRules
    // binds its RateChange to both fields set here.
    setRateFromCurrency();
    // The lines and their journal lines follow the new designation when the statement is saved (inside
    // the save's unit of work), so that a cancel has nothing to move back.
}

void TBankaRules::MoveDependents(const QString &fromRada, const QString &fromCislo, const QString &toRada,
                                 const QString &toCislo)
{
    MoveDocumentDependents(m_dm, *m_dm.taBankaP, fromRada, fromCislo, toRada, toCislo);
}

// --- related totals

// Takes the stored statement's share out of its series' turnovers and puts the current one in; a
// deleted statement takes its lines along, a renamed one moves them. Inside the save's unit of work.
void TBankaRules::UpdateRelated(bool deleting, QString &context)
{
    TDatabase &db = *m_dm.dbS();
    const QString rada = str("DoklRada"), cislo = str("DoklCislo");
    // The context is set before each part begins, so that it names the part under way if that part
    // fails.
    context = kLinesCaption;
    if (deleting)
        removeLines();
    else if (m_dm.taBanka->State() == dsEdit && (rada != m_rules->EditRada() || cislo != m_rules->EditCislo()))
        MoveDependents(m_rules->EditRada(), m_rules->EditCislo(), rada, cislo);

    context = QStringLiteral("Dokladové řady");
    // The old share leaves the old series and the new share enters the current one, so a change of
    // series is covered too. With receipts of 1000 in the series and a statement going from 300 to
    // 350, the result is 1000 - 300 + 350 = 1050. A new statement has no old values and only adds;
    // a deleted one only subtracts.
    if (m_rules->OldValues()) {
        const auto old = [this](const char *name) { return m_rules->OldValue(QString::fromLatin1(name)); };
        ApplyObratyRady(
            db, old("DoklRada").toString(),
            BankaObraty(old("ZaznamPS").toBool(), old("CelkemKredit").toDouble(), old("CelkemDebet").toDouble()), -1);
    }
    if (!deleting)
        ApplyObratyRady(db, rada,
                        BankaObraty(field("ZaznamPS")->AsBoolean(), field("CelkemKredit")->AsFloat(),
                                    field("CelkemDebet")->AsFloat()),
                        1);
}

// The lines of a deleted statement go with it in the same unit: their journal lines, their payments
// and the rows themselves (a line of a closed VAT period refused the delete before the unit).
void TBankaRules::removeLines()
{
    TDatabase &db = *m_dm.dbS();
    const QString rada = str("DoklRada"), cislo = str("DoklCislo");
    std::vector<TBankaPUhradaLine> lines;
    {
        // The payment data of all lines is gathered and the select closed before the first line is
        // unposted, because the loop below changes tables that these reads depend on.
        TSqlStatement st(db, QStringLiteral("SELECT Klic FROM CBANKAP WHERE DoklRada = ? AND DoklCislo = ? "
                                            "ORDER BY Klic"));
        st.bindAll({rada, cislo});
        std::vector<int> keys;
        while (st.step())
            keys.push_back(st.column(0).toInt());
        for (int klic : keys)
            lines.push_back(BankaPUhradaLineOf(db, rada, cislo, klic));
    }
    for (const TBankaPUhradaLine &line : lines) {
        // Any other result leaves by exception, before this line's payment is taken back and
        // before a row of CBANKAP is deleted.
        if (m_dm.Posting().UnpostFromDenik({rada, cislo, line.Klic}, true, 0, true) != TPostResult::Posted)
            throw EPostingRefused(PostingFailedText());
        UpdatePZFromItem(m_dm, Caption(), BankaPUhrada(db, line), {}, true);
    }
    // The rows go by SQL and not through the lines table, so the delete handlers of TBankaPRules
    // do not run for them. That is why the journal and the payments are dealt with above.
    db.ExecSQL(QStringLiteral("DELETE FROM CBANKAP WHERE DoklRada = ? AND DoklCislo = ?"), {rada, cislo});
    if (m_dm.taBankaP->Active() && m_dm.taBankaP->State() == dsBrowse)
        m_dm.taBankaP->Refresh();
}

// --- the lines' link and lock

bool TBankaRules::RelinkBankaP()
{
    TFTable &p = *m_dm.taBankaP;
    // Both the source and the field list must be set to count as linked. A caller that gets true
    // has made the link itself and is the one to undo it with UnlinkBankaP.
    if (p.MasterSource() && !p.MasterFields().isEmpty())
        return false;
    p.SetMasterSource(m_dm.DataSourceOf(m_dm.taBanka));
    p.SetMasterFields(kBankaPMasterFields);
    return true;
}

bool TBankaRules::UnlinkBankaP()
{
    TFTable &p = *m_dm.taBankaP;
    const bool linked = p.MasterSource() && !p.MasterFields().isEmpty();
    p.SetMasterFields(QString());
    p.SetMasterSource(nullptr);
    return linked;
}

void TBankaRules::LockHeader()
{
    TFTable &t = *m_dm.taBanka;
    // A statement already in insert or edit needs no further lock, so this can be called
    // repeatedly during one change of a line.
    if (t.State() != dsBrowse)
        return;
    try {
        t.Edit();
    } catch (const EDBEngineError &e) {
        QString user;
        // Only a lock held by another user is explained to the user; other database errors go on
        // to the caller unchanged.
        if (!IsLockConflict(e, user))
            throw;
        ShowErrorMsg(kLinesCaption, QStringLiteral("Nelze uzamknout hlavičku dokladu. Záznam je blokován uživatelem "
                                                   "%1. Položky můžete editovat až bude doklad uvolněn.")
                                        .arg(user));
        Abort();
    }
}

void TBankaRules::SaveHeaderFromLines()
{
    LockHeader();
    // The totals are counted from the stored lines instead of being adjusted by a difference, so
    // the line must have been written before this runs. The header fields are set next, because
    // SaveAfterItems derives the series turnovers from them through UpdateRelated.
    const TBankaSoucty s = BankaSoucty(*m_dm.dbS(), str("DoklRada"), str("DoklCislo"),
                                       LoadPostingSettings(m_dm.Company(), *m_dm.dbS()).DruhPS);
    field("PocetPolozek")->SetAsInteger(s.PocetPolozek);
    field("CelkemKredit")->SetAsFloat(s.CelkemKredit);
    field("CelkemDebet")->SetAsFloat(s.CelkemDebet);
    field("ZaznamPS")->SetAsBoolean(s.ZaznamPS);
    m_rules->SaveAfterItems();
}
