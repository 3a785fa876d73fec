#pragma once

#include "ledger/posting/PostingEngine.h"
#include "platform/db/TDatabase.h"

#include <QDate>
#include <QStringList>

// The company both posting benchmarks post into: one chart, kinds, VAT type and document, so that the
// figures on local files and on the server measure the same work.
namespace PostingCompany {

inline constexpr int Synthetic = 40; // synthetic accounts, each with Analytic analytics
inline constexpr int Analytic = 5;

inline const QStringList &Druhy()
{
    static const QStringList kinds{QStringLiteral("PRI"), QStringLiteral("VYD"), QStringLiteral("UHR"),
                                   QStringLiteral("PS")};
    return kinds;
}

inline QString analytic(int n)
{
    return QStringLiteral("%1%2")
        .arg(100 + n / Analytic, 3, 10, QLatin1Char('0'))
        .arg(n % Analytic + 1, 3, 10, QLatin1Char('0'));
}

// The company record, the chart, the kinds and the VAT type, inside the caller's unit of work.
inline void FillLists(TDatabase &db)
{
    db.ExecSQL(QStringLiteral("INSERT INTO LFIRMA (Mena, DruhPS) VALUES ('CZK', 'PS')"));
    for (int s = 0; s < Synthetic; ++s) {
        const QString su = QStringLiteral("%1").arg(100 + s, 3, 10, QLatin1Char('0'));
        db.ExecSQL(
            QStringLiteral(
                "INSERT INTO LROZVRH (Ucet, SU, PSMD, PSD, ObratMD, ObratD, PocetAU) VALUES (?, ?, 0, 0, 0, 0, ?)"),
            {su, su, Analytic});
        for (int a = 0; a < Analytic; ++a)
            db.ExecSQL(QStringLiteral("INSERT INTO LROZVRH (Ucet, SU, AU, PSMD, PSD, ObratMD, ObratD, PocetAU) "
                                      "VALUES (?, ?, ?, 0, 0, 0, 0, 0)"),
                       {analytic(s * Analytic + a), su, QStringLiteral("%1").arg(a + 1, 3, 10, QLatin1Char('0'))});
    }
    for (const QString &druh : Druhy())
        db.ExecSQL(QStringLiteral("INSERT INTO LDRUHY (Druh, Obrat) VALUES (?, 0)"), {druh});
    db.ExecSQL(QStringLiteral("INSERT INTO LSDPH (TypDPH, Plneni, UcetDPHz, UcetDPHs) VALUES ('U', 'U', ?, ?)"),
               {analytic(0), analytic(1)});
}

// The n-th cash sale of 121 Kč with 21 % VAT.
inline TPostToDenikArgs Document(int n)
{
    TPostToDenikArgs a;
    a.OldKey = a.Key = {QStringLiteral("PP"), QStringLiteral("%1").arg(n, 9, 10, QLatin1Char('0')), 0};
    a.KdyUcPripad = QDate(2005, 6, 1).addDays(n % 100);
    a.Agenda = QStringLiteral("P");
    a.Doklad = QStringLiteral("PP") + a.Key.Cislo;
    a.Text = QStringLiteral("Tržba");
    a.Druh = QStringLiteral("PRI");
    a.SmerPlatby = QStringLiteral("P");
    a.Castka = 121;
    a.ZpracovatDPH = true;
    a.TypDPH = QStringLiteral("U");
    a.DPHz = 21;
    a.UcetMD = analytic(10 + n % 50);
    a.UcetD = analytic(100 + n % 50);
    return a;
}

} // namespace PostingCompany
