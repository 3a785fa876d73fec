#pragma once

// Where one agenda's save differs from the books' documents (cash, bank, internal documents, receivables):
// each entry false keeps the books' behaviour. The invoices' is kInvoiceSaveProfile, the stock operations'
// kSklOperSaveProfile, the orders' kOrderSaveProfile.
struct TDocumentSaveProfile
{
    // Whether the user's rights guard insert, edit and delete only while the agenda's window is open: a
    // program that fills documents (generation, closing, a fill from an order) was started by a right of
    // its own.
    bool RightsOnlyInWindow = false;
    // Whether the record checks are shown, and their errors stop the save, also while no form is open.
    bool ChecksWithoutForm = false;
    // Whether the warnings are looked for only when the record has no error.
    bool WarningsOnlyWithoutErrors = false;
    // Whether the checks and the related updates run also for a record outside the processed period
    // (its receivable and journal lines follow it whatever the period).
    bool WholeSaveOutsidePeriod = false;
    // Whether empty VAT amounts of a record with a VAT date stay empty (the agenda completes its own).
    bool KeepsEmptyVatAmounts = false;
    // Whether a failed related update refuses the save instead of offering to save the record alone.
    bool RefusesSaveAlone = false;
    // Whether a new record takes the next number of the series its table follows also with no window open.
    bool ProposesFromAnyNavigator = false;
    // Whether a record outside the processed period may still be edited and saved: the table's period
    // guard is not bound (no refusal of its edit, save or delete by the data module, its rows not marked
    // in the window). Its items keep their own guard.
    bool OpenOutsidePeriod = false;
    // Whether a delete of a record outside the processed period is refused, with the box that says so.
    bool RefusesDeleteOutsidePeriod = false;
};
