#include "ledger/PZPicker.h"

TSlot<bool(TdmC &, const QString &, bool, bool &, QVariantList &)>
    TPZPickerServices::PickByVarSym("TPZPickerServices::PickByVarSym");
TSlot<bool(TdmC &, const QString &, bool, bool &, QVariantList &)>
    TPZPickerServices::AskTakeOver("TPZPickerServices::AskTakeOver");
TSlot<bool(TdmC &, const QString &, bool, bool &, QVariantList &)>
    TPZPickerServices::AskTakeOverBank("TPZPickerServices::AskTakeOverBank");
