#include "ledger/IntDoklChecks.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/LineChecks.h"
#include "ledger/RecordChecks.h"
#include "ledger/RowCheck.h"

#include "data/LegalLookups.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kIntDoklEntity = 1040;
constexpr int kPostingRight = 260;

// One pass of a check over a row (the document or its current item), with the document's header at
// hand for what an item takes from it.
class TIntDoklCheck : public TLineCheck
{
public:
    TIntDoklCheck(TdmC &dm, TFTable &row, TCheckList &list, TField *field, bool full)
        : TLineCheck(*dm.dbS(), row, list, field, full)
        , m_dm(dm)
    {}

    QString header(const char *name) const
    {
        return m_dm.taIntDokl->FieldByName(QString::fromLatin1(name))->AsString();
    }
    using TLineCheck::kind;
    // A column of the given posting kind in LDRUHY.
    QVariant kind(const QString &druh, const char *column) const
    {
        return lookup(QStringLiteral("SELECT %1 FROM LDRUHY WHERE Druh = ?").arg(QString::fromLatin1(column)), {druh});
    }
    TdmC &dm() { return m_dm; }

private:
    TdmC &m_dm;
};

bool isFirmaPU()
{
    return CurrentFirma()->IsPU();
}

void postingRight(TIntDoklCheck &c)
{
    if (c.changing() && !CurrentUser().HasRight(kIntDoklEntity, kPostingRight) && c.s("ZpusobUctovani") == u"A")
        c.add(QStringLiteral("Nemáte právo automaticky zaúčtovat do deníku. Změňte způsob účtování nebo upravte "
                             "uživatelská práva."),
              "ZpusobUctovani");
}

void checkZpusobUctovani(TIntDoklCheck &c, const QString &allowed, bool emptyIsError)
{
    const QString mode = c.s("ZpusobUctovani");
    if (!c.forField("ZpusobUctovani") || (mode.isEmpty() && !emptyIsError))
        return;
    if (mode.isEmpty() || mode.size() != 1 || !allowed.contains(mode))
        c.add(QStringLiteral("Chybný způsob účtování %1 (seznam možných hodnot zobrazíte klávesou F12).").arg(mode),
              "ZpusobUctovani");
}

// The accounts in double entry, the cash-book column in single entry.
void checkUctyOrSloupec(TIntDoklCheck &c, const QString &druh, bool automatic)
{
    if (isFirmaPU()) {
        if (c.record() && automatic) {
            c.required("UcetMD");
            c.required("UcetD");
        }
        CheckUcet(c, "UcetMD");
        CheckUcet(c, "UcetD");
        return;
    }
    const bool household = CurrentFirma()->IsDomacnost();
    const QString sloupec = c.s("Sloupec");
    if (c.forField("Sloupec") && !druh.isEmpty() && c.kind(druh, "Sloupec").toString() != sloupec)
        c.add(household ? QStringLiteral("Skupina příjmů a výdajů neodpovídá zadanému druhu. Zadejte znovu druh příjmů "
                                         "a výdajů, skupina se nastaví automaticky.")
                        : QStringLiteral("Sloupec deníku neodpovídá zadanému druhu. Zkontrolujte sloupec v seznamu "
                                         "druhů, zadejte znovu druh účtování. Sloupec se nastaví automaticky."),
              "Sloupec");
}

// A column missing from the list is reported whatever field is being typed.
void checkSloupecExists(TIntDoklCheck &c)
{
    const QString sloupec = c.s("Sloupec");
    if (isFirmaPU() || sloupec.isEmpty() ||
        c.lookup(QStringLiteral("SELECT COUNT(*) FROM LSLOUPCE WHERE Sloupec = ?"), {sloupec}).toInt() > 0)
        return;
    c.add(
        CurrentFirma()->IsDomacnost()
            ? QStringLiteral("Skupina není v seznamu skupin příjmů a výdajů. Opravte skupinu nebo ji doplňte do "
                             "seznamu skupin.")
            : QStringLiteral("Chybný sloupec peněžního deníku deníku %1. Opravte sloupec nebo jej vyberte ze seznamu.")
                  .arg(sloupec),
        "Sloupec");
}

// The total of a row with VAT against its bases, VAT and amount outside VAT (foreign VAT types aside).
void warningOfCelkem(TIntDoklCheck &c, const char *on)
{
    if (IsTotalMismatch(c, c.n("Castka")))
        c.add(QStringLiteral("Celková částka neodpovídá součtu základů daně, DPH a nezdanitelného plnění. Zkontrolujte "
                             "zda chcete záznam takto ponechat."),
              on);
}

QString ownCurrency(TIntDoklCheck &c)
{
    return c.lookup(QStringLiteral("SELECT Mena FROM LFIRMA")).toString();
}

} // namespace

