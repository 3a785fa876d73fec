/*
 * Turns old posting kinds and VAT groups into rows of LDRUHY and LSDPH. Each converter function
 * only builds a TVuvoConverter; the work happens in its callbacks, which hold the company database
 * by reference, so the database must outlive the converter. Both converters of kinds empty LDRUHY
 * and write through the same insert, while VAT groups have no emptying step and are replaced code
 * by code. The DOS kinds look into LSDPH for the supply type and into LFIRMA for the opening
 * account, so the VAT groups and the company's parameters have to be converted first.
 */
#include "import/vuvo/LedgerPostingKinds.h"

#include "import/ImportRoutines.h"
#include "import/vuvo/LedgerCodeLists.h"
#include "import/vuvo/VuvoData.h"

#include "platform/db/TDatabase.h"

#include <QVariantList>

namespace {

// Codes stand in upper case because the kind is trimmed and upper-cased before the lookup. Keep
// the two lists disjoint: receipts are asked first and would win.
const QStringList kReceiptKinds{"BH1", "FAO", "PPZ", "PS", "PU", "PV", "PZ"};
const QStringList kExpenseKinds{"CE",  "DH",  "DHI", "DM", "DP",  "DPH", "FAD", "HB1", "HIM", "M",
                                "MT",  "NA",  "NC",  "NS", "NZ",  "NZN", "OPR", "OS",  "PHM", "POP",
                                "PZD", "SP",  "SPP", "UF", "ZEE", "ZP",  "ZPP", "ZZ"};

// The closing kinds fill these members by position in braces, so a member moved here would put
// their values into other columns.
struct DruhRow
{
    QString Druh, Nazev, TypDPH, UcetMD, UcetD, Sloupec, SmerPlatby;
};

void insertDruh(TDatabase &company, const DruhRow &r)
{
    company.ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh, Nazev, TypDPH, UcetMD, UcetD, Sloupec, SmerPlatby, TypPrijmu) "
                                   "VALUES (?, ?, ?, ?, ?, ?, ?, 'P')"),
                    {r.Druh, r.Nazev, r.TypDPH, r.UcetMD, r.UcetD, r.Sloupec, r.SmerPlatby});
}

} // namespace

QString DeriveDosDruhSmerPlatby(TDatabase &company, const QString &druh, const QString &ucetMD, const QString &ucetD,
                                const QString &typDPH)
{
    const QString code = druh.trimmed().toUpper();
    // The debit side is asked first and decides alone when both accounts begin with 2: 211000
    // against 221000 gives "P".
    if (ucetMD.startsWith(u'2'))
        return QStringLiteral("P");
    if (ucetD.startsWith(u'2'))
        return QStringLiteral("V");
    // Reached only when neither account begins with 2, so a listed code cannot override an
    // account: FAD with debit 221000 is "P", though FAD is an expense code.
    if (kReceiptKinds.contains(code))
        return QStringLiteral("P");
    if (kExpenseKinds.contains(code))
        return QStringLiteral("V");
    // The letters cross over: supply "U" makes the receipt "P", and supply "P" makes the expense
    // "V". A group not found in LSDPH leaves the direction empty.
    const QString plneni = company.SelectValue(QStringLiteral("SELECT Plneni FROM LSDPH WHERE TypDPH = ?"), {typDPH}).toString();
    if (plneni == u"U")
        return QStringLiteral("P");
    if (plneni == u"P")
        return QStringLiteral("V");
    return {};
}

TSDphRadky GetSDphRadky(const QString &plneni, bool zahranicni, int radek, bool bezRadku)
{
    // Elements are bound by position after six other values of the LSDPH insert, so their order
    // must match its columns. Positions 5 and 10 stay empty in every case.
    TSDphRadky r;
    if (bezRadku)
        return r;
    // Six texts fill eight positions, because base and tax share their V11 row: "304" goes to
    // positions 6 and 7, "305" to 8 and 9.
    const auto rows = [&r](const char *zakladS, const char *danS, const char *zakladZ, const char *danZ, const char *v11S,
                           const char *v11Z) {
        r[1] = QLatin1String(zakladS);
        r[2] = QLatin1String(danS);
        r[3] = QLatin1String(zakladZ);
        r[4] = QLatin1String(danZ);
        r[6] = r[7] = QLatin1String(v11S);
        r[8] = r[9] = QLatin1String(v11Z);
    };
    if (plneni == u"P") {
        // An explicit row beats the foreign flag and leaves the other positions empty: supply P
        // with row 21 gives just "21" at position 0. With row 0 the flag chooses between the two
        // sets.
        if (radek != 0)
            r[0] = QString::number(radek);
        else if (zahranicni)
            rows("12", "16", "13", "17", "302", "303");
        else
            rows("14", "18", "15", "19", "304", "305");
    } else if (zahranicni || radek != 0) {
        r[0] = QString::number(radek);
    } else {
        rows("35", "37", "36", "38", "444", "445");
    }
    return r;
}

