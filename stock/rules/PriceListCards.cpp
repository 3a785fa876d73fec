/*
 * Binds the rules of a price-list card to the events of taCenik, so they hold for whatever edits
 * through that table. An insert passes beforeInsert and newCard, a save passes beforePost with its
 * error and warning checks, and afterPost then moves the warehouse's next item number on, which
 * newCard reads for the following card. A step is refused by showing a message where there is one
 * and calling Abort(). HookPriceListCards makes the bindings and adds the field handlers when the
 * table opens; GetCenikDefaultValue stands apart and answers on request.
 */
#include "stock/rules/PriceListCards.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"
#include "stock/StockReaders.h"
#include "stock/rules/PriceList.h"
#include "stock/rules/PriceListIntrastat.h"
#include "stock/rules/StockLists.h"
#include "stock/rules/StockWriters.h"

#include "ledger/NamedFields.h"
#include "ledger/codelists/CalcFields.h"

#include "data/LegalLookups.h"
#include "data/Nesrovnalosti.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/NumberText.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

namespace {

const QString kCaptionCenik = QStringLiteral("Ceník");

// Counts in the database rather than in the dataset, so a filter or master link on the table does
// not hide rows. The const_cast is there because GetSqlTableName takes a non-const table.
bool hasRows(TdmS &dm, const TFTable &table, const QString &sklad, const QString &polozka)
{
    return dm.dbS()
               ->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Sklad = ? AND PolozkaSkladu = ?")
                                 .arg(GetSqlTableName(const_cast<TFTable &>(table))),
                             {sklad, polozka})
               .toInt() > 0;
}

void newCard(TdmS &dm, TDataSet &ds)
{
    TStockRecord sklad;
    GetSklad(dm, FieldOf(ds, "Sklad").AsString(), sklad);
    // PristiCislo is what afterPost stored after an earlier card; when it is empty, the item
    // number is left for the user to fill in.
    if (!sklad.Text("PristiCislo").isEmpty())
        FieldOf(ds, "PolozkaSkladu").SetAsString(sklad.Text("PristiCislo"));
    FieldOf(ds, "GenerovatPohyb").SetAsBoolean(true);
    FieldOf(ds, "Exportovat").SetAsBoolean(false);
    FieldOf(ds, "VyrobniCisla").SetAsBoolean(false);
    // Margins, update flags and rounding are copied from the stock parameters into the card. From
    // then on the card's own values count, so a later change of the parameters does not reprice
    // it.
    TSklParMarze marze;
    GetSklParMarze(dm, marze);
    FieldOf(ds, "Marze").SetAsFloat(marze.Marze);
    for (int n = 0; n < 4; ++n)
        FieldOf(ds, QStringLiteral("MarzeD%1").arg(n + 1).toLatin1().constData()).SetAsFloat(marze.MarzeD[n]);
    FieldOf(ds, "AktualizacePC").SetAsBoolean(marze.AktualizacePC);
    FieldOf(ds, "AktualizaceNC").SetAsBoolean(marze.AktualizaceNC);
    FieldOf(ds, "AktualizaceDC").SetAsBoolean(marze.AktualizaceDC);
    FieldOf(ds, "AktualDodav").SetAsBoolean(marze.AktualDodav);
    // The names differ between the two sides: PocetMistPC and ZaokrPCNahoru fill PocetMistZ and
    // ZaokrNahoruZ, the rounding order and direction that CenaZMarze gets for the selling and
    // dealer prices.
    FieldOf(ds, "PocetMistZ").SetAsInteger(marze.PocetMistPC);
    FieldOf(ds, "PocetMistMC").SetAsInteger(marze.PocetMistMC);
    FieldOf(ds, "ZaokrNahoruZ").SetAsBoolean(marze.ZaokrPCNahoru);
    FieldOf(ds, "ZaokrNahoruMC").SetAsBoolean(marze.ZaokrMCNahoru);
    for (const char *zero : {"Blokace", "MinMnozstvi", "Objednano", "Rezervace"})
        FieldOf(ds, zero).SetAsFloat(0);
    FieldOf(ds, "ZakazRozpoctu").SetAsBoolean(false);
    FieldOf(ds, "Prepocet").SetAsBoolean(false);
}

// Shared first step of inserting, saving and deleting a card: it stops the operation as soon as
// CheckUnsavedTable answers true for the groups, the warehouses or the stock parameters.
void refuseUnsavedLists(TdmS &dm)
{
    if (CheckUnsavedTable(*dm.taSkupiny) || CheckUnsavedTable(*dm.taSklady) || CheckUnsavedTable(*dm.taSklPar))
        Abort();
}

