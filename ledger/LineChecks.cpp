#include "ledger/LineChecks.h"

#include "ledger/DoklRady.h"
#include "ledger/RecordChecks.h"

#include "data/LegalLookups.h"
#include "data/company/TBoFirma.h"
#include "platform/db/TDataSet.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TTable.h"

#include <algorithm>
#include <cmath>

TLineCheck::TLineCheck(TDatabase &db, TFTable &line, TCheckList &list, TField *field, bool full)
    : TRowCheck(line, list, field)
    , m_db(db)
    , m_full(full)
{}

TItemCheck::TItemCheck(TDatabase &db, TFTable &item, TFTable &document, TCheckList &list, TField *field, bool full)
    : TLineCheck(db, item, list, field, full)
    , m_document(document)
{}

QString TItemCheck::header(const char *name) const
{
    return m_document.FieldByName(name)->AsString();
}

bool TLineCheck::hasDatumDph() const
{
    return !f("DatumDPH")->IsNull() && f("DatumDPH")->AsDateTime().date().isValid();
}

QDate TLineCheck::datumDph() const
{
    return hasDatumDph() ? f("DatumDPH")->AsDateTime().date() : QDate();
}

QVariant TLineCheck::lookup(const QString &sql, const QVariantList &params) const
{
    return m_db.SelectValue(sql, params);
}

QVariant TLineCheck::kind(const char *column) const
{
    return lookup(QStringLiteral("SELECT %1 FROM LDRUHY WHERE Druh = ?").arg(QString::fromLatin1(column)), {s("Druh")});
}

bool TLineCheck::kindExists() const
{
    return lookup(QStringLiteral("SELECT COUNT(*) FROM LDRUHY WHERE Druh = ?"), {s("Druh")}).toInt() > 0;
}

void CheckDruhExists(TLineCheck &c)
{
    if (c.forField("Druh") && !c.s("Druh").isEmpty() && !c.kindExists())
        c.add(
            QStringLiteral("Chybný druh účtování %1. Opravte druh nebo jej doplňte do seznamu druhů.").arg(c.s("Druh")),
            "Druh");
}

namespace {
bool beingChanged(const TLineCheck &c, const TLineCheckProfile &profile)
{
    const TDataSetState state = c.row().State();
    return state == dsEdit || state == dsInsert || (profile.SetKeyIsChange && state == dsSetKey);
}

// Whether the account is one to post to: listed in the chart, and analytic where the chart has them.
void checkUcet(TLineCheck &c, const char *name)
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
        c.add(
            QStringLiteral("Použitý syntetický účet %1 bez analytiky. U účtů, které mají v účtovém rozvrhu analytické "
                           "účty, použijte analytický účet.")
                .arg(ucet),
            name);
}

void checkSloupec(TLineCheck &c, const TLineCheckProfile &profile, bool household)
{
    const QString sloupec = c.s("Sloupec");
    if (c.forField("Sloupec") && !c.s("Druh").isEmpty() && c.kind("Sloupec").toString() != sloupec)
        c.add(household ? QStringLiteral("Skupina příjmů a výdajů neodpovídá zadanému druhu. Zadejte znovu druh příjmů "
                                         "a výdajů, skupina se nastaví automaticky.")
                        : QStringLiteral("Sloupec deníku neodpovídá zadanému druhu. Zkontrolujte sloupec v seznamu "
                                         "druhů, zadejte znovu druh účtování. Sloupec se nastaví automaticky."),
              "Sloupec");
    if (!(profile.ColumnListedForAnyField || c.forField("Sloupec")) || sloupec.isEmpty() ||
        c.lookup(QStringLiteral("SELECT COUNT(*) FROM LSLOUPCE WHERE Sloupec = ?"), {sloupec}).toInt() > 0)
        return;
    c.add(household
              ? QStringLiteral("Skupina není v seznamu skupin příjmů a výdajů. Opravte skupinu nebo ji doplňte do "
                               "seznamu skupin.")
              : QStringLiteral("Chybný sloupec peněžního deníku deníku %1. Opravte sloupec nebo jej vyberte ze "
                               "seznamu.")
                    .arg(sloupec),
          "Sloupec");
}
} // namespace

TBooks BooksOf(const TBoFirma &firma)
{
    return {firma.IsPU(), firma.IsDomacnost()};
}

