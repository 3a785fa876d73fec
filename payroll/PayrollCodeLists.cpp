#include "payroll/PayrollCodeLists.h"

#include "ledger/FieldRoutines.h"

#include "platform/db/TDataSet.h"
#include "platform/db/TField.h"
#include "platform/db/TTable.h"

#include <utility>
#include <vector>

namespace {

using TCodeLines = std::vector<std::pair<QString, QString>>;

TCodeLines lines(std::initializer_list<std::pair<const char *, const char *>> items)
{
    TCodeLines result;
    for (const auto &[code, caption] : items)
        result.emplace_back(QString::fromUtf8(code), QString::fromUtf8(caption));
    return result;
}

const std::initializer_list<std::pair<const char *, const char *>> kPriplatky = {{"P", "Procentuální"},
                                                                                {"C", "Částkou (paušální)"}};
const std::initializer_list<std::pair<const char *, const char *>> kNahrady = {
    {"D", "Dovolená"}, {"P", "Proplacená dovolená"}, {"S", "Svátek"}, {"O", "Ostatní"}};
const std::initializer_list<std::pair<const char *, const char *>> kSlozky = {
    {"P", "Prémie"}, {"O", "Odměny"}, {"S", "Sankce"}};
const std::initializer_list<std::pair<const char *, const char *>> kNeodpr = {
    {"N", "Nemoc"},
    {"U", "Pracovní úraz"},
    {"O", "OČR"},
    {"M", "Mateřská"},
    {"P", "Peněžítá pomoc v mateřství"},
    {"V", "Vyrovnávací příspěvek v těh. a mat."},
    {"E", "Neplacené volno"},
    {"R", "Neomluvená nepřítomnost"},
    {"C", "Vojenské cvičení"},
    {"D", "Ostatní"}};
const std::initializer_list<std::pair<const char *, const char *>> kMesicniNezdC = {
    {"Z", "Základní sleva na poplatníka"},
    {"D", "Vyživované dítě"},
    {"N", "Odpočet na manželku/manžela"},
    {"C", "Částečná invalidita"},
    {"P", "Plná invalidita"},
    {"T", "Držitel průkazu ZTP-P"},
    {"S", "Sleva na studenta"},
    {"V", "Ostatní měsíční sleva"},
    {"U", "Úroky z úvěru (odpočet)"},
    {"M", "Ostatní měsíční odpočet"}};
const std::initializer_list<std::pair<const char *, const char *>> kRocniNezdC = {
    {"E", "Příspěvky na penzijní připojištění (odpočet)"},
    {"I", "Pojistné na soukromé životní pojištění (odpočet)"},
    {"O", "Členské příspěvky člena odborové organizace"},
    {"A", "Dary (odpočet)"},
    {"L", "Ostatní roční sleva"},
    {"R", "Ostatní roční odpočet"}};
const std::initializer_list<std::pair<const char *, const char *>> kPojistne = {
    {"0", "Pojistné se neodvádí"},
    {"P", "Procentní sazbou z vyměřovacího základu"},
    {"M", "Z vyměřovacího základu, nejméně z minimální mzdy"},
    {"D", "Z částky přesahující základ pro důchodce minimální mzdy"},
    {"R", "Pojistné zadáte ručně"}};

// The health-insurance change codes of an employee card, in the order the registration form lists them.
const std::initializer_list<std::pair<const char *, const char *>> kZPKodyZmeny = {
    {"  ", "PŘIHLÁŠENÍ SE K PLATBĚ POJISTNÉHO ZA ZAMĚSTNANCE, ODHLÁŠENÍ SE OD PLATBY POJISTNÉHO ZA ZAMĚSTNANCE:"},
    {"P", "Nástup do zaměstnání zaměstnance s trvalým pobytem na území ČR nebo s dlouhodobým pobytem, který má již "
          "přiděleno číslo pojištěnce ZP ČR (číslo pojištěnce je uvedeno na průkazu pojištěnce ZP). Použije se v "
          "těchto případech:"},
    {"P", "vznik účasti na nemocenském pojištění"},
    {"P", "přestup od jiné zdravotní pojišťovny k ZP"},
    {"P", "nástup do zaměstnání po návratu z vojenské základní služby."},
    {"C", "První přihlášení zaměstnance,který nemá trvalý pobyt na území ČR (např. cizinec s dlouhodobým pobytem)"},
    {"O", "Ukončení zaměstnání. Použije se v těchto případech:"},
    {"O", "zánik účasti na nemocenském pojištění"},
    {"O", "přestup od ZP k jiné zdravotní pojišťovně"},
    {"O", "odchod na základní vojenskou službu."},
    {"  ", "SKUTEČNOSTI ROZHODNÉ PRO PLATBU POJISTNÉHO STÁTEM:"},
    {"M", "nástup zaměstnankyně na mateřskou dovolenou nebo další mateřskou dovolenou"},
    {"M", "začátek nepřítomnosti muže v práci,  po kterou se mu poskytuje peněžitá pomoc podle předpisů o "
          "nemocenském pojištění,"},
    {"M", "začátek pobírání rodičovského příspěvku;"},
    {"U", "ukončení mateřské nebo další mateřské dovolené"},
    {"U", "ukončení nepřítomnosti muže v práci, po kterou se mu poskytuje peněžitá pomoc podle předpisů o "
          "nemocenském pojištění"},
    {"U", "ukončení pobírání rodičovského příspěvku"},
    {"D", "odchod do důchodu (starobního, plného invalidního, částečného invalidního, vdovského, vdoveckého)"},
    {"D", "nástup důchodce do zaměstnání (vždy společně s kódem \"P\")"},
    {"H", "odejmutí důchodu"},
    {"G", "nástup nezaopatřeného dítěte, tj. studenta střední (i učně)  nebo vysoké školy do zaměstnání (na "
          "brigádu,do pracovního poměru atd.) v průběhu studia (vždy společně s kódem \"P\")"},
    {"G", "přiznání nezaopatřenosti dítěte v průběhu zaměstnání, počátek studia na střední nebo vysoké škole atd."},
    {"F", "ukončení nezaopatřenosti dítěte"},
    {"L", "začátek nároku na zařazení do kategorie \"L\" - osoba bez příjmu ze zaměstnání nebo samostatné "
          "výdělečné činnosti, pečující osobně, celodenně a řádně alespoň o 1 dítě do 7 let věku nebo nejméně o 2 "
          "děti do 15 let věku"},
    {"T", "ztráta nároku na zařazení do kategorie \"L\""},
    {"N", "výplata dávek nemocenského pojištění po ukončení zaměstnání bývalému zaměstnanci s trvalým pobytem na "
          "území ČR"},
    {"K", "ukončení výplaty dávek nemocenského pojištění u zaměstnance, kterému byly dávky  vypláceny po ukončení "
          "zaměstnání"},
    {"V", "nástup na vojenské cvičení nebo civilní vojenskou službu"},
    {"W", "ukončení vojenského cvičení nebo civilní vojenské služby"},
    {"R", "den ukončení základní vojenské služby"},
    {"  ", "OPRAVY:"},
    {"X", "oprava v položce číslo pojištěnce ZP:zaměstnavatel uvede na jednom řádku zaměstnance s kódem \"X\" a "
          "chybným číslem pojištěnce,na dalším řádku s kódem \"P\" a opraveným číslem pojištěnce ZP ... "},
    {"Y", "oprava v položce datum přihlášení"},
    {"Z", "oprava v položce datum odhlášení"}};

bool is(const QString &a, const char *b)
{
    return a.compare(QLatin1String(b), Qt::CaseInsensitive) == 0;
}

// The component types a kind of component offers.
TCodeLines typesOfKind(const QString &druh)
{
    if (druh == u"P")
        return lines(kPriplatky);
    if (druh == u"N")
        return lines(kNahrady);
    if (druh == u"S")
        return lines(kSlozky);
    if (druh == u"A")
        return lines(kNeodpr);
    return {{QString(), QStringLiteral("Neurčeno")}};
}

TCodeLines codeLinesOf(const TField &field)
{
    const auto *table = dynamic_cast<const TTable *>(field.DataSet());
    if (!table)
        return {};
    QString name = table->TableName();
    name = name.left(name.indexOf(QLatin1Char('.')) < 0 ? name.size() : name.indexOf(QLatin1Char('.')));
    const QString f = field.FieldName();
    if (is(name, "MPARUCT") && (is(f, "ZpAUMD") || is(f, "ZpAUD")))
        return lines({{"N", "Nedoplňovat AU"},
                      {"A", "Dosadit AU pracovníka"},
                      {"P", "Dosadit AU zdravotní pojišťovny"},
                      {"AP", "Dosadit AU pracovníka nebo AU zdravotní pojišťovny"},
                      {"PA", "Dosadit AU zdravotní pojišťovny nebo AU pracovníka"}});
    if ((is(name, "MSKLADBY") || is(name, "MOPSLOZ")) && is(f, "DruhSkladby"))
        return lines({{"P", "Příplatek"},
                      {"N", "Náhrada"},
                      {"S", "Mzdová složka"},
                      {"D", "Dávka"},
                      {"A", "Nepřítomnost (absence)"}});
    if ((is(name, "MSKLADBY") || is(name, "MOPSLOZ")) && is(f, "TypSkladby")) {
        const TField *druh = field.DataSet()->FindField(QStringLiteral("DruhSkladby"));
        return typesOfKind(druh ? druh->AsString() : QString());
    }
    if (is(f, "TypSkladby")) {
        if (is(name, "MPRIPL"))
            return lines(kPriplatky);
        if (is(name, "MNAHR"))
            return lines(kNahrady);
        if (is(name, "MSLOZKY"))
            return lines(kSlozky);
        if (is(name, "MNEODPR"))
            return lines(kNeodpr);
        return {};
    }
    if (is(name, "MODVODY") && (is(f, "ZdrPoj") || is(f, "SocPoj")))
        return lines(kPojistne);
    if (is(name, "MODVODY") && is(f, "Nem"))
        return lines({{"A", "Vždy účastný na nemocenském pojištění"},
                      {"N", "Není nikdy účastný na nemocenském pojištění"},
                      {"P", "Je účastný na nemocenském pojištění pouze při dosaženém příjmu"}});
    if (is(name, "MPOJIST") && is(f, "KodZP")) {
        TCodeLines insurers;
        for (const QString &line : ZdravotniPojistovny())
            insurers.emplace_back(line.left(3), line.mid(3));
        return insurers;
    }
    if (is(name, "MZAMEST") && is(f, "PracPravVztah"))
        return lines({{"P", "Pracovní poměr"}, {"M", "Mimopracovní poměr"}});
    if (is(name, "MZAMEST") && is(f, "DuchodDruh"))
        return lines({{"0", "Nepobírá"},
                      {"1", "Starobní"},
                      {"2", "Invalidní plný"},
                      {"A", "Cizí charakteru starobního"},
                      {"B", "Cizí charakteru invalidního plného"}});
    if (is(name, "MZAMEST") && is(f, "ZPKodZmeny"))
        return lines(kZPKodyZmeny);
    if (is(name, "MOPNEZDC") && is(f, "Typ")) {
        TCodeLines all = lines(kMesicniNezdC);
        for (auto &line : lines(kRocniNezdC))
            all.push_back(std::move(line));
        return all;
    }
    if (is(name, "MNEZDC") && is(f, "Typ"))
        return lines(kMesicniNezdC);
    if (is(name, "MMZDY") && is(f, "TypDan"))
        return lines({{"Z", "Záloha na daň"}, {"S", "Srážková daň"}});
    return {};
}

} // namespace

bool GetPayrollCodeList(const TField &field, QStringList &list, int &index)
{
    list.clear();
    index = -1;
    const int width = field.Size();
    for (const auto &[code, caption] : codeLinesOf(field))
        list << code.leftJustified(width) + QStringLiteral(" ... ") + caption;
    const QString current = field.AsString().leftJustified(width);
    for (int i = 0; i < list.size(); ++i)
        if (list[i].startsWith(current)) {
            index = i;
            break;
        }
    return !list.isEmpty();
}
