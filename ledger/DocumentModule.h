#pragma once

#include <QList>
#include <QString>

#include <functional>

class TCompanyContext;
class TdmC;
class TdmL;
class TFTable;
class TPostingService;

// What the shared document save (TDocumentRules) needs of the data module whose documents it saves. A
// module joins the save path by filling this once and one TDocumentAgenda per document table; the
// accounting module's is AccountingDocuments.
struct TDocumentModule
{
    // The company's series, processed period and settings, and the open company with the user's rights.
    TdmL &Ledger;
    const TCompanyContext &Company;
    // Whether a user answers the save's questions; a program's run without one stores nothing half.
    std::function<bool()> Interactive;
    // Refuses, with its message, while lists the save reads hold unsaved records (Own is the document's
    // own table); true when refused.
    std::function<bool(const TFTable *own)> RefuseUnsavedLists;
    // The company's posting; null while it has no accounting module (a save that must post fails then).
    std::function<TPostingService *()> Posting;
    // The journal while its line being edited must hold a document's change back; null when none.
    std::function<TFTable *()> Journal;
    // The lists a save's undone unit may have changed: they show their stored values again.
    std::function<QList<TFTable *>()> ChangedLists;
};

// The accounting module's documents: cash, bank, internal documents, payment orders, receivables.
TDocumentModule AccountingDocuments(TdmC &dm);

// Moves a document's items (in Items) and its journal lines from one designation to another; the tables
// shown refresh.
void MoveDocumentDependents(TdmC &dm, TFTable &items, const QString &fromRada, const QString &fromCislo,
                            const QString &toRada, const QString &toCislo);
