/*
 * Looks up the additional codes of one goods code in a fixed table built into the program. The
 * function walks the whole table once and copies out the matching rows, so their order in the
 * result is their order in the table. A row without a description gets a label made from its two
 * codes, so the second member of a pair is never empty.
 */
#include "stock/codes/IntraDoplnkoveKody.h"

namespace {

// One pairing of codes; a goods code with several additional codes takes several rows.
struct TDoplnkovyKod
{
    // Eight digits without spaces; the look-up compares the whole text.
    const char *KodZbozi;
    // Unique only within its goods code: 10 appears under many of them.
    const char *Kod;
    // Only the descriptions we have verified are carried; the rest show a plain label rather than a
    // guessed wording of a customs text.
    const char *Text;
};

// The rows of one goods code must stand in the order they are to be offered. The groups themselves
// may come in any order, as 27101141 after 27101190 does, since the search does not rely on
// sorting.
const TDoplnkovyKod kKody[] = {
    {"27101121", "10", "Benzin speciální - lakový jako komponenta pro výrobu motorových benzínů"},
    {"27101121", "20", "Benzin speciální - lakový jako komponenta pro výrobu motorové nafty"},
    {"27101121", "90", "Benzin speciální - lakový pro jiné použití než jako komponenta pro výrobu motorových paliv"},
    {"27101125", "10", nullptr},
    {"27101125", "20", nullptr},
    {"27101125", "90", nullptr},
    {"27101190", "10", nullptr},
    {"27101190", "20", nullptr},
    {"27101190", "90", nullptr},
    {"27101141", "10", nullptr},
    {"27101141", "20", nullptr},
    {"27101929", "10", nullptr},
    {"27101929", "20", nullptr},
    {"27101929", "91", nullptr},
    {"27101929", "99", nullptr},
    {"27101941", "30", nullptr},
    {"27101941", "51", nullptr},
    {"27101941", "91", nullptr},
    {"27101941", "99", nullptr},
    {"27101945", "30", nullptr},
    {"27101945", "51", nullptr},
    {"27101945", "91", nullptr},
    {"27101945", "99", nullptr},
    {"27101949", "30", nullptr},
    {"27101949", "51", nullptr},
    {"27101949", "91", nullptr},
    {"27101949", "99", nullptr},
    {"27101961", "10", nullptr},
    {"27101961", "90", nullptr},
    {"27101963", "10", nullptr},
    {"27101963", "90", nullptr},
    {"27101965", "10", nullptr},
    {"27101965", "90", nullptr},
    {"27101969", "10", nullptr},
    {"27101969", "90", nullptr},
    {"27101981", "11", "Oleje motorové automobilové"},
    {"27101981", "12", "Oleje motorové letecké"},
    {"27101981", "20", "Oleje motorové ostatní, ne automobilové, letecké"},
    {"27101981", "30", "Oleje pro chladící kompresory"},
    {"27101981", "40", "Oleje pro plynové a vzduchové kompresory"},
    {"27101981", "50", "Oleje turbínové"},
    {"27101981", "90", "Oleje kompresorové a turbínové, ostatní"},
    {"27101983", "10", nullptr},
    {"27101983", "20", nullptr},
    {"27101985", "10", nullptr},
    {"27101985", "20", nullptr},
    {"27101987", "11", nullptr},
    {"27101987", "12", nullptr},
    {"27101987", "20", nullptr},
    {"27101987", "90", nullptr},
    {"27101991", "10", nullptr},
    {"27101991", "20", nullptr},
    {"27101991", "30", nullptr},
    {"27101993", "10", nullptr},
    {"27101993", "20", nullptr},
    {"27101999", "10", nullptr},
    {"27101999", "20", nullptr},
    {"27101999", "30", nullptr},
    {"27101999", "41", nullptr},
    {"27101999", "42", nullptr},
    {"27101999", "50", nullptr},
    {"27101999", "60", nullptr},
    {"27101999", "70", nullptr},
    {"27101999", "90", nullptr},
    {"27132000", "10", nullptr},
    {"27132000", "20", nullptr},
    {"27132000", "30", nullptr},
    {"27132000", "40", nullptr},
    {"27132000", "90", nullptr},
    {"27150000", "10", nullptr},
    {"27150000", "20", nullptr},
    {"27150000", "90", nullptr},
    {"29091900", "30", nullptr},
    {"29091900", "40", nullptr},
    {"29091900", "90", nullptr},
    {"38249099", "70", nullptr},
    {"38249099", "80", nullptr},
    {"38249099", "90", nullptr},
    {"34031991", "10", nullptr},
    {"34031991", "20", nullptr},
    {"34031991", "90", nullptr},
    {"34039910", "10", nullptr},
    {"34039910", "20", nullptr},
    {"34039910", "90", nullptr},
};

} // namespace

// The goods code must match in full: 2710 finds nothing, and an unknown or empty code gives an
// empty vector, not an error. For 27101981 the result is seven pairs, 11 to 90, with their own
// texts; for 27101125 it is three, the first labelled "Doplňkový kód 10 ke kódu zboží 27101125".
std::vector<std::pair<QString, QString>> IntraDoplnkoveKody(const QString &kodZbozi)
{
    std::vector<std::pair<QString, QString>> kody;
    for (const TDoplnkovyKod &kod : kKody)
        if (kodZbozi == QLatin1String(kod.KodZbozi))
            kody.emplace_back(QString::fromLatin1(kod.Kod),
                              kod.Text ? QString::fromUtf8(kod.Text)
                                       : QStringLiteral("Doplňkový kód %1 ke kódu zboží %2")
                                             .arg(QLatin1String(kod.Kod), QLatin1String(kod.KodZbozi)));
    return kody;
}
