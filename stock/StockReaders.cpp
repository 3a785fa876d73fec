/*
 * Looks up single stock records by key with a separate SELECT, leaving the module's table where it
 * stands. The named readers pass a table, a key and a field list to ReadStockRecord, which builds
 * the condition, binds the values and stores the first row in a TStockRecord. Values stay in their
 * stored form until a field is asked for, and value() converts them then. The card readers then
 * copy fields into plain structures, and the name readers return one text.
 */
#include "stock/StockReaders.h"

#include "stock/DataModS.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/BoundValue.h"
#include "platform/db/TField.h"
#include "platform/db/TSqlStatement.h"
#include "platform/sys/Exception.h"

namespace {

// Serves both as the column list of the SELECT and as the set of names a card record admits. A
// name passed to z in the card readers below must stand here, or value() throws even when no card
// was found. The key columns Sklad and PolozkaSkladu are not listed, so they cannot be read back
// from the record.
const QStringList kCenikFields{
    QStringLiteral("TypPolozky"),     QStringLiteral("CarovyKod"),      QStringLiteral("Nazev"),
    QStringLiteral("Skupina"),        QStringLiteral("ObjednCislo"),    QStringLiteral("Jednotka"),
    QStringLiteral("Jednotka1"),      QStringLiteral("MnozstviJ1"),     QStringLiteral("Jednotka2"),
    QStringLiteral("MnozstviJ2"),     QStringLiteral("ESazbaDPHn"),     QStringLiteral("ESazbaDPHp"),
    QStringLiteral("Dodavatel"),      QStringLiteral("NazevDodavatele"), QStringLiteral("NakupniCena"),
    QStringLiteral("Rabat"),          QStringLiteral("Marze"),          QStringLiteral("Prirazka"),
    QStringLiteral("ProdejniCena"),   QStringLiteral("MC"),             QStringLiteral("SkladovaCena"),
    QStringLiteral("Mnozstvi"),       QStringLiteral("HmotnostKg"),     QStringLiteral("MinMnozstvi"),
    QStringLiteral("MaxMnozstvi"),    QStringLiteral("Rezervace"),      QStringLiteral("Objednano"),
    QStringLiteral("DatumPoslObj"),   QStringLiteral("Prepocet"),       QStringLiteral("PDatumU"),
    QStringLiteral("PMnozstviU"),     QStringLiteral("PSkladovaCenaU"), QStringLiteral("DatPosPohybu"),
    QStringLiteral("DatPosNakupu"),   QStringLiteral("PosNakcena"),     QStringLiteral("DatPosProdeje"),
    QStringLiteral("PosProdCena"),    QStringLiteral("Poznamka"),       QStringLiteral("PoznKlic"),
    QStringLiteral("DatumPocSt"),     QStringLiteral("MnozstviPocSt"),  QStringLiteral("CenaPocSt"),
    QStringLiteral("Ucet"),           QStringLiteral("GenerovatPohyb"), QStringLiteral("VyrobniCisla"),
    QStringLiteral("KodObalu"),       QStringLiteral("ObvyklaZaruka"),  QStringLiteral("CisObr"),
    QStringLiteral("KlicPopis"),      QStringLiteral("KlicPopisPol"),   QStringLiteral("Exportovat"),
    QStringLiteral("ZaokrNahoruZ"),   QStringLiteral("ZaokrNahoruMC"),  QStringLiteral("PocetMistZ"),
    QStringLiteral("PocetMistMC"),    QStringLiteral("MarzeD1"),        QStringLiteral("CenaD1"),
    QStringLiteral("MarzeD2"),        QStringLiteral("CenaD2"),         QStringLiteral("MarzeD3"),
    QStringLiteral("CenaD3"),         QStringLiteral("MarzeD4"),        QStringLiteral("CenaD4"),
    QStringLiteral("Zmeneno"),        QStringLiteral("Vyber"),          QStringLiteral("AktualizacePC"),
    QStringLiteral("AktualizaceNC"),  QStringLiteral("AktualizaceDC"),  QStringLiteral("AktualDodav"),
    QStringLiteral("ID"),             QStringLiteral("UID"),            QStringLiteral("Blokace")};
const QStringList kSkladFields{QStringLiteral("Nazev"), QStringLiteral("Uctovat"), QStringLiteral("PristiCislo"),
                               QStringLiteral("Vyber"), QStringLiteral("UID")};
const QStringList kTypPohybuFields{QStringLiteral("Nazev"),  QStringLiteral("Ucet"),   QStringLiteral("PocStav"),
                                   QStringLiteral("Prijem"), QStringLiteral("Prevod"), QStringLiteral("Vyber"),
                                   QStringLiteral("UID")};
// Sklad and PolozkaSkladu are listed here because a reservation is found by its document, and they
// are part of the answer. The document's own key columns are not.
const QStringList kRezervaceFields{
    QStringLiteral("Klic"),          QStringLiteral("Sklad"),      QStringLiteral("PolozkaSkladu"),
    QStringLiteral("DatumRezervace"), QStringLiteral("Mnozstvi"),  QStringLiteral("Jednotka"),
    QStringLiteral("ZaklJednVJedn"), QStringLiteral("JednCena"),   QStringLiteral("SmerToku"),
    QStringLiteral("AditMnozstvi"),  QStringLiteral("FirmaNazev"), QStringLiteral("Poznamka"),
    QStringLiteral("Vyber")};

} // namespace

