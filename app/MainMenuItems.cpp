/*
 * Holds the main menu and the toolbars as two constant tables and hands out views of them, so
 * adding or changing an item means editing a row while the functions below stay as they are. A row
 * ties a component name to its parent, its text and what it runs; the tree comes from the Parent
 * strings, since the rows themselves don't nest. FindMainMenuItem searches both tables by
 * component name, and IsMenuItemAvailable asks the agenda and command registries whether a row's
 * target exists at that moment. The tables don't change at run time: MenuStates works out, under
 * the same component names, which items are shown and which texts replace the captions given here.
 */
#include "app/MainMenuItems.h"

#include "app/AgendaRegistry.h"
#include "app/CommandRegistry.h"

namespace {

// Parent of the top-level menus. It is used as a parent alone: no row has "mmMain" as its Name, so
// climbing from an item through Parent ends here. From "miCUzaverkoveOperace" the path is
// "miLUzaverka", "miUcetnictvi", "mmMain", and looking up that last name gives nullptr. The three
// toolbar names play the same part in ToolItems.
constexpr const char *Top = "mmMain";
// Gives the bare true at the end of a row a readable name. The rows are filled by position, so a
// row that sets this last field must also spell out all those before it, which is why hidden rows
// without a target carry nullptr, nullptr and "". With one filler missing, the bool would land on
// Argument, a const char *, and the row would not compile. The order of the fillers matters too:
// "" in the place of Agenda or Command is not the same as nullptr, because IsMenuItemAvailable
// would then look up an empty name.
constexpr bool Hidden = true;

// Captions, shortcuts and hints as the frame shows them. Items marked Hidden are never offered: those
// with a shortcut exist for the key alone, the others carry nothing that can be reached.
const TMainMenuItem MenuItems[] = {
    {Top, "miSoubor", "&Soubor", "", "Založení nové firmy, nastavení tiskárny, import dat"},
    {Top, "miUcetnictvi", "Úč&etnictví", "", "Pokladna, banka, příkazy k úhradě, příjmy a výdaje"},
    {Top, "miLNakupProdej", "&Nákup a prodej", "", "Vystavené a přijaté faktury"},
    {Top, "miSSklady", "Skla&dy", "", "Sklady"},
    {Top, "miMMzdy", "&Mzdy", "", "Mzdy"},
    {Top, "miJMajetek", "M&ajetek", "", "Majetek"},
    {Top, "miKKancelar", "&Kancelář"},
    {Top, "miYNastroje", "N&ástroje", "", "Nástroje a funkce pro aktivní okno"},
    {Top, "miYOstatni", "Os&tatní", "", "Nastavení parametrů programu a zpracovávané firmy"},
    {Top, "miXOkno", "&Okno", "", "Okno"},
    {Top, "miXNapoveda", "Ná&pověda", "", "Nápověda, objednávka programu"},

    // Soubor
    {"miSoubor", "miSMapaProgramu", "&Mapa programu", "Ctrl+M", "Otevřít schéma programu s popisem funkcí",
     "TfmGrMapa"},
    {"miSoubor", "miNLSMapaProgramu", ""},
    // The frame offers the company manager, or the clients list when the user manages clients.
    {"miSoubor", "miSFirmy", "&Firmy", "Ctrl+F", "Otevřít Správce firem"},
    {"miSoubor", "miSUzivatele", "&Uživatelé", "", "Otevřít Správce uživatelů", "TfmUzivatele"},
    {"miSoubor", "miNLSUzivatele", ""},
    {"miSoubor", "miSSestavy", "&Sestavy", "Ctrl+P", "Otevřít Správce sestav", "TfmSestavy"},
    {"miSoubor", "miSPreviewZakladniSestava", "&Náhled", "F6", "Otevřít náhled sestavy před tiskem"},
    {"miSoubor", "miSTiskZakladniSestava", "&Tisk", "Alt+F6", "Vytisknout základní sestavu aktivního okna"},
    {"miSoubor", "miNLSTiskZakladniSestava", ""},
    {"miSoubor", "miSImport", "&Import", "", "Import dat z jiných programů"},
    {"miSImport", "miSImportTovrel71xJUPU", "Tovrel 2005 - ekonomický software v 7.1.x", "",
     "Import z programu Tovrel 2005 - ekonomický software v 7.1.x", nullptr, "RunImportPruv", "0"},
    {"miSImport", "N4", ""},
    {"miSImport", "miSImportTovrel2KJUDU21x", "Tovrel 2000 - jednoduché a domácí účetnictví v 2.1.x", "",
     "Otevřít dialog pro převod dat z programu Tovrel 2000 - jednoduché a domácí účetnictví v 2.1.x", nullptr, nullptr,
     "", Hidden},
    {"miSImport", "miSImportTovrelDos", "Tovrel 13", "", "Otevřít dialog pro převod dat z programu Tovrel pro MS-DOS",
     nullptr, "RunImportPruv", "2"},
    {"miSImport", "miSImportVexo", "&Věxo 2000 - 2006", "",
     "Otevřít dialog pro převod dat z jednoduchého účetnictví Věxo 2000, 2001, 2002, 2003, 2004, 2005, 2006", nullptr,
     "RunImportPruv", "3"},
    {"miSoubor", "miNLSImport", ""},
    {"miSoubor", "miSKonec", "&Konec", "", "Ukončit program"},

    // Účetnictví
    {"miUcetnictvi", "miLPokladna", "&Pokladna", "Ctrl+H", "Otevřít pokladu", "TfmCPokladna"},
    {"miUcetnictvi", "miLBanka", "&Bankovní výpisy", "Ctrl+B", "Otevřít bankovní výpisy", "TfmCBanka"},
    {"miUcetnictvi", "miLPrevodniPrikazy", "P&říkazy k úhradě", "Ctrl+R", "Otevřít příkazy k úhradě bance",
     "TfmCPrevPrik"},
    {"miUcetnictvi", "miLInterniDoklady", "&Interní doklady", "Ctrl+I", "Otevřít ostatní účetní případy",
     "TfmCIntDokl"},
    {"miUcetnictvi", "miLPZ", "P&ohledávky a závazky", "Ctrl+O", "", "TfmCPZ"},
    {"miUcetnictvi", "miNLLPZ", ""},
    {"miUcetnictvi", "miHDenik", "Peněžní &deník", "", "Otevřít účetní knihu se seznamem příjmů a výdajů", "TfmCDenik"},
    {"miUcetnictvi", "miCDenik", "Peněžní &deník", "Ctrl+D", "Otevřít peněžní deník, seznam příjmů a výdajů",
     "TfmCDenik"},
    {"miUcetnictvi", "miUDenik", "Účetní &deník", "", "Otevřít účetní deník, seznam účetních případů", "TfmCDenik"},
    {"miUcetnictvi", "miNLUDenik", ""},
    {"miUcetnictvi", "miLDPH", "DP&H", "", "Otevřít průvodce zpracováním DPH", "TfmDPHPruv"},
    {"miUcetnictvi", "miLDanZPrijmu", "D&aň z příjmů", "", "Otevřít přiznání k dani z příjmů", "TfmKTiskopisy",
     "GenerateIncomeTaxReturn"},
    {"miUcetnictvi", "miNLLDanZPrijmu", ""},
    {"miUcetnictvi", "miLUzaverka", "&Uzávěrka"},
    {"miLUzaverka", "miCUzaverkoveOperace", "&Uzávěrkové operace", "", "Otevřít uzávěrkové operace", "TfmCUzavOp"},
    {"miLUzaverka", "miUUcetniUzaverka", "Účetní u&závěrka", "", "Otevřít nápovědu s postupem účetní uzávěrky", nullptr,
     "ShowHelpContext"},
    {"miLUzaverka", "miLUzaverkaDat", "&Datová uzávěrka", "", "Otevřít průvodce datovou uzávěrkou", "TfmLUzavPruv"},
    {"miUcetnictvi", "miDUUzaverka", "&Uzávěrka", "", "Otevřít průvodce datovou uzávěrkou", "TfmLUzavPruv"},
    {"miUcetnictvi", "miNLDUUzaverka", ""},
    {"miUcetnictvi", "miUSeznamy", "&Seznamy", "", "Seznamy"},
    {"miUSeznamy", "miUDruhyUctovani", "&Druhy účtování", "", "", "TfmLDruhy"},
    {"miUSeznamy", "miUUctovyRozvrh", "&Účtový rozvrh", "", "Účtový rozvrh", "TfmLRozvrh"},
    {"miUSeznamy", "miUUctoveTridy", "Účtové &třídy", "", "Seznam účtových tříd", "TfmLTridy"},
    {"miUSeznamy", "miUSouvztaznosti", "&Souvztažnosti", "Ctrl+S", "Sbírka souvztažností", "TfmGSouvz"},
    {"miUSeznamy", "N2", ""},
    {"miUSeznamy", "miUAlgoritmyVykazu", "Al&goritmy výkazů", "", "Algoritmy výpočtu výkazů", "TfmLAlgoritmy"},
    {"miUcetnictvi", "miLDruhy", "D&ruhy", "", "", "TfmLDruhy"},
    {"miUcetnictvi", "miLSloupce", "Skupi&ny", "", "", "TfmLSloupce"},

    // Nákup a prodej
    {"miLNakupProdej", "miLObjednavky", "&Objednávky", "", "Otevřít vystavené a přijaté objednávky", "TfmSObjednavky"},
    {"miLNakupProdej", "miNLLObjednavky", ""},
    {"miLNakupProdej", "miLPrijateFaktury", "Přijaté &faktury", "Ctrl+Q", "Otevřít přijaté faktury od dodavatelů",
     "TfmSPrijateDokl"},
    {"miLNakupProdej", "miLVystaveneFaktury", "Vystavené &faktury", "Ctrl+K", "Otevřít faktury vystavené odběratelům",
     "TfmSVydaneDokl"},
    {"miLNakupProdej", "miNLLVystaveneFaktury", ""},
    // The price list is offered in Sklady; the frame takes this item's key away at every refresh.
    {"miLNakupProdej", "miLCenik", "&Ceník", "Ctrl+W", "Otevřít ceník", "TfmSCenik", nullptr, "", Hidden},
    {"miLNakupProdej", "miKodyZboziIntra", "Kódy zboží Intrastatu", "", "Seznam kódů zboží pro Intrastat", nullptr,
     nullptr, "", Hidden},
    {"miLNakupProdej", "Nintra", ""},
    {"miLNakupProdej", "miIntrastat", "Seznam záznamů Intrastatu", "", "Seznam záznamů Intrastatu", "TfmIntrastat"},
    {"miLNakupProdej", "miPruvIntrastat", "Vytvoření tiskopisu Intrastat", "",
     "Průvodce vytvořením tiskopisů Intrastat", "TfmSIntrastatPruv"},

    // Sklady
    {"miSSklady", "miSCenik", "&Ceník", "Ctrl+W", "Ceník, seznam položek pro fakturaci", "TfmSCenik"},
    {"miSSklady", "miNLSCenik", ""},
    {"miSSklady", "miSklOper", "Skladové operace", "", "Skladové operace příjem, výdej, inventura", "TfmSklOper"},
    {"miSSklady", "miSPohyby", "P&ohyby", "", "Seznam všech skladových pohybů", "TfmSPohyb"},
    {"miSSklady", "miNLSPohyby", ""},
    {"miSSklady", "miSSeznamy", "&Seznamy", "", "Seznamy"},
    {"miSSeznamy", "miSSeznamSkladu", "&Sklady", "", "Seznam skladů", "TfmSklady"},
    {"miSSeznamy", "miSTypyPohybu", "&Typy pohybů", "", "Seznam typů pohybů", "TfmTypyPohybu"},
    {"miSSeznamy", "miSSkupinyPol", "S&kupiny položek", "", "Skupiny položek", "TfmSkupiny"},
    {"miSSeznamy", "miSCeny", "&Tvorba cen", "", "Seznam typů cen", nullptr, nullptr, "", Hidden},
    {"miSSeznamy", "miSSlevy", "S&levy", "", "Typy slev", nullptr, nullptr, "", Hidden},
    {"miSSeznamy", "miSVyrobniCisla", "&Výrobní čísla", "", "Seznam výrobních čísel", "TfmSVyrobniCisla"},
    {"miSSeznamy", "miSRezervace", "&Rezervace", "", "Seznam rezervací", nullptr, nullptr, "", Hidden},
    {"miSSeznamy", "miKodyIntrastat", "Kódy zboží intrastatu", "", "Seznam kódů zboží pro Intrastat", "TfmKodyIntra"},
    {"miSSklady", "NSE", ""},
    {"miSSklady", "mnuEObchod", "Elektronický obchod Vendix"},
    {"mnuEObchod", "miEOdeslaniDat", "Odeslání dat", "", "", nullptr, "RunEObchodPrenos", "1"},
    {"mnuEObchod", "miEPrijemDat1", "Příjem dat", "", "", nullptr, "RunEObchodPrenos", "0"},
    {"mnuEObchod", "N5", ""},
    {"mnuEObchod", "miShowEData", "Přijatá data z Vendixu", "", "", "TfmEData"},
    {"mnuEObchod", "N6", ""},
    {"mnuEObchod", "Oddlen1", "Seznamy"},
    {"Oddlen1", "miEOddeleni", "Oddělení", "", "", "TfmESkupiny"},
    {"Oddlen1", "miEVyrobci", "Výrobci", "", "", "TfmEVyrobci"},
    {"miSSklady", "miNA", ""},
    {"miSSklady", "miPruvodceA", "Průvodce zaúčtováním skladu A", "", "Průvodce zaúčtováním skladu metodou A",
     "TfmSSkladyAPruv"},

    // Mzdy
    {"miMMzdy", "miMPersonalistika", "&Personalistika", "Ctrl+Z",
     "Otevřít personální karty pracovníků. Zde zadáte pracovníka do stavu.", "TfmMZamest"},
    {"miMMzdy", "miMMesicniMzdy", "&Měsíční mzdy", "Ctrl+G", "Otevřít měsíční mzdy", "TfmMMzdy"},
    {"miMMzdy", "miMDoch", "Docházka", "", "", nullptr, nullptr, "", Hidden},
    {"miMMzdy", "miNLMMesicniMzdy", ""},
    {"miMMzdy", "miMPrenosPZ", "Přenos do pohledávek a závazků", "", "Přenést měsíční mzdy do pohledávek a závazků",
     "TfmMPrenosPZ"},
    {"miMMzdy", "miMZauctovani", "Zaúčtování mezd", "", "Přenést mzdy do deníku", "TfmMZauctovani"},
    {"miMMzdy", "miMPrumerVyd", "Průměrný výdělek", "", "Otevřít průvodce zpracováním průměrného výdělku",
     "TfmMPrumVydelek"},
    {"miMMzdy", "miMPrumerNem", "Průměry pro nemocenské dávky", "",
     "Otevřít průvodce zpracováním průměrů pro nemocenské dávky", "TfmMPrumNem"},
    {"miMMzdy", "miMZakPoj", "Zákonné pojištění", "", "", "TfmMZakPoj"},
    {"miMMzdy", "miNLMZauctovani", ""},
    {"miMMzdy", "miMSeznamy", "&Seznamy"},
    {"miMSeznamy", "miMPojist", "&Pojišťovny", "", "", "TfmMPojist"},
    {"miMSeznamy", "miMOdvody", "&Kategorie", "", "", "TfmMOdvody"},
    {"miMSeznamy", "miMSkladby", "Skl&adby", "", "", "TfmMSkladby"},
    {"miMSeznamy", "miMPrace", "Pr&áce", "", "", "TfmMPrace"},
    {"miMSeznamy", "miMStavy", "&Stavy", "", "", "TfmMStav"},
    {"miMSeznamy", "miMPracov", "P&racoviště", "", "", "TfmMPracov"},
    {"miMSeznamy", "miMFunkce", "&Funkce", "", "", "TfmMFunkce"},
    {"miMSeznamy", "miMVzdel", "&Vzdělaní", "", "", "TfmMVzdel"},
    {"miMSeznamy", "miMTridy", "P&latové třídy", "", "", "TfmMTridy"},
    {"miMSeznamy", "miMPlanKal", "Plá&novací kalendář", "", "", "TfmMPlankal"},
    {"miMSeznamy", "miMPlatidl", "Pla&tidla", "", "", "TfmMPlatidl"},

    // Majetek
    {"miJMajetek", "miJDlouhodobyMajetek", "&Dlouhodobý majetek", "", "", "TfmJMajetek"},
    {"miJMajetek", "miJDrobnyMajetek", "&Drobný majetek", "", "", "TfmJDrobMaj"},
    {"miJMajetek", "miJLeasingovyMajetek", "&Leasingový majetek", "", "", "TfmJLeasMaj"},
    {"miJMajetek", "N3", ""},
    {"miJMajetek", "miJZauctovani", "&Zaúčtování majetku", "", "Zaúčtovat majetek", nullptr, "OpenJZauctPruv", "0"},
    {"miJMajetek", "miJPrenosPZ", "&Přenos splátek leasingu do pohledávek a závazků", "",
     "Přenést splátky leasingu do pohledávek a závazků", nullptr, "OpenJZauctPruv", "1"},
    {"miJMajetek", "miNLJDrobnyMajetek", ""},
    {"miJMajetek", "miJSeznamy", "&Seznamy"},
    {"miJSeznamy", "miJKlasifikace", "&Klasifikace", "", "", "TfmJKlasifikace"},
    {"miJSeznamy", "miJOdpSazby", "&Odpisové sazby", "", "", "TfmJOdpSazby"},

    // Kancelář
    {"miKKancelar", "miKTiskopisy", "&Tiskopisy", "Ctrl+T", "Otevřít správce tiskopisů, přiznání k daním, výkazů",
     "TfmKTiskopisy"},
    {"miKKancelar", "miNLKTiskopisy", ""},
    {"miKKancelar", "miKAdresy", "&Adresář", "Ctrl+A", "Otevřít adresář firem, osob, úřadů a dalších organizací",
     "TfmLAdresy"},
    {"miKKancelar", "miNLKAdresy", ""},
    {"miKKancelar", "miKPostaD", "&Došlá pošta", "", "Otevřít evidenci došlé pošty", nullptr, nullptr, "", Hidden},
    {"miKKancelar", "miKPostaO", "Od&eslaná pošta", "", "Otevřít evidenci odeslané pošty", nullptr, nullptr, "",
     Hidden},
    {"miKKancelar", "miNLKPostaO", ""},
    {"miKKancelar", "miKJizdy", "K&niha jízd", "Ctrl+J", "Otevřít knihu jízd, vyúčtování cest", "TfmKJizdy"},
    {"miKKancelar", "miKSpotreby", "S&potřeby", "", "Otevřít evidenci spotřeby elektřiny, plynu, vody, tepla ...",
     "TfmKSpotreby"},
    {"miKKancelar", "miKKalendar", "&Kalendář", "", "Otevřít kalendář, termíny placení daní, svátky, úkoly ...",
     "TfmGKalendar"},
    {"miKKancelar", "miKKalkulacka", "Kalk&ulačka", "Ctrl+F5", "Otevřít kalkulačku", "TfmKalkulacka"},
    {"miKKancelar", "miNLKKalkulacka", ""},
    {"miKKancelar", "miKSeznamy", "&Seznamy", "", "Seznamy"},
    {"miKSeznamy", "miKAuta", "&Vozidla", "", "Otevřít seznam vozidel", "TfmKAuta"},
    {"miKSeznamy", "miKCesty", "&Opakované cesty", "", "Otevřít seznam opakovaných cest", "TfmKcesty"},
    {"miKSeznamy", "N8", ""},
    {"miKSeznamy", "miKTypySpotreb", "&Typy spotřeb", "", "Otevřít seznam spotřebovávaných energií nebo médií",
     "TfmKTypySpotreb"},

    // Nástroje: keys that act on the active database window or tax-form editor.
    {"miYNastroje", "mixVyberZaznamu", "x Vyber zaznamu", "Shift+F3", "", nullptr, "PopupRecordSubmenu",
     "miVyberZaznamu", Hidden},
    {"miYNastroje", "mixPohledy", "x Pohledy", "Shift+F5", "", nullptr, "PopupRecordSubmenu", "miPohledy", Hidden},
    {"miYNastroje", "mixSestavy", "x Sestavy", "Shift+F6", "", nullptr, "PopupRecordSubmenu", "miSestavy", Hidden},
    {"miYNastroje", "mixVzory", "x Vzory", "Ctrl+Alt+V", "", nullptr, "PopupRecordSubmenu", "miVzory", Hidden},
    {"miYNastroje", "mixFunkce", "x Funkce", "F10", "", nullptr, "PopupRecordSubmenu", "miFunkce", Hidden},
    {"miYNastroje", "miYSwitchFocus", "x prepnout fokus detail-mrizka", "Shift+F10", "", nullptr, "SwitchFocusPanel",
     "", Hidden},
    {"miYNastroje", "mixDalsiZaznam1", "x DalsiZaznam", "Ctrl+L", "", nullptr, "SearchNextRecord", "", Hidden},
    {"miYNastroje", "mixPredchoziZaznam1", "x PredchoziZaznam", "Ctrl+Shift+L", "", nullptr, "SearchPriorRecord", "",
     Hidden},
    {"miYNastroje", "xKontextoveMenu1", "x KontextoveMenu", "Alt+F1", "", nullptr, "PopupEditorMenu", "", Hidden},

    // Ostatní
    {"miYOstatni", "miYNastPrg", "Nastavení &programu", "", "Otevřít nastavení parametrů programu", "TfmNastPrg"},
    {"miYOstatni", "miYNastaveniFirmy", "&Nastavení firmy", "Ctrl+E", "", "TfmFirmaNastaveni"},
    {"miYOstatni", "miNLYNastPrg", ""},
    {"miYOstatni", "miYUdrzbaDat", "Ú&držba dat", "",
     "Otevřít dialog pro údržbu dat, kontrolu a opravu datových souborů a součtovaných údajů", "TfmUdrzba"},
    {"miYOstatni", "miYZalohovaniDat", "&Zálohování dat", "", "Otevřít průvodce pro vytvoření záložní kopie dat",
     "TfmZalArchivace"},
    {"miYOstatni", "miYObnovaDat", "&Obnova dat", "", "Otevřít průvodce obnovou dat ze zálohy", "TfmZalObnova"},
    {"miYOstatni", "miYAktualizace", "Aktualizace", "", "", "TfmAktual"},
    {"miYOstatni", "miNLYObnovaDat", ""},
    {"miYOstatni", "miYSeznamy", "&Seznamy", "", "Seznamy společné pro všechny agendy"},
    {"miYSeznamy", "miLRady", "&Dokladové řady", "", "Otevřít seznam dokladových řad", "TfmLDoklRady"},
    {"miYSeznamy", "miLSkupinyDPH", "T&ypy DPH", "", "Otevřít typy zdanitených plnění daně z přidané hodnoty",
     "TfmLSDph"},
    {"miYSeznamy", "miLMeny", "&Měny", "", "Otevřít seznam cizích měn a jejich kurzů", "TfmLMeny"},
    {"miYSeznamy", "miLStrediska", "Míst&a", "", "", "TfmLStred"},
    {"miYSeznamy", "miLVykony", "&Činnosti", "", "", "TfmLVykony"},
    {"miYSeznamy", "miLZakazky", "Osob&y", "", "", "TfmLZakazky"},
    {"miYSeznamy", "miLTexty", "&Texty", "", "Otevřít seznam často používaných textů", "TfmLTexty"},
    {"miYSeznamy", "miN31", ""},
    {"miYSeznamy", "miYBanky", "&Banky", "", "Otevřít seznam peněžních ústavů", "TfmGBanky"},
    {"miYSeznamy", "miYObce", "&Obce", "", "Otevřít seznam obcí ČR", "TfmGObce"},
    {"miYSeznamy", "miYPravFrm", "Právní &formy", "", "Otevřít seznam právních forem fyzických a právnických osob",
     "TfmGPravFrm"},
    {"miYSeznamy", "miYFinUrady", "Fina&nční úřady", "", "Otevřít seznam finančních úřadů", "TfmGFinUrad"},

    // Okno
    {"miXOkno", "miXDefault", "&Kombinovaný pohled", "", "Zobrazit tabulku i formulář s detailem záznamu", nullptr,
     "SetViewMode", "5"},
    {"miXOkno", "miXSeznam", "&Seznam", "", "Zobrazit tabulku přes celé okno", nullptr, "SetViewMode", "4"},
    {"miXOkno", "miXZakladniVelikost", "&Základní velikost", "Ctrl+F11", "Nastavit základní velikost okna"},
    {"miXOkno", "mNLiXZakladniVelikost", ""},
    {"miXOkno", "miXUsporadatOkna", "&Uspořádat", "", "Změna uspořádání oken"},
    {"miXUsporadatOkna", "miXTileVert", "&Svisle", "", "Uspořádat okna svisle"},
    {"miXUsporadatOkna", "miXTileHorz", "&Vodorovně", "", "Uspořádat okna vodorovně"},
    {"miXUsporadatOkna", "miXTileCasc", "&Na sebe", "", "Uspořádat okna na sebe"},
    {"miXOkno", "miXPanely", "Pa&nely nástrojů", "", "Zobrazit nebo skrýt panely s nástroji"},
    {"miXPanely", "miXPanelFunkce", "Panel &funkcí", "", "Zobrazit nebo skrýt panel funkcí"},
    {"miXPanely", "miXPanelAgendy", "Panel &agend", "", "Zobrazit nebo skrýt panel agend"},
    {"miXPanely", "miXPanelNavigator", "Panel &navigace", "", "Zobrazit databázový navigátor"},
    {"miXPanely", "miXPanelSideBar", "Seznam &oken"},
    {"miXPanely", "N1", ""},
    {"miXPanely", "miXPanelyVse", "Skrýt &všechny"},
    {"miXOkno", "miNLXPanely", ""},
    {"miXOkno", "miYHlaseni", "&Hlášení", "", "Otevřít seznam chyb, varování, tipů", nullptr, nullptr, "", Hidden},
    {"miXOkno", "miNastavitVelikost800x573", "Nastavit velikost 800x573", "", "", nullptr, nullptr, "", Hidden},

    // Nápověda
    {"miXNapoveda", "miHObsah", "&Obsah a rejstřík", "", "Otevřít obsah a rejstřík nápovědy (F1)", nullptr,
     "ShowHelpStart"},
    {"miXNapoveda", "miHCoToJe", "Co to je?", "", "Zobrazí krátkou nápovědu k prvku na který ukážete", nullptr, nullptr,
     "", Hidden},
    {"miXNapoveda", "miHotline", "&podpora@dorvane.cz", "", "Odeslat dotaz na technickou podporu", nullptr,
     "SendDiagReport"},
    {"miXNapoveda", "miNLHotline", ""},
    {"miXNapoveda", "miHPokynyKTiskopisum", "Po&kyny k tiskopisům", "", "", nullptr, nullptr, "", Hidden},
    {"miXNapoveda", "miHZakony", "&Zákony", "", "Zákon 586/1992 Sb.", nullptr, "ShowHtmlHelp"},
    {"miXNapoveda", "miNLHStarsiZakony", ""},
    {"miXNapoveda", "miHPrecteteSi", "P&řečtěte si", "", "Přečtěte si", nullptr, nullptr, "", Hidden},
    {"miHPrecteteSi", "miHZprostedObjednavky", "&Zprostředkování objednávky", "",
     "Zobrazit podmínky zprostředkování objednávky", nullptr, nullptr, "", Hidden},
    {"miXNapoveda", "miHTiskopisObjednavky", "O&bjednávka programu", "",
     "Otevřít objednávku jako dokument programu WordPad.", nullptr, "ShowRtfFile"},
    {"miXNapoveda", "miNLHTiskopisObjednavky", ""},
    {"miXNapoveda", "miHOprogramu", "O &aplikaci", "", "Otevřít dialog O aplikaci", "TfmAbout"},
};

// Buttons have pictures in place of captions; until there are pictures the caption stands in.
const TMainMenuItem ToolItems[] = {
    {"tbNavigator", "tbbNSpravcePohledu", "Správce pohledů", "", "Správce pohledů", nullptr, nullptr, "", Hidden},

    {"tbAgendy", "tbbLAdresy", "Adresář", "", "", "TfmLAdresy"},
    {"tbAgendy", "tbbUUctovyRozvrh", "Účtový rozvrh", "", "Otevřít účtový rozvrh", "TfmLRozvrh"},
    {"tbAgendy", "tbbLPZ", "Pohledávky a závazky", "", "", "TfmCPZ"},
    {"tbAgendy", "tbbLPokladna", "Pokladna", "", "", "TfmCPokladna"},
    {"tbAgendy", "tbbLBankaVypisy", "Bankovní výpisy", "", "", "TfmCBanka"},
    {"tbAgendy", "tbbLPrevodniPrikazy", "Příkazy k úhradě", "", "", "TfmCPrevPrik"},
    {"tbAgendy", "tbbUCDenik", "Deník", "", "", "TfmCDenik"},
    {"tbAgendy", "tbbSLCenik", "Ceník", "", "", "TfmSCenik"},
    {"tbAgendy", "tbbSVystaveneFaktury", "Vystavené faktury", "", "", "TfmSVydaneDokl"},
    {"tbAgendy", "tbbSPrijateFaktury", "Přijaté faktury", "", "", "TfmSPrijateDokl"},
    {"tbAgendy", "tbbTiskopisy", "Tiskopisy", "", "", "TfmKTiskopisy"},
    {"tbAgendy", "tbbLInterniDoklady", "Interní doklady", "", "", "TfmCIntDokl"},
    {"tbAgendy", "tbbMPersonalistika", "Personalistika", "", "", "TfmMZamest"},
    {"tbAgendy", "tbbMMzdy", "Měsíční mzdy", "", "", "TfmMMzdy"},

    {"tbFunkce", "tbbParFirmy", "Nastavení firmy", "", "", "TfmFirmaNastaveni"},
    {"tbFunkce", "tbbJinaFirma", "Firmy"},
    {"tbFunkce", "tbSep971", ""},
    {"tbFunkce", "tbbNPohledDefault", "Kombinovaný pohled", "", "", nullptr, "SetViewMode", "5"},
    {"tbFunkce", "tbbNPohledSeznam", "Seznam", "", "", nullptr, "SetViewMode", "4"},
    {"tbFunkce", "tbbNDefaultSize", "Základní velikost"},
    {"tbFunkce", "tbbSPreviewZakladniSestava", "Náhled"},
    {"tbFunkce", "tbbNastPrg", "Nastavení programu", "", "", "TfmNastPrg"},
    {"tbFunkce", "ToolbarSep971", ""},
    {"tbFunkce", "tbbZalohovaniDat", "Zálohování dat", "", "", "TfmZalArchivace"},
    {"tbFunkce", "ToolbarSep972", ""},
    // Pressed, it offers the templates as Ctrl+Alt+V does; its arrow drops the templates menu "pmVzory".
    {"tbFunkce", "tbbVzory", "Vzory", "", "Vložit nový záznam podle vzoru (Ctrl+Alt+V)", nullptr, "PopupRecordSubmenu",
     "miVzory"},
};

} // namespace

