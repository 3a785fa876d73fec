/*
 * Keeps the single record of company settings consistent: fills it with defaults, checks its codes
 * and accounts, and passes a stored change on to the data module. HookFirma ties the checks to the
 * table's events, so that typing certain fields runs them for that field and a store runs them for
 * the whole record. An unknown posting kind is an error, while a missing account is only a
 * warning. SetNovaFirmaDefaults stores with the table's events detached and so goes past these
 * checks.
 */
#include "ledger/codelists/FirmaRules.h"

#include "ledger/DataModL.h"
#include "ledger/codelists/CodeListChecks.h"

#include "data/Cascade.h"
#include "data/SettingsRight.h"
#include "data/LegalLookups.h"
#include "data/Nesrovnalosti.h"
#include "data/PostingRoutines.h"
#include "data/company/TBoFirma.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/StringRoutines.h"
#include "platform/sys/Exception.h"

#include <QLocale>

namespace {

// CheckFirmaErrors looks up each filled field of this list among the posting kinds; empty ones
// pass. HookFirma names the same fields again for the check while typing, so a kind added here
// must be added there too.
const char *const kDruhFields[] = {"DruhPS", "DruhProPostPoplatky", "DruhFAP", "DruhFAV", "DruhZFAP", "DruhZFAV"};
// Unlike the kinds above, an empty account is reported as well. HookFirma sets no check while
// typing for these fields, so they are looked at when the record is stored.
const char *const kUcetFields[] = {"UcetNedoplatkuVynosy",  "UcetNedoplatkuNaklady",
                                   "UcetKurzRozVynosy",     "UcetKurzRozNaklady",
                                   "UcetZalohyPrijate",     "UcetZalohyPoskytnute",
                                   "UcetZiskuAZtrat",       "UcetKonecnyRozvazny",
                                   "UcetPocatecniRozvazny", "UcetHV"};

QString caption(TdmL &dm)
{
    return QStringLiteral("Nastavení ") + (dm.TextSubjektu.isEmpty() ? QStringLiteral("firmy") : dm.TextSubjektu);
}

// A null field becomes an invalid QDate, so callers can recognise an open end of the period with
// isValid().
QDate dateOf(const TField &field)
{
    return field.IsNull() ? QDate() : field.AsDateTime().date();
}

void checkAllFirma(TdmL &dm, TCheckLists &lists, TField *field)
{
    CheckFirmaErrors(dm, lists.Errors, field);
    CheckFirmaWarnings(dm, lists.Warnings, field);
}

void setString(TFTable &t, const char *name, const QString &value)
{
    t.FieldByName(name)->SetAsString(value);
}

} // namespace

// K gives "Kč", S gives "Sk", and any other kind takes the currency symbol of the program's
// default locale.
QString MenaOfTypMeny(const QString &typMeny)
{
    if (typMeny == u"K")
        return QStringLiteral("Kč");
    if (typMeny == u"S")
        return QStringLiteral("Sk");
    return QLocale().currencySymbol();
}

