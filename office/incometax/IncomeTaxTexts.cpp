/*
 * Turns the gathered sources into the value texts of the return: a [FormHead] part with the form's
 * id, then [Values] with one "key=value" line per field. The personal returns start with the same
 * head and MakeDpfoCommonText and add their own block, while the corporate return writes its own
 * head and lines. Dp5Lines adds the statement rows to the double-entry and corporate texts. The
 * results depend on the arguments alone, today's date being one of them.
 */
#include "office/incometax/IncomeTaxTexts.h"

#include "lib/util/QGGenUtils.h"
#include "lib/util/Rounding.h"

#include <QLocale>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
const QString kDpfoHead = QStringLiteral("[FormHead]\r\nDefID=dz_05DPFO5405_12\r\n[Values]\r\n");

// Lines of key and value, each ended by CR LF.
class TLines
{
public:
    // Returns itself so that calls can be chained. An empty value still gives a line, "key=".
    TLines &operator()(const char *key, const QString &value)
    {
        m_text += QLatin1String(key) + QLatin1Char('=') + value + kCrLf;
        return *this;
    }
    // Adds a line without "=", such as a section head; an empty string gives a blank line.
    TLines &raw(const QString &line)
    {
        m_text += line + kCrLf;
        return *this;
    }
    const QString &text() const { return m_text; }

private:
    QString m_text;
};

// Rounds to a whole number first, so 1234.6 is written as "1235".
QString whole(double value)
{
    return TaxNumberText(static_cast<double>(RoundEx(0, value)));
}

} // namespace

int ProcessedYear(const QDate &today)
{
    // 30 June 2024 gives 2023, 1 July 2024 gives 2024.
    return today.month() <= 6 ? today.year() - 1 : today.year();
}

QString JoinComma(const QString &a, const QString &b)
{
    if (!a.isEmpty() && !b.isEmpty())
        return QStringLiteral("%1, %2").arg(a, b);
    return a.isEmpty() ? b : a;
}

QString TaxDateText(const QDate &date)
{
    // 5 March 2024 becomes "5.3.2024", without leading zeros.
    return date.isValid() ? date.toString(QStringLiteral("d.M.yyyy")) : QString();
}

QString TaxNumberText(double value)
{
    QLocale czech(QLocale::Czech, QLocale::CzechRepublic);
    czech.setNumberOptions(QLocale::OmitGroupSeparator);
    // Fifteen significant digits hide the binary noise of a double: 0.1 + 0.2 comes out as "0,3".
    // 1234567.5 gives "1234567,5". From 10^15 upwards the 'g' format switches to an exponent.
    return czech.toString(value, 'g', 15);
}

