#include "ledger/SmallLists.h"

#include "ledger/DataModL.h"
#include "ledger/FieldRoutines.h"
#include "ledger/NamedFields.h"
#include "ledger/RecordChecks.h"
#include "ledger/WhereUsed.h"
#include "ledger/codelists/CalcFields.h"
#include "ledger/codelists/CodeListChecks.h"
#include "ledger/statements/VykazyDesc.h"

#include "data/DataModLsys.h"
#include "data/Nesrovnalosti.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"
#include "platform/ui/MessageService.h"

#include <QLocale>

#include <memory>

namespace {

constexpr int kEntitySloupce = 1170;
constexpr int kEntityAlgoritmy = 1140;
constexpr int kEntityTexty = 7170;
constexpr int kEntityStred = 7140;
constexpr int kEntityVykony = 7150;
constexpr int kEntityZakazky = 7160;

void refuseFixed(TdmL &dm)
{
    if (!IsSloupceFixed(dm.Company()))
        return;
    ShowWarningMsg(dm.TextSloupce,
                   QStringLiteral("Změny do seznamu sloupců peněžního deníku nejsou povoleny. Struktura "
                                  "peněžního deníku je pevně daná."));
    Abort();
}

struct TSloupceState
{
    QString oldSloupec;
    bool restoring = false;
};

void hookSloupce(TdmL &dm)
{
    TFTable &t = *dm.taSloupce;
    // An empty budget means "none" (no difference, no fulfilment): the table must not fill it with 0.
    t.InitNullValues = false;
    auto state = std::make_shared<TSloupceState>();
    t.BeforeInsert = [&dm](TDataSet &) {
        dm.Company().RequireAppend(kEntitySloupce);
        refuseFixed(dm);
    };
    t.BeforeEdit = [&dm, state](TDataSet &ds) {
        dm.Company().RequireEdit(kEntitySloupce, ds);
        refuseFixed(dm);
        state->oldSloupec = FieldOf(ds, "Sloupec").AsString();
    };
    t.BeforeDelete = [&dm](TDataSet &ds) {
        dm.Company().RequireFull(kEntitySloupce);
        if (IsSloupecUsed(dm, FieldOf(ds, "Sloupec").AsString()))
            Abort();
        refuseFixed(dm);
        if (AskKeepRecord(dm.TextSloupce))
            Abort();
    };
    t.OnNewRecord = [](TDataSet &ds) {
        FieldOf(ds, "Obrat").SetAsFloat(0);
        FieldOf(ds, "Rozpocet").SetAsFloat(0);
    };
    t.BeforeOpen = [](TDataSet &ds) {
        AddCalcFields(static_cast<TTable &>(ds),
                      {{"CaRozdil", ftFloat}, {"CaPlneni", ftFloat}, {"CaNazevTypu", ftString, 30}});
    };
    t.OnCalcFields = [](TDataSet &ds) {
        const QVariant rozpocet = FieldOf(ds, "Rozpocet").Value();
        const double obrat = FieldOf(ds, "Obrat").AsFloat();
        FieldOf(ds, "CaRozdil").SetValue(SloupecRozdil(rozpocet, obrat));
        FieldOf(ds, "CaPlneni").SetValue(SloupecPlneni(rozpocet, obrat));
        QString name;
        GetNazevTypuSloupce(FieldOf(ds, "Typ").AsString(), name);
        FieldOf(ds, "CaNazevTypu").SetAsString(name);
    };
    t.AfterOpen = [&dm, &t, state](TDataSet &) {
        FieldOf(t, "Sloupec").OnChange = [&dm, &t, state](TField &sloupec) {
            if (state->restoring || t.State() != dsEdit || sloupec.AsString() == state->oldSloupec)
                return;
            if (AskKeepKey(dm.TextSloupce)) {
                state->restoring = true;
                sloupec.SetAsString(state->oldSloupec);
                state->restoring = false;
            } else {
                FieldOf(t, "Obrat").SetAsFloat(0);
            }
        };
        FieldOf(t, "Typ").OnValidate = [&dm](TField &typ) {
            TCheckList errors;
            if (CheckSloupce(dm, errors, &typ)) {
                ShowNesrovnalostiList(dm.TextSloupce, errors);
                Abort();
            }
        };
    };
    t.BeforePost = [&dm](TDataSet &ds) {
        TField &rozpocet = FieldOf(ds, "Rozpocet");
        if (!rozpocet.IsNull() && rozpocet.AsFloat() == 0)
            rozpocet.Clear();
        TCheckLists &lists = dm.Company().CheckLists();
        lists.Clear();
        CheckSloupce(dm, lists.Errors, nullptr);
        if (ShowNesrovnalosti(dm.TextSloupce, lists.Errors, lists.Warnings))
            Abort();
    };
}

void hookAlgoritmy(TdmL &dm)
{
    TFTable &t = *dm.taAlgoritmy;
    GuardByRights(dm.Company(), t, kEntityAlgoritmy);
    t.BeforeEdit = [&dm](TDataSet &ds) {
        if (!dm.IsAlgoritmyUpdating())
            dm.Company().RequireEdit(kEntityAlgoritmy, ds);
    };
    t.BeforeOpen = [](TDataSet &ds) { AddCalcFields(static_cast<TTable &>(ds), {{"CaNazevVykazu", ftString, 120}}); };
    t.OnCalcFields = [](TDataSet &ds) {
        const QString title = VykazTitle(FieldOf(ds, "VykazId").AsString());
        FieldOf(ds, "CaNazevVykazu").SetAsString(title.isEmpty() ? title : title + QLatin1Char(' '));
    };
    t.BeforePost = [](TDataSet &ds) {
        for (const char *name : {"VykazId", "Spec"}) {
            TField &field = FieldOf(ds, name);
            if (!field.IsNull())
                field.SetAsString(QLocale().toUpper(field.AsString()));
        }
    };
}

void hookTexty(TdmL &dm)
{
    TFTable &t = *dm.taTexty;
    GuardByRights(dm.Company(), t, kEntityTexty);
    // Without the company's system module (a tool working on the tables alone) the caller sets the key;
    // a missing key is then refused by the table itself.
    t.OnNewRecord = [&dm, &t](TDataSet &ds) {
        if (TdmLsys *lsys = dm.Company().Lsys())
            FieldOf(ds, "Klic").SetAsInteger(lsys->KeyGenNext(t.TableName()));
    };
}

} // namespace

