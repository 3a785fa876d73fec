#include "assets/data/MajetekRules.h"

#include "assets/DataModJ.h"
#include "assets/data/AssetFormulas.h"
#include "assets/data/AssetRuleSupport.h"

#include "ledger/DocumentRowRules.h"
#include "ledger/NamedFields.h"
#include "ledger/codelists/CalcFields.h"

#include "data/CompanyContext.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

#include <cmath>

namespace {

void calcMajetek(TdmJ &dm, TDataSet &t)
{
    const double danZvysena =
        CalcMajetekDanovaVstupniCenaZvysena(FieldNumber(t, "DanovaVstupniCena"), FieldNumber(t, "TechZhodnoceni"));
    const double ucZvysena =
        CalcMajetekUcetniVstupniCenaZvysena(FieldNumber(t, "UcetniVstupniCena"), FieldNumber(t, "TechZhodnoceni"));
    FieldOf(t, "caDanovaVstupniCenaZvysena").SetAsFloat(danZvysena);
    FieldOf(t, "caUcetniVstupniCenaZvysena").SetAsFloat(ucZvysena);
    const double danProc = CalcMajetekDanoveOdepsanoProcent(FieldNumber(t, "DanoveOdepsano"), danZvysena);
    const double ucProc = CalcMajetekUcetneOdepsanoProcent(FieldNumber(t, "UcetneOdepsano"), ucZvysena);
    FieldOf(t, "caDanoveOdepsanoProcent").SetAsFloat(danProc);
    FieldOf(t, "caUcetneOdepsanoProcent").SetAsFloat(ucProc);
    FieldOf(t, "caDanovaZustatkovaCena")
        .SetAsFloat(CalcMajetekDanovaZustatkovaCena(danZvysena, FieldNumber(t, "DanoveOdepsano")));
    FieldOf(t, "caUcetniZustatkovaCena")
        .SetAsFloat(CalcMajetekUcetniZustatkovaCena(ucZvysena, FieldNumber(t, "UcetneOdepsano")));
    FieldOf(t, "caDanovaZustatkovaCenaProcent").SetAsFloat(CalcMajetekDanovaZustatkovaCenaProcent(danProc));
    FieldOf(t, "caUcetniZustatkovaCenaProcent").SetAsFloat(CalcMajetekUcetniZustatkovaCenaProcent(ucProc));
    CalcAssetNames(dm, t);
    FieldOf(t, "caTypNazevProForm").SetAsString(QLatin1Char(' ') + FieldText(t, "caTypNazev") + QLatin1Char(' '));
    FieldOf(t, "caZpusobDanOdepisovaniNazev")
        .SetAsString(CalcMajetekZpusobDanOdepisovaniNazev(FieldText(t, "ZpusobDanOdepisovani")));
    FieldOf(t, "caZpusobUcOdepisovaniNazev")
        .SetAsString(CalcMajetekZpusobUcOdepisovaniNazev(FieldText(t, "ZpusobUcOdepisovani")));
    const QDate aktDatum =
        CalcMajetekAktDatumProOdpSazby(AssetDate(t, "DatumZarazeni"), FieldOf(t, "RokOdepisovani").AsInteger());
    if (aktDatum.isValid())
        FieldOf(t, "caAktDatumProOdpSazby").SetAsDateTime(QDateTime(aktDatum, QTime()));
    FieldOf(t, "caOdpisovaSkupinaNazev")
        .SetAsString(CalcMajetekOdpisovaSkupinaNazev(AssetDate(t, "DatumPorizeni"), aktDatum,
                                                     FieldText(t, "OdpisovaSkupina"),
                                                     FieldOf(t, "ZvyseniSazProc").AsInteger()));
}

} // namespace

