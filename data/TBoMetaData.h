#pragma once

#include <QString>
#include <QStringList>

#include <map>
#include <memory>

class TDatabase;

// One table of the table catalogue: its labels per kind of books and its type letter.
class TBoMetaDataTable
{
public:
    QString TableName;
    QString DisplayLabelDU;
    QString DisplayLabelJU;
    QString DisplayLabelPU;
    QString TableType;

    // The label for the kind of books of an organisation type letter; the file name for any other.
    QString GetDisplayLabel(const QString &orgType) const;
    // Tables of type "S" may be taken over from another company.
    bool IsCopyable() const { return TableType == u"S"; }
    QString GetBaseName() const;
};

// The tables of a company's data listed in the station's table catalogue (GZTABLES), sorted by name;
// each table's entry is read when first asked for.
class TBoMetaData
{
public:
    // Database reaches the station's program-wide local folder.
    explicit TBoMetaData(TDatabase &database);
    ~TBoMetaData();

    bool Fill();
    void Clear();
    int Count() const { return int(m_names.size()); }
    const QString &Name(int index) const { return m_names.at(index); }
    // nullptr when the catalogue has no such table; a missing table is searched for again next time.
    const TBoMetaDataTable *GetTable(int index);

private:
    QString sqlTable() const;

    TDatabase &m_database;
    QStringList m_names;
    std::map<QString, std::unique_ptr<TBoMetaDataTable>> m_tables;
};
