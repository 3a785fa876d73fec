/*
 * Builds the work table of a period's VAT records from the agendas' own tables. A collection reads
 * the VAT types of the return layout, then walks the invoice tables and the single-statement
 * sources. A record must pass the check of the company's own VAT number and have a known VAT type;
 * it is then expanded into rows, which go to one shared row writer. The column definitions, the
 * writer's name list and the order of values in Write describe the same table and must change
 * together. The caller creates the table, opens it and only then collects into it.
 */
#include "ledger/vat/ZazPvDPH.h"

#include "ledger/FieldRoutines.h"
#include "ledger/FieldValues.h"
#include "ledger/vat/VatRecordRows.h"

#include "data/ProgramFolders.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TTableAppender.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

namespace {

const QString kCollectCaption = QStringLiteral("Průvodce zpracováním DPH");

// The writer cuts texts to these sizes, so a document number of 14 characters is stored with 12.
void zazPvDefineZazPvColumns(TFTable &work)
{
    TFieldDefs &defs = work.FieldDefs();
    defs.Add(QStringLiteral("Doklad"), ftString, 12);
    defs.Add(QStringLiteral("Agenda"), ftString, 2);
    defs.Add(QStringLiteral("Text"), ftString, 40);
    defs.Add(QStringLiteral("Firma"), ftString, 5);
    defs.Add(QStringLiteral("FirmaNazev"), ftString, 40);
    defs.Add(QStringLiteral("FirmaDIC"), ftString, 14);
    defs.Add(QStringLiteral("DatumDPH"), ftDate);
    defs.Add(QStringLiteral("DatumUskutDPH"), ftDate);
    defs.Add(QStringLiteral("TypDPH"), ftString, 5);
    defs.Add(QStringLiteral("Plneni"), ftString, 1);
    defs.Add(QStringLiteral("TypDokladuDPH"), ftString, 1);
    defs.Add(QStringLiteral("RadekZaklad"), ftString, 3);
    defs.Add(QStringLiteral("RadekDan"), ftString, 3);
    defs.Add(QStringLiteral("Zahranicni"), ftBoolean);
    defs.Add(QStringLiteral("EU"), ftBoolean);
    defs.Add(QStringLiteral("Kraceni"), ftBoolean);
    defs.Add(QStringLiteral("SazbaDPH"), ftFloat);
    defs.Add(QStringLiteral("Sazba"), ftString, 1);
    defs.Add(QStringLiteral("Zaklad"), ftFloat);
    defs.Add(QStringLiteral("DPH"), ftFloat);
}

// Calls the progress at an agenda's start, every hundredth of its records and at its end.
class TAgendaProgress
{
public:
    // Keeps only a reference to progress, which has to outlive the object. The step is at least 1,
    // so that Record never takes a remainder by zero: 250 records give a step of 2, while 40
    // records or none give 1.
    TAgendaProgress(const TZazPvProgress &progress, const QString &agenda, int count)
        : m_progress(progress)
        , m_agenda(agenda)
        , m_count(count)
        , m_step(std::max(1, count / 100))
    {}
    bool Start() { return report(0); }
    bool Record()
    {
        ++m_done;
        // Between the steps the answer is true without asking, so a wish to stop is noticed at the
        // next multiple of the step.
        return m_done % m_step == 0 ? report(m_done) : true;
    }
    // Reports the full count after a stop too; the answer is not used, since the agenda is over
    // either way.
    void End() { report(m_count); }

private:
    // An empty progress function means to go on.
    bool report(int position) { return !m_progress || m_progress(m_agenda, position, m_count); }

