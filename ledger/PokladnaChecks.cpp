#include "ledger/PokladnaChecks.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DocumentTable.h"
#include "ledger/DoklRady.h"
#include "ledger/RecordChecks.h"

#include "data/LegalLookups.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"
#include "platform/ui/Hourglass.h"

#include <cmath>

namespace {

// One pass of a check over the voucher: which rows run for the field asked about, and the lookups.
class TCheck
{
public:
    TCheck(TdmC &dm, TDataSet &t, TCheckList &list, TField *field, bool full)
        : m_dm(dm)
        , m_t(t)
        , m_list(list)
        , m_field(field)
        , m_full(full)
    {}

    TField *f(const char *name) const { return m_t.FieldByName(QString::fromLatin1(name)); }
    // A field of the voucher an item belongs to.
    TField *h(const char *name) const { return m_dm.taPokladna->FieldByName(QString::fromLatin1(name)); }
    const TDataSet &dataSet() const { return m_t; }
    QString s(const char *name) const { return f(name)->AsString(); }
    double n(const char *name) const { return f(name)->AsFloat(); }
    bool hasDatumDph() const { return !f("DatumDPH")->IsNull() && f("DatumDPH")->AsDateTime().date().isValid(); }
    QDate datumDph() const { return hasDatumDph() ? f("DatumDPH")->AsDateTime().date() : QDate(); }

    bool record() const { return m_field == nullptr; }
    bool forField(const char *name) const { return record() || m_field == f(name); }
    bool full() const { return m_full; }

    QVariant lookup(const QString &sql, const QVariantList &params) const
    {
        return m_dm.dbS()->SelectValue(sql, params);
    }
    QVariant kind(const char *column) const
    {
        return lookup(QStringLiteral("SELECT %1 FROM LDRUHY WHERE Druh = ?").arg(QString::fromLatin1(column)),
                      {s("Druh")});
    }
    bool kindExists() const
    {
        return lookup(QStringLiteral("SELECT COUNT(*) FROM LDRUHY WHERE Druh = ?"), {s("Druh")}).toInt() > 0;
    }

