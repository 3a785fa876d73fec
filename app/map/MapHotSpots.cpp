#include "app/map/MapHotSpots.h"

#include "app/AgendaRegistry.h"
#include "app/CommandRegistry.h"
#include "app/QFMain.h"
#include "data/PrgParam.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"

#include <QAction>

namespace {

using C = TMapCondition;
using T = TMapTarget;
constexpr int NoAccess = 10;

const TMapSheet Sheets[] = {
    {"IdEkonomikaUc", "Účetnictví", "EkonomikaUc",
     "Účetnictví firmy: pokladna, banka, deník, pohledávky a závazky, DPH a daň z příjmů, uzávěrka."},
    {"IdEkonomikaDU", "Účetnictví", "EkonomikaDU",
     "Hospodaření domácnosti: příjmy a výdaje v hotovosti i na účtech, plánované platby a spotřeby."},
    {"IdNakup", "Nákup", "Nakup", "Nákup od dodavatelů: objednávky, příjem faktur a zboží, jejich úhrada a majetek."},
    {"IdProdej", "Prodej", "Prodej", "Prodej odběratelům: ceník, objednávky, výdej zboží, faktury a jejich úhrada."},
    {"IdMzdy", "Personalistika a mzdy", "Mzdy",
     "Personální karty pracovníků, měsíční mzdy, průměrné výdělky, přenos a zaúčtování mezd a sestavy pro úřady."},
    {"IdKancelar", "Kancelář", "Kancelar", "Adresář, kalendář, kalkulačka, kniha jízd a tiskopisy."},
    {"IdSprava", "Správa", "Sprava",
     "Založení a výběr firmy, její nastavení, nastavení programu, zálohování dat a nápověda."},
};

const TMapHotSpot HotSpots[] = {
    // Nákup
    {"IdNakup", "NakupDodavatele", "Dodavatelé", C::MenuItem, "miKAdresy", 0, 0, T::Menu, "miKAdresy", "",
     "Adresář dodavatelů a dalších obchodních partnerů."},
    {"IdNakup", "NakupPosta", "Pošta", C::Never, "", 0, 0, T::None, "", "",
     "Modul Pošta není zatím součástí programu."},
    {"IdNakup", "NakupObjednavky", "Vystavení\r\nobjednávky", C::MenuItem, "miLObjednavky", 0, 0, T::Menu,
     "miLObjednavky", "", "Objednávky vystavené dodavatelům."},
    {"IdNakup", "NakupHotovost", "Hotovostní\r\núhrada", C::MenuItem, "miLPokladna", 0, 0, T::Menu, "miLPokladna", "",
     "Úhrada dodavatelům v hotovosti z pokladny."},
    {"IdNakup", "NakupDlouhodobyMajetek", "Dlouhodobý majetek", C::MenuItem, "miJDlouhodobyMajetek", 0, 0, T::Menu,
     "miJDlouhodobyMajetek", "", "Evidence a odpisy dlouhodobého majetku."},
    {"IdNakup", "NakupDrobnyMajetek", "Drobný majetek", C::MenuItem, "miJDrobnyMajetek", 0, 0, T::Menu,
     "miJDrobnyMajetek", "", "Evidence drobného majetku."},
    {"IdNakup", "NakupPrijemFaktury", "Příjem faktury", C::MenuItem, "miLPrijateFaktury", 0, 0, T::Menu,
     "miLPrijateFaktury", "", "Přijaté faktury od dodavatelů."},
    {"IdNakup", "NakupPrevodniPrikaz", "Úhrada převodním\r\npříkazem", C::MenuItem, "miLPrevodniPrikazy", 0, 0, T::Menu,
     "miLPrevodniPrikazy", "", "Příkazy k úhradě pro banku."},
    {"IdNakup", "NakupPrijemZbozi", "Příjem zboží", C::MenuItem, "miSklOper", 0, 0, T::Menu, "miSklOper", "",
     "Příjem zboží na sklad."},
    // Prodej
    {"IdProdej", "ProdejOdberatele", "Odběratelé", C::MenuItem, "miKAdresy", 0, 0, T::Menu, "miKAdresy", "",
     "Adresář odběratelů a dalších obchodních partnerů."},
    {"IdProdej", "ProdejCenik", "Ceník", C::MenuItem, "miSCenik|miLCenik", 0, 0, T::Agenda, "TfmSCenik", "",
     "Ceník položek pro fakturaci."},
    {"IdProdej", "ProdejPosta", "Pošta", C::Never, "", 0, 0, T::None, "", "",
     "Modul Pošta není zatím součástí programu."},
    {"IdProdej", "ProdejObjednavky", "Příjem\r\nobjednávky", C::MenuItem, "miLObjednavky", 0, 0, T::Menu,
     "miLObjednavky", "", "Objednávky přijaté od odběratelů."},
    {"IdProdej", "ProdejVydejZbozi", "Výdej zboží", C::MenuItem, "miSklOper", 0, 0, T::Menu, "miSklOper", "",
     "Výdej zboží ze skladu."},
    {"IdProdej", "ProdejFaktura", "Vystavení faktury", C::MenuItem, "miLVystaveneFaktury", 0, 0, T::Menu,
     "miLVystaveneFaktury", "", "Faktury vystavené odběratelům."},
    {"IdProdej", "ProdejHotovost", "Hotovostní úhrada", C::MenuItem, "miLPokladna", 0, 0, T::Menu, "miLPokladna", "",
     "Příjem úhrady v hotovosti do pokladny."},
    {"IdProdej", "ProdejBanka", "Úhrada na účet", C::MenuItem, "miLBanka", 0, 0, T::Menu, "miLBanka", "",
     "Úhrady na bankovní účet z bankovních výpisů."},
    // Účetnictví domácnosti
    {"IdEkonomikaDU", "EkonomikaDUPokladna", "Příjmy a výdaje \r\nv hotovosti", C::HouseholdNotDenied, "", 1010, 0,
     T::Agenda, "TfmCPokladna", "", "Příjmy a výdaje v hotovosti."},
    {"IdEkonomikaDU", "EkonomikaDUPZ", "Plánované příjmy\r\na výdaje", C::HouseholdNotDenied, "", 1050, 0, T::Agenda,
     "TfmCPZ", "", "Plánované příjmy a výdaje domácnosti."},
    {"IdEkonomikaDU", "EkonomikaDUPrikazy", "Příkazy k úhradě", C::HouseholdNotDenied, "", 1030, 0, T::Agenda,
     "TfmCPrevPrik", "", "Příkazy k úhradě pro banku."},
    {"IdEkonomikaDU", "EkonomikaDUBanka", "Bankovní účty a úspory", C::HouseholdNotDenied, "", 1020, 0, T::Agenda,
     "TfmCBanka", "", "Bankovní účty a úspory."},
    {"IdEkonomikaDU", "EkonomikaDUDenik", "Peněžní deník", C::HouseholdNotDenied, "", 1070, 0, T::Agenda, "TfmCDenik",
     "", "Všechny příjmy a výdaje domácnosti."},
    {"IdEkonomikaDU", "EkonomikaDUPrehled", "Přehled příjmů\r\na výdajů", C::HouseholdNotDenied, "", 1100, 0, T::Agenda,
     "TfmLDruhy", "", "Přehled příjmů a výdajů podle druhů."},
    {"IdEkonomikaDU", "EkonomikaDUSpotreby", "Spotřeby", C::HouseholdNotDenied, "", 6040, 0, T::Agenda, "TfmKSpotreby",
     "", "Spotřeba elektřiny, plynu, vody a tepla."},
    // Účetnictví firmy
    {"IdEkonomikaUc", "EkonomikaUcPokladna", "Pokladna", C::MenuItem, "miLPokladna", 0, 0, T::Menu, "miLPokladna", "",
     "Pokladní doklady."},
    {"IdEkonomikaUc", "EkonomikaUcPocatecniStavy", "Počáteční stavy", C::CompanyKeepsBooks, "", 0, 0, T::Command,
     "OpenPocatecniStavy", "", "Průvodce počátečními stavy účtů."},
    {"IdEkonomikaUc", "EkonomikaUcUzaverka", "Uzávěrkové\r\noperace", C::MenuItem, "miCUzaverkoveOperace", 0, 0,
     T::Menu, "miCUzaverkoveOperace", "", "Uzávěrkové operace."},
    {"IdEkonomikaUc", "EkonomikaUcBanka", "Bankovní výpisy", C::MenuItem, "miLBanka", 0, 0, T::Menu, "miLBanka", "",
     "Bankovní výpisy."},
    {"IdEkonomikaUc", "EkonomikaUcDenik", "Peněžní deník", C::MenuItem, "miCDenik|miUDenik", 0, 0, T::Agenda,
     "TfmCDenik", "", "Deník se všemi zaúčtovanými případy."},
    {"IdEkonomikaUc", "EkonomikaUcDanZPrijmu", "Daň z příjmů", C::MenuItem, "miLDanZPrijmu", 0, 0, T::Menu,
     "miLDanZPrijmu", "", "Přiznání k dani z příjmů."},
    {"IdEkonomikaUc", "EkonomikaUcInterniDoklady", "Ostatní účetní\r\noperace", C::MenuItem, "miLInterniDoklady", 0, 0,
     T::Menu, "miLInterniDoklady", "", "Interní doklady."},
    {"IdEkonomikaUc", "EkonomikaUcPZ", "Pohledávky a\r\nzávazky", C::MenuItem, "miLPZ", 0, 0, T::Menu, "miLPZ", "",
     "Pohledávky a závazky."},
    {"IdEkonomikaUc", "EkonomikaUcDPH", "Daň z přidané\r\nhodnoty", C::MenuItem, "miLDPH", 0, 0, T::Menu, "miLDPH", "",
     "Průvodce zpracováním DPH."},
    // Kancelář
    {"IdKancelar", "KancelarAdresar", "Adresář", C::CompanyNotDenied, "", 6020, 0, T::Agenda, "TfmLAdresy", "",
     "Adresář firem, osob, úřadů a dalších organizací."},
    {"IdKancelar", "KancelarKalendar", "Kalendář", C::NotDenied, "", 6050, 0, T::Agenda, "TfmGKalendar", "",
     "Kalendář, termíny placení daní, svátky a úkoly."},
    {"IdKancelar", "KancelarKalkulacka", "Kalkulačka", C::Always, "", 0, 0, T::Agenda, "TfmKalkulacka", "",
     "Kalkulačka s výpočtem DPH."},
    {"IdKancelar", "KancelarPosta", "Pošta", C::Never, "", 0, 0, T::None, "", "",
     "Evidence došlé a odeslané pošty je k dispozici jen k určitým modulům programu."},
    {"IdKancelar", "KancelarKnihaJizd", "Kniha jízd", C::CompanyNotDenied, "", 6030, 0, T::Agenda, "TfmKJizdy", "",
     "Kniha jízd a vyúčtování cest."},
    {"IdKancelar", "KancelarTiskopisy", "Tiskopisy", C::CompanyNotHousehold, "", 0, 0, T::Agenda, "TfmKTiskopisy", "",
     "Přiznání k daním a výkazy."},
    // Personalistika a mzdy
    {"IdMzdy", "MzdyPersonalistika", "Personalistika", C::CompanyNotDenied, "", 5010, 0, T::Agenda, "TfmMZamest", "",
     "Personální karty pracovníků."},
    {"IdMzdy", "MzdyMesMzdy", "Měsíční mzdy", C::CompanyNotDenied, "", 5020, 0, T::Agenda, "TfmMMzdy", "",
     "Výpočet měsíčních mezd."},
    {"IdMzdy", "MzdyPrumVyd", "Výpočet průměrného \r\nvýdělku", C::CompanyRight, "", 5030, 101, T::Agenda,
     "TfmMPrumVydelek", "", "Průměrný výdělek pracovníků."},
    {"IdMzdy", "MzdyPZ", "Přenos do \r\npohledávek a závazků", C::CompanyRight, "", 5040, 101, T::Agenda,
     "TfmMPrenosPZ", "", "Přenos mezd do pohledávek a závazků."},
    {"IdMzdy", "MzdyID", "Zaúčtování", C::CompanyDoubleEntryRight, "", 5050, 101, T::Agenda, "TfmMZauctovani",
     "", "Zaúčtování mezd do deníku."},
    {"IdMzdy", "MzdyTskVyplaty", "Sestavy výplatních pásek", C::Company, "", 0, 0, T::Command,
     "OpenMSestavyVyplaty", "", "Výplatní pásky a listiny."},
    {"IdMzdy", "MzdyTskZP", "Sestavy pro ZP", C::Company, "", 0, 0, T::Command, "OpenMSestavyZdrPoj", "",
     "Sestavy pro zdravotní pojišťovny."},
    {"IdMzdy", "MzdyTskOSSZ", "Sestavy pro OSSZ", C::Company, "", 0, 0, T::Command, "OpenMSestavySocPoj", "",
     "Sestavy pro správu sociálního zabezpečení."},
    {"IdMzdy", "MzdyTskFU", "Sestavy pro FÚ", C::Company, "", 0, 0, T::Command, "OpenMSestavyDan", "",
     "Sestavy pro finanční úřad."},
    // Správa
    {"IdSprava", "SpravaNovaFirma", "Zavedení nové\nfirmy", C::Right, "", 110, 100, T::Command, "StartNewFirmaWizard",
     "", "Průvodce zavedením nové firmy."},
    {"IdSprava", "SpravaZalohovani", "Zálohování dat", C::Right, "miYZalohovaniDat", 7050, 101, T::Menu,
     "miYZalohovaniDat", "", "Záložní kopie dat programu a firem."},
    {"IdSprava", "SpravaNastPrg", "Nastavení programu", C::Right, "", 7030, 102, T::Agenda, "TfmNastPrg", "",
     "Nastavení programu pro tuto stanici a tohoto uživatele."},
    {"IdSprava", "SpravaNastFirmy", "Nastavení firmy", C::CompanyRight, "", 7010, 102, T::Agenda, "TfmFirmaNastaveni",
     "", "Nastavení zpracovávané firmy."},
    {"IdSprava", "SpravaVyberFirmy", "Výběr firmy", C::Always, "", 0, 0, T::CompanyManager, "", "",
     "Výběr firmy, se kterou budete pracovat."},
    {"IdSprava", "SpravaNapoveda", "Nápověda", C::Always, "", 0, 0, T::Command, "ShowHelpStart", "JakZacit",
     "Jak začít s programem."},
};

bool AnyMenuItemActive(const QString &items, const TMapEnvironment &env)
{
    const QStringList names = items.split(u'|', Qt::SkipEmptyParts);
    return std::any_of(names.begin(), names.end(), [&](const QString &name) { return env.MenuItemActive(name); });
}

bool ConditionHolds(const TMapHotSpot &s, const TMapEnvironment &env)
{
    const bool notDenied = s.Entity == 0 || !env.HasRight(s.Entity, NoAccess);
    const bool household = env.Kind == SubjectKind::Household;
    switch (s.Condition) {
    case C::Always:
        return true;
    case C::Never:
        return false;
    case C::MenuItem:
        return AnyMenuItemActive(QString::fromLatin1(s.Menu), env);
    case C::Company:
        return env.FirmaOpen;
    case C::NotDenied:
        return notDenied;
    case C::CompanyNotDenied:
        return env.FirmaOpen && notDenied;
    case C::HouseholdNotDenied:
        return env.FirmaOpen && household && notDenied;
    case C::CompanyRight:
        return env.FirmaOpen && env.HasRight(s.Entity, s.Right);
    case C::Right:
        return env.HasRight(s.Entity, s.Right);
    case C::CompanyKeepsBooks:
        return env.FirmaOpen && env.KeepsBooks;
    case C::CompanyDoubleEntryRight:
        return env.FirmaOpen && env.DoubleEntry && env.HasRight(s.Entity, s.Right);
    case C::CompanyNotHousehold:
        return env.FirmaOpen && !household;
    }
    return false;
}

bool TargetReachable(const TMapHotSpot &s, const TMapEnvironment &env)
{
    const QString target = QString::fromLatin1(s.Opens);
    switch (s.Target) {
    case T::None:
        return false;
    case T::Menu:
        return env.MenuItemActive(target);
    case T::Agenda:
        return env.AgendaRegistered(target);
    case T::Command:
        return env.CommandRegistered(target);
    case T::CompanyManager:
        return env.AgendaRegistered(QStringLiteral("TfmFirmy")) ||
               env.AgendaRegistered(QStringLiteral("TfmGPoplatnici"));
    }
    return false;
}

} // namespace

