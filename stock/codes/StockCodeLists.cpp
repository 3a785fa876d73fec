/*
 * Turns a coded field into the lines of its code list. FillStockCodeList picks a table of code and
 * text pairs by the field's name, in some cases also by the table the field belongs to, and TLines
 * writes each pair as a padded line. The VAT rates and the additional customs codes are looked up
 * instead, by today's date and by the goods code in the same row. The finished lines are then
 * searched for the field's current value, so lines and value must be padded to the same width.
 * ZpusobUhradyText reads one of the same tables directly.
 */
#include "stock/codes/StockCodeLists.h"

#include "stock/codes/IntraDoplnkoveKody.h"

#include "data/LegalLookups.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "platform/db/TTable.h"

#include <QDate>

namespace {

struct TStockCode
{
    // Both members point to string literals, so the tables own nothing. The texts are UTF-8 and
    // must go through QString::fromUtf8, while the codes are plain ASCII.
    const char *Code;
    const char *Text;
};

using TStockCodes = std::initializer_list<TStockCode>;

// The order here is the order of the lines. An initializer_list at namespace scope keeps its array
// for the whole run, so the tables can be chosen and passed on by reference.
const TStockCodes kZpusobUhrady{{"H", "Hotově"},
                                {"B", "Bankovním převodem"},
                                {"P", "Poštovní poukázkou"},
                                {"D", "Dobírkou"},
                                {"Z", "Vzájemným zápočtem"},
                                {"O", "Zálohou"},
                                {"K", "Kartou"},
                                {"J", "Jinak"},
                                {"N", "Neurčeno"}};
const TStockCodes kZpusobUctovani{{"A", "Automaticky"}, {"N", "Neúčtovat"}, {"P", "Později"}, {"?", "Nevím"}};
// The spaces around the texts become part of the line: in a field of size 1, F gives "F ...
// Faktura ", with two spaces after the dots.
const TStockCodes kTypFaktury{{"F", " Faktura "},
                              {"P", " Proforma faktura "},
                              {"Z", " Zálohová faktura "},
                              {"D", " Dobropis "},
                              {"J", " Celní deklarace (JCD) "}};
// A stock operation is of the kind of its series; an invoice type would make it one of no kind.
const TStockCodes kDruhSkladoveOperace{
    {"N", "Skladová příjemka"}, {"R", "Skladová výdejka"}, {"S", "Skladový převod"}, {"I", "Inventura"}};
// This table and the next share the codes T, E and M, so the code alone does not tell a purchase
// from a sale; the field's table decides.
const TStockCodes kPlneniPrijate{{"T", "Nákup tuzemsko"}, {"E", "Pořízení z EU"}, {"M", "Dovoz mimo EU"}};
const TStockCodes kPlneniVydane{{"T", "Prodej tuzemsko"}, {"E", "Dodání do EU"}, {"M", "Vývoz mimo EU"}};
const TStockCodes kTypPolozky{{"Z", "Zboží"},  {"V", "Výrobek"}, {"M", "Materiál"}, {"P", "Polotovar"},
                              {"O", "Obal"},   {"L", "Služba"},  {"S", "Sestava"},  {"N", "Neurčeno"}};
const TStockCodes kStavObjednavky{{"N", "Nevyřízená"}, {"V", "Vyřízená"}, {"C", "Částečně vyřízená"}};
const TStockCodes kZemeEU{
    {"AT", "Rakousko"},   {"BE", "Belgie"},    {"CY", "Kypr"},        {"DE", "Německo"},
    {"DK", "Dánsko"},     {"EE", "Estonsko"},  {"ES", "Španělsko"},   {"FI", "Finsko"},
    {"FR", "Francie (a Monako)"}, {"GB", "Spojené království"}, {"GR", "Řecko"}, {"HU", "Maďarsko"},
    {"IE", "Irsko"},      {"IT", "Itálie"},    {"LT", "Litva"},       {"LU", "Lucembursko"},
    {"LV", "Lotyšsko"},   {"MT", "Malta"},     {"NL", "Nizozemí"},    {"PL", "Polsko"},
    {"PT", "Portugalsko"}, {"SE", "Švédsko"},  {"SI", "Slovinsko"},   {"SK", "Slovensko"}};
const TStockCodes kKraje{{"10", "Hl. město Praha"},      {"20", "Středočeský kraj"},     {"31", "Jihočeský kraj"},
                         {"32", "Plzeňský kraj"},        {"41", "Karlovarský kraj"},     {"42", "Ústecký kraj"},
                         {"51", "Liberecký kraj"},       {"52", "Královéhradecký kraj"}, {"53", "Pardubický kraj"},
                         {"61", "Vysočina"},             {"62", "Jihomoravský kraj"},    {"71", "Olomoucký kraj"},
                         {"72", "Zlínský kraj"},         {"80", "Moravskoslezský kraj"}, {"99", "Neznámý nebo mimo ČR"}};
const TStockCodes kTransakce{
    {"1", "Transakce zahrnuje skutečné nebo zamyšlené převody vlastnictví za protiplnění (finanční nebo jiné) - "
          "kromě obchodních operací ozn. kódy 2, 7 a 8"},
    {"2", "Vrázení zboží z původní transakce označené kódem 1, náhrada zboží zdarma, bezplatná výměna zboží"},
    {"3", "Transakce, které nejsou přechodné povahy (nejedná se o dočasné přijetí zboží nebo odeslání), zahrnující "
          "převod vlastnictví zboží bez finančního nebo jiného protiplnění (bezúplatné přijetí s převodem vlastnických "
          "práv)"},
    {"4", "Transakce, kromě těch, které se označují kódem 7, jejichž účelem je zpracování na základě smluvního "
          "vztahu (přijetí nebo odeslání zboží k provedení zprac. operací dle smlouvy o aktivním nebo pasivním "
          "zušlechtění), při kterých zprac. oper. není oprava (placené i neplacené) nebo údržba zboží"},
    {"5", "Transakce prováděné po zpracování podle smlouvy, kterým nebyla oprava nebo údržba zboží ani operace "
          "označená kódem 7 (přijetí zboží po jeho pasivním zušlechtění nebo odeslání po jeho aktivním zušlechtění, "
          "při kterém zpracovatelskou operací nebyla oprava nebo údržba)"},
    {"6", "Transakce pro národní účely. V ČR se tento kód transakce do výkazu pro Intrastat o odeslaném zboží "
          "neuvádí."},
    {"7", "Transakce podle společných obranných projektů nebo jiných společných mezivládních výrobních programů "
          "(např. Airbus). V ČR se tento kód transakce do výkazu pro Intrastat o odeslaném zboží neuvádí"},
    {"8", "Dodávka stavebních materiálů a zařízení pro práce, které jsou součástí obecné stavební nebo inženýrské "
          "smlouvy (všeobecné dodavatelské smlouvy)"},
    {"9", "Ostatní obchodní operace (transakce)"}};
const TStockCodes kDodaciPodminky{{"CPT", "Přeprava placena do"},
                                  {"CIP", "Přeprava a pojištění placeny do"},
                                  {"CFR", "Náklady a přepravné placeny"},
                                  {"CIF", "Náklady, pojištění a přepravné"},
                                  {"DAF", "S dodáním na hranici"},
                                  {"DEQ", "S dodáním z nábřeží"},
                                  {"DES", "S dodáním z lodi"},
                                  {"DDU", "S dodáním, clo neplaceno"},
                                  {"DDP", "S dodáním, clo placeno"},
                                  {"EXW", "Ze závodu"},
                                  {"FAS", "Vyplaceně k boku lodi"},
                                  {"FOB", "Vyplaceně loď"},
                                  {"FCA", "Vyplaceně dopravci"},
                                  {"XXX", "Jiná dodací podmínka"}};
const TStockCodes kDruhDopravy{{"2", "Železniční doprava (včetně kamionů na nákladním vagónu)"},
                               {"3", "Silniční doprava"},
                               {"4", "Letecká doprava"},
                               {"5", "Poštovní zásilky"},
                               {"7", "Zabudovaná dopravní zařízení (potrubí a vedení)"},
                               {"8", "Vnitrozemská říční doprava"},
                               {"9", "Vlastní pohon"}};
const TStockCodes kZvlastniPohyb{
    {"MZ", "Malé zásilky se zbožím uvedeným pod kódem 99 50 00 00"},
    {"ZI", "Průmyslové celky (investiční celky), Pokud je ČSÚ povoleno zjednodušené zařazování"},
    {"ZR", "Rozložené zásilky (zboží v rozebraném stavu)"},
    {"ZL", "Letadla (převod vlastnictví)"},
    {"ZP", "Lodě (převod vlastnictví)"},
    {"ZT", "Zařízení na moři"},
    {"ZM", "Odeslání mořských produktů"},
    {"ZK", "Odeslání kosmické lodi"},
    {"ZO", "Odpady (s opačným směrem úhrady)"}};

// Appends to the caller's list through a reference and must not outlive it.
class TLines
{
public:
    TLines(QStringList &list, int size)
        : m_list(list)
        , m_size(size)
    {}
    void add(const QString &code, const QString &text)
    {
        // leftJustified pads but does not cut: in a field of size 3 the code 2 is followed by two
        // spaces before the separator, while a code longer than the size stays whole.
        m_list << code.leftJustified(m_size, QLatin1Char(' ')) + QStringLiteral(" ... ") + text;
    }
    void add(const TStockCodes &codes)
    {
        for (const TStockCode &code : codes)
            add(QString::fromUtf8(code.Code), QString::fromUtf8(code.Text));
    }

private:
    QStringList &m_list;
    int m_size;
};

bool isTable(const TField &field, const char *tableName)
{
    // The cast gives null for a field with no dataset or with one that is not a TTable, and the
    // answer is then no.
    const auto *table = dynamic_cast<const TTable *>(field.DataSet());
    // The table name is expected with its .DB ending, in any letter case: SPFH matches spfh.db.
    return table &&
           table->TableName().compare(QLatin1String(tableName) + QLatin1String(".DB"), Qt::CaseInsensitive) == 0;
}

// A goods code read from the field's own row.
QString rowValue(const TField &field, const char *name)
{
    // No dataset or no such field gives an empty text, which matches no goods code, so the list
    // stays empty.
    const TField *other = field.DataSet() ? field.DataSet()->FindField(QLatin1String(name)) : nullptr;
    return other ? other->AsString() : QString();
}

} // namespace

