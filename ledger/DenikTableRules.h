#pragma once

#include "data/CheckLists.h"
#include "ledger/posting/DenikLine.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class TdmC;
class TDataSet;
class TField;
class TForm;
class TPostingEngine;
class TTable;

// The rules of the journal table (CDENIK) for lines changed by hand: the journal form browses the
// journal and lets the user post a line otherwise, split it into allocation lines or delete a posting;
// new lines and changes of the documents themselves belong to the documents' own agendas. A changed or
// deleted line moves the running totals, balances its allocation against the base line and marks its
// source document as posted by hand in one unit of work with the line's own write.
class TDenikTableRules
{
public:
    explicit TDenikTableRules(TdmC &dm);
    ~TDenikTableRules();
    TDenikTableRules(const TDenikTableRules &) = delete;
    TDenikTableRules &operator=(const TDenikTableRules &) = delete;

    // Gives the closed journal table its display fields and computed amounts.
    static void AddDisplayFields(TTable &table);

    // The journal form while it is open: rights are asked and the checks stop a save only then.
    std::function<TForm *()> Form;
    // The journal form creates an allocation line of the current document line when the user asks.
    std::function<void()> CreateRozuctovani;
    // The series chosen in the journal form's series tree (the next designation of a new line).
    std::function<QString()> SelectedRada;
    // Puts the focus on the journal form's designation edit after a refused change of the designation.
    std::function<void()> FocusDoklad;

    // Off only while a line is appended on purpose (an allocation line).
    bool DenikGuardsActive = true;

    bool CheckDenikErrors(TCheckList &list, TField *field);
    bool CheckDenikWarnings(TCheckList &list, TField *field);
    bool CheckDenik(TCheckList &errors, TCheckList &warnings, TField *field, TCheckList &list3);
    bool RunDenikChecks(TCheckList &errors, TCheckList &warnings, TField *field, TCheckList &list3);
    // The value the journal form's default-value key puts into a field.
    void GetDenikDefaultValue(TField &field, QVariant &value);
    // Appends (at the end) or inserts a line past the insert guard.
    void AppendDenikRow();
    // False, after telling the user, when the agenda of the current line holds an unsaved document.
    bool CheckPrvotniAgendaIdle();
    bool HasRozuctovani();

    // The current record as a journal line.
    TDenikLine CurrentLine() const;

private:
    void bindFields();
    void bindNameFields();
    void calcFields(TDataSet &ds);
    void beforeInsert();
    void newRecord();
    void beforeEdit();
    void beforePost();
    void afterPost();
    void beforeDelete();
    void dokladChange();
    void dokladSChange();
    void druhChange();
    void validate(TField &field);
    void refuseInHousehold();
    bool journalFormOpen() const;
    // Runs the totals, the source document's mark and the allocation balancing in the unit the line's
    // write joins; on a failure the user decides whether the line is to be stored alone.
    void changeInUnit(const std::function<void(TPostingEngine &, QString &)> &work);
    TPostingEngine &engine();
    void refreshLists();
    QString str(const char *name) const;
    QVariant lookup(const char *table, const char *field, const char *keyField, const QString &key) const;
    QString caption() const;

    TdmC &m_dm;
    std::optional<TDenikLine> m_snapshot;
    QString m_oldRada, m_oldCislo;
    bool m_changed = false; // the last post or delete moved the totals: the journal is read again after it
};