bool CheckIntDoklErrors(TdmC &dm, TCheckList &list, TField *field, bool full)
{
    if (!IsFirmaOpen())
        return false;
    TIntDoklCheck c(dm, *dm.taIntDokl, list, field, full);
    if (c.full()) {
        if (c.record()) {
            c.required("KdyVystaveno");
            c.required("KdyUcPripad");
            CheckDokladMatchesKey(*c.f("Doklad"), *c.f("DoklRada"), *c.f("DoklCislo"), c.list(), c.count());
            if (!isFirmaPU())
                c.required("Druh");
            postingRight(c);
            if (c.s("Doklad").isEmpty())
                c.add(QStringLiteral("Nezadané označení dokladu. Zadejte jej, nebo vyberte ze seznamu dokladových řad. "
                                     "Pro nové záznamy vyberte dokladovou řadu v obsahu, doklad se bude plnit "
                                     "automaticky."),
                      "Doklad");
        }
        c.digits("VarSym");
        CheckDruhExists(c);
        checkZpusobUctovani(c, QStringLiteral("ANPS?"), true);
        const QString smer = c.s("SmerPlatby");
        if (c.forField("SmerPlatby")) {
            if (!smer.isEmpty() && smer != u"P" && smer != u"V")
                c.add(QStringLiteral("Chybný směr platby %1 (seznam možných hodnot zobrazíte klávesou F12).").arg(smer),
                      "SmerPlatby");
            const QString druh = c.s("Druh");
            if (!isFirmaPU() && !druh.isEmpty() && c.s("TypDokladuS") != u"D" &&
                c.kind(druh, "SmerPlatby").toString() != smer)
                c.add(QStringLiteral("Směr platby neodpovídá zadanému druhu. Opravte směr platby nebo zkontrolujte "
                                     "směr platby v seznamu druhů."),
                      "SmerPlatby");
        }
        checkUctyOrSloupec(c, c.s("Druh"), c.s("ZpusobUctovani") == u"A");
        checkSloupecExists(c);
    }
    CheckVatErrors(c);
    return c.added();
}

bool CheckIntDoklWarnings(TdmC &dm, TCheckList &list, TField *field, bool full)
{
    if (!IsFirmaOpen())
        return false;
    TIntDoklCheck c(dm, *dm.taIntDokl, list, field, full);
    if (c.record()) {
        CheckVatRates(c);
        CheckKindVat(c, dm.dmL());
        CheckVatAgainstBases(c, dm.dmL(), c.s("SmerPlatby") == u"V");
        CheckPaymentVatFlag(c, true);
        CheckTotalBelowVat(c, "CastkaVlastni");
    }
    if (!c.full())
        return c.added();
    if (c.forField("Castka"))
        warningOfCelkem(c, "CastkaVlastni");
    // A blank currency is the own one.
    const QString mena = c.s("Mena");
    if (!mena.isEmpty() && mena != ownCurrency(c) && c.n("Castka") == 0)
        c.add(QStringLiteral("Nezadaná částka v cizí měně. U dokladové řady s cizí měnou zadejte částku v cizí měně (v "
                             "záložce Měna)."),
              "Castka");
    return c.added();
}

bool CheckIntDoklSDErrors(TdmC &dm, TCheckList &list, TField *field, bool full)
{
    if (!IsFirmaOpen())
        return false;
    TIntDoklCheck c(dm, *dm.taIntDoklSD, list, field, full);
    CheckVatErrors(c, c.header("SmerPlatby"), c.header("TypDokladuS"));
    if (!c.full())
        return c.added();
    if (c.record()) {
        if (c.s("ZpusobUctovani") == u"A")
            c.required("KdyUcPripad");
        postingRight(c);
    }
    CheckDruhExists(c);
    checkUctyOrSloupec(c, c.s("Druh"), c.s("ZpusobUctovani") == u"A");
    if (!isFirmaPU() && c.forField("Sloupec"))
        checkSloupecExists(c);
    // "S" belongs to the header of a summary document only.
    checkZpusobUctovani(c, QStringLiteral("ANP?"), false);
    return c.added();
}

bool CheckIntDoklSDWarnings(TdmC &dm, TCheckList &list, TField *field, bool full)
{
    if (!IsFirmaOpen())
        return false;
    TIntDoklCheck c(dm, *dm.taIntDoklSD, list, field, full);
    if (c.record()) {
        CheckVatRates(c);
        QString msg;
        if (CheckDruhDPH(dm.dmL(), c.header("Druh"), c.f("ZpracovatDPH")->AsBoolean(), msg, c.datumDph()))
            c.add(msg, "DatumDPH");
        CheckVatAgainstBases(c, dm.dmL(), c.header("SmerPlatby") == u"V");
        if (std::fabs(c.n("Castka")) < std::fabs(c.n("DPHz")) + std::fabs(c.n("DPHs")))
            c.add(QStringLiteral("Celková částka je menší než DPH. Zkontrolujte."), "Castka");
    }
    if (!c.full())
        return c.added();
    if (c.forField("Castka"))
        warningOfCelkem(c, "Castka");
    if (c.forField("ZpusobUctovani") && c.s("ZpusobUctovani") == u"A" && c.header("ZpusobUctovani") == u"A")
        c.add(QStringLiteral("Nastaven automatický způsob účtování v položce i v hlavičce souhrnného dokladu. Účtování "
                             "by se mělo provádět buď jen z hlavičky nebo jen z položek."),
              "ZpusobUctovani");
    if (c.record() && c.changing() && c.n("Castka") == 0)
        c.add(QStringLiteral("Nulová častka."), "CastkaVlastni");
    return c.added();
}
