/*
 * Supplies the test company's data for the VAT tests: a small set of VAT types, documents spread
 * over the agendas, and a text form of the collected work table. The documents name their type by
 * code only, so the two fillers may run in either order, and a test may keep the installed types
 * by leaving out addVatTypes. Amounts, dates and codes are chosen so that each row kept or left
 * out can be told from the counts and sums, and tests elsewhere depend on them.
 */
#include "VatFixture.h"

#include "ledger/DataModL.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

// Asks the data module at each call instead of keeping the connection, so it follows the module
// when a test opens another company. The pointer is dereferenced at once, so dbS() must not be
// null by then.
TDatabase &VatFixture::db()
{
    return *dmL().dbS();
}

// Builds the statement from the map: its keys become the column list and its values are bound in
// the same sorted order. Columns left out get the table's defaults, which lets a document state
// only what matters to its case. Table and column names go into the text as they are, so they must
// be plain names written in the tests, and the map needs at least one entry.
void VatFixture::insert(const QString &table, const QVariantMap &values)
{
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("?");
    db().ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                     .arg(table, values.keys().join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
                 values.values());
}

// Replaces the installed types with five whose lines are known. U and UE are supplies, P, PE and
// PB received; the second letter E marks the two EU types. Running it again gives the same table,
// since it empties LSDPH first.
void VatFixture::addVatTypes()
{
    db().ExecSQL(QStringLiteral("DELETE FROM LSDPH"));
    // Takes the line columns by value and adds the common ones to that copy. It captures nothing
    // and still calls insert, which works only while insert is static.
    const auto type = [](const char *typ, const char *plneni, bool eu, bool kraceni, QVariantMap lines) {
        lines.insert(QStringLiteral("TypDPH"), QString::fromLatin1(typ));
        lines.insert(QStringLiteral("Nazev"), QString::fromLatin1(typ));
        lines.insert(QStringLiteral("Plneni"), QString::fromLatin1(plneni));
        lines.insert(QStringLiteral("TypDokladuDPH"), QStringLiteral("B"));
        lines.insert(QStringLiteral("EU"), eu ? 1 : 0);
        // Follows the EU flag, so an EU type here is marked as foreign too.
        lines.insert(QStringLiteral("Zahranicni"), eu ? 1 : 0);
        lines.insert(QStringLiteral("Kraceni"), kraceni ? 1 : 0);
        insert(QStringLiteral("LSDPH"), lines);
    };
    type("U", "U", false, false,
         {{"ERadekZakladZ", "1"},
          {"ERadekDanZ", "1"},
          {"ERadekZakladS", "2"},
          {"ERadekDanS", "2"},
          {"RadekV11ZakladZ", "201"},
          {"RadekV11DanZ", "201"}});
    // Only a base line at the zero rate: an EU supply such as VF0002 has a base and no tax.
    type("UE", "U", true, false, {{"ERadekZaklad0", "20"}});
    type("P", "P", false, false,
         {{"ERadekZakladZ", "40"}, {"ERadekDanZ", "40"}, {"ERadekZakladS", "41"}, {"ERadekDanS", "41"}});
    type("PE", "P", true, false,
         {{"ERadekZakladZ", "3"},
          {"ERadekDanZ", "3"},
          {"ERadekZakladS", "4"},
          {"ERadekDanS", "4"},
          {"ERadekZakladZx", "43"},
          {"ERadekDanZx", "43"},
          {"ERadekZakladSx", "44"},
          {"ERadekDanSx", "44"}});
    // The base line alone: the tax goes with the row, under no tax line; a code too long for the table.
    type("PB", "P", false, true, {{"ERadekZakladZ", "4711"}});
}

