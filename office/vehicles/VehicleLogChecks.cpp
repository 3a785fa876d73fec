#include "office/vehicles/VehicleLogChecks.h"

#include "office/DataModK.h"
#include "ledger/RunningFigures.h"

#include "ledger/DataModL.h"
#include "ledger/NamedFields.h"
#include "ledger/RecordChecks.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDataSource.h"

namespace {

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
    return NarrowedTo(*dm.taJizdy, "Vozidlo");
}

bool CheckJizdyErrors(TdmK &dm, TCheckList &errors, TField *field)
{
    const TFTable &t = *dm.taJizdy;
    const qsizetype before = errors.size();
    const QString vozidlo = FieldText(t, "Vozidlo");
    if (CoversField(field, "Vozidlo") && !RowExists(*dm.taAuta, {QStringLiteral("Vozidlo")}, {vozidlo}))
        errors << TCheckEntry{QStringLiteral("V seznamu vozidel neexistuje vozidlo %1. Vyberte vozidlo ze seznamu.")
                                  .arg(vozidlo),
                              &FieldOf(t, "Vozidlo")};
    TField &prijezd = FieldOf(t, "DatumPrij");
    if (CoversField(field, "DatumPrij") && !prijezd.IsNull() && !FieldOf(t, "Datum").IsNull() &&
        FieldOf(t, "Datum").AsDateTime().date() > prijezd.AsDateTime().date())
        errors << TCheckEntry{QStringLiteral("Datum příjezdu je menší než datum odjezdu. Změňte datum příjezdu"),
                              &prijezd};
    const QString selected = SelectedVozidlo(dm);
    if (CoversField(field, "Vozidlo") && !selected.isEmpty() && !vozidlo.isEmpty() && selected != vozidlo)
        errors << TCheckEntry{QStringLiteral("Nelze zadat jiné vozidlo než vybrané %1. Zadejte vozidlo, které je "
                                             "vybrané v obsahu.")
                                  .arg(selected),
                              &FieldOf(t, "Vozidlo")};
    if (CoversField(field, "KonStavTachometru") &&
        FieldOf(t, "KonStavTachometru").AsInteger() < FieldOf(t, "PocStavTachometru").AsInteger())
        errors << TCheckEntry{QStringLiteral("Konečný stav tachometru je menší než počáteční stav. Zkontrolujte a "
                                             "upravte počáteční a koncový stav tachometru."),
                              &FieldOf(t, "KonStavTachometru")};
    if (!field) {
        int count = 0;
        CheckRequiredField(FieldOf(t, "Vozidlo"), errors, count, false);
    }
    return errors.size() > before;
}

bool CheckJizdyWarnings(TdmK &dm, TdmL *ledger, TCheckList &warnings, TField *field)
{
    const TFTable &t = *dm.taJizdy;
    const qsizetype before = warnings.size();
    const QString ridic = FieldText(t, "Ridic");
    if (CoversField(field, "Vozidlo") && !ridic.isEmpty() && !knownDriver(ledger, ridic))
        warnings << TCheckEntry{driverMissing(ridic), &FieldOf(t, "Ridic")};
    if (CoversField(field, "Vzdalenost") && FieldOf(t, "KonStavTachometru").AsInteger() -
                                                FieldOf(t, "PocStavTachometru").AsInteger() !=
                                            FieldOf(t, "Vzdalenost").AsInteger())
        warnings << TCheckEntry{QStringLiteral("Existuje rozdíl mezi stavem tachometru a vzdáleností. Zkontrolujte a "
                                               "upravte stav tachometru nebo vzdálenost."),
                                &FieldOf(t, "Vzdalenost")};
    const QString cesta = FieldText(t, "Cesta");
    if (CoversField(field, "Vozidlo") && !cesta.isEmpty() && !RowExists(*dm.taCesty, {QStringLiteral("Cesta")}, {cesta}))
        warnings << TCheckEntry{
            QStringLiteral("Zadaná cesta neexistuje v seznamu opakovaných cest. Změňte zkratku cesty"),
            &FieldOf(t, "Cesta")};
    return warnings.size() > before;
}

bool CheckAutaErrors(TdmK &dm, TdmL *ledger, TCheckList &errors)
{
    const TFTable &t = *dm.taAuta;
    const qsizetype before = errors.size();
    if (FieldText(t, "Vozidlo").isEmpty())
        errors << TCheckEntry{QStringLiteral("Prázdná zkratka vozidla. Zadejte označení vozidla"), &FieldOf(t, "Vozidlo")};
    const QString ridic = FieldText(t, "Ridic");
    if (!ridic.isEmpty() && !knownDriver(ledger, ridic))
        errors << TCheckEntry{driverMissing(ridic), &FieldOf(t, "Ridic")};
    return errors.size() > before;
}

bool CheckAutaWarnings(TdmK &dm, TCheckList &warnings)
{
    const TFTable &t = *dm.taAuta;
    const QString kategorie = FieldText(t, "Kategorie");
    if (kategorie.isEmpty() || QStringList{"M", "O", "N", "Z"}.contains(kategorie))
        return false;
    warnings << TCheckEntry{QStringLiteral("Kategorie vozidla jsou %1 motocykl, %2 osobní, %3 nákladní, %4 zvláštní. "
                                           "Změňte kategorii ")
                                .arg(u'M')
                                .arg(u'O')
                                .arg(u'N')
                                .arg(u'Z'),
                            &FieldOf(t, "Kategorie")};
    return true;
}

bool CheckCestyErrors(TdmK &dm, TCheckList &errors)
{
    if (!FieldText(*dm.taCesty, "Cesta").isEmpty())
        return false;
    errors << TCheckEntry{QStringLiteral("Není zadaní zkratka opakované cesty. Zadejte zkratku opakované cesty"),
                          &FieldOf(*dm.taCesty, "Cesta")};
    return true;
}
