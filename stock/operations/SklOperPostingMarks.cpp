/*
 * Derives a stock document's posting mark from the accounting documents noted on its items.
 * RecountSklOperUctovanoA does it for a range of dates and writes the result into the headers,
 * reporting progress on the way; SklOperUctovaniZPolozek does it for one document and only returns
 * the result. In both, one accounting document gives A and several give P.
 */
#include "stock/operations/SklOperPostingMarks.h"

#include "stock/DataModS.h"
#include "stock/SklParPickers.h"

#include "data/CompanyContext.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"
#include "platform/ui/EventPump.h"

#include <vector>

// Spaces out the progress reports: 50 documents give a step of 1, 500 give 50, and 5000 give 50
// again because the second rule replaces the first.
int PostingMarksStep(int count)
{
    int step = 1;
    if (count > 100)
        step = count / 10;
    if (count > 1000)
        step = count / 100;
    return step;
}

bool RecountSklOperUctovanoA(TdmS &dm, const TPostingMarksProgress &progress, QString &error, const QDate &from,
                             const QDate &to)
{
    error.clear();
    const QString headers = GetSqlTableName(*dm.taSklOperH);
    const QString items = GetSqlTableName(*dm.taSklOperP);
    try {
        // The keys are collected first and the block ends the query, so the updates below do not
        // run while the header table is still being read.
        std::vector<std::pair<QString, QString>> range;
        {
            TQuery q(dm.dbS());
            q.SetSQL(QStringLiteral("SELECT DoklSRada, DoklSCislo FROM %1 WHERE KdyUskutUP >= :od AND KdyUskutUP <= :do "
                                    "ORDER BY DoklSRada, DoklSCislo")
                         .arg(headers));
            q.ParamByName(QStringLiteral("od")) = from;
            q.ParamByName(QStringLiteral("do")) = to;
            q.Open();
            for (; !q.Eof(); q.Next())
                range.emplace_back(q.FieldByName(QStringLiteral("DoklSRada"))->AsString(),
                                   q.FieldByName(QStringLiteral("DoklSCislo"))->AsString());
        }
        // An empty range is reported with a total of 1, so the callback is not handed a zero.
        const int count = std::max<int>(1, static_cast<int>(range.size()));
        const int step = PostingMarksStep(count);
        int position = 0;
        if (progress)
            progress(position, count);
        TQuery q(dm.dbS());
        q.SetSQL(QStringLiteral("SELECT DokladUctA FROM %1 WHERE DoklSRada = :rada AND DoklSCislo = :cislo ORDER BY Klic")
                     .arg(items));
        for (int i = 0; i < static_cast<int>(range.size()); ++i) {
            if (progress && i % step == 0)
                progress(position += step, count);
            if (i % 10 == 0)
                ProcessMessages();
            const auto &[rada, cislo] = range[i];
            q.ParamByName(QStringLiteral("rada")) = rada;
            q.ParamByName(QStringLiteral("cislo")) = cislo;
            q.Open();
            int changes = 0;
            QString last;
            for (; !q.Eof(); q.Next()) {
                const QString doklad = q.FieldByName(QStringLiteral("DokladUctA"))->AsString();
                // Only a change from the last document seen is counted. Items marked X, X, Y give
                // 2; X, Y, X give 3, which leads to the same mark, so the order by Klic does not
                // matter to it.
                if (doklad.isEmpty() || doklad == last)
                    continue;
                ++changes;
                last = doklad;
            }
            q.Close();
            // No document gives N and clears the number and date. The number is kept only when
            // there is exactly one; the date is the end of the range in both posted cases.
            const QString uctovano = changes == 1 ? QStringLiteral("A") : changes == 0 ? QStringLiteral("N") : QStringLiteral("P");
            dm.dbS()->ExecSQL(
                QStringLiteral("UPDATE %1 SET Uctovano = ?, DokladUctA = ?, DatumUctA = ? WHERE DoklSRada = ? AND "
                               "DoklSCislo = ?")
                    .arg(headers),
                {uctovano, changes == 1 ? QVariant(last) : QVariant(), changes == 0 ? QVariant() : QVariant(to), rada,
                 cislo});
        }
        if (dm.taSklOperH->Active() && dm.taSklOperH->State() == dsBrowse)
            dm.taSklOperH->Refresh();
        return true;
    } catch (const EAbort &) {
        // An abort is passed on rather than turned into an error text, so the caller can tell it
        // from a failure.
        throw;
    } catch (const Exception &e) {
        error = e.Message();
        return false;
    }
}

// Reads only the items flagged as posted. With several documents DokladUctA is emptied, but
// DatumUctA keeps the value of the last item by Klic that names one.
TSklOperUctovani SklOperUctovaniZPolozek(TdmS &dm, const QString &rada, const QString &cislo)
{
    TQuery q(dm.dbS());
    q.SetSQL(QStringLiteral("SELECT DokladUctA, DatumUctA FROM %1 WHERE DoklSRada = :rada AND DoklSCislo = :cislo AND "
                            "Uctovano = :uctovano ORDER BY Klic")
                 .arg(GetSqlTableName(*dm.taSklOperP)));
    q.ParamByName(QStringLiteral("rada")) = rada;
    q.ParamByName(QStringLiteral("cislo")) = cislo;
    q.ParamByName(QStringLiteral("uctovano")) = true;
    q.Open();
    int zmeny = 0;
    QString posledni;
    TSklOperUctovani u;
    for (; !q.Eof(); q.Next()) {
        const QString doklad = q.FieldByName(QStringLiteral("DokladUctA"))->AsString();
        if (doklad.isEmpty())
            continue;
        if (zmeny == 0 || doklad != posledni)
            ++zmeny;
        posledni = doklad;
        u.DokladUctA = doklad;
        u.DatumUctA = q.FieldByName(QStringLiteral("DatumUctA"))->Value();
    }
    if (zmeny == 1) {
        u.Uctovano = QStringLiteral("A");
    } else if (zmeny > 1) {
        u.Uctovano = QStringLiteral("P");
        u.DokladUctA = QVariant();
    } else {
        u.DatumUctA = QVariant();
    }
    return u;
}

// The company is asked first, so the stock method is read only when IsPU() holds.
bool IsSklOperMethodA(TdmS &dm)
{
    if (!dm.Company().IsPU())
        return false;
    QString metoda;
    GetMetodaSkladu(dm, metoda);
    return metoda == u"A";
}
