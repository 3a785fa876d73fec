/*
 * Builds the converters that carry the asset files of the old program into the company's tables:
 * long-term assets, both depreciation files, small assets, leasing and the instalment calendar.
 * Each converter bundles a caption, the old fields it requires, a routine that empties the target
 * table and one that turns a single old record into SQL rows. Most columns are copied by tables of
 * column descriptions that readColumns walks, and code by hand handles only what has to be
 * computed, split or merged. Where stored details feed a register's totals, a finishing step
 * recounts every row of that register. The converters hold references to the data module and the
 * company database, so both must outlive them.
 */
#include "import/vuvo/assets/AssetImport.h"

#include "import/ImportRoutines.h"
#include "import/vuvo/LedgerCodeLists.h"
#include "import/vuvo/VuvoData.h"

#include "assets/DataModJ.h"
#include "assets/data/AssetTotals.h"

#include "data/CompanyContext.h"
#include "data/DataModLsys.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"

#include <cmath>

namespace {

// A field of the old record; the converters look only their required fields up with VuvoSourceField.
const TVuvoField *assetField(const TVuvoData &reader, const QString &name)
{
    // A column with no old field in this layout has a null or empty name and ends here as nullptr,
    // just like a field the file lacks; readColumns skips both.
    return name.isEmpty() ? nullptr : reader.FindField(name);
}

// An old date kept as days from 30 December 1899, taken only when positive.
QVariant positiveDate(const TVuvoField *f)
{
    // A missing field and a day count of zero or less both give an invalid value, which
    // readColumns leaves out of the row instead of storing 30 December 1899.
    if (!f || f->AsFloat() <= 0)
        return {};
    // The fraction, a time of day, is cut off: 2.75 gives 1 January 1900.
    return QDate(1899, 12, 30).addDays(static_cast<qint64>(std::floor(f->AsFloat())));
}

// How readColumns reads the old field. Only Text uses the column's size, and only Date can turn a
// value down.
enum class TOldKind
{
    Text,
    Number,
    Integer,
    Date
};

// One column of a target row: its old field (by version where the name changed), how it is read.
struct TOldColumn
{
    // The pointers are kept, not copied, so the names must be string literals or otherwise outlive
    // the description.
    const char *column;
    // Null or empty where version 5 has no such field; the column is then neither read nor
    // required for that version.
    const char *old5;    // version 5
    const char *older;   // other versions
    TOldKind kind;
    // The length handed to VuvoTargetText; it stays 0 for the other kinds, which ignore it.
    int size = 0;        // text columns
};

// Appends to the row without clearing it, so several column lists can fill one row one after
// another, as the small assets do with their dates. The lists must not name the same target column
// twice, or the row would carry it twice.
void readColumns(const TVuvoData &reader, const std::vector<TOldColumn> &columns, bool version5, TImportRow &row)
{
    for (const TOldColumn &c : columns) {
        // The names hold Czech letters as UTF-8 bytes, so they have to be decoded with fromUtf8;
        // reading them as Latin-1 would miss the fields.
        const TVuvoField *f = assetField(reader, QString::fromUtf8(version5 ? c.old5 : c.older));
        if (!f)
            continue;
        QVariant value;
        switch (c.kind) {
        case TOldKind::Text:
            value = VuvoTargetText(*f, c.size);
            break;
        case TOldKind::Number:
            value = f->AsFloat();
            break;
        case TOldKind::Integer:
            value = f->AsInteger();
            break;
        case TOldKind::Date:
            value = positiveDate(f);
            break;
        }
        // A refused date stays invalid and its column is not part of the insert at all.
        if (value.isValid())
            row.append({QLatin1String(c.column), value});
    }
}

// Derives the required old fields from the same descriptions that read them, so a column added to
// a list becomes required by itself. A field feeding two columns is named once: in version 5
// PůvPořizCena supplies both the tax and the accounting entry price.
QStringList requiredOf(const std::vector<TOldColumn> &columns, bool version5)
{
    QStringList names;
    for (const TOldColumn &c : columns)
        if (const char *name = version5 ? c.old5 : c.older; name && *name)
            names << QString::fromUtf8(name);
    names.removeDuplicates();
    return names;
}

// The long-term asset's columns read as they are (the kind, the price and the improvements apart).
const std::vector<TOldColumn> kMajetekColumns = {
    {"InvCislo", "Číslo", "Číslo", TOldKind::Text, 12},
    {"Nazev", "Název", "Název", TOldKind::Text, 50},
    {"Klasifikace", "Klasifikace", "Klasif", TOldKind::Text, 30},
    {"DatumPorizeni", "DatumPoříz", "DatumPoříz", TOldKind::Date},
    {"ZpusobPorizeni", "ZpůsobNabytí", "ZpůsNabytí", TOldKind::Text, 30},
    {"DokladPorizeni", "DokladPoříz", "DoklPoříz", TOldKind::Text, 12},
    {"Firma", "FirmaPoříz", "FirmaPoříz", TOldKind::Text, 10},
    {"DatumZarazeni", "DatumZaúčtPoř", "DatÚčtPoř", TOldKind::Date},
    {"DokladZarazeni", "DoklZaúčtPoř", "DoklÚčPoř", TOldKind::Text, 12},
    {"Stredisko", "Středisko", "Středisko", TOldKind::Text, 5},
    {"Vykon", "Výkon", "Výkon", TOldKind::Text, 5},
    {"Zakazka", "Zakázka", "Zakázka", TOldKind::Text, 12},
    {"Pracoviste", "Pracoviště", "Pracoviště", TOldKind::Text, 5},
    {"UcetMDZarazeni", "ÚčetZař", "ÚčetZař", TOldKind::Text, 6},
    {"UcetDalZarazeni", "ProtiZař", "ProtiZař", TOldKind::Text, 6},
    {"DatumVyrazeni", "DatumVyřaz", "DatumVyřaz", TOldKind::Date},
    {"DokladVyrazeni", "DoklZaúčtVyř", "DoklÚčVyř", TOldKind::Text, 12},
    {"ZpusobVyrazeni", "ZpůsobVyřaz", "ZpůsVyřaz", TOldKind::Text, 30},
    {"UcetMDVyrazeni", "ÚčetVyř", "ÚčetVyř", TOldKind::Text, 6},
    {"UcetDalVyrazeni", "ProtiVyř", "ProtiVyř", TOldKind::Text, 6},
    {"DanovaVstupniCena", "PůvPořizCena", "DPořCena", TOldKind::Number},
    {"OdecetZCenyProc", "ProcentoPoRoce", "ProcPoRoce", TOldKind::Number},
    {"OdecetZCenyVRoce", "RokOdečtu", "RokOdečtu", TOldKind::Integer},
    {"ZpusobDanOdepisovani", "ZpůsobOdpis", "ZpůsOdpis", TOldKind::Text, 1},
    {"OdpisovaSkupina", "OdpisSkup", "OdpisSkup", TOldKind::Text, 2},
    {"RokOdepisovani", "RokOdpis", "RokOdpis", TOldKind::Integer},
    {"RokOdepisovaniZeZvCeny", "RokOdpisZvýš", "RokOdpZvýš", TOldKind::Integer},
    {"DanoveOdepsano", "OdepsCena", "OdepsCena", TOldKind::Number},
    {"UcetniVstupniCena", "PůvPořizCena", "UPořCena", TOldKind::Number},
    {"UcetneOdepsano", "UOdepsCena", "UOdepsCena", TOldKind::Number},
    {"UcetMDOdpisu", "ÚčetOdp", "ÚčetOdp", TOldKind::Text, 6},
    {"UcetDalOdpisu", "ProtiOdp", "ProtiOdp", TOldKind::Text, 6},
};

// Takes the next key for an improvement from the generator of the system data module, under the
// table's name. Without a connected module it throws, so the asset being converted fails rather
// than getting a line without a key.
int techZhodKey(TdmJ &dm)
{
    TdmLsys *lsys = dm.Company().Lsys();
    if (!lsys || !lsys->IsConnected())
        throw Exception(QStringLiteral("Systémová chyba KeyGenNext\nData nejsou připojena."));
    return lsys->KeyGenNext(dm.taTechZhod->TableName());
}

// An improvement's date as the old program typed it, "dd.mm.yy" or with the century; a two-digit year
// falls within fifty years of today.
QDate improvementDate(const QString &text)
{
    // The full year is tried first because it needs no guess about the century; yyyy does not
    // accept a two-digit year, so such a text falls through to the second format.
    QDate date = QDate::fromString(text.trimmed(), QStringLiteral("d.M.yyyy"));
    if (date.isValid())
        return date;
    date = QDate::fromString(text.trimmed(), QStringLiteral("d.M.yy"));
    // A text that fits neither format gives an invalid date, which the asset converter stores as
    // an empty one.
    if (!date.isValid())
        return {};
    // The window starts fifty years back and spans a hundred years. If this year were 2024, base
    // would be 1974: 74 becomes 1974, while 73 first becomes 1973, lies below base and moves to
    // 2073.
    const int base = QDate::currentDate().year() - 50;
    int year = date.year() % 100 + base / 100 * 100;
    if (year < base)
        year += 100;
    // Only the year is replaced; the century Qt chose for the two-digit year is dropped by the %
    // 100 above.
    return QDate(year, date.month(), date.day());
}

// Collects the codes into a list and closes the query before returning, so the recounts that
// follow do not run while a cursor is still open on the register they work on.
QStringList assetCodes(TDatabase &company, TFTable &table)
{
    TQuery query(&company);
    query.SetSQL(QStringLiteral("SELECT InvCislo FROM %1").arg(GetSqlTableName(table)));
    query.Open();
    QStringList codes;
    for (query.First(); !query.Eof(); query.Next())
        codes << query.FieldByName(QStringLiteral("InvCislo"))->AsString();
    query.Close();
    return codes;
}

// The register rows' totals from their stored details, for every row of the register.
void recountMajetek(TdmJ &dm, TDatabase &company)
{
    // The asset file and both depreciation files finish with this, because each of them changes
    // what the totals are made of. It covers every asset in the table, not only those of the file
    // just read.
    for (const QString &inv : assetCodes(company, *dm.taMajetek))
        RecalcMajetekTotals(dm, inv);
}

// The counterpart for leasing, run after the leasing file and again after the instalment calendar.
void recountLeasing(TdmJ &dm, TDatabase &company)
{
    for (const QString &inv : assetCodes(company, *dm.taLeasing))
        RecalcLeasingTotals(dm, inv);
}

// A depreciation file: the rows of one asset and date, each row's columns as they are.
TVuvoConverter depreciationConverter(TdmJ &dm, TDatabase &company, TFTable &target, const QString &caption,
                                     const std::vector<TOldColumn> &columns, QStringList required)
{
    // The table's name is taken once and copied into the routines, which therefore do not need the
    // target table object afterwards.
    const QString table = GetSqlTableName(target);
    TVuvoConverter c;
    c.Caption = caption;
    c.Required = required;
    c.Empty = [&company, table] { EmptyImportTable(company, table); };
    c.Record = [&company, table, columns](TVuvoData &reader, QString &key, QString &name) {
        TImportRow row;
        // The descriptions passed in carry their field names under the other versions and null
        // under version 5, hence the fixed false.
        readColumns(reader, columns, false, row);
        key = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Číslo")), 12);
        // The name shown for a record is its date, taken from the finished row because the old
        // field differs: Datum in one file, Období in the other. With no usable date the name
        // stays as the caller passed it.
        for (const auto &[column, value] : row)
            if (column == u"Datum")
                name = value.toDate().toString(QStringLiteral("d.M.yyyy"));
        InsertImportRow(company, table, row);
        return TVuvoRecordOutcome{};
    };
    // Runs over the whole register, since depreciation rows alone do not change the totals kept
    // with the asset.
    c.Finish = [&dm, &company] { recountMajetek(dm, company); };
    return c;
}

} // namespace

