#include "ledger/forms/PartnerAccounts.h"

#include "ledger/DataModL.h"
#include "ledger/FieldRoutines.h"

#include "app/dialogs/TfmRecordList.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/LocateEx.h"

bool SelectPartnerAccount(TdmL &dmL, TDatabase &database, const QString &firma, QVariantList &row)
{
    const auto lookup = [&](const char *name) {
        return LookupEx(*dmL.taAdresy, QStringLiteral("Firma"), firma, QString::fromLatin1(name), QVariant(), true,
                        true)
            .toString();
    };
    const QString nazev = FormatNazevInformativni(lookup("Nazev"), lookup("Prijmeni"), lookup("Misto"));
    return SelectQueryRecord(QStringLiteral("Vyberte účet firmy") + QStringLiteral(" %1 %2").arg(firma, nazev),
                             database,
                             QStringLiteral("SELECT BaUcet, KodBanky, SpecSym FROM LADRESY "
                                            "WHERE Firma = :firma AND COALESCE(BaUcet, '') <> ''\r\n"
                                            "UNION ALL\r\n"
                                            "SELECT BaUcet, KodBanky, SpecSym FROM LADRUCT "
                                            "WHERE Firma = :firma AND COALESCE(BaUcet, '') <> ''"),
                             {{QStringLiteral("firma"), firma}}, {dmL.taAdresy, dmL.taAdrUct}, false, row) &&
           row.size() >= 3;
}
