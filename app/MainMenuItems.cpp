#include "app/MainMenuItems.h"

namespace {

constexpr const char *Top = "mmMain";

// Captions, shortcuts and hints as the frame shows them.
const TMainMenuItem MenuItems[] = {
    {Top, "miSoubor", "&Soubor", "", "Založení nové firmy, nastavení tiskárny, import dat", nullptr},
    {Top, "miUcetnictvi", "Úč&etnictví", "", "Pokladna, banka, příkazy k úhradě, příjmy a výdaje", nullptr},
    {Top, "miLNakupProdej", "&Nákup a prodej", "", "Vystavené a přijaté faktury", nullptr},
    {Top, "miSSklady", "Skla&dy", "", "Sklady", nullptr},
    {Top, "miMMzdy", "&Mzdy", "", "Mzdy", nullptr},
    {Top, "miJMajetek", "M&ajetek", "", "Majetek", nullptr},
    {Top, "miKKancelar", "&Kancelář", "", "", nullptr},
    {Top, "miYNastroje", "N&ástroje", "", "Nástroje a funkce pro aktivní okno", nullptr},
    {Top, "miYOstatni", "Os&tatní", "", "Nastavení parametrů programu a zpracovávané firmy", nullptr},
    {Top, "miXOkno", "&Okno", "", "Okno", nullptr},
    {Top, "miXNapoveda", "Ná&pověda", "", "Nápověda, objednávka programu", nullptr},

    {"miSoubor", "miSMapaProgramu", "&Mapa programu", "Ctrl+M", "Otevřít schéma programu s popisem funkcí", "TfmGrMapa"},
    {"miSoubor", "miNLSMapaProgramu", "", "", "", nullptr},
    {"miSoubor", "miSFirmy", "&Firmy", "Ctrl+F", "Otevřít Správce firem", nullptr},
    {"miSoubor", "miSUzivatele", "&Uživatelé", "", "Otevřít Správce uživatelů", "TfmUzivatele"},
    {"miSoubor", "miNLSUzivatele", "", "", "", nullptr},
    {"miSoubor", "miSSestavy", "&Sestavy", "Ctrl+P", "Otevřít Správce sestav", "TfmSestavy"},
    {"miSoubor", "miSPreviewZakladniSestava", "&Náhled", "F6", "Otevřít náhled sestavy před tiskem", nullptr},
    {"miSoubor", "miSTiskZakladniSestava", "&Tisk", "Alt+F6", "Vytisknout základní sestavu aktivního okna", nullptr},
    {"miSoubor", "miNLSTiskZakladniSestava", "", "", "", nullptr},
    {"miSoubor", "miSKonec", "&Konec", "", "Ukončit program", nullptr},

    {"miUcetnictvi", "miLPokladna", "&Pokladna", "Ctrl+H", "Otevřít pokladu", "TfmCPokladna"},
    {"miUcetnictvi", "miLBanka", "&Bankovní výpisy", "Ctrl+B", "Otevřít bankovní výpisy", "TfmCBanka"},
    {"miUcetnictvi", "miLPrevodniPrikazy", "P&říkazy k úhradě", "Ctrl+R", "Otevřít příkazy k úhradě bance", "TfmCPrevPrik"},
    {"miUcetnictvi", "miLInterniDoklady", "&Interní doklady", "Ctrl+I", "Otevřít ostatní účetní případy", "TfmCIntDokl"},
    {"miUcetnictvi", "miLPZ", "P&ohledávky a závazky", "Ctrl+O", "", "TfmCPZ"},
    {"miUcetnictvi", "miNLLPZ", "", "", "", nullptr},
    {"miUcetnictvi", "miCDenik", "Peněžní &deník", "Ctrl+D", "Otevřít peněžní deník, seznam příjmů a výdajů", "TfmCDenik"},

    {"miXOkno", "miXZakladniVelikost", "&Základní velikost", "", "Nastavit základní velikost okna", nullptr},
    {"miXOkno", "mNLiXZakladniVelikost", "", "", "", nullptr},
    {"miXOkno", "miXUsporadatOkna", "&Uspořádat", "", "Změna uspořádání oken", nullptr},
    {"miXUsporadatOkna", "miXTileVert", "&Svisle", "", "Uspořádat okna svisle", nullptr},
    {"miXUsporadatOkna", "miXTileHorz", "&Vodorovně", "", "Uspořádat okna vodorovně", nullptr},
    {"miXUsporadatOkna", "miXTileCasc", "&Na sebe", "", "Uspořádat okna na sebe", nullptr},
    {"miXOkno", "miXPanely", "Pa&nely nástrojů", "", "Zobrazit nebo skrýt panely s nástroji", nullptr},
    {"miXPanely", "miXPanelFunkce", "Panel &funkcí", "", "Zobrazit nebo skrýt panel funkcí", nullptr},
    {"miXPanely", "miXPanelAgendy", "Panel &agend", "", "Zobrazit nebo skrýt panel agend", nullptr},
    {"miXPanely", "miXPanelNavigator", "Panel &navigace", "", "Zobrazit databázový navigátor", nullptr},
    {"miXPanely", "miXPanelSideBar", "Seznam &oken", "", "", nullptr},
};

const TMainMenuItem ToolItems[] = {
    {"tbAgendy", "tbbUUctovyRozvrh", "Účtový rozvrh", "", "Otevřít účtový rozvrh", "TfmLRozvrh"},
    {"tbAgendy", "tbbLPZ", "Pohledávky a závazky", "", "", "TfmCPZ"},
    {"tbAgendy", "tbbLPokladna", "Pokladna", "", "", "TfmCPokladna"},
    {"tbAgendy", "tbbLBankaVypisy", "Bankovní výpisy", "", "", "TfmCBanka"},
    {"tbAgendy", "tbbLPrevodniPrikazy", "Příkazy k úhradě", "", "", "TfmCPrevPrik"},
    {"tbAgendy", "tbbUCDenik", "Deník", "", "", "TfmCDenik"},
    {"tbAgendy", "tbbSLCenik", "Ceník", "", "", "TfmSCenik"},
    {"tbAgendy", "tbbLInterniDoklady", "Interní doklady", "", "", "TfmCIntDokl"},
    {"tbFunkce", "tbbJinaFirma", "Firmy", "", "", nullptr},
};

} // namespace

std::span<const TMainMenuItem> MainMenuItems()
{
    return MenuItems;
}

std::span<const TMainMenuItem> ToolbarItems()
{
    return ToolItems;
}
