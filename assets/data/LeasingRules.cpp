#include "assets/data/LeasingRules.h"

#include "assets/DataModJ.h"
#include "assets/data/AssetFormulas.h"
#include "assets/data/AssetRuleSupport.h"
#include "assets/data/AssetTotals.h"

#include "ledger/DataModL.h"
#include "ledger/DocumentRowRules.h"
#include "ledger/NamedFields.h"
#include "ledger/codelists/CalcFields.h"

#include "data/CompanyContext.h"
#include "data/FirmaDph.h"
#include "data/LegalLookups.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"

namespace {

void calcLeasing(TdmJ &dm, TDataSet &t)
{
    CalcAssetNames(dm, t);
    FieldOf(t, "caZauctovanoCelkemProc")
        .SetAsFloat(CalcLeasingZauctovanoCelkemProc(FieldNumber(t, "ZauctovanoCelkem"), FieldNumber(t, "CenaCelkem")));
    FieldOf(t, "caPrenesenoDoPZCelProc")
        .SetAsFloat(CalcLeasingPrenesenoDoPZCelProc(FieldNumber(t, "PrenesenoDoPZCelkem"), FieldNumber(t, "CenaCelkem")));
}

// The rate of a VAT abbreviation at a date: the standard or the reduced one; 0 for any other.
double sazbaDph(const TDphKDatu &dph, const QString &zkratka)
{
    if (zkratka == dph.ZkrDPHz)
        return dph.SazbaDPHz;
    if (zkratka == dph.ZkrDPHs)
        return dph.SazbaDPHs;
    return 0;
}

void calcSplatKal(TDataSet &t)
{
    const double castka = FieldNumber(t, "Castka");
    const double dph = FieldNumber(t, "DPH");
    const double finCin = FieldNumber(t, "CastkaFinCin");
    const double dphFinCin = FieldNumber(t, "DPHFinCin");
    FieldOf(t, "caSplatkaCelkem").SetAsFloat(CalcLeasingSplatka(castka, dph, finCin, dphFinCin));
    FieldOf(t, "caKUhrade").SetAsFloat(CalcLeasingKUhrade(castka, dph, finCin, dphFinCin, FieldNumber(t, "CastkaZaloha")));
    TDphKDatu rates;
    const QDate datum = AssetDate(t, "Datum");
    if (!datum.isValid() || !FindDphKDatu(datum, rates))
        return;
    const QString sazba = FieldText(t, "SazbaDPH");
    const QString sazbaFinCin = FieldText(t, "SazbaDPHFinCin");
    if (!sazba.isEmpty() && (sazba == rates.ZkrDPHz || sazba == rates.ZkrDPHs))
        FieldOf(t, "caSazbaDPH").SetAsFloat(sazbaDph(rates, sazba));
    if (!sazbaFinCin.isEmpty() && (sazbaFinCin == rates.ZkrDPHz || sazbaFinCin == rates.ZkrDPHs))
        FieldOf(t, "caSazbaDPHFinCin").SetAsFloat(sazbaDph(rates, sazbaFinCin));
}

bool requireDatum(TFTable &t, TCheckList &list, TField *field)
{
    return !field && RequireAssetField(FieldOf(t, "Datum"), list, false);
}

double vatOf(TdmJ &dm, double amount, double sazba)
{
    TdmL *ledger = dm.Ledger();
    const TFirmaDph firma = ledger ? ledger->FirmaDph() : TFirmaDph();
    return CalcDphFirma(firma, firma.DPHZaokMist, sazba, amount);
}

} // namespace

bool CheckLeasingErrors(TdmJ &dm, TCheckList &list, TField *field)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    TFTable &t = *dm.taLeasing;
    const qsizetype before = list.size();
    if (!field)
        RequireAssetField(FieldOf(t, "InvCislo"), list, false);
    CheckAssetTyp(t, list, field, {"H", "N"});
    return list.size() > before;
}

bool CheckLeasingWarnings(TdmJ &dm, TCheckList &list, TField *field)
{
    if (field || !dm.Company().IsFirmaOpen())
        return false;
    return RequireAssetField(FieldOf(*dm.taLeasing, "DatumZarazeni"), list, true);
}

