#include "ledger/AddressBook.h"

#include "ledger/WhereUsed.h"

#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/FieldRoutines.h"
#include "ledger/LedgerLists.h"
#include "ledger/NamedFields.h"
#include "ledger/RecordChecks.h"
#include "ledger/codelists/CalcFields.h"
#include "ledger/codelists/CodeListChecks.h"

#include "data/AgendaForms.h"
#include "data/Cascade.h"
#include "data/LegalLookups.h"
#include "data/Nesrovnalosti.h"
#include "data/PostingRoutines.h"
#include "data/SharedCalc.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/BankAccounts.h"
#include "lib/util/CompanyId.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/LocateEx.h"
#include "lib/util/NumberText.h"
#include "lib/util/StringRoutines.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

#include <functional>
#include <memory>

namespace {

const QString kCaption = QStringLiteral("Adresář");
const QString kFormClass = QStringLiteral("TfmLAdresy");
const QString kSettingsClass = QStringLiteral("TfmFirmaNastaveni");
const QString kSpecSymText = QStringLiteral("Chybný nenumerický znak. Zadejte pouze číslice (0..9).");
const QString kUcetText =
    QStringLiteral("Chybný bankovní účet, není splněna kontrola na modulo 11. Zkontrolujte bankovní účet.");
const QString kBankaText = QStringLiteral("Neznámý kód banky %1. Opravte kód banky, nebo jej doplňte do seznamu bank.");

bool is(const TField &field, const char *name)
{
    return field.FieldName().compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
}

bool unsavedMenyBanky(TdmL &dm)
{
    return CheckUnsavedMenyBanky(dm, dm.Company().Banky());
}

// The account findings a partner and a further account share: the weighted-digit test of the prefix
// and the number each on its own, and the bank code.
void checkAccount(const TdmL &dm, TDataSet &table, TCheckList &list, TField *field)
{
    TField &baUcet = FieldOf(table, "BaUcet");
    TField &kodBanky = FieldOf(table, "KodBanky");
    if (CoversField(field, "BaUcet") && !baUcet.AsString().isEmpty() && !IsValidBankAccount(baUcet.AsString()))
        list << TCheckEntry{kUcetText, &baUcet};
    const QString kod = kodBanky.AsString();
    TFTable *banky = dm.Company().Banky();
    if (CoversField(field, "KodBanky") &&
        ((!baUcet.AsString().isEmpty() && kod.isEmpty()) || (!kod.isEmpty() && banky && !BankaExists(*banky, kod))))
        list << TCheckEntry{kBankaText.arg(kod), &kodBanky};
}

bool checkSpecSym(TDataSet &table, TCheckList &list, TField *field)
{
    TField &specSym = FieldOf(table, "SpecSym");
    if (!CoversField(field, "SpecSym") || IsDigitsOnly(specSym.AsString()))
        return false;
    list << TCheckEntry{kSpecSymText, &specSym};
    return true;
}

// The discrepancy window over the shared lists, on the address book form when it is open, else on the
// second form when given and open, else on its own; true when the save must stop.
bool showFindings(const TCompanyContext &company, const QString &secondForm)
{
    const TCheckLists &lists = company.CheckLists();
    if (lists.Errors.isEmpty() && lists.Warnings.isEmpty())
        return false;
    for (const QString &className : {kFormClass, secondForm}) {
        if (className.isEmpty())
            continue;
        bool activated = false;
        bool known = false;
        if (TForm *form = GetAgendaForm(className, activated, false, known))
            return ShowNesrovnalostiForm(*form, kCaption, lists.Errors, lists.Warnings);
    }
    return ShowNesrovnalosti(kCaption, lists.Errors, lists.Warnings);
}

// A typed value whose check finds errors is refused with them; warnings wait for the save.
void refuseTypedErrors(const TCompanyContext &company, TDataSet &t, TField &field,
                       const std::function<void(TField *)> &clearAndCheck)
{
    if (!IsChanging(t) || field.AsString().isEmpty())
        return;
    clearAndCheck(&field);
    if (const TCheckList &errors = company.CheckLists().Errors; !errors.isEmpty()) {
        ShowNesrovnalostiList(kCaption, errors);
        Abort();
    }
}

void setMistoByPsc(TdmL &dm, TDataSet &table)
{
    TField &misto = FieldOf(table, "Misto");
    misto.SetValue(GetAdresyDefaultValue(dm, misto));
}

// Deletes every row the detail shows under its partner; a failure shows the detail's message and
// aborts the partner's delete.
void deleteDetails(TFTable &detail, const QString &failure)
{
    try {
        detail.First();
        while (!detail.IsEmpty()) {
            detail.First();
            detail.Delete();
        }
    } catch (...) {
        if (detail.State() != dsBrowse && detail.Active())
            detail.Cancel();
        ShowErrorMsg(kCaption, failure);
        Abort();
    }
}

// The details go in the unit the partner's own delete commits.
void deletePartnerDetails(TdmL &dm)
{
    std::vector<std::pair<TFTable *, std::uint16_t>> confirms;
    for (TFTable *detail : {dm.taAdrUct, dm.taAdrOs, dm.taAdrAdr})
        confirms.emplace_back(detail, SuspendConfirmUsr(*detail));
    const auto restore = [&confirms] {
        for (auto &[detail, saved] : confirms)
            RestoreConfirmUsr(*detail, saved);
    };
    dm.taAdresy->BeginUnit();
    try {
        deleteDetails(*dm.taAdrOs, QStringLiteral("Chyba při mazání osob. Otevřte záložku Osoby a zrušte nejprve "
                                                  "všechny další osoby."));
        deleteDetails(*dm.taAdrAdr, QStringLiteral("Chyba při mazání dalších adres. Otevřte záložku Další adresy a "
                                                   "zrušte nejprve všechny další adresy."));
        deleteDetails(*dm.taAdrUct, QStringLiteral("Chyba při mazání bankovních účtů. Otevřte záložku Účty a zrušte "
                                                   "nejprve všechny další bankovní účty."));
    } catch (...) {
        dm.taAdresy->RollbackUnit();
        restore();
        for (TFTable *detail : {dm.taAdrOs, dm.taAdrAdr, dm.taAdrUct})
            detail->Refresh();
        throw;
    }
    restore();
}

// The next code follows the last saved numeric code, also of an older partner, so that a user who
// numbers partners in ranges is offered the next code of the range worked in.
void afterPartnerPost(TdmL &dm)
{
    const QString saved = FieldText(*dm.taAdresy, "Firma");
    if (!IsIntegerText(saved))
        return;
    const QString next = IncNumberText(saved);
    TFTable &firma = *dm.taFirma;
    if (!firma.Active())
        firma.Open();
    firma.DisableControls();
    try {
        firma.Refresh();
        firma.Edit();
        firma.FieldByName(QStringLiteral("PristiCisloFirmy"))->SetAsString(next);
        PostWithoutConfirm(firma);
    } catch (...) {
        if (firma.State() == dsEdit)
            firma.Cancel();
        firma.EnableControls();
        throw;
    }
    firma.EnableControls();
}

void calcPartner(TdmL &dm, TDataSet &ds)
{
    const auto field = [&ds](const char *name) { return FieldText(ds, name); };
    FieldOf(ds, "CaCelyNazev").SetAsString(FormatNazevInformativni(field("Nazev"), field("Prijmeni"), field("Misto")));
    FieldOf(ds, "CaCeleJmeno")
        .SetAsString(JoinWithSpaces(field("Titul"), field("KrestniJmeno"), field("Prijmeni"), field("ZaPrijmenim")));
    FieldOf(ds, "CaPSC6").SetAsString(FormatPsc6(field("PSC")));
    const QString stat = field("Stat");
    FieldOf(ds, "CaNazevStatu")
        .SetAsString(CodeValue(*dm.taMeny, QStringLiteral("Stat"), stat, QStringLiteral("NazevStatu")).toString());
    TFTable *banky = dm.Company().Banky();
    FieldOf(ds, "CaBanka")
        .SetAsString(banky ? CodeValue(*banky, QStringLiteral("Kod"), field("KodBanky"), QStringLiteral("Nazev")).toString()
                           : QString());
}

void hookPartners(TdmL &dm)
{
    TFTable &t = *dm.taAdresy;
    t.BeforeOpen = [&dm](TDataSet &ds) {
        if (TFTable *banky = dm.Company().Banky(); banky && !banky->Active())
            banky->Open();
        AddCalcFields(static_cast<TTable &>(ds), {{"CaCelyNazev", ftString, 90},
                                                  {"CaCeleJmeno", ftString, 60},
                                                  {"CaPSC6", ftString, 6},
                                                  {"CaNazevStatu", ftString, 40},
                                                  {"CaBanka", ftString, 55}});
    };
    t.OnCalcFields = [&dm](TDataSet &ds) { calcPartner(dm, ds); };
    t.BeforeInsert = [&dm](TDataSet &) {
        dm.Company().RequireAppend(kEntityAdresar);
        if (unsavedMenyBanky(dm))
            Abort();
    };
    t.BeforeEdit = [&dm](TDataSet &ds) {
        dm.Company().RequireEdit(kEntityAdresar, ds);
        if (unsavedMenyBanky(dm))
            Abort();
    };
    t.BeforeDelete = [&dm](TDataSet &) {
        dm.Company().RequireFull(kEntityAdresar);
        if (unsavedMenyBanky(dm) || IsFirmaUsed(dm, FieldText(*dm.taAdresy, "Firma")))
            Abort();
        deletePartnerDetails(dm);
    };
    t.BeforePost = [&dm](TDataSet &) {
        if (unsavedMenyBanky(dm))
            Abort();
        ClearAndCheckAdresy(dm, nullptr);
        if (IsCascadeIdle() && showFindings(dm.Company(), {}))
            Abort();
    };
    t.AfterPost = [&dm](TDataSet &) { afterPartnerPost(dm); };
    t.OnNewRecord = [](TDataSet &ds) {
        for (const char *name : {"Dodavatel", "Odberatel", "OznamPovin", "PlatDPH"})
            FieldOf(ds, name).SetAsBoolean(false);
    };
    t.AfterOpen = [&dm, &t](TDataSet &) {
        FieldOf(t, "PSC").OnChange = [&dm, &t](TField &psc) {
            if (!psc.AsString().isEmpty())
                setMistoByPsc(dm, t);
        };
        for (const char *name : {"ICO", "BaUcet", "KodBanky", "SpecSym"})
            FieldOf(t, name).OnValidate = [&dm, &t](TField &field) {
                refuseTypedErrors(dm.Company(), t, field, [&dm](TField *f) { ClearAndCheckAdresy(dm, f); });
            };
    };
}

void guardDetail(const TdmL &dm, TFTable &t)
{
    GuardByRights(dm.Company(), t, kEntityAdresar);
}

void hookDetails(TdmL &dm)
{
    TFTable &ucty = *dm.taAdrUct;
    guardDetail(dm, ucty);
    ucty.BeforePost = [&dm](TDataSet &) {
        ClearAndCheckAdrUct(dm, nullptr);
        if (IsCascadeIdle() && showFindings(dm.Company(), kSettingsClass))
            Abort();
    };
    ucty.AfterOpen = [&dm, &ucty](TDataSet &) {
        for (const char *name : {"BaUcet", "KodBanky"})
            FieldOf(ucty, name).OnChange = [&dm, &ucty](TField &field) {
                refuseTypedErrors(dm.Company(), ucty, field, [&dm](TField *f) { ClearAndCheckAdrUct(dm, f); });
            };
    };
    for (TFTable *t : {dm.taAdrOs, dm.taAdrAdr}) {
        guardDetail(dm, *t);
        t->AfterOpen = [&dm, t](TDataSet &) {
            FieldOf(*t, "PSC").OnChange = [&dm, t](TField &) { setMistoByPsc(dm, *t); };
        };
    }
}

} // namespace

