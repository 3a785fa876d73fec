/*
 * Works out which menu items and toolbar buttons are shown, which of them are enabled and what
 * some of them are called, from one description of the program's situation. CurrentMenuStateEnv
 * gathers that description from the program, the user and the open company; MenuStates turns it
 * into three maps keyed by the component names of the menu tables. The computation goes through
 * the items in a fixed order, because some answers are read back from the map to decide later
 * ones. Settings owned by other modules come in through registered readers.
 */
#include "app/MenuStates.h"

#include "data/PrgParam.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/rights/TAccessRight.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"

// The right asked for is a denial, so the answer is turned round: a user without any entry for the
// entity gets in, as long as HasRight gives false for it.
bool TMenuStateEnv::Acc(int entityId) const
{
    return !HasRight(entityId, rlNoAccess);
}

// Works the opposite way to Acc: the use of a function must be granted, so a false from HasRight
// refuses it.
bool TMenuStateEnv::Fn(int entityId) const
{
    return HasRight(entityId, frUse);
}

namespace {

// The sequence of the lines matters, as value() gives false for a name not yet set. "miLPZ" reads
// "miLPokladna" and the toolbar part reads many items; moved above the lines they read, they would
// be hidden without any error. Names that are not set here are absent from the result, which is
// not the same as being hidden.
QHash<QString, bool> ItemsShown(const TMenuStateEnv &e)
{
    QHash<QString, bool> s;
    const auto set = [&s](const char *name, bool shown) { s.insert(QString::fromLatin1(name), shown); };
    const bool open = e.Open;
    const bool books = open && (e.JU || e.PU);
    // Adds H to the condition of books: with H alone set, "miLPokladna" can be shown while
    // "miLInterniDoklady" can't.
    const bool anyBooks = open && (e.JU || e.PU || e.H);

    // Soubor
    set("miSUzivatele", true);
    set("miSTiskZakladniSestava", e.BasicReport && e.Printer);
    set("miSPreviewZakladniSestava", e.BasicReport && e.Printer);
    set("miSImport", e.Fn(130));
    set("miSImportTovrel71xJUPU", true);
    set("miSImportTovrel2KJUDU21x", false);
    set("miSImportTovrelDos", true);
    set("miSImportVexo", true);

    // Účetnictví
    set("miLPokladna", anyBooks && e.Acc(1010));
    set("miLBanka", anyBooks && e.Acc(1020));
    set("miLPrevodniPrikazy", open && e.Acc(1030));
    set("miLInterniDoklady", books && e.Acc(1040));
    set("miLPZ", s.value(QStringLiteral("miLPokladna")) && e.Acc(1050));
    set("miHDenik", open && e.H && e.Acc(1070));
    set("miCDenik", open && e.JU && e.Acc(1070));
    set("miUDenik", open && e.PU && e.Acc(1070));
    set("miLDPH", books && e.PlatDPH && e.Fn(1080));
    set("miLDanZPrijmu", books && e.Fn(1090));
    set("miLUzaverka", books && e.Fn(1180));
    set("miCUzaverkoveOperace", open && e.JU);
    set("miUUcetniUzaverka", open && (e.JU || (e.PU && e.Fn(1180))));
    set("miDUUzaverka", open && e.H && e.Fn(1180));
    set("miUSeznamy", open && e.PU);
    set("miUDruhyUctovani", open && e.PU && e.Acc(1100));
    set("miUSouvztaznosti", open && e.PU && e.Acc(1130));
    set("miLDruhy", open && (e.JU || e.H) && e.Acc(1100));
    set("miLSloupce", open && (e.JU || e.H) && e.Acc(1170));

    // Nákup a prodej
    set("miLObjednavky", books && e.Acc(2015));
    set("miLPrijateFaktury", books && e.Acc(2030));
    set("miLVystaveneFaktury", books && e.Acc(2040));
    set("miLCenik", false);
    set("miKodyZboziIntra", false);
    // Separator and items share one condition, so the line can't be left standing without them.
    // Open isn't tested, as CurrentMenuStateEnv reads Intrastat just for an open company.
    for (const char *name : {"Nintra", "miIntrastat", "miPruvIntrastat"})
        set(name, e.Intrastat);

    // Majetek
    set("miJMajetek", books);
    set("miJDlouhodobyMajetek", books && e.Acc(8010));
    set("miJDrobnyMajetek", books && e.Acc(8020));
    set("miJLeasingovyMajetek", books && e.Acc(8030));
    set("miJZauctovani", open && e.PU && e.Fn(8040));
    set("miJPrenosPZ", books && e.Fn(8050));
    set("miJSeznamy", books && e.Acc(8100));
    set("miJOdpSazby", books && e.Acc(7010));
    set("miJKlasifikace", books && e.Acc(8110));

    // Sklady
    set("miSSklady", books);
    set("miSklOper", books);
    set("miSCenik", books && e.Acc(4010));
    set("miKodyIntrastat", e.Intrastat);
    // The comparison is exact, so the fallback "B" from CurrentMenuStateEnv keeps the guide and
    // its separator hidden.
    const bool methodA = open && e.PU && e.MetodaSkladu == u"A";
    set("miPruvodceA", methodA);
    set("miNA", methodA);
    set("NSE", books && e.EObchod);
    set("mnuEObchod", books && e.EObchod);

    // Mzdy
    set("miMMzdy", open);
    set("miMPersonalistika", open && e.Acc(5010));
    set("miMMesicniMzdy", open && e.Acc(5020));
    set("miMPrumerVyd", open && e.Fn(5030));
    set("miMPrumerNem", open && e.Fn(5035));
    set("miMZakPoj", open && e.Fn(5060));
    set("miMPrenosPZ", open && e.Fn(5040));
    set("miMZauctovani", open && e.PU && e.Fn(5050));
    set("miMDoch", false);
    set("miMSeznamy", open && e.Acc(5100));

    // Kancelář
    set("miKTiskopisy", open && !e.H);
    set("miKAdresy", open && e.Acc(6020));
    set("miKPostaD", false);
    set("miKPostaO", false);
    set("miKJizdy", open && e.Acc(6030));
    set("miKSpotreby", open && e.H && e.Acc(6040));
    set("miKKalendar", e.Acc(6050));
    set("miKKalkulacka", true);
    set("miKAuta", open && e.Acc(6110));
    set("miKCesty", open && e.Acc(6120));
    set("miKTypySpotreb", open && e.H && e.Acc(6130));
    set("miKKancelar", true);

    // Ostatní
    set("miYNastPrg", true);
    set("miYNastaveniFirmy", open);
    set("miYUdrzbaDat", e.Fn(7040));
    set("miYZalohovaniDat", e.Fn(7050));
    set("miYObnovaDat", e.Fn(7060));
    set("miYAktualizace", open && e.Fn(7070));
    set("miLRady", anyBooks && e.Acc(7110));
    set("miLSkupinyDPH", books && e.Acc(7120));
    set("miLMeny", open && e.Acc(7130));
    // The three lists below need the right to "miLRady" besides their own: with 7110 denied,
    // access to 7140 alone doesn't show "miLStrediska".
    const bool series = s.value(QStringLiteral("miLRady"));
    set("miLStrediska", series && e.Acc(7140));
    set("miLVykony", series && e.Acc(7150));
    set("miLZakazky", series && e.Acc(7160));
    set("miLTexty", open && e.Acc(7170));
    set("miYBanky", e.Acc(7210));
    set("miYObce", e.Acc(7220));
    set("miYPravFrm", e.Acc(7230));
    set("miYFinUrady", e.Kind != SubjectKind::Household && e.Acc(7240));

    // Okno and Nápověda
    set("miYHlaseni", false);
    set("miNastavitVelikost800x573", false);
    set("miHCoToJe", false);
    set("miHPokynyKTiskopisum", false);
    set("miHZakony", e.Kind != SubjectKind::Household);

    // The agenda toolbar follows the items it stands for.
    const auto shown = [&s](const char *name) { return s.value(QString::fromLatin1(name)); };
    set("tbbLPokladna", shown("miLPokladna"));
    set("tbbLBankaVypisy", shown("miLBanka"));
    set("tbbLInterniDoklady", shown("miLInterniDoklady"));
    set("tbbLPZ", shown("miLPZ"));
    set("tbbLPrevodniPrikazy", shown("miLPrevodniPrikazy"));
    set("tbbUCDenik", shown("miHDenik") || shown("miCDenik") || shown("miUDenik"));
    set("tbbUUctovyRozvrh", shown("miUSeznamy"));
    set("tbbLAdresy", open);
    set("tbbSVystaveneFaktury", shown("miLVystaveneFaktury"));
    set("tbbSPrijateFaktury", shown("miLPrijateFaktury"));
    set("tbbSLCenik", shown("miLCenik") || shown("miSCenik"));
    set("tbbTiskopisy", shown("miKTiskopisy"));
    set("tbbMPersonalistika", shown("miMPersonalistika"));
    set("tbbMMzdy", shown("miMMesicniMzdy"));
    return s;
}

// Both branches on h set the same names, so going from a household to a firm puts the other
// captions back instead of leaving the old ones.
QHash<QString, TMenuText> ItemTexts(const TMenuStateEnv &e)
{
    QHash<QString, TMenuText> t;
    const auto set = [&t](const char *name, const char *caption, const char *hint) {
        t.insert(QString::fromLatin1(name), {QString::fromUtf8(caption), QString::fromUtf8(hint)});
    };
    // Depends on Kind alone, so the caption is right even before a company is open.
    switch (e.Kind) {
    case SubjectKind::Firm:
        set("miSFirmy", "&Firmy", "Otevřít správce firem");
        break;
    case SubjectKind::Household:
        set("miSFirmy", "&Domácnosti", "Otevřít správce domácností");
        break;
    case SubjectKind::Taxpayer:
        set("miSFirmy", "&Poplatníci", "Otevřít správce poplatníků");
        break;
    }
    // H counts just while a company is open; with none open the general captions apply.
    const bool h = e.Open && e.H;
    if (h) {
        set("miLPokladna", "&Hotovost", "Otevřít evidenci hotovostních plateb");
        set("miLPZ", "Plán&ované příjmy a výdaje", "Otevřít plánované příjmy a výdaje");
        set("miLDruhy", "D&ruhy příjmů a výdajů", "Otevřít seznam druhů příjmů a výdajů");
        set("miLSloupce", "Skupi&ny příjmů a výdajů", "Otevřít seznam skupin příjmů a výdajů");
        set("miYNastaveniFirmy", "&Nastavení domácnosti", "Otevřít nastavení domácnosti");
    } else {
        set("miLPokladna", "&Pokladna", "Otevřít evidenci hotovostních plateb");
        set("miLPZ", "P&ohledávky a závazky", "Otevřít pohledávky a závazky");
        set("miLDruhy", "D&ruhy účtování", "Otevřít seznam druhů účtování");
        set("miLSloupce", "Sloupce pe&něžního deníku", "Otevřít seznam sloupců peněžního deníku");
        if (e.Kind == SubjectKind::Taxpayer && e.Open)
            set("miYNastaveniFirmy", "&Nastavení poplatníka", "Otevřít nastavení poplatníka");
        else
            set("miYNastaveniFirmy", "&Nastavení firmy", "Otevřít nastavení firmy");
    }
    // With nothing open these three names get no text at all; ItemsShown hides them then, since
    // "miLRady" needs an open company.
    if (e.Open) {
        if (h) {
            set("miLStrediska", "Míst&a", "Otevřít seznam míst");
            set("miLVykony", "&Činnosti", "Otevřít seznam činností");
            set("miLZakazky", "Osob&y", "Otevřít seznam osob");
        } else {
            set("miLStrediska", "&Střediska", "Otevřít seznam středisek");
            set("miLVykony", "&Výkony", "Otevřít seznam výkonů");
            set("miLZakazky", "Zakázk&y", "Otevřít seznam zakázek");
        }
    }
    return t;
}

} // namespace

