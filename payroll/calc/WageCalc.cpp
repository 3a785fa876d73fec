#include "payroll/calc/WageCalc.h"

#include "lib/util/DateRoutines.h"
#include "lib/util/QGGenUtils.h"
#include "payroll/calc/PayrollTexts.h"

#include <algorithm>

namespace {

const QString kMarkNesoulad = QStringLiteral("!");
const QString kMarkRucne = QStringLiteral("R");

// One overwritable field: the stored value follows the proposal, the last proposal becomes this one.
template <typename T>
void keepProposal(bool edited, T &stored, T &last, T &proposalOut, const T &proposal)
{
    stored = FollowProposal(edited, stored, last, proposal);
    last = proposal;
    proposalOut = proposal;
}

// The markers of one insurance: "R" for a category that has it by hand, else "!" where a field differs.
void markInsurance(const QString &code, double base, double baseProposal, double premium, double premiumProposal,
                   QString &group, QString &baseMark, QString &premiumMark)
{
    if (code == kMarkRucne) {
        group = kMarkRucne;
        premiumMark = kMarkRucne;
        return;
    }
    if (base != baseProposal || premium != premiumProposal) {
        group = kMarkNesoulad;
        if (base != baseProposal)
            baseMark = kMarkNesoulad;
        if (premium != premiumProposal)
            premiumMark = kMarkNesoulad;
    }
}

} // namespace

