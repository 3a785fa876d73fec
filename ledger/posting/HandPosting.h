#pragma once

#include "data/CheckLists.h"
#include "ledger/posting/PostingEngine.h"

class TDataSet;
class TDatabase;
class TField;

// A journal line the user writes by hand on a document's posting page, held in a record of the journal's
// layout: its checks, its save and its delete. The save and the delete each write the journal line, the
// totals and the document's posted flag in one unit of work.

// The record checks of the line: all of them, or with Only those of that one field ("VarSym", "Druh",
// "UcetMD", "UcetD"). True when an error was added; each error names the line's field.
bool CheckHandPostedLine(TDatabase &db, TDataSet &line, const TField *only, TCheckList &errors);

// A kind typed into the line gives it the kind's direction of payment (none when the kind is unknown).
void SetHandLineKindDirection(TDatabase &db, TDataSet &line);

// What the engine posts of the line: the line as it stands, replacing only the journal line of its order
// number.
TPostToDenikArgs HandPostedLineArgs(TDataSet &line);

// Posts the line and marks its document posted by hand. False when the engine refused (nothing written);
// a failure throws EPostingFailed with nothing written.
bool PostHandLine(TPostingEngine &engine, TDataSet &line);

// Removes the line from the journal; its document is then not posted when that was the last journal line
// of the document line, else posted by hand. False when the engine refused (nothing written).
bool UnpostHandLine(TPostingEngine &engine, TDataSet &line);