TVuvoConverter VexoDruhyConverter(TDatabase &company, int year)
{
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import seznamu druhů účtování");
    c.Required = {QStringLiteral("Druh"), QStringLiteral("NazevDruhu"), QStringLiteral("Sloupec"), QStringLiteral("DPH")};
    // Spec is demanded only where the record step reads it, so both year tests must stay equal.
    if (year >= 2000)
        c.Required << QStringLiteral("Spec");
    c.Empty = [&company] { EmptyImportTable(company, QStringLiteral("LDRUHY")); };
    c.Record = [&company, year](TVuvoData &reader, QString &key, QString &name) {
        DruhRow r;
        r.Druh = key = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Druh")), 5);
        r.Nazev = name = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("NazevDruhu")), 30);
        if (r.Druh.isEmpty())
            return TVuvoRecordOutcome{false, QStringLiteral("Druh s nevyplněným označením se nepřevádí")};
        r.Sloupec = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Sloupec")), 2);
        const bool dph = VuvoSourceField(reader, QStringLiteral("DPH")).AsBoolean();
        // The column decides the direction and DPH adds the group: a receipt column gives "P",
        // with DPH also group "U". A column of neither sort leaves both empty.
        if (IsReceiptColumn(r.Sloupec)) {
            r.SmerPlatby = QStringLiteral("P");
            if (dph)
                r.TypDPH = QStringLiteral("U");
        } else if (IsExpenseColumn(r.Sloupec)) {
            r.SmerPlatby = QStringLiteral("V");
            if (dph)
                r.TypDPH = QStringLiteral("P");
        }
        if (year >= 2000) {
            static const QHash<QString, QString> special{{"RDP", "PRDP"}, {"VZN", "UVN"}, {"DO", "UVP"}, {"VD", "UVR"}, {"SL", "UVS"}};
            const QString spec = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Spec")), 10);
            // Runs after the column's choice and overrides it, even when DPH is not set: VZN turns
            // "U" into "UVN". An unlisted Spec keeps what the column gave.
            if (special.contains(spec))
                r.TypDPH = special.value(spec);
        }
        insertDruh(company, r);
        return TVuvoRecordOutcome{};
    };
    c.ShowErrors = false;
    return c;
}

TVuvoConverter DosDruhyConverter(TDatabase &company)
{
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import seznamu druhů účtování");
    c.Required = {QStringLiteral("Druh"), QStringLiteral("Název"), QStringLiteral("TypDPH"), QStringLiteral("ÚčetMD"),
                  QStringLiteral("ÚčetD"), QStringLiteral("F"), QStringLiteral("S"), QStringLiteral("V"), QStringLiteral("Z")};
    c.Empty = [&company] { EmptyImportTable(company, QStringLiteral("LDRUHY")); };
    c.Record = [&company](TVuvoData &reader, QString &key, QString &name) {
        DruhRow r;
        r.Druh = key = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Druh")), 5);
        r.Nazev = name = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Název")), 30);
        if (r.Druh.isEmpty())
            return TVuvoRecordOutcome{false, {}};
        r.TypDPH = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("TypDPH")), 5);
        r.UcetMD = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("ÚčetMD")), 6);
        r.UcetD = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("ÚčetD")), 6);
        r.SmerPlatby = DeriveDosDruhSmerPlatby(company, r.Druh, r.UcetMD, r.UcetD, r.TypDPH);
        insertDruh(company, r);
        return TVuvoRecordOutcome{};
    };
    // The inner lambda keeps its own copy of the row, because it is called after this function has
    // returned.
    const auto fixed = [&company](DruhRow r) {
        return [&company, r](QString &key, QString &name) {
            key = r.Druh;
            name = r.Nazev;
            insertDruh(company, r);
            return TVuvoRecordOutcome{};
        };
    };
    c.Closing.push_back(fixed({QStringLiteral("P"), QStringLiteral("Příjem"), QStringLiteral("U"), {}, {}, {}, QStringLiteral("P")}));
    c.Closing.push_back(fixed({QStringLiteral("V"), QStringLiteral("Výdej"), QStringLiteral("P"), {}, {}, {}, QStringLiteral("V")}));
    // the opening balance-sheet account was set by the company's parameters, converted before this file
    c.Closing.push_back([&company](QString &key, QString &name) {
        key = QStringLiteral("PMO");
        name = QStringLiteral("Počáteční zůstatek");
        // Read when the step runs, not when the converter is built, so it sees what the
        // parameters' conversion wrote. The account goes on both the debit and the credit side.
        const QString account = company.SelectValue(QStringLiteral("SELECT UcetPocatecniRozvazny FROM LFIRMA")).toString();
        insertDruh(company, {key, name, {}, account, account, {}, QStringLiteral("P")});
        return TVuvoRecordOutcome{};
    });
    c.NameFailures = false;
    return c;
}

