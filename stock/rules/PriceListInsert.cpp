/*
 * Writes a new price-list card straight into the table with one INSERT, combining the values of a
 * document line with the defaults of the stock parameters. The statement does not pass through the
 * taCenik dataset, so the handlers bound there do not run and the flags and zero quantities of a
 * new card are set here. The open price list is refreshed afterwards if it is not being edited.
 */
#include "stock/rules/PriceListInsert.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"

#include <QDateTime>

bool InsertCenikPolozka(TdmS &dm, const TNovaPolozkaCeniku &polozka, QString &error)
{
    error.clear();
    TSklParMarze marze;
    GetSklParMarze(dm, marze);
    // For other agendas the partner is not a supplier, so both supplier columns are written as
    // null.
    const bool prijata = polozka.Agenda == u"PF";
    // Column and value stand side by side, and the loop below derives names, question marks and
    // parameters from the same list, so their order cannot drift apart. A new column needs just
    // one more line here.
    const QList<std::pair<const char *, QVariant>> values{
        {"Sklad", polozka.Sklad},
        {"PolozkaSkladu", polozka.PolozkaSkladu},
        {"CarovyKod", polozka.CarovyKod},
        {"Nazev", polozka.Nazev},
        {"TypPolozky", polozka.TypPolozky},
        {"Jednotka", polozka.Jednotka},
        {"NakupniCena", polozka.NakupniCena},
        {"ProdejniCena", polozka.ProdejniCena},
        {"ESazbaDPHn", polozka.SazbaDPHn},
        {"ESazbaDPHp", polozka.SazbaDPHp},
        {"Dodavatel", prijata ? QVariant(polozka.Firma) : QVariant()},
        {"NazevDodavatele", prijata ? QVariant(polozka.FirmaNazev) : QVariant()},
        {"Marze", marze.Marze},
        {"MarzeD1", marze.MarzeD[0]},
        {"MarzeD2", marze.MarzeD[1]},
        {"MarzeD3", marze.MarzeD[2]},
        {"MarzeD4", marze.MarzeD[3]},
        {"AktualizacePC", marze.AktualizacePC},
        {"AktualizaceNC", marze.AktualizaceNC},
        {"AktualizaceDC", marze.AktualizaceDC},
        {"AktualDodav", marze.AktualDodav},
        {"PocetMistZ", marze.PocetMistPC},
        {"PocetMistMC", marze.PocetMistMC},
        {"ZaokrNahoruZ", marze.ZaokrPCNahoru},
        {"ZaokrNahoruMC", marze.ZaokrMCNahoru},
        // a card of goods moves the stock; a card of a service does not
        {"GenerovatPohyb", polozka.TypPolozky != u"L"},
        {"Exportovat", false},
        {"VyrobniCisla", false},
        {"ZakazRozpoctu", false},
        {"Prepocet", false},
        {"Mnozstvi", 0.0},
        {"SkladovaCena", 0.0},
        {"Blokace", 0.0},
        {"MinMnozstvi", 0.0},
        {"Objednano", 0.0},
        {"Rezervace", 0.0},
        {"UID", dm.Context().UserId()},
        {"Zmeneno", QDateTime::currentDateTime()},
    };
    QStringList columns, marks;
    QVariantList params;
    for (const auto &[column, value] : values) {
        columns << QLatin1String(column);
        marks << QStringLiteral("?");
        params << value;
    }
    // One statement needs no unit of work: it inserts the whole card or nothing.
    try {
        dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                              .arg(GetSqlTableName(*dm.taCenik), columns.join(QStringLiteral(", ")),
                                   marks.join(QStringLiteral(", "))),
                          params);
    } catch (const Exception &e) {
        error = e.Message();
        return false;
    }
    // Refreshing during an edit or insert would disturb the record in progress, so then the new
    // card shows up after a later refresh.
    if (dm.taCenik->Active() && dm.taCenik->State() == dsBrowse)
        dm.taCenik->Refresh();
    return true;
}