// Takes everything from env. Shown has to be filled before Enabled, which copies two of its
// answers.
TMenuStates MenuStates(const TMenuStateEnv &env)
{
    TMenuStates states;
    states.Shown = ItemsShown(env);
    states.Texts = ItemTexts(env);
    // The function toolbar's buttons are only enabled or not; the backup checks its right when it runs.
    states.Enabled.insert(QStringLiteral("tbbZalohovaniDat"), env.Open);
    states.Enabled.insert(QStringLiteral("tbbParFirmy"), states.Shown.value(QStringLiteral("miYNastaveniFirmy")));
    // Enabled just when there is both a basic report and a printer, as for the menu item.
    states.Enabled.insert(QStringLiteral("tbbSPreviewZakladniSestava"),
                          states.Shown.value(QStringLiteral("miSPreviewZakladniSestava")));
    return states;
}

// The registry is created at the first call, so modules can register readers from their static
// initializers in whatever order those run.
TNamedRegistry<TMenuSettingReader> &MenuSettingReaders()
{
    static TNamedRegistry<TMenuSettingReader> readers("MenuSettingReaders");
    return readers;
}

namespace {

// The fallback stands in for a missing reader, not for a poor answer: an invalid QVariant from a
// reader is passed on, and toBool() makes it false.
QVariant ReadSetting(const char *name, const QVariant &fallback)
{
    const auto reader = MenuSettingReaders().Find(QString::fromLatin1(name));
    return reader ? (*reader)() : fallback;
}

} // namespace

// The company's values are copied, so the result must be built anew after another company is
// opened. Rights are not: the function stored in HasRight asks for the current user at each check.
// BasicReport and Printer are not set here.
TMenuStateEnv CurrentMenuStateEnv()
{
    TMenuStateEnv env;
    env.Kind = PrgParam().GetSubjectKind();
    env.HasRight = [](int entityId, int rightId) { return CurrentUser().HasRight(entityId, rightId); };
    const TBoFirma *firma = IsFirmaOpen() ? CurrentFirma() : nullptr;
    // Kind and HasRight must be set before this return, because ItemsShown checks rights such as
    // Fn(130) even with nothing open.
    if (!firma)
        return env;
    env.Open = true;
    env.JU = firma->IsJU();
    env.PU = firma->IsPU();
    env.H = firma->IsDomacnost();
    env.PlatDPH = firma->PlatDPH;
    env.Intrastat = ReadSetting("Intrastat", false).toBool();
    env.MetodaSkladu = ReadSetting("MetodaSkladu", QStringLiteral("B")).toString();
    env.EObchod = ReadSetting("EObchod", false).toBool();
    return env;
}
