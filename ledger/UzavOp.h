#pragma once

#include "ledger/DocumentRules.h"

#include <QString>

#include <functional>
#include <memory>

class TdmC;
class TForm;

// The name of a closing operation's type ("P" Příjmy …), empty for another value.
QString GetTypUzavOpNazev(const QString &typ);

// The closing operations of single-entry books: year-end items that join the cash journal without a
// payment. They follow the rules every document follows (guards, defaults, checks, the series counter)
// without a posting step; their save and delete stamp the company's journal as changed inside the
// document's unit of work, since the reports and the year-end transition read them with the journal.
class TUzavOpRules
{
public:
    explicit TUzavOpRules(TdmC &dm, std::function<TForm *()> form = {});
    ~TUzavOpRules();
    TUzavOpRules(const TUzavOpRules &) = delete;
    TUzavOpRules &operator=(const TUzavOpRules &) = delete;

    TDocumentRules &Rules() { return *m_rules; }
    static QString Caption();

    void UpdateRelated(bool deleting, QString &context);
    void DokladChange();
    // The journal column follows the type: "11" for revenues, "16" for anything else.
    void TypChange();

private:
    void bind();
    TField *field(const char *name) const;

    TdmC &m_dm;
    std::unique_ptr<TDocumentRules> m_rules;
};

// Gives the closing operations their calculated field (the type's name).
void HookUzavOpCalcFields(TdmC &dm);
