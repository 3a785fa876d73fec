#include "payroll/wages/MzdyRules.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollLookups.h"
#include "payroll/PayrollTableService.h"
#include "payroll/calc/PayrollSums.h"
#include "payroll/checks/PayrollChecks.h"
#include "payroll/wages/HolidayAccount.h"
#include "payroll/wages/MzdaItemRules.h"
#include "payroll/wages/MzdaRules.h"
#include "payroll/wages/MzdaFill.h"
#include "payroll/wages/MzdaSums.h"

#include "ledger/DataModL.h"
#include "ledger/DocumentRules.h"

#include "data/Cascade.h"
#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "data/Nesrovnalosti.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QDate>
#include <QScopeGuard>

namespace {

const QString kMzdyAgendaCaption = QStringLiteral("Mzdy");
const QString kMzdyWageCaption = QStringLiteral("Měsíční mzdy");

TdmL &ledgerOf(TdmM &dm)
{
    auto *ledger = dynamic_cast<TdmL *>(dm.Company().Module(TCompanyModule::L));
    if (!ledger)
        throw Exception(QStringLiteral("Data účetnictví firmy nejsou otevřena."));
    return *ledger;
}

} // namespace

TDocumentModule PayrollDocuments(TdmM &dm)
{
    return TDocumentModule{
        .Ledger = ledgerOf(dm),
        .Company = dm.Company(),
        .Interactive = [&dm] { return dm.Interactive; },
        // a new wage waits for the employee's records being typed, which it takes over
        .RefuseUnsavedLists = [&dm](const TFTable *own) { return own == dm.taMzdy && dm.CheckUnsavedZamestTables(); },
        .Posting = [] { return nullptr; },
        .Journal = [] { return nullptr; },
        .ChangedLists = [&dm] { return QList<TFTable *>{dm.taMParZpr}; },
    };
}

TMzdyRules::TMzdyRules(TdmM &dm, const TWageItemAmounts &amounts, const TWageCalcInputs *calc,
                       std::function<TForm *()> form)
    : m_dm(dm)
    , m_amounts(amounts)
    , m_calc(calc)
    , m_form(std::move(form))
    , m_checks(std::make_unique<TPayrollChecks>(dm, calc))
    , m_posledniNavrhy(std::make_unique<TMzdaNavrhy>())
{
    TDocumentAgenda agenda;
    agenda.Entity = kEntityMzdy;
    agenda.Caption = [] { return kMzdyAgendaCaption; };
    agenda.ZeroEmptyDph = false;
    agenda.Form = m_form;
    agenda.ErrorCheck = [this](TCheckList &list, TField *field, bool) {
        return m_checks->CheckMzdyErrors(list, field);
    };
    agenda.WarningCheck = [this](TCheckList &list, TField *field, bool) {
        return m_checks->CheckMzdyWarnings(list, field);
    };
    agenda.UpdateRelated = [this](bool deleting, QString &context) { updateRelated(deleting, context); };
    // a wage has no designation of a series: it is known by its key
    agenda.DokladField.clear();
    agenda.RadaField.clear();
    agenda.CisloField.clear();
    agenda.RaisesSeries = false;
    agenda.SeriesFromNavigator = false;
    m_rules = std::make_unique<TDocumentRules>(PayrollDocuments(dm), *dm.taMzdy, std::move(agenda));
    bind();

    const std::tuple<TFTable *, const char *, TMzdaItemRules::TCheck, TMzdaItemRules::TCheck> items[] = {
        {dm.taMz2Srazky, "Měsíční srážky", &TPayrollChecks::CheckSrazkyErrors, &TPayrollChecks::CheckSrazkyWarnings},
        {dm.taMz2Davky, "Jiné dávky", &TPayrollChecks::CheckDavkyErrors, &TPayrollChecks::CheckDavkyWarnings},
        {dm.taMz2Neodpr, "Nepřítomnost", &TPayrollChecks::CheckNeodprErrors, &TPayrollChecks::CheckNeodprWarnings},
        {dm.taMz2Vykaz, "Úkolová mzda", &TPayrollChecks::CheckVykazErrors, &TPayrollChecks::CheckVykazWarnings},
        {dm.taMz2Pripl, "Příplatky", &TPayrollChecks::CheckPriplErrors, &TPayrollChecks::CheckPriplWarnings},
        {dm.taMz2Nahr, "Náhrady", &TPayrollChecks::CheckNahrErrors, &TPayrollChecks::CheckNahrWarnings},
        {dm.taMz2Slozky, "Složky mzdy", &TPayrollChecks::CheckSlozkyErrors, &TPayrollChecks::CheckSlozkyWarnings},
        {dm.taMz2NezdC, "Nezdanitelné části základu daně", &TPayrollChecks::CheckNezdCErrors,
         &TPayrollChecks::CheckNezdCWarnings},
    };
    for (const auto &[table, caption, errors, warnings] : items)
        m_items.push_back(std::make_unique<TMzdaItemRules>(dm, *this, *table, QString::fromUtf8(caption), errors,
                                                           warnings, *m_checks, m_form));
}