// Siblings need not be adjacent: their order is that of the rows with the same Parent, whatever
// lies between. Under "miSoubor", "miSImport" is followed by the separator "miNLSImport", although
// five rows of the import submenu stand between them. Some rows are variants of one item:
// "miHDenik", "miCDenik" and "miUDenik" all open "TfmCDenik", and MenuStates shows each under a
// different condition. The names are therefore keys shared with MenuStates, and renaming a row
// here without renaming it there cuts the item off from its state and its texts.
std::span<const TMainMenuItem> MainMenuItems()
{
    // The span takes its length from the array, so no count has to be kept in step when a row is
    // added or removed. It copies no rows: it refers to an array with static storage, so the span
    // and the pointers taken from it stay valid for the whole run. The rows hold just literals,
    // null pointers and bools and are initialized before any dynamic initialization, so this can
    // be called even from the initializers of other source files.
    return MenuItems;
}

// A button repeats the target of the menu item it stands for; nothing links the two rows.
// "tbbLPokladna" and "miLPokladna" each name "TfmCPokladna", and "tbbNPohledSeznam" and
// "miXSeznam" each give "SetViewMode" the argument "4", so a changed target has to be changed in
// both tables. The one row of "tbNavigator" is Hidden, so this table gives that toolbar no button
// to offer. ShortCut is empty in all these rows: the keys belong to the menu items.
std::span<const TMainMenuItem> ToolbarItems()
{
    // The rows come out grouped by toolbar, but the group is told by Parent and not by position,
    // so a reader that wants one toolbar has to filter. A separator such as "tbSep971" counts as a
    // row like the others and is known by its empty caption. The array has static storage, as the
    // menu's has, which lets FindMainMenuItem return pointers to its rows.
    return ToolItems;
}