bool SetNovaFirmaDefaults(TdmL &dm)
{
    TFTable &t = *dm.taFirma;
    const bool confirm = t.ConfirmUsrPost;
    t.ConfirmUsrPost = false;
    TStoreEvents events(t);
    // Until the events are attached again, the insert guard, the settings right and the findings
    // dialog of HookFirma do not take part. Both ways out must therefore restore the events and
    // the confirmation flag.
    events.DetachAll();
    try {
        if (!t.Active())
            t.Open();
        // The table is kept to one record, so an existing one is overwritten with the defaults and
        // only an empty table gets a new one.
        if (t.IsEmpty())
            t.Append();
        else
            t.Edit();
        const TBoFirma *firma = dm.Company().OpenFirma();
        // The company pointer is tested before use: without a company this flag becomes false and
        // the accounts and kinds further down are left out.
        t.FieldByName(QStringLiteral("RejstrikZapsana"))->SetAsBoolean(firma && firma->IsPU() && firma->IsTypP());
        setString(t, "Mena", QStringLiteral("Kč"));
        t.FieldByName(QStringLiteral("DPHSlovensko"))->SetAsBoolean(false);
        setString(t, "TypMeny", QStringLiteral("K"));
        setString(t, "ImplZpusobUctovani", QStringLiteral("A"));
        t.FieldByName(QStringLiteral("MaxProcRozdilDPHPrizn"))->SetAsFloat(0.5);
        t.FieldByName(QStringLiteral("PridavatTextyDoSez"))->SetAsBoolean(true);
        t.FieldByName(QStringLiteral("DoplnovatText"))->SetAsBoolean(true);
        TField *neniUJ = t.FieldByName(QStringLiteral("NeniUcetniJednotkou"));
        // Reading the flag and writing it back keeps a value already chosen and gives an empty
        // field an explicit one.
        neniUJ->SetAsBoolean(neniUJ->AsBoolean());
        if (firma && firma->IsPU() && !firma->IsTypN()) {
            t.FieldByName(QStringLiteral("UctNedoplatkuRozdil"))->SetAsFloat(1.0);
            // These codes are written without a lookup in the chart of accounts or the list of
            // kinds; a later store through the hooked events reports those that are not there.
            for (const auto &[name, value] : {std::pair{"UcetNedoplatkuVynosy", "648"},
                                              {"UcetNedoplatkuNaklady", "548"},
                                              {"UcetKurzRozVynosy", "663"},
                                              {"UcetKurzRozNaklady", "563"},
                                              {"UcetZalohyPrijate", "324"},
                                              {"UcetZalohyPoskytnute", "314"},
                                              {"Filler1", "324"},
                                              {"Filler2", "314"},
                                              {"UcetZiskuAZtrat", "710"},
                                              {"UcetKonecnyRozvazny", "702"},
                                              {"UcetPocatecniRozvazny", "701"},
                                              {"UcetHV", "431"},
                                              {"DruhFAP", "FAD"},
                                              {"DruhFAV", "FAO"},
                                              {"DruhZFAP", "FADZ"},
                                              {"DruhZFAV", "FAOZ"}})
                setString(t, name, QString::fromLatin1(value));
        }
        t.Post();
    } catch (...) {
        // The unfinished record is dropped while the events are still detached, so the handlers
        // come back to a table with no pending change.
        if (t.State() == dsEdit || t.State() == dsInsert)
            t.Cancel();
        events.AttachAll();
        t.ConfirmUsrPost = confirm;
        throw;
    }
    events.AttachAll();
    t.ConfirmUsrPost = confirm;
    // A failure leaves by exception, so a caller never gets false from here.
    return true;
}

void GetFirmaDefaultValue(TdmL &dm, const TField &field, QVariant &value)
{
    (void)dm;
    if (field.FieldName().compare(QLatin1String("TskpFU"), Qt::CaseInsensitive) != 0 || !dm.Company().IsFirmaOpen())
        return;
    // Two lookups in a row: the company's PSC gives a number as text, and that number gives the
    // proposed name. If the text is not a number, an empty name replaces the caller's value.
    const QString cislo = GetCisloFUByPsc(dm.Company().Firma().PSC);
    bool ok = false;
    const int cisloFU = cislo.toInt(&ok);
    value = ok ? GetFinUradNazev(cisloFU) : QString();
}

void CheckFirmaErrors(TdmL &dm, TCheckList &errors, TField *field)
{
    TFTable &t = *dm.taFirma;
    const auto checks = [field](const TField *x) { return !field || field == x; };
    TField *konSym = t.FieldByName(QStringLiteral("ImplKonSym"));
    if (checks(konSym)) {
        if (!IsDigitsOnly(konSym->AsString()))
            errors << TCheckEntry{QStringLiteral("Chybný nenumerický znak. Zadejte pouze číslice (0..9)."), konSym};
        TField *od = t.FieldByName(QStringLiteral("ZpracovavaneObdobiOd"));
        const QDate from = dateOf(*od);
        const QDate to = dateOf(*t.FieldByName(QStringLiteral("ZpracovavaneObdobiDo")));
        // A period of a single day passes. Without an end date nothing is compared, and a missing
        // start is an invalid date, which sorts before any valid one, so it passes too.
        if (to.isValid() && to < from)
            errors << TCheckEntry{QStringLiteral("Neplatný interval pro zpracovávané období - začátek je později než "
                                                 "konec."),
                                  od};
    }
    for (const char *name : kDruhFields) {
        TField *druh = t.FieldByName(name);
        if (checks(druh) && !druh->AsString().isEmpty() &&
            !CodeExists(*dm.taDruhy, QStringLiteral("Druh"), druh->AsString()))
            errors << TCheckEntry{QStringLiteral("Chybný druh účtování %1. Opravte druh nebo jej doplňte do seznamu "
                                                 "druhů.")
                                      .arg(druh->AsString()),
                                  druh};
    }
}

