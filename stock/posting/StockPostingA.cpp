#include "stock/posting/StockPostingA.h"

#include "stock/DataModS.h"
#include "stock/operations/SklOperPostingMarks.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DoklRady.h"
#include "ledger/IntDoklZAgend.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <map>
#include <tuple>

namespace {

// The stored accounts of the chart: the number of analytic sub-accounts by account.
std::map<QString, int> spaChart(TdmS &dm)
{
    std::map<QString, int> chart;
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT Ucet, PocetAU FROM %1").arg(GetSqlTableName(*dm.dmL().taRozvrh)));
    for (q.Open(); !q.Eof(); q.Next())
        chart[q.Fields(0)->AsString()] = q.Fields(1)->AsInteger();
    return chart;
}

void spaBindPeriod(TQuery &q, const QDate &from, const QDate &to)
{
    q.ParamByName(QStringLiteral("uctovat")) = true;
    q.ParamByName(QStringLiteral("ne")) = false;
    q.ParamByName(QStringLiteral("od")) = from;
    q.ParamByName(QStringLiteral("do")) = to;
}

} // namespace

TStockPostingACheck CheckStockPostingA(TdmS &dm, const QDate &from, const QDate &to)
{
    TStockPostingACheck check;
    const std::map<QString, int> chart = spaChart(dm);
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT s.Sklad, p.Datum, p.Doklad, p.PolozkaSkladu, p.Nazev, p.UcetMD, p.UcetDal, "
                            "p.AktStavSkl, p.PorusCasPosl FROM %1 s JOIN %2 p ON p.Sklad = s.Sklad "
                            "WHERE s.Uctovat = :uctovat AND COALESCE(p.Stornovano, :ne) = :ne AND p.Datum >= :od "
                            "AND p.Datum <= :do ORDER BY s.Sklad, p.Doklad, p.Klic")
                 .arg(GetSqlTableName(*dm.taSklady), GetSqlTableName(*dm.taPohyby)));
    spaBindPeriod(q, from, to);
    for (q.Open(); !q.Eof(); q.Next()) {
        ++check.Records;
        const auto text = [&q](int i) { return q.Fields(i)->AsString(); };
        QStringList found;
        if (q.Fields(8)->AsBoolean())
            found << QStringLiteral("Porušena časová posloupnost pohybů. Opravte pořadí dokladů");
        if (!q.Fields(7)->IsNull() && q.Fields(7)->AsFloat() < 0)
            found << QStringLiteral("Prodej do mínusu. Opravte pořadí dokladů");
        const auto account = [&](const QString &ucet, const QString &missing) {
            const auto it = chart.find(ucet);
            if (ucet.isEmpty() || it == chart.end())
                found << missing;
            if (!ucet.isEmpty() && (it == chart.end() || it->second != 0))
                found << QStringLiteral("Na zadaný účet %1 nelze účtovat. Zkontrolujte nastavení AU.").arg(ucet);
        };
        account(text(5), QStringLiteral("Nevyplněný účet Má dáti"));
        account(text(6), QStringLiteral("Nevyplněný účet Dal"));
        for (const QString &message : std::as_const(found))
            check.Errors.push_back({text(2), q.Fields(1)->AsDateTime().date(), text(0), text(3), text(4),
                                    q.Fields(7)->AsFloat(), text(5), text(6), message});
    }
    return check;
}

std::vector<TStockPostingAGroup> StockPostingAGroups(TdmS &dm, const TStockPostingAOptions &options)
{
    TQuery q(dm.dbS());
    // a movement posted once is never posted again
    q.SetSQL(QStringLiteral("SELECT p.Klic, p.Doklad, s.Sklad, p.UcetMD, p.UcetDal, p.Stredisko, p.Vykon, p.Zakazka, "
                            "p.Mnozstvi * p.ZaklJednVJedn * p.SkladovaCena FROM %1 s JOIN %2 p ON p.Sklad = s.Sklad "
                            "WHERE s.Uctovat = :uctovat AND COALESCE(p.Stornovano, :ne) = :ne "
                            "AND COALESCE(p.Zauctovano, :ne) = :ne AND COALESCE(p.PolozkaSkladu, '') <> '' "
                            "AND COALESCE(p.UcetMD, '') <> '' AND COALESCE(p.UcetDal, '') <> '' "
                            "AND p.Datum >= :od AND p.Datum <= :do ORDER BY s.Sklad, p.Doklad, p.Klic")
                 .arg(GetSqlTableName(*dm.taSklady), GetSqlTableName(*dm.taPohyby)));
    spaBindPeriod(q, options.From, options.To);
    using TKey = std::tuple<QString, QString, QString, QString, QString, QString, QString>;
    std::map<TKey, TStockPostingAGroup> groups;
    for (q.Open(); !q.Eof(); q.Next()) {
        const auto text = [&q](int i) { return q.Fields(i)->AsString(); };
        const QString doklad = options.PoDokladech ? text(1) : QString();
        const QString sklad = options.PoSkladech ? text(2) : QString();
        const TKey key{doklad, sklad, text(3), text(4), text(5), text(6), text(7)};
        TStockPostingAGroup &group = groups[key];
        if (group.Movements.empty())
            group = {doklad, sklad, text(3), text(4), text(5), text(6), text(7), 0, {}, {}};
        group.Celkem += q.Fields(8)->AsFloat();
        group.Movements.push_back(q.Fields(0)->AsInteger());
    }
    std::vector<TStockPostingAGroup> result;
    for (auto &[key, group] : groups)
        result.push_back(std::move(group));
    return result;
}