void CheckPostingRight(TLineCheck &c, const TLineCheckProfile &profile, bool mayPost)
{
    if (c.record() && beingChanged(c, profile) && !mayPost && c.s("ZpusobUctovani") == u"A")
        c.add(QStringLiteral("Nemáte právo automaticky zaúčtovat do deníku. Změňte způsob účtování nebo upravte "
                             "uživatelská práva."),
              "ZpusobUctovani");
}

void CheckItemPostingDate(TLineCheck &c)
{
    if (c.record() && c.s("ZpusobUctovani") == u"A")
        c.required("KdyUcPripad");
}

void CheckSeriesOfForm(TLineCheck &c, TdmL &dmL, const TLineCheckProfile &profile, bool formOpen)
{
    if (!formOpen || !profile.SeriesAgenda || !c.forField("Doklad") || c.s("Doklad").isEmpty())
        return;
    TDataSource *navigator = c.row().MasterSource();
    auto *series = navigator ? dynamic_cast<TTable *>(navigator->DataSet()) : nullptr;
    const bool byAgenda = !series || c.row().MasterFields().isEmpty();
    c.count() += CheckDokladRada(dmL, c.list(), *c.f("Doklad"), byAgenda ? nullptr : series, byAgenda,
                                 QString::fromLatin1(profile.SeriesAgenda));
}

void CheckZpusobUctovani(TLineCheck &c, const TLineCheckProfile &profile)
{
    const QString mode = c.s("ZpusobUctovani");
    if (!c.forField("ZpusobUctovani") || (mode.isEmpty() && !profile.EmptyModeRefused))
        return;
    if (mode.size() != 1 || !QLatin1String(profile.Modes).contains(mode))
        c.add(QStringLiteral("Chybný způsob účtování %1 (seznam možných hodnot zobrazíte klávesou F12).").arg(mode),
              "ZpusobUctovani");
}

void CheckSmerPlatby(TLineCheck &c, const TLineCheckProfile &profile, const TBooks &books)
{
    if (!c.forField("SmerPlatby"))
        return;
    const QString smer = c.s("SmerPlatby");
    if ((profile.EmptyDirectionRefused || !smer.isEmpty()) && smer != u"P" && smer != u"V")
        c.add(QStringLiteral("Chybný směr platby %1 (seznam možných hodnot zobrazíte klávesou F12).").arg(smer),
              "SmerPlatby");
    if ((profile.DirectionOfKindInDoubleEntry || !books.DoubleEntry) && !c.s("Druh").isEmpty() &&
        c.s("TypDokladuS") != u"D" && c.kind("SmerPlatby").toString() != smer)
        c.add(QStringLiteral("Směr platby neodpovídá zadanému druhu. Opravte směr platby nebo zkontrolujte směr "
                             "platby v seznamu druhů."),
              "SmerPlatby");
}

void CheckUctyOrSloupec(TLineCheck &c, const TLineCheckProfile &profile, const TBooks &books)
{
    if (!books.DoubleEntry) {
        checkSloupec(c, profile, books.Household);
        return;
    }
    if (c.record() && c.s("ZpusobUctovani") == u"A") {
        c.required("UcetMD");
        c.required("UcetD");
    }
    checkUcet(c, "UcetMD");
    checkUcet(c, "UcetD");
}

void CheckVatErrors(TLineCheck &c)
{
    CheckVatErrors(c, c.s("SmerPlatby"), c.s("TypDokladuS"));
}

