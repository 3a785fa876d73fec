/*
 * Copies an object, id included, and deletes its row through the data-access object.
 */
#include "data/bo/TBo.h"

#include "data/bo/TDb.h"

TBo::~TBo() = default;

std::unique_ptr<TBo> TBo::Clone() const
{
    auto clone = std::make_unique<TBo>(m_db);
    clone->Assign(*this);
    return clone;
}

void TBo::Delete()
{
    m_db->Delete(m_id);
}
