#pragma once

#include "platform/db/TTable.h"

#include <memory>

// A table held in memory, with the table interface (indexes, keys, Locate), saved and loaded as CSV.
class TMemTable : public TTable
{
public:
    TMemTable();
    ~TMemTable() override;

    // Creates the table from FieldDefs and IndexDefs when it does not exist yet, then opens it.
    void CreateAndOpen();
    // A header line of field names, then one line per record; fields separated by ',' and quoted with
    // '"' where needed; UTF-8.
    void SaveToFile(const QString &path);
    void LoadFromFile(const QString &path);

private:
    std::unique_ptr<TDatabase> m_memory;
};
