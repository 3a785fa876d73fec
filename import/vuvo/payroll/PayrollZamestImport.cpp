/*
 * Converts old employee cards into the new card table and the tables that hang on it: children,
 * former surnames, leave and yearly non-taxable parts. The Record callback of MZamestConverter
 * starts a row with the employee number, fills it from the address book, lets the old card's
 * fields override that, and inserts it once complete. The yearly tax rows go in just before the
 * card, the leave, children and surnames after it, all linked by Prac. Old layouts differ by
 * version, so most fields are optional and a missing one leaves its column out of the insert. This
 * import belongs before the recurring items, which read the cards and add monthly amounts to the
 * yearly rows written here.
 */
#include "import/vuvo/payroll/PayrollZamestImport.h"

#include "import/ImportRoutines.h"
#include "import/vuvo/LedgerCodeLists.h"
#include "import/vuvo/VuvoData.h"

#include "payroll/DataModM.h"
#include "payroll/calc/PayrollSums.h"

#include "ledger/DataModL.h"
#include "ledger/LedgerLookups.h"

#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "data/DataModLsys.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

#include <cmath>
#include <memory>

namespace {

// The tables of one employee and of the monthly wages, written anew by the employee file and the files
// after it.
std::vector<TFTable *> zamestImportEmptied(TdmM &dm)
{
    // taZa2OpNezdC is not in the list although the card converter writes to it, so rows it already
    // holds survive the Empty step.
    return {dm.taZamest,   dm.taZa2Deti,  dm.taZa2Prijm,  dm.taZa2OpSloz, dm.taZa2OpSr,
            dm.taZa2Dovol, dm.taMzdy,     dm.taMz2Srazky, dm.taMz2Davky,  dm.taMz2Neodpr,
            dm.taMz2Vykaz, dm.taMz2Pripl, dm.taMz2Nahr,   dm.taMz2Slozky};
}

// A child's birth date as the old card typed it ("dd.mm.rr", or with the century): a two-digit year is of
// this century unless that lies ahead. Anything else is no date.
QVariant childBirthDate(const QString &text)
{
    const QString t = text.trimmed();
    // The unfilled input mask is compared untrimmed, because trimming would remove its leading
    // blanks.
    if (t.isEmpty() || text == QStringLiteral("  .  .  "))
        return {};
    // The four-digit form is tried first. The caller passes eight characters, which is enough for
    // a full year in a date such as "5.3.2012".
    QDate date = QDate::fromString(t, QStringLiteral("d.M.yyyy"));
    if (!date.isValid()) {
        date = QDate::fromString(t, QStringLiteral("d.M.yy"));
        if (date.isValid()) {
            // Qt reads "yy" as a year of the 1900s. "5.3.12" is thus 1912 and becomes 2012;
            // "5.3.85" becomes 2085, lies ahead and goes back to 1985.
            date = date.addYears(100);
            if (date > QDate::currentDate())
                date = date.addYears(-100);
        }
    }
    return date.isValid() ? QVariant(date) : QVariant();
}

// Drops blanks and control characters at the end only. Leading blanks stay, unlike with trimmed().
QString rightTrimmed(const QString &text)
{
    qsizetype end = text.size();
    while (end > 0 && text.at(end - 1).unicode() <= 0x20)
        --end;
    return text.left(end);
}

// Name, or Name followed by 2, 3, … when the employee has a row of that name already; the name is cut so
// that the number fits the column.
QString uniqueEmployeeName(TDatabase &company, const QString &table, const QString &column, const QString &prac,
                           const QString &name, int size)
{
    // Counts the employee's rows with the candidate name. Rows must be inserted one by one between
    // calls, or two equal names in the same memo would both be found free.
    const QString sql = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Prac = ? AND %2 = ?").arg(table, column);
    QString candidate = name.left(size);
    for (int n = 2; company.SelectValue(sql, {prac, candidate}).toInt() > 0; ++n) {
        const QString suffix = QString::number(n);
        // Each try starts again from the full name, so suffixes do not pile up: "Jana", "Jana2",
        // "Jana3". With size 20, a name of 20 characters keeps 19 before "2" and 18 before "10".
        candidate = name.left(size - suffix.size()) + suffix;
    }
    return candidate;
}

// Ties a field of the old card to the type and name of the yearly row it produces. The texts are
// UTF-8 literals.
struct TNezdRule
{
    const char *field;
    const char *typ;
    const char *nazev;
    bool months; // the old value counts months of the monthly amount; else it is the yearly amount
};

// The names for types C, P, T and S must stay equal to those MDaneConverter uses, because it finds
// the row to complete by type and name. If one differed, the monthly amount would end up in a
// separate row.
const TNezdRule kNezdRules[] = {
    {"ManželMěs", "N", "Odpočet na manželku/manžela", true},
    {"VyžDítěMěs", "D", "Vyživované dítě", true},
    {"ČásInvDMěs", "C", "Částečná invalidita", true},
    {"InvDMěs", "P", "Plná invalidita", true},
    {"ZTP_PMěs", "T", "Držitel průkazu ZTP-P", true},
    {"StudentMěs", "S", "Sleva na studenta", true},
    {"JinéOdpRČ", "R", "Ostatní roční odpočet", false},
    {"HypoÚrokRČ", "R", "Ostatní roční odpočet", false},
    {"DaryRČ", "A", "Dary (odpočet)", false},
};

} // namespace

