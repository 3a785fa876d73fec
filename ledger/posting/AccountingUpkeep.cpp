/*
 * Rebuilds the accounting figures that follow from the documents, in one transaction under table
 * locks. Run takes the locks, lets rebuild go through its steps and commits only when they have
 * succeeded; otherwise the unit of work ends without a commit. The order of the steps carries the
 * logic: old sums and journal lines are cleared first, then documents are posted again, then
 * turnovers are taken from the finished journal, and the payment state comes last. Each step
 * reports through the maintenance item, which is also where a stop by the user is noticed.
 */
#include "ledger/posting/AccountingUpkeep.h"

#include "data/maintenance/TUdrzbaItem.h"
#include "ledger/posting/JournalRebuild.h"
#include "ledger/posting/PostingEngine.h"
#include "ledger/posting/UpkeepDocuments.h"
#include "ledger/posting/UpkeepInvoiceReceivables.h"
#include "ledger/posting/UpkeepPayments.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"

#include <QDateTime>

namespace {
// Thrown by a step's progress when the user stops the run.
struct TUpkeepStopped
{};

// With document FP0001 the text becomes "Doklad FP0001: " and the message; an error raised before
// the first document was reported keeps its bare message.
QString withDocument(const QString &document, const QString &message)
{
    return document.isEmpty() ? message : QStringLiteral("Doklad %1: %2").arg(document, message);
}
} // namespace

TAccountingUpkeep::TAccountingUpkeep(TDatabase &db, const TPostingSettings &settings)
    : m_db(db)
    , m_settings(settings)
{
    // The held tables all lie in the folder of the database being maintained; hold locks them in
    // the order of HeldTableNames.
    for (const QString &table : HeldTableNames())
        m_held.push_back({db.Folder(), table});
}

QStringList TAccountingUpkeep::HeldTableNames()
{
    return {QStringLiteral("LDOKLADY"), QStringLiteral("LDRUHY"),   QStringLiteral("LSLOUPCE"),
            QStringLiteral("LROZVRH"),  QStringLiteral("CPZ"),      QStringLiteral("CPOKLSD"),
            QStringLiteral("CPOKL"),    QStringLiteral("CBANKAP"),  QStringLiteral("CBANKA"),
            QStringLiteral("CPREPRP"),  QStringLiteral("CPREPR"),   QStringLiteral("CINTDOKLSD"),
            QStringLiteral("CINTDOKL"), QStringLiteral("CDENIK")};
}

// Takes all the locks or none: if the third table is refused, the loop ends and release gives back
// the first two. False therefore means that nothing is held and no data was touched.
bool TAccountingUpkeep::hold(TUdrzbaItem &item)
{
    TCheckPassLists *lists = item.BeginCheck(QStringLiteral("Inicializace údržby účetnictví"));
    if (!lists)
        return false;
    item.SetCheckTotal(item.CheckCaption(), QString(), 1);
    bool ok = true;
    const TLockHooks &hooks = m_db.LockHooks();
    for (const THeldTable &t : m_held) {
        try {
            if (hooks.AcquireTable)
                hooks.AcquireTable(t.Folder, t.Table, true);
            // Noted only after the lock was obtained, so release does not give back a lock that
            // was refused. Without an AcquireTable hook the table simply counts as taken.
            m_taken.push_back(t);
        } catch (const Exception &e) {
            lists->Critical << QStringLiteral("Nelze připravit tabulky pro údržbu aditivních vazeb, příčinou může "
                                              "být zablokování záznamu jiným uživatelem nebo jinou úlohou. %1")
                                   .arg(e.Message());
            ok = false;
            break;
        }
    }
    if (!ok)
        release();
    item.StepCheck(item.CheckCaption(), QString());
    item.EndCheck();
    return ok;
}

