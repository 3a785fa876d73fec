#pragma once

#include "ledger/posting/PostingEngine.h"

#include <functional>
#include <memory>

class TdmC;

// The posting engine as the document rules of the accounting data module see it: every saved document
// line reaches the journal through it. Called inside the save's unit of work (InTransaction), the
// engine joins it and passes a failure on as EPostingFailed, so that the rules roll the whole save back
// and ask the user themselves; Refused means the engine told the user why it did nothing.
class TPostingService
{
public:
    virtual ~TPostingService() = default;

    virtual TPostResult PostToDenik(const TPostToDenikArgs &args) = 0;
    virtual TPostResult PostToPenezniDenik(const TPostToPenezniDenikArgs &args) = 0;
    // Removes the lines of Key: all of them with WholeKey, else the line Poradi.
    virtual TPostResult UnpostFromDenik(const TPostingKey &key, bool wholeKey, int poradi, bool inTransaction) = 0;
};

// The box of a posting hand-over the engine refused.
QString PostingFailedText();

// How the posting service of an accounting data module is made; the program registers the engine's,
// and an empty factory removes it.
using TPostingServiceFactory = std::function<std::unique_ptr<TPostingService>(TdmC &dm)>;
void SetPostingServiceFactory(TPostingServiceFactory factory);
const TPostingServiceFactory &PostingServiceFactory();

// The posting engine over the module's company connection, with the settings of the open company read
// for each call and the module's journal table as the unsaved-line guard.
std::unique_ptr<TPostingService> MakeEnginePosting(TdmC &dm);
