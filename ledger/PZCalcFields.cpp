#include "ledger/PZCalcFields.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/FieldRoutines.h"
#include "ledger/PZStavUhrad.h"
#include "ledger/codelists/CalcFields.h"

#include "data/CodeNames.h"
#include "data/LegalLookups.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"

#include <QDate>

namespace {

QString nazevTypuDokladu(const QString &typ)
{
    if (typ == u"F")
        return QStringLiteral("Faktura");
    if (typ == u"Z")
        return QStringLiteral("Zálohová faktura");
    if (typ == u"P")
        return QStringLiteral("Proforma faktura");
    if (typ == u"D")
        return QStringLiteral("Dobropis");
    if (typ == u"J")
        return QStringLiteral("Celní deklarace - JCD");
    return {};
}

QString uctovanoNazev(const QString &code)
{
    if (code == u"A")
        return QStringLiteral("Ano");
    if (code == u"R")
        return QStringLiteral("Ručně");
    if (code == u"N")
        return QStringLiteral("Ne");
    if (code == u"M")
        return QStringLiteral("Dříve");
    return {};
}

} // namespace

void AddPZDisplayFields(TTable &table)
{
    AddCalcFields(table, {{"CaOznDPHz", ftString, 10},
                          {"CaOznDphs", ftString, 10},
                          {"CaOznDPH0", ftString, 2},
                          {"CaCelkemV", ftFloat},
                          {"CaVyrovnano", ftFloat},
                          {"CaVyrovnanoVlastni", ftFloat},
                          {"CaKUhrade", ftFloat},
                          {"CaKUhradeVlastni", ftFloat},
                          {"CaFirmaNazev", ftString, 120},
                          {"CaNazevDruhu", ftString, 60},
                          {"CaNazevTypuDokladu", ftString, 30},
                          {"CaNazevTypuPZ", ftString, 60},
                          {"CaNazevTypuDPH", ftString, 60},
                          {"CaZpusUctNazev", ftString, 40},
                          {"CaUctovanoNazev", ftString, 10},
                          {"CaStavUhrad", ftString, 80},
                          {"CaKurzMnTxt", ftString, 40},
                          {"CaKurzTxt", ftString, 40},
                          {"CaDatumUskutDPH", ftDate}});
}

void CalcPZFields(TdmC &dm, TDataSet &pz)
{
    const auto field = [&pz](const char *name) { return pz.FieldByName(name); };
    const auto text = [&field](const char *name) { return field(name)->AsString(); };
    const auto set = [&field](const char *name, const QVariant &value) { field(name)->SetValue(value); };
    const auto nazev = [&dm](const char *table, const char *keyField, const QString &key) -> QString {
        if (key.isEmpty())
            return {};
        const QVariant v = dm.dbS()->SelectValue(
            QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?")
                .arg(QStringLiteral("Nazev"), QString::fromLatin1(table), QString::fromLatin1(keyField)),
            {key});
        return v.isNull() ? QString() : v.toString();
    };

    set("CaOznDPHz", FormatPercent(field("ESazbaDPHz")->AsFloat()));
    set("CaOznDphs", FormatPercent(field("ESazbaDPHs")->AsFloat()));
    set("CaOznDPH0", QStringLiteral("--"));
    bool anyPart = false;
    double parts = 0;
    for (const char *name : {"ZaklDPHz", "ZaklDPHs", "DPHz", "DPHs", "BezDane"}) {
        anyPart = anyPart || !field(name)->IsNull();
        parts += field(name)->AsFloat();
    }
    set("CaCelkemV", anyPart ? QVariant(parts) : QVariant());
    const TPZUhrady u = PZUhradyOf(pz);
    set("CaVyrovnano", u.Vyrovnano());
    set("CaVyrovnanoVlastni", u.VyrovnanoVlastni());
    set("CaKUhrade", u.KUhrade());
    set("CaKUhradeVlastni", field("CelkemVlastni")->AsFloat() - u.VyrovnanoVlastni());
    set("CaFirmaNazev", FormatNazevInformativni(text("FirmaNazev"), text("FirmaJmeno"), text("FirmaMisto")));
    set("CaNazevDruhu", nazev("LDRUHY", "Druh", text("Druh")));
    const QString typDokladu = nazevTypuDokladu(text("TypDokladu"));
    set("CaNazevTypuDokladu", typDokladu);
    QString typPZ;
    if (!text("Druh").isEmpty()) {
        const QString smer = text("SmerPlatby");
        typPZ = smer == u"P" ? QStringLiteral(" Pohledávka ") : smer == u"V" ? QStringLiteral(" Závazek ") : QString();
        if (!typDokladu.isEmpty())
            typPZ += QStringLiteral("(") + typDokladu + QStringLiteral(") ");
    }
    set("CaNazevTypuPZ", typPZ);
    const QString typDph = text("TypDPH");
    const QVariant plneni = dm.dbS()->SelectValue(QStringLiteral("SELECT Plneni FROM LSDPH WHERE TypDPH = ?"), {typDph});
    set("CaNazevTypuDPH", QString(QLatin1Char(' ') + GetTypPlneniText(plneni.isNull() ? QString() : plneni.toString()) +
                                  QLatin1Char(' ')));
    set("CaZpusUctNazev", GetZpusobUctovaniNazev(text("ZpusobUctovani")));
    set("CaUctovanoNazev", uctovanoNazev(text("Uctovano")));
    set("CaStavUhrad",
        StavUhradText(u, dm.dmL().taFirma->FieldByName(QStringLiteral("Mena"))->AsString(), QDate::currentDate()));
    set("CaKurzMnTxt", GetKurzMnText(field("KurzMn")->AsInteger()));
    set("CaKurzTxt", GetKurzText());
    set("CaDatumUskutDPH",
        field("DatumUskutDPH")->IsNull() ? field("DatumDPH")->Value() : field("DatumUskutDPH")->Value());
}
