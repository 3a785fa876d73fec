#include "ledger/LedgerWindows.h"

TSlot<TForm *(const char *)> TLedgerWindows::FindForm("TLedgerWindows::FindForm");
TSlot<void(const char *)> TLedgerWindows::CloseFormsOfClass("TLedgerWindows::CloseFormsOfClass");
TSlot<bool(TdmL &, const QString &, const QString &, QString &, const QString &)>
    TLedgerWindows::ChooseDoklRada("TLedgerWindows::ChooseDoklRada");
TSlot<void(const QString &, const QString &)> TLedgerWindows::ShowProtocol("TLedgerWindows::ShowProtocol");
