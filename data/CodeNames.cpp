/*
 * Turns stored document, movement and order codes into the Czech texts shown for them. Most
 * functions pass one of the constant tables to Find, together with the text to give for a code the
 * table lacks; movements, order captions and the finished mark are decided by conditions instead.
 * Nothing here reads data or keeps state, so a further code in a table needs only a new row.
 */
#include "data/CodeNames.h"

namespace {

struct CodeName
{
    // Codes are compared as Latin-1, so they must stay plain ASCII; the texts are read as UTF-8
    // for their diacritics.
    const char *code;
    const char *text;
};

// Compares row by row and returns the first match, with N taken from the array itself, so rows can
// be added without a length to update. An empty or unknown code, or one in the wrong case, gives
// the other text: GetAgendaSText("vf") returns "Neurčeno".
template <size_t N>
QString Find(const CodeName (&table)[N], const QString &code, const char *other)
{
    for (const CodeName &entry : table)
        if (code == QLatin1String(entry.code))
            return QString::fromUtf8(entry.text);
    return QString::fromUtf8(other);
}

QString Padded(const char *text)
{
    return QLatin1Char(' ') + QString::fromUtf8(text) + QLatin1Char(' ');
}

const CodeName Agendas[] = {
    {"PF", "Přijaté faktury"},
    {"VF", "Vydané faktury"},
    {"SO", "Skladové operace"},
    {"O", "Objednávky"},
};

const CodeName SklDoklady[] = {
    {"N", "Skladová příjemka"},
    {"R", "Skladová výdejka"},
    {"I", "Inventura"},
    {"S", "Skladový převod"},
};

const CodeName TypyPolozek[] = {
    {"Z", "Zboží"}, {"V", "Výrobek"}, {"M", "Materiál"}, {"P", "Polotovar"},
    {"O", "Obal"},  {"L", "Služba"},  {"S", "Sestava"},
};

const CodeName StavyObjednavek[] = {{"V", "Vyřízená"}, {"C", "Částečně vyřízená"}};

const CodeName Uctovano[] = {{"A", "Ano"}, {"R", "Ručně"}, {"M", "Dříve"}};

const CodeName TypyDokladu[] = {
    {"F", " Faktura "},  {"P", " Proforma faktura "}, {"Z", " Zálohová faktura "}, {"J", " Celní deklarace (JCD) "},
    {"D", " Dobropis "},
};

const CodeName TypyPlneni[] = {{"P", "přijaté plnění"}, {"U", "uskutečněné plnění"}, {"V", "vrácená daň"}};

// The supplementary measure units of the Combined Nomenclature.
const CodeName IntrastatJednotky[] = {
    {"ASV", "% obsah"},
    {"CCT", "Nosnost v metrických tunách"},
    {"CEN", "Sto kusů"},
    {"CTM", "Počet karátů (200 miligramů)"},
    {"DHS", "Kilogram dihydrostreptomicinu"},
    {"DTN", "Sto kilogramů"},
    {"EUR", "Euro (používá se pro statistické účely)"},
    {"GFI", "Gram štěpných izotopů"},
    {"GRM", "Gram"},
    {"GRT", "Hrubá hmotnost"},
    {"GTO", "Celková tonáž"},
    {"HLT", "Hektolitr"},
    {"HMT", "Sto metrů"},
    {"KCC", "Kilogram cholin chloridu"},
    {"KCL", "Tuna chloridu draselného"},
    {"KGM", "Kilogram"},
    {"KHO", "Kilogram peroxidu vodíku"},
    {"KLT", "Kilolitr (1000 litrů)"},
    {"KMA", "Kilogram methylaminu"},
    {"KNE", "Hmotnost pevného podílu v kilogramech"},
    {"KNI", "Kilogram dusíku"},
    {"KNS", "Kilogram jmenovité substance"},
    {"KPH", "Kilogram hydroxidu potaše a leptavého potaše"},
    {"KPO", "Kilogram oxidu potaše"},
    {"KPP", "Kilogram anhydridu a pentoxidu fosforu"},
    {"KSD", "Kilogram 90% suché substance"},
    {"KSH", "Kilogram hydroxidu sody a leptavé sody"},
    {"KUR", "Kilogram uranu"},
    {"LPA", "Litr čistého alkoholu"},
    {"LTR", "Litr"},
    {"MIL", "Tisíc kusů"},
    {"MPR", "Tisíc párů (používá se pro statistické účely)"},
    {"MQM", "Tisíc krychlových metrů"},
    {"MTK", "Čtvereční metr"},
    {"MTQ", "Krychlový metr"},
    {"MTR", "Metr"},
    {"NEL", "Počet článků"},
    {"NPR", "Počet párů"},
    {"PCE", "Počet kusů"},
    {"TJO", "Terajoule"},
    {"TNE", "Tuna"},
    {"ZZZ", "Bez doplňkové jednotky"},
};

} // namespace

QString GetAgendaSText(const QString &agenda)
{
    return Find(Agendas, agenda, "Neurčeno");
}

QString GetPohybText(int smerToku, bool pocatecniStav, bool prevod)
{
    // The opening balance wins over a transfer, and a transfer over the plain direction: with both
    // marks set the text is "Počáteční stav". A direction of 0 counts as outgoing, like a negative
    // one.
    if (pocatecniStav)
        return QStringLiteral("Počáteční stav");
    if (prevod)
        return smerToku > 0 ? QStringLiteral("Převod mezi sklady příjem") : QStringLiteral("Převod mezi sklady výdej");
    return smerToku > 0 ? QStringLiteral("Příjem na sklad") : QStringLiteral("Výdej ze skladu");
}

QString GetTypSklDokladuText(const QString &typDokladu)
{
    return Find(SklDoklady, typDokladu, "Neurčeno");
}

// Only the first character names the kind.
QString GetTypPolozkyText(const QString &typPolozky)
{
    // An empty code becomes a blank, which no row has, so it ends as "Neurčeno"; "ZX" is read as
    // "Z" and gives "Zboží".
    const QString first = typPolozky.isEmpty() ? QStringLiteral(" ") : typPolozky.left(1);
    return Find(TypyPolozek, first, "Neurčeno");
}

QString GetStavObjednavkyText(const QString &stav)
{
    return Find(StavyObjednavek, stav, "Nevyřízená");
}

void GetObjednavkaTexts(const QString &typDokladu, QString &partner, QString &caption)
{
    // Only "V" means an issued order; every other code, the empty one included, is worded as a
    // received one.
    const bool vystavena = typDokladu == QLatin1String("V");
    caption = Padded(vystavena ? "Vystavená objednávka" : "Přijatá objednávka");
    partner = Padded(vystavena ? "Dodavatel" : "Odběratel");
}

QString GetUctovanoText(const QString &uctovano)
{
    return Find(Uctovano, uctovano, "Ne");
}
QString GetTypDokladuText(const QString &typDokladu)
{
    // An unknown kind gives an empty text here, not a word such as "Neurčeno", so the caller may
    // get nothing to show.
    return Find(TypyDokladu, typDokladu, "");
}

QString GetUkoncenoText(bool ukonceno)
{
    return ukonceno ? QStringLiteral(" Ukončený doklad ") : QStringLiteral(" Rozpracovaný doklad ");
}

QString GetTypPlneniText(const QString &typPlneni)
{
    return Find(TypyPlneni, typPlneni, "");
}
QString GetIntrastatJednotkaText(const QString &code)
{
    return Find(IntrastatJednotky, code, "");
}
