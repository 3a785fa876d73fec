#include "ledger/IntDoklChecks.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DocumentTable.h"
#include "ledger/RecordChecks.h"
#include "ledger/RowCheck.h"

#include "data/LegalLookups.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "platform/db/TDatabase.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int kEntity = 1040;
constexpr int kPostingRight = 260;

// One pass of a check over a row (the document or its current item), with the document's header at
// hand for what an item takes from it, and the lookups.
class TCheck : public TRowCheck
{
public:
    TCheck(TdmC &dm, TFTable &row, TCheckList &list, TField *field, bool full)
        : TRowCheck(row, list, field)
        , m_dm(dm)
        , m_full(full)
    {}

    QString header(const char *name) const
    {
        return m_dm.taIntDokl->FieldByName(QString::fromLatin1(name))->AsString();
    }
    bool hasDatumDph() const { return !f("DatumDPH")->IsNull() && f("DatumDPH")->AsDateTime().date().isValid(); }
    QDate datumDph() const { return hasDatumDph() ? f("DatumDPH")->AsDateTime().date() : QDate(); }
    bool full() const { return m_full; }

    QVariant lookup(const QString &sql, const QVariantList &params = {}) const
    {
        return m_dm.dbS()->SelectValue(sql, params);
    }
    QVariant kind(const QString &druh, const char *column) const
    {
        return lookup(QStringLiteral("SELECT %1 FROM LDRUHY WHERE Druh = ?").arg(QString::fromLatin1(column)), {druh});
    }
    bool kindExists(const QString &druh) const
    {
        return lookup(QStringLiteral("SELECT COUNT(*) FROM LDRUHY WHERE Druh = ?"), {druh}).toInt() > 0;
    }
    TdmC &dm() { return m_dm; }

private:
    TdmC &m_dm;
    bool m_full;
};

bool isPU()
{
    return CurrentFirma()->IsPU();
}

void postingRight(TCheck &c)
{
    if (c.changing() && !CurrentUser().HasRight(kEntity, kPostingRight) && c.s("ZpusobUctovani") == u"A")
        c.add(QStringLiteral("Nemáte právo automaticky zaúčtovat do deníku. Změňte způsob účtování nebo upravte "
                             "uživatelská práva."),
              "ZpusobUctovani");
}

void checkDruh(TCheck &c)
{
    const QString druh = c.s("Druh");
    if (c.forField("Druh") && !druh.isEmpty() && !c.kindExists(druh))
        c.add(QStringLiteral("Chybný druh účtování %1. Opravte druh nebo jej doplňte do seznamu druhů.").arg(druh),
              "Druh");
}

void checkZpusobUctovani(TCheck &c, const QString &allowed, bool emptyIsError)
{
    const QString mode = c.s("ZpusobUctovani");
    if (!c.forField("ZpusobUctovani") || (mode.isEmpty() && !emptyIsError))
        return;
    if (mode.isEmpty() || mode.size() != 1 || !allowed.contains(mode))
        c.add(QStringLiteral("Chybný způsob účtování %1 (seznam možných hodnot zobrazíte klávesou F12).").arg(mode),
              "ZpusobUctovani");
}

void checkUcet(TCheck &c, const char *name)
{
    const QString ucet = c.s(name);
    if (!c.forField(name) || ucet.isEmpty())
        return;
    const QVariant pocetAU =
        c.lookup(QStringLiteral("SELECT COALESCE(PocetAU, 0) FROM LROZVRH WHERE Ucet = ?"), {ucet});
    if (pocetAU.isNull())
        c.add(QStringLiteral("Účet %1 není v účtovém rozvrhu. Opravte účet nebo jej doplňte do účtového rozvrhu.")
                  .arg(ucet),
              name);
    else if (pocetAU.toInt() != 0)
        c.add(QStringLiteral("Použitý syntetický účet %1 bez analytiky. U účtů, které mají v účtovém rozvrhu "
                             "analytické účty, použijte analytický účet.")
                  .arg(ucet),
              name);
}