// Compares just the first five letters, so all endings of a word are covered: "Rozvedený" and
// "rozvedená" both give "rozve". An unknown word returns an empty string, which the caller
// reports.
QString MapRodinnyStav(const QString &word, const QString &rodnePrijmeni)
{
    QString head = word.left(5);
    for (QChar &c : head)
        if (c >= u'A' && c <= u'Z')
            c = QChar(c.unicode() + (u'a' - u'A'));
    // A birth surname on the card selects the feminine code for the divorced and the single; the
    // other states have one code each.
    const bool maiden = !rodnePrijmeni.trimmed().isEmpty();
    if (head == u"rozve")
        return maiden ? QStringLiteral("ra") : QStringLiteral("ry");
    if (head == u"svobo")
        return maiden ? QStringLiteral("sva") : QStringLiteral("svy");
    if (head == QStringLiteral("vdaná"))
        return QStringLiteral("vd");
    if (head == u"vdova")
        return QStringLiteral("vda");
    if (head == QStringLiteral("ženat"))
        return QStringLiteral("ze");
    return {};
}

// Splits at CR LF pairs; a lone line feed does not end a line, and empty lines are kept. tailToo
// decides about text after the last pair: "a\r\nb" gives "a" and "b" with it, and just "a"
// without.
QStringList OldMemoLines(const QString &text, bool tailToo)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype end = text.indexOf(QStringLiteral("\r\n")); end >= 0;
         end = text.indexOf(QStringLiteral("\r\n"), start)) {
        lines << text.mid(start, end - start);
        start = end + 2;
    }
    if (tailToo && start < text.size())
        lines << text.mid(start);
    return lines;
}

// Accepts a null pointer, so the result of a field lookup can be passed in directly. A missing,
// empty or unreadable date becomes an invalid variant. Date fields hold a day count whose fraction
// is the time, which floor removes: 36526.75 gives 1 January 2000. Fields of another kind are read
// as text.
QVariant OldPayrollDate(const TVuvoField *field)
{
    if (!field || !field->IsNotEmpty())
        return {};
    if (field->Kind() != TVuvoKind::D) {
        const QDate date = QDate::fromString(field->AsTrimString(), QStringLiteral("d.M.yyyy"));
        return date.isValid() ? QVariant(date) : QVariant();
    }
    // the zero value of the old field is the day before 1 January 0001
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(field->AsFloat())));
    // Qt has no year 0, so the day before 1 January 0001 is a valid date in year -1. The test on
    // the year is what turns it into an empty value.
    return date.isValid() && date.year() >= 1 ? QVariant(date) : QVariant();
}