namespace {

// The group's movements and their stock-operation items marked as posted by Doklad on Datum.
void spaMark(TdmS &dm, const TStockPostingAGroup &group, const QString &doklad, const QDate &datum)
{
    TDatabase &db = *dm.dbS();
    const QString pohyby = GetSqlTableName(*dm.taPohyby);
    const QString polozky = GetSqlTableName(*dm.taSklOperP);
    for (int klic : group.Movements) {
        db.ExecSQL(QStringLiteral("UPDATE %1 SET Zauctovano = ?, DokladUct = ?, DatumUctA = ? WHERE Klic = ?").arg(pohyby),
                   {true, doklad, datum, klic});
        db.ExecSQL(QStringLiteral("UPDATE %1 SET Uctovano = ?, DokladUctA = ?, DatumUctA = ? WHERE Klic = "
                                  "(SELECT KlicPol FROM %2 WHERE Klic = ?) AND DoklSRada = (SELECT DoklRada FROM %2 "
                                  "WHERE Klic = ?) AND DoklSCislo = (SELECT DoklCislo FROM %2 WHERE Klic = ?)")
                       .arg(polozky, pohyby),
                   {true, doklad, datum, klic, klic, klic});
    }
}

QString spaBaseText(TdmS &dm, const QString &rada)
{
    const QVariant nazev = dm.dbS()->SelectValue(
        QStringLiteral("SELECT Nazev FROM %1 WHERE Rada = ?").arg(GetSqlTableName(*dm.dmL().taDoklRady)), {rada});
    return nazev.isNull() ? QStringLiteral("Účtování skladu A") : nazev.toString();
}

void spaRefresh(TFTable &table)
{
    if (table.Active() && table.State() == dsBrowse)
        table.Refresh();
}

} // namespace

TStockPostingAResult RunStockPostingA(TdmS &dm, TdmC &accounting, const TStockPostingAOptions &options,
                                      const std::function<void(int done, int count)> &progress)
{
    if (!IsRadaIntDokl(dm.dmL(), options.Rada))
        throw Exception(QStringLiteral("Dokladová řada pro zaúčtování není interní doklad."));
    TStockPostingAResult result;
    result.Groups = StockPostingAGroups(dm, options);
    const QString baseText = spaBaseText(dm, options.Rada);
    const int count = int(result.Groups.size());
    for (int i = 0; i < count; ++i) {
        TStockPostingAGroup &group = result.Groups[i];
        {
            TUnitOfWork unit(*dm.dbS());
            if (group.Celkem != 0) {
                TIntDoklZadani z;
                z.Rada = options.Rada;
                z.Datum = options.To;
                z.Castka = group.Celkem;
                z.UcetMD = group.UcetMD;
                z.UcetD = group.UcetDal;
                z.Stredisko = group.Stredisko;
                z.Vykon = group.Vykon;
                z.Zakazka = group.Zakazka;
                z.Text = options.PoDokladech ? baseText + QLatin1Char(' ') + group.Doklad : baseText;
                z.Poznamka = options.PoSkladech ? group.Sklad : QString();
                z.Zauctovat = true;
                const TVytvorenyDoklad made = CreateIntDokl(accounting, z);
                if (!made.Ok)
                    throw Exception(
                        QStringLiteral("Nastala chyba při generování interních dokladů:\r\n%1").arg(made.Zprava));
                group.DoklUct = made.Doklad;
            }
            spaMark(dm, group, group.DoklUct, options.To);
            unit.Commit();
        }
        if (!group.DoklUct.isEmpty()) {
            if (result.First.isEmpty())
                result.First = group.DoklUct;
            result.Last = group.DoklUct;
            ++result.Documents;
        }
        if (progress)
            progress(i + 1, count);
    }
    spaRefresh(*dm.taPohyby);
    spaRefresh(*dm.taSklOperP);
    QString error;
    if (!RecountSklOperUctovanoA(dm, {}, error, options.From, options.To))
        throw Exception(QStringLiteral("Při aktualizaci hlaviček skladových operací nastala chyba: %1").arg(error));
    QString sql = QStringLiteral("UPDATE %1 SET DatumOdZauctA = ?, DatumDoZauctA = ?").arg(GetSqlTableName(*dm.taSklPar));
    QVariantList values{options.From, options.To};
    if (options.UzavritObdobi) {
        sql += QStringLiteral(", ZauctSklADo = ?");
        values << options.To;
    }
    dm.dbS()->ExecSQL(sql, values);
    spaRefresh(*dm.taSklPar);
    spaRefresh(*dm.taSklOperH);
    return result;
}