void TAccountingUpkeep::release()
{
    const TLockHooks &hooks = m_db.LockHooks();
    for (const THeldTable &t : m_taken)
        if (hooks.ReleaseTable)
            hooks.ReleaseTable(t.Folder, t.Table, true);
    // With the list emptied, a second call does nothing.
    m_taken.clear();
}

// Journal lines are removed only where the run posts their records again. Receivables and payables
// are posted again in double-entry books, when posted automatically and neither by hand nor before
// the data closing; cash vouchers, bank lines and internal documents (and their items) when the
// module can post them, unless posted by hand. Lines whose record no longer exists go too.
void TAccountingUpkeep::prepareZauctovani(const std::function<void(const QString &)> &step)
{
    // Without an open double-entry company the lines of agenda PZ stay, even those whose record is
    // gone.
    const bool pu = m_settings.FirmaOpen && m_settings.IsPU;
    // The keys are read into memory and the query is closed before the first delete, because both
    // work on CDENIK.
    std::vector<QVariantList> lines;
    {
        // one row per key of the journal, with the posting flags of its record
        TSqlStatement st(
            m_db,
            QStringLiteral(
                "SELECT d.Agenda, d.DoklRada, d.DoklCislo, d.Klic, "
                "CASE d.Agenda WHEN 'PZ' THEN (SELECT COUNT(*) FROM CPZ p WHERE p.DoklSRada = d.DoklRada AND "
                "p.DoklSCislo = d.DoklCislo) "
                "WHEN 'B' THEN (SELECT COUNT(*) FROM CBANKAP p WHERE p.DoklRada = d.DoklRada AND p.DoklCislo = "
                "d.DoklCislo AND p.Klic = d.Klic) "
                "WHEN 'P' THEN CASE WHEN d.Klic = 0 THEN (SELECT COUNT(*) FROM CPOKL p WHERE p.DoklRada = d.DoklRada "
                "AND p.DoklCislo = d.DoklCislo) ELSE (SELECT COUNT(*) FROM CPOKLSD p WHERE p.DoklRada = d.DoklRada "
                "AND p.DoklCislo = d.DoklCislo AND p.Klic = d.Klic) END "
                "WHEN 'ID' THEN CASE WHEN d.Klic = 0 THEN (SELECT COUNT(*) FROM CINTDOKL p WHERE p.DoklRada = "
                "d.DoklRada AND p.DoklCislo = d.DoklCislo) ELSE (SELECT COUNT(*) FROM CINTDOKLSD p WHERE "
                "p.DoklRada = d.DoklRada AND p.DoklCislo = d.DoklCislo AND p.Klic = d.Klic) END END, "
                "CASE d.Agenda WHEN 'PZ' THEN (SELECT MAX(COALESCE(p.ZpusobUctovani, '') || '/' || "
                "COALESCE(p.Uctovano, '')) FROM CPZ p WHERE p.DoklSRada = d.DoklRada AND p.DoklSCislo = d.DoklCislo) "
                "WHEN 'B' THEN (SELECT MAX(COALESCE(p.Uctovano, '')) FROM CBANKAP p WHERE p.DoklRada = d.DoklRada "
                "AND p.DoklCislo = d.DoklCislo AND p.Klic = d.Klic) "
                "WHEN 'P' THEN CASE WHEN d.Klic = 0 THEN (SELECT MAX(COALESCE(p.Uctovano, '')) FROM CPOKL p WHERE "
                "p.DoklRada = d.DoklRada AND p.DoklCislo = d.DoklCislo) ELSE (SELECT MAX(COALESCE(p.Uctovano, '')) "
                "FROM CPOKLSD p WHERE p.DoklRada = d.DoklRada AND p.DoklCislo = d.DoklCislo AND p.Klic = d.Klic) END "
                "WHEN 'ID' THEN CASE WHEN d.Klic = 0 THEN (SELECT MAX(COALESCE(p.Uctovano, '')) FROM CINTDOKL p "
                "WHERE p.DoklRada = d.DoklRada AND p.DoklCislo = d.DoklCislo) ELSE (SELECT MAX(COALESCE(p.Uctovano, "
                "'')) FROM CINTDOKLSD p WHERE p.DoklRada = d.DoklRada AND p.DoklCislo = d.DoklCislo AND p.Klic = "
                "d.Klic) END END "
                "FROM CDENIK d WHERE d.Agenda IN ('PZ', 'B', 'P', 'ID') "
                "GROUP BY d.Agenda, d.DoklRada, d.DoklCislo, d.Klic"));
        // Columns 0 to 3 are the journal key, column 4 counts the matching records and column 5
        // holds their posting flags. For PZ that is ZpusobUctovani and Uctovano joined by a slash,
        // for the other agendas Uctovano alone.
        while (st.step())
            lines.push_back({st.column(0), st.column(1), st.column(2), st.column(3), st.column(4), st.column(5)});
    }
    TSqlStatement remove(m_db, QStringLiteral("DELETE FROM CDENIK WHERE Agenda = ? AND DoklRada = ? AND DoklCislo = ? "
                                              "AND Klic = ?"));
    for (const QVariantList &l : lines) {
        const QString agenda = l[0].toString();
        // Reported before the delete: it gives an error the right document name, and a stop is
        // thrown from here.
        step(l[1].toString() + l[2].toString());
        const bool exists = l[4].toInt() > 0;
        const QString flags = l[5].toString();
        bool drop = false;
        // A/A and A/N are dropped and will be posted again; A/R, A/M and flags that do not begin
        // with A/ are kept. A missing record has no flags, so its lines go on the strength of the
        // count alone.
        if (agenda == u"PZ")
            drop = pu && (!exists || (flags.startsWith(QLatin1String("A/")) && flags != u"A/R" && flags != u"A/M"));
        else
            drop = bool(Repost) && (!exists || flags != u"R");
        if (drop) {
            // Poradi is not part of the condition, so the lines of one key go together.
            remove.bindAll({l[0], l[1], l[2], l[3]});
            remove.exec();
        }
    }
}