TMzdyRules::~TMzdyRules()
{
    m_items.clear();
    m_rules.reset();
    TFTable &t = *m_dm.taMzdy;
    for (int i = 0; i < t.FieldCount(); ++i)
        if (t.Fields(i)->FieldKind() == fkData)
            t.Fields(i)->OnChange = nullptr;
    // the tables keep the rights of their agenda
    const TCompanyContext &company = m_dm.Company();
    GuardByRights(company, *m_dm.taMzdy, kEntityMzdy);
    for (TFTable *child : m_dm.MzdyChildren())
        GuardByRights(company, *child, kEntityMzdy);
}

void TMzdyRules::bind()
{
    TFTable &t = *m_dm.taMzdy;
    t.OnNewRecord = [this](TDataSet &) { newRecord(); };
    t.BeforeEdit = [this](TDataSet &mzdy) {
        RefuseLockedMzda(mzdy);
        m_rules->BeforeEdit();
        m_puvodniPrac = mzdy.FieldByName(QStringLiteral("Prac"))->AsString();
        rememberProposals();
    };
    t.BeforePost = [this, shared = t.BeforePost](TDataSet &mzdy) {
        Calculate();
        refuseMissingLaw();
        shared(mzdy);
    };
    t.BeforeDelete = [this](TDataSet &) { beforeDelete(); };
    t.BeforeInsert = [this, shared = t.BeforeInsert](TDataSet &mzdy) {
        shared(mzdy);
        m_puvodniPrac.clear();
        rememberProposals();
    };
    t.BeforeCancel = [this, shared = t.BeforeCancel](TDataSet &mzdy) {
        beforeCancel();
        if (shared)
            shared(mzdy);
    };
    // Every change of the wage being typed computes it again, so that its stored insurance, tax and
    // hours follow their proposals at once (as the save would make them) and the card shows the figures
    // the save stores. A field the calculation sets itself does not start another run.
    for (int i = 0; i < t.FieldCount(); ++i)
        if (TField *field = t.Fields(i); field->FieldKind() == fkData)
            field->OnChange = [this](TField &) { Calculate(); };
    t.FieldByName(QStringLiteral("Prac"))->OnChange = [this](TField &) {
        pracChanged();
        Calculate();
    };
    t.FieldByName(QStringLiteral("Rok"))->OnChange = [this](TField &) {
        periodChanged(true);
        Calculate();
    };
    t.FieldByName(QStringLiteral("Mesic"))->OnChange = [this](TField &) {
        periodChanged(false);
        Calculate();
    };
    // the period a new wage left in the processing parameters shows once it is stored
    t.AfterPost = [this, shared = t.AfterPost](TDataSet &mzdy) {
        if (shared)
            shared(mzdy);
        if (m_dm.taMParZpr->Active() && m_dm.taMParZpr->State() == dsBrowse)
            m_dm.taMParZpr->Refresh();
    };
}

