/*
 * Turns each record of the old wages file into one finished wage row, its item rows and its stored
 * totals. MZdyConverter builds a converter whose Record function reads the old fields, inserts the
 * wage under a new key, and then sets up a TMzdaRecord that carries the key, the month and the
 * references the item methods need. Those methods decide which amounts deserve a row and pass it
 * to item(), which adds the keys and inserts it in a savepoint, so a failed item raises the shared
 * error counter while the wage stays. The order is fixed: wage, items, totals.
 */
#include "import/vuvo/payroll/PayrollMzdyImport.h"

#include "import/ImportRoutines.h"
#include "import/vuvo/LedgerCodeLists.h"
#include "import/vuvo/VuvoData.h"
#include "import/vuvo/payroll/PayrollOldRecord.h"
#include "import/vuvo/payroll/PayrollZamestImport.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollLookups.h"
#include "payroll/calc/PayrollFormulas.h"
#include "payroll/calc/PayrollSums.h"
#include "payroll/calc/PayrollTexts.h"
#include "payroll/wages/HolidayAccount.h"
#include "payroll/wages/MzdaSums.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/Rounding.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

#include <string_view>

namespace {

// Filled by position in MZdyConverter, so the order of the names here must match the order of the
// GetSqlTableName calls there; all are strings, and a swap would compile and send rows to the
// wrong table.
struct TMzdyTables
{
    QString Mzdy, Vykaz, NezdC, Pripl, Nahr, Slozky, Srazky, Neodpr, Davky, Zamest;
};

// Only the letters a to z: the old category codes were plain letters and digits.
QString asciiUpper(QString text)
{
    // Letters with diacritics stay as they are, which QString::toUpper would change: "a1" becomes
    // "A1", but "č" stays "č".
    for (QChar &c : text)
        if (c >= u'a' && c <= u'z')
            c = QChar(c.unicode() - (u'a' - u'A'));
    return text;
}

double roundHalfAway(double value)
{
    return static_cast<double>(RoundHalfAway(static_cast<long double>(value)));
}

// The context of one wage while its items are written. It holds references to the reader's record,
// the table names and the error counter, so it must not outlive the Record call that makes it. Its
// methods are const and yet write to the database and raise the counter, because const does not
// reach through a reference.
struct TMzdaRecord
{
    TdmM &dm;
    TDatabase &company;
    const TMzdyTables &t;
    const TOldPayrollRecord &r;
    int version;
    int klic;
    int rok;
    QString prac;
    QDate mesic;
    QString prefVS, prefKS;
    int &errors;

    // The row is a copy, so the prepended columns do not reach the caller's list; Klic ends up
    // first and KlicMzdy, the link to the wage, second. The key is drawn before
    // InsertPayrollItemRow opens its savepoint: a failure to get one is not counted as a lost item
    // but leaves the Record function as an exception.
    void item(const QString &table, TFTable &keyed, TImportRow row, const std::function<void()> &along = {}) const
    {
        row.prepend({QStringLiteral("KlicMzdy"), klic});
        row.prepend({QStringLiteral("Klic"), NextPayrollKey(dm, keyed)});
        InsertPayrollItemRow(company, table, row, errors, along);
    }
    // the name of a line: its own, or the text of the field that names it
    QString name(const char *own, const char *field, int size) const
    {
        return own ? QString::fromUtf8(own) : r.Text(field, size);
    }

    void vykaz() const
    {
        // Piecework comes as one sum without its jobs, so it becomes a single line of quantity 1
        // whose rate is the whole sum: 4500 gives Sazba 4500 and Mnozstvi 1. The date is the one
        // read from the record's month field.
        if (const double ukol = r.Number("ÚkolMzda"); ukol != 0)
            item(t.Vykaz, *dm.taMz2Vykaz,
                 {{QStringLiteral("Datum"), mesic},
                  {QStringLiteral("Prace"), QString()},
                  {QStringLiteral("Sazba"), ukol},
                  {QStringLiteral("Mnozstvi"), 1.0}});
    }