bool CheckMajetekErrors(TdmJ &dm, TCheckList &list, TField *field)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    TFTable &t = *dm.taMajetek;
    const qsizetype before = list.size();
    if (!field) {
        RequireAssetField(FieldOf(t, "InvCislo"), list, false);
        RequireAssetField(FieldOf(t, "OdpisovaSkupina"), list, false);
    }
    const QString typ = FieldText(t, "Typ");
    CheckAssetTyp(t, list, field, {"H", "N", "D"});
    if (CoversField(field, "OdecetZCenyProc") && typ == u"D" && FieldNumber(t, "OdecetZCenyProc") > 0)
        list << TCheckEntry{QStringLiteral("Odpočet od základu daně při pořízení nelze využít drobného dlouhodobého "
                                           "majetku."),
                            &FieldOf(t, "OdecetZCenyProc")};
    const QString dan = FieldText(t, "ZpusobDanOdepisovani");
    if (CoversField(field, "ZpusobDanOdepisovani") && dan != u"R" && dan != u"Z" && dan != u"N")
        list << TCheckEntry{QStringLiteral("Chybný nebo nezadaný způsob daňového odepisování %1 (seznam možných hodnot "
                                           "zobrazíte klávesou F12).")
                                .arg(dan),
                            &FieldOf(t, "ZpusobDanOdepisovani")};
    const QString uc = FieldText(t, "ZpusobUcOdepisovani");
    if (CoversField(field, "ZpusobUcOdepisovani") && !uc.isEmpty() && uc != u"R" && uc != u"Z" && uc != u"D")
        list << TCheckEntry{QStringLiteral("Chybný nebo způsob účetního odepisování %1 (seznam možných hodnot "
                                           "zobrazíte klávesou F12).")
                                .arg(uc),
                            &FieldOf(t, "ZpusobUcOdepisovani")};
    CheckAssetAccounts(dm, t, list, field);
    return list.size() > before;
}

bool CheckMajetekWarnings(TdmJ &dm, TCheckList &list, TField *field)
{
    if (field || !dm.Company().IsFirmaOpen())
        return false;
    TFTable &t = *dm.taMajetek;
    const qsizetype before = list.size();
    RequireAssetField(FieldOf(t, "DatumPorizeni"), list, true);
    RequireAssetField(FieldOf(t, "DatumZarazeni"), list, true);
    if (FieldText(t, "Typ") == u"D" && FieldOf(t, "PocRecDanOdpisy").AsInteger() > 0)
        list << TCheckEntry{QStringLiteral("Drobný dlouhodobý majetek obsahuje daňové odpisy. U drobného dlouhodobého "
                                           "majetku nezadávejte daňové odpisy."),
                            &FieldOf(t, "InvCislo")};
    if (dm.Company().IsPU() &&
        std::abs(FieldNumber(t, "DanovaVstupniCena") - FieldNumber(t, "UcetniVstupniCena")) >= 0.01)
        list << TCheckEntry{QStringLiteral("Rozdílná daňová a účetní vstupní cena majetku. Zkontrolujte daňovou a "
                                           "účetní vstupní cenu."),
                            &FieldOf(t, "DanovaVstupniCena")};
    return list.size() > before;
}

QVariant GetMajetekDefaultValue(TdmJ &dm, const TField &field)
{
    const TDataSet &t = *dm.taMajetek;
    const QString name = field.FieldName();
    const auto is = [&name](const char *n) { return name.compare(QLatin1String(n), Qt::CaseInsensitive) == 0; };
    const QString typ = FieldText(t, "Typ");
    if (is("Typ"))
        return QStringLiteral("H");
    if (is("DatumPorizeni"))
        return QDate::currentDate();
    if (is("DatumZarazeni"))
        return FieldOf(t, "DatumPorizeni").Value();
    if (is("ZpusobDanOdepisovani"))
        return typ == u"D" ? QStringLiteral("N") : QStringLiteral("Z");
    if (is("ZpusobUcOdepisovani"))
        return typ == u"D" ? QStringLiteral("D") : FieldText(t, "ZpusobDanOdepisovani");
    if (is("OdpisovaSkupina"))
        return QStringLiteral("1");
    if (is("DanovaVstupniCena"))
        return FieldOf(t, "CenaPorizovaci").Value();
    if (is("UcetniVstupniCena"))
        return FieldOf(t, "DanovaVstupniCena").Value();
    // the parameters name an account by event and side: UcetMDZarazeni ← UcetMDZarazeni…Maj,
    // UcetDalZarazeni ← UcetDZarazeni…Maj
    for (const char *ucet : kAssetAccounts)
        if (is(ucet)) {
            QString param = QString::fromLatin1(ucet).replace(QLatin1String("UcetDal"), QLatin1String("UcetD"));
            param += typ == u"N" ? QStringLiteral("NehmMaj") : typ == u"D" ? QStringLiteral("DrobHmMaj") : QStringLiteral("HmMaj");
            return dm.ParamText(param.toLatin1().constData());
        }
    return field.Value();
}