// Cuts the old memo text into improvements by fixed positions counted from 0: the date at 0 to 7,
// the name at 10 to 39, the amount at 42 to 51 and the price flag at 53. Only a line closed by a
// carriage return is taken; a line feed after it is optional. Shorter lines still give an entry,
// with an empty name, amount 0 or the flag off for whatever they do not reach.
QList<TTechZhodLine> ParseTechZhodText(const QString &text)
{
    QList<TTechZhodLine> lines;
    qsizetype start = 0;
    for (qsizetype cr = text.indexOf(u'\r'); cr >= 0; cr = text.indexOf(u'\r', start)) {
        const QString line = text.mid(start, cr - start);
        start = cr + 1;
        // Skips the line feed of a CR LF pair; otherwise it would open the next line and shift all
        // its positions by one.
        if (start < text.size() && text.at(start) == u'\n')
            ++start;
        TTechZhodLine l;
        if (line.size() > 9) {
            const QString date = line.left(8);
            // Blanks, or the two dots of an unfilled date mask, mean that no date was typed, so
            // the date stays invalid without being parsed.
            if (!date.trimmed().isEmpty() && date != u"  .  .  ")
                l.Datum = improvementDate(date);
        }
        l.Nazev = line.mid(10, 30);
        bool ok = false;
        // Conversion expects a decimal point; a blank or unreadable amount counts as 0 and does
        // not reject the line.
        const double castka = line.mid(42, 10).trimmed().toDouble(&ok);
        l.Castka = ok ? castka : 0;
        // The length is checked first because at(53) is valid only from 54 characters up; a
        // shorter line counts as not included in the price.
        l.ZahrnoutDoCeny = line.size() >= 54 && (line.at(53) == u'A' || line.at(53) == u'a');
        lines.append(l);
    }
    return lines;
}