// A new wage: its key, the unpaid-leave flag of the processing parameters and their period (else the
// month before today).
void TMzdyRules::newRecord()
{
    m_rules->NewRecord();
    // the new wage's fields follow the proposals of a blank wage, not those of the wage shown before it
    rememberProposals();
    TFTable &t = *m_dm.taMzdy;
    TFTable &par = *m_dm.taMParZpr;
    const bool hasPar = par.Active() && !par.IsEmpty();
    const auto parInt = [&](const char *name) { return hasPar ? par.FieldByName(name)->AsInteger() : 0; };
    t.FieldByName(QStringLiteral("Klic"))->SetAsInteger(NextItemKey(*m_dm.dbS(), t, m_dm.Company().Lsys()));
    if (hasPar)
        t.FieldByName(QStringLiteral("NVOdvZa"))->SetValue(par.FieldByName(QStringLiteral("NVOdvZa"))->Value());
    const TMzdaPeriod period = NewMzdaPeriod(parInt("Rok"), parInt("Mesic"), QDate::currentDate());
    t.FieldByName(QStringLiteral("Rok"))->SetAsInteger(period.Rok);
    t.FieldByName(QStringLiteral("Mesic"))->SetAsInteger(period.Mesic);
    t.FieldByName(QStringLiteral("Ukonceno"))->SetAsBoolean(false);
    m_puvodniPrac.clear();
    m_dm.NewMzda = 1;
}

// A new wage cancelled takes along the items its employee's standing items made for it.
void TMzdyRules::beforeCancel()
{
    TFTable &t = *m_dm.taMzdy;
    const bool inserting = t.State() == dsInsert;
    m_dm.NewMzda = 0;
    if (!inserting)
        return;
    const int klic = t.FieldByName(QStringLiteral("Klic"))->AsInteger();
    if (klic == 0 || !m_dm.dbS()->SelectValue(QStringLiteral("SELECT Klic FROM %1 WHERE Klic = ?")
                                                   .arg(GetSqlTableName(t)),
                                               {klic})
                          .isNull())
        return;
    DeleteMzdaItems(m_dm, klic);
}

void TMzdyRules::loadName()
{
    TFTable &t = *m_dm.taMzdy;
    if (t.State() != dsEdit && t.State() != dsInsert)
        return;
    TZamestJmeno jmeno;
    GetZamestJmeno(m_dm, t.FieldByName(QStringLiteral("Prac"))->AsString(), jmeno);
    t.FieldByName(QStringLiteral("KrestniJmeno"))->SetAsString(jmeno.KrestniJmeno);
    t.FieldByName(QStringLiteral("Prijmeni"))->SetAsString(jmeno.Prijmeni);
    t.FieldByName(QStringLiteral("Titul"))->SetAsString(jmeno.Titul);
}

void TMzdyRules::pracChanged()
{
    if (m_restoringPrac)
        return;
    TFTable &t = *m_dm.taMzdy;
    TField &pracField = *t.FieldByName(QStringLiteral("Prac"));
    const QString prac = pracField.AsString();
    const auto restore = [&] {
        m_restoringPrac = true;
        const auto done = qScopeGuard([this] { m_restoringPrac = false; });
        pracField.SetAsString(m_puvodniPrac);
    };
    const auto asked = [&](const QString &question) {
        return !m_dm.Interactive ||
               ShowWarningMsg(kMzdyWageCaption, question, MB_YESNO | MB_DEFBUTTON2) == IDYES;
    };
    if (prac != m_puvodniPrac) {
        if (t.State() == dsEdit) {
            if (asked(QStringLiteral("Chcete změnit pracovníka")))
                m_puvodniPrac = prac;
            else
                restore();
        } else if (t.State() == dsInsert && m_dm.NewMzda && !prac.trimmed().isEmpty()) {
            if (m_puvodniPrac.isEmpty() ||
                asked(QStringLiteral("Chcete změnit zkratku pracovníka a vytvořit novou mzdu podle údajů v "
                                     "personalistice"))) {
                try {
                    refillFromZamest(prac);
                } catch (const EAbort &) {
                    restore();
                    loadName();
                    throw;
                }
                m_puvodniPrac = prac;
            } else {
                restore();
            }
        }
    }
    loadName();
}

// The card's values and the standing items into the new wage; its earlier items go.
void TMzdyRules::refillFromZamest(const QString &prac)
{
    TFTable &t = *m_dm.taMzdy;
    m_dm.NewMzda = 0;
    const auto again = qScopeGuard([this] { m_dm.NewMzda = 1; });
    FillMzdaDetails(m_dm, prac, t.FieldByName(QStringLiteral("Rok"))->AsInteger(),
                    t.FieldByName(QStringLiteral("Mesic"))->AsInteger(), t.FieldByName(QStringLiteral("Klic"))->AsInteger(),
                    m_amounts);
    FillMzdaFromZamest(m_dm, prac);
}

