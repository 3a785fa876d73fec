#include "assets/data/MajetekDetailRules.h"

#include "assets/DataModJ.h"
#include "assets/data/AssetFormulas.h"
#include "assets/data/AssetRuleSupport.h"
#include "assets/data/AssetTotals.h"

#include "ledger/DocumentRowRules.h"
#include "ledger/NamedFields.h"
#include "ledger/codelists/CalcFields.h"

#include "data/CompanyContext.h"
#include "data/DataModLsys.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

namespace {

// The asset of the row being checked, as stored: its placement date and type.
struct TParentAsset
{
    QDate DatumZarazeni;
    QString Typ;
    bool Found = false;
};

TParentAsset parentAsset(TdmJ &dm, const QString &invCislo)
{
    TSqlStatement read(*dm.dbS(), QStringLiteral("SELECT DatumZarazeni, Typ FROM %1 WHERE InvCislo = ?")
                                      .arg(GetSqlTableName(*dm.taMajetek)));
    read.bind(1, invCislo);
    if (!read.step())
        return {};
    return {read.column(0).toDate(), read.column(1).toString(), true};
}

// The asset a detail row belongs to: the asset being edited while the link holds, else the stored one.
TParentAsset assetOf(TdmJ &dm, const TDataSet &row)
{
    const QString invCislo = FieldText(row, "InvCislo");
    TFTable &m = *dm.taMajetek;
    if (m.Active() && !m.IsEmpty() && FieldText(m, "InvCislo") == invCislo)
        return {AssetDate(m, "DatumZarazeni"), FieldText(m, "Typ"), true};
    return parentAsset(dm, invCislo);
}

bool checkDatumAfterPlacement(TdmJ &dm, TFTable &t, TCheckList &list, TField *field, const QString &message)
{
    if (!CoversField(field, "Datum"))
        return false;
    const QDate datum = AssetDate(t, "Datum");
    const QDate zarazeni = assetOf(dm, t).DatumZarazeni;
    if (!datum.isValid() || !zarazeni.isValid() || zarazeni <= datum)
        return false;
    list << TCheckEntry{message, &FieldOf(t, "Datum")};
    return true;
}

void calcSazba(TdmJ &dm, TDataSet &row)
{
    TFTable &m = *dm.taMajetek;
    double zvysena = 0;
    if (m.Active() && !m.IsEmpty() && FieldText(m, "InvCislo") == FieldText(row, "InvCislo"))
        zvysena = FieldNumber(m, "caDanovaVstupniCenaZvysena");
    else {
        TSqlStatement read(*dm.dbS(), QStringLiteral("SELECT DanovaVstupniCena, TechZhodnoceni FROM %1 WHERE InvCislo = ?")
                                          .arg(GetSqlTableName(m)));
        read.bind(1, FieldText(row, "InvCislo"));
        if (read.step())
            zvysena = CalcMajetekDanovaVstupniCenaZvysena(read.column(0).toDouble(), read.column(1).toDouble());
    }
    FieldOf(row, "caSazba").SetAsFloat(CalcMajetekOdpisySazbaOdpisu(FieldNumber(row, "Castka"), zvysena));
}

void newKey(TdmJ &dm, TDataSet &row)
{
    TdmLsys *lsys = dm.Company().Lsys();
    FieldOf(row, "Klic").SetAsInteger(NextItemKey(*dm.dbS(), static_cast<TFTable &>(row), lsys));
}

} // namespace

bool CheckTechZhodErrors(TdmJ &dm, TCheckList &list, TField *field)
{
    if (field)
        return false;
    return RequireAssetField(FieldOf(*dm.taTechZhod, "Datum"), list, false);
}

