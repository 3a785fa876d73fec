/*
 * Checks the primary records behind a VAT return and gathers the findings as a protocol and a list
 * of messages. RunVatRecordChecks calls each agenda's Walk in turn; a walk goes through its table
 * row by row, puts the records of the period to that agenda's own rules and reports the results to
 * TVatCheckRun::Checked. One TVatCheckRun is shared by all agendas, while the counters start anew
 * for each. A stop request travels as EVatChecksStopped from Step up to RunVatRecordChecks, and
 * the table guards undo their changes on the way. The two writers at the end take the finished
 * messages and protocol.
 */
#include "ledger/vat/VatRecordChecks.h"

#include "ledger/BankaP.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/DocumentRules.h"
#include "ledger/IntDokl.h"
#include "ledger/PZRules.h"
#include "ledger/Pokladna.h"

#include "data/PostingRoutines.h"
#include "data/ProgramFolders.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"

#include <QFile>
#include <QTextStream>

TSlot<std::vector<TVatCheckAgenda>()> VatInvoiceCheckAgendas("VatInvoiceCheckAgendas");

namespace {

const QString kChecksCaption = QStringLiteral("Průvodce zpracováním DPH");

// Day and month come without leading zeros, as in 1.3.2026.
QString vatCheckShortDate(const QDate &d)
{
    return d.toString(QStringLiteral("d.M.yyyy"));
}

// While an agenda is walked its table has no filter and no master link and shows nothing in its controls;
// afterwards all is as before, its place too.
class TVatCheckTableWalk
{
public:
    explicit TVatCheckTableWalk(TFTable &table)
        : m_table(table)
        , m_wasActive(table.Active())
        , m_filtered(table.Filtered())
        , m_source(table.MasterSource())
        , m_fields(table.MasterFields())
    {
        // Unsaved edits are looked for before anything is touched, so a refusal leaves the table
        // as it was.
        QString unsaved;
        if (CollectUnsavedTable(table, unsaved))
            throw Exception(UnsavedTablesText(unsaved));
        m_table.DisableControls();
        // Only a table that was already open has a place to return to; for one opened here m_at
        // stays empty and the destructor closes the table.
        if (!m_wasActive)
            m_table.Open();
        else
            m_at = m_table.GetBookmark();
        // A filter or a master link left on would hide rows from the walk, and records of the
        // period would go unchecked.
        if (m_filtered)
            m_table.SetFiltered(false);
        if (m_source)
            m_table.SetMasterSource(nullptr);
    }
    // Runs at the normal end of a walk and also while a stop or a failing check unwinds it. The
    // link and the filter come back before the bookmark is sought, so the place is looked up among
    // the rows the table showed before.
    ~TVatCheckTableWalk()
    {
        try {
            if (m_source) {
                m_table.SetMasterSource(m_source);
                m_table.SetMasterFields(m_fields);
            }
            if (m_filtered)
                m_table.SetFiltered(true);
            if (!m_wasActive)
                m_table.Close();
            else if (!m_at.isEmpty() && m_table.BookmarkValid(m_at))
                m_table.GotoBookmark(m_at);
        } catch (const Exception &) {
            // the record went away meanwhile; the table stays where the walk left it
        }
        // Stands after the try block, so the controls are enabled again even when restoring the
        // rest failed.
        m_table.EnableControls();
    }
    // A copy would restore the same table twice and enable its controls once too often.
    TVatCheckTableWalk(const TVatCheckTableWalk &) = delete;
    TVatCheckTableWalk &operator=(const TVatCheckTableWalk &) = delete;

private:
    TFTable &m_table;
    bool m_wasActive;
    bool m_filtered;
    TDataSource *m_source;
    QString m_fields;
    TBookmark m_at;
};

QString vatCheckText(TFTable &t, const char *name)
{
    return t.FieldByName(QLatin1String(name))->AsString();
}

bool vatCheckFlag(TFTable &t, const char *name)
{
    return t.FieldByName(QLatin1String(name))->AsBoolean();
}

QDate vatCheckDate(TFTable &t, const char *name)
{
    return t.FieldByName(QLatin1String(name))->AsDateTime().date();
}

// The document, agenda and partner name come from the caller because the agendas differ there: the
// document is read from DokladS or Doklad, and the name is either a column of the row or looked up
// by TPartnerNames.
TVatCheckRecord vatCheckRecordOf(TFTable &t, const QString &doklad, const QString &agenda, const QString &nazev)
{
    TVatCheckRecord r;
    r.Doklad = doklad;
    r.Agenda = agenda;
    r.Text = vatCheckText(t, "Text");
    r.Firma = vatCheckText(t, "Firma");
    r.FirmaNazev = nazev;
    r.DatumDPH = vatCheckDate(t, "DatumDPH");
    r.ZaklDPHz = t.FieldByName(QStringLiteral("ZaklDPHz"))->AsFloat();
    r.DPHz = t.FieldByName(QStringLiteral("DPHz"))->AsFloat();
    r.ZaklDPHs = t.FieldByName(QStringLiteral("ZaklDPHs"))->AsFloat();
    r.DPHs = t.FieldByName(QStringLiteral("DPHs"))->AsFloat();
    r.BezDane = t.FieldByName(QStringLiteral("BezDane"))->AsFloat();
    return r;
}

// The name of a partner of the address book.
class TPartnerNames
{
public:
    // One statement serves a whole walk; each call of Of binds the partner's code, steps and
    // resets it for the next.
    explicit TPartnerNames(TDatabase &db)
        : m_query(db, QStringLiteral("SELECT Nazev FROM LADRESY WHERE Firma = ?"))
    {}
    QString Of(const QString &firma)
    {
        if (firma.isEmpty())
            return {};
        m_query.bind(1, firma);
        // The name is copied out before the reset; a code without a row gives an empty name.
        const QString name = m_query.step() ? m_query.column(0).toString() : QString();
        m_query.reset();
        return name;
    }

private:
    TSqlStatement m_query;
};

using TVatRecordCheckFn = std::function<bool(TCheckList &)>;

void vatCheckCheckRecord(TVatCheckRun &run, TVatCheckCounters &counters, const TVatCheckRecord &record,
                         const TVatRecordCheckFn &errors, const TVatRecordCheckFn &warnings)
{
    // Both sets of checks run whatever the first one finds, so a record with errors still gets its
    // warnings. The checks' bool results are not used: the entries in the lists decide.
    TCheckList e, w;
    errors(e);
    warnings(w);
    run.Checked(counters, record, e, w);
}

bool vatCheckVatRecordOfPeriod(TVatCheckRun &run, TFTable &t)
{
    // Both conditions must hold. For a period of 1 to 31 March a record dated 31 March is in and
    // one dated 1 April is out; InPeriod also turns down an invalid date.
    return vatCheckFlag(t, "ZpracovatDPH") && run.InPeriod(vatCheckDate(t, "DatumDPH"));
}

void vatCheckWalkPZ(TdmC &dm, TVatCheckRun &run, TVatCheckCounters &counters)
{
    TFTable &t = *dm.taPZ;
    // The guard needs a name to live until the function ends; an unnamed temporary would restore
    // the table before the loop began.
    const TVatCheckTableWalk walk(t);
    for (t.First(); !t.Eof(); t.Next()) {
        const QString agenda = vatCheckText(t, "Agenda");
        // Rows of the agendas PF and VF, of TypDokladu P and those flagged Stornovano are passed
        // over entirely: they do not raise the Records count either.
        if (vatCheckVatRecordOfPeriod(run, t) && agenda != u"PF" && agenda != u"VF" &&
            vatCheckText(t, "TypDokladu") != u"P" && !vatCheckFlag(t, "Stornovano"))
            vatCheckCheckRecord(
                run, counters, vatCheckRecordOf(t, vatCheckText(t, "DokladS"), agenda, vatCheckText(t, "FirmaNazev")),
                [&dm](TCheckList &l) { return dm.PZ().Rules().CheckErrors(l); },
                [&dm](TCheckList &l) { return dm.PZ().Rules().CheckWarnings(l); });
        // Called for passed-over rows too, so a stop is answered even during a long stretch
        // outside the period.
        run.Step();
    }
}

// Summary items are counted, never checked: their documents' checks cover them.
void vatCheckCountSummaryItems(TFTable &items, TVatCheckRun &run, TVatCheckCounters &counters)
{
    const TVatCheckTableWalk walk(items);
    for (items.First(); !items.Eof(); items.Next()) {
        // Only Records grows: 3 checked documents and 7 summary items show as 10 records, with the
        // error and warning counts coming from the 3.
        if (vatCheckVatRecordOfPeriod(run, items))
            run.Counted(counters);
        run.Step();
    }
}

void vatCheckWalkPokladna(TdmC &dm, TVatCheckRun &run, TVatCheckCounters &counters)
{
    {
        // The inner block ends the guard's life, so taPokladna is restored before the walk over
        // taPokladnaSD starts.
        TFTable &t = *dm.taPokladna;
        const TVatCheckTableWalk walk(t);
        for (t.First(); !t.Eof(); t.Next()) {
            if (vatCheckVatRecordOfPeriod(run, t))
                vatCheckCheckRecord(
                    run, counters,
                    vatCheckRecordOf(t, vatCheckText(t, "Doklad"), QStringLiteral("P"), vatCheckText(t, "FirmaNazev")),
                    [&dm](TCheckList &l) { return dm.Pokladna().Rules().CheckErrors(l); },
                    [&dm](TCheckList &l) { return dm.Pokladna().Rules().CheckWarnings(l); });
            run.Step();
        }
    }
    vatCheckCountSummaryItems(*dm.taPokladnaSD, run, counters);
}

void vatCheckWalkBanka(TdmC &dm, TVatCheckRun &run, TVatCheckCounters &counters)
{
    TPartnerNames names(*dm.dbS());
    TFTable &t = *dm.taBankaP;
    const TVatCheckTableWalk walk(t);
    for (t.First(); !t.Eof(); t.Next()) {
        if (vatCheckVatRecordOfPeriod(run, t))
            vatCheckCheckRecord(
                run, counters,
                vatCheckRecordOf(t, vatCheckText(t, "DokladS"), QStringLiteral("B"),
                                 names.Of(vatCheckText(t, "Firma"))),
                [&dm](TCheckList &l) { return dm.BankaP().CheckBankaPErrors(l, nullptr, true); },
                [&dm](TCheckList &l) { return dm.BankaP().CheckBankaPWarnings(l, nullptr, true); });
        run.Step();
    }
}

void vatCheckWalkIntDokl(TdmC &dm, TVatCheckRun &run, TVatCheckCounters &counters)
{
    {
        TPartnerNames names(*dm.dbS());
        TFTable &t = *dm.taIntDokl;
        // As in the cash walk, this guard ends with its block, before the summary items are
        // walked.
        const TVatCheckTableWalk walk(t);
        for (t.First(); !t.Eof(); t.Next()) {
            if (vatCheckVatRecordOfPeriod(run, t))
                vatCheckCheckRecord(
                    run, counters,
                    vatCheckRecordOf(t, vatCheckText(t, "Doklad"), QStringLiteral("ID"),
                                     names.Of(vatCheckText(t, "Firma"))),
                    [&dm](TCheckList &l) { return dm.IntDokl().Rules().CheckErrors(l); },
                    [&dm](TCheckList &l) { return dm.IntDokl().Rules().CheckWarnings(l); });
            run.Step();
        }
    }
    vatCheckCountSummaryItems(*dm.taIntDoklSD, run, counters);
}

void vatCheckDefineMsgDphColumns(TFTable &work)
{
    // WriteMsgDphTable finds these fields by name, so a column renamed or dropped here must change
    // there as well.
    TFieldDefs &defs = work.FieldDefs();
    defs.Add(QStringLiteral("Doklad"), ftString, 12);
    defs.Add(QStringLiteral("Agenda"), ftString, 2);
    defs.Add(QStringLiteral("Text"), ftString, 40);
    defs.Add(QStringLiteral("Firma"), ftString, 5);
    defs.Add(QStringLiteral("FirmaNazev"), ftString, 40);
    defs.Add(QStringLiteral("DatumDPH"), ftDate);
    for (const char *amount : {"ZaklDPHz", "DPHz", "ZaklDPHs", "DPHs", "BezDane"})
        defs.Add(QLatin1String(amount), ftFloat);
    // Two characters, enough for the longer of the two marks, "Ch".
    defs.Add(QStringLiteral("TypChyby"), ftString, 2);
    defs.Add(QStringLiteral("Hlaseni"), ftString, 255);
}

} // namespace

