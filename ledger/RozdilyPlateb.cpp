#include "ledger/RozdilyPlateb.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/FieldValues.h"
#include "ledger/IntDoklZAgend.h"
#include "ledger/posting/PostingSettings.h"

#include "lib/datasets/TableFiles.h"
#include "lib/util/DatabaseInUse.h"
#include "lib/util/Rounding.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"

#include <cmath>
#include <memory>
#include <optional>

namespace {

double haler(double value)
{
    return static_cast<double>(RoundEx(-2, value));
}

const QString kZbytekSql = QStringLiteral(
    "SELECT DoklSRada, DoklSCislo, TypDokladu, SmerPlatby, Mena, Stornovano, Celkem, CelkemVlastni, Uhrazeno, "
    "UhrazVlastni, Zalohy, ZalohyVlastni, UhrazenoDrive, UhrazenoDriveVlastni, DatumPoslUhrady, KdyUcPripad, UcetMD, "
    "UcetD, Firma, ParZnak FROM CPZ WHERE DoklSRada = ? AND DoklSCislo = ?");

std::optional<TPZZbytek> readZbytek(TDatabase &db, const QString &rada, const QString &cislo)
{
    TSqlStatement st(db, kZbytekSql);
    st.bindAll({rada, cislo});
    if (!st.step())
        return std::nullopt;
    const auto text = [&st](int i) { return TextOf(st.column(i)).trimmed(); };
    const auto number = [&st](int i) { return st.column(i).toDouble(); };
    TPZZbytek z;
    z.DoklSRada = TextOf(st.column(0));
    z.DoklSCislo = TextOf(st.column(1));
    z.TypDokladu = text(2);
    z.SmerPlatby = text(3);
    z.Mena = text(4);
    z.Stornovano = st.column(5).toInt() != 0;
    z.Celkem = number(6);
    z.CelkemVlastni = number(7);
    z.Uhrazeno = number(8);
    z.UhrazVlastni = number(9);
    z.Zalohy = number(10);
    z.ZalohyVlastni = number(11);
    z.UhrazenoDrive = number(12);
    z.UhrazenoDriveVlastni = number(13);
    z.DatumPoslUhrady = DateOf(st.column(14));
    z.KdyUcPripad = DateOf(st.column(15));
    z.UcetMD = text(16);
    z.UcetD = text(17);
    z.Firma = TextOf(st.column(18));
    z.ParZnak = TextOf(st.column(19));
    return z;
}

TUctyRozdilu loadUcty(TDatabase &db)
{
    TSqlStatement st(db, QStringLiteral("SELECT UcetKurzRozNaklady, UcetKurzRozVynosy, UcetNedoplatkuNaklady, "
                                        "UcetNedoplatkuVynosy FROM LFIRMA"));
    TUctyRozdilu u;
    if (st.step()) {
        u.KurzRozNaklady = TextOf(st.column(0)).trimmed();
        u.KurzRozVynosy = TextOf(st.column(1)).trimmed();
        u.NedoplatkuNaklady = TextOf(st.column(2)).trimmed();
        u.NedoplatkuVynosy = TextOf(st.column(3)).trimmed();
    }
    return u;
}

// The record held by the run while it is settled: an edit by another user keeps it out.
class TPZHeld
{
public:
    explicit TPZHeld(TTable &pz)
        : m_pz(pz)
    {
    }
    ~TPZHeld()
    {
        if (m_held)
            m_pz.Cancel();
    }
    TPZHeld(const TPZHeld &) = delete;
    TPZHeld &operator=(const TPZHeld &) = delete;
    // False when the record is gone.
    bool Hold(const QString &rada, const QString &cislo)
    {
        if (!m_pz.Locate(QStringLiteral("DoklSRada;DoklSCislo"), QVariant(QVariantList{rada, cislo})))
            return false;
        m_pz.Edit();
        m_held = true;
        return true;
    }

private:
    TTable &m_pz;
    bool m_held = false;
};

bool outsidePeriod(const TdmL &dmL, const QDate &datum)
{
    // the end of the processed period binds also without its check
    const QDate end = dmL.PeriodEnd().date();
    return (end.isValid() && datum > end) || !dmL.IsDateInZpracObdobi(datum);
}

// One record: its protocol line, or empty when it has nothing to settle. Settled tells the count.
QString settleOne(TdmC &dm, TTable &pz, const QString &rada, const QString &doklSRada, const QString &doklSCislo,
                  int max, const QDate &today, const TPostingSettings &settings, const TUctyRozdilu &ucty,
                  bool &settled, QString &kind)
{
    TDatabase &db = *dm.dbS();
    settled = false;
    const QString oznaceni = doklSRada + doklSCislo;
    std::optional<TPZZbytek> before = readZbytek(db, doklSRada, doklSCislo);
    if (!before || !RozdilPlatby(*before, settings.Mena, max, today, ucty).Zuctovat)
        return {};
    TPZHeld held(pz);
    try {
        if (!held.Hold(doklSRada, doklSCislo))
            return {};
    } catch (const EDBEngineError &e) {
        QString user;
        if (!IsLockConflict(e, user))
            return QStringLiteral("U dokladu %1 se vyskytla chyba %2. Zúčtování neprovedeno.").arg(oznaceni, e.Message());
        return QStringLiteral("U dokladu %1 se vyskytla chyba blokování záznamu uživatelem %2. Zúčtování nebylo "
                              "provedeno.")
            .arg(oznaceni, user);
    }

    TUnitOfWork unit(db);
    // read again inside the unit: another station may have settled it since
    const std::optional<TPZZbytek> now = readZbytek(db, doklSRada, doklSCislo);
    if (!now)
        return {};
    const TRozdilPlatby r = RozdilPlatby(*now, settings.Mena, max, today, ucty);
    if (!r.Zuctovat)
        return {};
    kind = r.Text;
    if (r.UcetMD.isEmpty() || r.UcetD.isEmpty())
        return QStringLiteral("Chyba při zúčtování rozdílů plateb. Není zadán účet u dokladové řady %1 nebo účet pro "
                              "rozdíly plateb v Nastavení firmy. Zúčtování neprovedeno.")
            .arg(doklSRada);
    if (outsidePeriod(dm.dmL(), r.Datum))
        return QStringLiteral(
            "Chyba při zúčtování rozdílů plateb. Datum zúčtování spadá mimo zpracovávané období. Zúčtování neprovedeno.");

    TIntDoklZadani z;
    z.Rada = rada;
    z.DoklSRada = now->DoklSRada;
    z.DoklSCislo = now->DoklSCislo;
    z.TypDokladuS = now->TypDokladu;
    z.ParZnak = now->ParZnak;
    z.Datum = r.Datum;
    z.SmerPlatby = r.SmerPlatby;
    z.Firma = now->Firma;
    z.UcetMD = r.UcetMD;
    z.UcetD = r.UcetD;
    z.Castka = r.Castka;
    z.Text = r.Text;
    z.Poznamka = r.Text + QLatin1Char(' ') + oznaceni;
    z.Zauctovat = true;
    // the internal document pays the record it names inside this unit
    const TVytvorenyDoklad made = CreateIntDokl(dm, z);
    if (!made.Ok)
        return QStringLiteral("Při zúčtování zálohy %1 se vyskytla chyba %2. Zúčtování nebylo provedeno.")
            .arg(oznaceni, made.Zprava);
    try {
        unit.Commit();
    } catch (const EDatabaseError &e) {
        return QStringLiteral("U dokladu %1 se vyskytla chyba %2. Zúčtování neprovedeno.").arg(oznaceni, e.Message());
    }
    settled = true;
    return QStringLiteral("Úhrada dokladu %1 byla dorovnána dokladem %2").arg(oznaceni, made.Zprava);
}

} // namespace

