/*
 * Defines the DATEV export slot, labelled with its qualified member name.
 */
#include "ledger/forms/DenikServices.h"

TSlot<void(TdmC &, const QString &)> TDenikServices::ExportDatev{"TDenikServices::ExportDatev"};
