#include "stock/yearend/StockYearEnd.h"

#include "stock/yearend/StockState.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"
#include "stock/StockReaders.h"
#include "stock/operations/SklOperInStock.h"
#include "stock/operations/SklOperItemWriter.h"
#include "stock/operations/StockLookups.h"
#include "stock/rules/MovingAverage.h"

#include "ledger/DocumentRowRules.h"

#include "data/CompanyContext.h"
#include "data/ProgramFolders.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"


namespace {

QString yearEndTable(TFTable *table)
{
    return GetSqlTableName(*table);
}

// Runs Body as one unit of work; false with the failure's text.
bool yearEndStep(TdmS &dm, QString &error, const std::function<void()> &body)
{
    error.clear();
    try {
        TUnitOfWork unit(*dm.dbS());
        body();
        unit.Commit();
        return true;
    } catch (const Exception &e) {
        error = e.Message();
    } catch (const std::exception &e) {
        error = QString::fromUtf8(e.what());
    }
    return false;
}

struct TOpeningRow
{
    QString Sklad, PolozkaSkladu, Nazev, Jednotka, Ucet, TypPolozky;
    double Mnozstvi = 0, SkladovaCena = 0;
};

std::vector<TOpeningRow> readClosingState(TDatabase &db, const QString &folder)
{
    TTable table(&db);
    table.SetDatabaseName(folder);
    table.SetTableName(QString::fromLatin1(kStavUzaverky));
    if (!table.Exists())
        throw Exception(QStringLiteral("Stav skladu k datu uzávěrky nebyl spočten."));
    TQuery q(&db);
    q.SetSQL(QStringLiteral("SELECT Sklad, PolozkaSkladu, Nazev, Jednotka, Ucet, TypPolozky, Mnozstvi, SkladovaCena "
                            "FROM %1 ORDER BY Sklad, PolozkaSkladu")
                 .arg(GetSqlTableName(table)));
    q.Open();
    std::vector<TOpeningRow> rows;
    for (; !q.Eof(); q.Next())
        rows.push_back({q.FieldByName(QStringLiteral("Sklad"))->AsString(),
                        q.FieldByName(QStringLiteral("PolozkaSkladu"))->AsString(),
                        q.FieldByName(QStringLiteral("Nazev"))->AsString(),
                        q.FieldByName(QStringLiteral("Jednotka"))->AsString(),
                        q.FieldByName(QStringLiteral("Ucet"))->AsString(),
                        q.FieldByName(QStringLiteral("TypPolozky"))->AsString(),
                        q.FieldByName(QStringLiteral("Mnozstvi"))->AsFloat(),
                        q.FieldByName(QStringLiteral("SkladovaCena"))->AsFloat()});
    return rows;
}

// The opening-stock receipt inside the caller's unit.
void writeOpeningStock(TdmS &dm, const QString &folder, const QString &doklRada, const QString &typPohybu,
                       const QDate &datum)
{
    const std::vector<TOpeningRow> rows = readClosingState(*dm.dbS(), folder);
    TStockRecord typ;
    if (!GetTypPohybuZaznam(dm, typPohybu, typ))
        throw Exception(QStringLiteral("Typ pohybu %1 neexistuje.").arg(typPohybu));
    QString metoda;
    GetMetodaSkladu(dm, metoda);
    const bool ucty = metoda == u"A" && dm.Company().IsPU();

    TNovaSklOperH novy;
    novy.Rada = doklRada;
    novy.Datum = datum;
    novy.Text = QStringLiteral("Počáteční stav k: ") + datum.toString(QStringLiteral("dd.MM.yyyy"));
    QString doklad, message;
    if (!CreateSklOperH(dm, novy, doklad, message))
        throw Exception(message);
    TSklOperHlavicka h;
    h.DoklSRada = doklRada;
    h.DoklSCislo = doklad.mid(doklRada.size());
    h.DokladS = doklad;
    h.Agenda = QStringLiteral("SO");
    h.TypDokladu = TypDokladuRady(dm, doklRada);
    h.KdyUskutUP = datum;

    std::unique_ptr<TTable> items = CreateTableClone(*dm.taSklOperP);
    items->Open();
    TdmLsys *lsys = dm.Company().Lsys();
    for (const TOpeningRow &row : rows) {
        TSklOperPolozka p;
        p.DoklSRada = h.DoklSRada;
        p.DoklSCislo = h.DoklSCislo;
        p.Klic = NextItemKey(*dm.dbS(), *dm.taSklOperP, lsys);
        p.KlicSkladP = NextItemKey(*dm.dbS(), *dm.taSklOperP, lsys);
        p.Sklad = row.Sklad;
        p.PolozkaSkladu = row.PolozkaSkladu;
        p.Text = row.Nazev;
        p.Jednotka = row.Jednotka;
        p.TypPolozky = row.TypPolozky;
        p.Mnozstvi = row.Mnozstvi;
        p.ZaklJednVJedn = 1;
        p.JednCena = row.SkladovaCena;
        p.Pohyb = typPohybu;
        p.NazevPohybu = typ.Text("Nazev");
        p.Prijem = typ.Flag("Prijem");
        p.PocStav = typ.Flag("PocStav");
        p.AditMnozstvi = p.Prijem ? row.Mnozstvi : -row.Mnozstvi;
        if (ucty) {
            p.UcetMD = row.Ucet;
            p.UcetDal = typ.Text("Ucet");
        }
        AppendSklOperPolozka(dm, *items, p);
        QString chyba, varovani;
        if (!GenerateSklPrevod(dm, h, p, chyba, varovani))
            throw Exception(chyba.isEmpty() ? varovani : chyba);
    }
    double soucet = 0;
    int pocet = 0;
    if (!SumSklOperP(dm, h.DoklSRada, h.DoklSCislo, soucet, pocet))
        throw Exception(QStringLiteral("Nepodařilo se provést nápočet do hlavičky skladového dokladu."));
    dm.dbS()->ExecSQL(QStringLiteral("UPDATE %1 SET CelkemVlastni = ?, PocetPolozek = ? WHERE DoklSRada = ? AND "
                                     "DoklSCislo = ?")
                          .arg(yearEndTable(dm.taSklOperH)),
                      {soucet, pocet, h.DoklSRada, h.DoklSCislo});
    // The receipt stands for the deleted movements, which its cards still hold: they are rebuilt from the
    // movements they have now. A card without stock at the day lost movements that summed to nothing.
    std::vector<TVyberKaret> cards;
    cards.reserve(rows.size());
    for (const TOpeningRow &row : rows)
        cards.push_back({row.Sklad, row.PolozkaSkladu});
    QString chyba;
    if (!PrepocetSkladoveCenyKaret(dm, cards, TPrepocetBeh::Udrzba, chyba))
        throw Exception(chyba);
}

void deleteMovements(TdmS &dm, const QDate &datum)
{
    dm.dbS()->ExecSQL(QStringLiteral("DELETE FROM %1 WHERE Datum <= ?").arg(yearEndTable(dm.taPohyby)), {datum});
}

void refreshYearEndTables(TdmS &dm)
{
    for (TFTable *t : {dm.taSklOperH, dm.taSklOperP, dm.taPohyby, dm.taCenik, dm.taObjH, dm.taObjP, dm.taCenikR})
        if (t->Active())
            t->Refresh();
}

} // namespace

