#pragma once

#include "ledger/posting/PostingEngine.h"

#include <memory>

class TdmC;

// The posting engine as the document rules of the accounting data module see it: every saved document
// line reaches the journal through it. It never asks the user: it returns Posted or Refused (the caller
// tells the user why) or throws EPostingFailed; inside the save's unit of work it joins that unit, so
// that the save's envelope rolls everything back and asks its one question.
class TPostingService
{
public:
    virtual ~TPostingService() = default;

    virtual TPostResult PostToDenik(const TPostToDenikArgs &args) = 0;
    virtual TPostResult PostToPenezniDenik(const TPostToPenezniDenikArgs &args) = 0;
    // Removes the lines of Key: all of them with WholeKey, else the line Poradi.
    virtual TPostResult UnpostFromDenik(const TPostingKey &key, bool wholeKey, int poradi, bool inTransaction) = 0;
    // A document's lines posted again: every line of the removed keys goes, then the calls' lines are
    // written. The engine does it in one step; here, call by call.
    virtual TPostResult RepostToDenik(const std::vector<TPostingKey> &removed, const std::vector<TPostToDenikArgs> &calls);
    // The engine itself, for the work that needs more than a hand-over: the items of summary documents and
    // bank lines posted one by one, and the journal's own rules (a line changed by hand, allocation lines),
    // which move the same totals under the same settings.
    virtual TPostingEngine &Engine() = 0;
    // The company's posting settings were saved: the next call reads them again.
    virtual void SettingsChanged() {}
    // The company connection closes: nothing prepared on it is kept.
    virtual void Disconnected() {}
};

// The box of a posting hand-over the engine refused.
QString PostingFailedText();

// One posting engine over the module's company connection, kept with its statement cache while the
// connection stays: the company's settings are read when it is made and again after SettingsChanged;
// the module's journal table is the unsaved-line guard.
std::unique_ptr<TPostingService> MakeEnginePosting(TdmC &dm);
