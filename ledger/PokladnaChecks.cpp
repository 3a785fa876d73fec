#include "ledger/PokladnaChecks.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DoklRady.h"
#include "ledger/LineChecks.h"
#include "ledger/RecordChecks.h"

#include "data/LegalLookups.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"
#include "platform/ui/Hourglass.h"

#include <cmath>

namespace {

// One pass of a check over the voucher or one of its items, with the voucher at hand for an item.
class TPokladnaCheck : public TLineCheck
{
public:
    TPokladnaCheck(TdmC &dm, TFTable &t, TCheckList &list, TField *field, bool full)
        : TLineCheck(*dm.dbS(), t, list, field, full)
        , m_dm(dm)
    {}

    // A field of the voucher an item belongs to.
    TField *h(const char *name) const { return m_dm.taPokladna->FieldByName(QString::fromLatin1(name)); }
    TdmC &dm() { return m_dm; }

private:
    TdmC &m_dm;
};

void pokladnaPostingRight(TPokladnaCheck &c)
{
    if (c.changing() && !CurrentUser().HasRight(1010, 260) && c.s("ZpusobUctovani") == u"A")
        c.add(QStringLiteral("Nemáte právo automaticky zaúčtovat do deníku. Změňte způsob účtování nebo upravte "
                             "uživatelská práva."),
              "ZpusobUctovani");
}

void accountsOfMode(TPokladnaCheck &c)
{
    if (c.record() && c.s("ZpusobUctovani") == u"A") {
        CheckRequiredField(*c.f("UcetMD"), c.list(), c.count(), false);
        CheckRequiredField(*c.f("UcetD"), c.list(), c.count(), false);
    }
    CheckUcet(c, "UcetMD");
    CheckUcet(c, "UcetD");
}

void sloupecOfKind(TPokladnaCheck &c)
{
    if (c.forField("Sloupec") && !c.s("Druh").isEmpty() && c.kind("Sloupec").toString() != c.s("Sloupec"))
        c.add(CurrentFirma()->IsDomacnost()
                  ? QStringLiteral("Skupina příjmů a výdajů neodpovídá zadanému druhu. Zadejte znovu druh příjmů a "
                                   "výdajů, skupina se nastaví automaticky.")
                  : QStringLiteral("Sloupec deníku neodpovídá zadanému druhu. Zkontrolujte sloupec v seznamu druhů, "
                                   "zadejte znovu druh účtování. Sloupec se nastaví automaticky."),
              "Sloupec");
}

// The series check of the designation against the cash form's navigator: its series while the
// vouchers follow it, else any series of the cash agenda.
void dokladRada(TPokladnaCheck &c)
{
    if (!c.forField("Doklad") || c.s("Doklad").isEmpty())
        return;
    TTable &t = *c.dm().taPokladna;
    TDataSource *navigator = t.MasterSource();
    auto *series = navigator ? dynamic_cast<TTable *>(navigator->DataSet()) : nullptr;
    const bool byAgenda = !series || t.MasterFields().isEmpty();
    c.count() += CheckDokladRada(c.dm().dmL(), c.list(), *c.f("Doklad"), byAgenda ? nullptr : series, byAgenda,
                                 QStringLiteral("P"));
}

void errorsOfFullCheck(TPokladnaCheck &c, bool formOpen)
{
    if (c.record()) {
        for (const char *name : {"KdyVystaveno", "KdyUcPripad", "Druh"})
            CheckRequiredField(*c.f(name), c.list(), c.count(), false);
        CheckDokladMatchesKey(*c.f("Doklad"), *c.f("DoklRada"), *c.f("DoklCislo"), c.list(), c.count());
        pokladnaPostingRight(c);
        if (c.s("Doklad").isEmpty())
            c.add(QStringLiteral("Nezadané označení dokladu. Zadejte jej, nebo vyberte ze seznamu dokladových řad. Pro "
                                 "nové záznamy vyberte dokladovou řadu v obsahu, doklad se bude plnit automaticky."),
                  "Doklad");
    }
    if (formOpen)
        dokladRada(c);
    c.digits("VarSym");
    CheckDruhExists(c);
    const QString mode = c.s("ZpusobUctovani");
    if (c.forField("ZpusobUctovani") && (mode.isEmpty() || !QStringLiteral("ANPS?").contains(mode)))
        c.add(QStringLiteral("Chybný způsob účtování %1 (seznam možných hodnot zobrazíte klávesou F12).").arg(mode),
              "ZpusobUctovani");
    CheckSmerPlatby(c);
    if (CurrentFirma()->IsPU())
        accountsOfMode(c);
    else
        sloupecOfKind(c);
}

void errorsOfSloupec(TPokladnaCheck &c)
{
    if (CurrentFirma()->IsPU() || c.s("Sloupec").isEmpty())
        return;
    if (c.lookup(QStringLiteral("SELECT COUNT(*) FROM LSLOUPCE WHERE Sloupec = ?"), {c.s("Sloupec")}).toInt() > 0)
        return;
    c.add(
        CurrentFirma()->IsDomacnost()
            ? QStringLiteral("Skupina není v seznamu skupin příjmů a výdajů. Opravte skupinu nebo ji doplňte do "
                             "seznamu skupin.")
            : QStringLiteral("Chybný sloupec peněžního deníku deníku %1. Opravte sloupec nebo jej vyberte ze seznamu.")
                  .arg(c.s("Sloupec")),
        "Sloupec");
}

const QString kCelkemMismatch = QStringLiteral("Celková částka neodpovídá součtu základů daně, DPH a nezdanitelného "
                                               "plnění. Zkontrolujte zda chcete záznam takto ponechat.");

} // namespace

