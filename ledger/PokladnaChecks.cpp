#include "ledger/PokladnaChecks.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/LineChecks.h"
#include "ledger/RecordChecks.h"

#include "data/company/TBoFirma.h"
#include "data/rights/TAccessRight.h"
#include "platform/ui/Hourglass.h"

namespace {

// The voucher: mode "S" makes it a summary of its items; it must have a direction, held against its
// kind's in both kinds of books; a missing column is told whatever field is typed.
constexpr TLineCheckProfile kPokladnaProfile{
    .Entity = 1010,
    .SetKeyIsChange = true,
    .Modes = "ANPS?",
    .EmptyModeRefused = true,
    .EmptyDirectionRefused = true,
    .DirectionOfKindInDoubleEntry = true,
    .ColumnListedForAnyField = true,
    .SeriesAgenda = "P",
};

// An item of a summary voucher: its direction is the voucher's; "S" lets it stand for itself.
constexpr TLineCheckProfile kPokladnaSDProfile{
    .Entity = 1010,
    .SetKeyIsChange = true,
    .Modes = "ANPS?",
    .EmptyModeRefused = false,
    .EmptyDirectionRefused = false,
    .DirectionOfKindInDoubleEntry = false,
    .ColumnListedForAnyField = false,
    .SeriesAgenda = nullptr,
};

bool mayPostPokladna(const TCompanyContext &company)
{
    return company.HasRight(kPokladnaProfile.Entity, frPosting);
}

} // namespace

bool CheckPokladnaErrors(TdmC &dm, TCheckList &list, TField *field, bool full, bool formOpen)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    TLineCheck c(*dm.dbS(), *dm.taPokladna, list, field, full);
    if (c.full()) {
        const TBooks books = BooksOf(dm.Company().Firma());
        if (c.record()) {
            for (const char *name : {"KdyVystaveno", "KdyUcPripad", "Druh"})
                c.required(name);
            CheckDokladMatchesKey(*c.f("Doklad"), *c.f("DoklRada"), *c.f("DoklCislo"), c.list(), c.count());
            CheckPostingRight(c, kPokladnaProfile, mayPostPokladna(dm.Company()));
            CheckDokladEntered(c);
        }
        CheckSeriesOfForm(c, dm.dmL(), kPokladnaProfile, formOpen);
        c.digits("VarSym");
        CheckDruhExists(c);
        CheckZpusobUctovani(c, kPokladnaProfile);
        CheckSmerPlatby(c, kPokladnaProfile, books);
        CheckUctyOrSloupec(c, kPokladnaProfile, books);
    }
    CheckVatErrors(c);
    return c.added();
}

bool CheckPokladnaWarnings(TdmC &dm, TCheckList &list, TField *field, bool full)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    TLineCheck c(*dm.dbS(), *dm.taPokladna, list, field, full);
    if (c.record())
        CheckDocumentVatWarnings(c, dm.dmL());
    if (!c.full())
        return c.added();
    // An EU supply paid out with VAT has its total apart from its bases.
    const bool euPayout = c.f("ZpracovatDPH")->AsBoolean() && c.s("SmerPlatby") == u"V" && c.f("Filler2")->AsBoolean();
    if (!euPayout)
        CheckTotalMatches(c, "CastkaVlastni");
    const QString mena =
        c.lookup(QStringLiteral("SELECT Mena FROM LDOKLADY WHERE Rada = ?"), {c.s("DoklRada")}).toString();
    const QString own = c.lookup(QStringLiteral("SELECT Mena FROM LFIRMA"), {}).toString();
    CheckForeignAmount(c, !mena.isEmpty() && mena != own);
    // As every other payment line and the journal: a voucher being typed without an amount is told of.
    // A summary voucher takes its amount from its items.
    if (!c.f("SlozenyDokl")->AsBoolean() && c.s("ZpusobUctovani") != u"S")
        CheckZeroAmount(c, kPokladnaProfile, "CastkaVlastni");
    return c.added();
}

// --- items of a summary voucher: their VAT is judged against the voucher's direction and paid type

bool CheckPokladnaSDErrors(TdmC &dm, TCheckList &list, TField *field, bool full)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    TItemCheck c(*dm.dbS(), *dm.taPokladnaSD, *dm.taPokladna, list, field, full);
    CheckVatErrors(c, c.header("SmerPlatby"), c.header("TypDokladuS"));
    if (!c.full())
        return c.added();
    CheckItemPostingDate(c);
    CheckPostingRight(c, kPokladnaSDProfile, mayPostPokladna(dm.Company()));
    CheckDruhExists(c);
    CheckUctyOrSloupec(c, kPokladnaSDProfile, BooksOf(dm.Company().Firma()));
    CheckZpusobUctovani(c, kPokladnaSDProfile);
    return c.added();
}

bool CheckPokladnaSDWarnings(TdmC &dm, TCheckList &list, TField *field, bool full)
{
    if (!dm.Company().IsFirmaOpen())
        return false;
    TItemCheck c(*dm.dbS(), *dm.taPokladnaSD, *dm.taPokladna, list, field, full);
    if (c.record()) {
        CheckItemVatWarnings(c, dm.dmL());
        CheckTotalBelowVat(c, "Castka");
    }
    if (!c.full())
        return c.added();
    CheckItemSaveWarnings(c, kPokladnaSDProfile);
    return c.added();
}

bool CheckPokladnaSD(TdmC &dm, TCheckLists &lists, TField *field)
{
    const bool errors = CheckPokladnaSDErrors(dm, lists.Errors, field, true);
    const bool warnings = CheckPokladnaSDWarnings(dm, lists.Warnings, field, true);
    return errors || warnings;
}

bool RunPokladnaSDChecks(TdmC &dm, TCheckLists &lists, TField *field)
{
    const HourglassScope hourglass;
    lists.Clear();
    return CheckPokladnaSD(dm, lists, field);
}
