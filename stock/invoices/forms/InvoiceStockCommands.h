#pragma once

#include "platform/sys/Registry.h"

#include <QKeySequence>
#include <QString>

#include <functional>

class QAction;
class TfmSFaktury;

// What the invoice windows open in agendas that live above them or are still to come. The program fills
// these slots when it registers its parts; until the agenda exists, a slot says so in Czech.
struct TInvoiceFormLinks
{
    // The stock operations agenda at the document Doklad.
    static TSlot<void(TfmSFaktury &form, const QString &doklad)> OpenSklOper;
    // The orders agenda at the order Doklad.
    static TSlot<void(TfmSFaktury &form, const QString &doklad)> OpenObjednavka;
    // The Intrastat records of the current invoice: marked in their agenda, or made anew.
    static TSlot<void(TfmSFaktury &form)> FindIntrastat;
    static TSlot<void(TfmSFaktury &form)> CreateIntrastat;
};

// The invoice window's commands on the current invoice's posting, its related records and its stock:
// post and unpost, open its journal lines and its receivable or payable, close it into its stock receipt
// or issue, open that stock document or the order, the partner's payment discipline, the Intrastat
// records. Add is the window's way of adding a command to its functions.
using TAddInvoiceCommand = std::function<QAction *(const char *name, const QString &caption, const QString &hint,
                                                   std::function<void()> run, const QKeySequence &shortcut)>;
void AddInvoiceStockCommands(TfmSFaktury &form, const TAddInvoiceCommand &add);