void TMzdyRules::periodChanged(bool rokChanged)
{
    TFTable &t = *m_dm.taMzdy;
    const int rok = t.FieldByName(QStringLiteral("Rok"))->AsInteger();
    const int mesic = t.FieldByName(QStringLiteral("Mesic"))->AsInteger();
    if (m_dm.Interactive) {
        WarnPrumNemMissing(m_dm, rok, mesic);
        WarnPrumVydMissing(m_dm, rok, mesic);
    }
    // a stored wage's compensations follow its year with its save; a new wage a program fills with its
    // own values (NewMzda cleared) keeps its items
    if (t.State() != dsInsert || !m_dm.NewMzda)
        return;
    const QString prac = t.FieldByName(QStringLiteral("Prac"))->AsString();
    const int klic = t.FieldByName(QStringLiteral("Klic"))->AsInteger();
    if (prac.trimmed().isEmpty())
        return;
    if (rokChanged) {
        SyncNahrRok(m_dm, klic, prac, rok);
        RefillNezdC(m_dm, prac, rok, klic, m_amounts);
    }
    RefillSrazky(m_dm, prac, rok, mesic, klic, m_amounts);
}

// A wage goes with all its items, after the question when the user asks for it.
void TMzdyRules::beforeDelete()
{
    TFTable &t = *m_dm.taMzdy;
    RefuseLockedMzda(t);
    m_dm.Company().RequireFull(kEntityMzdy);
    if (m_dm.AskBeforeMzdaDelete && m_dm.Interactive) {
        const QString jmeno =
            QString(t.FieldByName(QStringLiteral("Prijmeni"))->AsString().trimmed() + QLatin1Char(' ') +
                    t.FieldByName(QStringLiteral("KrestniJmeno"))->AsString().trimmed())
                .trimmed();
        const QString question = QStringLiteral("Chcete opravdu zrušit mzdu %1.%2 pracovníka %3 a všechny její složky")
                                     .arg(t.FieldByName(QStringLiteral("Mesic"))->AsInteger())
                                     .arg(t.FieldByName(QStringLiteral("Rok"))->AsInteger())
                                     .arg(jmeno);
        if (ShowQuestionMsg(QStringLiteral("Smazání mzdy"), question, MB_YESNO | MB_DEFBUTTON2) != IDYES)
            Abort();
    }
    m_rules->BeforeDelete();
}

// Inside the wage's unit: a deleted wage takes its items along; a saved one keeps the totals of its
// stored items, and a new one leaves its period to the processing parameters for the next new wage.
void TMzdyRules::updateRelated(bool deleting, QString &context)
{
    TFTable &t = *m_dm.taMzdy;
    TDatabase &db = *m_dm.dbS();
    const int klic = t.FieldByName(QStringLiteral("Klic"))->AsInteger();
    if (deleting) {
        context = QStringLiteral("Položky mzdy a dovolená");
        DeleteMzdaItems(m_dm, klic);
        return;
    }
    if (t.State() == dsEdit) {
        context = m_dm.Caption(m_dm.taMz2Nahr);
        SyncNahrRok(m_dm, klic, t.FieldByName(QStringLiteral("Prac"))->AsString(),
                    t.FieldByName(QStringLiteral("Rok"))->AsInteger());
    }
    context = m_dm.Caption(&t);
    WriteMzdaSums(t, ReadMzdaSums(m_dm, klic, t.FieldByName(QStringLiteral("Rok"))->AsInteger(), m_amounts), true);
    Calculate();
    if (t.State() == dsInsert) {
        context = m_dm.Caption(m_dm.taMParZpr);
        db.ExecSQL(
            QStringLiteral("UPDATE %1 SET Rok = ?, Mesic = ?").arg(GetSqlTableName(*m_dm.taMParZpr)),
            {t.FieldByName(QStringLiteral("Rok"))->AsInteger(), t.FieldByName(QStringLiteral("Mesic"))->AsInteger()});
    }
}