bool FillStockCodeList(const TField &field, QStringList &list, int &index)
{
    // The VAT abbreviations valid today; without a row the three lines still come, with empty codes.
    TDphKDatu dph;
    FindDphKDatu(QDate::currentDate(), dph);
    const int size = field.Size();
    list.clear();
    index = -1;
    TLines lines(list, size);
    const QString name = field.FieldName();
    // The comparison is case-sensitive, so a field name must be spelt exactly as in the branches
    // below.
    const auto is = [&name](const char *candidate) { return name == QLatin1String(candidate); };
    if (is("ZpusobUhrady"))
        lines.add(kZpusobUhrady);
    else if (is("ZpusobUctovani"))
        lines.add(kZpusobUctovani);
    else if (is("TypDokladu"))
        lines.add(isTable(field, "SKLOPERH") ? kDruhSkladoveOperace : kTypFaktury);
    else if (is("TypPlneni")) {
        // A field of this name in any other table adds nothing, and the function ends with an
        // empty list and false.
        if (isTable(field, "SPFH"))
            lines.add(kPlneniPrijate);
        else if (isTable(field, "SVFH"))
            lines.add(kPlneniVydane);
    } else if (is("TypPolozky"))
        lines.add(kTypPolozky);
    else if (is("Stav"))
        lines.add(kStavObjednavky);
    else if (is("SazbaDPH") || is("ESazbaDPHn") || is("ESazbaDPHp")) {
        // Three fields share these lines. Their codes come from dph, so unlike those of the fixed
        // tables they can change with the date.
        lines.add(dph.ZkrDPHz, QStringLiteral("Základní sazba"));
        lines.add(dph.ZkrDPHs, QStringLiteral("Snížená sazba"));
        lines.add(dph.ZkrDPH0, QStringLiteral("Osvobozené plnění"));
    } else if (is("ZemeOdPrij") || is("ZemePuvodu"))
        lines.add(kZemeEU);
    else if (is("KrajOdPrij"))
        lines.add(kKraje);
    else if (is("Transakce"))
        lines.add(kTransakce);
    else if (is("DodPodminky"))
        lines.add(kDodaciPodminky);
    else if (is("DruhDopravy"))
        lines.add(kDruhDopravy);
    else if (is("ZvlPohyb"))
        lines.add(kZvlastniPohyb);
    else if (is("StatZnak") || is("IntraStatZnak")) {
        // The two fields take the goods code from different columns of the same row. With 27101141
        // in KodPol, StatZnak is offered the codes 10 and 20; a goods code that has no additional
        // codes gives no lines and false.
        for (const auto &[code, text] : IntraDoplnkoveKody(rowValue(field, is("StatZnak") ? "KodPol" : "IntraKod")))
            lines.add(code, text);
    }
    // Padding lets a short value match its own code only: in ZvlPohyb with size 2, Z becomes "Z "
    // and does not begin the line of ZI, as the bare letter would. For Transakce with size 1, the
    // value 3 begins the third line and index becomes 2.
    const QString current = field.AsString().leftJustified(size, QLatin1Char(' '));
    // An empty text (a number's field has no size) begins every line and picks none.
    for (int i = 0; !current.isEmpty() && i < list.size(); ++i)
        if (list[i].startsWith(current)) {
            // The first match wins, so of two lines with the same code the earlier is chosen.
            index = i;
            break;
        }
    // True as soon as there are lines, whether or not the current value was among them; index
    // alone tells that.
    return !list.isEmpty();
}

// The comparison is exact, with no padding or trimming, so a code with trailing spaces falls
// through to the last return. N gives the same text by way of the table.
QString ZpusobUhradyText(const QString &code)
{
    for (const TStockCode &c : kZpusobUhrady)
        if (code == QLatin1String(c.Code))
            return QString::fromUtf8(c.Text);
    return QStringLiteral("Neurčeno");
}