bool IsSlovakPsc(const QString &psc)
{
    return psc.startsWith(u'0') || psc.startsWith(u'8') || psc.startsWith(u'9');
}

QVariant GetAdresyDefaultValue(TdmL &dm, const TField &field)
{
    TDataSet *table = field.DataSet();
    if (!table)
        return field.Value();
    if (is(field, "Misto") && (table == dm.taAdresy || table == dm.taAdrOs || table == dm.taAdrAdr))
        return GetObecByPsc(FieldText(*table, "PSC"));
    if (table != dm.taAdresy)
        return field.Value();
    const QString psc = FieldText(*table, "PSC");
    if (is(field, "Firma")) {
        if (!dm.taFirma->Active())
            dm.taFirma->Open();
        return FieldText(*dm.taFirma, "PristiCisloFirmy");
    }
    if (is(field, "Stat"))
        return IsSlovakPsc(psc) ? QStringLiteral("SK") : QStringLiteral("ČR");
    if (is(field, "DIC")) {
        const QString stat = FieldText(*table, "Stat");
        const QString ico = FieldText(*table, "ICO");
        if (stat == u"SK")
            return QString(QStringLiteral("SK") + ico);
        if (stat.isEmpty() || stat == u"ČR")
            return QString(QStringLiteral("CZ") + ico);
        return field.Value();
    }
    if (is(field, "Email")) {
        if (IsSlovakPsc(psc))
            return QStringLiteral("@.sk");
        return !psc.isEmpty() && psc.front().isDigit() ? QStringLiteral("@.cz") : QStringLiteral("@");
    }
    return field.Value();
}