// Adds the documents, most of them dated in March 2026. With the types of addVatTypes, March
// collects 14 rows: 5 supplies, 4 from EU acquisitions and 5 other received ones. The rest are
// there to be left out: one is cancelled, one has a foreign number of its own, two fall on 1
// April, one has an unknown type and one repeats an invoice.
void VatFixture::addDocuments()
{
    // Carries a DIC, which the bank line BV0001 does not: that line names its partner by the key
    // KOVO alone.
    insert(QStringLiteral("LADRESY"),
           {{"Firma", "KOVO"}, {"Nazev", "Kovo Brno"}, {"Misto", "Brno"}, {"DIC", "CZ11111111"}});
    // A person: the name is split over title, first name and surname, with no Nazev and no DIC.
    // ID0001 refers to this entry by its key.
    insert(QStringLiteral("LADRESY"),
           {{"Firma", "NOVAK"}, {"Titul", "Ing."}, {"KrestniJmeno", "Jan"}, {"Prijmeni", "Novák"}, {"Misto", "Tábor"}});

    // Received invoice: the header at the standard rate, an EU acquisition item, an item of April.
    insert(QStringLiteral("SPFH"), {{"DoklSRada", "PF"},
                                    {"DoklSCislo", "0001"},
                                    {"Agenda", "PF"},
                                    {"Text", "Materiál"},
                                    {"Firma", "KOVO"},
                                    {"FirmaNazev", "Kovo Brno"},
                                    {"FirmaDIC", "CZ11111111"},
                                    {"DatumDPH", day(5)},
                                    {"TypDPH", "P"},
                                    {"ZpracovatDPH", 1},
                                    {"Stornovano", 0},
                                    {"ZakladDPHzJ", 1000.0},
                                    {"DPHzJ", 210.0},
                                    {"SazbaDPHz", 21.0},
                                    {"SazbaDPHs", 12.0},
                                    {"DICVlastni", "CZ99999999"}});
    // Has no VAT date of its own and is still collected for March, so the date comes from its
    // header, 5 March. Its type PE differs from the header's P, so an item's type has to win over
    // the header's.
    insert(QStringLiteral("SPFP"), {{"DoklSRada", "PF"},
                                    {"DoklSCislo", "0001"},
                                    {"Klic", 1},
                                    {"TypDPH", "PE"},
                                    {"TypSazby", "Z"},
                                    {"ZakladDPH", 500.0},
                                    {"CelkemDPH", 105.0},
                                    {"SazbaDPH", 21.0},
                                    {"ZpracovatDPH", 1},
                                    {"Stornovano", 0}});
    // Its own date, 1 April, goes before the header's 5 March, so this item stays out although its
    // invoice is collected.
    insert(QStringLiteral("SPFP"), {{"DoklSRada", "PF"},
                                    {"DoklSCislo", "0001"},
                                    {"Klic", 2},
                                    {"TypDPH", "P"},
                                    {"TypSazby", "S"},
                                    {"ZakladDPH", 70.0},
                                    {"CelkemDPH", 8.4},
                                    {"SazbaDPH", 12.0},
                                    {"ZpracovatDPH", 1},
                                    {"Stornovano", 0},
                                    {"DatumDPH", QDate(2026, 4, 1)}});
    // Issued invoices: both rates; an exempt EU supply; a cancelled one; one kept under a Slovak number.
    insert(QStringLiteral("SVFH"), {{"DoklSRada", "VF"},
                                    {"DoklSCislo", "0001"},
                                    {"Agenda", "VF"},
                                    {"Text", "Pečivo"},
                                    {"Firma", "KOVO"},
                                    {"FirmaNazev", "Kovo Brno"},
                                    {"FirmaDIC", "CZ11111111"},
                                    {"DatumDPH", day(31)},
                                    {"DatumUskutDPH", day(30)},
                                    {"TypDPH", "U"},
                                    {"ZpracovatDPH", 1},
                                    {"Stornovano", 0},
                                    {"ZakladDPHzJ", 2000.0},
                                    {"DPHzJ", 420.0},
                                    {"ZakladDPHsJ", 1000.0},
                                    {"DPHsJ", 120.0},
                                    {"SazbaDPHz", 21.0},
                                    {"SazbaDPHs", 12.0}});
    // The base stands in BezDaneJ without a tax, which puts it under the zero rate line of UE. The
    // lower-case prefix in DodDIC must still be read as Czech, since this invoice is one of the 5
    // supplies counted for March.
    insert(QStringLiteral("SVFH"), {{"DoklSRada", "VF"},
                                    {"DoklSCislo", "0002"},
                                    {"Agenda", "VF"},
                                    {"Text", "Dodávka EU"},
                                    {"FirmaNazev", "Bäckerei Berlin"},
                                    {"FirmaDIC", "DE123456789012"},
                                    {"DatumDPH", day(10)},
                                    {"TypDPH", "UE"},
                                    {"ZpracovatDPH", 1},
                                    {"Stornovano", 0},
                                    {"BezDaneJ", 3000.0},
                                    {"DodDIC", "cz99999999"}});
    // Dated in March with a valid type, so Stornovano alone keeps it out. Its base of 9 occurs
    // nowhere else and would be easy to spot in a sum.
    insert(QStringLiteral("SVFH"), {{"DoklSRada", "VF"},
                                    {"DoklSCislo", "0003"},
                                    {"Agenda", "VF"},
                                    {"DatumDPH", day(11)},
                                    {"TypDPH", "U"},
                                    {"ZpracovatDPH", 1},
                                    {"Stornovano", 1},
                                    {"ZakladDPHzJ", 9.0}});
    // Differs from a collected invoice by the SK prefix in DodDIC. If it were taken, the supplies
    // at rate Z would count 4 instead of 3.
    insert(QStringLiteral("SVFH"), {{"DoklSRada", "VF"},
                                    {"DoklSCislo", "0004"},
                                    {"Agenda", "VF"},
                                    {"DatumDPH", day(12)},
                                    {"TypDPH", "U"},
                                    {"ZpracovatDPH", 1},
                                    {"Stornovano", 0},
                                    {"ZakladDPHzJ", 7.0},
                                    {"DodDIC", "SK2020202020"}});
    // Fills the joined document number, for example PF and 0001 to PF0001. It has to run after the
    // headers are inserted, because the update touches only rows that exist by then.
    for (const char *header : {"SPFH", "SVFH"})
        db().ExecSQL(QStringLiteral("UPDATE %1 SET DokladS = DoklSRada || DoklSCislo").arg(QLatin1String(header)));
    // A receivable of its own agenda, and one of an invoice, which the invoice brings already.
    insert(QStringLiteral("CPZ"), {{"DoklSRada", "ZZ"},
                                   {"DoklSCislo", "0001"},
                                   {"DokladS", "ZZ0001"},
                                   {"Agenda", "ZZ"},
                                   {"Text", "Nájem"},
                                   {"FirmaNazev", ""},
                                   {"FirmaJmeno", "Jan Novák"},
                                   {"FirmaMisto", "Tábor"},
                                   {"DatumDPH", day(15)},
                                   {"TypDPH", "P"},
                                   {"ZpracovatDPH", 1},
                                   {"Stornovano", 0},
                                   {"ZaklDPHz", 100.0},
                                   {"DPHz", 21.0},
                                   {"ESazbaDPHz", 21.0}});
    // Repeats the header amounts of PF0001, 1000 and 210, under the invoice's agenda. Collecting
    // it too would count that invoice twice.
    insert(QStringLiteral("CPZ"), {{"DoklSRada", "PF"},
                                   {"DoklSCislo", "0001"},
                                   {"DokladS", "PF0001"},
                                   {"Agenda", "PF"},
                                   {"DatumDPH", day(5)},
                                   {"TypDPH", "P"},
                                   {"ZpracovatDPH", 1},
                                   {"Stornovano", 0},
                                   {"ZaklDPHz", 1000.0},
                                   {"DPHz", 210.0}});
    // Cash: a voucher on the first day, one the day after the period, one of an unknown type, a summary item.
    insert(QStringLiteral("CPOKL"), {{"DoklRada", "PO"},
                                     {"DoklCislo", "0001"},
                                     {"Doklad", "PO0001"},
                                     {"Text", "Papír"},
                                     {"FirmaNazev", "Papírna"},
                                     {"FirmaMisto", "Plzeň"},
                                     {"DatumDPH", day(1)},
                                     {"TypDPH", "P"},
                                     {"ZpracovatDPH", 1},
                                     {"ZaklDPHs", 200.0},
                                     {"DPHs", 24.0},
                                     {"ESazbaDPHs", 12.0}});
    // One day past the end of March, to test the upper bound of the period; VF0001 on the 31st is
    // the matching case just inside it.
    insert(QStringLiteral("CPOKL"), {{"DoklRada", "PO"},
                                     {"DoklCislo", "0002"},
                                     {"Doklad", "PO0002"},
                                     {"DatumDPH", QDate(2026, 4, 1)},
                                     {"TypDPH", "P"},
                                     {"ZpracovatDPH", 1},
                                     {"ZaklDPHz", 5.0},
                                     {"DPHz", 1.05}});
    // addVatTypes defines no type XX, so the voucher finds no lines and gives no work row,
    // although its date and its processing mark would let it in.
    insert(QStringLiteral("CPOKL"), {{"DoklRada", "PO"},
                                     {"DoklCislo", "0003"},
                                     {"Doklad", "PO0003"},
                                     {"DatumDPH", day(2)},
                                     {"TypDPH", "XX"},
                                     {"ZpracovatDPH", 1},
                                     {"ZaklDPHz", 5.0},
                                     {"DPHz", 1.05}});
    // Has no Doklad value; the number PO0004 seen in the group report is put together from
    // DoklRada and DoklCislo. It is the only document of 20 March, which the report by days relies
    // on.
    insert(QStringLiteral("CPOKLSD"), {{"DoklRada", "PO"},
                                       {"DoklCislo", "0004"},
                                       {"Klic", 1},
                                       {"Text", "Tržba"},
                                       {"DatumDPH", day(20)},
                                       {"TypDPH", "U"},
                                       {"ZpracovatDPH", 1},
                                       {"ZaklDPHz", 50.0},
                                       {"DPHz", 10.5},
                                       {"ESazbaDPHz", 21.0}});
    // Bank: a line of a partner in the address book.
    insert(QStringLiteral("CBANKAP"), {{"DoklRada", "BV"},
                                       {"DoklCislo", "0001"},
                                       {"Klic", 1},
                                       {"DokladS", "VF0001"},
                                       {"Text", "Služba"},
                                       {"Firma", "KOVO"},
                                       {"DatumDPH", day(25)},
                                       {"TypDPH", "U"},
                                       {"ZpracovatDPH", 1},
                                       {"ZaklDPHz", 300.0},
                                       {"DPHz", 63.0},
                                       {"ESazbaDPHz", 21.0}});
    // Internal documents: an EU acquisition of a person in the address book, a base line without a tax line,
    // and a summary item.
    insert(QStringLiteral("CINTDOKL"), {{"DoklRada", "ID"},
                                        {"DoklCislo", "0001"},
                                        {"Doklad", "ID0001"},
                                        {"Text", "Pořízení z EU"},
                                        {"Firma", "NOVAK"},
                                        {"DatumDPH", day(31)},
                                        {"TypDPH", "PE"},
                                        {"ZpracovatDPH", 1},
                                        {"ZaklDPHz", 800.0},
                                        {"DPHz", 168.0},
                                        {"ESazbaDPHz", 21.0}});
    insert(QStringLiteral("CINTDOKL"), {{"DoklRada", "ID"},
                                        {"DoklCislo", "0002"},
                                        {"Doklad", "ID0002"},
                                        {"DatumDPH", day(31)},
                                        {"TypDPH", "PB"},
                                        {"ZpracovatDPH", 1},
                                        {"ZaklDPHz", 40.0},
                                        {"DPHz", 8.4},
                                        {"ESazbaDPHz", 21.0}});
    // Carries the partner's name in the row itself and no key into the address book, unlike
    // ID0001. Klic numbers the items within one document.
    insert(QStringLiteral("CINTDOKLSD"), {{"DoklRada", "ID"},
                                          {"DoklCislo", "0003"},
                                          {"Klic", 1},
                                          {"DatumDPH", day(31)},
                                          {"TypDPH", "P"},
                                          {"ZpracovatDPH", 1},
                                          {"ZaklDPHz", 10.0},
                                          {"DPHz", 2.1},
                                          {"ESazbaDPHz", 21.0},
                                          {"FirmaNazev", "Drogerie"}});
}

