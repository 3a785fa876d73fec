/*
 * Works out card prices from margins and changes price-list cards in bulk by SQL. The bulk
 * functions pass their statements as a lambda to InPriceListUnit, which runs them in one
 * TUnitOfWork, turns an Exception into false with its message and refreshes taCenik after the
 * commit. Their WHERE text comes from cardCondition, which fills the matching value list as it
 * goes, so text and values belong together.
 */
#include "stock/rules/PriceList.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/QGGenUtils.h"
#include "lib/util/Rounding.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <memory>

namespace {

// The WHERE of a card selection over the price list (its columns prefixed by Alias), with its values.
QString cardCondition(const TVyberKaret &karty, QVariantList &params, const QString &alias = QString())
{
    // Without a warehouse the item number is ignored and the empty text selects the whole price
    // list.
    if (karty.Sklad.isEmpty())
        return QString();
    params << karty.Sklad;
    if (karty.PolozkaSkladu.isEmpty())
        return QStringLiteral(" WHERE %1Sklad = ?").arg(alias);
    params << karty.PolozkaSkladu;
    return QStringLiteral(" WHERE %1Sklad = ? AND %1PolozkaSkladu = ?").arg(alias);
}

} // namespace

bool InPriceListUnit(TdmS &dm, QString &error, const std::function<void()> &body)
{
    error.clear();
    try {
        // When body throws, Commit is skipped and the unit is destroyed before the handler below
        // runs.
        TUnitOfWork unit(*dm.dbS());
        body();
        unit.Commit();
    } catch (const Exception &e) {
        error = e.Message();
        return false;
    }
    // Outside the try: a failing refresh must not be answered as a failed unit, since the changes
    // are already committed.
    dm.taCenik->Refresh();
    return true;
}

double CenaZMarze(double zaklad, double marze, double prirazka, int order, bool nahoru)
{
    // Base 200, margin 25 and surcharge 10 give 1.25 * 200 + 10 = 260; the margin does not raise
    // the surcharge, and rounding comes once, at the end.
    const long double cena = (static_cast<long double>(marze) / 100 + 1) * zaklad + prirazka;
    return static_cast<double>(nahoru ? RoundUpEx(order, cena) : RoundEx(order, cena));
}

double CenaPokladna(const TdmS &dm, double prodejniCena, double sazbaDph, int order, bool nahoru, bool cenyBezDPH)
{
    long double cena = prodejniCena;
    // VAT is added before the rounding, so it is the amount with VAT that ends on the rounding
    // step.
    if (cenyBezDPH)
        cena += CalcDphFirma(GetFirmaDph(dm), 9, sazbaDph, prodejniCena);
    return static_cast<double>(nahoru ? RoundUpEx(order, cena) : RoundEx(order, cena));
}

