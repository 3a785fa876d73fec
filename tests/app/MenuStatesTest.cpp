#include "app/MenuStates.h"

#include "data/rights/TAccessRight.h"

#include <QSet>

#include <gtest/gtest.h>

namespace {

QStringList Names(const char *text)
{
    return QString::fromLatin1(text).split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QSet<int> Entities(std::initializer_list<int> ids)
{
    return QSet<int>(ids.begin(), ids.end());
}

// A user with every right to use and access everything, except what the row takes away.
TMenuStateEnv Env(const char *typ, QSet<int> noAccess = {}, QSet<int> noUse = {})
{
    TMenuStateEnv env;
    const QString t = QString::fromLatin1(typ);
    env.Open = !t.isEmpty();
    env.JU = t == u"J";
    env.PU = t == u"P";
    env.H = t == u"H";
    env.PlatDPH = true;
    env.HasRight = [noAccess, noUse](int entity, int right) {
        if (right == rlNoAccess)
            return noAccess.contains(entity);
        if (right == frUse)
            return !noUse.contains(entity);
        return false;
    };
    return env;
}

} // namespace

TEST(MenuStates, ItemsFollowTheBooksAndTheRights)
{
    struct Row
    {
        const char *Name;
        TMenuStateEnv Env;
        const char *Shown;
        const char *Hidden;
    };
    TMenuStateEnv noVat = Env("P");
    noVat.PlatDPH = false;
    TMenuStateEnv methodA = Env("P");
    methodA.MetodaSkladu = QStringLiteral("A");
    methodA.EObchod = true;
    methodA.Intrastat = true;
    TMenuStateEnv methodASingle = methodA;
    methodASingle.PU = false;
    methodASingle.JU = true;
    TMenuStateEnv householdKind = Env("");
    householdKind.Kind = SubjectKind::Household;
    const Row rows[] = {
        {"no company", Env(""),
         "miKKalendar miKKalkulacka miKKancelar miYNastPrg miYUdrzbaDat miYZalohovaniDat miYObnovaDat miYBanky miYObce "
         "miYPravFrm miYFinUrady miSUzivatele miSImport miHZakony",
         "miLPokladna miLBanka miLPrevodniPrikazy miLPZ miCDenik miUDenik miHDenik miLDPH miYNastaveniFirmy "
         "miYAktualizace miLRady miLMeny miLTexty miMMzdy miJMajetek miSSklady miKTiskopisy miKAdresy tbbLAdresy "
         "tbbLPokladna tbbUCDenik tbbMMzdy miSTiskZakladniSestava"},
        {"double entry", Env("P"),
         "miLPokladna miLBanka miLPrevodniPrikazy miLInterniDoklady miLPZ miUDenik miLDPH miLDanZPrijmu miLUzaverka "
         "miUUcetniUzaverka miUSeznamy miUDruhyUctovani miUSouvztaznosti miLObjednavky miLPrijateFaktury "
         "miLVystaveneFaktury miJMajetek miJZauctovani miJPrenosPZ miJOdpSazby miSSklady miSklOper miSCenik miMMzdy "
         "miMZauctovani miMSeznamy miKTiskopisy miKAdresy miKJizdy miYNastaveniFirmy miYAktualizace miLRady "
         "miLSkupinyDPH miLMeny miLStrediska miLTexty tbbUCDenik tbbUUctovyRozvrh tbbSLCenik tbbLAdresy",
         "miCDenik miHDenik miCUzaverkoveOperace miDUUzaverka miLDruhy miLSloupce miKSpotreby miKTypySpotreb miLCenik "
         "miIntrastat miKodyIntrastat miPruvodceA miNA mnuEObchod NSE miMDoch miKPostaD miSImportTovrel2KJUDU21x"},
        {"double entry without VAT", noVat, "miUDenik miLSkupinyDPH", "miLDPH"},
        {"single entry", Env("J"),
         "miCDenik miLInterniDoklady miLUzaverka miCUzaverkoveOperace miUUcetniUzaverka miLDruhy miLSloupce miSSklady "
         "miJMajetek miKTiskopisy",
         "miUDenik miHDenik miUSeznamy miUDruhyUctovani miJZauctovani miMZauctovani miDUUzaverka miPruvodceA"},
        {"household", Env("H"),
         "miLPokladna miLBanka miLPZ miHDenik miDUUzaverka miLDruhy miLSloupce miKSpotreby miKTypySpotreb miLRady "
         "miLStrediska miMMzdy tbbUCDenik",
         "miLInterniDoklady miCDenik miUDenik miLDPH miLDanZPrijmu miLUzaverka miKTiskopisy miLObjednavky "
         "miLSkupinyDPH miJMajetek miSSklady miSklOper tbbTiskopisy tbbLInterniDoklady"},
        {"no access to the cash book", Env("P", Entities({1010})), "miLBanka tbbLBankaVypisy",
         "miLPokladna miLPZ tbbLPokladna tbbLPZ"},
        {"no access to series", Env("P", Entities({7110})), "miLMeny miLTexty",
         "miLRady miLStrediska miLVykony miLZakazky"},
        {"no access to the journal and the price list", Env("P", Entities({1070, 4010})), "miSSklady",
         "miUDenik tbbUCDenik miSCenik tbbSLCenik"},
        {"no rights to maintain, back up, restore, update", Env("P", {}, Entities({7040, 7050, 7060, 7070})),
         "miYNastPrg miYNastaveniFirmy", "miYUdrzbaDat miYZalohovaniDat miYObnovaDat miYAktualizace"},
        {"no rights to the closing and the VAT", Env("P", {}, Entities({1080, 1180})), "miLDanZPrijmu",
         "miLDPH miLUzaverka miUUcetniUzaverka"},
        {"no rights on payroll functions", Env("P", Entities({5100}), Entities({5030, 5050})), "miMMzdy miMPrumerNem",
         "miMPrumerVyd miMZauctovani miMSeznamy"},
        {"stock method A with the e-shop and Intrastat", methodA,
         "miPruvodceA miNA mnuEObchod NSE miIntrastat miPruvIntrastat Nintra miKodyIntrastat", "miLCenik"},
        {"method A in single entry", methodASingle, "mnuEObchod", "miPruvodceA miNA"},
        {"installation of households", householdKind, "miKKalendar", "miYFinUrady miHZakony"},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.Name);
        const TMenuStates states = MenuStates(row.Env);
        for (const QString &name : Names(row.Shown)) {
            ASSERT_TRUE(states.Shown.contains(name)) << qPrintable(name);
            EXPECT_TRUE(states.Shown.value(name)) << qPrintable(name);
        }
        for (const QString &name : Names(row.Hidden)) {
            ASSERT_TRUE(states.Shown.contains(name)) << qPrintable(name);
            EXPECT_FALSE(states.Shown.value(name)) << qPrintable(name);
        }
    }
}