// Gives each field an entry with no value and no converter. That is why a missing record reads as
// empty text, 0 or false, while a name outside the list is still an error.
void TStockRecord::Clear(const QStringList &fields)
{
    m_values.clear();
    for (const QString &field : fields)
        m_values.insert(field, {});
}

// Converts on each call and keeps no result, so reading the same field twice converts it twice.
QVariant TStockRecord::value(const char *field) const
{
    // The name must match in case too: "Nazev" is found, "nazev" throws.
    const auto it = m_values.constFind(QLatin1String(field));
    if (it == m_values.cend())
        throw Exception(QStringLiteral("Vnitřní chyba programu: načtený záznam nemá údaj %1.")
                            .arg(QLatin1String(field)));
    // Entries made by Clear or Set have no converter and are given out as they are.
    return it->Converter ? it->Converter->fromStorage(it->Value) : it->Value;
}

// For the document key with a null DoklRada the text is DoklRada IS NULL AND DoklCislo = ? COLLATE
// CS_CI AND Agenda = ? COLLATE CS_CI AND KlicPol = ?, with three values in params. The values are
// appended, so params should come in empty unless earlier question marks precede the condition.
QString StockKeyCondition(const TStockKey &key, const QVariantList &values, QVariantList &params)
{
    QStringList terms;
    // Values belong to columns by position, so the list needs a value for each column, in the same
    // order.
    for (int i = 0; i < key.Columns.size(); ++i) {
        const QString &column = key.Columns.at(i);
        const QVariant value = BoundValue(values.at(i));
        // In SQL a comparison with NULL is never true, so = ? would miss such a row. This branch
        // adds no parameter, which keeps params in step with the question marks.
        if (value.isNull()) {
            terms << column + QStringLiteral(" IS NULL");
        } else {
            terms << column + (key.WithoutCase.contains(column) ? QStringLiteral(" = ? COLLATE CS_CI")
                                                                 : QStringLiteral(" = ?"));
            params << value;
        }
    }
    return terms.join(QStringLiteral(" AND "));
}

// The key is built at the first call and shared afterwards. KlicPol, the item's number, is absent
// from the second list and so compares plainly.
const TStockKey &DokladStockKey()
{
    static const TStockKey key{{QStringLiteral("DoklRada"), QStringLiteral("DoklCislo"), QStringLiteral("Agenda"),
                                QStringLiteral("KlicPol")},
                               {QStringLiteral("DoklRada"), QStringLiteral("DoklCislo"), QStringLiteral("Agenda")}};
    return key;
}

bool ReadStockRecord(TdmS &dm, TFTable &table, const TStockKey &key, const QVariantList &values,
                     const QStringList &fields, TStockRecord &record)
{
    // Comes before the statement is made, so the record is already blank if preparing or running
    // it raises an error.
    record.Clear(fields);
    QVariantList params;
    const QString where = StockKeyCondition(key, values, params);
    // The names become part of the SQL text and only the key values are bound, so fields and key
    // columns must be real column names. Giving arg all three texts at once fills the places in
    // one pass.
    TSqlStatement read(*dm.dbS(), QStringLiteral("SELECT %1 FROM %2 WHERE %3")
                                      .arg(fields.join(QStringLiteral(", ")), GetSqlTableName(table),
                                           where));
    read.bindAll(params);
    // Only the first row is taken, so the key should identify one record.
    if (!read.step())
        return false;
    // Column i belongs to fields.at(i) because the SELECT lists them in that order. A field found
    // in the table is held by a pointer that owns nothing, so it must live as long as the record
    // is read; one made from the column's definition is kept alive by the record.
    for (int i = 0; i < fields.size(); ++i) {
        const QVariant stored = read.column(i);
        // Null and empty text keep the blank entry made by Clear, so no converter is called for
        // them.
        if (stored.isNull() || (stored.typeId() == QMetaType::QString && stored.toString().isEmpty()))
            continue;
        // a closed table has no fields yet: its column's own definition converts the value then
        if (const TField *field = table.FindField(fields.at(i)))
            record.SetStored(fields.at(i), stored, std::shared_ptr<const TField>(std::shared_ptr<void>(), field));
        else
            record.SetStored(fields.at(i), stored, createField(read.columnDef(i)));
    }
    return true;
}