// The head goes in at once, so a run without findings still leaves a protocol of two lines naming
// the period.
TVatCheckRun::TVatCheckRun(const TVatPeriod &period, std::function<bool()> stopRequested)
    : m_period(period)
    , m_stopRequested(std::move(stopRequested))
    , m_protocol(VatCheckProtocolHead(period))
{}

void TVatCheckRun::Checked(TVatCheckCounters &counters, const TVatCheckRecord &record, const TCheckList &errors,
                           const TCheckList &warnings)
{
    // Counted before the early return: a record without messages raises Records but leaves no
    // trace in the protocol.
    ++counters.Records;
    counters.Errors += int(errors.size());
    counters.Warnings += int(warnings.size());
    if (errors.isEmpty() && warnings.isEmpty())
        return;
    m_protocol << QString(60, u'-');
    // A single arg call fills all five places in one pass, so a record text that happens to
    // contain %5 is printed as it stands.
    m_protocol << QStringLiteral("%1\t%2,\t%3,\t%4,\t%5")
                      .arg(record.Agenda, record.Doklad, vatCheckShortDate(record.DatumDPH), record.Text,
                           record.FirmaNazev);
    // Each entry goes to both outputs. A record with 2 errors and 1 warning adds five protocol
    // lines (the rule, the record and three entries) and three messages, each with its own copy of
    // the record.
    for (const TCheckEntry &e : errors) {
        m_protocol << QStringLiteral("Chyba: ") + e.Text;
        m_messages.push_back({record, QStringLiteral("Ch"), e.Text});
    }
    for (const TCheckEntry &w : warnings) {
        m_protocol << QStringLiteral("Upozornění: ") + w.Text;
        m_messages.push_back({record, QStringLiteral("V"), w.Text});
    }
}