TRozdilPlatby RozdilPlatby(const TPZZbytek &pz, const QString &vlastniMena, int max, const QDate &today,
                           const TUctyRozdilu &ucty)
{
    TRozdilPlatby r;
    // without the representation error of the subtraction: a remainder of 0.009 is no haléř
    const double rv = static_cast<double>(
        RoundEx(-6, pz.CelkemVlastni - pz.UhrazVlastni - pz.ZalohyVlastni - pz.UhrazenoDriveVlastni));
    const double rc = static_cast<double>(RoundEx(-6, pz.Celkem - pz.Uhrazeno - pz.Zalohy - pz.UhrazenoDrive));
    const bool vlastni = pz.Mena.isEmpty() || pz.Mena == vlastniMena;
    const bool faktura = pz.TypDokladu != u"P" && pz.TypDokladu != u"Z" && pz.TypDokladu != u"J";
    const bool halerovy = faktura && !pz.Stornovano && vlastni && std::abs(rv) > 0.009 && std::abs(rv) <= max;
    const bool kurzovy = !vlastni && std::abs(rc) < 0.01 && std::abs(rv) > 0.009;
    if (!halerovy && !kurzovy)
        return r;
    r.Zuctovat = true;
    if (pz.DatumPoslUhrady.isValid())
        r.Datum = pz.DatumPoslUhrady;
    else if (pz.Uhrazeno != 0 || pz.UhrazenoDrive != 0)
        r.Datum = today;
    else if (pz.Zalohy != 0)
        r.Datum = pz.KdyUcPripad;
    else
        r.Datum = today;
    const bool pohledavka = pz.SmerPlatby == u"P";
    const bool naklad = (pohledavka && rv > 0.009) || (pz.SmerPlatby == u"V" && rv <= -0.01);
    const QString ucetPZ = pohledavka ? pz.UcetMD : pz.UcetD;
    r.Text = kurzovy ? QStringLiteral("Kurzový rozdíl") : QStringLiteral("Haléřové vyrovnání");
    const QString ucetNaklady = kurzovy ? ucty.KurzRozNaklady : ucty.NedoplatkuNaklady;
    const QString ucetVynosy = kurzovy ? ucty.KurzRozVynosy : ucty.NedoplatkuVynosy;
    r.SmerPlatby = naklad ? QStringLiteral("P") : QStringLiteral("V");
    r.UcetMD = naklad ? ucetNaklady : ucetPZ;
    r.UcetD = naklad ? ucetPZ : ucetVynosy;
    r.Castka = haler(std::abs(rv));
    r.Vlastni = haler(rv);
    return r;
}

