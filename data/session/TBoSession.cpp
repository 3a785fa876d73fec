/*
 * Hands its id and row to TDbSession to save, load or delete.
 */
#include "data/session/TBoSession.h"

int TBoSession::Save()
{
    SetId(db().SaveRow(Id(), m_row));
    return Id();
}

void TBoSession::Load()
{
    db().LoadRow(Id(), m_row);
}

void TBoSession::Delete()
{
    db().Delete(Id());
}