void TVatCheckRun::Step() const
{
    // Without a callback the run cannot be stopped. Throwing ends a walk from inside its loop,
    // with no flag for the walks to pass back.
    if (m_stopRequested && m_stopRequested())
        throw EVatChecksStopped();
}

std::vector<TVatCheckAgenda> AccountingVatCheckAgendas(TdmC &dm)
{
    // The walks keep a reference to dm, so the data module must outlive the returned list.
    return {
        {QStringLiteral("Pohledávky a závazky"),
         [&dm](TVatCheckRun &run, TVatCheckCounters &c) { vatCheckWalkPZ(dm, run, c); }},
        {QStringLiteral("Pokladna"),
         [&dm](TVatCheckRun &run, TVatCheckCounters &c) { vatCheckWalkPokladna(dm, run, c); }},
        {QStringLiteral("Bankovní výpisy"),
         [&dm](TVatCheckRun &run, TVatCheckCounters &c) { vatCheckWalkBanka(dm, run, c); }},
        {QStringLiteral("Interní doklady"),
         [&dm](TVatCheckRun &run, TVatCheckCounters &c) { vatCheckWalkIntDokl(dm, run, c); }},
    };
}

QString TVatCheckResult::Text() const
{
    // The order of the tests decides: a run stopped after finding 2 errors reports the errors, not
    // the interruption, and warnings are mentioned only for a complete run without errors.
    if (Errors > 0)
        return QStringLiteral(
            "Kontrolované záznamy prvotní evidence obsahují chyby.\nUkončete průvodce zpracováním DPH "
            "a chyby opravte.");
    if (Interrupted)
        return QStringLiteral("Kontrola záznamů prvotní evidence byla přerušena.");
    if (Warnings > 0)
        return QStringLiteral("Kontrolované záznamy prvotní evidence obsahují varování.\nMůžete pokračovat tlačítkem "
                              "Další.");
    return QStringLiteral("Kontrolované záznamy prvotní evidence jsou bez chyby.\nMůžete pokračovat tlačítkem Další.");
}

