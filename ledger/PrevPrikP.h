#pragma once

#include "ledger/DocumentRowRules.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class TdmC;
class TField;
class TForm;
class TPrevPrikRules;

// The items of a payment order (CPREPRP): payee, account, symbols and amount, each perhaps paying a
// payable whose amount covered by orders and order due date it keeps. Saving or deleting an item is
// one unit of work with the payable's share and the order's totals.
class TPrevPrikPRules
{
public:
    TPrevPrikPRules(TdmC &dm, TPrevPrikRules &header, std::function<TForm *()> form = {});
    ~TPrevPrikPRules();
    TPrevPrikPRules(const TPrevPrikPRules &) = delete;
    TPrevPrikPRules &operator=(const TPrevPrikPRules &) = delete;

    // The item's save and delete are its table's post and delete (BeforePost, BeforeDelete): these are
    // the same, for callers that hold the rules.
    void Save();
    void Delete();

    // The steps bound to the item table's events.
    void BeforeInsert();
    void NewRecord();
    void BeforeEdit();
    void BeforePost();
    void BeforeDelete();

    // Entry rules.
    void FirmaChange();
    void DokladSChange();

private:
    void bind();
    void requireInPeriod(const QString &text);
    bool runChecks();
    void updateRelated(bool deleting);
    void updateInUnit(bool deleting);
    void saveHeader();
    void afterWrite();
    QString context() const;
    void restoreAfterFailure();
    TField *field(const char *name) const;
    QString str(const char *name) const;

    TdmC &m_dm;
    TPrevPrikRules &m_header;
    std::function<TForm *()> m_form;
    std::optional<QVariantList> m_old;
    TItemHeaderWrite m_headerWrite;
};