TVuvoConverter DosSDphConverter(TDatabase &company, int version)
{
    // One flag picks both the required fields and the branch that reads them. Below version 8
    // supply, foreign flag and row have fields of their own; from 8 on, Sk carries the first two
    // by position.
    const bool old = version < 8;
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import skupin DPH");
    c.Required = old ? QStringList{QStringLiteral("TypDPH"), QStringLiteral("Název"), QStringLiteral("Plnění"),
                                   QStringLiteral("Zahraniční"), QStringLiteral("ÚčetDPHz"), QStringLiteral("ÚčetDPHs"),
                                   QStringLiteral("Řádek"), QStringLiteral("Sk"), QStringLiteral("P18")}
                     : QStringList{QStringLiteral("TypDPH"), QStringLiteral("Název"), QStringLiteral("ÚčetDPHz"),
                                   QStringLiteral("ÚčetDPHs"), QStringLiteral("Sk")};
    // the company's groups stay unless the old file has the same code
    c.Record = [&company, old](TVuvoData &reader, QString &key, QString &name) {
        key = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("TypDPH")), 5);
        name = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Název")), 60);
        if (key.isEmpty())
            return TVuvoRecordOutcome{false, {}};
        QString plneni;
        bool zahranicni = false;
        TSDphRadky radky;
        if (old) {
            plneni = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Plnění")), 1);
            // Set before the rows are chosen, since GetSDphRadky would treat a blank supply as one
            // other than "P".
            if (plneni.isEmpty())
                plneni = QStringLiteral("P");
            zahranicni = VuvoSourceField(reader, QStringLiteral("Zahraniční")).AsBoolean();
            radky = GetSDphRadky(plneni, zahranicni, VuvoSourceField(reader, QStringLiteral("Řádek")).AsInteger(),
                                 VuvoSourceField(reader, QStringLiteral("P18")).AsBoolean());
        } else {
            // Not trimmed as a whole, because the second letter counts by its position: "PD" gives
            // supply P and foreign, hence rows 12, 16, 13, 17, 302 and 303. The size test guards a
            // one-letter Sk.
            const QString sk = VuvoSourceField(reader, QStringLiteral("Sk")).AsString();
            plneni = sk.left(1).trimmed();
            zahranicni = sk.size() > 1 && (sk[1] == u'Z' || sk[1] == u'D');
            radky = GetSDphRadky(plneni, zahranicni, 0, false);
        }
        // the old row goes in the record's own part: when the new one fails, the old one stays
        company.ExecSQL(QStringLiteral("DELETE FROM LSDPH WHERE TypDPH = ?"), {key});
        QVariantList values{key,
                            name,
                            plneni,
                            zahranicni,
                            VuvoTargetText(VuvoSourceField(reader, QStringLiteral("ÚčetDPHz")), 6),
                            VuvoTargetText(VuvoSourceField(reader, QStringLiteral("ÚčetDPHs")), 6)};
        for (const QString &radek : radky)
            values << radek;
        company.ExecSQL(QStringLiteral("INSERT INTO LSDPH (TypDPH, Nazev, Plneni, Zahranicni, UcetDPHz, UcetDPHs, "
                                       "RadekZaklad0, RadekZakladS, RadekDanS, RadekZakladZ, RadekDanZ, RadekV11Zaklad0, "
                                       "RadekV11ZakladS, RadekV11DanS, RadekV11ZakladZ, RadekV11DanZ, TypDokladuDPH) "
                                       "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                        values);
        return TVuvoRecordOutcome{};
    };
    c.NameFailures = false;
    return c;
}
