#pragma once

#include "ledger/posting/JournalRebuild.h"
#include "ledger/posting/PostingEngine.h"
#include "ledger/posting/PostingSettings.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QDate>
#include <QDateTime>
#include <QStringList>
#include <QVariantList>

#include <random>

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

// The settings the engine posts with: double-entry books of a VAT payer, the rest from the company.
inline TPostingSettings Settings(TDatabase &db)
{
    TPostingSettings s;
    s.IsPU = true;
    s.PlatDPH = true;
    LoadFirmaSettings(db, s);
    return s;
}

// Posts Count documents from the Next-th on through the engine in one unit of work; false when the
// engine refused one.
inline bool PostBatch(TDatabase &db, TPostingEngine &engine, int &next, int count)
{
    bool posted = true;
    TUnitOfWork unit(db);
    for (int i = 0; i < count; ++i) {
        TPostToDenikArgs a = Document(next++);
        a.InTransaction = true;
        posted = engine.PostToDenik(a) == TPostResult::Posted && posted;
    }
    unit.Commit();
    return posted;
}

// The trial balance: every running total rebuilt from the whole journal, undone afterwards.
inline void RebuildTotals(TDatabase &db, const TPostingSettings &settings)
{
    TUdrzbaTotals udrzba(db, settings);
    udrzba.BeginUdrzba();
    udrzba.PrepocetObratu();
    udrzba.EndUdrzba(false);
}

// The journal's history: its i-th line, the values of HistoryInsert drawn from Random in turn.
inline const QString &HistoryInsert()
{
    static const QString sql = QStringLiteral(
        "INSERT INTO \"CDENIK\" (\"DoklRada\", \"DoklCislo\", \"Klic\", \"Poradi\", \"Doklad\", \"KdyUcPripad\", "
        "\"Agenda\", \"Text\", \"Druh\", \"UcetMD\", \"UcetD\", \"SmerPlatby\", \"Firma\", \"Celkem\", \"Mesic\", "
        "\"Rok\") VALUES ('HIS', ?, 0, ?, ?, ?, 'P', 'Tržba za zboží', ?, ?, ?, 'P', 'FIRMA', ?, 1, 2005)");
    return sql;
}
inline QVariantList HistoryLine(int i, std::mt19937 &random)
{
    const int accounts = Synthetic * Analytic;
    const QString cislo = QStringLiteral("%1").arg(i / 2, 9, 10, QLatin1Char('0'));
    QVariantList values{cislo, i % 2, QString(QStringLiteral("HIS") + cislo),
                        QDate(2005, 1, 1).addDays(i % 365).toString(Qt::ISODate), Druhy()[i % 3]};
    values << analytic(int(random() % accounts));
    values << analytic(int(random() % accounts));
    values << double(random() % 100000) / 100;
    return values;
}

// The writes the engine makes for one document, as raw statements: remove the old lines, write two
// lines, move the four account sides with their synthetic accounts, the kind and the company's change
// stamp. Write(statement, values) runs the statement of RawWrites with its values.
enum RawWrite
{
    RemoveLines,
    WriteLine,
    MoveDebit,
    MoveCredit,
    MoveKind,
    StampChange
};
inline const QStringList &RawWrites()
{
    static const QStringList sql{
        QStringLiteral("DELETE FROM \"CDENIK\" WHERE \"DoklRada\" = ? AND \"DoklCislo\" = ? AND \"Klic\" = ?"),
        QStringLiteral(
            "INSERT INTO \"CDENIK\" (\"DoklRada\", \"DoklCislo\", \"Klic\", \"Poradi\", \"Doklad\", "
            "\"KdyUcPripad\", \"Agenda\", \"Text\", \"Druh\", \"UcetMD\", \"UcetD\", \"SmerPlatby\", "
            "\"Celkem\", \"Mesic\", \"Rok\") VALUES (?, ?, 0, ?, ?, ?, 'P', ?, 'PRI', ?, ?, 'P', ?, 6, 2005)"),
        QStringLiteral("UPDATE \"LROZVRH\" SET \"ObratMD\" = \"ObratMD\" + ? WHERE \"Ucet\" = ?"),
        QStringLiteral("UPDATE \"LROZVRH\" SET \"ObratD\" = \"ObratD\" + ? WHERE \"Ucet\" = ?"),
        QStringLiteral("UPDATE \"LDRUHY\" SET \"Obrat\" = \"Obrat\" + ? WHERE \"Druh\" = ?"),
        QStringLiteral("UPDATE \"LFIRMA\" SET \"DatumCasZmenyDeniku\" = ?")};
    return sql;
}
template <class Write>
void WriteRaw(const TPostToDenikArgs &a, Write &&write)
{
    write(RemoveLines, QVariantList{a.Key.Rada, a.Key.Cislo, 0});
    for (int poradi : {0, 1}) {
        const double amount = poradi ? 21 : 100;
        const QString credit = poradi ? analytic(0) : a.UcetD;
        write(WriteLine, QVariantList{a.Key.Rada, a.Key.Cislo, poradi, a.Doklad, a.KdyUcPripad.toString(Qt::ISODate),
                                      poradi ? QStringLiteral("DPH Tržba") : a.Text, a.UcetMD, credit, amount});
        // each side's analytic account and its synthetic account
        for (const QString &ucet : {a.UcetMD, a.UcetMD.left(3)})
            write(MoveDebit, QVariantList{amount, ucet});
        for (const QString &ucet : {credit, credit.left(3)})
            write(MoveCredit, QVariantList{amount, ucet});
        write(MoveKind, QVariantList{amount, QStringLiteral("PRI")});
    }
    write(StampChange, QVariantList{QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"))});
}

} // namespace PostingCompany
