#pragma once

#include <QString>

#include <initializer_list>
#include <vector>

class TDataSource;
class TdmC;
class TFTable;

// A program filling an agenda's table for another agenda: for the run the table leaves the window's
// order, filter and master and the field rules ask nothing (a box must not wait inside the unit); afterwards
// the table gets them back and the tables the run wrote are read again for the windows.
class TAgendaBatchScope
{
public:
    TAgendaBatchScope(TdmC &dm, TFTable &table, std::initializer_list<TFTable *> refreshAfter);
    ~TAgendaBatchScope();
    TAgendaBatchScope(const TAgendaBatchScope &) = delete;
    TAgendaBatchScope &operator=(const TAgendaBatchScope &) = delete;

private:
    TdmC &m_dm;
    TFTable &m_table;
    std::vector<TFTable *> m_refreshAfter;
    bool m_interactive;
    TDataSource *m_source;
    QString m_fields;
    bool m_filtered;
};