QString FormatPsc6(const QString &psc)
{
    QString digits = psc;
    digits.remove(u' ');
    return digits.left(3) + u' ' + digits.mid(3, 2);
}

bool CheckAdresyErrors(TdmL &dm, TCheckList &errors, TField *field)
{
    const auto before = errors.size();
    checkSpecSym(*dm.taAdresy, errors, field);
    if (!field) {
        int count = 0;
        CheckRequiredField(FieldOf(*dm.taAdresy, "Firma"), errors, count, false);
    }
    return errors.size() > before;
}

QString IcoWarning(const QString &ico)
{
    if (ico.isEmpty() || IsValidICO(ico))
        return {};
    return QStringLiteral("Chybné IČO. Není splněna kontrola na modulo 11. Prověřte jej.");
}

bool CheckAdresyWarnings(TdmL &dm, TCheckList &warnings, TField *field)
{
    const auto before = warnings.size();
    TField &ico = FieldOf(*dm.taAdresy, "ICO");
    if (CoversField(field, "ICO"))
        if (const QString warning = IcoWarning(ico.AsString()); !warning.isEmpty())
            warnings << TCheckEntry{warning, &ico};
    checkAccount(dm, *dm.taAdresy, warnings, field);
    return warnings.size() > before;
}

bool CheckAdresy(TdmL &dm, TCheckList &errors, TCheckList &warnings, TField *field)
{
    const bool anyError = CheckAdresyErrors(dm, errors, field);
    const bool anyWarning = CheckAdresyWarnings(dm, warnings, field);
    return anyError || anyWarning;
}

bool ClearAndCheckAdresy(TdmL &dm, TField *field)
{
    TCheckLists &lists = dm.Company().CheckLists();
    lists.Clear();
    return CheckAdresy(dm, lists.Errors, lists.Warnings, field);
}

bool CheckAdrUct(TdmL &dm, TCheckList &errors, TField *field)
{
    const auto before = errors.size();
    TFTable &t = *dm.taAdrUct;
    checkSpecSym(t, errors, field);
    if (!field) {
        int count = 0;
        CheckRequiredField(FieldOf(t, "BaUcet"), errors, count, false);
    }
    checkAccount(dm, t, errors, field);
    return errors.size() > before;
}

bool ClearAndCheckAdrUct(TdmL &dm, TField *field)
{
    TCheckLists &lists = dm.Company().CheckLists();
    lists.Clear();
    return CheckAdrUct(dm, lists.Errors, field);
}

void HookAddressBook(TdmL &dm)
{
    hookPartners(dm);
    hookDetails(dm);
}
