#pragma once

#include "ledger/posting/DenikLine.h"

#include <optional>

class TPostingEngine;

// Changes made by hand in the journal (the journal form, the posting page): a line posted otherwise,
// an allocation line added, changed or removed. Each change stores the line, moves the running totals,
// balances the allocation against its base line and marks the source document, all in one unit of
// work: a failure leaves none of it.
class TJournalRules
{
public:
    explicit TJournalRules(TPostingEngine &engine);

    // Stores a changed line (before: the line as it was) or a new allocation line (no before). The
    // source document becomes posted by hand ("R").
    void SaveLine(const std::optional<TDenikLine> &before, const TDenikLine &after);
    // Removes a line; its document becomes not posted ("N") when it was the document line's last, else
    // posted by hand.
    void DeleteLine(const TDenikLine &line);

    // Whether the line's document line has allocation lines.
    bool HasRozuctovani(const TDenikLine &line);
    // The next free order number for an allocation line of the document line.
    int NextPoradi(const TDenikLine &line);

    // An allocation line stored or removed takes its amount off its base line (adds it when the two go
    // in opposite directions); false when the document line has no base line.
    bool BalanceRozuctovani(const TDenikLine &allocation, const std::optional<TDenikLine> &snapshot, bool isDelete);

    // Writes the posted flag of the document the line was posted from; false with nothing written when
    // the agenda keeps no such document here.
    bool SetPrvotniDokladUctovano(const TDenikLine &line, const QString &value);

private:
    TPostingEngine &m_engine;
};