bool IsSloupceFixed(const TCompanyContext &company)
{
    return company.IsJU() && !company.IsTypC();
}

bool CheckSloupce(TdmL &dm, TCheckList &errors, TField *field)
{
    const auto before = errors.size();
    TField &typ = FieldOf(*dm.taSloupce, "Typ");
    if (!field) {
        int count = 0;
        CheckRequiredField(typ, errors, count, false);
    }
    static const QStringList known{QStringLiteral("P"), QStringLiteral("V"), QStringLiteral("OP"), QStringLiteral("OV"),
                                   QStringLiteral("X")};
    const QString value = typ.AsString();
    if ((!field || field == &typ) && !value.isEmpty() && !known.contains(value.trimmed()))
        errors << TCheckEntry{
            QStringLiteral("Chybný typ %1 (seznam možných hodnot zobrazíte klávesou F12).").arg(value), &typ};
    return errors.size() > before;
}

QVariant SloupecRozdil(const QVariant &rozpocet, double obrat)
{
    if (rozpocet.isNull())
        return {};
    return rozpocet.toDouble() - obrat;
}

QVariant SloupecPlneni(const QVariant &rozpocet, double obrat)
{
    if (rozpocet.isNull())
        return {};
    const double r = rozpocet.toDouble();
    return r != 0 && obrat != 0 ? obrat / r * 100 : 0.0;
}

void HookSmallLists(TdmL &dm)
{
    hookSloupce(dm);
    hookAlgoritmy(dm);
    hookTexty(dm);
    GuardByRights(dm.Company(), *dm.taStred, kEntityStred);
    GuardByRights(dm.Company(), *dm.taVykony, kEntityVykony);
    GuardByRights(dm.Company(), *dm.taZakazky, kEntityZakazky);
}
