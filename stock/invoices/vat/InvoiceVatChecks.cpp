/*
 * Runs the VAT check over received and issued invoices. Each agenda walks its header table and,
 * for every invoice that counts for VAT in the period, reports the header and then its items to
 * the run, with the errors and warnings found. The walk moves the cursors of the data module's
 * shared tables, so a guard object first refuses unsaved edits, then lifts the filters and links
 * the items to the header, and puts the filters, link and header position back at the end.
 */
#include "stock/invoices/vat/InvoiceVatChecks.h"

#include "stock/DataModS.h"
#include "stock/invoices/InvoiceHeaderChecks.h"
#include "stock/invoices/InvoiceItemChecks.h"

#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"
#include "platform/sys/Exception.h"

namespace {

// The header walked without its filter and shown nowhere, its items following it; afterwards as before.
class TInvoiceVatWalk
{
public:
    TInvoiceVatWalk(TdmS &dm, TFTable &header, TFTable &items)
        : m_header(header)
        , m_items(items)
        , m_filtered(header.Filtered())
        , m_itemsFiltered(items.Filtered())
        , m_source(items.MasterSource())
        , m_fields(items.MasterFields())
    {
        // Tested before anything is changed, so a refusal leaves nothing to restore.
        QString unsaved;
        CollectUnsavedTable(header, unsaved);
        CollectUnsavedTable(items, unsaved);
        if (!unsaved.isEmpty())
            throw Exception(UnsavedTablesText(unsaved));
        m_header.DisableControls();
        m_items.DisableControls();
        if (!m_header.Active())
            m_header.Open();
        if (!m_items.Active())
            m_items.Open();
        // Taken while the header's own filter is still on, so it marks the record the user stood
        // on.
        m_at = m_header.GetBookmark();
        if (m_filtered)
            m_header.SetFiltered(false);
        if (m_itemsFiltered)
            m_items.SetFiltered(false);
        m_items.SetMasterSource(dm.DataSourceOf(&m_header));
        // With this link the item loop meets only the items of the invoice the header stands on.
        m_items.SetMasterFields(QStringLiteral("DoklSRada;DoklSCislo"));
    }
    // Runs when the walk ends, also when a check throws. The filters come back before the bookmark
    // is tried, and BookmarkValid guards against a record that can no longer be reached.
    ~TInvoiceVatWalk()
    {
        try {
            m_items.SetMasterSource(m_source);
            m_items.SetMasterFields(m_fields);
            if (m_itemsFiltered)
                m_items.SetFiltered(true);
            if (m_filtered)
                m_header.SetFiltered(true);
            if (!m_at.isEmpty() && m_header.BookmarkValid(m_at))
                m_header.GotoBookmark(m_at);
        } catch (const Exception &) {
            // the invoice went away meanwhile; the table stays where the walk left it
        }
        // Outside the try, so the controls disabled in the constructor are enabled again even when
        // restoring the position failed.
        m_items.EnableControls();
        m_header.EnableControls();
    }
    TInvoiceVatWalk(const TInvoiceVatWalk &) = delete;
    TInvoiceVatWalk &operator=(const TInvoiceVatWalk &) = delete;

private:
    TFTable &m_header;
    TFTable &m_items;
    bool m_filtered, m_itemsFiltered;
    TDataSource *m_source;
    QString m_fields;
    TBookmark m_at;
};

double invoiceVatAmount(TFTable &t, const char *name)
{
    return t.FieldByName(QLatin1String(name))->AsFloat();
}

QString invoiceVatText(TFTable &t, const char *name)
{
    return t.FieldByName(QLatin1String(name))->AsString();
}

void invoiceVatWalkInvoices(TdmS &dm, TInvoiceSide side, TVatCheckRun &run, TVatCheckCounters &counters)
{
    TFTable &h = side == TInvoiceSide::Received ? *dm.taPrijateFaktH : *dm.taVydaneFaktH;
    TFTable &p = side == TInvoiceSide::Received ? *dm.taPrijateFaktP : *dm.taVydaneFaktP;
    // Not used by name: its lifetime is what matters, as it must cover the whole loop.
    const TInvoiceVatWalk walk(dm, h, p);
    for (h.First(); !h.Eof(); h.Next()) {
        // An invoice counts only when it is marked for VAT, is not cancelled and has its VAT date
        // in the run's period. Items are tested for the first two only, since they go by the
        // invoice's date.
        const bool taken = h.FieldByName(QStringLiteral("ZpracovatDPH"))->AsBoolean() &&
                           !h.FieldByName(QStringLiteral("Stornovano"))->AsBoolean() &&
                           run.InPeriod(h.FieldByName(QStringLiteral("DatumDPH"))->AsDateTime().date());
        if (taken) {
            TVatCheckRecord r;
            r.Doklad = invoiceVatText(h, "DokladS");
            r.Agenda = invoiceVatText(h, "Agenda");
            r.Text = invoiceVatText(h, "Text");
            r.Firma = invoiceVatText(h, "Firma");
            r.FirmaNazev = invoiceVatText(h, "FirmaNazev");
            r.DatumDPH = h.FieldByName(QStringLiteral("DatumDPH"))->AsDateTime().date();
            r.ZaklDPHz = invoiceVatAmount(h, "ZakladDPHzJ");
            r.DPHz = invoiceVatAmount(h, "DPHzJ");
            r.ZaklDPHs = invoiceVatAmount(h, "ZakladDPHsJ");
            r.DPHs = invoiceVatAmount(h, "DPHsJ");
            r.BezDane = invoiceVatAmount(h, "BezDaneJ");
            TCheckList errors, warnings;
            // No row is passed to the checks, so the header must still stand on this invoice when
            // they are called.
            CheckInvoiceHeaderErrors(dm, side, errors, nullptr, true);
            CheckInvoiceHeaderWarnings(dm, side, warnings, nullptr, true);
            run.Checked(counters, r, errors, warnings);
            for (p.First(); !p.Eof(); p.Next()) {
                if (!p.FieldByName(QStringLiteral("ZpracovatDPH"))->AsBoolean() ||
                    p.FieldByName(QStringLiteral("Stornovano"))->AsBoolean())
                    continue;
                // The copy keeps the invoice's document, firm and date; the text and amounts are
                // replaced, as the invoice's totals would otherwise be reported again with each
                // item.
                TVatCheckRecord item = r;
                item.Text = invoiceVatText(p, "Text");
                item.ZaklDPHz = item.DPHz = item.ZaklDPHs = item.DPHs = item.BezDane = 0;
                const QString sazba = invoiceVatText(p, "TypSazby");
                const double zaklad = invoiceVatAmount(p, "ZakladDPH");
                // An item has one rate, so one base is filled: type Z with base 1000 and VAT 210
                // sets ZaklDPHz to 1000 and DPHz to 210, the rest staying zero. Any other type
                // than Z or S, an empty one included, puts the base in BezDane and leaves the
                // item's VAT unread.
                if (sazba == u"Z") {
                    item.ZaklDPHz = zaklad;
                    item.DPHz = invoiceVatAmount(p, "CelkemDPH");
                } else if (sazba == u"S") {
                    item.ZaklDPHs = zaklad;
                    item.DPHs = invoiceVatAmount(p, "CelkemDPH");
                } else {
                    item.BezDane = zaklad;
                }
                TCheckList itemErrors, itemWarnings;
                CheckInvoiceItemErrors(dm, side, itemErrors, nullptr, true);
                CheckInvoiceItemWarnings(dm, side, itemWarnings, nullptr);
                // the item counts with its invoice, not as a record of its own
                TVatCheckCounters itemCounts;
                run.Checked(itemCounts, item, itemErrors, itemWarnings);
                // Only errors and warnings are carried over: items with 1 and 2 errors raise the
                // invoice counters by 3, and anything else counted for them is dropped.
                counters.Errors += itemCounts.Errors;
                counters.Warnings += itemCounts.Warnings;
            }
        }
        // Called for skipped invoices too, so the steps match the number of headers walked.
        run.Step();
    }
}

} // namespace

// Nothing is read here; an agenda walks its tables when its function is called. The functions hold
// dm by reference, so it must outlive the returned list.
std::vector<TVatCheckAgenda> InvoiceVatCheckAgendas(TdmS &dm)
{
    return {
        {QStringLiteral("Přijaté faktury"),
         [&dm](TVatCheckRun &run, TVatCheckCounters &c) {
             invoiceVatWalkInvoices(dm, TInvoiceSide::Received, run, c);
         }},
        {QStringLiteral("Vydané faktury"),
         [&dm](TVatCheckRun &run, TVatCheckCounters &c) { invoiceVatWalkInvoices(dm, TInvoiceSide::Issued, run, c); }},
    };
}
