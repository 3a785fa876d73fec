#include "ledger/DoklRadyCalcFields.h"

#include "ledger/DataModL.h"
#include "ledger/NamedFields.h"
#include "ledger/codelists/CalcFields.h"
#include "ledger/codelists/CodeListChecks.h"

#include "lib/datasets/FDBTable.h"

namespace {

void calcDoklRadyFields(TdmL &dm, TDataSet &ds)
{
    const auto set = [&ds](const char *name, const QVariant &value) {
        ds.FieldByName(name)->SetValue(value);
    };
    set("CaSU", FieldText(ds, "Ucet").left(3));
    set("CaDoklad", QString(FieldText(ds, "Rada") + FieldText(ds, "PristiCislo")));
    const QString agenda = FieldText(ds, "Agenda");
    set("CaNazevAgendy",
        agenda.isEmpty()
            ? QString()
            : CodeValue(*dm.taAgendy, QStringLiteral("Agenda"), agenda, QStringLiteral("Nazev")).toString());
    const double obrat = FieldNumber(ds, "Prijem") - FieldNumber(ds, "Vydej");
    set("CaObrat", obrat);
    set("CaZustatek", FieldNumber(ds, "PS") + obrat);
    set("CaNazevTypuDokladu", NazevTypuDokladu(FieldText(ds, "TypDokladu")));
}

} // namespace

const std::vector<TTypDokladu> &TypyDokladu()
{
    static const std::vector<TTypDokladu> types{{"F", "Faktura"},
                                                {"P", "Proforma faktura"},
                                                {"Z", "Zálohová faktura"},
                                                {"D", "Dobropis"},
                                                {"J", "Celní deklarace - JCD"},
                                                {"O", "Přijatá objednávka"},
                                                {"V", "Vystavená objednávka"},
                                                {"N", "Skladová příjemka"},
                                                {"R", "Skladová výdejka"},
                                                {"S", "Převod mezi sklady"},
                                                {"I", "Inventura"}};
    return types;
}

QString NazevTypuDokladu(const QString &typ)
{
    for (const TTypDokladu &entry : TypyDokladu())
        if (typ == QLatin1String(entry.Code))
            return QString::fromUtf8(entry.Name);
    return {};
}

void HookDoklRadyCalcFields(TdmL &dm)
{
    TFTable &t = *dm.taDoklRady;
    t.BeforeOpen = [](TDataSet &ds) {
        AddCalcFields(static_cast<TTable &>(ds), {{"CaSU", ftString, 3},
                                                  {"CaDoklad", ftString, 16},
                                                  {"CaNazevAgendy", ftString, 30},
                                                  {"CaObrat", ftFloat},
                                                  {"CaZustatek", ftFloat},
                                                  {"CaNazevTypuDokladu", ftString, 30}});
    };
    t.OnCalcFields = [&dm](TDataSet &ds) { calcDoklRadyFields(dm, ds); };
}