TEST(MenuStates, TheBackupButtonAndTheSettingsButtonAreOnlyEnabledOrNot)
{
    const struct
    {
        const char *Name;
        TMenuStateEnv Env;
        bool Backup;
        bool Settings;
    } rows[] = {
        {"no company", Env(""), false, false},
        {"a company", Env("J"), true, true},
        // The backup refuses itself when it runs; the button does not know the right.
        {"a company, no right to back up", Env("J", {}, Entities({7050})), true, true},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        const TMenuStates states = MenuStates(row.Env);
        EXPECT_EQ(states.Enabled.value(QStringLiteral("tbbZalohovaniDat")), row.Backup);
        EXPECT_EQ(states.Enabled.value(QStringLiteral("tbbParFirmy")), row.Settings);
        EXPECT_FALSE(states.Shown.contains(QStringLiteral("tbbZalohovaniDat")));
    }
}

TEST(MenuStates, CaptionsFollowTheKindOfBooksAndOfSubject)
{
    TMenuStateEnv taxpayer = Env("J");
    taxpayer.Kind = SubjectKind::Taxpayer;
    TMenuStateEnv households = Env("");
    households.Kind = SubjectKind::Household;
    const struct
    {
        const char *Name;
        TMenuStateEnv Env;
        const char *Item;
        const char *Caption;
        const char *Hint;
    } rows[] = {
        {"firm, company manager", Env(""), "miSFirmy", "&Firmy", "Otevřít správce firem"},
        {"households, manager", households, "miSFirmy", "&Domácnosti", "Otevřít správce domácností"},
        {"taxpayers, manager", taxpayer, "miSFirmy", "&Poplatníci", "Otevřít správce poplatníků"},
        {"household cash", Env("H"), "miLPokladna", "&Hotovost", "Otevřít evidenci hotovostních plateb"},
        {"firm cash", Env("P"), "miLPokladna", "&Pokladna", "Otevřít evidenci hotovostních plateb"},
        {"household plans", Env("H"), "miLPZ", "Plán&ované příjmy a výdaje", "Otevřít plánované příjmy a výdaje"},
        {"firm receivables", Env("J"), "miLPZ", "P&ohledávky a závazky", "Otevřít pohledávky a závazky"},
        {"household kinds", Env("H"), "miLDruhy", "D&ruhy příjmů a výdajů", "Otevřít seznam druhů příjmů a výdajů"},
        {"single-entry columns", Env("J"), "miLSloupce", "Sloupce pe&něžního deníku",
         "Otevřít seznam sloupců peněžního deníku"},
        {"household settings", Env("H"), "miYNastaveniFirmy", "&Nastavení domácnosti", "Otevřít nastavení domácnosti"},
        {"taxpayer settings", taxpayer, "miYNastaveniFirmy", "&Nastavení poplatníka", "Otevřít nastavení poplatníka"},
        {"firm settings", Env("P"), "miYNastaveniFirmy", "&Nastavení firmy", "Otevřít nastavení firmy"},
        {"household places", Env("H"), "miLStrediska", "Míst&a", "Otevřít seznam míst"},
        {"household activities", Env("H"), "miLVykony", "&Činnosti", "Otevřít seznam činností"},
        {"household persons", Env("H"), "miLZakazky", "Osob&y", "Otevřít seznam osob"},
        {"firm centres", Env("J"), "miLStrediska", "&Střediska", "Otevřít seznam středisek"},
        {"firm contracts", Env("P"), "miLZakazky", "Zakázk&y", "Otevřít seznam zakázek"},
    };
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        const TMenuStates states = MenuStates(row.Env);
        const QString item = QString::fromLatin1(row.Item);
        ASSERT_TRUE(states.Texts.contains(item));
        EXPECT_EQ(states.Texts.value(item).Caption, QString::fromUtf8(row.Caption));
        EXPECT_EQ(states.Texts.value(item).Hint, QString::fromUtf8(row.Hint));
    }
}
