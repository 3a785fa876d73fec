#include "data/TBoMetaData.h"

#include "data/PrgParam.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

#include <QFileInfo>

QString TBoMetaDataTable::GetDisplayLabel(const QString &orgType) const
{
    const QChar first = orgType.isEmpty() ? QChar() : orgType.at(0);
    if (first == u'C' || first == u'J')
        return DisplayLabelJU;
    if (first == u'H')
        return DisplayLabelDU;
    if (first == u'N' || first == u'P' || first == u'R' || first == u'V')
        return DisplayLabelPU;
    return TableName;
}

QString TBoMetaDataTable::GetBaseName() const
{
    return QFileInfo(TableName).completeBaseName().toUpper();
}

TBoMetaData::TBoMetaData(TDatabase &database)
    : m_database(database)
{}
TBoMetaData::~TBoMetaData() = default;

QString TBoMetaData::sqlTable() const
{
    return QStringLiteral("\"%1\".\"GZTABLES\"").arg(m_database.SchemaFor(PrgParam().GetStationGDataLDir()));
}

void TBoMetaData::Clear()
{
    m_tables.clear();
    m_names.clear();
}

bool TBoMetaData::Fill()
{
    Clear();
    TSqlStatement st(m_database, QStringLiteral("SELECT TableName FROM %1 WHERE KO=?").arg(sqlTable()));
    st.bind(1, 1);
    while (st.step())
        m_names << st.column(0).toString();
    m_names.sort(Qt::CaseInsensitive);
    return true;
}

const TBoMetaDataTable *TBoMetaData::GetTable(int index)
{
    const QString &name = m_names.at(index);
    auto found = m_tables.find(name);
    if (found != m_tables.end())
        return found->second.get();
    TSqlStatement st(m_database,
                     QStringLiteral("SELECT TableName, DisplayLabelDU, DisplayLabelJU, DisplayLabelPU, Type FROM %1 "
                                    "WHERE TableName=?")
                         .arg(sqlTable()));
    st.bind(1, name);
    if (!st.step())
        return nullptr;
    auto table = std::make_unique<TBoMetaDataTable>();
    table->TableName = st.column(0).toString();
    table->DisplayLabelDU = st.column(1).toString();
    table->DisplayLabelJU = st.column(2).toString();
    table->DisplayLabelPU = st.column(3).toString();
    table->TableType = st.column(4).toString();
    return m_tables.emplace(name, std::move(table)).first->second.get();
}
