#include "ledger/forms/TfmLSloupce.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"

#include <QTimer>

namespace {

bool keepsColumns()
{
    return !IsFirmaOpen() || !CurrentFirma()->IsPU();
}

} // namespace

void TfmLSloupce::OnDbFormCreate()
{
    TfmCodeList::OnDbFormCreate();
    // A window still in the making closes once the current event is done.
    if (!keepsColumns())
        QTimer::singleShot(0, this, [this] { Close(); });
}

void TfmLSloupce::OnFirmaChanged()
{
    TfmCodeList::OnFirmaChanged();
    if (!keepsColumns())
        Close();
}