// Builds the converter for the cards. Version selects field names and units, rok is the year given
// to the leave and the non-taxable parts, and protocol receives notes about what was not carried
// over. The callback refers to dm, company and protocol, so they must live as long as the
// converter.
TVuvoConverter MZamestConverter(TdmM &dm, TDatabase &company, int version, int rok, TImportProtocol &protocol)
{
    const QString zamest = GetSqlTableName(*dm.taZamest);
    const QString deti = GetSqlTableName(*dm.taZa2Deti);
    const QString prijm = GetSqlTableName(*dm.taZa2Prijm);
    const QString dovol = GetSqlTableName(*dm.taZa2Dovol);
    const QString opNezdC = GetSqlTableName(*dm.taZa2OpNezdC);
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import personálních karet");
    c.Required = {QStringLiteral("Číslo")};
    c.Empty = [&dm, &company] {
        // the non-taxable parts kept take keys after the highest one
        dm.CheckKeyGenerators();
        for (TFTable *table : zamestImportEmptied(dm))
            EmptyImportTable(company, GetSqlTableName(*table));
    };
    // The flag is shared through a pointer so that copies of the callback see the same value, and
    // so that the callback, whose captures are constant, can change it.
    auto noticed = std::make_shared<bool>(false);
    c.Record = [&dm, &company, &protocol, noticed, version, rok, zamest, deti, prijm, dovol, opNezdC](
                   TVuvoData &reader, QString &key, QString &name) {
        // an optional field the old layout lacks leaves its column empty
        const auto field = [&reader](const char *old) { return reader.FindField(QString::fromUtf8(old)); };
        // An invalid variant stands for a field the layout does not have, and set() ignores it. A
        // field that exists but is empty still gives a valid value and overwrites the column.
        const auto text = [&field](const char *old, int size) {
            const TVuvoField *f = field(old);
            return f ? QVariant(VuvoTargetText(*f, size)) : QVariant();
        };
        const auto number = [&field](const char *old) {
            const TVuvoField *f = field(old);
            return f ? QVariant(f->AsFloat()) : QVariant();
        };
        const auto flag = [&field](const char *old) {
            const TVuvoField *f = field(old);
            return f ? QVariant(f->AsBoolean()) : QVariant();
        };
        const auto trimmed = [&field](const char *old) {
            const TVuvoField *f = field(old);
            return f ? f->AsTrimString() : QString();
        };
        const QString prac = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Číslo")), 10);
        key = prac;
        TImportRow row{{QStringLiteral("Prac"), prac}};
        // the person of the address book with the employee's code, as typing the code brings it
        if (auto *ledger = dynamic_cast<TdmL *>(dm.Company().Module(TCompanyModule::L));
            ledger && !prac.isEmpty() && !GetAdresyField(*ledger, prac, QStringLiteral("Firma")).isEmpty())
            for (const char *column : {"Titul", "KrestniJmeno", "Prijmeni", "ZaPrijmenim", "Telefon", "Mobil", "Email",
                                       "BaUcet", "KodBanky", "SpecSym", "Ulice", "PSC", "Misto"})
                row.emplace_back(QLatin1String(column), GetAdresyField(*ledger, prac, QLatin1String(column)));
        // Replaces the column if the row has it already, otherwise appends it. This lets the card
        // override the address book and keeps each column from appearing twice in the insert.
        const auto set = [&row](const char *column, const QVariant &value) {
            if (!value.isValid())
                return;
            for (auto &[name, v] : row)
                if (name == QLatin1String(column)) {
                    v = value;
                    return;
                }
            row.emplace_back(QLatin1String(column), value);
        };
        // The surname is known from the address book alone, as no field of the old card is written
        // to Prijmeni.
        for (const auto &[column, value] : row)
            if (column == u"Prijmeni")
                name = value.toString();
        set("Narozeni", OldPayrollDate(field("Narození")));
        set("MistoNarozeni", text("MístoNar", 40));
        set("RodnePrijmeni", text("RodnéPříjm", 15));
        set("RC", text("RČ", 11));
        set("OP", text("OP", 15));
        // the old card's own standing items are held in fields nobody has described: said once per file
        if (version == 5 && !*noticed) {
            *noticed = true;
            protocol << QStringLiteral("Opakované srážky, příplatky, dovolená a odměny z karet verze 5 nebyly převedeny.");
        }
        if (field("RodinStav")) {
            const QString word = field("RodinStav")->AsTrimString();
            const QString stav = MapRodinnyStav(field("RodinStav")->AsString(), trimmed("RodnéPříjm"));
            set("RodinnyStav", stav);
            // a word the mapping does not know (a widower's among them) leaves the card's state empty
            if (stav.isEmpty() && !word.isEmpty())
                protocol << QStringLiteral("%1: rodinný stav \"%2\" nebyl převeden.").arg(prac, word);
        }
        set("Pojistovna", text("Pojišťovna", 10));
        set("Funkce", text("Funkce", 5));
        set("Pracoviste", text("Pracoviště", 5));
        set("Trida", text("Třída", 2));
        set("HodTarif", number("HodinTarif"));
        set("MesTarif", number("MěsTarif"));
        set("Vzdelani", text("Vzdělání", 5));
        set("Stredisko", text("Středisko", 5));
        set("Vykon", text("Výkon", 5));
        set("Zakazka", text("Zakázka", 12));
        set("Zamestnanec", flag("Zaměstnan"));
        set("AU", text("AU", 3));
        // A missing field and a blank one both end as "OST", so this column is filled for each
        // card.
        const QString odvod = text("Odvod", 5).toString();
        set("Odvod", odvod.trimmed().isEmpty() ? QStringLiteral("OST") : odvod);
        // One valid date, of entry or of leaving, is enough for "P"; a card with neither gets "M".
        const QVariant nastup = OldPayrollDate(field("DatNástup"));
        const QVariant ukonceni = OldPayrollDate(field("DatUkonč"));
        set("PracPravVztah", nastup.isValid() || ukonceni.isValid() ? QStringLiteral("P") : QStringLiteral("M"));
        if (version >= 8) {
            set("Vyrazen", flag("Vyřazen"));
            set("NaUcet", number("MzdaBÚ"));
            set("OdpracRoky", number("ZapočRoky"));
            set("OdpracDny", number("ZapočDny"));
        }
        // Account and bank code are replaced together, so a number from the card is not paired
        // with a bank from the address book. Without an account on the card, the address book's
        // details stay.
        if (const QString ucet = trimmed("BÚčet"); !ucet.isEmpty()) {
            set("BaUcet", GetAccountPart(ucet).left(20));
            set("KodBanky", GetBankCodePart(ucet));
            set("SpecSym", text("SpecSym", 10));
        }
        set("DatumUkonceni", ukonceni);
        set("DatumNastupu", nastup);
        set("DuvodPropusteni", QString());
        set("TydUvazDnu", number("TýdÚvazDnů"));
        // Before version 8 the stored hours are multiplied by five to give the weekly figure, so 8
        // becomes 40; later versions are taken as they are.
        if (const TVuvoField *hod = field("TýdÚvazHod"))
            set("TydUvazHod", version < 8 ? hod->AsFloat() * 5 : hod->AsFloat());
        // Version 5 has a yes/no field of its own. Later versions are judged by MzdaBÚ, where
        // anything but zero counts as yes.
        if (version == 5)
            set("MzdaNaUcet", flag("MzdaNaÚčet"));
        else if (const TVuvoField *bu = field("MzdaBÚ"))
            set("MzdaNaUcet", bu->AsFloat() != 0);
        set("Prohlaseni", flag("Prohlášení"));
        set("ZakladDane", number("ZákladDaně"));
        set("OdvedUhrn", number("OdvedÚhrn"));
        set("Duchod", number("Důchod"));
        // Read from the card in version 5 alone; MSrazConverter also sets this column when its own
        // record has an advance.
        if (version == 5)
            set("Zaloha", number("Záloha"));
        set("PrumVydelek", number("PrůmNáhrad"));
        set("ZaklPrVyd", 0.0);
        set("PrumerNemoc", number("PrůmNemoc"));
        set("ZaklDanZv", number("ZvýšZákl"));
        set("MinZamestnavatel", QString());
        set("PrehlOSSZ", flag("ZVS"));

        // the yearly non-taxable parts the card carried
        const auto nezd = [&](const char *typ, const char *nazev, double rocni) {
            // Checked before a key is requested, so a lost connection ends the record with a
            // message.
            TdmLsys *lsys = dm.Company().Lsys();
            if (!lsys || !lsys->IsConnected())
                throw Exception(QStringLiteral("Systémová chyba KeyGenNext\nData nejsou připojena."));
            // The zero in MesCastka is what marks the row as open for MDaneConverter, which later
            // adds the monthly amount to it.
            InsertImportRow(company, opNezdC,
                            {{QStringLiteral("Klic"), lsys->KeyGenNext(dm.taZa2OpNezdC->TableName())},
                             {QStringLiteral("Prac"), prac},
                             {QStringLiteral("Rok"), rok},
                             {QStringLiteral("Typ"), QLatin1String(typ)},
                             {QStringLiteral("Nazev"), QString::fromUtf8(nazev)},
                             {QStringLiteral("MesCastka"), 0.0},
                             {QStringLiteral("RocCastka"), rocni}});
        };
        // A missing field gives an invalid variant, which toBool() reads as false. The yearly
        // amount is twelve times the monthly one for that year.
        if (flag("NezdMin").toBool())
            nezd("Z", "Základní sleva na poplatníka", LoadMesicniNezdCastka(QStringLiteral("Z"), rok) * 12);
        for (const TNezdRule &rule : kNezdRules) {
            const TVuvoField *f = field(rule.field);
            const int value = f ? f->AsInteger() : 0;
            // Month counts must be positive, while yearly amounts may be anything but zero. With a
            // monthly amount of 100, a count of 7 is stored as 700; a yearly 700 is stored
            // unchanged.
            if (rule.months ? value > 0 : value != 0)
                nezd(rule.typ, rule.nazev,
                     rule.months ? LoadMesicniNezdCastka(QLatin1String(rule.typ), rok) * value : value);
        }
        // Inserted only now, because the set() calls above may still change any column.
        InsertImportRow(company, zamest, row);

        InsertImportRow(company, dovol,
                        {{QStringLiteral("Prac"), prac},
                         {QStringLiteral("Rok"), rok},
                         {QStringLiteral("Narok"), number("NováDovol").toDouble()},
                         {QStringLiteral("Vybrana"), 0.0},
                         {QStringLiteral("Proplacena"), 0.0},
                         {QStringLiteral("ZMinRoku"), number("StaráDovol").toDouble()}});

        // Here a last line without a line end is not taken as a child, unlike the surnames below.
        if (const QString children = field("Děti") ? field("Děti")->AsString() : QString();
            !children.trimmed().isEmpty())
            for (const QString &line : OldMemoLines(children, false)) {
                // The memo lines have fixed positions counted from 0: name 0 to 29, birth date 31
                // to 38, note 41 to 70, RC 71 to 81. mid() beyond the end of a short line gives an
                // empty string, so trailing parts may be absent.
                const QString jmeno = rightTrimmed(line.left(30));
                // A line without a name is passed over and the following ones are still read.
                if (jmeno.trimmed().isEmpty())
                    continue;
                InsertImportRow(company, deti,
                                {{QStringLiteral("Prac"), prac},
                                 {QStringLiteral("Jmeno"),
                                  uniqueEmployeeName(company, deti, QStringLiteral("Jmeno"), prac, jmeno, 30)},
                                 {QStringLiteral("Narozeni"), childBirthDate(line.mid(31, 8))},
                                 {QStringLiteral("Poznamka"), rightTrimmed(line.mid(41, 30)).left(20)},
                                 {QStringLiteral("UplatnitNezdC"), true},
                                 {QStringLiteral("RC"), rightTrimmed(line.mid(71, 11))}});
            }

        if (const QString former = field("PředešláJm") ? field("PředešláJm")->AsString() : QString();
            !former.trimmed().isEmpty())
            for (const QString &line : OldMemoLines(former, true)) {
                // The first blank line ends the list of surnames, so text after it is not
                // imported.
                if (line.trimmed().isEmpty())
                    break;
                // Names are cut to 20 characters, and a repeated surname gets a number, as the
                // children's names do.
                InsertImportRow(
                    company, prijm,
                    {{QStringLiteral("Prac"), prac},
                     {QStringLiteral("Prijmeni"),
                      uniqueEmployeeName(company, prijm, QStringLiteral("Prijmeni"), prac, rightTrimmed(line), 20)}});
            }
        return TVuvoRecordOutcome{};
    };
    c.ShowErrors = false;
    return c;
}
