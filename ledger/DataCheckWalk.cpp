#include "ledger/DataCheckWalk.h"

#include "ledger/DataModC.h"
#include "lib/datasets/FDBTable.h"
#include "platform/sys/Exception.h"

TDataCheckItemsFollow::TDataCheckItemsFollow(TdmC &dm, TFTable &header, TFTable &items)
    : TDataCheckItemsFollow(dm.DataSourceOf(&header), header, items, QStringLiteral("DoklRada;DoklCislo"))
{}

TDataCheckItemsFollow::TDataCheckItemsFollow(TDataSource *headerSource, TFTable &header, TFTable &items,
                                             const QString &link)
    : m_header(header)
    , m_items(items)
    , m_source(items.MasterSource())
    , m_fields(items.MasterFields())
{
    while (m_header.ControlsDisabled()) {
        m_header.EnableControls();
        ++m_disabled;
    }
    if (!m_source || m_fields.isEmpty()) {
        m_items.SetMasterSource(headerSource);
        m_items.SetMasterFields(link);
    }
}

TDataCheckItemsFollow::~TDataCheckItemsFollow()
{
    m_items.SetMasterSource(m_source);
    m_items.SetMasterFields(m_fields);
    for (int i = 0; i < m_disabled; ++i)
        m_header.DisableControls();
}

TDataCheckPlace::TDataCheckPlace(TFTable &table)
    : m_table(table)
    , m_at(table.GetBookmark())
{}

TDataCheckPlace::~TDataCheckPlace()
{
    try {
        if (!m_at.isEmpty() && m_table.BookmarkValid(m_at))
            m_table.GotoBookmark(m_at);
    } catch (const Exception &) {
        // the record went away meanwhile; the table stays where the pass left it
    }
}

TDataCheckUnfiltered::TDataCheckUnfiltered(TFTable &table)
    : m_table(table)
    , m_filtered(table.Filtered())
{
    if (m_filtered)
        m_table.SetFiltered(false);
}

TDataCheckUnfiltered::~TDataCheckUnfiltered()
{
    try {
        if (m_filtered)
            m_table.SetFiltered(true);
    } catch (const Exception &) {
        // the table was closed meanwhile; it opens again without the filter of the window
    }
}