void CheckVatErrors(TLineCheck &c, const QString &smer, const QString &typDokladuS)
{
    if (!c.record())
        return;
    const QString typ = c.s("TypDPH");
    static const char *const kAmounts[] = {"ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane"};
    const bool amounts =
        std::any_of(std::begin(kAmounts), std::end(kAmounts), [&](const char *name) { return c.n(name) != 0; });
    if (c.hasDatumDph() && typ.isEmpty())
        c.add(QStringLiteral("Zadané datum DPH a nevyplněný typ DPH. Zadejte typ DPH (seznam možných hodnot zobrazíte "
                             "klávesou F12)."),
              "TypDPH");
    const QVariant plneni = c.lookup(QStringLiteral("SELECT COALESCE(Plneni, '') FROM LSDPH WHERE TypDPH = ?"), {typ});
    if (c.hasDatumDph() && !typ.isEmpty() && plneni.isNull())
        c.add(
            QStringLiteral("Typ DPH %1 není v seznamu typů DPH. Opravte typ DPH nebo jej doplňte do seznamu typů DPH.")
                .arg(typ),
            "TypDPH");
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
            c.add(
                QStringLiteral("Typ DPH neodpovídá zadanému druhu (resp. typ plnění neodpovídá směru platby). Uveďte "
                               "typ DPH do souladu s druhem (resp. směrem platby)- u příjmu má být uskutečněné plnění, "
                               "u výdeje přijaté plnění nebo vrácení daně cizincům."),
                "TypDPH");
    }
}

void CheckVatRates(TLineCheck &c)
{
    double z = 0, s = 0;
    if (!c.hasDatumDph() || !GetSazbyDphKDatu(c.datumDph(), z, s))
        return;
    if (c.n("ESazbaDPHz") != z)
        c.add(QStringLiteral("Základní sazba DPH je rozdílná od sazby zadané v legislativních parametrech."),
              "ESazbaDPHz");
    if (c.n("ESazbaDPHs") != s)
        c.add(QStringLiteral("Snížená sazba DPH je rozdílná od sazby zadané v legislativních parametrech."),
              "ESazbaDPHs");
}

void CheckVatAgainstBases(TLineCheck &c, TdmL &dmL, bool platba)
{
    if (c.f("ZpracovatDPH")->AsBoolean()) {
        const TFirmaDph firma = dmL.FirmaDph();
        if (IsDPHMismatch(firma, true, platba, c.datumDph(), c.n("ZaklDPHz"), c.n("DPHz"), c.n("ESazbaDPHz"),
                          c.n("ESazbaDPHs")))
            c.add(DphMismatchText(FormatPercent(c.n("ESazbaDPHz"))), "DPHz");
        if (IsDPHMismatch(firma, false, platba, c.datumDph(), c.n("ZaklDPHs"), c.n("DPHs"), c.n("ESazbaDPHz"),
                          c.n("ESazbaDPHs")))
            c.add(DphMismatchText(FormatPercent(c.n("ESazbaDPHs"))), "DPHs");
    }
    if (!c.hasDatumDph())
        return;
    QString names;
    const auto value = [&](const char *name) { return c.f(name)->IsNull() ? QVariant() : QVariant(c.n(name)); };
    if (CheckDPHFieldsByTypDPH(dmL, c.s("TypDPH"),
                               {value("ZaklDPHz"), value("DPHz"), value("ZaklDPHs"), value("DPHs"), value("BezDane")},
                               c.datumDph(), names))
        c.add(QStringLiteral("Vyplnění údajů DPH neodpovídá zadanému typu DPH. U typu %1 se nezadává %2. Vyplňte jen "
                             "údaje, které mají uveden řádek přiznání v seznamu typů DPH.")
                  .arg(c.s("TypDPH"), names),
              "TypDPH");
}

namespace {
// The type of the receivable or payable the row pays, blank when it pays none.
QString paidType(TLineCheck &c)
{
    const QString dokladS = c.s("DokladS");
    if (dokladS.isEmpty())
        return {};
    return c.lookup(QStringLiteral("SELECT TypDokladu FROM CPZ WHERE DokladS = ?"), {dokladS}).toString().trimmed();
}

bool isAdvance(const QString &typ)
{
    return typ == u"P" || typ == u"Z";
}
} // namespace

void CheckKindVat(TLineCheck &c, TdmL &dmL)
{
    QString message;
    if (!(!c.s("DokladS").isEmpty() && isAdvance(paidType(c))) &&
        CheckDruhDPH(dmL, c.s("Druh"), c.f("ZpracovatDPH")->AsBoolean(), message, c.datumDph()))
        c.add(message, "DatumDPH");
}