// In the price list's window a card belongs to the warehouse chosen in its tree; at the tree's root
// ("Vše") a new card would have none, and no document could take it.
void beforeInsert(TdmS &dm, const TFTable &t)
{
    refuseUnsavedLists(dm);
    // An empty MasterFields means that no warehouse is chosen in the tree. With the window closed
    // the insert goes on without this test.
    if (!dm.PriceListWindowOpen || !t.MasterFields().isEmpty())
        return;
    ShowErrorMsg(kCaptionCenik, QStringLiteral("Nový záznam nelze pořídit bez výběru skladu. Vyberte nejprve sklad v "
                                               "obsahu. (Přejděte do Obsahu klávesou Alt+B, vyberte sklad, stiskněte "
                                               "Enter a můžete pořídit nový záznam.)"));
    Abort();
}

void beforePost(TdmS &dm, TDataSet &ds)
{
    refuseUnsavedLists(dm);
    // Flags left null become false before the checks, because CheckCenikErrors already reads
    // GenerovatPohyb and the saved card should hold a definite yes or no.
    for (const char *flag : {"Prepocet", "GenerovatPohyb", "VyrobniCisla", "Exportovat", "ZaokrNahoruZ",
                             "ZaokrNahoruMC", "AktualizacePC", "AktualizaceNC", "AktualizaceDC", "AktualDodav"})
        if (FieldOf(ds, flag).IsNull())
            FieldOf(ds, flag).SetAsBoolean(false);
    if (FieldOf(ds, "MinMnozstvi").IsNull())
        FieldOf(ds, "MinMnozstvi").SetAsFloat(0);
    // The lists belong to the company object and are shared, so entries of an earlier check have
    // to go first.
    TCheckLists &lists = dm.Company().CheckLists();
    lists.Clear();
    // Warnings are looked for only when there are no errors; nullptr asks for the whole card
    // instead of one field.
    if (!CheckCenikErrors(dm, lists.Errors, nullptr))
        CheckCenikWarnings(dm, lists.Warnings, nullptr);
    // A true answer means the card is not to be saved, and Abort() leaves it in the edit.
    if (ShowNesrovnalosti(kCaptionCenik, lists.Errors, lists.Warnings))
        Abort();
}

// The warehouse offers the item number after the saved one to its next card; the card stays saved when
// that fails.
void afterPost(TdmS &dm, TDataSet &ds)
{
    // Only a whole number has a successor to offer: after an item such as A12 the warehouse keeps
    // the number it offered before.
    const QString polozka = FieldOf(ds, "PolozkaSkladu").AsString();
    if (!IsIntegerText(polozka))
        return;
    QString error;
    if (!WriteSklad(dm, FieldOf(ds, "Sklad").AsString(), false, {{"PristiCislo", IncNumberText(polozka)}}, error))
        ShowErrorMsg(kCaptionCenik,
                     QStringLiteral("Nepodařilo se aktualizovat označení ceníkové položky v seznamu skladů z důvodu "
                                    ":\n%1.\nPři vytvoření nové ceníkové karty bude použito poslední označení "
                                    "skladové zásoby.")
                         .arg(error));
}

void beforeDelete(TdmS &dm, TDataSet &ds)
{
    refuseUnsavedLists(dm);
    const QString sklad = FieldOf(ds, "Sklad").AsString();
    const QString polozka = FieldOf(ds, "PolozkaSkladu").AsString();
    // Movements and reservations refer to the card by warehouse and item number, so deleting it
    // would leave them pointing at nothing. Both are counted for the stored key before the delete
    // goes ahead.
    if (hasRows(dm, *dm.taPohyby, sklad, polozka) || hasRows(dm, *dm.taCenikR, sklad, polozka)) {
        ShowErrorMsg(kCaptionCenik, QStringLiteral("Skladovou položku nelze smazat, protože má skladové pohyby. "
                                                   "Odstraňte nejprve pohyby."));
        Abort();
    }
}

// Fills the calculated fields from the card's own values. A quantity of 10 at a stock price of 20
// is worth 200; with 2 blocked and a minimum of 3, 10 - 2 - 3 = 5 can be issued. The result goes
// below zero when the stock is under the minimum, and Rezervace is not subtracted.
void calcCard(TDataSet &ds)
{
    FieldOf(ds, "CaTypPolozky").SetAsString(NazevTypuPolozky(FieldOf(ds, "TypPolozky").AsString()));
    const double mnozstvi = FieldOf(ds, "Mnozstvi").AsFloat();
    FieldOf(ds, "CaHodnotaSkladu").SetAsFloat(mnozstvi * FieldOf(ds, "SkladovaCena").AsFloat());
    FieldOf(ds, "CaVyskladMnozs")
        .SetAsFloat(mnozstvi - FieldOf(ds, "Blokace").AsFloat() - FieldOf(ds, "MinMnozstvi").AsFloat());
}

} // namespace