std::span<const TMapHotSpot> MapHotSpots()
{
    return HotSpots;
}

std::span<const TMapSheet> MapSheets()
{
    return Sheets;
}

const TMapSheet *FindMapSheet(const QString &id)
{
    for (const TMapSheet &sheet : Sheets)
        if (id == QLatin1String(sheet.Id))
            return &sheet;
    return nullptr;
}

QStringList MapSheetIds(SubjectKind kind)
{
    return {kind == SubjectKind::Household ? QStringLiteral("IdEkonomikaDU") : QStringLiteral("IdEkonomikaUc"),
            QStringLiteral("IdNakup"),
            QStringLiteral("IdProdej"),
            QStringLiteral("IdMzdy"),
            QStringLiteral("IdKancelar"),
            QStringLiteral("IdSprava")};
}

TMapEnvironment ProgramMapEnvironment()
{
    TMapEnvironment env;
    env.MenuItemActive = [](const QString &name) {
        const TfmMain *main = MainForm();
        const QAction *item = main ? main->MenuItem(name) : nullptr;
        return item && item->isVisible() && item->isEnabled();
    };
    env.AgendaRegistered = IsAgendaRegistered;
    env.CommandRegistered = IsCommandRegistered;
    env.HasRight = [](int entity, int right) { return CurrentUser().HasRight(entity, right); };
    env.FirmaOpen = IsFirmaOpen();
    if (const TBoFirma *firma = CurrentFirma()) {
        env.KeepsBooks = firma->IsJU() || firma->IsPU();
        env.DoubleEntry = firma->IsPU();
    }
    env.Kind = PrgParam().GetSubjectKind();
    return env;
}