// Gives the lines both personal returns share, without the head, which the callers put in front.
// Missing texts are written as empty values; just the start date and the bookkeeping flag are left
// out when they don't apply.
QString MakeDpfoCommonText(const TIncomeTaxSources &s, int year, const QDate &today)
{
    TLines l;
    for (const char *key : {"ckRadne", "fckR5ne", "fckR5bne", "fckR30ne", "fckR46"})
        l(key, QStringLiteral("TRUE"));
    // The tax year is the year processed: the form of another year would be filed for the wrong one.
    l("ZdOb", QString::number(year));
    l("FU", s.TskpFU)("R1", s.DIC)("R2", s.RodneCislo);
    l("fckR5", s.DKEvCislo.isEmpty() ? QStringLiteral("FALSE") : QStringLiteral("TRUE"));
    l("R6", s.Prijmeni)("R8", s.Jmeno)("R7", s.RodnePrijmeni)("R9", s.Titul)("R10", s.StatniPrislusnost);
    l("R12", s.Misto)("R13", s.Ulice)("R14", s.CisloPopisne)("R15", s.PSC);
    l("R16", JoinComma(s.Telefon, s.Mobil))("R17", JoinComma(s.Fax, s.Email))("R18", s.Stat);
    // The start date belongs on the return of the year the business began: for 2023, a start on
    // 1.4.2023 is written and one in 2022 is not.
    if (s.DatumZahajeni.isValid() && s.DatumZahajeni.year() == year)
        l("P1CDatumZahajeni", TaxDateText(s.DatumZahajeni));
    // The keys are shifted against the fields here: key OKEC1 takes OKEC and key OKEC2 takes
    // OKEC1. The corporate return uses the keys OKEC and OKEC1 instead.
    l("OKEC1", s.OKEC)("OKEC2", s.OKEC1)("P1BCinnost1", s.PredmetPodnikaniHlavni)("P1BCinnost2", s.PredmetPodnikaniDalsi);
    l("ProhlDne", TaxDateText(today))("ProhlV", s.Misto);
    // The outer trim removes the joining space when one of the two names is missing.
    l("ZastPrijm", QString(s.DKPrijmeni.trimmed() + QLatin1Char(' ') + s.DKJmeno.trimmed()).trimmed());
    l("ZastTitul", s.DKTitul)("ZastObec", s.DKObec)("ZastUlice", s.DKUlice)("ZastCisloDomu", s.DKCisloPop);
    l("ZastPSC", s.DKPSC)("ZastTlf", s.DKTelefon);
    l("PreplNazevBanky", s.NazevBanky)("PreplBU", s.BaUcet)("PreplKodBanky", s.KodBanky)("PreplSpecSymb", s.SpecSym);
    // Type "C" gets no flag here; MakeDpfoJuText writes fckJU itself once it has sums.
    if (s.TypOrganizace == u"P")
        l("fckPU", QStringLiteral("TRUE"));
    else if (s.TypOrganizace == u"J")
        l("fckJU", QStringLiteral("TRUE"));
    return l.text();
}

// The corporate return takes both rows, the personal one R10 alone. The amounts are not rounded,
// so 1234.5 gives "R104=1234,5".
QString Dp5Lines(const std::optional<TDp5Values> &values, bool corporate)
{
    if (!values)
        return {};
    TLines l;
    if (corporate)
        l("UcetniOdpisy", TaxNumberText(values->R0))("fes2t1r10c2", TaxNumberText(values->R10));
    else
        l("R104", TaxNumberText(values->R10));
    return l.text();
}

QString MakeDpfoPuText(const TIncomeTaxSources &s, int year, const QDate &today, const std::optional<TDp5Values> &dp5)
{
    TLines l;
    l.raw(QString())("fckP1", QStringLiteral("TRUE"))("fckPU", QStringLiteral("TRUE"));
    return kDpfoHead + MakeDpfoCommonText(s, year, today) + l.text() + Dp5Lines(dp5, false);
}

QString MakeDpfoJuText(const TIncomeTaxSources &s, int year, const QDate &today,
                       const std::optional<TCashJournalSums> &sums)
{
    QString text = kDpfoHead + MakeDpfoCommonText(s, year, today);
    // Without sums the text ends after the common part and carries no cash-journal figures.
    if (!sums)
        return text;
    // An unknown value leaves the key empty, so it can be told from a real zero, written as "0".
    const auto number = [](const std::optional<double> &v) { return v ? TaxNumberText(*v) : QString(); };
    TLines l;
    l("fckP1", QStringLiteral("TRUE"))("fckJU", QStringLiteral("TRUE"));
    l("P1B2DR1C1", number(sums->AssetsAtStart))("P1B2DR1C2", number(sums->AssetsAtEnd));
    // The test rounds just as the output does: 0.3 counts as nothing and leaves the line out, so
    // "R31=0" is not written.
    if (RoundEx(0, sums->S07Z) != 0)
        l("R31", whole(sums->S07Z));
    l("R101", whole(sums->S07P))("R102", whole(sums->S08P))("R38", whole(sums->S07K));
    // One non-zero sum is enough to tick the part and write both rows: S07N = 5000 with S08N = 0
    // gives R201=5000 and R202=0.
    if (RoundEx(0, sums->S07N) != 0 || RoundEx(0, sums->S08N) != 0)
        l("fckP2", QStringLiteral("TRUE"))("fckP2B1", QStringLiteral("TRUE"))("R201", whole(sums->S07N))(
            "R202", whole(sums->S08N));
    // fckP2 is set here too because this part can occur without the one above; with both present
    // the same line stands twice.
    if (RoundEx(0, sums->S07O) != 0 || RoundEx(0, sums->S08O) != 0)
        l("fckP2", QStringLiteral("TRUE"))("fckP2B2", QStringLiteral("TRUE"))("P2B2R1C2", whole(sums->S07O))(
            "P2B2R1C3", whole(sums->S08O));
    if (RoundEx(0, sums->S14) != 0)
        l.raw(QString())("P1B2DR9", whole(sums->S14));
    return text + l.text();
}

