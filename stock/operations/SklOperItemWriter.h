#pragma once

class TdmS;
class TTable;
struct TSklOperPolozka;

// Appends a stock-operation item a program makes (an invoice's closing, the opening stock) to the item
// table, stamped with the time and the user; a refused post is cancelled and its error raised. The
// movements are the caller's next step (GenerateSklPrevod), inside the same unit of work.
void AppendSklOperPolozka(TdmS &dm, TTable &items, const TSklOperPolozka &p);
