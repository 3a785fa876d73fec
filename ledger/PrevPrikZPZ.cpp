/*
 * Turns chosen receivables and payables into one new payment order, with an item for each record
 * that qualifies. CreatePrevPrikZPZ checks the right and open edits, detaches the order and item
 * tables from the window through TBatchScope and opens a unit of work. Inside it appendHeader
 * posts the order first, then each record is read by readZdroj, tested and handed to appendItem.
 * Both writers work on the shared tables of TdmC, so their current row and edit state carry over
 * from step to step.
 */
#include "ledger/PrevPrikZPZ.h"

#include "ledger/CompanyQueries.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DataSetStates.h"
#include "ledger/DoklRady.h"
#include "ledger/PrevPrikChecks.h"
#include "ledger/posting/PostingSettings.h"

#include "data/CompanyContext.h"
#include "data/LegalLookups.h"
#include "data/PostingRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/Rounding.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <utility>
#include <vector>

namespace {

constexpr int kPrevPrikEntityZPZ = 1030;

// A receivable or payable as the run reads it, inside its unit.
struct TZdrojPZ
{
    QString DokladS, DoklSRada, DoklSCislo, SmerPlatby, TypDokladu, Mena;
    QString Firma, BaUcet, KodBanky, SpecSym, VarSym, KonSym, Text;
    double KUhrade = 0;
};

bool readZdroj(TDatabase &db, const QString &dokladS, TZdrojPZ &z)
{
    // The last column is what is still to pay, with NULL counted as 0: a total of 1000 with 300,
    // 200 and NULL paid gives 500.
    TSqlStatement st(db, QStringLiteral("SELECT DokladS, DoklSRada, DoklSCislo, SmerPlatby, TypDokladu, Mena, Firma, "
                                        "BaUcet, KodBanky, SpecSym, VarSym, KonSym, Text, COALESCE(Celkem, 0) - "
                                        "COALESCE(Uhrazeno, 0) - COALESCE(Zalohy, 0) - COALESCE(UhrazenoDrive, 0) "
                                        "FROM CPZ WHERE DokladS = ?"));
    st.bindAll({dokladS});
    if (!st.step())
        return false;
    const auto col = [&](int i) { return st.column(i).toString(); };
    // Filled by position: the SELECT list and the members of TZdrojPZ must keep the same order, or
    // values land in the wrong member without an error.
    z = {col(0), col(1),  col(2),  col(3),  col(4), col(5), col(6), col(7), col(8),
         col(9), col(10), col(11), col(12), st.column(13).toDouble()};
    return true;
}

// The order and item tables leave the window's series, order and filter for the run and get them back after it,
// and the field rules ask and warn about nothing meanwhile: a box must not wait inside the unit.
class TBatchScope
{
public:
    explicit TBatchScope(TdmC &dm)
        : m_dm(dm)
        , m_interactive(std::exchange(dm.Interactive, false))
    {
        for (TFTable *t : {dm.taPrevPrik, dm.taPrevPrikP}) {
            // The links are saved before they are cleared. A filter or master link left on could
            // hide the new order from the Locate in appendHeader.
            m_links.push_back({t, t->MasterSource(), t->MasterFields(), t->Filtered()});
            t->SetFiltered(false);
            t->SetMasterFields(QString());
            t->SetMasterSource(nullptr);
        }
    }
    // Runs after success and failure alike. A row that an exception left unposted is cancelled
    // before its table is tied to the window again.
    ~TBatchScope()
    {
        m_dm.Interactive = m_interactive;
        for (const Link &l : m_links) {
            if (IsEditing(*l.table))
                l.table->Cancel();
            l.table->SetMasterSource(l.source);
            l.table->SetMasterFields(l.fields);
            l.table->SetFiltered(l.filtered);
        }
        // taPZ was never detached, but the items change its records, so it is reread too. A table
        // that is closed or in edit is left as it is.
        for (TFTable *t : {m_dm.taPZ, m_dm.taPrevPrik, m_dm.taPrevPrikP})
            if (t->Active() && t->State() == dsBrowse)
                t->Refresh();
    }
    TBatchScope(const TBatchScope &) = delete;
    TBatchScope &operator=(const TBatchScope &) = delete;

private:
    struct Link
    {
        TFTable *table;
        TDataSource *source;
        QString fields;
        bool filtered;
    };
    TdmC &m_dm;
    bool m_interactive;
    std::vector<Link> m_links;
};

// The save shows the checks in the payment orders window only; a run started elsewhere must not
// store what they refuse.
void refuseOnErrors(TdmC &dm, bool (*check)(TdmC &, TCheckList &, TField *), const QString &what)
{
    TCheckList errors;
    // One entry is enough to stop the run: the exception carries the first one's text, and the
    // rest are dropped with the list.
    check(dm, errors, nullptr);
    if (!errors.isEmpty())
        throw Exception(QStringLiteral("%1 nelze vytvořit: %2").arg(what, errors.front().Text));
}

// Posts the order and leaves taPrevPrik standing on it, which CreatePrevPrikZPZ relies on when it
// reads Doklad, Mena and KonSym back.
void appendHeader(TdmC &dm, const QString &rada, const QDate &today)
{
    TFTable &h = *dm.taPrevPrik;
    TDatabase &db = *dm.dbS();
    const auto f = [&h](const char *name) { return h.FieldByName(name); };
    h.Append();
    // The totals start at zero because the order has no items yet; the item rules bring them up to
    // date as each item is posted.
    f("Celkem")->SetAsFloat(0);
    f("PocetPolozek")->SetAsInteger(0);
    f("Inkaso")->SetAsBoolean(false);
    f("Mena")->SetAsString(LoadPostingSettings(dm.Company(), db).Mena);
    f("KonSym")->SetAsString(db.SelectValue(QStringLiteral("SELECT ImplKonSym FROM LFIRMA")).toString());
    // the account's rule copies its bank data
    f("NazevUctu")->SetAsString(GetUctFyNazevBaUctu(dm.dmL()));
    f("Datum")->SetValue(today);
    f("DatumSpl")->SetValue(GetNextWorkDay(today));
    // inside the unit: no other station takes the number meanwhile
    f("Doklad")->SetAsString(GetNextDoklad(dm.dmL(), rada));
    // Read before the post, since the refresh below may move the current row. Nothing here sets
    // the two fields directly: they have to follow from Doklad.
    const QString doklRada = f("DoklRada")->AsString(), doklCislo = f("DoklCislo")->AsString();
    refuseOnErrors(dm, CheckPrevPrikErrors, QStringLiteral("Příkaz k úhradě"));
    // the user asked for the order; a question would also wait inside the unit
    PostWithoutConfirm(h);
    // Finding the row again by its key proves that the order was stored and makes it current;
    // otherwise the run stops before the first item.
    h.Refresh();
    if (!h.Locate(QStringLiteral("DoklRada;DoklCislo"), QVariant(QVariantList{doklRada, doklCislo})))
        throw Exception(QStringLiteral("Příkaz k úhradě %1%2 se nepodařilo uložit.").arg(doklRada, doklCislo));
}

void appendItem(TdmC &dm, const TZdrojPZ &z, double castka, const QString &implKonSym)
{
    TFTable &p = *dm.taPrevPrikP;
    const auto f = [&p](const char *name) { return p.FieldByName(name); };
    p.Append();
    f("DoklSRada")->SetAsString(z.DoklSRada);
    f("DoklSCislo")->SetAsString(z.DoklSCislo);
    {
        // the record's data are set below, as read in the unit, without the entry rule's questions
        TField *dokladS = f("DokladS");
        const auto change = std::exchange(dokladS->OnChange, nullptr);
        dokladS->SetAsString(z.DokladS);
        dokladS->OnChange = change;
    }
    // the partner first: its rule fills the account from the address book, which the record's replaces
    f("Firma")->SetAsString(z.Firma);
    f("BaUcet")->SetAsString(z.BaUcet);
    f("KodBanky")->SetAsString(z.KodBanky);
    f("SpecSym")->SetAsString(z.SpecSym);
    f("VarSym")->SetAsString(z.VarSym);
    // A record without its own constant symbol takes the one of the order.
    f("KonSym")->SetAsString(z.KonSym.isEmpty() ? implKonSym : z.KonSym);
    f("Poznamka")->SetAsString(z.Text);
    f("Castka")->SetAsFloat(castka);
    refuseOnErrors(dm, CheckPrevPrikPErrors, QStringLiteral("Položku příkazu k úhradě pro záznam %1").arg(z.DokladS));
    PostWithoutConfirm(p);
}

} // namespace