bool CheckDanOdpisyErrors(TdmJ &dm, TCheckList &list, TField *field)
{
    TFTable &t = *dm.taDanOdpisy;
    const qsizetype before = list.size();
    if (!field)
        RequireAssetField(FieldOf(t, "Datum"), list, false);
    checkDatumAfterPlacement(dm, t, list, field,
                             QStringLiteral("Datum daňového odpisu menší než datum zařazení. Zadejte datum odpisu "
                                            "stejné nebo větší než datum zařazení."));
    if (!field && dm.Company().IsFirmaOpen() && assetOf(dm, t).Typ == u"D")
        list << TCheckEntry{QStringLiteral("Drobný dlouhodobý majetek obsahuje daňové odpisy. U drobného dlouhodobého "
                                           "majetku nezadávejte daňové odpisy."),
                            &FieldOf(t, "Datum")};
    return list.size() > before;
}

bool CheckUcOdpisyErrors(TdmJ &dm, TCheckList &list, TField *field)
{
    TFTable &t = *dm.taUcOdpisy;
    const qsizetype before = list.size();
    if (!field)
        RequireAssetField(FieldOf(t, "Datum"), list, false);
    checkDatumAfterPlacement(dm, t, list, field,
                             QStringLiteral("Datum účetního odpisu menší než datum zařazení. Zadejte datum odpisu "
                                            "stejné nebo větší než datum zařazení."));
    return list.size() > before;
}

void HookMajetekDetails(TdmJ &dm)
{
    const auto rules = [&dm](TAssetCheck errors) {
        return TAssetDetail{*dm.taMajetek, kEntityMajetek, kCaptionMajetek, std::move(errors),
                            [&dm](const QString &invCislo) { RecalcMajetekTotals(dm, invCislo); }};
    };
    HookAssetDetail(dm, *dm.taPolozkyMaj, rules([](TCheckList &, TField *) { return false; }));
    HookAssetDetail(dm, *dm.taTechZhod,
                    rules([&dm](TCheckList &list, TField *f) { return CheckTechZhodErrors(dm, list, f); }));
    HookAssetDetail(dm, *dm.taDanOdpisy,
                    rules([&dm](TCheckList &list, TField *f) { return CheckDanOdpisyErrors(dm, list, f); }));
    HookAssetDetail(dm, *dm.taUcOdpisy,
                    rules([&dm](TCheckList &list, TField *f) { return CheckUcOdpisyErrors(dm, list, f); }));
    dm.taPolozkyMaj->OnNewRecord = [&dm](TDataSet &ds) { newKey(dm, ds); };
    dm.taTechZhod->OnNewRecord = [&dm](TDataSet &ds) {
        FieldOf(ds, "ZahrnoutDoCeny").SetAsBoolean(true);
        newKey(dm, ds);
    };
    for (TFTable *t : {dm.taDanOdpisy, dm.taUcOdpisy}) {
        t->BeforeOpen = [](TDataSet &ds) { AddCalcFields(static_cast<TTable &>(ds), {{"caSazba", ftFloat}}); };
        t->OnCalcFields = [&dm](TDataSet &ds) { calcSazba(dm, ds); };
    }
    dm.taTechZhod->AfterOpen = [&dm](TDataSet &) {
        BindTypedValueChecks(*dm.taTechZhod, {"Datum"}, kCaptionMajetek,
                             [&dm](TCheckList &list, TField *f) { return CheckTechZhodErrors(dm, list, f); });
    };
    dm.taDanOdpisy->AfterOpen = [&dm](TDataSet &ds) {
        FieldOf(ds, "caSazba").SetDisplayFormat(QStringLiteral("#0.00"));
        BindTypedValueChecks(*dm.taDanOdpisy, {"Datum"}, kCaptionMajetek,
                             [&dm](TCheckList &list, TField *f) { return CheckDanOdpisyErrors(dm, list, f); });
    };
    dm.taUcOdpisy->AfterOpen = [&dm](TDataSet &ds) {
        FieldOf(ds, "caSazba").SetDisplayFormat(QStringLiteral("#0.00"));
        BindTypedValueChecks(*dm.taUcOdpisy, {"Datum"}, kCaptionMajetek,
                             [&dm](TCheckList &list, TField *f) { return CheckUcOdpisyErrors(dm, list, f); });
    };
}
