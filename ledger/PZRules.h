#pragma once

#include "data/CheckLists.h"
#include "ledger/posting/PostingEngine.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

class TdmC;
class EDBEngineError;
class TDocumentRules;
class TField;
class TForm;
class TTable;

// The rules of the receivables and payables (CPZ): the shared document rules plus the guards of the
// invoices' own records, the payment state, the CPZZ work table that the paying agendas read the
// direction and currency from, the own-currency amounts and the posting of a record to the journal.
class TPZRules
{
public:
    explicit TPZRules(TdmC &dm);
    ~TPZRules();
    TPZRules(const TPZRules &) = delete;
    TPZRules &operator=(const TPZRules &) = delete;

    TDocumentRules &Rules() const { return *m_rules; }
    // The receivables and payables form while it is open; the record checks stop a save only then.
    std::function<TForm *()> Form;
    // The form's series table: the series chosen in its tree.
    std::function<TTable *()> Navigator;

    // Whether the current record is a receivable.
    bool IsPohledavka() const;
    // The stored payment state of the current record, set while it is edited.
    void UpdatePZStavUhrad();
    // Stores the payment state of the record again after a payment moved its paid amounts.
    void RecalcStavUhradPZ(const QString &rada, const QString &cislo);
    bool UpdatePZZ(const QString &rada, const QString &cislo, const QString &smerPlatby, const QString &mena);
    bool DeletePZZ(const QString &rada, const QString &cislo);

    // The value the form's default-value key puts into a field; in double-entry books the accounts of
    // the kind and series are set again as well.
    void GetPZDefaultValue(TField &field, QVariant &value);

    bool CheckPZErrors(TCheckList &list, TField *field, bool full);
    bool CheckPZWarnings(TCheckList &list, TField *field, bool full);

private:
    void bind();
    void newRecord();
    void refuseInvoice(const char *action);
    void beforePost();
    void updateRelated(bool deleting);
    [[noreturn]] void refusePZZ(const QString &reason);
    bool lockedPZZ(const EDBEngineError &e);
    void showPZZFailure(const QString &reason);
    TPostResult postLines();
    void convertCelkem();
    void datumDphChanged();
    void dphFromZaklad(const char *zaklad, const char *dph, const char *sazba);
    void firmaChanged();
    void dokladChanged();
    QString str(const char *name) const;
    double num(const char *name) const;
    QVariant lookup(const char *table, const char *field, const char *keyField, const QString &key) const;

    TdmC &m_dm;
    std::unique_ptr<TDocumentRules> m_rules;
};
