/*
 * Turns wages into one row per insurer and month and fills the form that belongs to the insurer.
 * PrepareZPPrehledForm reads the wages and InsurerMonths sums them; for a row of the window
 * FillZPPP gathers the firm's and the row's data into a TZPPrehled, which CreateZPPPTskp writes
 * out. The differences between the forms lie in the table of zpForms, which pairs each key with
 * the value it takes, so another form made of the same values needs an entry there and no new
 * code.
 */
#include "reports/providers/payroll/InsurerOverviewForm.h"

#include "reports/providers/ReportQuestions.h"
#include "reports/providers/payroll/PayrollFormQueries.h"

#include "data/LegalLookups.h"
#include "data/company/TBoFirma.h"
#include "office/tskp/TskpValueWriter.h"
#include "payroll/DataModM.h"
#include "payroll/PayrollLookups.h"
#include "payroll/calc/PayrollFormulas.h"
#include "payroll/calc/PayrollSums.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

#include <cmath>

namespace {

// A whole number, halves to the even neighbour.
int wholeEven(double value)
{
    // nearbyint follows the current rounding mode, by default to the nearest with ties to even:
    // 2.5 gives 2 and 3.5 gives 4. The value must fit into an int.
    return static_cast<int>(std::nearbyint(value));
}

// What a key of an insurer's form holds.
enum class TZPValue
{
    // PlatceLomeno joins the two payer numbers in one field and NazevSidlo the name and the seat;
    // Dne is the date handed in beside the TZPPrehled. A value added here needs its case in the
    // switch of CreateZPPPTskp too, or its keys would be left out of the text.
    Platce, PlatceLomeno, Platce2, Nazev, Sidlo, NazevSidlo, Telefon, Mesic, Rok, Zamestnanci, Zaklad, Pojistne, Dne
};

struct TZPKey
{
    const char *Key;
    TZPValue Value;
};

struct TZPForm
{
    const char *KodZP; // null: any other insurer
    const char *DefID;
    // A form lists only the keys it has: the telephone appears just in the one for 211, and the
    // one for 217 has no date.
    std::vector<TZPKey> Keys;
};

const std::vector<TZPForm> &zpForms()
{
    using V = TZPValue;
    // Built once, at the first call. The entry with the null code must stay last: CreateZPPPTskp
    // takes the first match and null matches any code, so an entry behind it would not be reached,
    // and without it an unlisted code would leave the search at forms.end().
    static const std::vector<TZPForm> forms = {
        {"201", "nj_03VoZPPrehlPlatPojist",
         {{"CisloPlatcePoj", V::Platce}, {"CisloPlatcePoj2", V::Platce2}, {"ZamteleNazev", V::Nazev}, {"ZamteleSidlo", V::Sidlo},
          {"PojMesic", V::Mesic}, {"PojRok", V::Rok}, {"PocetZamcu", V::Zamestnanci}, {"UhrnVymZakl", V::Zaklad},
          {"Pojistne", V::Pojistne}, {"Dne", V::Dne}}},
        {"205", "nj_04HZPPrehlPlatPojist",
         {{"CisloPlatcePoj", V::PlatceLomeno}, {"ZamteleNazev", V::Nazev}, {"ZamteleSidlo", V::Sidlo}, {"PojMesic", V::Mesic},
          {"PojRok", V::Rok}, {"PocetZamcu", V::Zamestnanci}, {"UhrnVymZakl", V::Zaklad}, {"Pojistne", V::Pojistne}, {"Dne", V::Dne}}},
        {"207", "nj_04OZPPrehlPlatPojist",
         {{"ICO", V::Platce}, {"Spc", V::Platce2}, {"ObchodJmeno", V::Nazev}, {"SidloZamtele", V::Sidlo}, {"HlasMes", V::Mesic},
          {"HlasRok", V::Rok}, {"PocetZam", V::Zamestnanci}, {"UhrnVymZak", V::Zaklad}, {"VysePoj", V::Pojistne}, {"Dne", V::Dne}}},
        {"209", "nj_04ZPSPrehlPlatPojist",
         {{"CisloPlatcePoj", V::Platce}, {"CisloPlatcePoj2", V::Platce2}, {"ZamteleNazev", V::Nazev}, {"ZamteleSidlo", V::Sidlo},
          {"PojMesic", V::Mesic}, {"PojRok", V::Rok}, {"PocetZamcu", V::Zamestnanci}, {"UhrnVymZakl", V::Zaklad},
          {"Pojistne", V::Pojistne}, {"Dne", V::Dne}}},
        {"211", "nj_04ZPMVCRPrehlPlatPojist",
         {{"ICO", V::Platce}, {"ICO1", V::Platce2}, {"NazevZamtele", V::Nazev}, {"SidloZamtele", V::Sidlo},
          {"TelefonZamtele", V::Telefon}, {"HlaseniZaMesic", V::Mesic}, {"HlaseniZaRok", V::Rok},
          {"PocetZamestnancu", V::Zamestnanci}, {"UhrnVymerZakl", V::Zaklad}, {"SoucetPojistneho", V::Pojistne}, {"Dne", V::Dne}}},
        {"213", "nj_05RBPPrehlPlatPojist",
         {{"CisPlatPoj", V::Platce}, {"CisPlatPoj2", V::Platce2}, {"NazevAdr", V::NazevSidlo}, {"Mes", V::Mesic}, {"Rok", V::Rok},
          {"PocetZamcu", V::Zamestnanci}, {"UhrnVymZakl", V::Zaklad}, {"Pojistne", V::Pojistne}, {"Dne", V::Dne}}},
        {"217", "nj_04ZPMAHlasPlatPoj",
         {{"ICO", V::Platce}, {"OrgJedn", V::Platce2}, {"NazevZamtele", V::Nazev}, {"SidloZamtele", V::Sidlo},
          {"HlaseniZaMes", V::Mesic}, {"HlaseniZaRok", V::Rok}, {"PocZamnychPoj", V::Zamestnanci},
          {"UhrnVymerZaklZamcu", V::Zaklad}, {"CelkovaCastkaPojZaZamce", V::Pojistne}}},
        {"222", "nj_04CNZPPrehlPlatPojist",
         {{"IC", V::Platce}, {"OrgJednotka", V::Platce2}, {"Nazev", V::Nazev}, {"Sidlo", V::Sidlo}, {"HlaseniMes", V::Mesic},
          {"HlaseniRok", V::Rok}, {"PocZam", V::Zamestnanci}, {"UhrnVymZak", V::Zaklad}, {"VysePojist", V::Pojistne}, {"Dne", V::Dne}}},
        {nullptr, "nj_05VZPPrehlPlatPojist",
         {{"CisloPlatcePoj", V::PlatceLomeno}, {"ZamteleNazev", V::Nazev}, {"ZamteleSidlo", V::Sidlo}, {"Mesic", V::Mesic},
          {"Rok", V::Rok}, {"PocetZamcu", V::Zamestnanci}, {"UhrnVymZakl", V::Zaklad}, {"Pojistne", V::Pojistne}, {"Dne", V::Dne}}},
    };
    return forms;
}

} // namespace