TMzdaVypocet VypocetMzdy(const TMzdaVstup &m, const TMzdaCiselniky &c, const TMzdyZakon &zakon, bool edited,
                         TMzdaNavrhy &last)
{
    TMzdaVypocet r;
    TMzdaNavrhy &s = r.Ulozene;
    TMzdaNavrhy &p = r.Navrhy;
    s = m.Ulozene;

    // Hours and the time wage.
    r.CaMesicniPrumer = CalcMesicniPrumer(m.HodVMes, m.MesTarif);
    keepProposal(edited, s.OdpracovaneD, last.OdpracovaneD, p.OdpracovaneD,
         CalcOdpracovaneD(m.DnyVMes, m.FillDbl3, m.NeodprPracDny));
    keepProposal(edited, s.OdpracovaneH, last.OdpracovaneH, p.OdpracovaneH, CalcOdpracovaneH(s.OdpracovaneD, c.DenniUvazek));
    keepProposal(edited, s.HodinovaMzdaH, last.HodinovaMzdaH, p.HodinovaMzdaH,
         CalcHodinovaMzdaH(s.MesicniMzdaH, s.OdpracovaneH, m.MesTarif, m.HodTarif));
    keepProposal(edited, s.MesicniMzdaH, last.MesicniMzdaH, p.MesicniMzdaH,
         CalcMesicniMzdaH(s.HodinovaMzdaH, s.OdpracovaneH, m.MesTarif, m.HodTarif));
    r.CaHodMzda = CalcHodinovaMzda(m.HodTarif, s.HodinovaMzdaH);
    r.CaMesMzda = CalcMesicniMzda(m.HodVMes, m.MesTarif, s.MesicniMzdaH);
    r.CaUkolMzda = RoundUkolovaMzda(m.UkolovaMzda);
    r.CaCelMzdaHMU = CalcCelMzdaHMU(r.CaHodMzda, r.CaMesMzda, r.CaUkolMzda);
    const double hruba = CalcHrubaMzda(m.Priplatky, r.CaCelMzdaHMU, m.Nahrady, m.Slozky, m.ZdanitPrijem);
    r.CaHrubaMzda = hruba;

    // A wage without its month stops here; so does one whose month the legal figures do not cover, or
    // whose unpaid leave has no calendar month to be measured by: a plausible net pay without its tax
    // would be worse than none.
    bool compute = m.Rok != 0 && m.Mesic != 0;
    if (compute) {
        r.ChybiParametry = MissingPayrollLegalColumns(zakon, m.Rok, m.Mesic);
        if (m.NVDny > 0 && c.KalDny <= 0)
            r.ChybiParametry << QStringLiteral("KalDny plánovacího kalendáře");
        if (!r.ChybiParametry.isEmpty()) {
            compute = false;
            r.CaNesouladZaklZPZP = kMarkerChybiZakon;
            r.CaNesouladZaklSPSP = kMarkerChybiZakon;
            r.CaNesouladDanTyp = kMarkerChybiZakon;
        }
    }

    if (compute) {
        const TParRok &par = zakon.Mesic;
        const double zpZa = par.Value(QStringLiteral("ZDRPojistneP"));
        const double zpPo = par.Value(QStringLiteral("ZDRPodnikatel"));
        r.CaZPSazbaZa = zpZa;
        r.CaZPSazbaPo = zpPo;
        r.CaZPSazba = zpZa + zpPo;
        r.CaSPSazbaZa = par.Value(QStringLiteral("SOCPojistneP"));
        r.CaSPSazbaPo = par.Value(QStringLiteral("SOCPodnikatel"));
        r.CaNvZaklPr = CalcNVZakladDny(c.KalDny, m.NVDny, par.Value(QStringLiteral("ZDRMinZaklad")));

        // Insurance.
        keepProposal(edited, s.ZaklZP, last.ZaklZP, p.ZaklZP,
             CalcZaklZP(c.Kategorie, GetDaysInMonth(m.Rok, m.Mesic), hruba, m.ZdanitPrijem, m.NVDny, m.VylouceneDoby,
                        m.NeprKalDny, par));
        keepProposal(edited, s.NVZa, last.NVZa, p.NVZa,
             CalcNVZa(c.Kategorie, hruba, m.ZdanitPrijem, s.ZaklZP, m.NVOdvZa, r.CaNvZaklPr));
        keepProposal(edited, s.ZPZa, last.ZPZa, p.ZPZa, CalcZPZamestnanec(s.ZaklZP, s.NVZa, zpZa, zpPo));
        keepProposal(edited, s.ZaklSP, last.ZaklSP, p.ZaklSP, CalcZaklSP(c.Kategorie, hruba, m.ZdanitPrijem, par));
        keepProposal(edited, s.SPZa, last.SPZa, p.SPZa, CalcSPZamestnanec(s.ZaklSP, r.CaSPSazbaZa));

        // Tax.
        r.CaZakladDane = CalcZakladDane(hruba, s.ZPZa, s.SPZa, 0, m.ZaklDanZv);
        keepProposal(edited, s.TypDan, last.TypDan, p.TypDan,
             CalcNavrhTypDan(m.Prohlaseni, zakon.Leden.Value(QStringLiteral("SrazkovaDan")), hruba));
        r.CaZaklDanSn = CalcZaklDanSn(r.CaZakladDane, m.NezdCastky);
        r.CaZakladRound = RoundZakladDane(s.TypDan, r.CaZaklDanSn);
        const double danPred =
            CalcMesicniDan(s.TypDan, m.Prohlaseni.value_or(false), hruba, r.CaZakladRound, par, zakon.Pasma);
        TSlevyVstup slevy;
        slevy.Rok = m.Rok;
        slevy.DnyVMes = m.DnyVMes;
        slevy.HodVMes = m.HodVMes;
        slevy.OdpracovaneH = s.OdpracovaneH;
        slevy.DanZvyh = m.DanZvyh;
        slevy.DanSleva = m.DanSleva;
        slevy.Hruba = hruba;
        slevy.Dan = danPred;
        slevy.KraceniMinMzdy = m.FillInt1;
        const TSlevyABonus sb = CalcSlevyABonus(slevy, zakon);
        r.CaDanSlevaDeti = sb.SlevaDeti;
        r.CaDanBonus = sb.Bonus;
        keepProposal(edited, s.Dan, last.Dan, p.Dan, CalcDanPoSlevach(danPred, sb.Bonus, sb.SlevaDeti, sb.Sleva));

        // Net pay and payout.
        r.CaCistaMzda = CalcCistaMzda(hruba, s.ZPZa, s.SPZa, s.Dan, m.RocniVyuct);
        r.CaSrazkyCel = CalcSrazkyCelkem(m.Srazky, m.Zaloha);
        const TDobirka d = CalcDobirka(r.CaCistaMzda, m.Srazky, m.Zaloha, m.Neodpr, m.Davky, m.NaUcet);
        r.CaDobirka = d.Dobirka;
        r.CaDluh = d.Dluh;
        r.CaVyplata = CalcVyplata(r.CaCistaMzda, m.Srazky, m.Neodpr, m.Davky);
        r.CaVHotovosti = CalcDobirkaVHotovosti(r.CaDobirka, m.NaUcet);

        // Markers.
        if (s.NVZa != p.NVZa)
            r.CaNesouladNVZa = kMarkNesoulad;
        markInsurance(c.Kategorie.ZdrPoj, s.ZaklZP, p.ZaklZP, s.ZPZa, p.ZPZa, r.CaNesouladZaklZPZP,
                      r.CaNesouladZaklZP, r.CaNesouladZP);
        markInsurance(c.Kategorie.SocPoj, s.ZaklSP, p.ZaklSP, s.SPZa, p.SPZa, r.CaNesouladZaklSPSP,
                      r.CaNesouladZaklSP, r.CaNesouladSP);
        if (s.Dan != p.Dan || s.TypDan != p.TypDan) {
            r.CaNesouladDanTyp = kMarkNesoulad;
            if (s.Dan != p.Dan)
                r.CaNesouladDan = kMarkNesoulad;
            if (s.TypDan != p.TypDan)
                r.CaNesouladTypDane = kMarkNesoulad;
        }
    }

    r.CaNazevDane = GetTypDanNazev(s.TypDan);
    r.CaJmeno = FormatPersonName(m.Titul, m.KrestniJmeno, m.Prijmeni, QString(), QString());
    r.CaNazevPojist = c.NazevPojist;
    r.CaNazevMesice = c.NazevMesice;
    r.CaNazevOdvodu = c.NazevOdvodu;
    r.CaZPZa = s.ZPZa;
    r.CaSPZa = s.SPZa;
    r.CaDan = s.Dan;
    return r;
}