bool CheckSplatKalErrors(TdmJ &dm, TCheckList &list, TField *field)
{
    return requireDatum(*dm.taSplatKal, list, field);
}

bool CheckDanNaklErrors(TdmJ &dm, TCheckList &list, TField *field)
{
    return requireDatum(*dm.taDanNakl, list, field);
}

double CalcCelkoveNajemne(TdmJ &dm)
{
    const QString invCislo = FieldText(*dm.taLeasing, "InvCislo");
    const QString t = GetSqlTableName(*dm.taSplatKal);
    TSqlStatement first(*dm.dbS(),
                        QStringLiteral("SELECT ZpracovatDPH FROM %1 WHERE InvCislo = ? ORDER BY PorCislo").arg(t));
    first.bind(1, invCislo);
    const bool zpracovatDph = first.step() && first.column(0).toBool();
    TSqlStatement sums(*dm.dbS(), QStringLiteral("SELECT COUNT(*), COALESCE(SUM(Castka), 0), COALESCE(SUM(DPH), 0), "
                                                 "COALESCE(SUM(CastkaFinCin), 0), COALESCE(SUM(DPHFinCin), 0) "
                                                 "FROM %1 WHERE InvCislo = ?")
                                      .arg(t));
    sums.bind(1, invCislo);
    if (!sums.step() || sums.columnInt64(0) == 0)
        return 0;
    const long double castka = sums.column(1).toDouble();
    const long double finCin = sums.column(3).toDouble();
    if (zpracovatDph)
        return static_cast<double>(castka + finCin);
    return static_cast<double>(castka + sums.column(2).toDouble() + finCin + sums.column(4).toDouble());
}