    // Writes one line of the tax-free amounts. Zero, which is also what a lacking field reads as,
    // gives no row; a negative amount does.
    void nezdC(const QString &typ, const QString &nazev, double castka) const
    {
        if (castka != 0)
            item(t.NezdC, *dm.taMz2NezdC,
                 {{QStringLiteral("Typ"), typ}, {QStringLiteral("Nazev"), nazev}, {QStringLiteral("Castka"), castka}});
    }

    void nezdC() const
    {
        // A null nazev means the name is taken from the record field in nazevField. The types need
        // not be unique: "M" stands twice here, and a "D" line may also come from the Record
        // function, so the type alone does not identify a row.
        const struct
        {
            const char *typ, *nazev, *nazevField, *castka;
        } lines[] = {
            {"Z", "Základní sleva na poplatníka", nullptr, "NezdMin"},
            {"D", "Vyživované dítě", nullptr, "VyživDítě"},
            {"C", "Částečná invalidita", nullptr, "ČásInvD"},
            {"P", "Plná invalidita", nullptr, "InvalDůch"},
            {"T", "Držitel průkazu ZTP-P", nullptr, "ZTP_P"},
            {"S", "Sleva na studenta", nullptr, "Studenti"},
            {"M", nullptr, "JinéOdpMČT", "JinéOdpMČ"},
            {"M", "Úroky z úvěru (odpočet)", nullptr, "HypoÚrok"},
        };
        for (const auto &l : lines)
            nezdC(QLatin1String(l.typ), name(l.nazev, l.nazevField, 30), r.Number(l.castka));
    }

    void pripl() const
    {
        // The type decides how the rate is meant and is passed on to CalcPriplatekCastka; the last
        // letter of the field names follows it, P for type "P" and Č for type "C".
        const struct
        {
            const char *skladba, *typ, *nazev, *nazevField, *hod, *sazba;
        } lines[] = {
            {"PRES", "P", "Přesčas", nullptr, "PřesčasH", "PřesčasP"},
            {"SV", "P", "Svátek", nullptr, "SvátekH", "SvátekP"},
            {"JPP", "P", nullptr, "PřípAT", "PřípAH", "PřípAP"},
            {"PROS", "C", "Prostředí", nullptr, "ProstředíH", "ProstředíČ"},
            {"NOC", "C", "Noc", nullptr, "NocH", "NocČ"},
            {"JPC", "C", nullptr, "PřípBT", "PřípBH", "PřípBČ"},
        };
        const double prum = r.Number("PrůmNáhrad");
        for (const auto &l : lines) {
            const double hod = r.Number(l.hod);
            const double sazba = r.Number(l.sazba);
            // Hours alone are enough for a row, even at rate 0. Without hours, a rate counts only
            // if the formula still makes an amount of it. So 8 hours at 0 are kept, 0 hours at 0
            // are skipped before the formula is asked, and 0 hours at 50 depend on its result.
            if (hod == 0 && (sazba == 0 || CalcPriplatekCastka(QLatin1String(l.typ), hod, sazba, prum) == 0))
                continue;
            item(t.Pripl, *dm.taMz2Pripl,
                 {{QStringLiteral("Skladba"), QLatin1String(l.skladba)},
                  {QStringLiteral("TypSkladby"), QLatin1String(l.typ)},
                  {QStringLiteral("Nazev"), name(l.nazev, l.nazevField, 30)},
                  {QStringLiteral("Hod"), hod},
                  {QStringLiteral("Sazba"), sazba},
                  {QStringLiteral("PrumVydelek"), prum}});
        }
    }

