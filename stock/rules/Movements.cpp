/*
 * Adds calculated columns to two movement datasets and fills them from the record's stored fields.
 * HookMovements does the wiring and has to run before the tables are opened, since the columns are
 * created in BeforeOpen; OnCalcFields then fills them through the naming and margin functions,
 * which depend on their arguments alone. Defaults for a new record are set on taPohyby only.
 */
#include "stock/rules/Movements.h"

#include "stock/DataModS.h"

#include "ledger/NamedFields.h"
#include "ledger/codelists/CalcFields.h"

#include "data/DataModLsys.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"

namespace {

void calcPohyby(TDataSet &ds)
{
    const int smer = FieldOf(ds, "SmerToku").AsInteger();
    const double mnozstvi = FieldOf(ds, "Mnozstvi").AsFloat();
    const double zakl = FieldOf(ds, "ZaklJednVJedn").AsFloat();
    const double jc = FieldOf(ds, "JednotkovaCena").AsFloat();
    const double zisk = ZiskPohybu(smer, jc, zakl, FieldOf(ds, "SkladovaCena").AsFloat());
    // The signed change of stock in base units: an issue (-1) of 3 units with 12 base units each
    // gives 3 * -1 * 12 = -36.
    FieldOf(ds, "caUpdateMnozstvi").SetAsFloat(mnozstvi * smer * zakl);
    FieldOf(ds, "caCelkem").SetAsFloat(mnozstvi * jc);
    FieldOf(ds, "caZisk").SetAsFloat(zisk);
    // The margin is per base unit, so the quantity is converted as well: a margin of 2 on that
    // issue makes 2 * 3 * 12 = 72.
    FieldOf(ds, "caZiskCelkem").SetAsFloat(smer < 0 ? zisk * mnozstvi * zakl : 0);
    FieldOf(ds, "caNazevAgendy").SetAsString(NazevAgendyPohybu(FieldOf(ds, "Agenda").AsString()));
    FieldOf(ds, "CaNazevOperace")
        .SetAsString(NazevOperacePohybu(FieldOf(ds, "PocatecniStav").AsBoolean(), FieldOf(ds, "Prevod").AsBoolean(),
                                        smer));
    FieldOf(ds, "CaUctovanoText")
        .SetAsString(FieldOf(ds, "Zauctovano").AsBoolean() ? QStringLiteral("Zaúčtováno")
                                                           : QStringLiteral("Neúčtováno"));
}

void addMovementCalcFields(TDataSet &ds)
{
    // The cast is unchecked, so this handler may be bound only to datasets that really are a
    // TTable.
    AddCalcFields(static_cast<TTable &>(ds),
                  {{"caUpdateMnozstvi", ftFloat},
                   {"caCelkem", ftFloat},
                   {"caZisk", ftFloat},
                   {"caZiskCelkem", ftFloat},
                   {"caNazevAgendy", ftString, 30},
                   {"CaNazevOperace", ftString, 30},
                   {"CaUctovanoText", ftString, 15}});
}

} // namespace

QString NazevAgendyPohybu(const QString &agenda)
{
    if (agenda == u"PF")
        return QStringLiteral("Přijaté faktury");
    if (agenda == u"VF")
        return QStringLiteral("Vydané faktury");
    if (agenda == u"SO")
        return QStringLiteral("Skladové operace");
    if (agenda == u"O")
        return QStringLiteral("Objednávky");
    return QStringLiteral("Neurčeno");
}

QString NazevOperacePohybu(bool pocatecniStav, bool prevod, int smerToku)
{
    // The opening state is tested first and so outranks a transfer; below, a direction of 0 reads
    // as an issue.
    if (pocatecniStav)
        return QStringLiteral("Počáteční stav");
    if (prevod)
        return smerToku > 0 ? QStringLiteral("Převod mezi sklady příjem") : QStringLiteral("Převod mezi sklady výdej");
    return smerToku > 0 ? QStringLiteral("Příjem na sklad") : QStringLiteral("Výdej ze skladu");
}

double ZiskPohybu(int smerToku, double jednotkovaCena, double zaklJednVJedn, double skladovaCena)
{
    if (smerToku >= 0 || zaklJednVJedn == 0)
        return 0;
    // A price of 120 for a unit of 12 base units against a stock price of 8 gives 120 / 12 - 8 =
    // 2.
    return jednotkovaCena / zaklJednVJedn - skladovaCena;
}

void HookMovements(TdmS &dm)
{
    for (TFTable *table : {dm.taPohyby, dm.taCenikP}) {
        table->BeforeOpen = addMovementCalcFields;
        table->OnCalcFields = calcPohyby;
    }
    TFTable &pohyby = *dm.taPohyby;
    pohyby.OnNewRecord = [&dm, &pohyby](TDataSet &ds) {
        // Without Lsys no key is drawn and Klic is not set here.
        if (TdmLsys *lsys = dm.Company().Lsys())
            FieldOf(ds, "Klic").SetAsInteger(lsys->KeyGenNext(pohyby.TableName()));
        FieldOf(ds, "ZaklJednVJedn").SetAsFloat(1);
        FieldOf(ds, "Mnozstvi").SetAsFloat(1);
        for (const char *flag : {"Stornovano", "Prevod", "PocatecniStav", "PorusCasPosl", "Zauctovano"})
            FieldOf(ds, flag).SetAsBoolean(false);
        FieldOf(ds, "SmerToku").SetAsInteger(1);
        const QString sklady = GetSqlTableName(*dm.taSklady);
        // The warehouse is filled in only when exactly one exists; with none or several, Sklad is
        // not set here.
        if (dm.dbS()->SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(sklady)).toInt() == 1)
            FieldOf(ds, "Sklad").SetValue(dm.dbS()->SelectValue(QStringLiteral("SELECT Sklad FROM %1").arg(sklady)));
    };
}