QString NazevTypuPolozky(const QString &typPolozky)
{
    // Runs parallel to the letters of kTypyPolozek: the position of a letter there is the index
    // here. A letter added there needs its name at the same position, and index 7 must remain the
    // undetermined one, since an empty, longer or unknown code falls back to it.
    static const char *const names[] = {"Zboží", "Výrobek", "Materiál", "Polotovar",
                                        "Obal",  "Služba",  "Sestava",  "Neurčeno"};
    const int at = typPolozky.size() == 1 ? QByteArray(kTypyPolozek).indexOf(typPolozky.at(0).toLatin1()) : -1;
    return QString::fromUtf8(names[at < 0 ? 7 : at]);
}

bool CheckCenikErrors(TdmS &dm, TCheckList &errors, const TField *field)
{
    // Without an open company nothing is checked and the answer is false, the same as for a card
    // without errors.
    if (!dm.Company().IsFirmaOpen())
        return false;
    // The list may arrive with entries in it, so the answer compares sizes instead of testing for
    // emptiness.
    const auto before = errors.size();
    TFTable &t = *dm.taCenik;
    TField &typ = FieldOf(t, "TypPolozky");
    const QString value = typ.AsString();
    // The length is tested first, so at(0) is not reached for an empty type. Fields are compared
    // by address, which means the caller has to pass the field object of taCenik itself.
    if ((!field || field == &typ) && (value.size() != 1 || !QByteArray(kTypyPolozek).contains(value.at(0).toLatin1())))
        errors << TCheckEntry{QStringLiteral("Položka skladu může být pouze Z, V, M, P, O, L, S, N. Změňte zkratku "
                                             "položky skladu."),
                              &typ};
    TField &ucet = FieldOf(t, "Ucet");
    // The account matters only if the card generates movements that are posted: IsPU() holds, the
    // stock method is A and the card's warehouse has Uctovat set. Otherwise the account goes
    // unchecked, even when empty.
    if (dm.Company().IsPU() && FieldOf(t, "GenerovatPohyb").AsBoolean() && (!field || field == &ucet)) {
        QString metoda;
        GetMetodaSkladu(dm, metoda);
        TStockRecord sklad;
        GetSklad(dm, FieldOf(t, "Sklad").AsString(), sklad);
        if (metoda == u"A" && sklad.Flag("Uctovat"))
            CheckSkladovyUcet(dm, ucet, errors);
    }
    return errors.size() > before;
}

bool CheckCenikWarnings(TdmS &dm, TCheckList &warnings, const TField *field)
{
    if (!dm.Company().IsFirmaOpen() || !dm.Company().PlatDPH())
        return false;
    const auto before = warnings.size();
    double zakladni = 0;
    double snizena = 0;
    // The rates are those of today, so a card saved earlier may draw a warning after a change of
    // rates although nobody edited it.
    GetSazbyDph(QDate::currentDate(), zakladni, snizena);
    // Compared exactly, without a tolerance: if the rates were 21 and 12, then 21, 12 and 0 would
    // pass and 15 would be warned about.
    const auto allowed = [&](double sazba) { return sazba == 0 || sazba == zakladni || sazba == snizena; };
    const QString rates = QString::asprintf("%2.0f, %2.0f, %2.0f ", snizena, zakladni, 0.0);
    TFTable &t = *dm.taCenik;
    TField &prodej = FieldOf(t, "ESazbaDPHp");
    if ((!field || field == &prodej) && !allowed(prodej.AsFloat()))
        warnings << TCheckEntry{QStringLiteral("Sazba DPH není v parametrech pro DPH v nastavení firmy. DPH pro prodej "
                                               "může obsahovat pouze sazby ") +
                                    rates,
                                &prodej};
    TField &nakup = FieldOf(t, "ESazbaDPHn");
    if ((!field || field == &nakup) && !allowed(nakup.AsFloat()))
        warnings << TCheckEntry{QStringLiteral("Sazba DPH není v parametrech pro DPH v nastavení firmy. DPH pro nákup "
                                               "může obsahovat sazby ") +
                                    rates,
                                &nakup};
    return warnings.size() > before;
}