TZuctovaniRozdilu ZuctovatRozdilyPlateb(TdmC &dm, const QString &rada, int max, const QDate &today,
                                        const std::function<void(int row, int count, const QString &text)> &progress)
{
    TDatabase &db = *dm.dbS();
    const TPostingSettings settings = LoadPostingSettings(dm.Company(), db);
    const TUctyRozdilu ucty = loadUcty(db);
    TZuctovaniRozdilu result;
    result.Protokol << QStringLiteral("Protokol o zúčtování haléřového vyrovnání a kurzových rozdílů \r\n(menších nebo "
                                      "rovno %1 %2)")
                           .arg(max)
                           .arg(settings.Mena)
                    << QStringLiteral("Dne %1").arg(today.toString(QStringLiteral("d.M.yyyy"))) << QString();

    QList<QPair<QString, QString>> keys;
    {
        TSqlStatement st(db, QStringLiteral("SELECT DoklSRada, DoklSCislo FROM CPZ ORDER BY DoklSRada, DoklSCislo"));
        while (st.step())
            keys.append({TextOf(st.column(0)), TextOf(st.column(1))});
    }
    // the window's table keeps its position and filter
    const std::unique_ptr<TTable> pz = CreateTableClone(*dm.taPZ);
    pz->Open();
    for (qsizetype i = 0; i < keys.size(); ++i) {
        bool settled = false;
        QString kind;
        const QString line =
            settleOne(dm, *pz, rada, keys[i].first, keys[i].second, max, today, settings, ucty, settled, kind);
        if (!line.isEmpty())
            result.Protokol << line;
        if (settled)
            ++result.Zuctovano;
        if (progress)
            progress(int(i + 1), int(keys.size()), kind);
    }
    result.Protokol << (result.Zuctovano > 0
                            ? QStringLiteral("Zúčtováno %1 záznamů haléřového vyrovnání a kurzových rozdílů")
                                  .arg(result.Zuctovano)
                            : QStringLiteral("Nenalezen žádný rozdíl platby ani kurzový rozdíl ke zúčtování."));
    return result;
}
