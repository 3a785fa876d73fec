#pragma once

#include <QHash>
#include <QString>

#include <optional>
#include <vector>

class TDatabase;

// A row of the field catalogue (GZFIELDS) as labelling a table's fields reads it.
struct TCatalogueFieldRow
{
    QString fieldName;
    QString proUcto;
    QString label;
    QString lkForm;
};

// A table's labels in the table catalogue (GZTABLES), one for each group of kinds of books.
struct TCatalogueTableRow
{
    QString labelDU;
    QString labelJU;
    QString labelPU;
};

// The table's label that a company of the kind reads.
const QString &CatalogueTableLabel(const TCatalogueTableRow &row, const QString &kind);

// Both catalogues as one read of each gives them, for a pass that labels the tables of whole modules:
// two statements instead of two for each table. Each is read when first asked: a pass that labels tables
// alone (a company's close) does not read the field catalogue. A pass keeps it only while it runs.
class TCatalogueSnapshot
{
public:
    // KeySize is the width of GZTABLES' key, to which a key looked up is cut as the key field cuts it.
    TCatalogueSnapshot(TDatabase &database, int keySize);

    // The table catalogue's row of the key, as a search by the key finds it; null when there is none.
    const TCatalogueTableRow *table(const QString &key) const;
    // The field catalogue's rows of the table, as a read of the rows of that table name gives them.
    const std::vector<TCatalogueFieldRow> &fieldsOf(const QString &tableName) const;

private:
    TDatabase &m_database;
    int m_keySize;
    mutable std::optional<QHash<QString, TCatalogueTableRow>> m_tables;
    mutable std::optional<QHash<QString, std::vector<TCatalogueFieldRow>>> m_fields;
};
