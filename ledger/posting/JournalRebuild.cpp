/*
 * Recomputes the running totals of accounts, columns and kinds from the whole journal. UdrzbaDenik
 * does it line by line through the DenikRules functions, while PrepocetObratu lets SQL sum groups
 * by the same rules. The Add methods only increase what is stored, so the totals must be reset
 * first: PrepocetObratu does that itself, UdrzbaDenik leaves it to its caller. BeginUdrzba and
 * EndUdrzba bracket the work in one unit held in m_unit.
 */
#include "ledger/posting/JournalRebuild.h"

#include "ledger/FieldValues.h"
#include "ledger/posting/JournalAmounts.h"
#include "ledger/posting/JournalTotals.h"
#include "ledger/posting/PostingSettings.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"

#include <map>

namespace {
// The rules of the line-by-line pass as SQL over the journal's columns; each fragment takes the
// parameters listed beside it, in order. Codes compare byte by byte: under the Czech collation two
// codes are equal exactly when they are the same characters.
const char *const IsPS = "(? IS NOT NULL AND Druh = ? COLLATE BINARY)"; // DruhPS, DruhPS
// A missing bound is open. An undated line fails a start bound but passes an end bound, so with
// only an end set it counts as turnover.
const char *const InPeriod = "((? IS NULL OR (KdyUcPripad IS NOT NULL AND KdyUcPripad >= ?)) "
                             "AND (? IS NULL OR KdyUcPripad IS NULL OR KdyUcPripad <= ?))";      // Od, Od, Do, Do
// Without a start nothing lies before the period; with one, an undated line does. A line therefore
// never meets both this rule and InPeriod.
const char *const BeforePeriod = "(? IS NOT NULL AND (KdyUcPripad IS NULL OR KdyUcPripad < ?))"; // Od, Od
} // namespace

// TJournalTotals receives the member m_settings, not the parameter, so m_settings has to be
// declared before m_totals.
TUdrzbaTotals::TUdrzbaTotals(TDatabase &db, const TPostingSettings &settings)
    : m_db(db)
    , m_settings(settings)
    , m_totals(std::make_unique<TJournalTotals>(db, m_settings))
{}

TUdrzbaTotals::~TUdrzbaTotals() = default;

// A database error while opening the unit is reported as false and leaves no unit held; other
// exceptions pass through.
bool TUdrzbaTotals::BeginUdrzba()
{
    try {
        m_unit = std::make_unique<TUnitOfWork>(m_db);
        return true;
    } catch (const EDatabaseError &) {
        m_unit.reset();
        return false;
    }
}

// The unit leaves the member before the commit, so m_unit is empty afterwards even if Commit
// throws. Without a unit the call does nothing.
void TUdrzbaTotals::EndUdrzba(bool commit)
{
    std::unique_ptr<TUnitOfWork> unit = std::move(m_unit);
    if (unit && commit)
        unit->Commit();
}

// Also derives the account parts again from the number: "321001" gives SU "321" and AU "001",
// while plain "321" gives AU NULL.
void TUdrzbaTotals::ResetRozvrhObraty()
{
    m_db.ExecSQL(QStringLiteral("UPDATE LROZVRH SET PSMD = 0, PSD = 0, ObratMD = 0, ObratD = 0, PocetAU = 0, "
                                "SU = substr(Ucet, 1, 3), AU = NULLIF(trim(substr(Ucet, 4, 3)), '')"));
    UpdateAnalytickeUcty();
}

// Clears Rozpocet only on the columns. The kinds keep theirs, because UpdateSloupceRozpocet sums
// the column budgets from them.
void TUdrzbaTotals::ResetObratySeznamu()
{
    m_db.ExecSQL(QStringLiteral("UPDATE LDRUHY SET Obrat = 0"));
    m_db.ExecSQL(QStringLiteral("UPDATE LSLOUPCE SET Obrat = 0, Rozpocet = NULL"));
}