// Converts the long-term assets, whose field names and price layout depend on whether the version
// is 5. Kind, purchase price and improvements are worked out in the record routine; the other
// columns follow kMajetekColumns.
TVuvoConverter MajetekConverter(TdmJ &dm, TDatabase &company, int version)
{
    const bool v5 = version == 5;
    const QString majetek = GetSqlTableName(*dm.taMajetek);
    const QString techZhod = GetSqlTableName(*dm.taTechZhod);
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import dlouhodobého majetku");
    c.Required = requiredOf(kMajetekColumns, v5);
    // The fields read outside the column list have to be added by hand. The improvements' text is
    // not among them: the record routine looks it up as optional.
    c.Required << QStringLiteral("DPH");
    if (v5)
        c.Required << QStringLiteral("HmotnýMajetek") << QStringLiteral("PořCenaSDPH");
    else
        c.Required << QStringLiteral("HIM") << QStringLiteral("PořBezDPH") << QStringLiteral("PořSDPH")
                   << QStringLiteral("Reinvest");
    // the improvements of the assets kept are kept
    c.Empty = [&company, majetek] { EmptyImportTable(company, majetek); };
    // The flag and table names are captured by value because this routine runs after the function
    // has returned; the data module and the database stay references.
    c.Record = [&dm, &company, v5, majetek, techZhod](TVuvoData &reader, QString &key, QString &name) {
        TImportRow row;
        readColumns(reader, kMajetekColumns, v5, row);
        // The inventory number is cut to the same 12 characters as the InvCislo column, so the
        // improvement lines stored under key match their asset's row.
        key = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Číslo")), 12);
        name = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Název")), 50);
        const bool hmotny = VuvoSourceField(reader, v5 ? QStringLiteral("HmotnýMajetek") : QStringLiteral("HIM"))
                                .AsBoolean();
        // The old yes/no field becomes a letter: H when it is set, N when it is not.
        row.append({QStringLiteral("Typ"), hmotny ? QStringLiteral("H") : QStringLiteral("N")});
        // Version 5 stores the purchase price in one field. Elsewhere it is the price without VAT,
        // with the VAT added only if the record says the price includes it: 1000 and VAT 220 give
        // 1220 with PořSDPH set and 1000 without.
        double cena = 0;
        if (v5) {
            cena = VuvoSourceField(reader, QStringLiteral("PůvPořizCena")).AsFloat();
        } else {
            cena = VuvoSourceField(reader, QStringLiteral("PořBezDPH")).AsFloat();
            if (VuvoSourceField(reader, QStringLiteral("PořSDPH")).AsBoolean())
                cena += VuvoSourceField(reader, QStringLiteral("DPH")).AsFloat();
        }
        row.append({QStringLiteral("CenaPorizovaci"), cena});
        // The asset's row goes in before its improvements, which refer to it by InvCislo.
        InsertImportRow(company, majetek, row);
        // the improvements go with their asset: a line that cannot be stored fails the asset too
        if (const TVuvoField *text = reader.FindField(v5 ? QStringLiteral("TZhodnocení") : QStringLiteral("TZhodnoc")))
            for (const TTechZhodLine &line : ParseTechZhodText(text->AsString()))
                InsertImportRow(company, techZhod,
                                {{QStringLiteral("InvCislo"), key},
                                 {QStringLiteral("Klic"), techZhodKey(dm)},
                                 {QStringLiteral("Datum"), line.Datum.isValid() ? QVariant(line.Datum) : QVariant()},
                                 {QStringLiteral("Nazev"), line.Nazev},
                                 {QStringLiteral("Castka"), line.Castka},
                                 {QStringLiteral("ZahrnoutDoCeny"), line.ZahrnoutDoCeny},
                                 {QStringLiteral("DokladUc"), QString()},
                                 {QStringLiteral("Poznamka"), QString()},
                                 {QStringLiteral("Vyber"), QString()}});
        return TVuvoRecordOutcome{};
    };
    // Recounted once after the records rather than for each one, as the totals rest on the stored
    // improvements and depreciation.
    c.Finish = [&dm, &company] { recountMajetek(dm, company); };
    return c;
}