void TMzdyRules::SaveHeaderFromItems()
{
    TFTable &t = *m_dm.taMzdy;
    const int klic = t.FieldByName(QStringLiteral("Klic"))->AsInteger();
    WriteMzdaSums(t, ReadMzdaSums(m_dm, klic, t.FieldByName(QStringLiteral("Rok"))->AsInteger(), m_amounts), false);
    Calculate();
    m_rules->SaveAfterItems();
}

void TMzdyRules::rememberProposals()
{
    *m_posledniNavrhy = VypocetMzdyZaznamu(m_dm, *m_dm.taMzdy).Navrhy;
}

TMzdaVypocet TMzdyRules::Calculate()
{
    TFTable &t = *m_dm.taMzdy;
    if (m_calculating || (t.State() != dsEdit && t.State() != dsInsert))
        return {};
    m_calculating = true;
    const auto done = qScopeGuard([this] { m_calculating = false; });
    const TMzdaVypocet v = VypocetMzdyZaznamu(m_dm, t, *m_posledniNavrhy);
    if (t.State() != dsEdit && t.State() != dsInsert)
        return v;
    // The card's calculated figures are the whole calculation again: computed once, after the stored
    // fields below are set, not after each of them.
    const bool autoCalc = t.AutoCalcFields;
    t.AutoCalcFields = false;
    auto calcAgain = qScopeGuard([&t, autoCalc] { t.AutoCalcFields = autoCalc; });
    const auto set = [&](const char *name, double value) {
        TField *field = t.FieldByName(QLatin1String(name));
        if (field->IsNull() || field->AsFloat() != value)
            field->SetAsFloat(value);
    };
    const TMzdaNavrhy &s = v.Ulozene;
    set("OdpracovaneD", s.OdpracovaneD);
    set("OdpracovaneH", s.OdpracovaneH);
    set("HodinovaMzdaH", s.HodinovaMzdaH);
    set("MesicniMzdaH", s.MesicniMzdaH);
    set("ZaklZP", s.ZaklZP);
    set("NVZa", s.NVZa);
    set("ZPZa", s.ZPZa);
    set("ZaklSP", s.ZaklSP);
    set("SPZa", s.SPZa);
    set("Dan", s.Dan);
    if (t.FieldByName(QStringLiteral("TypDan"))->AsString() != s.TypDan)
        t.FieldByName(QStringLiteral("TypDan"))->SetAsString(s.TypDan);
    const int rok = t.FieldByName(QStringLiteral("Rok"))->AsInteger();
    const int mesic = t.FieldByName(QStringLiteral("Mesic"))->AsInteger();
    const TMzdaSouhrny souhrny = UpdateMzdaSouhrny(v, rok, mesic);
    set("HrubaMzda", souhrny.HrubaMzda);
    set("CistaMzda", souhrny.CistaMzda);
    set("FillDbl1", souhrny.FillDbl1);
    set("FillDbl2", souhrny.FillDbl2);
    set("Dluh", souhrny.Dluh);
    set("Dobirka", souhrny.Dobirka);
    set("ZaklDanSn", souhrny.ZaklDanSn);
    TField *mzOb = t.FieldByName(QStringLiteral("MzOb"));
    if (souhrny.MzOb.isValid())
        mzOb->SetAsDateTime(QDateTime(souhrny.MzOb, QTime()));
    else
        mzOb->Clear();
    calcAgain.dismiss();
    t.AutoCalcFields = autoCalc;
    if (autoCalc)
        t.CalcFields();
    return v;
}

void TMzdyRules::refuseMissingLaw()
{
    TFTable &t = *m_dm.taMzdy;
    const bool checksShown = (m_form && m_form()) || TUnattendedChecks::Current();
    if (checksShown || !IsCascadeIdle())
        return;
    const QStringList missing = VypocetMzdyZaznamu(m_dm, t).ChybiParametry;
    if (missing.isEmpty())
        return;
    ShowErrorMsg(kMzdyWageCaption, QStringLiteral("Pro %1/%2 chybí v programu zákonné parametry mezd (%3)")
                                       .arg(t.FieldByName(QStringLiteral("Mesic"))->AsInteger())
                                       .arg(t.FieldByName(QStringLiteral("Rok"))->AsInteger())
                                       .arg(missing.join(QStringLiteral(", "))));
    Abort();
}