    const TZazPvProgress &m_progress;
    QString m_agenda;
    int m_count;
    int m_step;
    int m_done = 0;
};

void zazPvWriteRows(TZazPvRowWriter &work, const std::vector<TZazPvRow> &rows)
{
    for (const TZazPvRow &row : rows)
        work.Write(row);
}

QString zazPvTextOf(const QVariant &v)
{
    return v.toString().trimmed();
}

// These eleven columns land at positions 8 to 18 of a source's statement, behind two for the
// number and six for the partner; zazPvSqlRecord reads them by position.
const QString kZazPvAmounts = QStringLiteral("t1.DatumDPH, t1.DatumUskutDPH, t1.TypDPH, t1.ESazbaDPHz, t1.ESazbaDPHs, "
                                             "t1.ZaklDPHz, t1.DPHz, t1.ZaklDPHs, t1.DPHs, t1.BezDane, t1.DIC");
const QString kOwnPartner =
    QStringLiteral("t1.Text, t1.Firma, t1.FirmaNazev, t1.FirmaDIC, t1.FirmaJmeno, t1.FirmaMisto");
// Fills the same six places as kOwnPartner, but from the address book. One NULL part would make
// the whole joined name NULL, hence the COALESCE; TRIM drops the blank that a missing part leaves,
// so an empty Titul with KrestniJmeno "Eva" gives "Eva".
const QString kBookPartner = QStringLiteral(
    "t1.Text, t1.Firma, tA.Nazev, tA.DIC, TRIM(TRIM(TRIM(COALESCE(tA.Titul, '') || ' ' || COALESCE(tA.KrestniJmeno, "
    "'')) || ' ' || COALESCE(tA.Prijmeni, '')) || ' ' || COALESCE(tA.ZaPrijmenim, '')), tA.Misto");
// An outer join, so that a record whose partner is not in the address book still counts, only
// without the partner's details.
const QString kBookJoin = QStringLiteral(" LEFT OUTER JOIN LADRESY tA ON (t1.Firma = tA.Firma)");
// The placeholders take the period's first and last day, in that order. A record without DatumDPH
// fails the comparisons and is left out.
const QString kTaken =
    QStringLiteral(" WHERE COALESCE(t1.ZpracovatDPH, 0) <> 0 AND t1.DatumDPH >= ? AND t1.DatumDPH <= ?");

// The agendas read by one statement each. Every statement gives the same columns in this order: series and
// number (or the whole number), text, partner code, name, VAT number, person, town, VAT date, supply date,
// VAT type, the two rates, the five amounts, and the own VAT number.
struct TSqlSource
{
    QString Agenda;
    QString Sql;
};

QList<TSqlSource> zazPvSqlSources()
{
    // The statement ends in its WHERE clause, so a source can append further conditions that start
    // with AND.
    const auto select = [](const QString &number, const QString &partner, const QString &table, bool book) -> QString {
        return QStringLiteral("SELECT %1, %2, %3 FROM %4 t1%5")
                   .arg(number, partner, kZazPvAmounts, table, book ? kBookJoin : QString()) +
               kTaken;
    };
    const QString pair = QStringLiteral("t1.DoklRada, t1.DoklCislo");
    // A source that keeps its number in one column selects NULL in the place of the series;
    // zazPvSqlRecord joins both places, and the NULL adds an empty text. The "PZ" source leaves
    // out the agendas "PF" and "VF" because zazPvCollectInvoices reads the invoices from their own
    // tables, and they would otherwise enter twice.
    return {
        {QStringLiteral("PZ"),
         select(QStringLiteral("NULL, t1.DokladS"), kOwnPartner, QStringLiteral("CPZ"), false) +
             QStringLiteral(" AND COALESCE(t1.Stornovano, 0) = 0 AND COALESCE(t1.Agenda, '') <> 'PF' AND "
                            "COALESCE(t1.Agenda, '') <> 'VF' AND COALESCE(t1.TypDokladu, '') <> 'P'")},
        {QStringLiteral("P"), select(QStringLiteral("NULL, t1.Doklad"), kOwnPartner, QStringLiteral("CPOKL"), false)},
        {QStringLiteral("P"), select(pair, kOwnPartner, QStringLiteral("CPOKLSD"), false)},
        {QStringLiteral("B"), select(pair, kBookPartner, QStringLiteral("CBANKAP"), true)},
        {QStringLiteral("ID"),
         select(QStringLiteral("NULL, t1.Doklad"), kBookPartner, QStringLiteral("CINTDOKL"), true)},
        {QStringLiteral("ID"), select(pair, kOwnPartner, QStringLiteral("CINTDOKLSD"), false)},
    };
}

// Reads by position, so the order of columns in kZazPvAmounts and the partner lists is binding
// here. The own VAT number comes back through ownDic, since it only decides whether the record is
// taken and is no part of it.
TVatRecord zazPvSqlRecord(const TSqlStatement &q, const QString &agenda, QString &ownDic)
{
    TVatRecord r;
    r.Agenda = agenda;
    r.Doklad = q.column(0).toString() + q.column(1).toString();
    r.Text = q.column(2).toString();
    r.Firma = q.column(3).toString();
    r.FirmaNazev = FormatNazevInformativni(q.column(4).toString(), q.column(6).toString(), q.column(7).toString());
    r.FirmaDIC = q.column(5).toString();
    r.DatumDPH = IsoDateOf(q.column(8));
    r.DatumUskutDPH = IsoDateOf(q.column(9));
    r.TypDPH = q.column(10).toString();
    r.SazbaZ = q.column(11).toDouble();
    r.SazbaS = q.column(12).toDouble();
    r.ZaklDPHz = q.column(13).toDouble();
    r.DPHz = q.column(14).toDouble();
    r.ZaklDPHs = q.column(15).toDouble();
    r.DPHs = q.column(16).toDouble();
    r.BezDane = q.column(17).toDouble();
    ownDic = q.column(18).toString();
    return r;
}

int zazPvCountOf(TDatabase &db, const QString &sql, const TVatPeriod &p)
{
    // Wraps the source's own statement, so the count covers exactly the rows that zazPvCollectSql
    // walks, including those it then passes over.
    return db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM (%1) c").arg(sql), {p.Od, p.Do}).toInt();
}

bool zazPvCollectSql(TDatabase &db, TZazPvRowWriter &work, const TZazPvCollection &what,
                     const QHash<QString, TVatTypeLines> &types, const TSqlSource &source,
                     const TZazPvProgress &progress)
{
    TAgendaProgress steps(progress, source.Agenda, zazPvCountOf(db, source.Sql, what.Obdobi));
    bool goOn = steps.Start();
    TSqlStatement q(db, source.Sql);
    q.bindAll({what.Obdobi.Od, what.Obdobi.Do});
    while (goOn && q.step()) {
        QString ownDic;
        const TVatRecord record = zazPvSqlRecord(q, source.Agenda, ownDic);
        // A record under another own VAT number, or with a VAT type absent from the layout's
        // types, writes no row but still counts as progress.
        if (IsOwnVatRegistration(ownDic, what.DPHSlovensko)) {
            const auto type = types.constFind(record.TypDPH);
            if (type != types.constEnd())
                zazPvWriteRows(work, ExpandVatRecord(record, *type));
        }
        goOn = steps.Record();
    }
    steps.End();
    return goOn;
}

// Received ("PF") or issued ("VF") invoices: each taken header with its own amounts, then its taken items.
bool zazPvCollectInvoices(TDatabase &db, TZazPvRowWriter &work, const TZazPvCollection &what,
                          const QHash<QString, TVatTypeLines> &types, const QString &agenda,
                          const TZazPvProgress &progress)
{
    // Both kinds of invoice have tables of the same shape; the agenda picks the pair, and below it
    // the one column whose name differs, the own VAT number.
    const bool received = agenda == u"PF";
    const QString header = received ? QStringLiteral("SPFH") : QStringLiteral("SVFH");
    const QString items = received ? QStringLiteral("SPFP") : QStringLiteral("SVFP");
    // Without the invoice tables there is nothing to collect, which must not look like a stop:
    // false would make the caller skip the later agendas.
    if (!db.TableExists(db.SchemaFor(QString()), header))
        return true;
    // Shared by the count and the walk, so that the progress total matches the headers walked.
    const QString taken = QStringLiteral(" WHERE COALESCE(ZpracovatDPH, 0) <> 0 AND COALESCE(Stornovano, 0) = 0 AND "
                                         "DatumDPH >= ? AND DatumDPH <= ?");
    const QString headerSql =
        QStringLiteral("SELECT DoklSRada, DoklSCislo, Text, Firma, FirmaNazev, FirmaDIC, DatumDPH, DatumUskutDPH, "
                       "TypDPH, SazbaDPHz, SazbaDPHs, ZakladDPHzJ, DPHzJ, ZakladDPHsJ, DPHsJ, BezDaneJ, %1 FROM %2")
            .arg(received ? QStringLiteral("DICVlastni") : QStringLiteral("DodDIC"), header) +
        taken + QStringLiteral(" ORDER BY DoklSRada, DoklSCislo");
    // An item has its own flags for VAT processing and cancellation, so a taken header may have
    // items that are not. The date is compared in the loop below, because an item without one is
    // taken too.
    const QString itemSql =
        QStringLiteral("SELECT TypDPH, TypSazby, ZakladDPH, CelkemDPH, SazbaDPH, DatumDPH FROM %1 WHERE DoklSRada = ? "
                       "AND DoklSCislo = ? AND COALESCE(ZpracovatDPH, 0) <> 0 AND COALESCE(Stornovano, 0) = 0 "
                       "ORDER BY Klic")
            .arg(items);
    const TVatPeriod &p = what.Obdobi;
    TAgendaProgress steps(
        progress, agenda,
        db.SelectValue(QStringLiteral("SELECT COUNT(*) FROM %1").arg(header) + taken, {p.Od, p.Do}).toInt());
    bool goOn = steps.Start();
    TSqlStatement h(db, headerSql);
    h.bindAll({p.Od, p.Do});
    TSqlStatement item(db, itemSql);
    // A stop asked for in the middle of an invoice table takes effect when the table has been walked.
    while (h.step()) {
        // A header under another own VAT number takes its items out with it.
        if (IsOwnVatRegistration(h.column(16).toString(), what.DPHSlovensko)) {
            TVatRecord r;
            r.Agenda = agenda;
            r.Doklad = h.column(0).toString() + h.column(1).toString();
            r.Text = h.column(2).toString();
            r.Firma = h.column(3).toString();
            r.FirmaNazev = h.column(4).toString();
            r.FirmaDIC = h.column(5).toString();
            r.DatumDPH = IsoDateOf(h.column(6));
            r.DatumUskutDPH = IsoDateOf(h.column(7));
            r.TypDPH = h.column(8).toString();
            r.SazbaZ = h.column(9).toDouble();
            r.SazbaS = h.column(10).toDouble();
            r.ZaklDPHz = h.column(11).toDouble();
            r.DPHz = h.column(12).toDouble();
            r.ZaklDPHs = h.column(13).toDouble();
            r.DPHs = h.column(14).toDouble();
            r.BezDane = h.column(15).toDouble();
            // An unknown type on the header leaves out only the header's amounts; the items are
            // looked up by their own types.
            const auto type = types.constFind(r.TypDPH);
            if (type != types.constEnd())
                zazPvWriteRows(work, ExpandVatRecord(r, *type));
            item.bindAll({h.column(0), h.column(1)});
            while (item.step()) {
                const QDate itemDate = IsoDateOf(item.column(5));
                // For a period of January, an item dated 3 February is passed over although its
                // header is dated in January; an item with no date follows its header.
                if (itemDate.isValid() && (itemDate < p.Od || itemDate > p.Do))
                    continue;
                // The item inherits document, partner and dates from the header; only the VAT type
                // is replaced, and its rate and amounts go to ExpandVatItem separately.
                TVatRecord ir = r;
                ir.TypDPH = item.column(0).toString();
                const auto itemType = types.constFind(ir.TypDPH);
                if (itemType != types.constEnd())
                    zazPvWriteRows(work,
                                   ExpandVatItem(ir, *itemType, zazPvTextOf(item.column(1)), item.column(2).toDouble(),
                                                 item.column(3).toDouble(), item.column(4).toDouble()));
            }
            // Ends this header's run of the statement so that it can be bound again for the next
            // one.
            item.reset();
        }
        // Only remembers the stop for the return value; the loop goes on to the last header.
        if (!steps.Record())
            goOn = false;
    }
    steps.End();
    return goOn;
}

} // namespace