// Turns each work row into one line of text, so that a test can compare whole rows at once and a
// failure shows them readably. Rows come in the table's own order, and the table is left open with
// its cursor past the last row.
QStringList VatFixture::workRows(TFTable &work)
{
    QStringList rows;
    // Accepts a table that was closed after collecting as well as one still open; First() below
    // makes the result independent of where the cursor stood.
    if (!work.Active())
        work.Open();
    for (work.First(); !work.Eof(); work.Next()) {
        const auto text = [&work](const char *name) { return work.FieldByName(QLatin1String(name))->AsString(); };
        // Two fixed decimals hide the rounding noise of floating point, so 8.4 reads 8.40.
        // QString::number writes a point in every locale, unlike the printed reports with their
        // comma.
        const auto number = [&work](const char *name) {
            return QString::number(work.FieldByName(QLatin1String(name))->AsFloat(), 'f', 2);
        };
        // All ten values go in with one arg call, so a percent sign inside a document's text is
        // not taken for a placeholder. A blank field leaves its separators in place: a row with a
        // base line and no tax line ends that part with the slash.
        rows << QStringLiteral("%1 %2 %3 %4 %5/%6 %7 %8 %9 %10")
                    .arg(text("Agenda"), text("Doklad"), text("TypDPH"), text("Sazba"), text("RadekZaklad"),
                         text("RadekDan"), number("Zaklad"), number("DPH"), number("SazbaDPH"), text("FirmaDIC"));
    }
    return rows;
}