void CheckPaymentVatFlag(TLineCheck &c, bool summary)
{
    const bool zpracovat = c.f("ZpracovatDPH")->AsBoolean();
    if (!c.s("DokladS").isEmpty()) {
        if (zpracovat && !isAdvance(paidType(c)))
            c.add(QStringLiteral("Nastaven příznak \"Zahrnout do zpracování DPH\" u úhrady pohledávky nebo závazku. "
                                 "Zkontrolujte, zda není příznak zpracování DPH nastaven v uhrazovaném dokladu v "
                                 "záznamu pohledávek a závazků nebo vystavených či přijatých faktur."),
                  "ZpracovatDPH");
        return;
    }
    if (!(summary && c.f("SlozenyDokl")->AsBoolean()) && c.hasDatumDph() != zpracovat)
        c.add(QStringLiteral("Příznak \"Zahrnout do zpracování DPH\" neodpovídá nastavení data DPH. U zdanitelných "
                             "plnění příznak nastavte, u záznamů bez DPH zrušte."),
              "ZpracovatDPH");
}

void CheckDocumentVatWarnings(TLineCheck &c, TdmL &dmL)
{
    CheckVatRates(c);
    CheckKindVat(c, dmL);
    CheckVatAgainstBases(c, dmL, c.s("SmerPlatby") == u"V");
    CheckPaymentVatFlag(c, true);
    CheckTotalBelowVat(c, "CastkaVlastni");
}

void CheckTotalBelowVat(TLineCheck &c, const char *amount)
{
    if (c.hasDatumDph() && std::fabs(c.n(amount)) < std::fabs(c.n("DPHz")) + std::fabs(c.n("DPHs")))
        c.add(QStringLiteral("Celková částka je menší než DPH. Zkontrolujte."), amount);
}

namespace {
// The amount against the sum of the row's bases, VAT and the part without VAT; a foreign VAT type is
// not judged.
bool isTotalMismatch(TLineCheck &c, double amount)
{
    if (!c.hasDatumDph() || (c.n("ZaklDPHz") == 0 && c.n("ZaklDPHs") == 0))
        return false;
    if (c.lookup(QStringLiteral("SELECT COALESCE(Zahranicni, 0) FROM LSDPH WHERE TypDPH = ?"), {c.s("TypDPH")})
            .toInt() != 0)
        return false;
    const double celkem = c.n("ZaklDPHz") + c.n("DPHz") + c.n("ZaklDPHs") + c.n("DPHs") + c.n("BezDane");
    return IsCelkemMismatch(std::fabs(celkem), std::fabs(amount));
}
} // namespace

void CheckTotalMatches(TLineCheck &c, const char *on)
{
    if (c.forField("Castka") && isTotalMismatch(c, c.n("Castka")))
        c.add(QStringLiteral("Celková částka neodpovídá součtu základů daně, DPH a nezdanitelného plnění. Zkontrolujte "
                             "zda chcete záznam takto ponechat."),
              on);
}

void CheckForeignAmount(TLineCheck &c, bool foreign)
{
    if (foreign && c.n("Castka") == 0)
        c.add(QStringLiteral("Nezadaná částka v cizí měně. U dokladové řady s cizí měnou zadejte částku v cizí měně (v "
                             "záložce Měna)."),
              "Castka");
}

void CheckZeroAmount(TLineCheck &c, const TLineCheckProfile &profile, const char *amount)
{
    if (c.record() && beingChanged(c, profile) && c.n(amount) == 0)
        c.add(QStringLiteral("Nulová častka."), "CastkaVlastni");
}

void CheckItemVatWarnings(TItemCheck &c, TdmL &dmL)
{
    CheckVatRates(c);
    QString message;
    if (CheckDruhDPH(dmL, c.header("Druh"), c.f("ZpracovatDPH")->AsBoolean(), message, c.datumDph()))
        c.add(message, "DatumDPH");
    CheckVatAgainstBases(c, dmL, c.header("SmerPlatby") == u"V");
}

void CheckItemSaveWarnings(TItemCheck &c, const TLineCheckProfile &profile)
{
    CheckTotalMatches(c, "Castka");
    if (c.forField("ZpusobUctovani") && c.s("ZpusobUctovani") == u"A" && c.header("ZpusobUctovani") == u"A")
        c.add(QStringLiteral("Nastaven automatický způsob účtování v položce i v hlavičce souhrnného dokladu. Účtování "
                             "by se mělo provádět buď jen z hlavičky nebo jen z položek."),
              "ZpusobUctovani");
    CheckZeroAmount(c, profile, "Castka");
}