QVariant GetCenikDefaultValue(TdmS &dm, const TField &field)
{
    TFTable &t = *dm.taCenik;
    const QString name = field.FieldName();
    const int order = FieldOf(t, "PocetMistZ").AsInteger();
    const bool nahoru = FieldOf(t, "ZaokrNahoruZ").AsBoolean();
    if (name == u"ProdejniCena") {
        // With neither margin nor surcharge the formula would just return the purchase price, so
        // the present selling price is offered instead. One of the two is enough to calculate:
        // purchase 100 with a margin of 30 and a surcharge of 5 gives 135 before rounding.
        if (FieldOf(t, "Marze").IsNull() && FieldOf(t, "Prirazka").IsNull())
            return field.Value();
        return CenaZMarze(FieldOf(t, "NakupniCena").AsFloat(), FieldOf(t, "Marze").AsFloat(),
                          FieldOf(t, "Prirazka").AsFloat(), order, nahoru);
    }
    // Matches CenaD and one more character, whose digit picks the margin: CenaD3 uses MarzeD3. The
    // base is the selling price now in the record, so that one has to be settled before the dealer
    // prices are asked for.
    if (name.size() == 6 && name.startsWith(QLatin1String("CenaD"))) {
        const QByteArray marze = QByteArrayLiteral("MarzeD") + name.right(1).toLatin1();
        return CenaZMarze(FieldOf(t, "ProdejniCena").AsFloat(), FieldOf(t, marze.constData()).AsFloat(), 0, order,
                          nahoru);
    }
    if (name == u"IntraKoefMJ")
        return 1.0;
    return field.Value();
}

// The handlers keep references to dm and its table, so both must outlive them. Call it once, after
// the rights handlers are set: a second call would take the handlers bound here for the earlier
// ones and run their checks twice.
void HookPriceListCards(TdmS &dm)
{
    TFTable &t = *dm.taCenik;
    // The card's recalculation mark names no movement: the movements view stays empty until the price-list
    // window links it on the card's item.
    t.BeforeOpen = [](TDataSet &ds) {
        // The calculated fields have to exist before the table opens, because OnCalcFields writes
        // to them for the records it shows.
        AddCalcFields(static_cast<TTable &>(ds), {{"CaPrepocetSkl", ftString, 15},
                                                  {"CaTypPolozky", ftString, 15},
                                                  {"CaHodnotaSkladu", ftFloat},
                                                  {"CaVyskladMnozs", ftFloat},
                                                  {"EOddeleniNazev", ftString, 35}});
    };
    t.OnCalcFields = [&dm](TDataSet &ds) {
        calcCard(ds);
        // the e-shop department by its name
        const QVariant id = FieldOf(ds, "EOddeleniID").Value();
        if (id.isNull())
            return;
        // An open department table answers from its loaded rows; a closed one is not opened for
        // this, the name is read by a query instead.
        TFTable &departments = *dm.taEOddeleni;
        FieldOf(ds, "EOddeleniNazev")
            .SetValue(departments.Active()
                          ? departments.Lookup(QStringLiteral("Klic"), id, QStringLiteral("Oddeleni"))
                          : dm.dbS()->SelectValue(QStringLiteral("SELECT Oddeleni FROM %1 WHERE Klic = ?")
                                                      .arg(GetSqlTableName(departments)),
                                                  {id}));
    };
    // The capture saves the handler set earlier before the assignment replaces it. It runs first,
    // so a refusal for missing rights comes before the card rules.
    t.BeforeInsert = [&dm, &t, rights = t.BeforeInsert](TDataSet &ds) {
        if (rights)
            rights(ds);
        beforeInsert(dm, t);
    };
    t.OnNewRecord = [&dm](TDataSet &ds) { newCard(dm, ds); };
    t.BeforePost = [&dm](TDataSet &ds) { beforePost(dm, ds); };
    t.AfterPost = [&dm](TDataSet &ds) { afterPost(dm, ds); };
    t.BeforeDelete = [&dm, rights = t.BeforeDelete](TDataSet &ds) {
        if (rights)
            rights(ds);
        beforeDelete(dm, ds);
    };
    t.AfterOpen = [&dm, &t](TDataSet &) {
        // A change of type overwrites GenerovatPohyb, also one the user set by hand: L, a service,
        // turns it off and other types turn it on.
        FieldOf(t, "TypPolozky").OnChange = [&t](TField &typ) {
            FieldOf(t, "GenerovatPohyb").SetAsBoolean(typ.AsString() != u"L");
        };
        HookPriceListIntrastat(dm);
        // The movements name their card by its number: a card that has some keeps it. Only the new number
        // is refused; what else the user changed on the card stays in the edit.
        FieldOf(t, "PolozkaSkladu").OnValidate = [&dm, &t](TField &polozka) {
            // The old values are the key the movements carry, so these are looked up, not the
            // number just typed. A card still being inserted has no stored key and may be
            // renumbered freely.
            if (t.State() != dsEdit ||
                !hasRows(dm, *dm.taPohyby, FieldOf(t, "Sklad").OldValue().toString(), polozka.OldValue().toString()))
                return;
            ShowErrorMsg(kCaptionCenik, QStringLiteral("V ceníku nelze změnit číslo položky. Položku můžete smazat a "
                                                       "vytvořit novou."));
            Abort();
        };
    };
}
