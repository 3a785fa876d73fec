/*
 * Rewrites the tax numbers of address-book partners into a form with a country prefix. EvropskeDIC
 * judges a single number by its shape; UpravDICNaEvropsky applies it to the whole table in one
 * unit of work, with events, filter and confirmation switched off and put back on either way out.
 */
#include "ledger/codelists/EvropskeDIC.h"

#include "ledger/DataModL.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "platform/db/TUnitOfWork.h"

#include <QStringList>

namespace {

// An empty country counts as domestic, and case does not matter, so "cz" matches too.
bool isDomestic(const QString &stat)
{
    static const QStringList domestic{QStringLiteral("CR"), QStringLiteral("ČR"), QStringLiteral("CZ"),
                                      QStringLiteral("SR"), QStringLiteral("SK")};
    return stat.isEmpty() || domestic.contains(stat.toUpper());
}

} // namespace

QString EvropskeDIC(const QString &stat, const QString &dic)
{
    if (!isDomestic(stat))
        return dic;
    // This form is tested first: a number with both the hyphen and the slash in place gets CZ.
    if (dic.size() >= 4 && dic.at(3) == QLatin1Char('-'))
        return QStringLiteral("CZ") + dic.mid(4, 20);
    if (dic.size() >= 4 && dic.at(dic.size() - 4) == QLatin1Char('/'))
        return QStringLiteral("SK") + dic.left(dic.size() - 4);
    return dic;
}

void UpravDICNaEvropsky(TdmL &dm)
{
    TFTable &adresy = *dm.taAdresy;
    if (!adresy.Active())
        adresy.Open();
    const TBookmark current = adresy.GetBookmark();
    const bool filtered = adresy.Filtered();
    const bool confirmPost = adresy.ConfirmUsrPost;
    TStoreEvents events(adresy);
    events.DetachAll();
    adresy.ConfirmUsrPost = false;
    adresy.SetFiltered(false);
    const auto restore = [&] {
        adresy.SetFiltered(filtered);
        adresy.ConfirmUsrPost = confirmPost;
        events.AttachAll();
        if (adresy.BookmarkValid(current))
            adresy.GotoBookmark(current);
    };
    try {
        // all partners or none: a failure half-way leaves the address book as it was
        TUnitOfWork unit(*adresy.Database());
        for (adresy.First(); !adresy.Eof(); adresy.Next()) {
            TField *dic = adresy.FieldByName(QStringLiteral("DIC"));
            const QString old = dic->AsString();
            const QString converted = EvropskeDIC(adresy.FieldByName(QStringLiteral("Stat"))->AsString(), old);
            // Partners whose number stays the same are not stored again.
            if (converted == old)
                continue;
            adresy.Edit();
            dic->SetAsString(converted);
            adresy.Post();
        }
        unit.Commit();
    } catch (...) {
        // The unit of work has already been destroyed when this handler runs; cancelling the open
        // edit and refreshing make the table show the stored rows again.
        if (adresy.State() != dsBrowse && adresy.State() != dsInactive)
            adresy.Cancel();
        adresy.Refresh();
        restore();
        throw;
    }
    restore();
}