bool CheckPokladnaErrors(TdmC &dm, TCheckList &list, TField *field, bool full, bool formOpen)
{
    if (!IsFirmaOpen())
        return false;
    TPokladnaCheck c(dm, *dm.taPokladna, list, field, full);
    if (c.full())
        errorsOfFullCheck(c, formOpen);
    if (c.full())
        errorsOfSloupec(c);
    CheckVatErrors(c);
    return c.added();
}

bool CheckPokladnaWarnings(TdmC &dm, TCheckList &list, TField *field, bool full)
{
    if (!IsFirmaOpen())
        return false;
    TPokladnaCheck c(dm, *dm.taPokladna, list, field, full);
    const bool zpracovat = c.f("ZpracovatDPH")->AsBoolean();
    if (c.record()) {
        CheckVatRates(c);
        CheckKindVat(c, dm.dmL());
        CheckVatAgainstBases(c, dm.dmL(), c.s("SmerPlatby") == u"V");
        CheckPaymentVatFlag(c, true);
        CheckTotalBelowVat(c, "CastkaVlastni");
    }
    if (!c.full())
        return c.added();
    const bool euPayout = zpracovat && c.s("SmerPlatby") == u"V" && c.f("Filler2")->AsBoolean();
    if (c.forField("Castka") && !euPayout && IsTotalMismatch(c, c.n("Castka")))
        c.add(kCelkemMismatch, "CastkaVlastni");
    const QString mena =
        c.lookup(QStringLiteral("SELECT Mena FROM LDOKLADY WHERE Rada = ?"), {c.s("DoklRada")}).toString();
    const QString own = c.lookup(QStringLiteral("SELECT Mena FROM LFIRMA"), {}).toString();
    if (!mena.isEmpty() && mena != own && c.n("Castka") == 0)
        c.add(QStringLiteral("Nezadaná částka v cizí měně. U dokladové řady s cizí měnou zadejte částku v cizí měně (v "
                             "záložce Měna)."),
              "Castka");
    // As every other payment line and the journal: a voucher being typed without an amount is told of.
    // A summary voucher takes its amount from its items.
    const bool souhrnny = c.f("SlozenyDokl")->AsBoolean() || c.s("ZpusobUctovani") == u"S";
    if (c.record() && c.changing() && !souhrnny && c.n("CastkaVlastni") == 0)
        c.add(QStringLiteral("Nulová častka."), "CastkaVlastni");
    return c.added();
}

// --- items of a summary voucher: their VAT is judged against the voucher's direction and paid type

bool CheckPokladnaSDErrors(TdmC &dm, TCheckList &list, TField *field, bool full)
{
    if (!IsFirmaOpen())
        return false;
    TPokladnaCheck c(dm, *dm.taPokladnaSD, list, field, full);
    CheckVatErrors(c, c.h("SmerPlatby")->AsString(), c.h("TypDokladuS")->AsString());
    if (!c.full())
        return c.added();
    const QString mode = c.s("ZpusobUctovani");
    if (c.record() && mode == u"A")
        CheckRequiredField(*c.f("KdyUcPripad"), c.list(), c.count(), false);
    if (c.record())
        pokladnaPostingRight(c);
    CheckDruhExists(c);
    if (CurrentFirma()->IsPU()) {
        accountsOfMode(c);
    } else {
        CheckSloupec(c, CurrentFirma()->IsDomacnost());
    }
    CheckZpusobUctovani(c, QStringLiteral("ANPS?"));
    return c.added();
}

bool CheckPokladnaSDWarnings(TdmC &dm, TCheckList &list, TField *field, bool full)
{
    if (!IsFirmaOpen())
        return false;
    TPokladnaCheck c(dm, *dm.taPokladnaSD, list, field, full);
    if (c.record()) {
        CheckVatRates(c);
        QString msg;
        if (CheckDruhDPH(dm.dmL(), c.h("Druh")->AsString(), c.f("ZpracovatDPH")->AsBoolean(), msg, c.datumDph()))
            c.add(msg, "DatumDPH");
        CheckVatAgainstBases(c, dm.dmL(), c.h("SmerPlatby")->AsString() == u"V");
        CheckTotalBelowVat(c, "Castka");
    }
    if (!c.full())
        return c.added();
    if (c.forField("Castka") && IsTotalMismatch(c, c.n("Castka")))
        c.add(kCelkemMismatch, "Castka");
    if (c.forField("ZpusobUctovani") && c.s("ZpusobUctovani") == u"A" && c.h("ZpusobUctovani")->AsString() == u"A")
        c.add(QStringLiteral("Nastaven automatický způsob účtování v položce i v hlavičce souhrnného dokladu. Účtování "
                             "by se mělo provádět buď jen z hlavičky nebo jen z položek."),
              "ZpusobUctovani");
    if (c.record() && c.changing() && c.n("Castka") == 0)
        c.add(QStringLiteral("Nulová častka."), "CastkaVlastni");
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
