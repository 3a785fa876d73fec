/*
 * Supplies an invoice header's save with a rounding step and two lookups in the stored invoices of
 * one side. The rounding changes the header record in place without posting it, while the lookups
 * only read the database and leave the decision to the caller.
 */
#include "stock/invoices/InvoiceSaveGuards.h"

#include "lib/util/NumberText.h"
#include "lib/util/Rounding.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"

#include <QStringList>

namespace {

QString sideTable(TInvoiceSide side, bool items)
{
    // Table names cannot be bound as SQL parameters, so they are put into the text from these
    // fixed names; the values are bound.
    if (side == TInvoiceSide::Received)
        return items ? QStringLiteral("SPFP") : QStringLiteral("SPFH");
    return items ? QStringLiteral("SVFP") : QStringLiteral("SVFH");
}

} // namespace

void RoundInvoiceVatColumns(TDataSet &header)
{
    if (header.FieldByName(QStringLiteral("DatumDPH"))->IsNull())
        return;
    for (const char *name : {"ZaklDPHz", "BezDane", "DPHs", "ZaklDPHs", "DPHz"}) {
        TField *f = header.FieldByName(QLatin1String(name));
        // An empty column stays empty instead of becoming 0. A filled one goes to two decimals,
        // such as 100.456 to 100.46.
        if (!f->IsNull())
            f->SetAsFloat(static_cast<double>(RoundEx(-2, f->AsFloat())));
    }
}

bool InvoiceItemsLackAccounts(TDatabase &db, TInvoiceSide side, const QString &rada, const QString &cislo)
{
    // COALESCE makes a null count as an empty text, so an item with a Druh, a UcetMD and a null
    // UcetDal is found. Items without a Druh are passed over.
    return db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DoklSRada = ? AND DoklSCislo = ? "
                                         "AND COALESCE(Druh, '') <> '' "
                                         "AND (COALESCE(UcetMD, '') = '' OR COALESCE(UcetDal, '') = '')")
                              .arg(sideTable(side, true)),
                          {rada, cislo})
               .toInt() > 0;
}

QString InvoiceVarSymDuplicates(TDatabase &db, TInvoiceSide side, const QString &varSym, const QString &dokladS)
{
    TQuery q(&db);
    q.SetSQL(QStringLiteral("SELECT DokladS, KdyVyhotUD, CelkemVlastni, FirmaNazev FROM %1 "
                            "WHERE VarSym = :varSym AND DokladS <> :dokladS ORDER BY DokladS")
                 .arg(sideTable(side, false)));
    q.ParamByName(QStringLiteral("varSym")) = varSym;
    q.ParamByName(QStringLiteral("dokladS")) = dokladS;
    q.Open();
    QStringList lines;
    for (; !q.Eof(); q.Next()) {
        const QDate vyhot = q.FieldByName(QStringLiteral("KdyVyhotUD"))->AsDateTime().date();
        // A missing date leaves its column empty, so the line keeps its four parts.
        lines << QStringLiteral("%1; %2; %3; %4")
                     .arg(q.FieldByName(QStringLiteral("DokladS"))->AsString(),
                          vyhot.isValid() ? vyhot.toString(QStringLiteral("d.M.yyyy")) : QString(),
                          FormatFixed(q.FieldByName(QStringLiteral("CelkemVlastni"))->AsFloat(), 8, 2),
                          q.FieldByName(QStringLiteral("FirmaNazev"))->AsString());
    }
    if (lines.isEmpty())
        return {};
    // Each prepend goes to the top, so the rule is added before the heading that stands above it.
    lines.prepend(QString(48, QLatin1Char('-')));
    lines.prepend(QStringLiteral("Doklad; Datum; Celkem; Firma"));
    return lines.join(QLatin1Char('\n'));
}
