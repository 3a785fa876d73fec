#include "data/FieldCatalogue.h"

#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

namespace {
// Read once per pass, row by row as the engine gives them: the catalogues are thousands of rows whose
// text alone is kept.
QString text(const TSqlStatement &rows, int column)
{
    return rows.column(column).toString();
}
} // namespace

const QString &CatalogueTableLabel(const TCatalogueTableRow &row, const QString &kind)
{
    if (kind == u"H")
        return row.labelDU;
    if (kind == u"J" || kind == u"C")
        return row.labelJU;
    return row.labelPU;
}

TCatalogueSnapshot::TCatalogueSnapshot(TDatabase &database, int keySize)
    : m_database(database)
    , m_keySize(keySize)
{}

const TCatalogueTableRow *TCatalogueSnapshot::table(const QString &key) const
{
    // A blank key finds no row.
    const QString cut = m_keySize > 0 ? key.left(m_keySize) : key;
    if (cut.isEmpty())
        return nullptr;
    if (!m_tables) {
        m_tables.emplace();
        TSqlStatement tables(
            m_database, QStringLiteral("SELECT TableName, DisplayLabelDU, DisplayLabelJU, DisplayLabelPU FROM GZTABLES"));
        // A row without a name is found by no search; neither is it here.
        while (tables.step())
            if (const QString name = text(tables, 0); !name.isEmpty())
                m_tables->insert(name, {text(tables, 1), text(tables, 2), text(tables, 3)});
    }
    const auto found = m_tables->constFind(cut);
    return found == m_tables->cend() ? nullptr : &*found;
}

const std::vector<TCatalogueFieldRow> &TCatalogueSnapshot::fieldsOf(const QString &tableName) const
{
    if (!m_fields) {
        m_fields.emplace();
        TSqlStatement fields(m_database, QStringLiteral("SELECT TableName, FieldName, ProUcto, DisplayLabel, LKForm "
                                                        "FROM GZFIELDS ORDER BY TableName, FieldName, ProUcto"));
        while (fields.step())
            if (const QString name = text(fields, 0); !name.isEmpty())
                (*m_fields)[name].push_back({text(fields, 1), text(fields, 2), text(fields, 3), text(fields, 4)});
    }
    static const std::vector<TCatalogueFieldRow> none;
    const auto found = m_fields->constFind(tableName);
    return found == m_fields->cend() ? none : *found;
}