    void add(const QString &text, const char *on)
    {
        m_list << TCheckEntry{text, f(on)};
        ++m_added;
    }
    int &count() { return m_added; }
    TCheckList &list() { return m_list; }
    TdmC &dm() { return m_dm; }
    bool added() const { return m_added > 0; }

private:
    TdmC &m_dm;
    TDataSet &m_t;
    TCheckList &m_list;
    TField *m_field;
    bool m_full;
    int m_added = 0;
};

const QString kRequired = QStringLiteral("Nezadaná hodnota údaje %1. Údaj musí obsahovat nějakou hodnotu, zadejte ji.");

bool isDigitsOnly(const QString &text)
{
    return std::all_of(text.begin(), text.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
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
        c.add(
            QStringLiteral("Použitý syntetický účet %1 bez analytiky. U účtů, které mají v účtovém rozvrhu analytické "
                           "účty, použijte analytický účet.")
                .arg(ucet),
            name);
}

void postingRight(TCheck &c)
{
    const TDataSet &t = c.dataSet();
    const bool changing = t.State() == dsEdit || t.State() == dsInsert || t.State() == dsSetKey;
    if (changing && !CurrentUser().HasRight(1010, 260) && c.s("ZpusobUctovani") == u"A")
        c.add(QStringLiteral("Nemáte právo automaticky zaúčtovat do deníku. Změňte způsob účtování nebo upravte "
                             "uživatelská práva."),
              "ZpusobUctovani");
}

void druhExists(TCheck &c)
{
    if (c.forField("Druh") && !c.s("Druh").isEmpty() && !c.kindExists())
        c.add(
            QStringLiteral("Chybný druh účtování %1. Opravte druh nebo jej doplňte do seznamu druhů.").arg(c.s("Druh")),
            "Druh");
}

void accountsOfMode(TCheck &c)
{
    if (c.record() && c.s("ZpusobUctovani") == u"A") {
        CheckRequiredField(*c.f("UcetMD"), c.list(), c.count(), false);
        CheckRequiredField(*c.f("UcetD"), c.list(), c.count(), false);
    }
    checkUcet(c, "UcetMD");
    checkUcet(c, "UcetD");
}

void sloupecOfKind(TCheck &c)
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
void dokladRada(TCheck &c)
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

void errorsOfFullCheck(TCheck &c, bool formOpen)
{
    if (c.record()) {
        for (const char *name : {"KdyVystaveno", "KdyUcPripad", "Druh"})
            CheckRequiredField(*c.f(name), c.list(), c.count(), false);
        CheckDokladMatchesKey(*c.f("Doklad"), *c.f("DoklRada"), *c.f("DoklCislo"), c.list(), c.count());
        postingRight(c);
        if (c.s("Doklad").isEmpty())
            c.add(QStringLiteral("Nezadané označení dokladu. Zadejte jej, nebo vyberte ze seznamu dokladových řad. Pro "
                                 "nové záznamy vyberte dokladovou řadu v obsahu, doklad se bude plnit automaticky."),
                  "Doklad");
    }
    if (formOpen)
        dokladRada(c);
    if (c.forField("VarSym") && !isDigitsOnly(c.s("VarSym")))
        c.add(QStringLiteral("Chybný nenumerický znak. Zadejte pouze číslice (0..9)."), "VarSym");
    druhExists(c);
    const QString mode = c.s("ZpusobUctovani");
    if (c.forField("ZpusobUctovani") && (mode.isEmpty() || !QStringLiteral("ANPS?").contains(mode)))
        c.add(QStringLiteral("Chybný způsob účtování %1 (seznam možných hodnot zobrazíte klávesou F12).").arg(mode),
              "ZpusobUctovani");
    const QString smer = c.s("SmerPlatby");
    if (c.forField("SmerPlatby")) {
        if (smer != u"P" && smer != u"V")
            c.add(QStringLiteral("Chybný směr platby %1 (seznam možných hodnot zobrazíte klávesou F12).").arg(smer),
                  "SmerPlatby");
        if (!c.s("Druh").isEmpty() && c.s("TypDokladuS") != u"D" && c.kind("SmerPlatby").toString() != smer)
            c.add(QStringLiteral("Směr platby neodpovídá zadanému druhu. Opravte směr platby nebo zkontrolujte směr "
                                 "platby v seznamu druhů."),
                  "SmerPlatby");
    }
    if (CurrentFirma()->IsPU())
        accountsOfMode(c);
    else
        sloupecOfKind(c);
}

void errorsOfSloupec(TCheck &c)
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

void errorsOfVat(TCheck &c, const QString &smer, const QString &typDokladuS)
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

void ratesInForce(TCheck &c)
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

// The VAT against its base at either rate, and the VAT amounts the VAT type allows.
void vatAgainstBases(TCheck &c, bool platba)
{
    const bool zpracovat = c.f("ZpracovatDPH")->AsBoolean();
    const TFirmaDph firma = FirmaDphOf(c.dm().dmL());
    if (zpracovat && IsDPHMismatch(firma, true, platba, c.datumDph(), c.n("ZaklDPHz"), c.n("DPHz"), c.n("ESazbaDPHz"),
                                   c.n("ESazbaDPHs")))
        c.add(DphMismatchText(FormatPercent(c.n("ESazbaDPHz"))), "DPHz");
    if (zpracovat && IsDPHMismatch(firma, false, platba, c.datumDph(), c.n("ZaklDPHs"), c.n("DPHs"), c.n("ESazbaDPHz"),
                                   c.n("ESazbaDPHs")))
        c.add(DphMismatchText(FormatPercent(c.n("ESazbaDPHs"))), "DPHs");
    QString text;
    const auto value = [&](const char *name) { return c.f(name)->IsNull() ? QVariant() : QVariant(c.n(name)); };
    if (c.hasDatumDph() &&
        CheckDPHFieldsByTypDPH(c.dm().dmL(), c.s("TypDPH"),
                               {value("ZaklDPHz"), value("DPHz"), value("ZaklDPHs"), value("DPHs"), value("BezDane")},
                               c.datumDph(), text))
        c.add(QStringLiteral("Vyplnění údajů DPH neodpovídá zadanému typu DPH. U typu %1 se nezadává %2. Vyplňte jen "
                             "údaje, které mají uveden řádek přiznání v seznamu typů DPH.")
                  .arg(c.s("TypDPH"), text),
              "TypDPH");
}

void totalBelowVat(TCheck &c, const char *amount)
{
    if (c.hasDatumDph() && std::fabs(c.n(amount)) < std::fabs(c.n("DPHz")) + std::fabs(c.n("DPHs")))
        c.add(QStringLiteral("Celková částka je menší než DPH. Zkontrolujte."), amount);
}

// The amount against the sum of its bases, VAT and the part without VAT; a foreign VAT type is not judged.
bool celkemMismatch(TCheck &c, double amount)
{
    if (!c.hasDatumDph() || (c.n("ZaklDPHz") == 0 && c.n("ZaklDPHs") == 0))
        return false;
    if (c.lookup(QStringLiteral("SELECT COALESCE(Zahranicni, 0) FROM LSDPH WHERE TypDPH = ?"), {c.s("TypDPH")})
            .toInt() != 0)
        return false;
    const double celkem = c.n("ZaklDPHz") + c.n("DPHz") + c.n("ZaklDPHs") + c.n("DPHs") + c.n("BezDane");
    return IsCelkemMismatch(std::fabs(celkem), std::fabs(amount));
}

const QString kCelkemMismatch = QStringLiteral("Celková částka neodpovídá součtu základů daně, DPH a nezdanitelného "
                                               "plnění. Zkontrolujte zda chcete záznam takto ponechat.");

} // namespace

bool CheckPokladnaErrors(TdmC &dm, TCheckList &list, TField *field, bool full, bool formOpen)
{
    if (!IsFirmaOpen())
        return false;
    TCheck c(dm, *dm.taPokladna, list, field, full);
    if (c.full())
        errorsOfFullCheck(c, formOpen);
    if (c.full())
        errorsOfSloupec(c);
    errorsOfVat(c, c.s("SmerPlatby"), c.s("TypDokladuS"));
    return c.added();
}

bool CheckPokladnaWarnings(TdmC &dm, TCheckList &list, TField *field, bool full)
{
    if (!IsFirmaOpen())
        return false;
    TCheck c(dm, *dm.taPokladna, list, field, full);
    const QString dokladS = c.s("DokladS");
    const QString typPZ =
        dokladS.isEmpty()
            ? QString()
            : c.lookup(QStringLiteral("SELECT TypDokladu FROM CPZ WHERE DokladS = ?"), {dokladS}).toString();
    const bool zpracovat = c.f("ZpracovatDPH")->AsBoolean();
    if (c.record()) {
        ratesInForce(c);
        QString msg;
        if (!(!dokladS.isEmpty() && (typPZ == u"P" || typPZ == u"Z")) &&
            CheckDruhDPH(dm.dmL(), c.s("Druh"), zpracovat, msg, c.datumDph()))
            c.add(msg, "DatumDPH");
        vatAgainstBases(c, c.s("SmerPlatby") == u"V");
        if (!dokladS.isEmpty() && zpracovat && typPZ != u"P" && typPZ != u"Z")
            c.add(
                QStringLiteral("Nastaven příznak \"Zahrnout do zpracování DPH\" u úhrady pohledávky nebo závazku. "
                               "Zkontrolujte, zda není příznak zpracování DPH nastaven v uhrazovaném dokladu v záznamu "
                               "pohledávek a závazků nebo vystavených či přijatých faktur."),
                "ZpracovatDPH");
        if (dokladS.isEmpty() && !c.f("SlozenyDokl")->AsBoolean() && c.hasDatumDph() != zpracovat)
            c.add(QStringLiteral("Příznak \"Zahrnout do zpracování DPH\" neodpovídá nastavení data DPH. U zdanitelných "
                                 "plnění příznak nastavte, u záznamů bez DPH zrušte."),
                  "ZpracovatDPH");
        totalBelowVat(c, "CastkaVlastni");
    }
    if (!c.full())
        return c.added();
    const bool euPayout = zpracovat && c.s("SmerPlatby") == u"V" && c.f("Filler2")->AsBoolean();
    if (c.forField("Castka") && !euPayout && celkemMismatch(c, c.n("Castka")))
        c.add(kCelkemMismatch, "CastkaVlastni");
    const QString mena =
        c.lookup(QStringLiteral("SELECT Mena FROM LDOKLADY WHERE Rada = ?"), {c.s("DoklRada")}).toString();
    const QString own = c.lookup(QStringLiteral("SELECT Mena FROM LFIRMA"), {}).toString();
    if (!mena.isEmpty() && mena != own && c.n("Castka") == 0)
        c.add(QStringLiteral("Nezadaná částka v cizí měně. U dokladové řady s cizí měnou zadejte částku v cizí měně (v "
                             "záložce Měna)."),
              "Castka");
    return c.added();
}

// --- items of a summary voucher: their VAT is judged against the voucher's direction and paid type

bool CheckPokladnaSDErrors(TdmC &dm, TCheckList &list, TField *field, bool full)
{
    if (!IsFirmaOpen())
        return false;
    TCheck c(dm, *dm.taPokladnaSD, list, field, full);
    errorsOfVat(c, c.h("SmerPlatby")->AsString(), c.h("TypDokladuS")->AsString());
    if (!c.full())
        return c.added();
    const QString mode = c.s("ZpusobUctovani");
    if (c.record() && mode == u"A")
        CheckRequiredField(*c.f("KdyUcPripad"), c.list(), c.count(), false);
    if (c.record())
        postingRight(c);
    druhExists(c);
    if (CurrentFirma()->IsPU()) {
        accountsOfMode(c);
    } else {
        sloupecOfKind(c);
        if (c.forField("Sloupec"))
            errorsOfSloupec(c);
    }
    if (c.forField("ZpusobUctovani") && !mode.isEmpty() && !QStringLiteral("ANPS?").contains(mode))
        c.add(QStringLiteral("Chybný způsob účtování %1 (seznam možných hodnot zobrazíte klávesou F12).").arg(mode),
              "ZpusobUctovani");
    return c.added();
}

bool CheckPokladnaSDWarnings(TdmC &dm, TCheckList &list, TField *field, bool full)
{
    if (!IsFirmaOpen())
        return false;
    TCheck c(dm, *dm.taPokladnaSD, list, field, full);
    if (c.record()) {
        ratesInForce(c);
        QString msg;
        if (CheckDruhDPH(dm.dmL(), c.h("Druh")->AsString(), c.f("ZpracovatDPH")->AsBoolean(), msg, c.datumDph()))
            c.add(msg, "DatumDPH");
        vatAgainstBases(c, c.h("SmerPlatby")->AsString() == u"V");
        totalBelowVat(c, "Castka");
    }
    if (!c.full())
        return c.added();
    if (c.forField("Castka") && celkemMismatch(c, c.n("Castka")))
        c.add(kCelkemMismatch, "Castka");
    if (c.forField("ZpusobUctovani") && c.s("ZpusobUctovani") == u"A" && c.h("ZpusobUctovani")->AsString() == u"A")
        c.add(QStringLiteral("Nastaven automatický způsob účtování v položce i v hlavičce souhrnného dokladu. Účtování "
                             "by se mělo provádět buď jen z hlavičky nebo jen z položek."),
              "ZpusobUctovani");
    const TDataSet &t = c.dataSet();
    const bool changing = t.State() == dsEdit || t.State() == dsInsert || t.State() == dsSetKey;
    if (c.record() && changing && c.n("Castka") == 0)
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