// The accounts in double entry, the cash-book column in single entry.
void checkUctyOrSloupec(TCheck &c, const QString &druh, bool automatic)
{
    if (isPU()) {
        if (c.record() && automatic) {
            c.required("UcetMD");
            c.required("UcetD");
        }
        checkUcet(c, "UcetMD");
        checkUcet(c, "UcetD");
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
void checkSloupecExists(TCheck &c)
{
    const QString sloupec = c.s("Sloupec");
    if (isPU() || sloupec.isEmpty() ||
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

// The VAT date against the VAT type and amounts; the direction and the paid type are the document's.
void errorsOfVat(TCheck &c, const QString &smer, const QString &typDokladuS)
{
    if (!c.record())
        return;
    const QString typ = c.s("TypDPH");
    static const char *const kAmounts[] = {"ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane"};
    const bool amounts =
        std::any_of(std::begin(kAmounts), std::end(kAmounts), [&](const char *name) { return c.n(name) != 0; });
    const QVariant plneni = c.lookup(QStringLiteral("SELECT COALESCE(Plneni, '') FROM LSDPH WHERE TypDPH = ?"), {typ});
    if (c.hasDatumDph()) {
        if (typ.isEmpty())
            c.add(QStringLiteral("Zadané datum DPH a nevyplněný typ DPH. Zadejte typ DPH (seznam možných hodnot "
                                 "zobrazíte klávesou F12)."),
                  "TypDPH");
        else if (plneni.isNull())
            c.add(QStringLiteral("Typ DPH %1 není v seznamu typů DPH. Opravte typ DPH nebo jej doplňte do seznamu typů "
                                 "DPH.")
                      .arg(typ),
                  "TypDPH");
    }
    if (!c.hasDatumDph() && amounts)
        c.add(
            QStringLiteral("Nezadané datum DPH a vyplněné informace o DPH. U zdanitelného plnění doplňte datum DPH, u "
                           "nezdanitelného plnění smažte informace o DPH."),
            "DatumDPH");
    if (c.hasDatumDph() && !amounts)
        c.add(QStringLiteral("Zadané datum DPH a nevyplněné informace o DPH. U zdanitelného plnění doplňte informace o "
                             "DPH, u nezdanitelného plnění smažte datum DPH."),
              "DatumDPH");
    if (c.hasDatumDph() && !typ.isEmpty() && typDokladuS != u"D") {
        const QString p = plneni.toString();
        if ((smer == u"P" && p != u"U") || (smer == u"V" && !p.startsWith(u'P') && !p.startsWith(u'V')))
            c.add(QStringLiteral("Typ DPH neodpovídá zadanému druhu (resp. typ plnění neodpovídá směru platby). Uveďte "
                                 "typ DPH do souladu s druhem (resp. směrem platby)- u příjmu má být uskutečněné "
                                 "plnění, u výdeje přijaté plnění nebo vrácení daně cizincům."),
                  "TypDPH");
    }
}

// The rates of a row against those in force at its VAT date.
void warningsOfRates(TCheck &c)
{
    if (c.hasDatumDph()) {
        double z = 0, s = 0;
        if (GetSazbyDphKDatu(c.datumDph(), z, s)) {
            if (c.n("ESazbaDPHz") != z)
                c.add(QStringLiteral("Základní sazba DPH je rozdílná od sazby zadané v legislativních parametrech."),
                      "ESazbaDPHz");
            if (c.n("ESazbaDPHs") != s)
                c.add(QStringLiteral("Snížená sazba DPH je rozdílná od sazby zadané v legislativních parametrech."),
                      "ESazbaDPHs");
        }
    }
}

void warningsOfDphMismatch(TCheck &c, const QString &smer)
{
    if (!c.f("ZpracovatDPH")->AsBoolean())
        return;
    const TFirmaDph firma = FirmaDphOf(c.dm().dmL());
    const bool platba = smer == u"V";
    if (IsDPHMismatch(firma, true, platba, c.datumDph(), c.n("ZaklDPHz"), c.n("DPHz"), c.n("ESazbaDPHz"),
                      c.n("ESazbaDPHs")))
        c.add(DphMismatchText(FormatPercent(c.n("ESazbaDPHz"))), "DPHz");
    if (IsDPHMismatch(firma, false, platba, c.datumDph(), c.n("ZaklDPHs"), c.n("DPHs"), c.n("ESazbaDPHz"),
                      c.n("ESazbaDPHs")))
        c.add(DphMismatchText(FormatPercent(c.n("ESazbaDPHs"))), "DPHs");
}

void warningsOfDphFields(TCheck &c)
{
    if (!c.hasDatumDph())
        return;
    QString text;
    const auto value = [&](const char *name) { return c.f(name)->IsNull() ? QVariant() : QVariant(c.n(name)); };
    if (CheckDPHFieldsByTypDPH(c.dm().dmL(), c.s("TypDPH"),
                               {value("ZaklDPHz"), value("DPHz"), value("ZaklDPHs"), value("DPHs"), value("BezDane")},
                               c.datumDph(), text))
        c.add(QStringLiteral("Vyplnění údajů DPH neodpovídá zadanému typu DPH. U typu %1 se nezadává %2. Vyplňte jen "
                             "údaje, které mají uveden řádek přiznání v seznamu typů DPH.")
                  .arg(c.s("TypDPH"), text),
              "TypDPH");
}

// The total of a row with VAT against its bases, VAT and amount outside VAT (foreign VAT types aside).
void warningOfCelkem(TCheck &c, const char *on)
{
    if (!c.hasDatumDph() || (c.n("ZaklDPHz") == 0 && c.n("ZaklDPHs") == 0))
        return;
    if (c.lookup(QStringLiteral("SELECT COALESCE(Zahranicni, 0) FROM LSDPH WHERE TypDPH = ?"), {c.s("TypDPH")})
            .toInt() != 0)
        return;
    const double celkem = c.n("ZaklDPHz") + c.n("DPHz") + c.n("ZaklDPHs") + c.n("DPHs") + c.n("BezDane");
    if (IsCelkemMismatch(std::fabs(celkem), std::fabs(c.n("Castka"))))
        c.add(QStringLiteral("Celková částka neodpovídá součtu základů daně, DPH a nezdanitelného plnění. Zkontrolujte "
                             "zda chcete záznam takto ponechat."),
              on);
}

QString ownCurrency(TCheck &c)
{
    return c.lookup(QStringLiteral("SELECT Mena FROM LFIRMA")).toString();
}

} // namespace

bool CheckIntDoklErrors(TdmC &dm, TCheckList &list, TField *field, bool full)
{
    if (!IsFirmaOpen())
        return false;
    TCheck c(dm, *dm.taIntDokl, list, field, full);
    if (c.full()) {
        if (c.record()) {
            c.required("KdyVystaveno");
            c.required("KdyUcPripad");
            CheckDokladMatchesKey(*c.f("Doklad"), *c.f("DoklRada"), *c.f("DoklCislo"), c.list(), c.count());
            if (!isPU())
                c.required("Druh");
            postingRight(c);
            if (c.s("Doklad").isEmpty())
                c.add(QStringLiteral("Nezadané označení dokladu. Zadejte jej, nebo vyberte ze seznamu dokladových řad. "
                                     "Pro nové záznamy vyberte dokladovou řadu v obsahu, doklad se bude plnit "
                                     "automaticky."),
                      "Doklad");
        }
        c.digits("VarSym");
        checkDruh(c);
        checkZpusobUctovani(c, QStringLiteral("ANPS?"), true);
        const QString smer = c.s("SmerPlatby");
        if (c.forField("SmerPlatby")) {
            if (!smer.isEmpty() && smer != u"P" && smer != u"V")
                c.add(QStringLiteral("Chybný směr platby %1 (seznam možných hodnot zobrazíte klávesou F12).").arg(smer),
                      "SmerPlatby");
            const QString druh = c.s("Druh");
            if (!isPU() && !druh.isEmpty() && c.s("TypDokladuS") != u"D" &&
                c.kind(druh, "SmerPlatby").toString() != smer)
                c.add(QStringLiteral("Směr platby neodpovídá zadanému druhu. Opravte směr platby nebo zkontrolujte "
                                     "směr platby v seznamu druhů."),
                      "SmerPlatby");
        }
        checkUctyOrSloupec(c, c.s("Druh"), c.s("ZpusobUctovani") == u"A");
        checkSloupecExists(c);
    }
    errorsOfVat(c, c.s("SmerPlatby"), c.s("TypDokladuS"));
    return c.added();
}

bool CheckIntDoklWarnings(TdmC &dm, TCheckList &list, TField *field, bool full)
{
    if (!IsFirmaOpen())
        return false;
    TCheck c(dm, *dm.taIntDokl, list, field, full);
    const QString dokladS = c.s("DokladS");
    const QString typPZ =
        dokladS.isEmpty()
            ? QString()
            : c.lookup(QStringLiteral("SELECT TypDokladu FROM CPZ WHERE DokladS = ?"), {dokladS}).toString();
    const bool advance = typPZ == u"P" || typPZ == u"Z";
    const bool zpracovat = c.f("ZpracovatDPH")->AsBoolean();
    if (c.record()) {
        warningsOfRates(c);
        QString msg;
        if (!(!dokladS.isEmpty() && advance) && CheckDruhDPH(dm.dmL(), c.s("Druh"), zpracovat, msg, c.datumDph()))
            c.add(msg, "DatumDPH");
        warningsOfDphMismatch(c, c.s("SmerPlatby"));
        warningsOfDphFields(c);
        if (!dokladS.isEmpty() && zpracovat && !advance)
            c.add(QStringLiteral("Nastaven příznak \"Zahrnout do zpracování DPH\" u úhrady pohledávky nebo závazku. "
                                 "Zkontrolujte, zda není příznak zpracování DPH nastaven v uhrazovaném dokladu v "
                                 "záznamu pohledávek a závazků nebo vystavených či přijatých faktur."),
                  "ZpracovatDPH");
        if (dokladS.isEmpty() && !c.f("SlozenyDokl")->AsBoolean() && c.hasDatumDph() != zpracovat)
            c.add(QStringLiteral("Příznak \"Zahrnout do zpracování DPH\" neodpovídá nastavení data DPH. U zdanitelných "
                                 "plnění příznak nastavte, u záznamů bez DPH zrušte."),
                  "ZpracovatDPH");
        if (c.hasDatumDph() && std::fabs(c.n("CastkaVlastni")) < std::fabs(c.n("DPHz")) + std::fabs(c.n("DPHs")))
            c.add(QStringLiteral("Celková částka je menší než DPH. Zkontrolujte."), "CastkaVlastni");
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
    TCheck c(dm, *dm.taIntDoklSD, list, field, full);
    errorsOfVat(c, c.header("SmerPlatby"), c.header("TypDokladuS"));
    if (!c.full())
        return c.added();
    if (c.record()) {
        if (c.s("ZpusobUctovani") == u"A")
            c.required("KdyUcPripad");
        postingRight(c);
    }
    checkDruh(c);
    checkUctyOrSloupec(c, c.s("Druh"), c.s("ZpusobUctovani") == u"A");
    if (!isPU() && c.forField("Sloupec"))
        checkSloupecExists(c);
    // "S" belongs to the header of a summary document only.
    checkZpusobUctovani(c, QStringLiteral("ANP?"), false);
    return c.added();
}

bool CheckIntDoklSDWarnings(TdmC &dm, TCheckList &list, TField *field, bool full)
{
    if (!IsFirmaOpen())
        return false;
    TCheck c(dm, *dm.taIntDoklSD, list, field, full);
    if (c.record()) {
        warningsOfRates(c);
        QString msg;
        if (CheckDruhDPH(dm.dmL(), c.header("Druh"), c.f("ZpracovatDPH")->AsBoolean(), msg, c.datumDph()))
            c.add(msg, "DatumDPH");
        warningsOfDphMismatch(c, c.header("SmerPlatby"));
        warningsOfDphFields(c);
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
