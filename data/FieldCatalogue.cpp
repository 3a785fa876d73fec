#include "data/FieldCatalogue.h"

#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"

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
        TQuery tables(&m_database);
        tables.SetSQL(
            QStringLiteral("SELECT TableName, DisplayLabelDU, DisplayLabelJU, DisplayLabelPU FROM GZTABLES"));
        tables.Open();
        // A row without a name is found by no search; neither is it here.
        for (; !tables.Eof(); tables.Next())
            if (!tables.Fields(0)->IsNull())
                m_tables->insert(tables.Fields(0)->AsString(), {tables.Fields(1)->AsString(),
                                                                tables.Fields(2)->AsString(),
                                                                tables.Fields(3)->AsString()});
    }
    const auto found = m_tables->constFind(cut);
    return found == m_tables->cend() ? nullptr : &*found;
}

const std::vector<TCatalogueFieldRow> &TCatalogueSnapshot::fieldsOf(const QString &tableName) const
{
    if (!m_fields) {
        m_fields.emplace();
        TQuery fields(&m_database);
        fields.SetSQL(QStringLiteral("SELECT TableName, FieldName, ProUcto, DisplayLabel, LKForm FROM GZFIELDS "
                                     "ORDER BY TableName, FieldName, ProUcto"));
        fields.Open();
        for (; !fields.Eof(); fields.Next())
            if (!fields.Fields(0)->IsNull())
                (*m_fields)[fields.Fields(0)->AsString()].push_back(
                    {fields.Fields(1)->AsString(), fields.Fields(2)->AsString(), fields.Fields(3)->AsString(),
                     fields.Fields(4)->AsString()});
    }
    static const std::vector<TCatalogueFieldRow> none;
    const auto found = m_fields->constFind(tableName);
    return found == m_fields->cend() ? none : *found;
}