TVatCheckResult RunVatRecordChecks(TVatCheckRun &run, const std::vector<TVatCheckAgenda> &agendas,
                                   const TVatCheckAgendaShown &shown)
{
    TVatCheckResult result;
    for (size_t i = 0; i < agendas.size(); ++i) {
        // Fresh for each agenda, so the first call of shown reports zeros and the second this
        // agenda's counts alone.
        TVatCheckCounters counters;
        if (shown)
            shown(int(i), counters, false);
        bool ended = false;
        try {
            agendas[i].Walk(run, counters);
        } catch (const EVatChecksStopped &) {
            // This handler must stand before the one for Exception, its base class, or a stop
            // would be shown as an error message.
            ended = true;
        } catch (const Exception &e) {
            // A failing check ends the run as an interrupted one, and says why.
            ShowErrorMsg(kChecksCaption, e.Message());
            ended = true;
        }
        // What was counted before a stop or failure is kept: when the third of four agendas is
        // stopped, Agendas holds three entries and the totals include the third's.
        result.Agendas.push_back(counters);
        result.Errors += counters.Errors;
        result.Warnings += counters.Warnings;
        if (shown)
            shown(int(i), counters, true);
        if (ended) {
            result.Interrupted = true;
            break;
        }
    }
    return result;
}

