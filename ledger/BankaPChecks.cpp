/*
 * Runs the error and warning checks of one bank statement line by handing its record to the shared
 * line checks, steered by a single profile. Both entry points wrap the record, the message list
 * and the typed field in a TLineCheck, and their result is whether it took an entry. Errors run
 * for a whole record or for one field, warnings for a whole record alone.
 */
#include "ledger/BankaPChecks.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/LineChecks.h"
#include "ledger/RecordChecks.h"

#include "data/company/TBoFirma.h"
#include "data/rights/TAccessRight.h"

namespace {

// A statement line: it must have a direction, held against its kind's in both kinds of books; it cannot
// be a summary ("S"), and may be left without a posting mode; the set-key state is no change of it.
constexpr TLineCheckProfile kBankaPProfile{
    .Entity = 1020,
    .SetKeyIsChange = false,
    .Modes = "ANP?",
    .EmptyModeRefused = false,
    .EmptyDirectionRefused = true,
    .DirectionOfKindInDoubleEntry = true,
    .ColumnListedForAnyField = false,
    .SeriesAgenda = nullptr,
};

} // namespace

bool CheckBankaPErrors(TdmC &dm, TCheckList &list, TField *field, bool full)
{
    // With no company open there are no books to check against, so false here means that nothing
    // was added, not that the line is valid.
    if (!dm.Company().IsFirmaOpen())
        return false;
    TLineCheck c(*dm.dbS(), *dm.taBankaP, list, field, full);
    if (full) {
        const TBooks books = BooksOf(dm.Company().Firma());
        if (c.record()) {
            c.required("Druh");
            c.required("KdyUcPripad");
            CheckPostingRight(c, kBankaPProfile, dm.Company().HasRight(kBankaPProfile.Entity, frPosting));
        }
        for (const char *name : {"VarSym", "SpecSym", "KonSym"})
            c.digits(name);
        CheckDruhExists(c);
        CheckSmerPlatby(c, kBankaPProfile, books);
        CheckUctyOrSloupec(c, kBankaPProfile, books);
        CheckZpusobUctovani(c, kBankaPProfile);
    }
    // Kept outside the full block so that a call with full off still gets the VAT errors.
    CheckVatErrors(c);
    return c.added();
}

bool CheckBankaPWarnings(TdmC &dm, bool foreign, TCheckList &list, TField *field, bool full)
{
    if (!dm.Company().IsFirmaOpen() || field)
        return false;
    TLineCheck c(*dm.dbS(), *dm.taBankaP, list, field, full);
    CheckVatRates(c);
    CheckKindVat(c, dm.dmL());
    CheckVatAgainstBases(c, dm.dmL(), c.s("SmerPlatby") == u"V");
    // The caller decides foreign: a line with Castka 0 and CastkaVlastni 250 gets this entry when
    // it is true, whatever full is.
    if (foreign && c.n("Castka") == 0)
        c.add(QStringLiteral("Nezadaná částka v cizí měně. U dokladové řady s cizí měnou zadejte částku v cizí měně "
                             "(pokud není viditelná, vyberte pohled s cizí měnou nebo upravte pohled F5)."),
              "Castka");
    CheckPaymentVatFlag(c, false);
    if (full) {
        // The totals are held against CastkaVlastni, while the zero test looks at Castka.
        CheckTotalMatches(c, "CastkaVlastni");
        CheckZeroAmount(c, kBankaPProfile, "Castka");
    }
    CheckTotalBelowVat(c, "CastkaVlastni");
    return c.added();
}