bool PrepocetProdejnichCen(TdmS &dm, const TVyberKaret &karty, const TZmenaMarzi &zmena, QString &error)
{
    return InPriceListUnit(dm, error, [&] {
        QVariantList params;
        const QString cenik = GetSqlTableName(*dm.taCenik);
        TQuery q(dm.dbS());
        // TQuery takes its values by name here, hence the question marks become :sklad and
        // :polozka. The first replacement leaves PolozkaSkladu alone because there a u follows
        // Sklad.
        q.SetSQL(QStringLiteral("SELECT Sklad, PolozkaSkladu, NakupniCena, Marze, Prirazka, ProdejniCena, PocetMistZ, "
                                "ZaokrNahoruZ, MarzeD1, MarzeD2, MarzeD3, MarzeD4, CenaD1, CenaD2, CenaD3, CenaD4 "
                                "FROM %1%2")
                     .arg(cenik, cardCondition(karty, params)
                                     .replace(QStringLiteral("Sklad = ?"), QStringLiteral("Sklad = :sklad"))
                                     .replace(QStringLiteral("PolozkaSkladu = ?"),
                                              QStringLiteral("PolozkaSkladu = :polozka"))));
        if (!params.isEmpty())
            q.ParamByName(QStringLiteral("sklad")) = params.value(0);
        if (params.size() > 1)
            q.ParamByName(QStringLiteral("polozka")) = params.value(1);
        q.Open();
        const auto number = [&q](const QString &name) { return q.FieldByName(name)->AsFloat(); };
        for (; !q.Eof(); q.Next()) {
            const int order = q.FieldByName(QStringLiteral("PocetMistZ"))->AsInteger();
            const bool nahoru = q.FieldByName(QStringLiteral("ZaokrNahoruZ"))->AsBoolean();
            double marze = number(QStringLiteral("Marze"));
            double prodejni = number(QStringLiteral("ProdejniCena"));
            bool changed = false;
            // For a margin of 20 and a change of 5, Pricist gives 25 and replacing gives 5; a
            // purchase price of 100 without surcharge then sells for 125 or 105 before rounding.
            if (zmena.Marze != 0) {
                marze = zmena.Pricist ? marze + zmena.Marze : zmena.Marze;
                prodejni = CenaZMarze(number(QStringLiteral("NakupniCena")), marze, number(QStringLiteral("Prirazka")),
                                      order, nahoru);
                changed = true;
            }
            QVariantList values{marze, prodejni};
            for (int n = 0; n < 4; ++n) {
                const QString marzeD = QStringLiteral("MarzeD%1").arg(n + 1);
                double marzeN = number(marzeD);
                double cenaN = number(QStringLiteral("CenaD%1").arg(n + 1));
                if (zmena.MarzeD[n] != 0)
                    marzeN = zmena.Pricist ? marzeN + zmena.MarzeD[n] : zmena.MarzeD[n];
                // Dealer prices build on the selling price, so a new one moves all four even where
                // their own margin stays: 125 with a dealer margin of -20 gives 100.
                if (zmena.MarzeD[n] != 0 || changed)
                    cenaN = CenaZMarze(prodejni, marzeN, 0, order, nahoru);
                values << marzeN << cenaN;
            }
            values << q.FieldByName(QStringLiteral("Sklad"))->AsString()
                   << q.FieldByName(QStringLiteral("PolozkaSkladu"))->AsString();
            // Values bind by position: margin and price, the four dealer pairs as the loop
            // appended them, then the card's key.
            dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET Marze = ?, ProdejniCena = ?, MarzeD1 = ?, CenaD1 = ?, "
                                             "MarzeD2 = ?, CenaD2 = ?, MarzeD3 = ?, CenaD3 = ?, MarzeD4 = ?, CenaD4 = ? "
                                             "WHERE Sklad = ? AND PolozkaSkladu = ?")
                                  .arg(cenik),
                              values);
        }
    });
}

bool NaplnSkladovouCenu(TdmS &dm, const TVyberKaret &karty, QString &error)
{
    return InPriceListUnit(dm, error, [&] {
        QVariantList params;
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET SkladovaCena = NakupniCena%2")
                              .arg(GetSqlTableName(*dm.taCenik), cardCondition(karty, params)),
                          params);
    });
}

bool PrepocetStavuSkladu(TdmS &dm, const TVyberKaret &karty, QString &error)
{
    return InPriceListUnit(dm, error, [&] {
        QVariantList params;
        // The alias ce ties the subquery to the card being updated. SUM over no rows is NULL,
        // which COALESCE turns into 0.
        dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 AS ce SET Mnozstvi = COALESCE((SELECT SUM(poh.AditMnozstvi) "
                                         "FROM %2 AS poh WHERE poh.Sklad = ce.Sklad AND "
                                         "poh.PolozkaSkladu = ce.PolozkaSkladu), 0)%3")
                              .arg(GetSqlTableName(*dm.taCenik), GetSqlTableName(*dm.taPohyby),
                                   cardCondition(karty, params, QStringLiteral("ce."))),
                          params);
    });
}
