#pragma once

#include "ledger/DocumentRowRules.h"
#include "ledger/SummaryDocument.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <optional>

class TdmC;
class TField;
class TForm;
class TIntDoklRules;
struct TPaymentLine;

// The items of a summary internal document (CINTDOKLSD). An item pays its own receivable or payable
// and may post its own journal lines; its header then takes the sums of its items, moves its own paid
// amounts and posts. Saving or deleting an item is one unit of work with all of that: a failure
// anywhere leaves the header, the items, the paid amounts and the journal as they were.
class TIntDoklSDRules
{
public:
    TIntDoklSDRules(TdmC &dm, TIntDoklRules &header, std::function<TForm *()> form = {});
    ~TIntDoklSDRules();
    TIntDoklSDRules(const TIntDoklSDRules &) = delete;
    TIntDoklSDRules &operator=(const TIntDoklSDRules &) = delete;

    static QString Caption();

    // The item's save and delete are its table's post and delete (BeforePost, BeforeDelete): these are
    // the same, for callers that hold the rules.
    void Save();
    void Delete();

    // Checks every stored item for data maintenance, each against its own document: the lines name the
    // document and the item's running number ("ID0001(2): message").
    void CheckAll(QStringList &warningProtocol, QStringList &errorProtocol);

    // The steps bound to the item table's events.
    void BeforeInsert();
    void NewRecord();
    void BeforeEdit();
    void BeforePost();
    void BeforeDelete();

    // Entry rules, bound to the item's fields.
    void FirmaChange();
    void CastkaChange();
    void CastkaVlastniChange();
    void MenaChange();
    void DatumDphChange();
    void ZaklDphChange(bool standard);
    void ValidateDph(TField &field);

private:
    void bind();
    void updateInUnit(bool deleting);
    void saveHeader();
    void afterWrite();
    void requireInPeriod(const QString &text);
    bool runChecks();
    void relatedAndPosting(bool deleting);
    TSummaryItemPosting itemPosting() const;
    void restoreAfterFailure();
    void releaseHeader();
    TPaymentLine line() const;
    TField *field(const char *name) const;
    QString str(const char *name) const;
    double num(const char *name) const;
    QString header(const char *name) const;
    bool isForeign() const;

    TdmC &m_dm;
    TIntDoklRules &m_header;
    std::function<TForm *()> m_form;
    std::optional<QVariantList> m_old;
    bool m_keepHandPosting = false; // the answer asked before the unit
    bool m_takeOverAsked = false, m_takeOverAccepted = false;
    TItemHeaderWrite m_headerWrite;
};