// The old file has a single date, which fills both the depreciation date and the date it was
// claimed. The required fields are listed by hand, as Sazba is among them although no column takes
// it.
TVuvoConverter DanOdpisyConverter(TdmJ &dm, TDatabase &company)
{
    return depreciationConverter(dm, company, *dm.taDanOdpisy, QStringLiteral("Import daňových odpisů"),
                                 {{"InvCislo", nullptr, "Číslo", TOldKind::Text, 12},
                                  {"Datum", nullptr, "Datum", TOldKind::Date},
                                  {"DatumUplatneni", nullptr, "Datum", TOldKind::Date},
                                  {"Castka", nullptr, "Odpis", TOldKind::Number},
                                  {"Poznamka", nullptr, "Poznámka", TOldKind::Text, 40}},
                                 {QStringLiteral("Číslo"), QStringLiteral("Datum"), QStringLiteral("Odpis"),
                                  QStringLiteral("Sazba"), QStringLiteral("Poznámka")});
}

// Unlike the tax file, this one has a date of its own for DatumUplatneni, and the depreciation
// date comes from Období, the period.
TVuvoConverter UcOdpisyConverter(TdmJ &dm, TDatabase &company)
{
    return depreciationConverter(dm, company, *dm.taUcOdpisy, QStringLiteral("Import účetních odpisů"),
                                 {{"InvCislo", nullptr, "Číslo", TOldKind::Text, 12},
                                  {"Datum", nullptr, "Období", TOldKind::Date},
                                  {"Castka", nullptr, "UOdpis", TOldKind::Number},
                                  {"DatumUplatneni", nullptr, "DatumUplat", TOldKind::Date},
                                  {"DokladUc", nullptr, "Doklad", TOldKind::Text, 12},
                                  {"Poznamka", nullptr, "Poznámka", TOldKind::Text, 40}},
                                 {QStringLiteral("Číslo"), QStringLiteral("Období"), QStringLiteral("UOdpis"),
                                  QStringLiteral("DatumUplat"), QStringLiteral("Doklad"), QStringLiteral("Poznámka")});
}