    void nahr() const
    {
        // The average earnings are shared by all lines below: they are stored with each row and
        // are the base of the amounts that are calculated here.
        const double prum = r.Number("PrůmNáhrad");
        const auto line = [&](const char *skladba, const char *typ, const QString &nazev, const char *dny,
                              const char *hod, double celkem) {
            // Days or hours decide whether there is a row, not the amount: a total with neither is
            // dropped, and days without hours are kept even if the total is 0. The types are
            // compared as string_view because comparing two char pointers would compare addresses.
            const double d = r.Number(dny), h = r.Number(hod);
            if (d == 0 && h == 0)
                return;
            // a holiday taken or paid out comes off the employee's holiday account of the year, as with
            // a compensation entered
            const TNahrDays days{prac, rok, typ == std::string_view("D") ? d : 0.0,
                                 typ == std::string_view("P") ? d : 0.0};
            // Run by InsertPayrollItemRow after the insert and inside the same savepoint, so the
            // row and the holiday account change together or not at all. Types without holiday
            // days leave both counts at 0 and the account untouched.
            const auto account = [this, days] {
                if (days.Vybrana != 0 || days.Proplacena != 0)
                    MoveHolidayAccount(dm, std::nullopt, days);
            };
            item(t.Nahr, *dm.taMz2Nahr,
                 {{QStringLiteral("Prac"), prac},
                  {QStringLiteral("Rok"), rok},
                  {QStringLiteral("Skladba"), QLatin1String(skladba)},
                  {QStringLiteral("TypSkladby"), QLatin1String(typ)},
                  {QStringLiteral("Nazev"), nazev},
                  {QStringLiteral("PrumVydelek"), prum},
                  {QStringLiteral("Dny"), d},
                  {QStringLiteral("Hod"), h},
                  {QStringLiteral("Celkem"), celkem},
                  {QStringLiteral("VlivNaOdpracD"), true}},
                 account);
        };
        // The total follows from the hours; the days are only stored beside it.
        line("DOV", "D", QStringLiteral("Dovolená"), "NADovDnyP", "NADovHod",
             CalcNahradaCastka(prum, r.Number("NADovHod")));
        line("SVN", "S", QStringLiteral("Svátek"), "NASvDnyK", "NASvHod", CalcNahradaCastka(prum, r.Number("NASvHod")));
        // This total is taken from the record as it stands, since the old file keeps the amount
        // itself.
        line("JN", "O", r.Text("NaHrTxt", 30), "NaHrDnyP", "NaHrHod", r.Number("NaHr"));
        line("JN", "O", QStringLiteral("Začátek ZVS"), "NaZVSDnyK", "NaZVSHod",
             CalcNahradaCastka(prum, r.Number("NaZVSHod")));
        // Paid at 60 percent of the average and rounded here: 10 hours at 150 give 10 * 150 * 60 /
        // 100 = 900.
        line("JN", "O", r.Text("NaHrTxt60", 30), "NaHrDnyP60", "NaHrHod60",
             roundHalfAway(r.Number("NaHrHod60") * prum * 60 / 100));
    }

    // The meaning of castka depends on the type. For "P" it is a percentage of zaklad: 20000 and
    // 10 give Celkem 2000 and Sazba 10. For other types it is the finished amount, stored
    // unrounded with Sazba 0, and zaklad is just kept beside it. A base of 20000 with 0 percent
    // passes the first test but comes to 0 and is dropped by the second.
    void slozka(const QString &skladba, const QString &typ, const QString &nazev, double zaklad, double castka) const
    {
        if (zaklad == 0 && castka == 0)
            return;
        const bool percent = typ == u"P";
        const double celkem = percent ? roundHalfAway(zaklad * castka / 100) : castka;
        // a line that comes to nothing is no component
        if (celkem == 0)
            return;
        item(t.Slozky, *dm.taMz2Slozky,
             {{QStringLiteral("Skladba"), skladba},
              {QStringLiteral("TypSkladby"), typ},
              {QStringLiteral("Nazev"), nazev},
              {QStringLiteral("Zaklad"), zaklad},
              {QStringLiteral("Sazba"), percent ? castka : 0.0},
              {QStringLiteral("Celkem"), celkem}});
    }