bool UzavSmazDoklady(TdmS &dm, const QDate &datum, QString &error)
{
    const bool ok = yearEndStep(dm, error, [&] {
        TDatabase &db = *dm.dbS();
        db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE KdyUskutUP <= ?").arg(yearEndTable(dm.taSklOperH)), {datum});
        db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE Datum <= ?").arg(yearEndTable(dm.taObjH)), {datum});
        db.ExecSQL(QStringLiteral("DELETE FROM %1 WHERE DatumRezervace <= ?").arg(yearEndTable(dm.taCenikR)), {datum});
        for (const auto &[items, header] : {std::pair{dm.taSklOperP, dm.taSklOperH}, std::pair{dm.taObjP, dm.taObjH}})
            db.ExecSQL(QStringLiteral("DELETE FROM %1 AS P WHERE NOT EXISTS (SELECT 1 FROM %2 H WHERE H.DoklSRada = P.DoklSRada "
                                      "AND H.DoklSCislo = P.DoklSCislo)")
                           .arg(yearEndTable(items), yearEndTable(header)));
    });
    refreshYearEndTables(dm);
    return ok;
}

bool UzavStavSkladu(TdmS &dm, const QDate &datum, QString &error)
{
    TStavSkladu stav;
    if (!yearEndStep(dm, error, [&] {
            stav = StavSkladuKDatu(dm, QString(), true, datum);
            ZapisStavSkladu(*dm.dbS(), GetRunWorkDir(), QString::fromLatin1(kStavUzaverky), stav);
        }))
        return false;
    if (!stav.Zaporne.empty()) {
        error = QStringLiteral("Při kontrole stavu skladu byly nalezeny prodeje do mínusu (%1). Spusťte údržbu dat a "
                               "chyby odstraňte.")
                    .arg(stav.Zaporne.size());
        return false;
    }
    return true;
}

bool UzavSmazPohyby(TdmS &dm, const QDate &datum, QString &error)
{
    const bool ok = yearEndStep(dm, error, [&] { deleteMovements(dm, datum); });
    refreshYearEndTables(dm);
    return ok;
}

bool UzavPocatecniStav(TdmS &dm, const QString &folder, const QString &doklRada, const QString &typPohybu,
                       const QDate &datum, QString &error)
{
    const bool ok = yearEndStep(dm, error, [&] { writeOpeningStock(dm, folder, doklRada, typPohybu, datum); });
    refreshYearEndTables(dm);
    return ok;
}

bool JeRadaPrijemky(TdmS &dm, const QString &rada)
{
    return !rada.isEmpty() && TypDokladuRady(dm, rada) == u"N";
}

bool JePohybPocStav(TdmS &dm, const QString &typPohybu)
{
    TStockRecord typ;
    return GetTypPohybuZaznam(dm, typPohybu, typ) && typ.Flag("PocStav");
}

bool UzaverkaSkladu(TdmS &dm, const QDate &datum, const QString &doklRada, const QString &typPohybu, QString &error)
{
    error.clear();
    if (!JeRadaPrijemky(dm, doklRada)) {
        error = QStringLiteral("Dokladová řada %1 není řadou skladových příjemek.").arg(doklRada);
        return false;
    }
    if (!JePohybPocStav(dm, typPohybu)) {
        error = QStringLiteral("Typ pohybu %1 není typem pohybu počátečního stavu.").arg(typPohybu);
        return false;
    }
    QString step;
    if (!UzavSmazDoklady(dm, datum, step)) {
        error = QStringLiteral("Skladové doklady nebyly smazány: %1").arg(step);
        return false;
    }
    if (!UzavStavSkladu(dm, datum, step)) {
        error = QStringLiteral("Stav skladu k datu uzávěrky nelze použít: %1").arg(step);
        return false;
    }
    const bool ok = yearEndStep(dm, step, [&] {
        deleteMovements(dm, datum);
        writeOpeningStock(dm, GetRunWorkDir(), doklRada, typPohybu, datum.addDays(1));
    });
    refreshYearEndTables(dm);
    if (!ok)
        error = QStringLiteral("Počáteční stav skladu nebyl vytvořen: %1").arg(step);
    return ok;
}