// Empties CPZZ as well, which nothing here fills again; PrepocetObratu calls ResetObratySeznamu
// instead and so leaves those rows alone.
void TUdrzbaTotals::ResetSeznamyObraty()
{
    ResetObratySeznamu();
    m_db.ExecSQL(QStringLiteral("DELETE FROM CPZZ"));
}

// The two field names are pasted into the SQL text, so they must be fixed column names; the values
// are bound. COALESCE lets a NULL total start from 0, and an account that is not in LROZVRH
// changes no row and raises no error.
void TUdrzbaTotals::addRozvrhSide(const QString &ucet, const char *ps, const char *obrat, double psValue,
                                  double obratValue)
{
    m_db.ExecSQL(QStringLiteral("UPDATE LROZVRH SET %1 = COALESCE(%1, 0) + ?, %2 = COALESCE(%2, 0) + ? WHERE Ucet = ?")
                     .arg(QLatin1String(ps), QLatin1String(obrat)),
                 {psValue, obratValue, ucet});
}

void TUdrzbaTotals::addSloupec(const QString &sloupec, double value)
{
    m_db.ExecSQL(QStringLiteral("UPDATE LSLOUPCE SET Obrat = COALESCE(Obrat, 0) + ? WHERE Sloupec = ?"),
                 {value, sloupec});
}

// Both sides take the same amounts: an ordinary line of 500 within the period adds 500 to ObratMD
// of its debit account and 500 to ObratD of its credit account.
void TUdrzbaTotals::AddDenikToRozvrh(const TDenikLine &line)
{
    const double ps = DenikRules::PS(line, m_settings);
    const double obrat = DenikRules::Obrat(line, m_settings);
    addRozvrhSide(line.UcetMD, "PSMD", "ObratMD", ps, obrat);
    addRozvrhSide(line.UcetD, "PSD", "ObratD", ps, obrat);
}

// Splits a VAT payer's line over two columns. With IsJU set, income of 1210 including 210 VAT adds
// 1000 to its own column and 210 to column "18".
void TUdrzbaTotals::AddDenikToSloupce(const TDenikLine &line)
{
    if (!m_settings.FirmaOpen)
        return;
    addSloupec(line.Sloupec, DenikRules::SloupecObrat(line, m_settings));
    const QString sloupecDph = DenikRules::SloupecDPH(line, m_settings);
    if (!sloupecDph.isEmpty())
        addSloupec(sloupecDph, DenikRules::DPHObrat(line, m_settings));
}

void TUdrzbaTotals::AddDenikToDruhy(const TDenikLine &line)
{
    m_db.ExecSQL(QStringLiteral("UPDATE LDRUHY SET Obrat = COALESCE(Obrat, 0) + ? WHERE Druh = ?"),
                 {DenikRules::Obrat(line, m_settings), line.Druh});
}

void TUdrzbaTotals::UpdateAnalytickeUcty()
{
    // one analytic account of each synthetic account stands for all of them
    TSqlStatement st(m_db, QStringLiteral("SELECT MIN(Ucet) FROM LROZVRH WHERE length(trim(Ucet)) > 3 "
                                          "GROUP BY substr(Ucet, 1, 3) COLLATE BINARY"));
    QStringList accounts;
    // The list is read to its end first, so no update runs while the query is still stepping.
    while (st.step())
        accounts << st.column(0).toString();
    for (const QString &ucet : accounts)
        m_totals->UpdateSyntetickyUcet(ucet);
}

// A column without kinds gets NULL rather than 0, because SUM over no rows is NULL.
void TUdrzbaTotals::UpdateSloupceRozpocet()
{
    m_db.ExecSQL(QStringLiteral("UPDATE LSLOUPCE SET Rozpocet = (SELECT SUM(d.Rozpocet) FROM LDRUHY d "
                                "WHERE d.Sloupec = LSLOUPCE.Sloupec)"));
}

