#include "stock/orders/OrderReservations.h"

#include "stock/DataModS.h"
#include "stock/rules/CardFigures.h"
#include "stock/rules/StockWriters.h"

#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"

namespace {

const QString kAgendaObjednavky = QStringLiteral("O");

} // namespace

bool DeleteOrderReservations(TdmS &dm, const QString &rada, const QString &cislo, int klicSklad, QString &error)
{
    return DeleteRezervaceDokladu(dm, TPolozkaDokladu{rada, cislo, kAgendaObjednavky, klicSklad}, klicSklad == 0,
                                  error);
}

bool WriteOrderItemReservation(TdmS &dm, const TOrderItemReservation &item, QString &error)
{
    error.clear();
    TUnitOfWork unit(*dm.dbS());
    const TPolozkaDokladu key{item.DoklRada, item.DoklCislo, kAgendaObjednavky, item.KlicSklad};
    if (!DeleteRezervaceDokladu(dm, key, false, error))
        return false;
    const double adit = item.Mnozstvi * item.ZaklJednVJedn;
    const int smerToku = item.Vydana ? 1 : -1;
    if (!WriteRezervace(dm, key, true,
                        {{"Sklad", item.Sklad},
                         {"PolozkaSkladu", item.PolozkaSkladu},
                         {"DatumRezervace", item.Datum.isValid() ? QVariant(item.Datum) : QVariant()},
                         {"Mnozstvi", item.Mnozstvi},
                         {"Jednotka", item.Jednotka},
                         {"ZaklJednVJedn", item.ZaklJednVJedn},
                         {"JednCena", item.JednCena},
                         {"SmerToku", smerToku},
                         {"AditMnozstvi", adit},
                         {"FirmaNazev", item.FirmaNazev},
                         {"Poznamka", item.Poznamka}},
                        error))
        return false;
    TZmenaRezervace zmena;
    zmena.Sklad = item.Sklad;
    zmena.PolozkaSkladu = item.PolozkaSkladu;
    zmena.Agenda = kAgendaObjednavky;
    zmena.AditMnozstvi = adit;
    zmena.SmerToku = smerToku;
    if (!UpdateCenikRezervace(dm, zmena, error))
        return false;
    unit.Commit();
    return true;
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