// A household's journal is posted again whole by the document passes: the lines of the documents they
// post go; those of receivables and other agendas, which nothing posts again, stay.
void TAccountingUpkeep::clearDenik(const std::function<void(const QString &)> &step)
{
    // Without Repost the journal stays as it is, because the lines could not be made again; the
    // step is still reported.
    if (Repost)
        m_db.ExecSQL(QStringLiteral("DELETE FROM CDENIK WHERE Agenda IN ('P', 'B', 'ID')"));
    step(QString());
}

// Each journal line's month and year follow its posting date; only lines that differ are written.
void TAccountingUpkeep::stampMonths()
{
    // the date's text is its ISO form on both engines
    const QString month = QStringLiteral("CAST(substr(CAST(KdyUcPripad AS VARCHAR(10)), 6, 2) AS INTEGER)");
    // For 2024-03-15 the year is characters 1 to 4, 2024, and the month characters 6 and 7, where
    // the cast turns 03 into 3.
    const QString year = QStringLiteral("CAST(substr(CAST(KdyUcPripad AS VARCHAR(10)), 1, 4) AS INTEGER)");
    // The IS NULL tests are needed because a comparison with NULL is not true in SQL, so lines
    // never stamped would be passed over.
    m_db.ExecSQL(QStringLiteral("UPDATE CDENIK SET Mesic = %1, Rok = %2 WHERE KdyUcPripad IS NOT NULL AND "
                                "(Mesic IS NULL OR Rok IS NULL OR Mesic <> %1 OR Rok <> %2)")
                     .arg(month, year));
    // A line without a posting date belongs to no month, so values left from a former date are
    // cleared.
    m_db.ExecSQL(QStringLiteral("UPDATE CDENIK SET Mesic = NULL, Rok = NULL WHERE KdyUcPripad IS NULL AND "
                                "(Mesic IS NOT NULL OR Rok IS NOT NULL)"));
}