std::unique_ptr<TFTable> CreateZazPvDPHTable(TDatabase &db, const QString &folder)
{
    auto work = std::make_unique<TFTable>(&db);
    try {
        work->SetDatabaseName(folder.isEmpty() ? GetRunWorkDir() : folder);
        work->SetTableName(ZazPvDPHTableName());
        work->ConfirmUsrPost = false;
        work->ConfirmUsrDelete = false;
        zazPvDefineZazPvColumns(*work);
        if (work->Exists()) {
            // A failed delete shows its message and creation is still tried; if that throws as
            // well, the outer handler shows the second message and returns null.
            try {
                work->DeleteTable();
            } catch (const Exception &) {
                ShowErrorMsg(kCollectCaption, QStringLiteral("Chyba při mazání souboru %1").arg(ZazPvDPHTableName()));
            }
        }
        work->CreateTable();
        return work;
    } catch (const Exception &e) {
        ShowErrorMsg(kCollectCaption, e.Message());
        return nullptr;
    }
}

// The twenty names stand in the order in which Write lists the values; a value moved in one list
// alone would go into another column.
TZazPvRowWriter::TZazPvRowWriter(TFTable &work)
    : m_appender(std::make_unique<TTableAppender>(
          work, QStringList{QStringLiteral("Doklad"), QStringLiteral("Agenda"), QStringLiteral("Text"),
                            QStringLiteral("Firma"), QStringLiteral("FirmaNazev"), QStringLiteral("FirmaDIC"),
                            QStringLiteral("DatumDPH"), QStringLiteral("DatumUskutDPH"), QStringLiteral("TypDPH"),
                            QStringLiteral("Plneni"), QStringLiteral("TypDokladuDPH"), QStringLiteral("RadekZaklad"),
                            QStringLiteral("RadekDan"), QStringLiteral("Zahranicni"), QStringLiteral("EU"),
                            QStringLiteral("Kraceni"), QStringLiteral("SazbaDPH"), QStringLiteral("Sazba"),
                            QStringLiteral("Zaklad"), QStringLiteral("DPH")}))
{}