// Small assets, with a column list that grows by version: 8 columns for version 5, two more for
// the others, and a further 12 of accounting data for versions up to 9 other than 5. Version 8
// thus reads 22 columns and version 10 reads 10, before the optional dates. There is no finishing
// step, as no totals are recounted for this register.
TVuvoConverter DrobMajConverter(TdmJ &dm, TDatabase &company, int version)
{
    const bool v5 = version == 5;
    const bool upTo9 = version <= 9 && !v5;
    std::vector<TOldColumn> columns = {
        {"InvCislo", "Číslo", "Číslo", TOldKind::Text, 12},
        {"Nazev", "Název", "Název", TOldKind::Text, 50},
        {"Klasifikace", "Klasifikace", "Klasif", TOldKind::Text, 30},
        {"JednCena", "Cena", "Cena", TOldKind::Number},
        {"Mnozstvi", "Množství", "Množství", TOldKind::Number},
        {"Stredisko", "Středisko", "Středisko", TOldKind::Text, 5},
        {"Pracoviste", "Pracoviště", "Pracoviště", TOldKind::Text, 5},
        {"Pracovnik", "Pracovník", "Pracovník", TOldKind::Text, 5},
    };
    // These columns have an empty name for version 5, so they could not be read there in any case.
    if (!v5) {
        columns.push_back({"Vykon", "", "Výkon", TOldKind::Text, 5});
        columns.push_back({"Zakazka", "", "Zakázka", TOldKind::Text, 12});
    }
    if (upTo9)
        for (const TOldColumn &c : std::initializer_list<TOldColumn>{
                 {"DatumZarazeni", "", "DatÚčtPoř", TOldKind::Date},
                 {"DokladZarazeni", "", "DoklÚčPoř", TOldKind::Text, 12},
                 {"UcetMDZarazeni", "", "PořMD", TOldKind::Text, 6},
                 {"UcetDalZarazeni", "", "PořD", TOldKind::Text, 6},
                 {"DokladVyrazeni", "", "DoklÚčVyř", TOldKind::Text, 12},
                 {"UcetMDVyrazeni", "", "VyřMD", TOldKind::Text, 6},
                 {"UcetDalVyrazeni", "", "VyřD", TOldKind::Text, 6},
                 {"UcetMDOdpisu", "", "OdpMD", TOldKind::Text, 6},
                 {"UcetDalOdpisu", "", "OdpD", TOldKind::Text, 6},
                 {"CastkaOdpisu", "", "Odpis", TOldKind::Number},
                 {"DatumUctOdpisu", "", "DatÚčtOdp", TOldKind::Date},
                 {"DokladUctOdpisu", "", "DoklÚčOdp", TOldKind::Text, 12}})
            columns.push_back(c);
    // the purchase and disposal dates are read where the layout has them; version 11 has none
    std::vector<TOldColumn> dates;
    // Kept apart from the main list so that requiredOf does not name them: a layout without these
    // dates simply leaves the columns out.
    if (version < 11)
        dates = {{"DatumPorizeni", "DatumPoříz", "DatumPoříz", TOldKind::Date},
                 {"DatumVyrazeni", "DatumVyřaz", "DatumVyřaz", TOldKind::Date}};
    const QString table = GetSqlTableName(*dm.taDrobMaj);
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import drobného majetku");
    c.Required = requiredOf(columns, v5);
    c.Empty = [&company, table] { EmptyImportTable(company, table); };
    // Both lists are copied into the routine, because the local vectors are gone by the time
    // records are read.
    c.Record = [&company, table, columns, dates, v5](TVuvoData &reader, QString &key, QString &name) {
        TImportRow row;
        readColumns(reader, columns, v5, row);
        readColumns(reader, dates, v5, row);
        key = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Číslo")), 12);
        name = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Název")), 50);
        InsertImportRow(company, table, row);
        return TVuvoRecordOutcome{};
    };
    return c;
}

