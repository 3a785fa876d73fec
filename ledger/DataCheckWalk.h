#pragma once

#include "platform/db/TDataSet.h"

#include <QString>

class TDataSource;
class TdmC;
class TFTable;

// What a pass of the record checks over every record of a document table needs, so that the pass only
// reads: the items follow their document while it moves, and afterwards the tables stand as before.

// For the pass the items follow their document: linked to it when they were not, with its controls
// enabled so that its moves reach them. Afterwards the items' link, the controls and the document's
// place are as before.
class TDataCheckItemsFollow
{
public:
    TDataCheckItemsFollow(TdmC &dm, TFTable &header, TFTable &items);
    // Items of another module: linked, when they were not, to `headerSource` by `link`.
    TDataCheckItemsFollow(TDataSource *headerSource, TFTable &header, TFTable &items, const QString &link);
    ~TDataCheckItemsFollow();
    TDataCheckItemsFollow(const TDataCheckItemsFollow &) = delete;
    TDataCheckItemsFollow &operator=(const TDataCheckItemsFollow &) = delete;

private:
    TFTable &m_header;
    TFTable &m_items;
    TDataSource *m_source;
    QString m_fields;
    int m_disabled = 0;
};

// The table stands on the record it stood on when the pass began.
class TDataCheckPlace
{
public:
    explicit TDataCheckPlace(TFTable &table);
    ~TDataCheckPlace();
    TDataCheckPlace(const TDataCheckPlace &) = delete;
    TDataCheckPlace &operator=(const TDataCheckPlace &) = delete;

private:
    TFTable &m_table;
    TBookmark m_at;
};

// For the pass the table shows all its records, whatever filter its window set; afterwards the filter
// is on again when it was.
class TDataCheckUnfiltered
{
public:
    explicit TDataCheckUnfiltered(TFTable &table);
    ~TDataCheckUnfiltered();
    TDataCheckUnfiltered(const TDataCheckUnfiltered &) = delete;
    TDataCheckUnfiltered &operator=(const TDataCheckUnfiltered &) = delete;

private:
    TFTable &m_table;
    bool m_filtered;
};