    void slozky() const
    {
        slozka(QStringLiteral("PREM"), QStringLiteral("P"), QStringLiteral("Prémie"), r.Number("PrémieZákl"),
               r.Number("PrémieP"));
        // Five bonuses, with field names built from the letter. Layouts before version 11 hold a
        // plain amount in "OdměnyA"; from 11 on there is a kind in "OdmTypA" and a value in "OdmA"
        // that has to be worked out. The name comes from "OdměnyAT" in both.
        const char letters[] = {'A', 'B', 'C', 'D', 'E'};
        for (const char l : letters) {
            const QByteArray nazev = QStringLiteral("Odměny%1T").arg(QLatin1Char(l)).toUtf8();
            if (version < 11) {
                const QByteArray castka = QStringLiteral("Odměny%1").arg(QLatin1Char(l)).toUtf8();
                slozka(QStringLiteral("ODM"), QStringLiteral("O"), r.Text(nazev.constData(), 30), 0,
                       r.Number(castka.constData()));
            } else {
                const QByteArray kindField = QStringLiteral("OdmTyp%1").arg(QLatin1Char(l)).toUtf8();
                const QByteArray castka = QStringLiteral("Odm%1").arg(QLatin1Char(l)).toUtf8();
                const QString kind = r.Text(kindField.constData());
                const double zaklad = r.Number(castka.constData());
                // Zaklad keeps the value as entered and Celkem the result: kind "-" with 300 gives
                // component SAN, Zaklad 300 and Celkem -300. The type passed is "O" even for kind
                // "P", because CalcOdmenaCastka has already applied the share and slozka must not
                // treat it as a percentage.
                slozka(OdmZnamenkoToSkladba(kind), QStringLiteral("O"), r.Text(nazev.constData(), 30), zaklad,
                       CalcOdmenaCastka(kind, r.Number("OdpracDny"), r.Number("HodVMěsíci"), r.Number("OdpracHod"),
                                        zaklad));
            }
        }
    }

    void srazky() const
    {
        // The rows come without key and owner, which item() adds; each has its own savepoint, so
        // one bad deduction does not take the others with it.
        for (const TImportRow &row : OldDeductionRows(r, prefVS, prefKS))
            item(t.Srazky, *dm.taMz2Srazky, row);
    }

    void neodpr() const
    {
        // The last line shares its codes with the first and differs by its name, which is read
        // from the record.
        const struct
        {
            const char *skladba, *typ, *nazev, *nazevField, *dny, *castka, *symbols;
        } lines[] = {
            {"NEM", "N", "Nemoc", nullptr, "NDNemDnyK", "NDNem", "NDNemSymb"},
            {"OCR", "O", "OČR", nullptr, "NDODnyK", "NDO", "NDOSymb"},
            {"PPM", "P", "Mateřská", nullptr, "NDMDnyK", "NDM", "NDMSymb"},
            {"NEM", "N", nullptr, "NDJTxt", "NDJDnyK", "NDJ", "NDJSymb"},
        };
        for (const auto &l : lines) {
            const double castka = r.Number(l.castka);
            // Here the amount decides: days without an amount give no row, unlike the
            // compensations in nahr().
            if (castka == 0)
                continue;
            const TOldSymbols symbols = OldPaymentSymbols(r.Text(l.symbols), prefVS, prefKS);
            item(t.Neodpr, *dm.taMz2Neodpr,
                 {{QStringLiteral("Skladba"), QLatin1String(l.skladba)},
                  {QStringLiteral("TypSkladby"), QLatin1String(l.typ)},
                  {QStringLiteral("Nazev"), name(l.nazev, l.nazevField, 30)},
                  {QStringLiteral("Dny"), r.Number(l.dny)},
                  {QStringLiteral("Castka"), castka},
                  {QStringLiteral("VarSym"), symbols.VarSym},
                  {QStringLiteral("KonSym"), symbols.KonSym},
                  {QStringLiteral("SpecSym"), QString()}});
        }
    }

    void davky() const
    {
        for (const char l : {'A', 'B', 'C', 'D'}) {
            const QByteArray nazev = QStringLiteral("Dávky%1T").arg(QLatin1Char(l)).toUtf8();
            const QByteArray castka = QStringLiteral("Dávky%1").arg(QLatin1Char(l)).toUtf8();
            // The name plays no part in the test, so a named benefit with amount 0 is left out and
            // one with an amount but an empty name is kept.
            if (const double c = r.Number(castka.constData()); c != 0)
                item(t.Davky, *dm.taMz2Davky,
                     {{QStringLiteral("Nazev"), r.Text(nazev.constData(), 30)}, {QStringLiteral("Castka"), c}});
        }
    }
};

} // namespace

// Tests for "-" just as CalcOdmenaCastka does; the two must agree, or a negative amount would be
// filed as a reward.
QString OdmZnamenkoToSkladba(const QString &kind)
{
    return kind == u"-" ? QStringLiteral("SAN") : QStringLiteral("ODM");
}

