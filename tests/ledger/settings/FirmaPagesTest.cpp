/*
 * Checks which settings pages the tree offers for each kind of books by comparing the whole tree
 * as text. TreeLines makes a company with only its kind set and renders the nodes of
 * FirmaPageTree; a node loses its brackets once a factory is registered under the class name of
 * its page. The factory registry outlives a single test, so both tests take their registration out
 * again.
 */
#include "ledger/settings/FirmaPages.h"
#include "ledger/settings/TfmFirmaAbsPage.h"

#include "data/company/TBoFirma.h"

#include <gtest/gtest.h>

namespace {

// The tree as lines: a root by its caption, a child indented by two spaces, a node whose page is not
// there in brackets.
QStringList TreeLines(const char *typ)
{
    // The company has no database behind it; the kind set on the next line is the one input that
    // differs between calls.
    TBoFirma firma(nullptr);
    firma.TypOrganizace = QString::fromLatin1(typ);
    QStringList lines;
    for (const TFirmaPageNode &node : FirmaPageTree(firma, QStringLiteral("Nastavení firmy"))) {
        const QString caption = node.Available ? node.Caption : QLatin1Char('[') + node.Caption + QLatin1Char(']');
        // The indent goes outside the brackets, so a missing child reads "  [DPH]" and a missing
        // root "[Prodej]".
        lines << (node.Root ? caption : QStringLiteral("  ") + caption);
    }
    return lines;
}

const char *const Common[] = {"Nastavení firmy", "  Základní údaje", "  [Bankovní účty]", "  [Dokladové řady]"};

} // namespace

TEST(FirmaPages, TheTreeFollowsTheKindOfBooks)
{
    // "J" lacks the five children of Účetnictví and the two wage posting pages that "P" has. "H"
    // also drops DPH, Logo, Prodej, Sklady, wages, Majetek and Tiskopisy.
    const struct
    {
        const char *Name;
        const char *Typ;
        QStringList Lines;
    } rows[] = {
        {"double entry",
         "P",
         {"Nastavení firmy",
          "  Základní údaje",
          "  [Bankovní účty]",
          "  [Dokladové řady]",
          "  [DPH]",
          "  [Druhy účtování]",
          "  [Měny]",
          "  [Homebanking]",
          "  [Organizační struktura]",
          "  [Logo]",
          "  [Zpracovávané období]",
          "  [Poznámka]",
          "  [Texty]",
          "[Účetnictví]",
          "  [Algoritmy výkazů]",
          "  [Faktury přijaté]",
          "  [Faktury vydané]",
          "  [Parametry účtování]",
          "  [Saldokonto]",
          "[Prodej]",
          "[Sklady]",
          "  [Nastavení skladu]",
          "  [Skladové operace]",
          "[Personalistika a mzdy]",
          "  [Zpracování mezd]",
          "  [Účtování mezd zaměstnancům]",
          "  [Účtování mezd společníkům]",
          "  [Přenos do pohledávek a závazků]",
          "[Majetek]",
          "  [Zpracování majetku]",
          "[Kniha jízd]",
          "[Tiskopisy]",
          "[Legislativní nastavení]",
          "  [Sazby DPH]",
          "  [Ostatní daně]",
          "  [Odčitatelné položky]",
          "  [Odpisové sazby]"}},
        {"single entry",
         "J",
         {"Nastavení firmy",
          "  Základní údaje",
          "  [Bankovní účty]",
          "  [Dokladové řady]",
          "  [DPH]",
          "  [Druhy účtování]",
          "  [Měny]",
          "  [Homebanking]",
          "  [Organizační struktura]",
          "  [Logo]",
          "  [Zpracovávané období]",
          "  [Poznámka]",
          "  [Texty]",
          "[Účetnictví]",
          "[Prodej]",
          "[Sklady]",
          "  [Nastavení skladu]",
          "  [Skladové operace]",
          "[Personalistika a mzdy]",
          "  [Zpracování mezd]",
          "  [Přenos do pohledávek a závazků]",
          "[Majetek]",
          "  [Zpracování majetku]",
          "[Kniha jízd]",
          "[Tiskopisy]",
          "[Legislativní nastavení]",
          "  [Sazby DPH]",
          "  [Ostatní daně]",
          "  [Odčitatelné položky]",
          "  [Odpisové sazby]"}},
        {"household",
         "H",
         {"Nastavení firmy", "  Základní údaje", "  [Bankovní účty]", "  [Dokladové řady]", "  [Druhy účtování]",
          "  [Měny]", "  [Homebanking]", "  [Organizační struktura]", "  [Zpracovávané období]", "  [Poznámka]",
          "  [Texty]", "[Účetnictví]", "[Kniha jízd]", "[Legislativní nastavení]", "  [Sazby DPH]", "  [Ostatní daně]",
          "  [Odčitatelné položky]", "  [Odpisové sazby]"}},
    };
    // The ledger registers its basic data page as the program does.
    FirmaPageFactories().Register(QStringLiteral("TfmLFirmaZakladni"), [] { return FormPtr<TfmFirmaAbsPage>(); });
    // The factory registered above returns an empty pointer: being registered is enough for a node
    // to be available, and building the tree needs no page. One registration frees both the root
    // and "Základní údaje".
    for (const auto &row : rows) {
        SCOPED_TRACE(row.Name);
        EXPECT_EQ(TreeLines(row.Typ), row.Lines);
    }
    // Kind "N" has no full table here; the shared lines must be present, whatever else the tree
    // holds.
    for (const char *line : Common)
        EXPECT_TRUE(TreeLines("N").contains(QString::fromUtf8(line))) << line;
    FirmaPageFactories().Unregister(QStringLiteral("TfmLFirmaZakladni"));
}

// One page class frees the group and the child that share it, while a sibling with a page of its
// own stays in brackets.
TEST(FirmaPages, ARegisteredPageMakesItsNodesAvailable)
{
    FirmaPageFactories().Register(QStringLiteral("TfmMFirmaZprMz"), [] { return FormPtr<TfmFirmaAbsPage>(); });
    // The lines are taken while the factory is registered, since availability is settled when the
    // tree is built. Unregistering before the checks leaves the registry as it was even if one
    // fails.
    const QStringList lines = TreeLines("P");
    FirmaPageFactories().Unregister(QStringLiteral("TfmMFirmaZprMz"));
    EXPECT_TRUE(lines.contains(QStringLiteral("Personalistika a mzdy")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  Zpracování mezd")));
    EXPECT_TRUE(lines.contains(QStringLiteral("  [Účtování mezd zaměstnancům]")));
}
