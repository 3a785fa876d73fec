#include "ledger/settings/FirmaPages.h"

#include "ledger/settings/TfmFirmaAbsPage.h"

#include "data/company/TBoFirma.h"

namespace {

enum class When
{
    Always,
    NotHousehold,
    DoubleEntry,
    NotDoubleEntry,
    NotHouseholdDoubleEntry
};

const struct
{
    const char *Caption; // nullptr: the root caption given by the dialog
    bool Root;
    const char *PageClass;
    When Present;
} Nodes[] = {
    {nullptr, true, "TfmLFirmaZakladni", When::Always},
    {"Základní údaje", false, "TfmLFirmaZakladni", When::Always},
    {"Bankovní účty", false, "TfmLFirmaBaUcty", When::Always},
    {"Dokladové řady", false, "TfmLFirmaDoklRady", When::Always},
    {"DPH", false, "TfmLFirmaDPH", When::NotHousehold},
    {"Druhy účtování", false, "TfmLFirmaDruhy", When::Always},
    {"Měny", false, "TfmLFirmaMeny", When::Always},
    {"Homebanking", false, "TfmLFirmaHomebanking", When::Always},
    {"Organizační struktura", false, "TfmLFirmaOrgStruktura", When::Always},
    {"Logo", false, "TfmLFirmaLogo", When::NotHousehold},
    {"Zpracovávané období", false, "TfmLFirmaObdobi", When::Always},
    {"Poznámka", false, "TfmLFirmaPoznamka", When::Always},
    {"Texty", false, "TfmLFirmaTexty", When::Always},
    {"Účetnictví", true, "TfmLFirmaPodvojne", When::DoubleEntry},
    {"Algoritmy výkazů", false, "TfmLFirmaAlgoritmy", When::DoubleEntry},
    {"Faktury přijaté", false, "TfmLFirmaNakupUct", When::DoubleEntry},
    {"Faktury vydané", false, "TfmLFirmaProdejUct", When::DoubleEntry},
    {"Parametry účtování", false, "TfmLFirmaUctyUzaverky", When::DoubleEntry},
    {"Saldokonto", false, "TfmLFirmaPSSaldo", When::DoubleEntry},
    {"Účetnictví", true, "TfmLFirmaJednoduche", When::NotDoubleEntry},
    {"Prodej", true, "TfmLFirmaProdej", When::NotHousehold},
    {"Sklady", true, "TfmLFirmaSklady", When::NotHousehold},
    {"Nastavení skladu", false, "TfmLFirmaSklady", When::NotHousehold},
    {"Skladové operace", false, "TfmLFirmaSkladyInv", When::NotHousehold},
    {"Personalistika a mzdy", true, "TfmMFirmaZprMz", When::NotHousehold},
    {"Zpracování mezd", false, "TfmMFirmaZprMz", When::NotHousehold},
    {"Účtování mezd zaměstnancům", false, "TfmMFirmaUctMzZa", When::NotHouseholdDoubleEntry},
    {"Účtování mezd společníkům", false, "TfmMFirmaUctMzSp", When::NotHouseholdDoubleEntry},
    {"Přenos do pohledávek a závazků", false, "TfmMFirmaUctPZ", When::NotHousehold},
    {"Majetek", true, "TfmJParametry", When::NotHousehold},
    {"Zpracování majetku", false, "TfmJParametry", When::NotHousehold},
    {"Kniha jízd", true, "TfmLFirmaKancelar", When::Always},
    {"Tiskopisy", true, "TfmLFirmaTiskopisy", When::NotHousehold},
    {"Legislativní nastavení", true, "TfmFirmaSazbyDPH", When::Always},
    {"Sazby DPH", false, "TfmFirmaSazbyDPH", When::Always},
    {"Ostatní daně", false, "TfmFirmaSazbyDani", When::Always},
    {"Odčitatelné položky", false, "TfmFirmaOdecitatelne", When::Always},
    {"Odpisové sazby", false, "TfmFirmaOdpSazby", When::Always},
};

bool IsPresent(When when, const TBoFirma &firma)
{
    switch (when) {
    case When::Always:
        return true;
    case When::NotHousehold:
        return !firma.IsDomacnost();
    case When::DoubleEntry:
        return firma.IsPU();
    case When::NotDoubleEntry:
        return !firma.IsPU();
    case When::NotHouseholdDoubleEntry:
        return !firma.IsDomacnost() && firma.IsPU();
    }
    return false;
}

} // namespace

TNamedRegistry<TFirmaPageFactory> &FirmaPageFactories()
{
    static TNamedRegistry<TFirmaPageFactory> factories("FirmaPageFactories");
    return factories;
}

QList<TFirmaPageNode> FirmaPageTree(const TBoFirma &firma, const QString &rootCaption)
{
    QList<TFirmaPageNode> tree;
    for (const auto &node : Nodes) {
        if (!IsPresent(node.Present, firma))
            continue;
        const QString pageClass = QString::fromLatin1(node.PageClass);
        tree.append({node.Caption ? QString::fromUtf8(node.Caption) : rootCaption, node.Root, pageClass,
                     FirmaPageFactories().Contains(pageClass)});
    }
    return tree;
}
