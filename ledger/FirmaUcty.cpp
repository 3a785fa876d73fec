/*
 * Keeps the rules of the company's own bank accounts, attached to their table as event handlers by
 * HookFirmaUcty. A new record gets defaults, switching homebanking on fills the fields it needs,
 * and a post runs the checks, may stop on their findings and takes the main mark from the other
 * accounts. Once the main account is written, its data go to the open company object. The same
 * check functions serve a whole record, with a null field, and a single field under validation;
 * the post collects findings in the company's shared lists.
 */
#include "ledger/FirmaUcty.h"

#include "ledger/DataModL.h"
#include "ledger/NamedFields.h"
#include "ledger/RecordChecks.h"
#include "ledger/codelists/CalcFields.h"
#include "ledger/codelists/CodeListChecks.h"

#include "data/Cascade.h"
#include "data/SettingsRight.h"
#include "data/LegalLookups.h"
#include "data/Nesrovnalosti.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/BankAccounts.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/LocateEx.h"
#include "lib/util/SqlTables.h"
#include "lib/util/StringRoutines.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"

#include <memory>

namespace {

// The homebanking formats the warning check accepts. The comparison is case-sensitive, and the
// empty text is not among them, so a missing format is reported like an unknown one.
const QStringList &formatyHB()
{
    static const QStringList codes{QStringLiteral("ABO"),    QStringLiteral("ABOOL"), QStringLiteral("MBEST"),
                                   QStringLiteral("GEMINI"), QStringLiteral("MCC"),   QStringLiteral("CITIBANK")};
    return codes;
}

// Another account than this one is the main one.
bool otherMainExists(TTable &t, const QString &nazevUctu)
{
    TSqlStatement select(*t.Database(), QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ? AND %1 <> ?")
                                            .arg(QuoteIdentifier(QStringLiteral("NazevUctu")), GetSqlTableName(t),
                                                 QuoteIdentifier(QStringLiteral("Hlavni"))));
    select.bind(1, true);
    select.bind(2, nazevUctu);
    return select.step();
}

// One row is enough for true; the content of the row does not matter. New records use this to make
// the first account the main one.
bool tableHoldsAccount(TTable &t)
{
    TSqlStatement select(*t.Database(), QStringLiteral("SELECT 1 FROM %1").arg(GetSqlTableName(t)));
    return select.step();
}

QString bankFormat(const TCompanyContext &company, const QString &kodBanky)
{
    // The table of banks may be missing, and a blank code has nothing to look up; both give an
    // empty format, as does a bank without one.
    TFTable *banky = company.Banky();
    if (!banky || kodBanky.isEmpty())
        return {};
    const QVariant format =
        LookupEx(*banky, QStringLiteral("Kod"), kodBanky, QStringLiteral("FormatHB"), QVariant(), true, true);
    return format.isNull() ? QString() : format.toString();
}

void pouzivaHBChange(const TCompanyContext &company, TDataSet &t)
{
    // Only switching homebanking on fills anything. Switching it off leaves the earlier values in
    // place.
    if (!FieldOf(t, "PouzivaHB").AsBoolean())
        return;
    const QString kodBanky = FieldText(t, "KodBanky");
    // A format already chosen is kept; the bank's usual one only fills a gap.
    if (FieldText(t, "FormatHB").isEmpty())
        FieldOf(t, "FormatHB").SetAsString(bankFormat(company, kodBanky));
    // Every bank code but 2400 gets "000" for branch and client. With 2400 both fields stay as the
    // user left them.
    if (kodBanky != u"2400") {
        FieldOf(t, "CisloPobocky").SetAsString(QStringLiteral("000"));
        FieldOf(t, "CisloKlienta").SetAsString(QStringLiteral("000"));
    }
    // Unlike the format, the interval is set anew at each switching on, whatever it held before.
    FieldOf(t, "IntervalOd").SetAsString(QStringLiteral("001"));
    FieldOf(t, "IntervalDo").SetAsString(QStringLiteral("999"));
}

// The main account loses no other account's flag until this one is stored: both go in one unit.
void clearOtherMains(TTable &t, const QString &nazevUctu)
{
    TSqlStatement update(*t.Database(), QStringLiteral("UPDATE %1 SET %2 = ? WHERE %3 <> ?")
                                            .arg(GetSqlTableName(t), QuoteIdentifier(QStringLiteral("Hlavni")),
                                                 QuoteIdentifier(QStringLiteral("NazevUctu"))));
    update.bind(1, false);
    update.bind(2, nazevUctu);
    update.exec();
}

void copyToFirma(const TCompanyContext &company, const TDataSet &t)
{
    if (!company.IsFirmaOpen())
        return;
    // Only the company object in memory changes here; this function does not save it.
    TBoFirma &firma = company.Firma();
    firma.BaUcet = FieldText(t, "BaUcet");
    firma.KodBanky = FieldText(t, "KodBanky");
    firma.SpecSym = FieldText(t, "SpecSym");
    firma.NazevBaUctu = FieldText(t, "NazevUctu");
    firma.MistoBaUctu = FieldText(t, "Misto");
}

// Fills the calculated fields that HookFirmaUcty adds before the table opens. It reads from the
// data set passed in, whose row is the one being calculated.
void calcUcet(TdmL &dm, TDataSet &ds)
{
    TFTable *banky = dm.Company().Banky();
    // Without a table of banks the name is blank instead of the calculation failing.
    FieldOf(ds, "CaNazevBanky")
        .SetAsString(banky ? CodeValue(*banky, QStringLiteral("Kod"), FieldText(ds, "KodBanky"), QStringLiteral("Nazev"))
                                 .toString()
                           : QString());
    // The shortened name has at most 22 characters, which is the size the calculated field is
    // declared with.
    FieldOf(ds, "CaNazevDoklRady")
        .SetAsString(ShortDoklRadaName(
            CodeValue(*dm.taDoklRady, QStringLiteral("Rada"), FieldText(ds, "DoklRada"), QStringLiteral("Nazev"))
                .toString()));
    // Gives one text such as "Běžný 123/0100" from name, account number and bank code.
    FieldOf(ds, "CaNazevCisloUc")
        .SetAsString(FieldText(ds, "NazevUctu") + u' ' + FieldText(ds, "BaUcet") + u'/' + FieldText(ds, "KodBanky"));
}

} // namespace

