#pragma once

#include "lib/util/SqlText.h"

#include <QDate>

class TdmC;
class TReportWorkTables;
class TTable;

// The items of the subledger and which of them are still open. An item is a journal line's side on a
// subledger account (the lines of the company's opening-balance kind excepted: the opening subledger
// balances stand for them) or an opening subledger balance; the sides of one document line that differ
// only in their order are one item. Items of one account (or one firm) and one pairing symbol form a group;
// a group is settled when its debits less its credits lie strictly between -0.001 and 0.001, and every
// item of any other group is open.

// Which journal lines and opening balances become items.
struct TOpenItemsSelection
{
    QDate From, To; // the period on the date of the accounting event; an invalid bound is none
    TSqlText Range; // the record range's condition; empty: none
    // False: the range names the journal's columns and restricts the journal lines with the period, while
    // the opening balances take only the period's end. True: the range names the items' columns (Ucet,
    // Firma, Nazev, …) and restricts, with the whole period, the journal sides and the opening balances.
    bool RangeOnItems = false;
};

// The items in a new work table of `tables`: Ucet, ParZnak, VarSym, Doklad, DoklRada, Klic, DoklCislo,
// KdyUcPripad, CelkemMD and CelkemD (the item's debit and credit), TypUctu, Firma, NazevFirmy,
// KrestniJmeno, Prijmeni and Text (one of the item's texts). An opening balance has Klic 0.
TTable &PrepareSaldoItems(TdmC &dm, TReportWorkTables &tables, const TOpenItemsSelection &selection);

// What groups the items: their account, or their firm across accounts.
enum class TSaldoGroups
{
    ByAccount,
    ByFirm
};

// The items of `items` in the settled groups, or in the open ones, ordered by the group, the date and the
// document.
TSqlText SaldoItemsSql(TTable &items, TSaldoGroups groups, bool settled);

// The items of the settled or of the open groups by account, in a new work table of `tables` with the
// columns of the items.
TTable &PrepareSaldoByUcet(TdmC &dm, TReportWorkTables &tables, const TOpenItemsSelection &selection, bool settled);