// With castka 1000, kind "P" and 120 of 160 hours worked give 750; with castka 100, kind "D" and
// 20 days give 2000. An empty or unknown kind falls through to the plain amount, like "+".
double CalcOdmenaCastka(const QString &kind, double odpracDny, double hodVMesici, double odpracHod, double castka)
{
    if (kind == u"-")
        return -castka;
    if (kind == u"P")
        return hodVMesici != 0 ? castka * odpracHod / hodVMesici : 0.0;
    if (kind == u"D")
        return castka * odpracDny;
    return castka;
}

// The symbol prefixes and table names are read once here and copied into the Record function. The
// data module, the company database and the error counter are captured by reference and must live
// as long as the returned converter is used.
TVuvoConverter MZdyConverter(TdmM &dm, TDatabase &company, int version, const QString &utilsFolder, int &errors)
{
    QString prefVS, prefKS;
    ReadSymbolPrefixes(utilsFolder, prefVS, prefKS);
    const TMzdyTables t{GetSqlTableName(*dm.taMzdy),       GetSqlTableName(*dm.taMz2Vykaz),
                        GetSqlTableName(*dm.taMz2NezdC),   GetSqlTableName(*dm.taMz2Pripl),
                        GetSqlTableName(*dm.taMz2Nahr),    GetSqlTableName(*dm.taMz2Slozky),
                        GetSqlTableName(*dm.taMz2Srazky),  GetSqlTableName(*dm.taMz2Neodpr),
                        GetSqlTableName(*dm.taMz2Davky),   GetSqlTableName(*dm.taZamest)};
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import měsíčních mezd");
    c.Required = {QStringLiteral("Číslo")};
    // the wage tables were emptied with the employee cards: the wages of both files are added
    c.Empty = [&dm] { dm.CheckKeyGenerators(); };
    c.Record = [&dm, &company, &errors, t, version, prefVS, prefKS](TVuvoData &reader, QString &key, QString &name) {
        const TOldPayrollRecord r(reader);
        const QString prac = r.Text("Číslo", 10);
        const QVariant mesicValue = OldPayrollDate(r.Field("Měsíc"));
        name = company.SelectValue(QStringLiteral("SELECT Prijmeni FROM %1 WHERE Prac = ?").arg(t.Zamest), {prac})
                   .toString();
        // The employee number serves as the key until the month is known, so a wage refused for
        // lack of a month still carries something to find it by.
        key = prac;
        // a wage belongs to a month: without one it could be neither found nor recounted
        if (!mesicValue.isValid())
            throw Exception(QStringLiteral("Mzda nemá vyplněný měsíc."));
        const QDate mesic = mesicValue.toDate();
        const int rok = mesic.year();
        key = FormatMzOb(rok, mesic.month());
        // Drawn after the month check, so a refused wage uses up no key. The same key links the
        // item rows and finds the wage again for its totals.
        const int klic = NextPayrollKey(dm, *dm.taMzdy);
        const double mesTarif = r.Number("MěsTarif");
        // The month's days are worked out by the program, not read from the record, and the hours
        // follow from them: 21 days at 8 hours a day give HodVMes 168. The "P" bonus does not use
        // this figure but the record's own "HodVMěsíci".
        const double dnyVMes = GetPracDnyMesice(dm, rok, mesic.month(), mesTarif != 0);
        TImportRow row{{QStringLiteral("Klic"), klic},
                       {QStringLiteral("Rok"), rok},
                       {QStringLiteral("Mesic"), mesic.month()},
                       {QStringLiteral("MzOb"), EncodeMzOb(rok, mesic.month())},
                       {QStringLiteral("Prac"), prac}};
        // The wage stores its own copy of the employee's names, taken from the employee card
        // because the number is what ties the old record to a person.
        for (const char *column : {"KrestniJmeno", "Prijmeni", "Titul"})
            row.append({QLatin1String(column),
                        company.SelectValue(
                            QStringLiteral("SELECT %1 FROM %2 WHERE Prac = ?").arg(QLatin1String(column), t.Zamest),
                            {prac})});
        // An invalid QVariant is what the record's Value readers return for a lacking field;
        // leaving the column out of the row keeps it empty instead of writing 0 or an empty text.
        const auto set = [&row](const char *column, const QVariant &value) {
            if (value.isValid())
                row.append({QLatin1String(column), value});
        };
        set("HodTarif", r.NumberValue("HodinTarif"));
        set("MesTarif", r.NumberValue("MěsTarif"));
        set("DnyVMes", dnyVMes);
        set("HodVMes", dnyVMes * GetZamestDenniUvazek(dm, prac));
        set("OdpracovaneD", r.NumberValue("OdpracDny"));
        set("OdpracovaneH", r.NumberValue("OdpracHod"));
        set("HodinovaMzdaH", r.NumberValue("HodMzdaHod"));
        set("MesicniMzdaH", r.NumberValue("MěsMzdaHod"));
        set("UkolovaMzda", r.NumberValue("ÚkolMzda"));
        set("ZdanitPrijemT", r.TextValue("ZdanPříjT", 20));
        set("ZdanitPrijem", r.NumberValue("ZdanPříj"));
        set("Pojistovna", r.TextValue("Pojišťovna", 10));
        // Text() returns a QString even for a lacking field, and that makes a valid QVariant, so
        // set() would write it; the field has to be tested first.
        if (r.Field("Odvod"))
            set("Odvod", asciiUpper(r.Text("Odvod", 5)));
        set("ZaklZP", r.NumberValue("ZáklZP"));
        set("ZPZa", r.NumberValue("ZdrPojKč"));
        set("ZaklSP", r.NumberValue("ZáklSP"));
        set("SPZa", r.NumberValue("SocPojKč"));
        // True when the record has 0 such days. Without the test a lacking field would read as 0
        // and be stored as true.
        if (r.Field("NVDZPDnyP"))
            set("NVOdvZa", r.Number("NVDZPDnyP") == 0);
        // One of the two fields is enough, the lacking one counts as 0: 5 days and no second field
        // give 5.
        if (r.Field("ZPZamDnyK") || r.Field("NVDZPDnyP"))
            set("NVDny", r.Number("ZPZamDnyK") + r.Number("NVDZPDnyP"));
        set("Prohlaseni", r.FlagValue("Prohlášení"));
        set("ZaklDanZv", r.NumberValue("ZvýšDaňZák"));
        set("TypDan", r.TextValue("TypDaň", 1));
        set("Dan", r.NumberValue("Daň"));
        set("RocniVyuct", 0.0);
        set("Zaloha", r.NumberValue("Záloha"));
        set("OmluvAbsence", r.NumberValue("OmlAbs"));
        set("VylouceneDoby", r.NumberValue("VylDobyKal"));
        set("Poznamka", r.TextValue("Poznámka", 20));
        set("Stredisko", r.TextValue("Středisko", 5));
        set("Vykon", r.TextValue("Výkon", 5));
        set("Zakazka", r.TextValue("Zakázka", 12));
        set("Ukonceno", true);
        // the wage first: its items are written only with it
        InsertImportRow(company, t.Mzdy, row);

        // Filled by position in the order of the struct's members, with the key of the wage just
        // inserted.
        const TMzdaRecord m{dm, company, t, r, version, klic, rok, prac, mesic, prefVS, prefKS, errors};
        // Discount and bonus are added into one child line, 800 and 300 giving 1100. It comes on
        // top of the "D" line that nezdC() makes from "VyživDítě".
        if (const double slevy = r.Number("DaňSleva") + r.Number("DaňBonus");
            r.Number("DaňSleva") != 0 || r.Number("DaňBonus") != 0)
            m.nezdC(QStringLiteral("D"), QStringLiteral("Vyživované dítě"), slevy);
        // All eight item methods must run before the totals are read by the wage's key below; an
        // item written later would be missing from them.
        m.vykaz();
        m.nezdC();
        m.pripl();
        m.nahr();
        m.slozky();
        m.srazky();
        m.neodpr();
        m.davky();
        // the wage keeps the totals of the items it was given, as entering them would have made them
        StoreMzdaSums(dm, klic, ReadMzdaSums(dm, klic, rok, dm.ItemAmounts()));
        return TVuvoRecordOutcome{};
    };
    c.ShowErrors = false;
    return c;
}
