#include "payroll/wages/MzdaCalcFields.h"

#include "payroll/DataModM.h"
#include "payroll/calc/PayrollSums.h"
#include "payroll/calc/WageCalc.h"

#include "ledger/codelists/CalcFields.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TField.h"

#include <QScopeGuard>

#include <memory>

#include <utility>
#include <vector>

namespace {

// The calculated amounts, each with the result it shows.
std::vector<std::pair<const char *, double TMzdaVypocet::*>> amountFields()
{
    return {{"CaMesicniPrumer", &TMzdaVypocet::CaMesicniPrumer}, {"CaHodMzda", &TMzdaVypocet::CaHodMzda},
            {"CaMesMzda", &TMzdaVypocet::CaMesMzda},             {"CaUkolMzda", &TMzdaVypocet::CaUkolMzda},
            {"CaCelMzdaHMU", &TMzdaVypocet::CaCelMzdaHMU},       {"CaHrubaMzda", &TMzdaVypocet::CaHrubaMzda},
            {"CaZPSazbaZa", &TMzdaVypocet::CaZPSazbaZa},         {"CaZPSazbaPo", &TMzdaVypocet::CaZPSazbaPo},
            {"CaZPSazba", &TMzdaVypocet::CaZPSazba},             {"CaSPSazbaZa", &TMzdaVypocet::CaSPSazbaZa},
            {"CaSPSazbaPo", &TMzdaVypocet::CaSPSazbaPo},         {"CaNvZaklPr", &TMzdaVypocet::CaNvZaklPr},
            {"CaZakladDane", &TMzdaVypocet::CaZakladDane},       {"CaZaklDanSn", &TMzdaVypocet::CaZaklDanSn},
            {"CaZakladRound", &TMzdaVypocet::CaZakladRound},     {"CaDanSlevaDeti", &TMzdaVypocet::CaDanSlevaDeti},
            {"CaDanBonus", &TMzdaVypocet::CaDanBonus},           {"CaCistaMzda", &TMzdaVypocet::CaCistaMzda},
            {"CaSrazkyCel", &TMzdaVypocet::CaSrazkyCel},         {"CaDobirka", &TMzdaVypocet::CaDobirka},
            {"CaDluh", &TMzdaVypocet::CaDluh},                   {"CaVyplata", &TMzdaVypocet::CaVyplata},
            {"CaVHotovosti", &TMzdaVypocet::CaVHotovosti},       {"CaZPZa", &TMzdaVypocet::CaZPZa},
            {"CaSPZa", &TMzdaVypocet::CaSPZa},                   {"CaDan", &TMzdaVypocet::CaDan}};
}

// The proposals of the overwritable stored fields.
std::vector<std::pair<const char *, double TMzdaNavrhy::*>> proposalFields()
{
    return {{"CaOdpracovaneDPr", &TMzdaNavrhy::OdpracovaneD},
            {"CaOdpracovaneHPr", &TMzdaNavrhy::OdpracovaneH},
            {"CaHodinovaMzdaHPr", &TMzdaNavrhy::HodinovaMzdaH},
            {"CaMesicniMzdaHPr", &TMzdaNavrhy::MesicniMzdaH},
            {"CaZaklZPPr", &TMzdaNavrhy::ZaklZP},
            {"CaNVZaPr", &TMzdaNavrhy::NVZa},
            {"CaZPZaPr", &TMzdaNavrhy::ZPZa},
            {"CaZaklSPPr", &TMzdaNavrhy::ZaklSP},
            {"CaSPZaPr", &TMzdaNavrhy::SPZa},
            {"CaDanPr", &TMzdaNavrhy::Dan}};
}

// The texts: names and the markers, each one character or empty.
std::vector<std::pair<const char *, QString TMzdaVypocet::*>> textFields()
{
    return {{"CaJmeno", &TMzdaVypocet::CaJmeno},
            {"CaNazevPojist", &TMzdaVypocet::CaNazevPojist},
            {"CaNazevMesice", &TMzdaVypocet::CaNazevMesice},
            {"CaNazevOdvodu", &TMzdaVypocet::CaNazevOdvodu},
            {"CaNazevDane", &TMzdaVypocet::CaNazevDane},
            {"CaNesouladNVZa", &TMzdaVypocet::CaNesouladNVZa},
            {"CaNesouladZaklZPZP", &TMzdaVypocet::CaNesouladZaklZPZP},
            {"CaNesouladZaklZP", &TMzdaVypocet::CaNesouladZaklZP},
            {"CaNesouladZP", &TMzdaVypocet::CaNesouladZP},
            {"CaNesouladZaklSPSP", &TMzdaVypocet::CaNesouladZaklSPSP},
            {"CaNesouladZaklSP", &TMzdaVypocet::CaNesouladZaklSP},
            {"CaNesouladSP", &TMzdaVypocet::CaNesouladSP},
            {"CaNesouladDanTyp", &TMzdaVypocet::CaNesouladDanTyp},
            {"CaNesouladDan", &TMzdaVypocet::CaNesouladDan},
            {"CaNesouladTypDane", &TMzdaVypocet::CaNesouladTypDane},
            {"CaOrderPage", &TMzdaVypocet::CaOrderPage}};
}

int textSize(const char *name)
{
    const QLatin1String n(name);
    if (n.startsWith(QLatin1String("CaNesoulad")) || n == QLatin1String("CaOrderPage"))
        return 1;
    return n == QLatin1String("CaJmeno") ? 60 : 40;
}

void addFields(TTable &table)
{
    if (table.FindField(QStringLiteral("CaHrubaMzda")))
        return;
    std::vector<TCalcFieldDef> defs;
    for (const auto &[name, member] : amountFields())
        defs.push_back({name, ftFloat});
    for (const auto &[name, member] : proposalFields())
        defs.push_back({name, ftFloat});
    defs.push_back({"CaTypDanPr", ftString, 1});
    for (const auto &[name, member] : textFields())
        defs.push_back({name, ftString, textSize(name)});
    AddCalcFields(table, defs);
}

} // namespace

void BindMzdaCalcFields(TdmM &dm)
{
    TFTable &mzdy = *dm.taMzdy;
    mzdy.BeforeOpen = [](TDataSet &ds) { addFields(static_cast<TTable &>(ds)); };
    auto running = std::make_shared<bool>(false);
    mzdy.OnCalcFields = [&dm, running](TDataSet &ds) {
        // a field set while the fields are computed asks for them again; the run under way answers it
        if (*running)
            return;
        *running = true;
        const auto done = qScopeGuard([running] { *running = false; });
        const TMzdaVypocet v = VypocetMzdyZaznamu(dm, ds);
        const auto setFloat = [&ds](const char *name, double value) {
            if (TField *field = ds.FindField(QLatin1String(name)))
                field->SetAsFloat(value);
        };
        const auto setText = [&ds](const char *name, const QString &value) {
            if (TField *field = ds.FindField(QLatin1String(name)))
                field->SetAsString(value);
        };
        for (const auto &[name, member] : amountFields())
            setFloat(name, v.*member);
        for (const auto &[name, member] : proposalFields())
            setFloat(name, v.Navrhy.*member);
        setText("CaTypDanPr", v.Navrhy.TypDan);
        for (const auto &[name, member] : textFields())
            setText(name, v.*member);
    };
}
