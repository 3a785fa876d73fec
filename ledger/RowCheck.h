#pragma once

#include "data/CheckLists.h"
#include "lib/datasets/FDBTable.h"

// One pass of a record check over the current record of a document table (or of its items): which
// entries run for the field asked about (none: the whole record), and the list they go to.
class TRowCheck
{
public:
    TRowCheck(TFTable &row, TCheckList &list, const TField *field)
        : m_row(row)
        , m_list(list)
        , m_field(field)
    {}

    TField *f(const char *name) const { return m_row.FieldByName(name); }
    QString s(const char *name) const { return f(name)->AsString(); }
    double n(const char *name) const { return f(name)->AsFloat(); }
    TFTable &row() const { return m_row; }
    bool changing() const { return m_row.State() == dsEdit || m_row.State() == dsInsert || m_row.State() == dsSetKey; }

    bool record() const { return m_field == nullptr; }
    bool forField(const char *name) const { return record() || m_field == f(name); }

    void add(const QString &text, const char *on);
    void required(const char *name);
    // A symbol of digits only, checked when its field is asked about.
    void digits(const char *name);
    int &count() { return m_added; }
    TCheckList &list() { return m_list; }
    bool added() const { return m_added > 0; }

private:
    TFTable &m_row;
    TCheckList &m_list;
    const TField *m_field;
    int m_added = 0;
};

// A document without its designation (series and number).
void CheckDokladEntered(TRowCheck &c);
