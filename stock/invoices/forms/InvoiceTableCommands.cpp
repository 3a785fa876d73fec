/*
 * Adds the commands that reorder an invoice's items, choose the rounding of its total and correct
 * its VAT. Each command opens a dialog and goes on only when it returns mrOk. Reordering and
 * rounding work directly on the issued invoice's tables and are therefore added for that side
 * alone, while the correction passes the side along and serves both. Conditions are tested when a
 * command runs, and the enabled states are refreshed when the menu is about to open.
 */
#include "stock/invoices/forms/InvoiceTableCommands.h"

#include "stock/DataModS.h"
#include "stock/FirmaGetters.h"
#include "stock/invoices/InvoiceItemOrder.h"
#include "stock/invoices/InvoiceVatCorrection.h"
#include "stock/invoices/forms/TfmSFaktury.h"
#include "stock/invoices/forms/TfmSPoradi.h"
#include "stock/invoices/forms/TfmSUpravaDPH.h"
#include "stock/invoices/forms/TfmSZaokr.h"

#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TField.h"
#include "platform/db/TSqlStatement.h"

#include <QAction>
#include <QMenu>

namespace {

TInvoiceSide sideOf(TfmSFaktury &form)
{
    return form.Received() ? TInvoiceSide::Received : TInvoiceSide::Issued;
}

TFTable &tableHeader(TfmSFaktury &form)
{
    return form.Received() ? *form.dmS().taPrijateFaktH : *form.dmS().taVydaneFaktH;
}

// Goes by the count kept in the header, not by the item table, so it does not depend on the item
// table being open.
bool hasItems(TfmSFaktury &form)
{
    TFTable &h = tableHeader(form);
    return h.Active() && !h.IsEmpty() && h.FieldByName(QStringLiteral("PocetPolozek"))->AsInteger() > 0;
}

void reorderItems(TfmSFaktury &form)
{
    TdmS &dm = form.dmS();
    TFTable &h = *dm.taVydaneFaktH;
    TFTable &items = *dm.taVydaneFaktP;
    // the order is taken from the stored items and the header
    if (!TryPostDataSet(items) || !TryPostDataSet(h))
        return;
    const QString rada = h.FieldByName(QStringLiteral("DoklSRada"))->AsString();
    const QString cislo = h.FieldByName(QStringLiteral("DoklSCislo"))->AsString();
    // Rows come in the order of Klic, which is the order the dialog starts from. Each row carries
    // its key along with its text, so that items with the same text can still be told apart.
    TSqlStatement st(*dm.dbS(), QStringLiteral("SELECT Text, Klic FROM %1 WHERE DoklSRada = ? AND DoklSCislo = ? "
                                               "ORDER BY Klic")
                                    .arg(GetSqlTableName(items)));
    st.bindAll({rada, cislo});
    std::vector<TSPoradiRow> rows;
    while (st.step())
        rows.push_back({st.column(0).toString(), TIDRecord{st.column(1).toInt()}});
    std::vector<TSPoradiRow> ordered;
    if (rows.empty() || ShowSPoradi(rows, ordered) != mrOk)
        return;
    // The dialog returns the rows in their new order and only the keys matter from here on. Items
    // 11, 12 and 13 with the last one moved to the top give the list 13, 11, 12.
    std::vector<int> klice;
    for (const TSPoradiRow &row : ordered)
        klice.push_back(row.Id.Klic);
    ReorderInvoiceItems(dm, rada, cislo, klice);
    // The reordering was not made through this table object, so it has to read its rows again.
    items.Refresh();
}

void chooseRounding(TfmSFaktury &form)
{
    TFTable &h = *form.dmS().taVydaneFaktH;
    TField *zaok = h.FieldByName(QStringLiteral("ZaokCelkem"));
    int code = zaok->AsInteger();
    // The same variable goes in as the present code and comes back as the chosen one. Choosing the
    // code already set ends here, so that the invoice is not put into edit for nothing.
    if (ShowSZaokr(code, code) != mrOk || code == zaok->AsInteger())
        return;
    // An invoice already in edit or insert stays as it is; only one being browsed needs its edit
    // started before the field can be set.
    if (h.State() == dsBrowse)
        h.Edit();
    // the totals follow the new code; the change is saved with the invoice
    zaok->SetAsInteger(code);
}

// Whether the invoice may be corrected is asked before the dialog opens, so the user does not type
// amounts that could not be used. The menu hands this command over without the hasItems test that
// guards the other two.
void correctVat(TfmSFaktury &form)
{
    TdmS &dm = form.dmS();
    const TInvoiceSide side = sideOf(form);
    if (!CanCorrectInvoiceVat(dm, side))
        return;
    TFTable &h = tableHeader(form);
    const auto amount = [&h](const char *name) { return h.FieldByName(QLatin1String(name))->AsFloat(); };
    TActualVat actual;
    // The first two arguments receive the amounts the user enters; the four header amounts go in
    // for the dialog to work from.
    if (EditTabulkaDPH(actual.Zakladni, actual.Snizena, amount("UpravDPHs"), amount("UpravDPHz"), amount("DPHs"),
                       amount("DPHz")) != mrOk)
        return;
    CorrectInvoiceVat(dm, side, actual);
}

// On a received invoice Poradi and Zaokrouhleni stay null, as those commands are not added there;
// Korekce is set on both sides.
struct TTableStates
{
    QAction *Poradi = nullptr, *Zaokrouhleni = nullptr, *Korekce = nullptr;
};

void updateTableStates(TfmSFaktury &form, const TTableStates &s)
{
    const bool items = hasItems(form);
    TFTable &h = tableHeader(form);
    if (s.Poradi)
        s.Poradi->setEnabled(items);
    if (s.Zaokrouhleni) {
        const QString mena = h.FieldByName(QStringLiteral("Mena"))->AsString();
        // Rounding is offered only in the company's own currency, and an empty currency counts as
        // that. With a company keeping CZK, an invoice in EUR has the command disabled.
        s.Zaokrouhleni->setEnabled(items && (mena.isEmpty() || mena == GetFirmaMena(form.dmS())));
    }
    // A received invoice also needs its VAT date filled in; for an issued one the date is not
    // looked at.
    s.Korekce->setEnabled(items && (!form.Received() || !h.FieldByName(QStringLiteral("DatumDPH"))->IsNull()));
}

} // namespace

