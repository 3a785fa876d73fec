#include "reports/providers/recordchecks/StockRecordChecks.h"

#include "data/CheckLists.h"
#include "data/PostingRoutines.h"
#include "ledger/DataCheckWalk.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "office/DataModK.h"
#include "office/vehicles/VehicleLogChecks.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "platform/sys/Exception.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportPreparation.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/recordchecks/CheckFindings.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"
#include "stock/DataModS.h"
#include "stock/invoices/InvoiceHeaderChecks.h"
#include "stock/invoices/InvoiceItemChecks.h"
#include "stock/operations/SklOperChecks.h"
#include "stock/orders/OrderChecks.h"
#include "stock/orders/OrderHeaderRules.h"
#include "stock/orders/OrderItemRules.h"
#include "stock/rules/PriceListCards.h"

#include <optional>

namespace {

using TStockCheckFn = std::function<bool(TCheckList &)>;
using TStockRowFn = std::function<TSqlPairs()>;

// One walk of a check: every record of Table, each followed by its Items (none for the price list and
// the trips).
struct TStockCheckWalk
{
    TDataSource *Source = nullptr; // Table's, which the items follow
    TFTable *Table = nullptr;
    TFTable *Items = nullptr;
    TStockCheckFn Errors, Warnings, ItemErrors, ItemWarnings;
    TStockRowFn Row, ItemRow;
    QString Action;
    const char *Form = nullptr; // the agenda window whose navigator narrows the rows; null: none
    QString DateField;          // the field the definitions name for the period; empty: none
    bool WholeTable = false;    // every record, whatever the window links the table to
};

QString stockText(const TFTable &t, const char *name)
{
    const TField *field = t.FindField(QLatin1String(name));
    return field ? field->AsString() : QString();
}

QVariant stockDate(const TFTable &t, const char *name)
{
    const TField *field = t.FindField(QLatin1String(name));
    return field && !field->IsNull() ? QVariant(field->AsDateTime().date()) : QVariant();
}

double stockAmount(const TFTable &t, const char *name)
{
    const TField *field = t.FindField(QLatin1String(name));
    return field ? field->AsFloat() : 0;
}

QPair<QString, QVariant> stockValue(const char *column, const QVariant &value)
{
    return qMakePair(QString::fromLatin1(column), value);
}

// A document's row: its designation, date, series, symbol, partner, text and amount in own currency.
TStockRowFn headerRow(TFTable &h, const char *date, const char *symbol, const char *firma)
{
    return [&h, date, symbol, firma] {
        const QVariant datum = stockDate(h, date);
        return TSqlPairs{stockValue("Datum", datum),
                         stockValue("DatumDokladu", datum),
                         stockValue("Doklad", stockText(h, "DokladS")),
                         stockValue("DoklRada", stockText(h, "DoklSRada")),
                         stockValue("VarSym", symbol ? stockText(h, symbol) : QString()),
                         stockValue("FirmaNazev", stockText(h, firma)),
                         stockValue("Text", stockText(h, "Text")),
                         stockValue("Castka", stockAmount(h, "CelkemVlastni"))};
    };
}

// An item's row: its document as series and number joined, no date of its own (the period finds it by
// its document's), its text and total.
TStockRowFn itemRow(TFTable &h, const char *date, TFTable &p, const char *total)
{
    return [&h, date, &p, total] {
        return TSqlPairs{stockValue("Datum", QVariant()),
                         stockValue("DatumDokladu", stockDate(h, date)),
                         stockValue("Doklad", QString(stockText(p, "DoklSRada") + stockText(p, "DoklSCislo"))),
                         stockValue("DoklRada", stockText(p, "DoklSRada")),
                         stockValue("Text", stockText(p, "Text")),
                         stockValue("Castka", stockAmount(p, total))};
    };
}

const QString kHeadersAction = QStringLiteral("Hlavičky faktur");
const QString kRecordsAction = QStringLiteral("Probíhá příprava dat pro sestavu");

TStockCheckWalk invoiceWalk(TdmS &dm, TInvoiceSide side)
{
    const bool received = side == TInvoiceSide::Received;
    TFTable &h = received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
    TFTable &p = received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP;
    TStockCheckWalk walk;
    walk.Source = dm.DataSourceOf(&h);
    walk.Table = &h;
    walk.Items = &p;
    walk.Errors = [&dm, side](TCheckList &l) { return CheckInvoiceHeaderErrors(dm, side, l, nullptr, true); };
    walk.Warnings = [&dm, side](TCheckList &l) { return CheckInvoiceHeaderWarnings(dm, side, l, nullptr, true); };
    walk.ItemErrors = [&dm, side](TCheckList &l) { return CheckInvoiceItemErrors(dm, side, l, nullptr, true); };
    walk.ItemWarnings = [&dm, side](TCheckList &l) { return CheckInvoiceItemWarnings(dm, side, l, nullptr); };
    walk.Row = headerRow(h, "KdyVyhotUD", "VarSym", "CaFirmaNazev");
    walk.ItemRow = itemRow(h, "KdyVyhotUD", p, "CaCelkem");
    walk.Action = kHeadersAction;
    walk.Form = received ? "TfmSPrijateDokl" : "TfmSVydaneDokl";
    walk.DateField = QStringLiteral("KdyVyhotUD");
    return walk;
}

TStockCheckWalk orderWalk(TdmS &dm)
{
    TFTable &h = *dm.taObjH;
    TFTable &p = *dm.taObjP;
    TStockCheckWalk walk;
    walk.Source = dm.DataSourceOf(&h);
    walk.Table = &h;
    walk.Items = &p;
    // The orders' saves check their designation against the window's series as the window shows them.
    walk.Errors = [&dm, &h](TCheckList &l) {
        const TOrderHeaderRules *rules = dm.OrderHeaders();
        const TOrderCheckPlace place{rules && rules->InWindow(), h.MasterFields().isEmpty()};
        return CheckObjHErrors(dm, l, nullptr, place);
    };
    walk.Warnings = [&dm](TCheckList &l) { return CheckObjHWarnings(dm, l, nullptr); };
    walk.ItemErrors = [&dm](TCheckList &l) { return CheckObjPErrors(dm, l, nullptr); };
    walk.ItemWarnings = [&dm](TCheckList &l) { return CheckObjPWarnings(dm, l, nullptr); };
    walk.Row = headerRow(h, "Datum", "VarSym", "FirmaNazev");
    walk.ItemRow = itemRow(h, "Datum", p, "CaCelkem");
    walk.Action = kHeadersAction;
    walk.Form = "TfmSObjednavky";
    walk.DateField = QStringLiteral("Datum");
    return walk;
}

TStockCheckWalk stockOperationWalk(TdmS &dm)
{
    TFTable &h = *dm.taSklOperH;
    TFTable &p = *dm.taSklOperP;
    TStockCheckWalk walk;
    walk.Source = dm.DataSourceOf(&h);
    walk.Table = &h;
    walk.Items = &p;
    walk.Errors = [&dm](TCheckList &l) { return CheckSklOperHErrors(dm, l, nullptr); };
    walk.Warnings = [&dm](TCheckList &l) { return CheckSklOperHWarnings(dm, l, nullptr); };
    walk.ItemErrors = [&dm](TCheckList &l) { return CheckSklOperPErrors(dm, l, nullptr); };
    walk.ItemWarnings = [&dm](TCheckList &l) { return CheckSklOperPWarnings(dm, l, nullptr); };
    walk.Row = headerRow(h, "KdyUskutUP", nullptr, "FirmaNazev");
    walk.ItemRow = itemRow(h, "KdyUskutUP", p, "caCelkem");
    walk.Action = kHeadersAction;
    walk.Form = "TfmSklOper";
    walk.DateField = QStringLiteral("KdyUskutUP");
    return walk;
}

TStockCheckWalk priceListWalk(TdmS &dm)
{
    TFTable &t = *dm.taCenik;
    TStockCheckWalk walk;
    walk.Table = &t;
    walk.Errors = [&dm](TCheckList &l) { return CheckCenikErrors(dm, l, nullptr); };
    walk.Warnings = [&dm](TCheckList &l) { return CheckCenikWarnings(dm, l, nullptr); };
    // The card's item code stands where a document names its partner.
    walk.Row = [&t] {
        return TSqlPairs{stockValue("FirmaNazev", stockText(t, "PolozkaSkladu")), stockValue("Text", stockText(t, "Nazev")),
                         stockValue("Castka", 0.0)};
    };
    walk.Action = kRecordsAction;
    walk.WholeTable = true;
    return walk;
}

TStockCheckWalk vehicleLogWalk(TdmK &dm)
{
    TFTable &t = *dm.taJizdy;
    TStockCheckWalk walk;
    walk.Table = &t;
    walk.Errors = [&dm](TCheckList &l) { return CheckJizdyErrors(dm, l, nullptr); };
    walk.Warnings = [&dm](TCheckList &l) { return CheckJizdyWarnings(dm, dm.Ledger(), l, nullptr); };
    // The vehicle stands as the document and its driver beside it.
    walk.Row = [&t] {
        const QVariant datum = stockDate(t, "Datum");
        return TSqlPairs{stockValue("Datum", datum), stockValue("DatumDokladu", datum),
                         stockValue("Doklad", stockText(t, "Vozidlo")), stockValue("DokladS", stockText(t, "Ridic")),
                         stockValue("Castka", 0.0)};
    };
    walk.Action = kRecordsAction;
    walk.DateField = QStringLiteral("Datum");
    walk.WholeTable = true;
    return walk;
}

TStockCheckWalk checkWalk(const TAgendaChecksContext &context, TStockCheckedAgenda agenda)
{
    switch (agenda) {
    case TStockCheckedAgenda::IssuedInvoices:
        return invoiceWalk(CheckedStock(context), TInvoiceSide::Issued);
    case TStockCheckedAgenda::ReceivedInvoices:
        return invoiceWalk(CheckedStock(context), TInvoiceSide::Received);
    case TStockCheckedAgenda::PriceList:
        return priceListWalk(CheckedStock(context));
    case TStockCheckedAgenda::Orders:
        return orderWalk(CheckedStock(context));
    case TStockCheckedAgenda::StockOperations:
        return stockOperationWalk(CheckedStock(context));
    case TStockCheckedAgenda::VehicleLog:
        break;
    }
    return vehicleLogWalk(CheckedOffice(context));
}

// For the walk the table holds every record, whatever the window links it to, and its window is not
// redrawn at each record; afterwards the link and the controls are as before.
class TWholeTable
{
public:
    explicit TWholeTable(TFTable &table)
        : m_table(table)
        , m_source(table.MasterSource())
        , m_fields(table.MasterFields())
    {
        m_table.DisableControls();
        if (m_source) {
            m_table.SetMasterSource(nullptr);
            m_table.SetMasterFields(QString());
        }
    }
    ~TWholeTable()
    {
        try {
            if (m_source) {
                m_table.SetMasterFields(m_fields);
                m_table.SetMasterSource(m_source);
            }
        } catch (const Exception &) {
            // the table was closed meanwhile; it opens again without the window's link
        }
        m_table.EnableControls();
    }
    TWholeTable(const TWholeTable &) = delete;
    TWholeTable &operator=(const TWholeTable &) = delete;

private:
    TFTable &m_table;
    TDataSource *m_source;
    QString m_fields;
};

const QString kStockDocumentItems = QStringLiteral("DoklSRada;DoklSCislo");

// Runs the walk under the progress window; false when the user stopped it, which has been told.
bool runStockCheckWalk(const TStockCheckWalk &walk, TCheckFindingWriter &writer)
{
    TFTable &table = *walk.Table;
    const TDataCheckPlace place(table);
    std::optional<TWholeTable> whole;
    if (walk.WholeTable)
        whole.emplace(table);
    const TDataCheckUnfiltered all(table);
    std::optional<TDataCheckItemsFollow> follow;
    std::optional<TDataCheckUnfiltered> allItems;
    if (walk.Items) {
        follow.emplace(walk.Source, table, *walk.Items, kStockDocumentItems);
        allItems.emplace(*walk.Items);
    }
    TCheckList found;
    const auto check = [&](const TStockCheckFn &run, const TStockRowFn &row, const QString &kind) {
        found.clear();
        if (run && run(found))
            writer.Write(row(), found, kind);
    };
    // The stored records, also those another station or program wrote since the table was read.
    table.Refresh();
    table.First();
    TReportPreparation preparation;
    preparation.Action = walk.Action;
    preparation.Total = table.RecordCount();
    return RunReportPreparation(preparation, [&](int &, int &) {
        if (table.Eof())
            return true;
        check(walk.Errors, walk.Row, QStringLiteral("Ch"));
        check(walk.Warnings, walk.Row, QStringLiteral("V"));
        if (walk.Items)
            for (walk.Items->First(); !walk.Items->Eof(); walk.Items->Next()) {
                check(walk.ItemErrors, walk.ItemRow, QStringLiteral("Ch"));
                check(walk.ItemWarnings, walk.ItemRow, QStringLiteral("V"));
            }
        table.Next();
        return true;
    });
}

// The findings as the report reads them, selected by `condition`. The period names the agenda's date
// field: there each row carries its document's date, while its own date (none for an item) is the one
// printed.
TSqlText findingsSql(const QString &tableRef, const TFieldDefs &columns, const QString &dateField,
                     const TSqlText &condition)
{
    if (dateField.isEmpty()) {
        TSqlText sql = Sql(QStringLiteral("SELECT * FROM ") + tableRef + QStringLiteral(" t1"));
        return sql.append(WhereClause(condition)).append(QStringLiteral(" ORDER BY Poradi"));
    }
    QStringList inner, outer;
    for (const TFieldDef &column : columns.list())
        if (column.Name != u"Datum" && column.Name != dateField) {
            inner << QStringLiteral("tR.") + column.Name;
            outer << QStringLiteral("t2.") + column.Name;
        }
    inner << QStringLiteral("tR.Datum AS DatumRadku") << QStringLiteral("tR.DatumDokladu AS ") + dateField;
    outer << QStringLiteral("t2.DatumRadku AS Datum");
    TSqlText sql = Sql(QStringLiteral("SELECT ") + outer.join(QStringLiteral(", ")) + QStringLiteral(" FROM (SELECT * FROM (SELECT ") +
                       inner.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tableRef + QStringLiteral(" tR) t1"));
    sql.append(WhereClause(condition));
    return sql.append(QStringLiteral(") t2 ORDER BY t2.Poradi"));
}

} // namespace