// The insurance is worked out from each wage's ZaklZP by the function passed in, so the rates stay
// the caller's concern and no stored insurance amount is read.
TTskpList InsurerMonths(TdmM &dm, const QList<TTskpRecord> &mzdy, const std::function<double(int, int, double)> &pojistne)
{
    struct TSum
    {
        int Rok, Mesic;
        QString Pojistovna, Nazev, KodZP;
        double Zaklad = 0, Pojistne = 0;
    };
    std::vector<TSum> sums;
    for (const TTskpRecord &m : mzdy) {
        const int rok = m.Int(QStringLiteral("Rok")), mesic = m.Int(QStringLiteral("Mesic"));
        const QString pojistovna = m.Text(QStringLiteral("Pojistovna"));
        // Rounded per wage, before the rate is applied and before summing: two bases of 1000.5
        // give 1000 + 1000 = 2000, where rounding their total would give 2001.
        const double zaklad = wholeEven(m.Number(QStringLiteral("ZaklZP")));
        auto it = std::find_if(sums.begin(), sums.end(), [&](const TSum &s) {
            return s.Rok == rok && s.Mesic == mesic && s.Pojistovna == pojistovna;
        });
        // Name and code are looked up only when a group is new. The iterator is taken from insert,
        // because a growing vector invalidates the old one.
        if (it == sums.end())
            it = sums.insert(sums.end(), TSum{rok, mesic, pojistovna, LookupPojistNazev(dm, pojistovna), LookupPojistKodZP(dm, pojistovna)});
        it->Zaklad += zaklad;
        it->Pojistne += pojistne(rok, mesic, zaklad);
    }
    // Stable, so that within a month the insurers keep the order in which the wages first named
    // them.
    std::stable_sort(sums.begin(), sums.end(), [](const TSum &a, const TSum &b) {
        return std::pair(a.Rok, a.Mesic) < std::pair(b.Rok, b.Mesic);
    });
    TTskpList list;
    list.Columns = {QStringLiteral("Rok"),   QStringLiteral("Mesic"),  QStringLiteral("Pojistovna"), QStringLiteral("Nazev"),
                    QStringLiteral("KodZP"), QStringLiteral("ZaklZP"), QStringLiteral("Pojistne")};
    for (const TSum &s : sums)
        list.Rows << TTskpRecord(list.Columns, {s.Rok, s.Mesic, s.Pojistovna, s.Nazev, s.KodZP, s.Zaklad, s.Pojistne});
    return list;
}