// Leasing has one layout for all versions, so the names stand in the second place of each
// description and both readColumns and requiredOf are called with false. The leasing's start,
// DatumZarazeni, is taken from the old purchase date.
TVuvoConverter LeasingConverter(TdmJ &dm, TDatabase &company)
{
    const std::vector<TOldColumn> columns = {
        {"InvCislo", nullptr, "Číslo", TOldKind::Text, 12},
        {"Nazev", nullptr, "Název", TOldKind::Text, 50},
        {"Klasifikace", nullptr, "Klasif", TOldKind::Text, 30},
        {"CenaCelkem", nullptr, "CelkemKal", TOldKind::Number},
        {"DokladPorizeni", nullptr, "DoklPoříz", TOldKind::Text, 12},
        {"Firma", nullptr, "FirmaPoříz", TOldKind::Text, 10},
        {"DatumZarazeni", nullptr, "DatumPoříz", TOldKind::Date},
        {"Stredisko", nullptr, "Středisko", TOldKind::Text, 5},
        {"Vykon", nullptr, "Výkon", TOldKind::Text, 5},
        {"Zakazka", nullptr, "Zakázka", TOldKind::Text, 12},
        {"Pracoviste", nullptr, "Pracoviště", TOldKind::Text, 5},
        {"DatumUkonceni", nullptr, "DatumUkon", TOldKind::Date},
        {"SmlouvaVarSym", nullptr, "Smlouva", TOldKind::Text, 20},
    };
    const QString table = GetSqlTableName(*dm.taLeasing);
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import leasingového majetku");
    c.Required = requiredOf(columns, false);
    c.Empty = [&company, table] { EmptyImportTable(company, table); };
    c.Record = [&company, table, columns](TVuvoData &reader, QString &key, QString &name) {
        TImportRow row;
        readColumns(reader, columns, false, row);
        key = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Číslo")), 12);
        name = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Název")), 50);
        InsertImportRow(company, table, row);
        return TVuvoRecordOutcome{};
    };
    // Leasing totals come from stored details, so they are recounted once the rows are in.
    c.Finish = [&dm, &company] { recountLeasing(dm, company); };
    return c;
}