// Defined here, where TTableAppender is a complete type; the header only declares it, and
// unique_ptr needs the full type to delete it.
TZazPvRowWriter::~TZazPvRowWriter() = default;

void TZazPvRowWriter::Write(const TZazPvRow &row)
{
    // An invalid date is stored as NULL.
    const auto date = [](const QDate &d) { return d.isValid() ? QVariant(d) : QVariant(); };
    m_appender->Append({row.Doklad, row.Agenda, row.Text, row.Firma, row.FirmaNazev, row.FirmaDIC, date(row.DatumDPH),
                        date(row.DatumUskutDPH), row.TypDPH, row.Plneni, row.TypDokladuDPH, row.RadekZaklad,
                        row.RadekDan, row.Zahranicni, row.EU, row.Kraceni, row.SazbaDPH, row.Sazba, row.Zaklad,
                        row.DPH});
}

void AppendZazPvRow(TFTable &work, const TZazPvRow &row)
{
    // Sets up a writer for this single row; for many rows keep one TZazPvRowWriter and call its
    // Write.
    TZazPvRowWriter(work).Write(row);
}

bool CollectZazPvDPH(TDatabase &db, TFTable &work, const TZazPvCollection &what, const TZazPvProgress &progress)
{
    const QHash<QString, TVatTypeLines> types = ReadVatTypeLines(db, what.Verze);
    // The rows are written in one unit: a commit a row would cost a sync each.
    TUnitOfWork unit(db);
    TZazPvRowWriter rows(work);
    // The lambda lets a stop leave both loops at once and still reach the Commit below, which is
    // what keeps the rows already written. An exception skips the Commit.
    const bool whole = [&] {
        for (const char *agenda : {"PF", "VF"})
            if (!zazPvCollectInvoices(db, rows, what, types, QLatin1String(agenda), progress))
                return false;
        for (const TSqlSource &source : zazPvSqlSources())
            if (!zazPvCollectSql(db, rows, what, types, source, progress))
                return false;
        return true;
    }();
    unit.Commit();
    return whole;
}
