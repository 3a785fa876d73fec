/*
 * Prepares the internal document reports: one query supplies the documents with series and partner
 * data, and the report type decides the sort order and whether journal lines are attached as a
 * detail.
 */
#include "reports/providers/singleentry/InternalDocumentReports.h"

#include "ledger/DataModC.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "lib/datasets/FDBTable.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

bool PrepareInternalDocuments(TrppInfo &info, int reportType)
{
    TdmC &dm = AccountingReportModule(info);
    TAgendaQuery list;
    list.Rows = Sql(QStringLiteral("SELECT t1.*, t2.Nazev AS RadaNazev, tA.Nazev AS AdrNazev, tA.Ulice AS AdrUlice, "
                                   "tA.PSC AS AdrPSC, tA.Misto AS AdrMisto, tA.ICO AS AdrICO FROM ") +
                    AgendaTable(info, QStringLiteral("CINTDOKL")) + QStringLiteral(" t1 LEFT OUTER JOIN ") +
                    AgendaTable(info, QStringLiteral("LDOKLADY")) +
                    QStringLiteral(" t2 ON (t1.DoklRada=t2.Rada) LEFT OUTER JOIN ") +
                    AgendaTable(info, QStringLiteral("LADRESY")) + QStringLiteral(" tA ON (t1.Firma=tA.Firma)"));
    list.Form = "TfmCIntDokl";
    // Only 2200 has a fixed order; the other two types follow the index order of the taIntDokl
    // table.
    list.OrderBy = reportType == 2200 ? QStringLiteral("DoklRada, KdyUcPripad, DoklCislo") : WindowIndexOrder(*dm.taIntDokl);
    if (!OpenAgendaQuery(info, list))
        return false;
    // The detail hangs on info.DataSet, so it can be added only after OpenAgendaQuery has
    // succeeded. Its second field list begins with the two linking fields.
    if (reportType != 2202)
        AddDetailTable(info, *info.DataSet, *dm.taDenik, QStringLiteral("dsAuxDetail"), QStringLiteral("DoklRada;DoklCislo"),
                          QStringLiteral("DoklRada;DoklCislo;DokladS;Poradi"));
    SetStdReportLoaded(info);
    return true;
}

void RegisterInternalDocumentReports()
{
    // The lambda captures type by value, because the loop variable is gone when a report is
    // prepared.
    for (int type : {2200, 2201, 2202})
        ReportTypes().Register(type, [type](TrppInfo &info) { return PrepareInternalDocuments(info, type); });
}