QString FirmaUctCaption(const TCompanyContext &company)
{
    return company.IsDomacnost() ? QStringLiteral("Nastavení domácnosti") : QStringLiteral("Nastavení firmy");
}

// A name of 22 characters stays whole; one of 23 becomes its first 19 and three dots, again 22 in
// all.
QString ShortDoklRadaName(const QString &name)
{
    return name.size() > 22 ? name.left(19) + QStringLiteral("...") : name;
}

bool CheckFirmaUctErrors(TdmL &dm, TCheckList &errors, TField *field)
{
    // The caller's list may already hold findings, so the result compares sizes: true means that
    // this call added something.
    const auto before = errors.size();
    TFTable &t = *dm.taFirmaUct;
    int count = 0;
    // A missing account number is an error only for the whole record, so validating one field does
    // not complain about another still to be filled in.
    if (!field)
        CheckRequiredField(FieldOf(t, "BaUcet"), errors, count, false);
    TField &specSym = FieldOf(t, "SpecSym");
    if (CoversField(field, "SpecSym") && !IsDigitsOnly(specSym.AsString()))
        errors << TCheckEntry{QStringLiteral("Chybný nenumerický znak. Zadejte pouze číslice (0..9)."), &specSym};
    return errors.size() > before;
}

bool CheckFirmaUctWarnings(TdmL &dm, TCheckList &warnings, TField *field)
{
    const auto before = warnings.size();
    TFTable &t = *dm.taFirmaUct;
    const bool hb = FieldOf(t, "PouzivaHB").AsBoolean();
    int count = 0;
    // These findings concern the record as a whole and would be premature while a single field is
    // being edited. The three homebanking ones apply only with PouzivaHB on.
    if (!field) {
        CheckRequiredField(FieldOf(t, "NazevUctu"), warnings, count, false);
        CheckRequiredField(FieldOf(t, "KodBanky"), warnings, count, false);
        if (hb && FieldText(t, "DoklRada").isEmpty())
            warnings << TCheckEntry{QStringLiteral("Nepřiřazená řada dokladů. Zadejte dokladovou řadu bankovních "
                                                   "výpisů odpovídající bankovnímu účtu."),
                                    &FieldOf(t, "DoklRada")};
        if (hb && !formatyHB().contains(FieldText(t, "FormatHB")))
            warnings << TCheckEntry{
                QStringLiteral("Nezadaný formát souborů pro export a import homebankingu. "
                               "Klávesou F12 otevřte seznam formátů a vyberte odpovídající formát."),
                &FieldOf(t, "FormatHB")};
        if (hb && FieldText(t, "ZkrNazev").contains(u'@'))
            warnings << TCheckEntry{QStringLiteral("Nepovolený znak \"@\". Odstraňte nepovolený znak."),
                                    &FieldOf(t, "ZkrNazev")};
    }
    TField &baUcet = FieldOf(t, "BaUcet");
    // The two tests are independent, so an account typed together with its bank code can bring
    // both warnings.
    if (CoversField(field, "BaUcet")) {
        if (!IsValidBankAccount(baUcet.AsString()))
            warnings << TCheckEntry{QStringLiteral("Chybný bankovní účet, není splněna kontrola na modulo 11. "
                                                   "Zkontrolujte bankovní účet."),
                                    &baUcet};
        if (baUcet.AsString().contains(u'/'))
            warnings << TCheckEntry{QStringLiteral("Nepovolený znak (/) v čísle účtu. Odtraňte lomítko z čísla účtu, "
                                                   "kód banky zadejte do samostatného údaje."),
                                    &baUcet};
    }
    TField &kodBanky = FieldOf(t, "KodBanky");
    TFTable *banky = dm.Company().Banky();
    // A blank code is left to the required-field warning above, and without a table of banks there
    // is nothing to compare with.
    if (CoversField(field, "KodBanky") && !kodBanky.AsString().isEmpty() && banky &&
        !BankaExists(*banky, kodBanky.AsString()))
        warnings << TCheckEntry{QStringLiteral("Neznámý kód banky %1. Opravte kód banky, nebo jej doplňte do seznamu "
                                               "bank.")
                                    .arg(kodBanky.AsString()),
                                &kodBanky};
    // The question goes to the stored rows of the other accounts; a record that is itself the main
    // one needs no query. The finding belongs to no field, hence the null pointer.
    if (!field && !FieldOf(t, "Hlavni").AsBoolean() && !otherMainExists(t, FieldText(t, "NazevUctu")))
        warnings << TCheckEntry{QStringLiteral("Není nastaven hlavní bankovní účet. Nastavte jeden účet jako hlavní "
                                               "(nejčastěji používaný)."),
                                nullptr};
    return warnings.size() > before;
}