TMzdaSouhrny UpdateMzdaSouhrny(const TMzdaVypocet &v, int rok, int mesic)
{
    TMzdaSouhrny s;
    s.HrubaMzda = v.CaHrubaMzda;
    s.CistaMzda = v.CaCistaMzda;
    s.FillDbl1 = v.CaDanBonus;
    s.FillDbl2 = v.CaDanSlevaDeti;
    s.Dluh = v.CaDluh;
    s.Dobirka = v.CaDobirka;
    s.ZaklDanSn = v.CaZaklDanSn;
    s.MzOb = EncodeMzOb(rok, mesic);
    return s;
}

double CalcOdhadCisteMzdy(const TOdhadVstup &z, int rok, int mesic, const TMzdyZakon &zakon)
{
    if (rok < 1900 || rok > 2100 || mesic < 1 || mesic > 12)
        return 0;
    if (!MissingPayrollLegalColumns(zakon, rok, mesic).isEmpty())
        return 0;
    const TParRok &par = zakon.Mesic;
    const double hruba = z.TydUvazHod * z.PrumVydelek * 4.348;
    const double zaklZP = CalcZaklZP(z.Kategorie, GetDaysInMonth(rok, mesic), hruba, 0, 0, 0, 0, par);
    const double zp = CalcZPZamestnanec(zaklZP, 0, par.Value(QStringLiteral("ZDRPojistneP")),
                                        par.Value(QStringLiteral("ZDRPodnikatel")));
    const double sp = CalcSPZamestnanec(CalcZaklSP(z.Kategorie, hruba, 0, par), par.Value(QStringLiteral("SOCPojistneP")));
    const double zakladDane = hruba - zp - sp;
    const QString typ = GetNavrhTypDan(z.Prohlaseni, zakon.Leden.Value(QStringLiteral("SrazkovaDan")), hruba);
    const double zaklad = RoundZakladDane(typ, CalcZaklDanSn(zakladDane, z.SumMesicniOdpocty));
    const double danPred = CalcMesicniDan(typ, z.Prohlaseni, hruba, zaklad, par, zakon.Pasma);
    TSlevyVstup slevy;
    slevy.Rok = rok;
    slevy.DanZvyh = z.SumMesicniSlevaDeti;
    slevy.DanSleva = z.SumMesicniSlevy;
    slevy.Hruba = hruba;
    slevy.Dan = danPred;
    slevy.KraceniMinMzdy = z.KraceniMinMzdy;
    const TSlevyABonus sb = CalcSlevyABonus(slevy, zakon);
    return hruba - zp - sp - CalcDanPoSlevach(danPred, sb.Bonus, sb.SlevaDeti, sb.Sleva);
}