// Adds each line to the totals and rewrites its month and year from its date. When progress
// returns false the loop stops after the current line, and the totals then cover only part of the
// journal, so the caller should not commit them as complete.
void TUdrzbaTotals::UdrzbaDenik(const std::function<bool(int, int)> &progress)
{
    const int count = m_db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CDENIK")).toInt();
    std::vector<TDenikLine> lines;
    {
        // The inner block ends the reading statement before the loop starts to update the same
        // table.
        TSqlStatement st(
            m_db,
            QStringLiteral("SELECT %1 FROM CDENIK ORDER BY DoklRada, DoklCislo, Klic, Poradi").arg(DenikColumnList()));
        while (st.step())
            lines.push_back(ReadDenikLine(st));
    }
    TSqlStatement date(m_db, QStringLiteral("UPDATE CDENIK SET Mesic = ?, Rok = ? "
                                            "WHERE DoklRada = ? AND DoklCislo = ? AND Klic = ? AND Poradi = ?"));
    int done = 0;
    for (const TDenikLine &line : lines) {
        // With no company open this goes to AddDenikToSloupce, which then returns at once; the
        // kinds are still added up.
        if (m_settings.FirmaOpen && m_settings.IsPU)
            AddDenikToRozvrh(line);
        else
            AddDenikToSloupce(line);
        AddDenikToDruhy(line);
        // An undated line gets NULL in both Mesic and Rok, which removes values left from an
        // earlier date.
        const bool dated = line.KdyUcPripad.isValid();
        date.bindAll({dated ? QVariant(line.KdyUcPripad.month()) : QVariant(),
                      dated ? QVariant(line.KdyUcPripad.year()) : QVariant(), line.DoklRada,
                      line.DoklCislo, line.Klic, line.Poradi});
        date.exec();
        if (progress && !progress(++done, count))
            break;
    }
}