void AddInvoiceTableCommands(TfmSFaktury &form, const TAddInvoiceCommand &add)
{
    TfmSFaktury *f = &form;
    TTableStates states;
    if (!form.Received()) {
        states.Poradi = add("miZmenaPoradi", QStringLiteral("Z&měnit pořadí položek"),
                            QStringLiteral("Seřadit položky dokladu"), [f] {
                                if (hasItems(*f))
                                    reorderItems(*f);
                            },
                            {});
        states.Zaokrouhleni = add("miZaokrouhleni", QStringLiteral("Zaokrouhlit &částky"),
                                  QStringLiteral("Zaokrouhlení částky celkem"), [f] {
                                      if (hasItems(*f))
                                          chooseRounding(*f);
                                  },
                                  {});
    }
    states.Korekce = add(form.Received() ? "miUpravSazby" : "miKorekceTabulkyDPH",
                         QStringLiteral("Korekce tabulky DPH"),
                         QStringLiteral("Nahradit vypočtenou DPH skutečnou DPH z dokladu"), [f] { correctVat(*f); }, {});
    // The menu is looked up through Korekce because it is the one action that exists on both
    // sides.
    for (QObject *owner : states.Korekce->associatedObjects())
        if (auto *menu = qobject_cast<QMenu *>(owner))
            QObject::connect(menu, &QMenu::aboutToShow, &form, [f, states] { updateTableStates(*f, states); });
}
