#pragma once

#include "platform/sys/Registry.h"

#include <QString>
#include <QVariantList>

class TdmC;

// The list of receivables and payables that a payment's rules offer when its paid document is chosen by
// variable symbol or its data are to be taken over. The window lives with the forms; the program fills
// these slots when it registers its parts.
struct TPZPickerServices
{
    // The records with the variable symbol, with a choice of taking over only the designation (TakeData
    // false) or the data too; true when one was chosen, Row then holding its columns (DokladS first).
    static TSlot<bool(TdmC &dm, const QString &varSym, bool amountEmpty, bool &takeData, QVariantList &row)>
        PickByVarSym;
    // The record of one designation, with the question whether its data are to be taken over.
    static TSlot<bool(TdmC &dm, const QString &dokladS, bool amountEmpty, bool &takeData, QVariantList &row)>
        AskTakeOver;
    // The same for a payment order, whose take-over fills the payee's bank account and symbols too.
    static TSlot<bool(TdmC &dm, const QString &dokladS, bool amountEmpty, bool &takeData, QVariantList &row)>
        AskTakeOverBank;
};