bool GetCenikZaznam(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, TStockRecord &zaznam)
{
    static const TStockKey key{{QStringLiteral("Sklad"), QStringLiteral("PolozkaSkladu")}, {}};
    return ReadStockRecord(dm, *dm.taCenik, key, {sklad, polozkaSkladu}, kCenikFields, zaznam);
}

bool GetCenikPolozka(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, TCenikPolozka &polozka)
{
    TStockRecord z;
    const bool found = GetCenikZaznam(dm, sklad, polozkaSkladu, z);
    // Filled by position, so the order must follow the members of TCenikPolozka; two swapped
    // prices would still compile. It also runs when no card was found, which blanks the caller's
    // structure.
    polozka = {z.Text("Nazev"),        z.Text("TypPolozky"),  z.Number("NakupniCena"),
               z.Number("ProdejniCena"), z.Text("Jednotka"),  z.Number("ESazbaDPHn"),
               z.Text("ObjednCislo"),  z.Flag("GenerovatPohyb"), z.Text("Ucet"),
               z.Number("SkladovaCena")};
    return found;
}

bool GetCenikPolozkaProdej(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, TCenikProdej &prodej)
{
    TStockRecord z;
    const bool found = GetCenikZaznam(dm, sklad, polozkaSkladu, z);
    // The order follows TCenikProdej. PocetMistMC needs Integer, since braces do not accept a
    // double for an int.
    prodej = {z.Text("Nazev"),      z.Text("Jednotka"),     z.Number("CenaD1"),        z.Number("CenaD2"),
              z.Number("CenaD3"),   z.Number("CenaD4"),     z.Number("ProdejniCena"),  z.Number("MC"),
              z.Text("TypPolozky"), z.Flag("GenerovatPohyb"), z.Number("ESazbaDPHp"), z.Integer("PocetMistMC"),
              z.Flag("ZaokrNahoruMC"), z.Text("Ucet")};
    return found;
}

bool GetCenikJednotky(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, TCenikJednotky &jednotky)
{
    TStockRecord z;
    const bool found = GetCenikZaznam(dm, sklad, polozkaSkladu, z);
    jednotky = {z.Text("Jednotka"), z.Text("Jednotka1"), z.Text("Jednotka2"), z.Number("MnozstviJ1"),
                z.Number("MnozstviJ2")};
    return found;
}

bool GetCenikSazbaDPH(TdmS &dm, const QString &sklad, const QString &polozkaSkladu, bool nakup, double &sazba)
{
    TStockRecord z;
    const bool found = GetCenikZaznam(dm, sklad, polozkaSkladu, z);
    // A missing card gives 0, the same as a stored zero rate; only the result tells them apart.
    sazba = z.Number(nakup ? "ESazbaDPHn" : "ESazbaDPHp");
    return found;
}

bool GetSklad(TdmS &dm, const QString &sklad, TStockRecord &zaznam)
{
    return ReadStockRecord(dm, *dm.taSklady, {{QStringLiteral("Sklad")}, {}}, {sklad}, kSkladFields, zaznam);
}

bool GetTypPohybuZaznam(TdmS &dm, const QString &typPohybu, TStockRecord &zaznam)
{
    return ReadStockRecord(dm, *dm.taTypyPoh, {{QStringLiteral("TypPohybu")}, {}}, {typPohybu}, kTypPohybuFields, zaznam);
}

bool GetRezervace(TdmS &dm, const QString &doklRada, const QString &doklCislo, const QString &agenda, int klicPol,
                  TStockRecord &zaznam)
{
    const bool found = ReadStockRecord(dm, *dm.taCenikR, DokladStockKey(), {doklRada, doklCislo, agenda, klicPol},
                                 kRezervaceFields, zaznam);
    // The defaults apply only when there is no row: a stored reservation with a null date keeps
    // its null date. The other fields stay blank.
    if (!found) {
        zaznam.Set(QStringLiteral("DatumRezervace"), QDate::currentDate());
        zaznam.Set(QStringLiteral("SmerToku"), 1);
    }
    return found;
}

QString GetSkladNazev(TdmS &dm, const QString &sklad)
{
    TStockRecord z;
    // The result is not needed: a missing warehouse leaves Nazev blank. An error while reading
    // still passes to the caller.
    GetSklad(dm, sklad, z);
    return z.Text("Nazev");
}

QString GetCenikNazev(TdmS &dm, const QString &sklad, const QString &polozkaSkladu)
{
    TStockRecord z;
    // The whole card is fetched, but only Nazev is converted.
    GetCenikZaznam(dm, sklad, polozkaSkladu, z);
    return z.Text("Nazev");
}

QString GetTypPohybuNazev(TdmS &dm, const QString &typPohybu)
{
    TStockRecord z;
    GetTypPohybuZaznam(dm, typPohybu, z);
    return z.Text("Nazev");
}
