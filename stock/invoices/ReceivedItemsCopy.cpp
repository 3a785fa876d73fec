/*
 * Copies received items into the current issued invoice in two phases: the source lines are read
 * completely into memory, then appended and stored one by one inside one unit of work. Saving each
 * line through the issued item rules keeps the invoice in step with its items.
 */
#include "stock/invoices/ReceivedItemsCopy.h"

#include "stock/DataModS.h"
#include "stock/invoices/InvoiceItemRules.h"

#include "data/DocumentFill.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"

#include <vector>

bool CopyPrijateFaktPDoVydane(TdmS &dm, const QString &rada, const QString &cislo, QString &error)
{
    error.clear();
    // This order drives both the SELECT and the positions in each line, so a field added here is
    // copied without other changes.
    const QStringList fields{QStringLiteral("Sklad"),    QStringLiteral("PolozkaSkladu"), QStringLiteral("Text"),
                             QStringLiteral("Mnozstvi"), QStringLiteral("Jednotka"),      QStringLiteral("JednCena"),
                             QStringLiteral("SazbaDPH")};
    std::vector<QVariantList> lines;
    {
        TQuery q(dm.dbS());
        q.SetSQL(QStringLiteral("SELECT %1 FROM %2 WHERE DoklSRada = :rada AND DoklSCislo = :cislo ORDER BY Klic")
                     .arg(fields.join(QStringLiteral(", ")), GetSqlTableName(*dm.taPrijateFaktP)));
        q.ParamByName(QStringLiteral("rada")) = rada;
        q.ParamByName(QStringLiteral("cislo")) = cislo;
        q.Open();
        for (; !q.Eof(); q.Next()) {
            QVariantList line;
            for (int i = 0; i < fields.size(); ++i)
                line << q.Fields(i)->Value();
            lines.push_back(line);
        }
    }
    TFTable &p = *dm.taVydaneFaktP;
    try {
        FillInOneUnit(*dm.dbS(), *dm.taVydaneFaktH, p, [&] {
            for (const QVariantList &line : lines) {
                p.Append();
                // A null source value is not written, so whatever the new item got on Append
                // stays.
                for (int i = 0; i < fields.size(); ++i)
                    if (!line.at(i).isNull())
                        p.FieldByName(fields.at(i))->SetValue(line.at(i));
                // the program's own items: their checks stay quiet
                InvoiceItemRulesOf(dm, TInvoiceSide::Issued).Store(TRecordChecks::Skip);
            }
        });
    } catch (const EAbort &) {
        // An abort passes on to the caller as it is; only other exceptions become the returned
        // error text.
        throw;
    } catch (const Exception &e) {
        error = e.Message();
        return false;
    }
    return true;
}