// False ends the run. The outcome then says Failed or Stopped, or is still Done when a pass left a
// bad status without throwing; Run handles that last case.
bool TAccountingUpkeep::rebuild(TUdrzbaItem &item, const TOptions &options, TOutcome &outcome)
{
    const TPostingSettings &s = m_settings;
    const bool pu = s.FirmaOpen && s.IsPU;
    const QString pokladna = s.IsDomacnost ? QStringLiteral("Hotovost") : QStringLiteral("Pokladna");
    const QString dash = QStringLiteral(" - ");
    TUdrzbaTotals totals(m_db, s);
    TUpkeepPayments payments(m_db, s);
    // The fourth argument is also set for an open household without options.Repost, because
    // clearDenik empties the household's document lines whether or not that option is chosen.
    TUpkeepDocuments documents(m_db, s, payments, s.FirmaOpen && (options.Repost || s.IsDomacnost), Repost);
    TPostingEngine engine(m_db, s);

    // One step under its check pass: a stop or an error ends it and the run.
    const auto step = [&](const QString &caption, int total, const std::function<void(const TUpkeepDocuments::TStep &)> &work) {
        TCheckPassLists *lists = item.BeginCheck(caption);
        if (!lists) {
            outcome = TOutcome::Failed;
            return false;
        }
        QString document;
        // The document is remembered before anything else, so an error during its processing is
        // reported under its name. StepCheck returning true is the user's stop; the exception
        // carries it out of whatever pass is running.
        const TUpkeepDocuments::TStep progress = [&](const QString &doc) {
            document = doc;
            if (item.StepCheck(caption, doc))
                throw TUpkeepStopped{};
        };
        bool ok = true;
        try {
            if (item.SetCheckTotal(caption, QString(), total))
                throw TUpkeepStopped{};
            work(progress);
            // Flushed inside the try, so a failure while writing payments ends this step like an
            // error in its own work, and the next step does not start with payments pending.
            payments.Flush();
        } catch (const TUpkeepStopped &) {
            // TUpkeepStopped has no base class, so the error handlers below cannot take a stop for
            // a failure.
            outcome = TOutcome::Stopped;
            ok = false;
        } catch (const Exception &e) {
            lists->Critical << withDocument(document, e.Message());
            outcome = TOutcome::Failed;
            ok = false;
        } catch (const std::exception &e) {
            lists->Critical << withDocument(document, QString::fromUtf8(e.what()));
            outcome = TOutcome::Failed;
            ok = false;
        }
        // Reached after success, stop and error alike, so a pass that was begun is also ended.
        item.EndCheck();
        // A pass may have reported a problem without throwing. The status catches that and keeps
        // the following steps from building on its data.
        return ok && item.IsStatusOk();
    };
    const auto count = [&](const char *table) { return documents.Count(table); };
    // Wraps work done in one piece as a step with a single report. The report comes after the
    // work, so a stop takes effect only once the work has finished.
    const auto whole = [](const std::function<void()> &work) {
        return [work](const TUpkeepDocuments::TStep &progress) {
            work();
            progress(QString());
        };
    };

    if (!step(QStringLiteral("Inicializace seznamů"), 2, [&](const TUpkeepDocuments::TStep &progress) {
            // The two reports below match the total of 2 given to this step.
            totals.ResetObratySeznamu();
            progress(QString());
            m_db.ExecSQL(QStringLiteral("DELETE FROM CPZZ"));
            progress(QString());
        }))
        return false;
    // Has to come before the CPZ steps, because it decides by the Uctovano flags that a later step
    // rewrites.
    if (options.Repost &&
        !step(s.NazevDeniku + dash + QStringLiteral("příprava zaúčtování"), count("CDENIK"),
              [&](const TUpkeepDocuments::TStep &progress) { prepareZauctovani(progress); }))
        return false;
    if (!step(s.NazevPZ + dash + QStringLiteral("příprava"), count("CPZ"), whole([&] {
                  // rows of invoices whose invoice is gone; the invoice tables live with the stock module
                  for (const auto &[agenda, table] : {std::pair{"PF", "SPFH"}, std::pair{"VF", "SVFH"}})
                      if (m_db.TableExists(m_db.SchemaFor(QString()), QLatin1String(table)))
                          m_db.ExecSQL(QStringLiteral("DELETE FROM CPZ WHERE Agenda = ? AND NOT EXISTS (SELECT 1 "
                                                      "FROM %1 f WHERE f.DoklSRada = CPZ.DoklSRada AND "
                                                      "f.DoklSCislo = CPZ.DoklSCislo)")
                                           .arg(QLatin1String(table)),
                                       {QString::fromLatin1(agenda)});
              })))
        return false;
    if (!step(QStringLiteral("Dokladové řady - příprava"), count("LDOKLADY"), whole([&] {
                  // There is no condition, so a series that no longer has documents loses its old
                  // figures too.
                  m_db.ExecSQL(QStringLiteral("UPDATE LDOKLADY SET PS = 0, Prijem = 0, Vydej = 0"));
              })))
        return false;
    // Runs for a household with or without options.Repost, after the general preparation and
    // before the document passes that post the lines again.
    if (s.IsDomacnost && !step(s.NazevDeniku + dash + QStringLiteral("příprava"), count("CDENIK"),
                               [&](const TUpkeepDocuments::TStep &p) { clearDenik(p); }))
        return false;
    if (!step(s.NazevPZ + dash + QStringLiteral("příprava aktualizace úhrad"), count("CPZ"),
              [&](const TUpkeepDocuments::TStep &progress) {
                  // Done on each run; the posting below is only for double-entry books with
                  // options.Repost, the case in which prepareZauctovani removed the PZ lines.
                  payments.ClearOwnRows();
                  if (!(options.Repost && pu)) {
                      progress(QString());
                      return;
                  }
                  std::vector<QVariantList> rows;
                  {
                      // Rows of agendas PF and VF are left out here; the step after this one
                      // refreshes the receivables from the invoices. COALESCE keeps rows without
                      // an agenda, since NULL NOT IN (...) is not true and would drop them.
                      TSqlStatement st(m_db, QStringLiteral("SELECT DoklSRada, DoklSCislo, ZpusobUctovani, Uctovano "
                                                            "FROM CPZ WHERE COALESCE(Agenda, '') NOT IN ('PF', 'VF')"));
                      while (st.step())
                          rows.push_back({st.column(0), st.column(1), st.column(2), st.column(3)});
                  }
                  // The rows were read in full first, so the updates of CPZ below do not run under
                  // an open query on the same table.
                  for (const QVariantList &r : rows) {
                      const QString rada = r[0].toString(), cislo = r[1].toString(), uctovano = r[3].toString();
                      progress(rada + cislo);
                      // The lines of these records were kept by prepareZauctovani, as with A/R and
                      // A/M, so posting them again would double them.
                      if (uctovano == u"M" || (r[2].toString() == u"A" && uctovano == u"R"))
                          continue;
                      // A record that is not posted automatically is not posted here. Its flag is
                      // set from what the journal holds: R when there is at least one line, N when
                      // there is none.
                      if (r[2].toString() != u"A") {
                          const bool lines = m_db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM CDENIK WHERE "
                                                                             "DoklRada = ? AND DoklCislo = ?"),
                                                              {rada, cislo})
                                                 .toInt() > 0;
                          m_db.ExecSQL(QStringLiteral("UPDATE CPZ SET Uctovano = ? WHERE DoklSRada = ? AND "
                                                      "DoklSCislo = ?"),
                                       {lines ? QStringLiteral("R") : QStringLiteral("N"), rada, cislo});
                          continue;
                      }
                      TSqlStatement st(m_db, QStringLiteral("SELECT KdyUcPripad, DoklSRada, DoklSCislo, VarSym, "
                                                            "ParZnak, Text, Druh, SmerPlatby, Firma, Stredisko, Vykon, "
                                                            "Zakazka, Poznamka, DokladS, COALESCE(CelkemVlastni, 0), "
                                                            "COALESCE(ZpracovatDPH, 0), UcetMD, UcetD, TypDPH, "
                                                            "COALESCE(DPHz, 0), COALESCE(DPHs, 0) FROM CPZ WHERE "
                                                            "DoklSRada = ? AND DoklSCislo = ?"));
                      // The key was read from CPZ within this same transaction, so a single step
                      // is enough to reach the row. The column numbers below follow the order of
                      // the SELECT list.
                      st.bindAll({rada, cislo});
                      st.step();
                      TPostToDenikArgs a;
                      // Old and new key are equal because the record is not being renumbered; Klic
                      // 0 addresses the record as a whole.
                      a.OldKey = a.Key = {rada, cislo, 0};
                      a.KdyUcPripad = st.column(0).toDate();
                      a.VarSym = st.column(3).toString();
                      a.ParZnak = st.column(4).toString();
                      a.Text = st.column(5).toString();
                      a.Druh = st.column(6).toString();
                      a.SmerPlatby = st.column(7).toString();
                      a.Firma = st.column(8).toString();
                      a.Stredisko = st.column(9).toString();
                      a.Vykon = st.column(10).toString();
                      a.Zakazka = st.column(11).toString();
                      a.Poznamka = st.column(12).toString();
                      a.Agenda = QStringLiteral("PZ");
                      a.Doklad = st.column(13).toString();
                      a.Castka = st.column(14).toDouble();
                      a.ZpracovatDPH = st.column(15).toInt() != 0;
                      a.UcetMD = st.column(16).toString();
                      a.UcetD = st.column(17).toString();
                      a.TypDPH = st.column(18).toString();
                      a.DPHz = st.column(19).toDouble();
                      a.DPHs = st.column(20).toDouble();
                      a.Batch = true;
                      // The engine is told that a transaction is already running: the unit of work
                      // opened in Run spans the whole rebuild.
                      a.InTransaction = true;
                      // The flag becomes A only when the engine reports the record as posted;
                      // other results leave it unchanged.
                      if (engine.PostToDenik(a) == TPostResult::Posted)
                          m_db.ExecSQL(QStringLiteral("UPDATE CPZ SET Uctovano = 'A' WHERE DoklSRada = ? AND "
                                                      "DoklSCislo = ?"),
                                       {rada, cislo});
                  }
              }))
        return false;
    // Invoice rows start again from their invoices with nothing paid, before the payments are applied.
    if (!step(s.NazevPZ + dash + QStringLiteral("aktualizace z faktur"), CountInvoiceHeaders(m_db),
              [&](const TUpkeepDocuments::TStep &progress) {
                  RefreshReceivablesFromInvoices(m_db, [&](const QString &, const QString &document) { progress(document); });
              }))
        return false;
    // The conditions are joined by ||, so the first step that fails skips the rest. Items of bank
    // statements are processed before the statements themselves.
    if (!step(pokladna, count("CPOKL"), [&](const TUpkeepDocuments::TStep &p) { documents.Pokladna(p); }) ||
        !step(QStringLiteral("Položky bankovních výpisů"), count("CBANKAP"),
              [&](const TUpkeepDocuments::TStep &p) { documents.BankaP(p); }) ||
        !step(QStringLiteral("Bankovní výpisy"), count("CBANKA"),
              [&](const TUpkeepDocuments::TStep &p) { documents.Banka(p); }) ||
        !step(QStringLiteral("Interní doklady"), count("CINTDOKL"),
              [&](const TUpkeepDocuments::TStep &p) { documents.IntDokl(p); }) ||
        !step(QStringLiteral("Příkazy k úhradě"), count("CPREPR"),
              [&](const TUpkeepDocuments::TStep &p) { documents.PrevPrik(p); }))
        return false;
    // Stands outside the steps, so an exception here is not turned into a message; it goes up to
    // Run, which releases the tables and throws it on.
    engine.StampJournalChange();
    if (pu && !step(QStringLiteral("Inicializace účtového rozvrhu"), count("LROZVRH"),
                    whole([&] { totals.ResetRozvrhObraty(); })))
        return false;
    // The journal's turnovers by sums grouped per account, column and kind (the same figures as line by
    // line, tests/ledger/posting/InvariantTest), each line's month and year from its posting date, then
    // the payments its payment lines make.
    if (!step(s.NazevDeniku, 3, [&](const TUpkeepDocuments::TStep &progress) {
            // The journal has to be complete at this point: the turnovers come from its lines,
            // including those the steps above have just posted. Three reports match the total of
            // 3.
            totals.PrepocetObratu();
            progress(QString());
            stampMonths();
            progress(QString());
            // Payments recorded in the journal itself are applied after those of the document
            // passes.
            payments.ApplyRecords(TPZPaymentKind::Denik);
            progress(QString());
        }))
        return false;
    // Exactly one branch runs: accounts of the chart in double-entry books, budget columns
    // otherwise.
    if (pu ? !step(QStringLiteral("Aktualizace účtů"), count("LROZVRH"), whole([&] { totals.UpdateAnalytickeUcty(); }))
           : !step(s.NazevSloupcu, count("LSLOUPCE"), whole([&] { totals.UpdateSloupceRozpocet(); })))
        return false;
    // Comes last because the payment state depends on the payments from both the documents and the
    // journal.
    return step(s.NazevPZ + dash + QStringLiteral("aktualizace úhrad"), count("CPZ"),
                [&](const TUpkeepDocuments::TStep &p) { payments.UpdateStavUhrad(p); });
}

