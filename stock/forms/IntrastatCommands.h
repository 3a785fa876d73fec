#pragma once

#include "stock/intrastat/IntrastatRecords.h"

class TdmS;
class TfmIntrastat;

// The document windows' commands on a document's Intrastat records (an invoice or a stock operation).

// Asks for the defaults (the arrival or the dispatch variant by the document's direction) and whether the
// earlier records may be replaced, then makes the records anew from the document's stock items and says
// how it went. SayCancelled: a cancelled dialog is answered with a message (the invoices) rather than
// silently (the stock operations).
void CreateIntrastatRecords(TdmS &dm, const TIntraDocument &document, bool sayCancelled);

// Opens the records window on every record and marks the document's records (its agenda, designation and
// date); a message when it has none.
void FindIntrastatRecords(TdmS &dm, const TIntraDocument &document);

// The records window, opened or brought forward.
TfmIntrastat *OpenIntrastat();

// Fills the invoice and stock operation windows' Intrastat commands.
void RegisterIntrastatCommands();
void UnregisterIntrastatCommands();