// Searches by going through the rows one after another, the menu before the toolbars, and stops at
// the first match; a name used twice would thus hide its second row, so a new row needs a name
// found in neither table. The comparison is exact and heeds case: "miLBanka" is found, "milbanka"
// is not. Separators and hidden items are found like any others, so a result says nothing about
// whether the item is on offer. The pointer leads into the constant table: the caller must not
// delete it and may keep it.
const TMainMenuItem *FindMainMenuItem(const QString &name)
{
    // The braces make a temporary list of two spans that lives until the loop ends. Copying a span
    // into items copies a pointer and a length, not the rows, so &item below is the address of the
    // row in the table itself and outlives both the list and the loop. The inner loop has to take
    // item by reference for the same reason: with a copy, the function would return the address of
    // a local variable.
    for (const auto items : {MainMenuItems(), ToolbarItems()})
        for (const TMainMenuItem &item : items)
            if (name == QLatin1String(item.Name))
                return &item;
    // Reached when both tables have been gone through without a match. That is the answer for an
    // empty name, since no row has one, and for names that occur just as parents: "mmMain",
    // "tbNavigator", "tbAgendy" and "tbFunkce". The popup menu "pmVzory" is not a row either. A
    // caller that climbs from parent to parent can take this null as the end of the path, and has
    // to test for it before it reads a field.
    return nullptr;
}

// Asks the registries anew at each call and keeps no answer, so the result can turn from false to
// true once a module has registered its agenda or command; asked too early, it reports the item as
// missing. It looks at the target alone. Hidden plays no part: "miKPostaD" is hidden and has no
// target, and still counts as available. Neither do the user's rights or the open company, which
// MenuStates deals with, so a caller that decides what to offer has to combine the answers.
bool IsMenuItemAvailable(const TMainMenuItem &item)
{
    // Each half passes when its pointer is null and otherwise needs a registration; both halves
    // have to pass. "miLDanZPrijmu" names "TfmKTiskopisy" and "GenerateIncomeTaxReturn", so one of
    // them missing makes it unavailable, and the command is not even looked up when the agenda
    // fails. "miSImportVexo" depends on "RunImportPruv" alone, and its Argument "3" is not
    // examined. "miSKonec", the submenus and the separators have neither and give true. Without
    // the null tests, such rows would be looked up under a null string and their answer would hang
    // on the registry.
    return (!item.Agenda || IsAgendaRegistered(QString::fromUtf8(item.Agenda))) &&
           (!item.Command || IsCommandRegistered(QString::fromUtf8(item.Command)));
}