TAccountingUpkeep::TOutcome TAccountingUpkeep::Run(TUdrzbaItem &item, const TOptions &options)
{
    // Refused tells the caller that the run never started; hold has already given back what it had
    // taken, so there is nothing to release.
    if (!hold(item))
        return TOutcome::Refused;
    TOutcome outcome = TOutcome::Done;
    try {
        // The unit lives only inside the try block, so the transaction is closed, committed or
        // not, before either path below releases the tables to other users.
        TUnitOfWork unit(m_db);
        if (rebuild(item, options, outcome) && outcome == TOutcome::Done)
            unit.Commit();
        else if (outcome == TOutcome::Done)
            outcome = TOutcome::Stopped;
    } catch (...) {
        // Without this the locks would outlive the run, since the finishing step below is skipped
        // when an exception goes on to the caller.
        release();
        throw;
    }
    // the finishing step in every case once the tables were held
    if (TCheckPassLists *lists = item.BeginCheck(QStringLiteral("Dokončení údržby účetnictví"))) {
        item.SetCheckTotal(item.CheckCaption(), QString(), 1);
        // Released before the closing messages; the outcome is settled by now and the transaction
        // is over.
        release();
        if (outcome == TOutcome::Stopped)
            lists->Warnings << QStringLiteral("Údržba účetnictví byla přerušena, data zůstala beze změny.");
        else if (outcome == TOutcome::Failed)
            lists->Critical << QStringLiteral("Údržba účetnictví nebyla dokončena, data zůstala beze změny.");
        item.StepCheck(item.CheckCaption(), QString());
        item.EndCheck();
    } else {
        // Even when the finishing pass cannot be opened, the locks have to go.
        release();
    }
    // The checks read committed data and run without the table locks. They are skipped after a
    // stop or a failure, and the first one that leaves a bad status ends the series; the outcome
    // stays Done.
    if (outcome == TOutcome::Done && options.CheckRecords)
        for (const auto &check : RecordChecks) {
            if (!item.IsStatusOk())
                break;
            check(item);
        }
    return outcome;
}
