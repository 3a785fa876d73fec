/*
 * Checks the current record of the trips, vehicles and routes and adds a message to the given list
 * for what does not fit. TRowCheck decides which tests apply: the trip checks serve one field or
 * the whole record, the vehicle and route checks the whole record. Errors and warnings are
 * separate functions, so that a caller can leave out the warnings once there are errors. The
 * record itself is not changed here.
 */
#include "office/vehicles/VehicleLogChecks.h"

#include "office/DataModK.h"
#include "ledger/RunningFigures.h"

#include "ledger/DataModL.h"
#include "ledger/NamedFields.h"
#include "ledger/RowCheck.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDataSource.h"

namespace {

// Without a ledger each driver counts as known, so no message about a missing one arises.
bool knownDriver(TdmL *ledger, const QString &ridic)
{
    return !ledger || RowExists(*ledger->taAdresy, {QStringLiteral("Firma")}, {ridic});
}

QString driverMissing(const QString &ridic)
{
    return QStringLiteral("V adresáři firem nebo osob neexistuje řidič %1. Vyberte řidiče z adresáře firem.").arg(ridic);
}

} // namespace

QString SelectedVozidlo(TdmK &dm)
{
    // The choice is read from the narrowing of the trips table, so the checks follow whatever the
    // log currently shows.
    return NarrowedTo(*dm.taJizdy, "Vozidlo");
}

bool CheckJizdyErrors(TdmK &dm, TCheckList &errors, TField *field)
{
    TRowCheck c(*dm.taJizdy, errors, field);
    const QString vozidlo = c.s("Vozidlo");
    if (c.forField("Vozidlo") && !RowExists(*dm.taAuta, {QStringLiteral("Vozidlo")}, {vozidlo}))
        c.add(QStringLiteral("V seznamu vozidel neexistuje vozidlo %1. Vyberte vozidlo ze seznamu.").arg(vozidlo),
              "Vozidlo");
    const TField &prijezd = *c.f("DatumPrij");
    const TField &odjezd = *c.f("Datum");
    // Only the days are compared, so times do not matter here, and a trip with either date empty
    // passes.
    if (c.forField("DatumPrij") && !prijezd.IsNull() && !odjezd.IsNull() &&
        odjezd.AsDateTime().date() > prijezd.AsDateTime().date())
        c.add(QStringLiteral("Datum příjezdu je menší než datum odjezdu. Změňte datum příjezdu"), "DatumPrij");
    const QString selected = SelectedVozidlo(dm);
    // Applies only while the trips are narrowed to one vehicle; a trip of another would not belong
    // among those shown.
    if (c.forField("Vozidlo") && !selected.isEmpty() && !vozidlo.isEmpty() && selected != vozidlo)
        c.add(QStringLiteral("Nelze zadat jiné vozidlo než vybrané %1. Zadejte vozidlo, které je vybrané v obsahu.")
                  .arg(selected),
              "Vozidlo");
    // Equal readings pass: 12085 to 12085 is accepted, 12085 to 12080 is not.
    if (c.forField("KonStavTachometru") &&
        c.f("KonStavTachometru")->AsInteger() < c.f("PocStavTachometru")->AsInteger())
        c.add(QStringLiteral("Konečný stav tachometru je menší než počáteční stav. Zkontrolujte a upravte počáteční a "
                             "koncový stav tachometru."),
              "KonStavTachometru");
    // Asked of the whole record only, so this test does not report a vehicle field that is merely
    // empty while the user is typing.
    if (c.record())
        c.required("Vozidlo");
    return c.added();
}

bool CheckJizdyWarnings(TdmK &dm, TdmL *ledger, TCheckList &warnings, TField *field)
{
    TRowCheck c(*dm.taJizdy, warnings, field);
    const QString ridic = c.s("Ridic");
    // Tied to the vehicle because choosing one fills in its driver, while the message points at
    // the driver's field.
    if (c.forField("Vozidlo") && !ridic.isEmpty() && !knownDriver(ledger, ridic))
        c.add(driverMissing(ridic), "Ridic");
    // Readings of 12000 and 12085 with a distance of 80 are reported, being 5 km apart. As a
    // warning it does not count among the errors.
    if (c.forField("Vzdalenost") &&
        c.f("KonStavTachometru")->AsInteger() - c.f("PocStavTachometru")->AsInteger() != c.f("Vzdalenost")->AsInteger())
        c.add(QStringLiteral("Existuje rozdíl mezi stavem tachometru a vzdáleností. Zkontrolujte a upravte stav "
                             "tachometru nebo vzdálenost."),
              "Vzdalenost");
    const QString cesta = c.s("Cesta");
    // Routes may be deleted while trips still name them, so a missing route is a warning and not
    // an error.
    if (c.forField("Vozidlo") && !cesta.isEmpty() && !RowExists(*dm.taCesty, {QStringLiteral("Cesta")}, {cesta}))
        c.add(QStringLiteral("Zadaná cesta neexistuje v seznamu opakovaných cest. Změňte zkratku cesty"), "Cesta");
    return c.added();
}

bool CheckAutaErrors(TdmK &dm, TdmL *ledger, TCheckList &errors)
{
    TRowCheck c(*dm.taAuta, errors, nullptr);
    if (c.s("Vozidlo").isEmpty())
        c.add(QStringLiteral("Prázdná zkratka vozidla. Zadejte označení vozidla"), "Vozidlo");
    const QString ridic = c.s("Ridic");
    // For a vehicle an unknown driver is an error, while the same finding on a trip is only a
    // warning. An empty driver is allowed.
    if (!ridic.isEmpty() && !knownDriver(ledger, ridic))
        c.add(driverMissing(ridic), "Ridic");
    return c.added();
}

bool CheckAutaWarnings(TdmK &dm, TCheckList &warnings)
{
    TRowCheck c(*dm.taAuta, warnings, nullptr);
    const QString kategorie = c.s("Kategorie");
    // An empty category passes. The comparison respects case, so a small m is reported.
    if (kategorie.isEmpty() || QStringList{"M", "O", "N", "Z"}.contains(kategorie))
        return false;
    c.add(QStringLiteral("Kategorie vozidla jsou %1 motocykl, %2 osobní, %3 nákladní, %4 zvláštní. Změňte kategorii ")
              .arg(u'M')
              .arg(u'O')
              .arg(u'N')
              .arg(u'Z'),
          "Kategorie");
    return true;
}

bool CheckCestyErrors(TdmK &dm, TCheckList &errors)
{
    TRowCheck c(*dm.taCesty, errors, nullptr);
    if (!c.s("Cesta").isEmpty())
        return false;
    c.add(QStringLiteral("Není zadaní zkratka opakované cesty. Zadejte zkratku opakované cesty"), "Cesta");
    return true;
}
