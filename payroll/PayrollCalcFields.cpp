#include "payroll/PayrollCalcFields.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollFieldLookups.h"
#include "payroll/calc/NeodprBenefit.h"
#include "payroll/calc/PayrollFormulas.h"
#include "payroll/calc/PayrollTexts.h"

#include "ledger/DataModL.h"
#include "ledger/LedgerLookups.h"
#include "ledger/codelists/CalcFields.h"

#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/QGGenUtils.h"
#include "platform/db/TField.h"

#include <QScopeGuard>

#include <functional>
#include <memory>
#include <vector>

namespace {

// Payroll pays in the home currency; the units of the rates name it.
const QString kCfMena = QStringLiteral("Kč");

QString cfText(const TDataSet &ds, const char *name)
{
    return ds.FieldByName(QLatin1String(name))->AsString();
}

double cfNumber(const TDataSet &ds, const char *name)
{
    return ds.FieldByName(QLatin1String(name))->AsFloat();
}

void cfSetText(TDataSet &ds, const char *name, const QString &value)
{
    ds.FieldByName(QLatin1String(name))->SetAsString(value);
}

void cfSetNumber(TDataSet &ds, const char *name, double value)
{
    ds.FieldByName(QLatin1String(name))->SetAsFloat(value);
}

TdmL *cfLedgerOf(TdmM &dm)
{
    return dynamic_cast<TdmL *>(dm.Company().Module(TCompanyModule::L));
}

QString cfFirmaNazev(TdmM &dm, const QString &firma)
{
    TdmL *ledger = cfLedgerOf(dm);
    return ledger && !firma.trimmed().isEmpty() ? GetAdresyField(*ledger, firma, QStringLiteral("Nazev")) : QString();
}

void cfZamest(TdmM &dm, TDataSet &ds)
{
    cfSetText(ds, "CaCeleJmeno",
            FormatPersonName(cfText(ds, "Titul"), cfText(ds, "KrestniJmeno"), cfText(ds, "Prijmeni"), QString(),
                             cfText(ds, "ZaPrijmenim")));
    cfSetText(ds, "CaNazevPojist", LookupPojistNazev(dm, cfText(ds, "Pojistovna")));
    cfSetText(ds, "CaNazevStavu", LookupStavNazev(dm, cfText(ds, "RodinnyStav")));
    cfSetText(ds, "CaNazevFunkce", GetFunkceNazev(dm, cfText(ds, "Funkce")));
    cfSetText(ds, "CaNazevPracoviste", LookupPracovNazev(dm, cfText(ds, "Pracoviste")));
    cfSetText(ds, "CaNazevVzdelani", GetVzdelNazev(dm, cfText(ds, "Vzdelani")));
    cfSetText(ds, "CaNazevOdvodu", GetOdvodyNazev(dm, cfText(ds, "Odvod")));
    const double dnu = cfNumber(ds, "TydUvazDnu");
    cfSetNumber(ds, "CaUvazHodDen", dnu > 0 ? cfNumber(ds, "TydUvazHod") / dnu : 0);
    cfSetText(ds, "CaNazevPracPravVz", GetPracPravVztahNazev(cfText(ds, "PracPravVztah")));
    cfSetText(ds, "CaDuchodDruhNazev", GetDuchodDruhNazev(cfText(ds, "DuchodDruh")));
}

void cfDovol(TDataSet &ds)
{
    const double vybrano = cfNumber(ds, "Vybrana") + cfNumber(ds, "Proplacena");
    cfSetNumber(ds, "CaCelkemVybr", vybrano);
    cfSetNumber(ds, "CaZbyva", cfNumber(ds, "Narok") + cfNumber(ds, "ZMinRoku") - vybrano);
}

void cfDruhSkladby(TDataSet &ds, const char *unitField)
{
    const TSkladbaDruhInfo info = GetSkladbaDruhInfo(cfText(ds, "DruhSkladby"), cfText(ds, "TypSkladby"), kCfMena);
    cfSetText(ds, "CaNazevDruhu", info.Druh);
    cfSetText(ds, "CaNazevTypu", info.Typ);
    cfSetText(ds, unitField, info.Jednotka);
}

void cfTyp(TDataSet &ds, const TNazevJednotka &typ)
{
    cfSetText(ds, "CaNazevTypu", typ.Nazev);
    cfSetText(ds, "CaTypSazby", typ.Jednotka);
}

void cfPripl(TDataSet &ds)
{
    const QString typ = cfText(ds, "TypSkladby");
    cfTyp(ds, GetPriplatekTypNazev(typ, kCfMena));
    cfSetNumber(ds, "CaCelkem", CalcPriplatekCastka(typ, cfNumber(ds, "Hod"), cfNumber(ds, "Sazba"), cfNumber(ds, "PrumVydelek")));
}

void cfNahr(TDataSet &ds)
{
    const QString typ = cfText(ds, "TypSkladby");
    cfSetNumber(ds, "CaDovolenaD", typ == u"D" ? cfNumber(ds, "Dny") : 0);
    cfSetNumber(ds, "CaDovolenaPropD", typ == u"P" ? cfNumber(ds, "Dny") : 0);
    cfSetText(ds, "CaNazevTypu", GetNahradaTypNazev(typ).Nazev);
}

const char *const kCfNeodprBands[] = {"CaSazba", "CaVymZak", "CaDav", "CaDny", "CaCelkem"};

void cfNeodpr(TdmM &dm, TDataSet &ds)
{
    const QString skladba = cfText(ds, "Skladba");
    cfSetText(ds, "CaNazevSkladby", GetSkladbyNazev(dm, skladba));
    const double dny = cfNumber(ds, "Dny");
    ds.FieldByName(QStringLiteral("CaVylDoby"))->SetValue(GetSkladbyVyloucDoby(dm, skladba) ? QVariant(dny) : QVariant());
    ds.FieldByName(QStringLiteral("CaOmlAbs"))->SetValue(GetSkladbyOmluvAbs(dm, skladba) ? QVariant(dny) : QVariant());
    // a small organisation computes no benefit, and a line is computed only under its own wage
    const TFTable &mzdy = *dm.taMzdy;
    if (dm.taMParZpr->FieldByName(QStringLiteral("MalaOrg"))->AsBoolean() || !mzdy.Active() || mzdy.IsEmpty() ||
        mzdy.FieldByName(QStringLiteral("Klic"))->AsInteger() != ds.FieldByName(QStringLiteral("KlicMzdy"))->AsInteger())
        return;
    const TNemDav nemDav = NeodprNemDav(dm, ds);
    cfSetNumber(ds, "CaCastkaPr", nemDav.Castka);
    const double *bands[] = {nemDav.Sazba, nemDav.VymZak, nemDav.Dav, nemDav.Dny, nemDav.Celkem};
    for (int column = 0; column < 5; ++column)
        for (int band = 0; band < 3; ++band)
            ds.FieldByName(QLatin1String(kCfNeodprBands[column]) + QString::number(band + 1))->SetAsFloat(bands[column][band]);
    cfSetNumber(ds, "CaDnySum", nemDav.DnySum);
    cfSetNumber(ds, "CaCelkemSum", nemDav.CelkemSum);
}

std::vector<TCalcFieldDef> cfNeodprFields()
{
    std::vector<TCalcFieldDef> fields = {{"CaNazevSkladby", ftString, 30}, {"CaVylDoby", ftFloat},
                                         {"CaOmlAbs", ftFloat},            {"CaCastkaPr", ftFloat},
                                         {"CaDnySum", ftFloat},            {"CaCelkemSum", ftFloat}};
    // the names outlive the list: they are the band columns' own
    static const std::vector<QByteArray> names = [] {
        std::vector<QByteArray> all;
        for (const char *column : kCfNeodprBands)
            for (int band = 1; band <= 3; ++band)
                all.push_back(QByteArray(column) + QByteArray::number(band));
        return all;
    }();
    for (const QByteArray &name : names)
        fields.push_back({name.constData(), ftFloat});
    return fields;
}

// The fields a table gets before it opens and the rule that fills them; a field set while they are
// computed asks for them again, which the run under way answers.
void bindCalcFields(TFTable &table, std::vector<TCalcFieldDef> fields, std::function<void(TDataSet &)> calc)
{
    table.BeforeOpen = [fields = std::move(fields), previous = table.BeforeOpen](TDataSet &ds) {
        AddCalcFields(static_cast<TTable &>(ds), fields);
        if (previous)
            previous(ds);
    };
    auto running = std::make_shared<bool>(false);
    table.OnCalcFields = [calc = std::move(calc), running](TDataSet &ds) {
        if (*running)
            return;
        *running = true;
        const auto done = qScopeGuard([running] { *running = false; });
        calc(ds);
    };
}

} // namespace