// Takes one of three paths: double entry fills accounts and kinds, single entry fills columns and
// budgets, and without an open company only the kinds are summed. The lists are reset first
// because all results are added on.
void TUdrzbaTotals::PrepocetObratu()
{
    const QVariant ps = m_settings.DruhPS;
    const QVariant od = m_settings.SledovaneOd;
    const QVariant to = m_settings.SledovaneDo;
    const QString obratSum = QStringLiteral("SUM(CASE WHEN NOT COALESCE(%1, FALSE) AND %2 THEN Celkem ELSE 0 END)")
                                 .arg(QLatin1String(IsPS), QLatin1String(InPeriod));
    // Follows the placeholders of obratSum: two for IsPS, then four for InPeriod.
    const QVariantList obratParams{ps, ps, od, od, to, to};

    ResetObratySeznamu();
    std::map<QString, double> druhy;
    if (m_settings.FirmaOpen && m_settings.IsPU) {
        ResetRozvrhObraty();
        // One pass over each side's covering index, grouped in its order by account and kind, and by date
        // only where the period has a bound (without one every line is turnover): the bounds and the
        // opening-balance kind are decided for each group, not for each line, and the engine sums one
        // column a line. The debit pass, which meets every line once, also gives the kinds' turnovers.
        const bool bounded = m_settings.SledovaneOd.isValid() || m_settings.SledovaneDo.isValid();
        const QString periodRules =
            bounded ? QStringLiteral(", %1, %2").arg(QLatin1String(BeforePeriod), QLatin1String(InPeriod)) : QString();
        const QLatin1String byDate(bounded ? ", KdyUcPripad" : "");
        for (const auto &[ucet, psField, obratField] :
             {std::tuple{"UcetMD", "PSMD", "ObratMD"}, std::tuple{"UcetD", "PSD", "ObratD"}}) {
            const bool debit = QLatin1String(ucet) == QLatin1String("UcetMD");
            TSqlStatement st(m_db, QStringLiteral("SELECT %1, Druh, SUM(Celkem)%2 FROM CDENIK GROUP BY %1, Druh%3")
                                       .arg(QLatin1String(ucet), periodRules, byDate));
            // The start is bound four times, twice for BeforePeriod and twice for InPeriod, and
            // the end twice.
            if (bounded)
                st.bindAll({od, od, od, od, to, to});
            std::map<QString, std::pair<double, double>> sums;
            while (st.step()) {
                const QString account = st.column(0).toString();
                const QString druh = st.column(1).toString();
                const double celkem = st.column(2).toDouble();
                const bool ps = m_settings.IsDruhPS(druh);
                // Columns 3 and 4 exist only in the bounded query, so bounded must be tested
                // before they are read.
                const bool before = bounded && st.column(3).toBool();
                const bool in = !bounded || st.column(4).toBool();
                const double obrat = !ps && in ? celkem : 0;
                if (!account.isEmpty()) {
                    std::pair<double, double> &s = sums[account];
                    // With a start of 1 January 2024, a December 2023 group of 300 and an
                    // opening-kind group of 1000 go to the opening balance, and a February group
                    // of 200 to the turnover: 1300 and 200.
                    if (ps || before)
                        s.first += celkem;
                    s.second += obrat;
                }
                // The credit pass meets the same lines again, so adding there too would double the
                // turnovers of the kinds.
                if (debit && !druh.isEmpty())
                    druhy[druh] += obrat;
            }
            for (const auto &[account, s] : sums)
                addRozvrhSide(account, psField, obratField, s.first, s.second);
        }
        // Runs after both sides are written, so that the synthetic accounts are updated from
        // finished analytic ones.
        UpdateAnalytickeUcty();
    } else if (m_settings.FirmaOpen) {
        // The same choice as DenikRules::SloupecObrat makes; the two must change together.
        const QString column = m_settings.PlatDPH && m_settings.IsJU ? QStringLiteral("Celkem - COALESCE(DPH, 0)")
                                                                     : QStringLiteral("Celkem");
        TSqlStatement st(m_db, QStringLiteral("SELECT Sloupec, SUM(CASE WHEN %1 THEN %2 ELSE 0 END) FROM CDENIK "
                                              "GROUP BY Sloupec COLLATE BINARY")
                                   .arg(QLatin1String(InPeriod), column));
        st.bindAll({od, od, to, to});
        std::vector<std::pair<QString, double>> sums;
        while (st.step())
            sums.emplace_back(st.column(0).toString(), st.column(1).toDouble());
        if (m_settings.PlatDPH) {
            TSqlStatement vat(
                m_db,
                QStringLiteral("SELECT CASE WHEN (SmerPlatby = 'P' AND COALESCE(TypDokladuS, '') <> 'D') "
                               "OR (SmerPlatby = 'V' AND TypDokladuS = 'D') THEN '18' ELSE '25' END AS SloupecDPH, "
                               "SUM(CASE WHEN %1 THEN COALESCE(DPH, 0) ELSE 0 END) FROM CDENIK GROUP BY SloupecDPH")
                    .arg(QLatin1String(InPeriod)));
            vat.bindAll({od, od, to, to});
            while (vat.step())
                sums.emplace_back(vat.column(0).toString(), vat.column(1).toDouble());
        }
        // A column may occur twice in the list, once from the lines and once from the VAT;
        // addSloupec adds both.
        for (const auto &[sloupec, value] : sums)
            addSloupec(sloupec, value);
        UpdateSloupceRozpocet();
    }
    // In double-entry books the debit pass has already filled druhy, and this query would count
    // the journal a second time.
    if (!(m_settings.FirmaOpen && m_settings.IsPU)) {
        TSqlStatement st(
            m_db, QStringLiteral("SELECT Druh, %1 FROM CDENIK WHERE Druh IS NOT NULL GROUP BY Druh").arg(obratSum));
        st.bindAll(obratParams);
        while (st.step())
            druhy[st.column(0).toString()] += st.column(1).toDouble();
    }
    // Obrat was set to 0 at the start, so this addition leaves exactly the new sum.
    for (const auto &[druh, value] : druhy)
        m_db.ExecSQL(QStringLiteral("UPDATE LDRUHY SET Obrat = COALESCE(Obrat, 0) + ? WHERE Druh = ?"), {value, druh});
}
