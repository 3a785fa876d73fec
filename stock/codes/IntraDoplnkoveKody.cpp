#include "stock/codes/IntraDoplnkoveKody.h"

namespace {

struct TDoplnkovyKod
{
    const char *KodZbozi;
    const char *Kod;
    const char *Text;
};

const TDoplnkovyKod kKody[] = {
    {"27101121", "10", "Benzin speciální - lakový jako komponenta pro výrobu motorových benzínů"},
    {"27101121", "20", "Benzin speciální - lakový jako komponenta pro výrobu motorové nafty"},
    {"27101121", "90", "Benzin speciální - lakový pro jiné použití než jako komponenta pro výrobu motorových paliv"},
    {"27101125", "10", "Ostatní speciální benziny jako komponenta pro výrobu motorových benzínů"},
    {"27101125", "20", "Ostatní speciální benziny jako komponenta pro výrobu motorové nafty"},
    {"27101125", "90", "Ostatní speciální benziny pro jiné použití než jako komponenta pro výrobu motorových paliv"},
    {"27101190", "10", "Ostatní lehké oleje jako komponenta pro výrobu motorových benzínů"},
    {"27101190", "20", "Ostatní lehké oleje jako komponenta pro výrobu motorové nafty"},
    {"27101190", "90", "Ostatní lehké oleje pro jiné použití než jako komponenta pro výrobu motorových paliv"},
    {"27101141", "10", "Motorový benzin bezolovnatý s oktanovým číslem nižším než 95 pro pohon motorů"},
    {"27101141", "20", "Motorový benzin bezolovnatý s oktanovým číslem nižším než 95 pro jiné použití"},
    {"27101929", "10", "Ostatní střední oleje jako komponenta pro výrobu motorové nafty"},
    {"27101929", "20", "Ostatní střední oleje jako komponenta pro výrobu motorových benzínů"},
    {"27101929", "91", "Ostatní střední oleje pro výrobu tepla"},
    {"27101929", "99", "Ostatní střední oleje pro jiné použití"},
    {"27101941", "30", "Plynový olej s obsahem síry nejvýše 0,05 % - motorová nafta"},
    {"27101941", "51", "Plynový olej s obsahem síry nejvýše 0,05 % - lehký topný olej"},
    {"27101941", "91", "Plynový olej s obsahem síry nejvýše 0,05 % jako komponenta pro výrobu motorových paliv"},
    {"27101941", "99", "Plynový olej s obsahem síry nejvýše 0,05 % pro jiné použití"},
    {"27101945", "30", "Plynový olej s obsahem síry vyšším než 0,05 % a nejvýše 0,2 % - motorová nafta"},
    {"27101945", "51", "Plynový olej s obsahem síry vyšším než 0,05 % a nejvýše 0,2 % - lehký topný olej"},
    {"27101945", "91",
     "Plynový olej s obsahem síry vyšším než 0,05 % a nejvýše 0,2 % jako komponenta pro výrobu motorových paliv"},
    {"27101945", "99", "Plynový olej s obsahem síry vyšším než 0,05 % a nejvýše 0,2 % pro jiné použití"},
    {"27101949", "30", "Plynový olej s obsahem síry vyšším než 0,2 % - motorová nafta"},
    {"27101949", "51", "Plynový olej s obsahem síry vyšším než 0,2 % - lehký topný olej"},
    {"27101949", "91", "Plynový olej s obsahem síry vyšším než 0,2 % jako komponenta pro výrobu motorových paliv"},
    {"27101949", "99", "Plynový olej s obsahem síry vyšším než 0,2 % pro jiné použití"},
    {"27101961", "10", "Topný olej s obsahem síry nejvýše 1 % pro výrobu tepla"},
    {"27101961", "90", "Topný olej s obsahem síry nejvýše 1 % pro jiné použití"},
    {"27101963", "10", "Topný olej s obsahem síry vyšším než 1 % a nejvýše 2 % pro výrobu tepla"},
    {"27101963", "90", "Topný olej s obsahem síry vyšším než 1 % a nejvýše 2 % pro jiné použití"},
    {"27101965", "10", "Topný olej s obsahem síry vyšším než 2 % a nejvýše 2,8 % pro výrobu tepla"},
    {"27101965", "90", "Topný olej s obsahem síry vyšším než 2 % a nejvýše 2,8 % pro jiné použití"},
    {"27101969", "10", "Topný olej s obsahem síry vyšším než 2,8 % pro výrobu tepla"},
    {"27101969", "90", "Topný olej s obsahem síry vyšším než 2,8 % pro jiné použití"},
    {"27101981", "11", "Oleje motorové automobilové"},
    {"27101981", "12", "Oleje motorové letecké"},
    {"27101981", "20", "Oleje motorové ostatní, ne automobilové, letecké"},
    {"27101981", "30", "Oleje pro chladící kompresory"},
    {"27101981", "40", "Oleje pro plynové a vzduchové kompresory"},
    {"27101981", "50", "Oleje turbínové"},
    {"27101981", "90", "Oleje kompresorové a turbínové, ostatní"},
    {"27101983", "10", "Oleje hydraulické pro automobily"},
    {"27101983", "20", "Oleje hydraulické ostatní"},
    {"27101985", "10", "Oleje bílé a tekutý parafín pro lékařské a kosmetické použití"},
    {"27101985", "20", "Oleje bílé a tekutý parafín pro jiné použití"},
    {"27101987", "11", "Oleje převodové automobilové"},
    {"27101987", "12", "Oleje převodové letecké"},
    {"27101987", "20", "Oleje převodové ostatní"},
    {"27101987", "90", "Oleje pro reduktory"},
    {"27101991", "10", "Kovoobráběcí směsi"},
    {"27101991", "20", "Oleje formovací"},
    {"27101991", "30", "Oleje antikorozní"},
    {"27101993", "10", "Oleje elektroizolační transformátorové"},
    {"27101993", "20", "Oleje elektroizolační ostatní"},
    {"27101999", "10", "Oleje pro textilní průmysl"},
    {"27101999", "20", "Oleje ložiskové"},
    {"27101999", "30", "Oleje strojní"},
    {"27101999", "41", "Oleje pro parní válce"},
    {"27101999", "42", "Oleje cylindrové ostatní"},
    {"27101999", "50", "Oleje tepelné"},
    {"27101999", "60", "Oleje kalicí"},
    {"27101999", "70", "Plastická maziva"},
    {"27101999", "90", "Ostatní mazací oleje a ostatní oleje"},
    {"27132000", "10", "Ropný asfalt silniční"},
    {"27132000", "20", "Ropný asfalt průmyslový"},
    {"27132000", "30", "Ropný asfalt oxidovaný"},
    {"27132000", "40", "Ropný asfalt modifikovaný"},
    {"27132000", "90", "Ropný asfalt ostatní"},
    {"27150000", "10", "Asfaltové emulze"},
    {"27150000", "20", "Asfaltové laky a nátěrové hmoty"},
    {"27150000", "90", "Ostatní živičné směsi"},
    {"29091900", "30", "Methyl-terc-butylether (MTBE) jako komponenta pro výrobu motorových paliv"},
    {"29091900", "40", "Ethyl-terc-butylether (ETBE) jako komponenta pro výrobu motorových paliv"},
    {"29091900", "90", "Ostatní acyklické ethery"},
    {"38249099", "70", "Methylestery mastných kyselin jako komponenta pro výrobu motorové nafty"},
    {"38249099", "80", "Methylestery mastných kyselin pro jiné použití"},
    {"38249099", "90", "Ostatní chemické výrobky a přípravky"},
    {"34031991", "10", "Mazací přípravky s obsahem ropných olejů - oleje motorové"},
    {"34031991", "20", "Mazací přípravky s obsahem ropných olejů - oleje převodové"},
    {"34031991", "90", "Mazací přípravky s obsahem ropných olejů - ostatní"},
    {"34039910", "10", "Mazací přípravky bez ropných olejů - oleje motorové"},
    {"34039910", "20", "Mazací přípravky bez ropných olejů - oleje převodové"},
    {"34039910", "90", "Mazací přípravky bez ropných olejů - ostatní"},
};

} // namespace

std::vector<std::pair<QString, QString>> IntraDoplnkoveKody(const QString &kodZbozi)
{
    std::vector<std::pair<QString, QString>> kody;
    for (const TDoplnkovyKod &kod : kKody)
        if (kodZbozi == QLatin1String(kod.KodZbozi))
            kody.emplace_back(QString::fromLatin1(kod.Kod), QString::fromUtf8(kod.Text));
    return kody;
}