QStringList VatCheckProtocolHead(const TVatPeriod &period)
{
    return {QStringLiteral("Zpracování DPH, kontrola záznamů prvotní evidence"),
            QStringLiteral("Období zpracování DPH %1 - %2")
                .arg(vatCheckShortDate(period.Od), vatCheckShortDate(period.Do))};
}

std::unique_ptr<TFTable> WriteMsgDphTable(TDatabase &db, const std::vector<TVatCheckMessage> &messages,
                                          const QString &folder)
{
    auto work = std::make_unique<TFTable>(&db);
    work->SetDatabaseName(folder.isEmpty() ? GetRunWorkDir() : folder);
    work->SetTableName(QStringLiteral("MsgDph"));
    work->ConfirmUsrPost = false;
    work->ConfirmUsrDelete = false;
    vatCheckDefineMsgDphColumns(*work);
    if (work->Exists()) {
        try {
            work->DeleteTable();
        } catch (const Exception &) {
            ShowErrorMsg(kChecksCaption, QStringLiteral("Chyba při mazání souboru %1").arg(QStringLiteral("MsgDph")));
        }
    }
    work->CreateTable();
    work->Open();
    // One row per message: a record with three messages fills three rows with the same amounts, so
    // adding up a column counts it three times. A record without messages has no row.
    for (const TVatCheckMessage &m : messages) {
        const TVatCheckRecord &r = m.Record;
        work->Append();
        // Values pass as QVariant so that an invalid date can be given as an empty value instead
        // of a date.
        const auto set = [&work](const char *name, const QVariant &value) {
            work->FieldByName(QLatin1String(name))->SetValue(value);
        };
        set("Doklad", r.Doklad);
        set("Agenda", r.Agenda);
        set("Text", r.Text);
        set("Firma", r.Firma);
        set("FirmaNazev", r.FirmaNazev);
        set("DatumDPH", r.DatumDPH.isValid() ? QVariant(r.DatumDPH) : QVariant());
        set("ZaklDPHz", r.ZaklDPHz);
        set("DPHz", r.DPHz);
        set("ZaklDPHs", r.ZaklDPHs);
        set("DPHs", r.DPHs);
        set("BezDane", r.BezDane);
        set("TypChyby", m.TypChyby);
        set("Hlaseni", m.Hlaseni);
        work->Post();
    }
    return work;
}

void SaveVatCheckProtocol(const QStringList &protocol, const QString &folder)
{
    const QString name = QDir(folder.isEmpty() ? GetRunWorkDir() : folder).filePath(QStringLiteral("Kontroly DPH.rtf"));
    QFile file(name);
    // Truncate replaces the protocol of an earlier run; Text turns each '\n' into the platform's
    // line ending.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text)) {
        ShowErrorMsg(kChecksCaption, QStringLiteral("Chyba při zápisu do souboru %1").arg(name));
        return;
    }
    QTextStream out(&file);
    for (const QString &line : protocol)
        out << line << '\n';
    // The stream buffers its output, so it must be flushed before the file's error is read;
    // otherwise a write that fails only now, as on a full disk, would go unreported.
    out.flush();
    if (file.error() != QFile::NoError)
        ShowErrorMsg(kChecksCaption, QStringLiteral("Chyba při zápisu do souboru %1").arg(name));
}