bool CheckFirmaUct(TdmL &dm, TCheckList &errors, TCheckList &warnings, TField *field)
{
    // Both results are taken before they are joined, because a direct || would skip the warnings
    // as soon as an error was found.
    const bool anyError = CheckFirmaUctErrors(dm, errors, field);
    const bool anyWarning = CheckFirmaUctWarnings(dm, warnings, field);
    return anyError || anyWarning;
}

// The handlers hold references to the module, its company and its table, so all of these must live
// as long as the handlers can fire.
void HookFirmaUcty(TdmL &dm)
{
    TFTable &t = *dm.taFirmaUct;
    const TCompanyContext &company = dm.Company();
    // Insert, edit and delete ask for the same right to change settings before they begin.
    t.BeforeInsert = [&company](TDataSet &) { RequireSettingsChange(company, FirmaUctCaption(company)); };
    t.BeforeEdit = [&company](TDataSet &) { RequireSettingsChange(company, FirmaUctCaption(company)); };
    t.BeforeDelete = [&company](TDataSet &) { RequireSettingsChange(company, FirmaUctCaption(company)); };
    t.OnNewRecord = [&t](TDataSet &) {
        FieldOf(t, "PresunoutVypisPoZprac").SetAsBoolean(false);
        FieldOf(t, "PouzivaHB").SetAsBoolean(false);
        // The first account is proposed as the main one, later ones are not.
        FieldOf(t, "Hlavni").SetAsBoolean(!tableHoldsAccount(t));
    };
    t.BeforeOpen = [](TDataSet &ds) {
        // The fields are added before opening so that they exist by the time the first row is
        // calculated.
        AddCalcFields(
            static_cast<TTable &>(ds),
            {{"CaNazevBanky", ftString, 55}, {"CaNazevDoklRady", ftString, 22}, {"CaNazevCisloUc", ftString, 32}});
    };
    t.OnCalcFields = [&dm](TDataSet &ds) { calcUcet(dm, ds); };
    t.AfterOpen = [&dm, &t](TDataSet &) {
        // Field handlers are attached after each opening, when the table's fields can be looked up
        // by name.
        FieldOf(t, "PouzivaHB").OnChange = [&dm, &t](TField &) { pouzivaHBChange(dm.Company(), t); };
        for (const char *name : {"BaUcet", "KodBanky", "SpecSym"})
            FieldOf(t, name).OnValidate = [&dm](TField &field) {
                TCheckList errors;
                // The list is local, so validating a field leaves the company's shared lists
                // alone. Abort stops the change after the message has been shown.
                if (CheckFirmaUctErrors(dm, errors, &field)) {
                    ShowNesrovnalostiList(FirmaUctCaption(dm.Company()), errors);
                    Abort();
                }
            };
    };
    t.BeforePost = [&dm, &t](TDataSet &) {
        TCheckLists &lists = dm.Company().CheckLists();
        // The lists are shared and outlive a post; without clearing, findings of the previous one
        // would show again.
        lists.Clear();
        CheckFirmaUct(dm, lists.Errors, lists.Warnings, nullptr);
        // While a cascade runs, the findings are collected but no dialog appears and the post goes
        // on. Otherwise the dialog's answer decides whether the post is aborted.
        if (IsCascadeIdle() && ShowNesrovnalosti(FirmaUctCaption(dm.Company()), lists.Errors, lists.Warnings))
            Abort();
        // A record without the main mark changes no other account and needs no unit of its own
        // here.
        if (!FieldOf(t, "Hlavni").AsBoolean())
            return;
        // The other accounts lose the main mark in the unit the account's own write commits.
        t.BeginUnit();
        clearOtherMains(t, FieldText(t, "NazevUctu"));
    };
    // The copy waits for the finished write, so an aborted or failed post does not reach the
    // company object.
    t.AfterPost = [&company](TDataSet &ds) {
        if (FieldOf(ds, "Hlavni").AsBoolean())
            copyToFirma(company, ds);
    };
}