void HookMajetek(TdmJ &dm)
{
    TFTable &t = *dm.taMajetek;
    const TCompanyContext &company = dm.Company();
    t.BeforeOpen = [](TDataSet &ds) {
        AddCalcFields(static_cast<TTable &>(ds),
                      {{"caDanovaVstupniCenaZvysena", ftFloat},
                       {"caUcetniVstupniCenaZvysena", ftFloat},
                       {"caDanoveOdepsanoProcent", ftFloat},
                       {"caUcetneOdepsanoProcent", ftFloat},
                       {"caDanovaZustatkovaCena", ftFloat},
                       {"caUcetniZustatkovaCena", ftFloat},
                       {"caDanovaZustatkovaCenaProcent", ftFloat},
                       {"caUcetniZustatkovaCenaProcent", ftFloat},
                       {"caTypNazev", ftString, 35},
                       {"caTypNazevProForm", ftString, 35},
                       {"caZpusobDanOdepisovaniNazev", ftString, 25},
                       {"caZpusobUcOdepisovaniNazev", ftString, 25},
                       {"caOdpisovaSkupinaNazev", ftString, 20},
                       {"caAktDatumProOdpSazby", ftDate},
                       {"caFirmaNazev", ftString, 40},
                       {"caKlasifikaceNazev", ftString, 70},
                       {"caPracovisteNazev", ftString, 20}});
    };
    t.AfterOpen = [&dm](TDataSet &ds) {
        for (int i = 0; i < ds.FieldCount(); ++i)
            if (ds.Fields(i)->Calculated() && ds.Fields(i)->DataType() == ftFloat)
                ds.Fields(i)->SetDisplayFormat(QStringLiteral("#0.00"));
        BindTypedValueChecks(*dm.taMajetek,
                             {"InvCislo", "Typ", "ZpusobDanOdepisovani", "ZpusobUcOdepisovani", "UcetMDZarazeni",
                              "UcetDalZarazeni", "UcetMDOdpisu", "UcetDalOdpisu", "UcetMDVyrazeni", "UcetDalVyrazeni"},
                             kCaptionMajetek,
                             [&dm](TCheckList &list, TField *field) { return CheckMajetekErrors(dm, list, field); });
        BindDruhAccounts(dm, *dm.taMajetek, "DruhZarazeni", "UcetMDZarazeni", "UcetDalZarazeni");
        BindDruhAccounts(dm, *dm.taMajetek, "DruhVyrazeni", "UcetMDVyrazeni", "UcetDalVyrazeni");
        BindDruhAccounts(dm, *dm.taMajetek, "DruhUctovaniOdpisu", "UcetMDOdpisu", "UcetDalOdpisu");
    };
    t.OnCalcFields = [&dm](TDataSet &ds) { calcMajetek(dm, ds); };
    t.OnNewRecord = [](TDataSet &ds) {
        FieldOf(ds, "RokOdepisovani").SetAsInteger(1);
        FieldOf(ds, "ZvyseniSazProc").SetAsInteger(0);
    };
    t.BeforeInsert = [&company](TDataSet &) { company.RequireAppend(kEntityMajetek); };
    t.BeforeEdit = [&company](TDataSet &ds) { company.RequireEdit(kEntityMajetek, ds); };
    t.BeforePost = [&dm](TDataSet &) {
        CheckAssetBeforeStore(
            kCaptionMajetek, [&dm](TCheckList &list, TField *f) { return CheckMajetekErrors(dm, list, f); },
            [&dm](TCheckList &list, TField *f) { return CheckMajetekWarnings(dm, list, f); });
    };
    t.BeforeDelete = [&dm, &company](TDataSet &) {
        company.RequireFull(kEntityMajetek);
        DeleteAssetDetails(
            dm, *dm.taMajetek, kCaptionMajetek,
            {{dm.taPolozkyMaj, "Chyba při mazání položek majetku. Otevřte záložku Položky a zrušte nejprve všechny "
                               "položky."},
             {dm.taTechZhod, "Chyba při mazání záznamů technického zhodnocení. Otevřte záložku Technické zhodnocení a "
                             "zrušte nejprve všechny záznamy."},
             {dm.taDanOdpisy, "Chyba při mazání záznamů daňových odpisů. Otevřte záložku Daňové odpisy a zrušte "
                              "nejprve všechny záznamy."},
             {dm.taUcOdpisy, "Chyba při mazání záznamů účetních odpisů. Otevřte záložku Účetní odpisy a zrušte "
                             "nejprve všechny záznamy."}});
    };
    t.AfterDelete = [&dm](TDataSet &) {
        for (TFTable *detail : dm.MajetekDetails())
            if (detail->Active() && detail->State() == dsBrowse)
                detail->Refresh();
    };
}
