/*
 * Runs the error and warning checks of internal documents and of the items of summary documents.
 * Each entry point wraps the current record in a check object, passes it through shared checks
 * steered by one of two constant profiles, and returns whether that object added an entry. VAT
 * checks stand outside the full-only part, so they also run when just the VAT part is wanted. Item
 * checks get the header table too, because an item depends on some of its document's values.
 */
#include "ledger/IntDoklChecks.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/LineChecks.h"
#include "ledger/RecordChecks.h"

#include "data/company/TBoFirma.h"
#include "data/rights/TAccessRight.h"

#include <cmath>

namespace {

// The internal document: mode "S" makes it a summary of its items; a direction is optional and held
// against its kind's in single-entry books only; a missing column is told whatever field is typed.
constexpr TLineCheckProfile kIntDoklProfile{
    .Entity = 1040,
    .SetKeyIsChange = true,
    .Modes = "ANPS?",
    .EmptyModeRefused = true,
    .EmptyDirectionRefused = false,
    .DirectionOfKindInDoubleEntry = false,
    .ColumnListedForAnyField = true,
    .SeriesAgenda = "ID",
};

// An item of a summary document: its direction is the document's; "S" belongs to the header only.
constexpr TLineCheckProfile kIntDoklSDProfile{
    .Entity = 1040,
    .SetKeyIsChange = true,
    .Modes = "ANP?",
    .EmptyModeRefused = false,
    .EmptyDirectionRefused = false,
    .DirectionOfKindInDoubleEntry = false,
    .ColumnListedForAnyField = false,
    .SeriesAgenda = nullptr,
};

// Documents and items both ask for the posting right through here, so one right on the document's
// entity governs both.
bool mayPostIntDokl(const TCompanyContext &company)
{
    return company.HasRight(kIntDoklProfile.Entity, frPosting);
}

} // namespace

bool CheckIntDoklErrors(TdmC &dm, TCheckList &list, TField *field, bool full, bool formOpen)
{
    // With no company open nothing is checked, and false means only that no entry was added.
    if (!dm.Company().IsFirmaOpen())
        return false;
    TLineCheck c(*dm.dbS(), *dm.taIntDokl, list, field, full);
    if (c.full()) {
        const TBooks books = BooksOf(dm.Company().Firma());
        // Required fields and the designation's match with its series and number are tested for
        // the record as a whole, not while a single field is typed.
        if (c.record()) {
            c.required("KdyVystaveno");
            c.required("KdyUcPripad");
            CheckDokladMatchesKey(*c.f("Doklad"), *c.f("DoklRada"), *c.f("DoklCislo"), c.list(), c.count());
            // The kind is compulsory in single-entry books only.
            if (!books.DoubleEntry)
                c.required("Druh");
            CheckPostingRight(c, kIntDoklProfile, mayPostIntDokl(dm.Company()));
            CheckDokladEntered(c);
        }
        CheckSeriesOfForm(c, dm.dmL(), kIntDoklProfile, formOpen);
        c.digits("VarSym");
        CheckDruhExists(c);
        CheckZpusobUctovani(c, kIntDoklProfile);
        CheckSmerPlatby(c, kIntDoklProfile, books);
        CheckUctyOrSloupec(c, kIntDoklProfile, books);
    }
    CheckVatErrors(c);
    return c.added();
}

bool CheckIntDoklWarnings(TdmC &dm, TCheckList &list, TField *field, bool full)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    TLineCheck c(*dm.dbS(), *dm.taIntDokl, list, field, full);
    if (c.record())
        CheckDocumentVatWarnings(c, dm.dmL());
    // The VAT return's check ends here, before the total and currency warnings.
    if (!c.full())
        return c.added();
    CheckTotalMatches(c, "CastkaVlastni");
    // A blank currency is the own one.
    const QString mena = c.s("Mena");
    // A blank currency ends the test before the own currency is queried. With own currency CZK,
    // "EUR" counts as foreign, "CZK" and blank do not.
    CheckForeignAmount(c, !mena.isEmpty() && mena != c.lookup(QStringLiteral("SELECT Mena FROM LFIRMA")).toString());
    return c.added();
}

bool CheckIntDoklSDErrors(TdmC &dm, TCheckList &list, TField *field, bool full)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    TItemCheck c(*dm.dbS(), *dm.taIntDoklSD, *dm.taIntDokl, list, field, full);
    // The item's VAT is judged with the direction and the summary document type read from the
    // header, so the header must stand on the item's own document.
    CheckVatErrors(c, c.header("SmerPlatby"), c.header("TypDokladuS"));
    if (!c.full())
        return c.added();
    CheckItemPostingDate(c);
    CheckPostingRight(c, kIntDoklSDProfile, mayPostIntDokl(dm.Company()));
    CheckDruhExists(c);
    CheckUctyOrSloupec(c, kIntDoklSDProfile, BooksOf(dm.Company().Firma()));
    CheckZpusobUctovani(c, kIntDoklSDProfile);
    return c.added();
}

bool CheckIntDoklSDWarnings(TdmC &dm, TCheckList &list, TField *field, bool full)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    TItemCheck c(*dm.dbS(), *dm.taIntDoklSD, *dm.taIntDokl, list, field, full);
    if (c.record()) {
        // Absolute values let negative items be compared by size: -100 with VAT -21 passes as 100
        // against 21, while 10 with VAT 21 warns. Equal amounts do not warn.
        CheckItemVatWarnings(c, dm.dmL());
        // Unlike a cash voucher's item, also without a VAT date.
        if (std::fabs(c.n("Castka")) < std::fabs(c.n("DPHz")) + std::fabs(c.n("DPHs")))
            c.add(QStringLiteral("Celková částka je menší než DPH. Zkontrolujte."), "Castka");
    }
    if (!c.full())
        return c.added();
    CheckItemSaveWarnings(c, kIntDoklSDProfile);
    return c.added();
}