bool IsHotSpotAvailable(const TMapHotSpot &spot, const TMapEnvironment &env)
{
    return ConditionHolds(spot, env) && TargetReachable(spot, env);
}

QString HotSpotLabel(const TMapHotSpot &spot, const TMapEnvironment &env)
{
    const QString name = QString::fromLatin1(spot.Name);
    if (name == QLatin1String("EkonomikaUcDenik") && env.DoubleEntry)
        return QStringLiteral("Účetní deník");
    const int kind = env.Kind == SubjectKind::Household ? 1 : env.Kind == SubjectKind::Taxpayer ? 2 : 0;
    if (name == QLatin1String("SpravaNovaFirma")) {
        const char *texts[] = {"Zavedení nové\nfirmy", "Zavedení nové\ndomácnosti", "Zavedení nového\npoplatníka"};
        return QString::fromUtf8(texts[kind]);
    }
    if (name == QLatin1String("SpravaNastFirmy")) {
        const char *texts[] = {"Nastavení firmy", "Nastavení domácnosti", "Nastavení poplatníka"};
        return QString::fromUtf8(texts[kind]);
    }
    if (name == QLatin1String("SpravaVyberFirmy")) {
        const char *texts[] = {"Výběr firmy", "Výběr domácnosti", "Výběr poplatníka"};
        return QString::fromUtf8(texts[kind]);
    }
    return QString::fromUtf8(spot.Label);
}

bool OpenHotSpot(const TMapHotSpot &spot, const TMapEnvironment &env)
{
    if (!IsHotSpotAvailable(spot, env))
        return false;
    const QString target = QString::fromLatin1(spot.Opens);
    switch (spot.Target) {
    case T::None:
        return false;
    case T::Menu:
        if (TfmMain *main = MainForm(); main && main->MenuItem(target)) {
            main->MenuItem(target)->trigger();
            return true;
        }
        return false;
    case T::Agenda:
        OpenAgenda(target);
        return true;
    case T::Command:
        RunCommand(target, QString::fromLatin1(spot.Argument));
        return true;
    case T::CompanyManager:
        if (TfmMain *main = MainForm()) {
            main->OpenFirmyManager();
            return true;
        }
        return false;
    }
    return false;
}