QVariant GetLeasingDefaultValue(TdmJ &dm, const TField &field)
{
    const QString name = field.FieldName();
    const auto is = [&name](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    const TDataSet *table = field.DataSet();
    if (table == dm.taLeasing) {
        if (is("Typ"))
            return QStringLiteral("H");
        if (is("DatumZarazeni"))
            return QDate::currentDate();
        if (is("CelkoveNajemne"))
            return CalcCelkoveNajemne(dm);
        return field.Value();
    }
    if (table == dm.taDanNakl) {
        if (is("UcetMD"))
            return dm.ParamText("UcetMDDanNaklLeasMaj");
        if (is("UcetDal"))
            return dm.ParamText("UcetDDanNaklLeasMaj");
        return field.Value();
    }
    if (table != dm.taSplatKal)
        return field.Value();
    const TDataSet &s = *dm.taSplatKal;
    if (is("PorCislo"))
        return dm.dbS()
                   ->SelectValue(QStringLiteral("SELECT COALESCE(MAX(PorCislo), 0) FROM %1 WHERE InvCislo = ?")
                                     .arg(GetSqlTableName(*dm.taSplatKal)),
                                 {FieldText(*dm.taLeasing, "InvCislo")})
                   .toInt() +
               1;
    if (is("ZpracovatDPH"))
        return dm.Company().IsFirmaOpen() ? QVariant(dm.Company().PlatDPH()) : field.Value();
    if (is("UcetMD"))
        return dm.ParamText("UcetMDSplatkaLeasMaj");
    if (is("UcetDal") || is("UcetMDZaloha"))
        return dm.ParamText("UcetDSplatkaLeasMaj");
    if (is("UcetDalZaloha"))
        return dm.ParamText("UcetZalohLeasMaj");
    if (is("SazbaDPH") || is("SazbaDPHFinCin")) {
        TDphKDatu today;
        FindDphKDatu(QDate::currentDate(), today);
        return is("SazbaDPH") ? today.ZkrDPHz : today.ZkrDPHs;
    }
    if (is("DPH") && FieldNumber(s, "Castka") != 0)
        return vatOf(dm, FieldNumber(s, "Castka"), FieldNumber(s, "caSazbaDPH"));
    if (is("DPHFinCin") && FieldNumber(s, "CastkaFinCin") != 0)
        return vatOf(dm, FieldNumber(s, "CastkaFinCin"), FieldNumber(s, "caSazbaDPHFinCin"));
    if (is("TypDPH"))
        return QStringLiteral("P");
    return field.Value();
}

void HookLeasing(TdmJ &dm)
{
    TFTable &t = *dm.taLeasing;
    const TCompanyContext &company = dm.Company();
    t.BeforeOpen = [](TDataSet &ds) {
        AddCalcFields(static_cast<TTable &>(ds),
                      {{"caKlasifikaceNazev", ftString, 70},
                       {"caTypNazev", ftString, 25},
                       {"caFirmaNazev", ftString, 40},
                       {"caPracovisteNazev", ftString, 20},
                       {"caZauctovanoCelkemProc", ftFloat},
                       {"caPrenesenoDoPZCelProc", ftFloat}});
    };
    t.AfterOpen = [&dm](TDataSet &ds) {
        FieldOf(ds, "caZauctovanoCelkemProc").SetDisplayFormat(QStringLiteral("#0.00"));
        FieldOf(ds, "caPrenesenoDoPZCelProc").SetDisplayFormat(QStringLiteral("#0.00"));
        BindTypedValueChecks(*dm.taLeasing, {"Typ"}, kCaptionLeasing,
                             [&dm](TCheckList &list, TField *field) { return CheckLeasingErrors(dm, list, field); });
    };
    t.OnCalcFields = [&dm](TDataSet &ds) { calcLeasing(dm, ds); };
    t.BeforeInsert = [&company](TDataSet &) { company.RequireAppend(kEntityLeasing); };
    t.BeforeEdit = [&company](TDataSet &ds) { company.RequireEdit(kEntityLeasing, ds); };
    t.BeforePost = [&dm](TDataSet &) {
        CheckAssetBeforeStore(
            kCaptionLeasing, [&dm](TCheckList &list, TField *f) { return CheckLeasingErrors(dm, list, f); },
            [&dm](TCheckList &list, TField *f) { return CheckLeasingWarnings(dm, list, f); });
    };
    t.BeforeDelete = [&dm, &company](TDataSet &) {
        company.RequireFull(kEntityLeasing);
        DeleteAssetDetails(
            dm, *dm.taLeasing, kCaptionLeasing,
            {{dm.taSplatKal, "Chyba při mazání záznamů splátkového kalendáře. Otevřte záložku Splátkový kalendář a "
                             "zrušte nejprve všechny záznamy."},
             {dm.taDanNakl, "Chyba při mazání záznamů daňových nákladů. Otevřte záložku Daňové nákladu a zrušte "
                            "nejprve všechny záznamy."}});
    };
    t.AfterDelete = [&dm](TDataSet &) {
        for (TFTable *detail : dm.LeasingDetails())
            if (detail->Active() && detail->State() == dsBrowse)
                detail->Refresh();
    };

    TFTable &s = *dm.taSplatKal;
    const auto rules = [&dm](TAssetCheck errors) {
        return TAssetDetail{*dm.taLeasing, kEntityLeasing, kCaptionLeasing, std::move(errors),
                            [&dm](const QString &invCislo) { RecalcLeasingTotals(dm, invCislo); }};
    };
    HookAssetDetail(dm, s, rules([&dm](TCheckList &list, TField *f) { return CheckSplatKalErrors(dm, list, f); }));
    s.BeforeOpen = [](TDataSet &ds) {
        AddCalcFields(static_cast<TTable &>(ds), {{"caSplatkaCelkem", ftFloat},
                                                  {"caKUhrade", ftFloat},
                                                  {"caSazbaDPH", ftFloat},
                                                  {"caSazbaDPHFinCin", ftFloat}});
    };
    s.OnCalcFields = [](TDataSet &ds) { calcSplatKal(ds); };
    s.AfterOpen = [&dm](TDataSet &) {
        BindDruhAccounts(dm, *dm.taSplatKal, "Druh", "UcetMD", "UcetDal");
        BindDruhAccounts(dm, *dm.taSplatKal, "DruhZaloha", "UcetMDZaloha", "UcetDalZaloha");
    };
    HookAssetDetail(dm, *dm.taDanNakl,
                    rules([&dm](TCheckList &list, TField *f) { return CheckDanNaklErrors(dm, list, f); }));
}