TdmS &CheckedStock(const TAgendaChecksContext &context)
{
    if (!context.Stock)
        throw Exception(QStringLiteral("Sestavu nelze připravit, firma nemá otevřenou agendu skladu a fakturace."));
    return *context.Stock;
}

TdmK &CheckedOffice(const TAgendaChecksContext &context)
{
    if (!context.Office)
        throw Exception(QStringLiteral("Sestavu nelze připravit, firma nemá otevřenou agendu kanceláře."));
    return *context.Office;
}

bool PrepareStockRecordCheck(TrppInfo &info, const TAgendaChecksContext &context, TStockCheckedAgenda agenda)
{
    const TStockCheckWalk walk = checkWalk(context, agenda);
    // Walking the records would store one left unsaved in a window: the check only reads.
    if (CheckUnsavedTable(*walk.Table) || (walk.Items && CheckUnsavedTable(*walk.Items)))
        return false;
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    TReportWorkTables &tables = info.Report->WorkTables();
    TFieldDefs columns = RecordCheckColumns();
    columns.Add(QStringLiteral("DatumDokladu"), ftDate, 0); // the document's date, by which the period selects
    const QString foundRef = tables.SqlName(tables.Create(QStringLiteral("KontrolaZaznamu"), columns));
    TCheckFindingWriter writer(tables.Database(), foundRef, columns);
    // A stop keeps what was found so far, which the report shows.
    runStockCheckWalk(walk, writer);

    TSqlText condition = ApplyReportParamFilter(info, query);
    const QString rada = walk.Form && context.WindowSeries ? context.WindowSeries(walk.Form) : QString();
    if (!rada.isEmpty()) {
        info.PodminkaVyberu += QStringLiteral("\r\nSklad %1 ").arg(rada);
        TSqlText series = Sql(QStringLiteral("(DoklRada="));
        series.append(SqlParam(rada)).append(QStringLiteral(")"));
        condition = JoinCondition(series, QStringLiteral("and"), condition);
    }
    if (!OpenReportQuery(info, *query, findingsSql(foundRef, columns, walk.DateField, condition)))
        return false;
    SetStdReportLoaded(info);
    return true;
}