QString MakeDppoText(const TIncomeTaxSources &s, int year, const QDate &today, const std::optional<TDp5Values> &dp5)
{
    // The same test as for fckR5 in the personal return; it decides below whether the adviser or
    // the company's representative is named.
    const bool adviser = !s.DKEvCislo.isEmpty();
    TLines l;
    l.raw(QStringLiteral("[FormHead]"))("DefID", QStringLiteral("dz_05DPPO5404a_15")).raw(QStringLiteral("[Values]"));
    l("ckRadne", QStringLiteral("TRUE"))("cisFU", s.KodFU);
    l("fes1FinUrad", s.TskpFU)("fes1DIC", s.DIC)("fes1KodTypu", QStringLiteral("1A"))("feszo", QStringLiteral("a"));
    // The period is the whole calendar year, for 2023 from 1.1.2023 to 31.12.2023.
    l("fes1RokOd", TaxDateText(QDate(year, 1, 1)))("fes1RokDo", TaxDateText(QDate(year, 12, 31)));
    l("fes1PocetZvlPril", QStringLiteral("0"))("fes1PocetPrilohII", QStringLiteral("1"));
    // The space is added only together with the supplement, so a name without one has no trailing
    // blank.
    l("fes1k04", s.DodatekObJmena.isEmpty() ? s.ObchJmeno : s.ObchJmeno + QLatin1Char(' ') + s.DodatekObJmena);
    l("fes1k05", s.ICO)("fes1k06a", s.Misto)("fes1k06b", s.PSC)("fes1k06d", s.Telefon)("fes1k06c", s.Ulice);
    l("poCPop", s.CisloPopisne)("fes1k06e", s.Fax)("fes1k06f", s.Stat)("fes1k06g", s.Stat);
    l("fes1k07", s.BaUcet)("baKod", s.KodBanky);
    l("fes1k13", s.PredmetPodnikaniHlavni)("OKEC", s.OKEC)("fes1k13a", s.PredmetPodnikaniDalsi)("OKEC1", s.OKEC1);
    l("FChks1k08", adviser ? QStringLiteral("TRUE") : QStringLiteral("FALSE"));
    l("fes8kOsvedceni", s.DKEvCislo);
    l("fes8kSidlo", FormatAddress(s.DKUlice, s.DKCisloPop, QString(), s.DKPSC, s.DKObec, QString(), QString(), false));
    l("fes8kSestavil", s.DKPrijmeni)("fes8kTelefon", s.Telefon)("fes8kDatum", TaxDateText(today));
    l("fes7t4r280c2", TaxNumberText(s.DPPOSazba1))("fes7t7r332c2", TaxNumberText(s.DPPOSazba2));
    l("fes8kJmeno", adviser ? s.DKJmeno : s.ZastupceJmeno)("fes8kPrijmeni", adviser ? s.DKPrijmeni : s.ZastupcePrijmeni);
    l("fes8kPostaveni", adviser ? QStringLiteral("Daňový poradce") : s.ZastupcePostaveni);
    return l.text() + Dp5Lines(dp5, true);
}