// The direction alone does not decide, because a credit note turns it round: "V" with "D" is false
// and "P" with "D" is true, while "P" with another type is false.
bool IsPlatbaFirmy(const QString &smerPlatby, const QString &typDokladu)
{
    const bool dobropis = typDokladu == u"D";
    return (smerPlatby == u"V" && !dobropis) || (smerPlatby == u"P" && dobropis);
}

TPrevPrikZPZ CreatePrevPrikZPZ(TdmC &dm, const QString &rada, const QStringList &dokladyS, const QDate &today)
{
    dm.Company().RequireAppend(kPrevPrikEntityZPZ);
    // Must come before TBatchScope, whose destructor cancels whatever edit it finds open and would
    // throw away the user's unsaved record.
    if (IsEditing(*dm.taPrevPrik) || IsEditing(*dm.taPrevPrikP))
        throw Exception(QStringLiteral("V agendě Příkazy k úhradě není uložen záznam. Nejprve jej uložte."));
    TDatabase &db = *dm.dbS();
    // Declared before the unit, so destroyed after it: the tables are linked and refreshed once
    // the unit has ended, and show what was really stored.
    TBatchScope batch(dm);
    TUnitOfWork unit(db);
    TPrevPrikZPZ result;
    appendHeader(dm, rada, today);
    result.Doklad = dm.taPrevPrik->FieldByName(QStringLiteral("Doklad"))->AsString();
    const QString mena = dm.taPrevPrik->FieldByName(QStringLiteral("Mena"))->AsString();
    const QString implKonSym = dm.taPrevPrik->FieldByName(QStringLiteral("KonSym"))->AsString();
    // A record with no currency counts as being in the order's currency.
    const auto currency = [&mena](const QString &m) { return m.isEmpty() ? mena : m; };
    for (const QString &dokladS : dokladyS) {
        TZdrojPZ z;
        if (!readZdroj(db, dokladS, z))
            throw Exception(QStringLiteral("Záznam %1 nebyl nalezen, mezitím jej patrně smazal jiný uživatel.")
                                .arg(dokladS));
        // Tested first, so NejsouPlatbou names records for their direction only; those in another
        // currency or with nothing to pay are passed over without being listed.
        if (!IsPlatbaFirmy(z.SmerPlatby, z.TypDokladu)) {
            result.NejsouPlatbou << z.DokladS;
            continue;
        }
        if (currency(z.Mena) != mena)
            continue;
        // The sign is turned for credit notes: one with -250 still to pay becomes an item of 250,
        // while one with +250 gives -250 and is skipped below.
        const double castka = double(RoundEx(-2, z.TypDokladu == u"D" ? -z.KUhrade : z.KUhrade));
        if (castka <= 0)
            continue;
        appendItem(dm, z, castka, implKonSym);
        ++result.Polozky;
    }
    // Comes after the last item, so an exception from any record takes the order and the earlier
    // items with it.
    unit.Commit();
    return result;
}

QString NejsouPlatbouText(const QStringList &dokladyS)
{
    return QStringLiteral("Pohledávky a dobropisy závazků nejsou platbou firmy, do příkazu k úhradě nebyly "
                          "zahrnuty:\n%1")
        .arg(dokladyS.join(QStringLiteral(", ")));
}