QString CreateZPPPTskp(const TZPPrehled &p, const QDate &dnes)
{
    const std::vector<TZPForm> &forms = zpForms();
    auto form = std::find_if(forms.begin(), forms.end(),
                             [&](const TZPForm &f) { return !f.KodZP || p.KodZP == QLatin1String(f.KodZP); });
    TTskpValues v;
    for (const TZPKey &k : form->Keys) {
        const QString key = QLatin1String(k.Key);
        switch (k.Value) {
        case TZPValue::Platce: v.AddTskpValue(key, p.CisloPlatce); break;
        case TZPValue::PlatceLomeno:
            // Without a second number the slash goes too: 111 and 02 give 111/02, while 111 alone
            // stays 111.
            v.AddTskpValue(key, p.CisloPlatce2.isEmpty() ? p.CisloPlatce : p.CisloPlatce + QLatin1Char('/') + p.CisloPlatce2);
            break;
        case TZPValue::Platce2: v.AddTskpValue(key, p.CisloPlatce2); break;
        case TZPValue::Nazev: v.AddTskpValue(key, p.Nazev); break;
        case TZPValue::Sidlo: v.AddTskpValue(key, p.Sidlo); break;
        case TZPValue::NazevSidlo: v.AddTskpValue(key, p.Nazev.trimmed() + QStringLiteral(", ") + p.Sidlo.trimmed()); break;
        case TZPValue::Telefon: v.AddTskpValue(key, p.Telefon); break;
        case TZPValue::Mesic: v.AddTskpInt(key, p.Mesic); break;
        case TZPValue::Rok: v.AddTskpInt(key, p.Rok); break;
        case TZPValue::Zamestnanci: v.AddTskpInt(key, p.Zamestnanci); break;
        case TZPValue::Zaklad: v.AddTskpInt(key, p.Zaklad); break;
        case TZPValue::Pojistne: v.AddTskpInt(key, p.Pojistne); break;
        case TZPValue::Dne: v.AddTskpDate(key, dnes); break;
        }
    }
    return TskpValueText(QLatin1String(form->DefID), v, std::nullopt);
}

QString FillZPPP(TdmM &dm, const TTskpRecord &row, const QDate &dnes)
{
    const TFirmaData &firma = dm.Company().Firma();
    const QString pojistovna = row.Text(QStringLiteral("Pojistovna"));
    TZPPrehled p;
    p.CisloPlatce = firma.ICO;
    p.CisloPlatce2 = LookupPojistOrgJednotka(dm, pojistovna);
    p.KodZP = row.Text(QStringLiteral("KodZP"));
    const QString osoba = QString(firma.Titul + QLatin1Char(' ') + firma.Jmeno + QLatin1Char(' ') + firma.Prijmeni).trimmed();
    // The firm's name and the person's both appear when both are filled, unlike PlatJmeno of the
    // tax certificate, which takes one of them; trimmed() drops the joining space when either is
    // empty.
    p.Nazev = QString(firma.Nazev + QLatin1Char(' ') + osoba).trimmed();
    p.Sidlo = firma.Ulice + QLatin1Char(' ') + firma.CisloPopisne + QStringLiteral(", ") + firma.PSC + QLatin1Char(' ') + firma.Misto;
    p.Telefon = firma.Telefon;
    p.Mesic = row.Int(QStringLiteral("Mesic"));
    p.Rok = row.Int(QStringLiteral("Rok"));
    // The row carries no number of employees, so it is fetched for the row's insurer and month.
    p.Zamestnanci = CountZPPracovnici(dm, pojistovna, p.Rok, p.Mesic);
    // The base is already a sum of whole numbers, so only its type changes here; a fraction in the
    // insurance is rounded at this point, once, on the month's total.
    p.Zaklad = wholeEven(row.Number(QStringLiteral("ZaklZP")));
    p.Pojistne = wholeEven(row.Number(QStringLiteral("Pojistne")));
    return CreateZPPPTskp(p, dnes);
}

// Returns false after showing the window as well as when the wages cannot be read; no report data
// is opened here.
bool PrepareZPPrehledForm(TrppInfo &info)
{
    TdmM &dm = PayrollFormModule();
    std::optional<TTskpList> wages = ReadPayrollFormList(
        info,
        Sql(QStringLiteral("SELECT * FROM ") + PayrollFormTable(info, QStringLiteral("MMZDY")) + QStringLiteral(" tM")),
        QStringLiteral("Rok, Mesic"));
    if (!wages)
        return false;
    TTskpWindowSetup setup;
    setup.Kind = TTskpListKind::InsurerList;
    // Both rates are fetched by the year and month of each wage, so a selection that spans a
    // change of rates has every month computed at its own.
    setup.Master = InsurerMonths(dm, wages->Rows, [](int rok, int mesic, double zaklad) {
        return CalcZPCelkem(zaklad, GetSazbaZPPrac(rok, mesic), GetSazbaZPPod(rok, mesic));
    });
    setup.Fill = [&dm](const TTskpRecord &row, const QList<TTskpRecord> &) { return FillZPPP(dm, row, QDate::currentDate()); };
    TReportQuestions::ShowTskpWindow(std::move(setup));
    return false;
}
