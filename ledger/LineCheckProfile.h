#pragma once

// Where the record checks of one kind of payment line (a cash voucher, a bank statement line, an
// internal document, an item of a summary voucher or document) differ from another's: the rows they
// run are the shared ones of LineChecks.h, given the line's profile.
struct TLineCheckProfile
{
    // The access entity whose posting right lets a line post itself (mode "A").
    int Entity;
    // Whether a record in the set-key state counts as being changed, beside edit and insert.
    bool SetKeyIsChange;
    // The posting modes a line may take, and whether an empty mode is refused with them.
    const char *Modes;
    bool EmptyModeRefused;
    // Whether an empty direction is refused, and whether the direction is held against the posting
    // kind's in double-entry books as well as in single-entry ones.
    bool EmptyDirectionRefused;
    bool DirectionOfKindInDoubleEntry;
    // Whether a cash-book column missing from the list is told whatever field is typed, not only with
    // the column itself.
    bool ColumnListedForAnyField;
    // The agenda whose series the line's designation must be in while its form is open; null for a
    // line without a designation of its own.
    const char *SeriesAgenda;
};
