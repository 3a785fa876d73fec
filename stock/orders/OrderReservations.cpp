#include "stock/orders/OrderReservations.h"

#include "stock/DataModS.h"
#include "stock/reservations/Reservations.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

namespace {

const QString kAgendaObjednavky = QStringLiteral("O");

} // namespace

bool DeleteOrderReservations(TdmS &dm, const QString &rada, const QString &cislo, int klicSklad, QString &error)
{
    error.clear();
    try {
        if (klicSklad == 0)
            DeleteRezervaceCelehoDokladu(dm, rada, cislo, kAgendaObjednavky);
        else
            DeleteRezervacePolozky(dm, TPolozkaDokladu{rada, cislo, kAgendaObjednavky, klicSklad});
        return true;
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        error = e.Message();
        return false;
    }
}

bool WriteOrderItemReservation(TdmS &dm, const TOrderItemReservation &item, QString &error)
{
    error.clear();
    TRezervacePolozky r;
    r.Polozka = TPolozkaDokladu{item.DoklRada, item.DoklCislo, kAgendaObjednavky, item.KlicSklad};
    r.Sklad = item.Sklad;
    r.PolozkaSkladu = item.PolozkaSkladu;
    r.DatumRezervace = item.Datum;
    r.Mnozstvi = item.Mnozstvi;
    r.Jednotka = item.Jednotka;
    r.ZaklJednVJedn = item.ZaklJednVJedn;
    r.JednCena = item.JednCena;
    r.SmerToku = item.Vydana ? 1 : -1;
    r.FirmaNazev = item.FirmaNazev;
    r.Poznamka = item.Poznamka;
    try {
        WriteRezervacePolozky(dm, r);
        return true;
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        error = e.Message();
        return false;
    }
}

bool ReserveOrderItems(TdmS &dm, const QString &rada, const QString &cislo, QString &error)
{
    error.clear();
    const QString header = GetSqlTableName(*dm.taObjH);
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT p.KlicSklad, p.Sklad, p.PolozkaSkladu, p.Mnozstvi, p.ZaklJednVJedn, p.JednCena, "
                            "p.Jednotka, p.Poznamka, h.Datum, h.TypDokladu, h.FirmaNazev, h.FirmaJmeno FROM %1 p JOIN %2 h "
                            "ON h.DoklSRada = p.DoklSRada AND h.DoklSCislo = p.DoklSCislo WHERE p.DoklSRada = :rada AND "
                            "p.DoklSCislo = :cislo AND p.Rezervovat = :ano AND COALESCE(p.Stav, '') <> :dodana AND "
                            "COALESCE(p.PolozkaSkladu, '') <> '' ORDER BY p.Klic")
                 .arg(GetSqlTableName(*dm.taObjP), header));
    q.ParamByName(QStringLiteral("rada")) = rada;
    q.ParamByName(QStringLiteral("cislo")) = cislo;
    q.ParamByName(QStringLiteral("ano")) = true;
    q.ParamByName(QStringLiteral("dodana")) = QStringLiteral("V");
    q.Open();
    std::vector<TOrderItemReservation> items;
    for (; !q.Eof(); q.Next()) {
        const auto s = [&](const char *name) { return q.FieldByName(QLatin1String(name))->AsString(); };
        const auto n = [&](const char *name) { return q.FieldByName(QLatin1String(name))->AsFloat(); };
        TOrderItemReservation r;
        r.DoklRada = rada;
        r.DoklCislo = cislo;
        r.KlicSklad = q.FieldByName(QStringLiteral("KlicSklad"))->AsInteger();
        r.Sklad = s("Sklad");
        r.PolozkaSkladu = s("PolozkaSkladu");
        r.Datum = q.FieldByName(QStringLiteral("Datum"))->AsDateTime().date();
        r.Mnozstvi = n("Mnozstvi");
        r.ZaklJednVJedn = n("ZaklJednVJedn");
        r.JednCena = n("JednCena");
        r.Jednotka = s("Jednotka");
        r.Poznamka = s("Poznamka");
        r.FirmaNazev = s("FirmaNazev").isEmpty() ? s("FirmaJmeno") : s("FirmaNazev");
        r.Vydana = s("TypDokladu") == u"V";
        items.push_back(r);
    }
    q.Close();
    TUnitOfWork unit(*dm.dbS());
    for (const TOrderItemReservation &r : items)
        if (!WriteOrderItemReservation(dm, r, error))
            return false;
    unit.Commit();
    return true;
}
