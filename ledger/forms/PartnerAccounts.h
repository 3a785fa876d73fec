#pragma once

#include <QVariantList>

class TDatabase;
class TdmL;

// "Vyberte účet firmy": the partner's main account from the address book, then its further accounts; a
// partner without an account number offers none (an empty row would only clear the record's account).
// On a choice true with the row's BaUcet, KodBanky and SpecSym.
bool SelectPartnerAccount(TdmL &dmL, TDatabase &database, const QString &firma, QVariantList &row);
