#include "assets/data/DrobMajRules.h"

#include "assets/DataModJ.h"
#include "assets/data/AssetFormulas.h"
#include "assets/data/AssetRuleSupport.h"

#include "ledger/DocumentRowRules.h"
#include "ledger/NamedFields.h"
#include "ledger/codelists/CalcFields.h"

#include "data/CompanyContext.h"
#include "lib/datasets/FDBTable.h"

namespace {

double celkovaCena(const TDataSet &t)
{
    return CalcDrobMajCelkovaCena(FieldNumber(t, "JednCena"), FieldNumber(t, "Mnozstvi"));
}

void calcDrobMaj(TdmJ &dm, TDataSet &t)
{
    const double celkem = celkovaCena(t);
    FieldOf(t, "caCelkovaCena").SetAsFloat(celkem);
    FieldOf(t, "caZustatkovaCena")
        .SetAsFloat(CalcDrobMajZustatkovaCena(AssetDate(t, "DatumVyrazeni"), AssetDate(t, "DatumUctOdpisu"), celkem,
                                              FieldNumber(t, "CastkaOdpisu")));
    CalcAssetNames(dm, t);
    FieldOf(t, "caPracovnikNazev").SetAsString(AssetPracovnikNazev(dm, FieldText(t, "Pracovnik")));
}

} // namespace

bool CheckDrobMajErrors(TdmJ &dm, TCheckList &list, TField *field)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    TFTable &t = *dm.taDrobMaj;
    const qsizetype before = list.size();
    if (!field)
        RequireAssetField(FieldOf(t, "InvCislo"), list, false);
    CheckAssetTyp(t, list, field, {"H", "N"});
    CheckAssetAccounts(dm, t, list, field);
    return list.size() > before;
}

bool CheckDrobMajWarnings(TdmJ &dm, TCheckList &list, TField *field)
{
    if (field || !dm.Company().IsFirmaOpen())
        return false;
    TFTable &t = *dm.taDrobMaj;
    const qsizetype before = list.size();
    RequireAssetField(FieldOf(t, "DatumZarazeni"), list, true);
    RequireAssetField(FieldOf(t, "DatumPorizeni"), list, true);
    return list.size() > before;
}

QVariant GetDrobMajDefaultValue(TdmJ &dm, const TField &field)
{
    const TDataSet &t = *dm.taDrobMaj;
    const QString name = field.FieldName();
    const auto is = [&name](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    if (is("Typ"))
        return QStringLiteral("H");
    if (is("DatumPorizeni"))
        return QDate::currentDate();
    if (is("DatumZarazeni"))
        return FieldOf(t, "DatumPorizeni").Value();
    if (is("DatumUctOdpisu"))
        return FieldOf(t, "DatumZarazeni").Value();
    if (is("CastkaOdpisu"))
        return static_cast<double>(static_cast<long double>(dm.ParamNumber("OdpisDrobMajPriZarazeni")) *
                                   celkovaCena(t) / 100);
    if (is("Mnozstvi"))
        return 1.0;
    return field.Value();
}

void HookDrobMaj(TdmJ &dm)
{
    TFTable &t = *dm.taDrobMaj;
    const TCompanyContext &company = dm.Company();
    t.BeforeOpen = [](TDataSet &ds) {
        AddCalcFields(static_cast<TTable &>(ds),
                      {{"caCelkovaCena", ftFloat},
                       {"caZustatkovaCena", ftFloat},
                       {"caKlasifikaceNazev", ftString, 70},
                       {"caTypNazev", ftString, 25},
                       {"caFirmaNazev", ftString, 40},
                       {"caPracovisteNazev", ftString, 20},
                       {"caPracovnikNazev", ftString, 30}});
    };
    t.AfterOpen = [&dm](TDataSet &ds) {
        FieldOf(ds, "caCelkovaCena").SetDisplayFormat(QStringLiteral("#0.00"));
        FieldOf(ds, "caZustatkovaCena").SetDisplayFormat(QStringLiteral("#0.00"));
        BindTypedValueChecks(*dm.taDrobMaj,
                             {"Typ", "UcetMDZarazeni", "UcetDalZarazeni", "UcetMDVyrazeni", "UcetDalVyrazeni",
                              "UcetMDOdpisu", "UcetDalOdpisu"},
                             kCaptionDrobMaj,
                             [&dm](TCheckList &list, TField *field) { return CheckDrobMajErrors(dm, list, field); });
        BindDruhAccounts(dm, *dm.taDrobMaj, "DruhZarazeni", "UcetMDZarazeni", "UcetDalZarazeni");
        BindDruhAccounts(dm, *dm.taDrobMaj, "DruhVyrazeni", "UcetMDVyrazeni", "UcetDalVyrazeni");
        BindDruhAccounts(dm, *dm.taDrobMaj, "DruhUctovaniOdpisu", "UcetMDOdpisu", "UcetDalOdpisu");
    };
    t.OnCalcFields = [&dm](TDataSet &ds) { calcDrobMaj(dm, ds); };
    GuardByRights(company, t, kEntityDrobMaj);
    t.BeforePost = [&dm](TDataSet &) {
        CheckAssetBeforeStore(
            kCaptionDrobMaj, [&dm](TCheckList &list, TField *f) { return CheckDrobMajErrors(dm, list, f); },
            [&dm](TCheckList &list, TField *f) { return CheckDrobMajWarnings(dm, list, f); });
    };
}
