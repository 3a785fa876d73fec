/*
 * Checks a closing operation and an opening balance, each either as a whole record or for the one
 * field being typed. Both wrap the current row in a TRowCheck, which collects the entries and
 * tells at the end whether one was added. Required fields and the match of the designation with
 * its key are tested only for the whole record, so a half-filled row does not complain while it is
 * typed.
 */
#include "ledger/UzavOpChecks.h"

#include "ledger/DataModC.h"
#include "ledger/DoklRady.h"
#include "ledger/RecordChecks.h"
#include "ledger/RowCheck.h"

#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"

#include <QDate>

namespace {

// From 2001 only exchange differences join the cash journal without a payment, so depreciation no longer
// belongs to the closing operations.
const QDate kNonCashOnlyFrom(2001, 1, 1);

// The series comes from the master table the row is linked to. Without a master table, or without
// linking fields, it is checked by the agenda code UO instead. An empty designation is left to the
// required check.
void checkUzavOpSeries(TdmC &dm, TRowCheck &c)
{
    if (!c.forField("Doklad") || c.s("Doklad").isEmpty())
        return;
    TDataSource *source = c.row().MasterSource();
    auto *navigator = source ? dynamic_cast<TTable *>(source->DataSet()) : nullptr;
    const bool byAgenda = !navigator || c.row().MasterFields().isEmpty();
    c.count() += CheckDokladRada(dm.dmL(), c.list(), *c.f("Doklad"), byAgenda ? nullptr : navigator, byAgenda,
                                 QStringLiteral("UO"));
}

bool accountExists(TdmC &dm, const QString &ucet)
{
    // The account itself is selected, so a null result means that no row matched.
    return !dm.dbS()->SelectValue(QStringLiteral("SELECT Ucet FROM LROZVRH WHERE Ucet = ?"), {ucet}).isNull();
}

} // namespace

bool CheckUzavOp(TdmC &dm, TCheckList &list, TField *field, bool formOpen)
{
    TRowCheck c(*dm.taUzavOp, list, field);
    const QString typ = c.s("TypUzavOp");
    if (c.record()) {
        c.required("Doklad");
        c.required("KdyUcPripad");
        CheckDokladMatchesKey(*c.f("Doklad"), *c.f("DoklRada"), *c.f("DoklCislo"), c.list(), c.count());
        // Either of the two is enough; the entry is added only when both are empty.
        if (typ.isEmpty() && c.s("KodProPriznani").isEmpty())
            c.add(QStringLiteral("Nevyplněný údaj. Zadejte typ uzávěrkové operace nebo kód."), "KodProPriznani");
        CheckDokladEntered(c);
    }
    // Placed before the return below, so the series is also checked while the designation is being
    // typed.
    if (formOpen)
        checkUzavOpSeries(dm, c);
    // The type, amount and date rules below run for the whole record only.
    if (!c.record())
        return c.added();
    if (!typ.isEmpty() && !QStringLiteral("PHNVZ").contains(typ))
        c.add(QStringLiteral("Chybný typ uzávěrkové operace %1 (seznam možných hodnot zobrazíte klávesou F12).")
                  .arg(typ),
              "TypUzavOp");
    if (c.n("Castka") == 0)
        c.add(QStringLiteral("Nulová častka."), "Castka");
    const TField *datum = c.f("KdyUcPripad");
    // The limit includes its first day: type H dated 31 December 2000 passes, dated 1 January 2001
    // it is an error. An empty date is skipped, being reported as required above.
    if (!datum->IsNull() && datum->AsDateTime().date() >= kNonCashOnlyFrom && (typ == u"H" || typ == u"N"))
        c.add(QStringLiteral("Zadána jiná než nepeněžní operace. (V roce 2001 se k peněžnímu deníku připojují "
                             "pouze kurzové rozdíly.)"),
              "TypUzavOp");
    return c.added();
}

bool CheckPSSaldo(TdmC &dm, TCheckList &list, TField *field)
{
    // Without an open company nothing is checked, and the result says that no entry was added.
    if (!dm.Company().IsFirmaOpen())
        return false;
    TRowCheck c(*dm.taPSSaldo, list, field);
    if (c.record()) {
        for (const char *name : {"Doklad", "KdyUcPripad", "Strana"})
            c.required(name);
        CheckDokladMatchesKey(*c.f("Doklad"), *c.f("DoklRada"), *c.f("DoklCislo"), c.list(), c.count());
        CheckDokladEntered(c);
    }
    // The account is demanded and looked up only when IsPU holds; otherwise the field is not
    // looked at.
    if (dm.Company().IsPU()) {
        const QString ucet = c.s("Ucet");
        if (c.record())
            c.required("Ucet");
        // An empty account is not looked up, so it gives just the entry for a missing value.
        if (c.forField("Ucet") && !ucet.isEmpty() && !accountExists(dm, ucet))
            c.add(QStringLiteral("Účet %1 není v účtovém rozvrhu. Opravte účet nebo jej doplňte do účtového rozvrhu.")
                      .arg(ucet),
                  "Ucet");
    }
    const QString strana = c.s("Strana");
    // An empty side is wrong here too, so clearing the field is reported at once.
    if (c.forField("Strana") && strana != u"M" && strana != u"D")
        c.add(QStringLiteral("Chybná strana účtu. Platné hodnoty jsou M - Má dáti, D - Dal."), "Strana");
    return c.added();
}