// Merges the old calendar, which has one line for each amount, into one row for each asset and
// day. The first line of a day inserts the row, and every line, the first included, then adds its
// amounts by an update. For one day, a line of base 1000 at rate 22, one of 200 at rate 5 and an
// advance of 500 end as a single row with Castka 1000, CastkaFinCin 200 and CastkaZaloha 500.
TVuvoConverter SplatKalConverter(TdmJ &dm, TDatabase &company)
{
    const QString table = GetSqlTableName(*dm.taSplatKal);
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import splátkového kalendáře");
    c.Required = {QStringLiteral("Číslo"),  QStringLiteral("Datum"),    QStringLiteral("Text"),
                  QStringLiteral("Doklad"), QStringLiteral("ÚčetMD"),   QStringLiteral("ÚčetD"),
                  QStringLiteral("ZáklDPH"), QStringLiteral("SazbaDPH"), QStringLiteral("DPH"),
                  QStringLiteral("TypDPH"), QStringLiteral("Celkem")};
    c.Empty = [&company, table] { EmptyImportTable(company, table); };
    // Shared through a pointer because the record routine may be copied, and all copies must go on
    // with the same numbering. The numbers run through the whole file and do not restart with each
    // asset.
    auto counter = std::make_shared<int>(0);
    c.Record = [&company, table, counter](TVuvoData &reader, QString &key, QString &name) {
        const auto field = [&reader](const char *old) -> const TVuvoField & {
            return VuvoSourceField(reader, QString::fromUtf8(old));
        };
        key = VuvoTargetText(field("Číslo"), 12);
        // the lines of one day go into one row, whatever time of the day the old date carries
        const double days = std::round(field("Datum").AsFloat());
        const QVariant datum = days > 0 ? QVariant(QDate(1899, 12, 30).addDays(static_cast<qint64>(days))) : QVariant();
        name = datum.toDate().toString(QStringLiteral("d.M.yyyy"));
        // An undated line needs its own condition: in SQL a comparison with NULL by = is never
        // true, so every undated line of an asset would otherwise open a new row.
        const QString where = datum.isValid() ? QStringLiteral("InvCislo = ? AND Datum = ?")
                                              : QStringLiteral("InvCislo = ? AND Datum IS NULL");
        QVariantList keys{key};
        if (datum.isValid())
            keys << datum;
        // Finds the row an earlier line of the same asset and day has stored, so rows inserted
        // before must already be visible to this query.
        const QVariant porCislo =
            company.SelectValue(QStringLiteral("SELECT PorCislo FROM %1 WHERE %2").arg(table, where), keys);
        // 0 stands for no row yet; it cannot clash with a stored number, as the counter is raised
        // before use and starts at 1.
        int row = porCislo.isValid() && !porCislo.isNull() ? porCislo.toInt() : 0;
        if (row == 0) {
            row = ++*counter;
            // Only the identity and the text are inserted, the amounts following in the update
            // below. The row therefore keeps the text of the day's first line.
            InsertImportRow(company, table,
                            {{QStringLiteral("InvCislo"), key},
                             {QStringLiteral("PorCislo"), row},
                             {QStringLiteral("Datum"), datum},
                             {QStringLiteral("Text"), VuvoTargetText(field("Text"), 30)}});
        }
        // the line's amounts by its VAT rate: the instalment, its financing part, or an advance
        const QString sazba = VuvoTargetText(field("SazbaDPH"), 3);
        const QString doklad = VuvoTargetText(field("Doklad"), 12);
        const QString ucetMD = VuvoTargetText(field("ÚčetMD"), 6);
        const QString ucetD = VuvoTargetText(field("ÚčetD"), 6);
        QString sql;
        QVariantList values;
        // The rate is compared as text, and the single-digit rate with its leading blank. Whatever
        // matches none of the three, an empty rate included, is taken as an advance.
        if (sazba == u"22" || sazba == u"19") {
            // COALESCE makes an amount not yet filled count as 0; NULL plus a number would stay
            // NULL and lose the instalment.
            sql = QStringLiteral("Castka = COALESCE(Castka, 0) + ?, SazbaDPH = ?, DPH = ?, TypDPH = ?, DokladUct = ?, "
                                 "UcetMD = ?, UcetDal = ?");
            values = {field("ZáklDPH").AsFloat(), sazba,  field("DPH").AsFloat(), VuvoTargetText(field("TypDPH"), 5),
                      doklad,                    ucetMD, ucetD};
        } else if (sazba == u" 5") {
            sql = QStringLiteral("CastkaFinCin = COALESCE(CastkaFinCin, 0) + ?, SazbaDPHFinCin = ?, DPHFinCin = ?");
            values = {field("ZáklDPH").AsFloat(), sazba, field("DPH").AsFloat()};
        } else {
            // An advance adds the line's total rather than its VAT base, and has its own document
            // and account columns, so it does not overwrite those of an instalment on the same
            // day.
            sql = QStringLiteral("CastkaZaloha = COALESCE(CastkaZaloha, 0) + ?, DokladUctZaloha = ?, UcetMDZaloha = ?, "
                                 "UcetDalZaloha = ?");
            values = {field("Celkem").AsFloat(), doklad, ucetMD, ucetD};
        }
        // The placeholders are filled by position: the values of the SET part come first, then the
        // asset and the row number of the WHERE part.
        values << key << row;
        company.ExecSQL(QStringLiteral("UPDATE %1 SET %2 WHERE InvCislo = ? AND PorCislo = ?").arg(table, sql), values);
        return TVuvoRecordOutcome{};
    };
    // The instalments are details of the leasing register, so its totals are recounted here as
    // well as after the leasing file.
    c.Finish = [&dm, &company] { recountLeasing(dm, company); };
    return c;
}