void CheckFirmaWarnings(TdmL &dm, TCheckList &warnings, TField *field)
{
    if (!dm.Company().IsPU())
        return;
    for (const char *name : kUcetFields) {
        TField *ucet = dm.taFirma->FieldByName(name);
        if (field && field != ucet)
            continue;
        const QString value = ucet->AsString();
        // The field name goes into the message because an empty account would otherwise not show
        // which setting is meant.
        if (value.isEmpty() || !CodeExists(*dm.taRozvrh, QStringLiteral("Ucet"), value))
            warnings << TCheckEntry{
                QStringLiteral("Chybný nebo nezadaný účet %1 (%2). Opravte účet nebo jej doplňte do "
                               "účtového rozvrhu.")
                    .arg(value, QString::fromLatin1(name)),
                ucet};
    }
}

bool CheckFirma(TdmL &dm, TField *field)
{
    return RunRecordCheck(dm.Company(), [&](TCheckLists &lists) { checkAllFirma(dm, lists, field); });
}

void HookFirma(TdmL &dm)
{
    TFTable &t = *dm.taFirma;
    // A second settings record is refused here; an insert gets through only while the table is
    // empty.
    t.BeforeInsert = [](TDataSet &ds) {
        if (!ds.IsEmpty())
            Abort();
    };
    t.BeforeEdit = [&dm](TDataSet &) { RequireSettingsChange(dm.Company(), QString()); };
    t.BeforePost = [&dm](TDataSet &) {
        // The lists are filled even during a cascaded update, but findings are shown, and can
        // refuse the store, only when none is running. The display needs no open form, unlike
        // RefuseAfterRecordCheck.
        RunRecordCheck(dm.Company(), [&dm](TCheckLists &lists) { checkAllFirma(dm, lists, nullptr); });
        if (!IsCascadeIdle())
            return;
        const TCheckLists &lists = dm.Company().CheckLists();
        if (ShowNesrovnalosti(caption(dm), lists.Errors, lists.Warnings))
            Abort();
    };
    t.AfterPost = [&dm](TDataSet &ds) {
        dm.FirmaSettingsChanged();
        const QDate from = dateOf(*ds.FieldByName(QStringLiteral("ZpracovavaneObdobiOd")));
        const QDate to = dateOf(*ds.FieldByName(QStringLiteral("ZpracovavaneObdobiDo")));
        // Both ends are passed as the start of their day, so an end of 31 December carries the
        // first moment of that day. A missing date goes on as an invalid QDateTime.
        dm.SetPeriod(from.isValid() ? from.startOfDay() : QDateTime(), to.isValid() ? to.startOfDay() : QDateTime());
        // One of the two dates is enough to switch the period check on.
        dm.SetPeriodCheck(from.isValid() || to.isValid());
    };
    t.AfterOpen = [&dm](TDataSet &ds) {
        // Filling the empty fields before a store assigns them too: only a kind of currency that was
        // really chosen sets the own currency, and only a changed flag is worth the information.
        ds.FieldByName(QStringLiteral("TypMeny"))->OnChange = [](TField &typMeny) {
            if (typMeny.AsString().isEmpty())
                return;
            typMeny.DataSet()->FieldByName(QStringLiteral("Mena"))->SetAsString(MenaOfTypMeny(typMeny.AsString()));
        };
        ds.FieldByName(QStringLiteral("DPHSlovensko"))->OnChange = [&dm](TField &flag) {
            if (flag.AsBoolean() == flag.OldValue().toBool())
                return;
            // This only informs; the changed flag stays as the user set it.
            ShowInfoMsg(caption(dm), QStringLiteral("Změnil(a) jste způsob zpracování DPH dle slovenské legislativy. "
                                                    "Zkontrolujte a pokud jste změnil(a) parametr omylem, opravte jej "
                                                    "v nastavení %1 v záložce DPH.")
                                         .arg(dm.TextSubjektu));
        };
        const auto validate = [&dm](TField &field) {
            // The field is also handed to the rules, which narrows them to it; only errors can
            // refuse the typed value.
            ValidateTypedField(dm.Company(), field, caption(dm),
                               [&dm, &field](TCheckLists &lists) { checkAllFirma(dm, lists, &field); });
        };
        for (const char *name :
             {"DruhPS", "ImplKonSym", "DruhProPostPoplatky", "DruhFAP", "DruhFAV", "DruhZFAP", "DruhZFAV"})
            ds.FieldByName(name)->OnValidate = validate;
    };
}