void BindPayrollCalcFields(TdmM &dm)
{
    bindCalcFields(*dm.taZamest,
         {{"CaCeleJmeno", ftString, 60},
          {"CaNazevPojist", ftString, 30},
          {"CaNazevStavu", ftString, 30},
          {"CaNazevFunkce", ftString, 30},
          {"CaNazevPracoviste", ftString, 30},
          {"CaNazevVzdelani", ftString, 30},
          {"CaNazevOdvodu", ftString, 30},
          {"CaUvazHodDen", ftFloat},
          {"CaNazevPracPravVz", ftString, 30},
          {"CaDuchodDruhNazev", ftString, 30}},
         [&dm](TDataSet &ds) { cfZamest(dm, ds); });
    bindCalcFields(*dm.taZa2OpSr, {{"CaNazevFirmy", ftString, 30}},
         [&dm](TDataSet &ds) { cfSetText(ds, "CaNazevFirmy", cfFirmaNazev(dm, cfText(ds, "Firma"))); });
    bindCalcFields(*dm.taZa2Dovol, {{"CaCelkemVybr", ftFloat}, {"CaZbyva", ftFloat}}, cfDovol);
    bindCalcFields(*dm.taZa2OpSloz, {{"CaNazevDruhu", ftString, 40}, {"CaNazevTypu", ftString, 40}, {"CaJednotka", ftString, 5}},
         [](TDataSet &ds) { cfDruhSkladby(ds, "CaJednotka"); });
    bindCalcFields(*dm.taPracov, {{"CaNazevStrediska", ftString, 30}}, [&dm](TDataSet &ds) {
        TdmL *ledger = cfLedgerOf(dm);
        cfSetText(ds, "CaNazevStrediska", ledger ? GetStredNazev(*ledger, cfText(ds, "Stredisko")) : QString());
    });
    bindCalcFields(*dm.taSkladby, {{"CaNazevDruhu", ftString, 30}, {"CaNazevTypu", ftString, 30}, {"CaTypSazby", ftString, 5}},
         [](TDataSet &ds) { cfDruhSkladby(ds, "CaTypSazby"); });
    bindCalcFields(*dm.taMz2Srazky, {{"CaNazevFirmy", ftString, 30}},
         [&dm](TDataSet &ds) { cfSetText(ds, "CaNazevFirmy", cfFirmaNazev(dm, cfText(ds, "Firma"))); });
    bindCalcFields(*dm.taMz2Vykaz, {{"CaNazevPrace", ftString, 30}, {"CaCelkem", ftFloat}}, [&dm](TDataSet &ds) {
        cfSetText(ds, "CaNazevPrace", GetPraceNazev(dm, cfText(ds, "Prace")));
        cfSetNumber(ds, "CaCelkem", cfNumber(ds, "Mnozstvi") * cfNumber(ds, "Sazba"));
    });
    bindCalcFields(*dm.taMz2Pripl, {{"CaNazevTypu", ftString, 30}, {"CaTypSazby", ftString, 5}, {"CaCelkem", ftFloat}}, cfPripl);
    bindCalcFields(*dm.taMz2Nahr, {{"CaDovolenaD", ftFloat}, {"CaDovolenaPropD", ftFloat}, {"CaNazevTypu", ftString, 30}}, cfNahr);
    bindCalcFields(*dm.taMz2Slozky, {{"CaNazevTypu", ftString, 30}, {"CaTypSazby", ftString, 5}},
         [](TDataSet &ds) { cfTyp(ds, GetSlozkaTypNazev(cfText(ds, "TypSkladby"), kCfMena)); });
    bindCalcFields(*dm.taMz2Neodpr, cfNeodprFields(), [&dm](TDataSet &ds) { cfNeodpr(dm, ds); });
}
