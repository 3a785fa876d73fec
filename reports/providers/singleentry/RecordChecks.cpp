#include "reports/providers/singleentry/RecordChecks.h"

#include "data/CheckLists.h"
#include "data/PostingRoutines.h"
#include "ledger/Banka.h"
#include "ledger/BankaP.h"
#include "ledger/DataCheckWalk.h"
#include "ledger/DataModC.h"
#include "ledger/DenikTableRules.h"
#include "ledger/DocumentRules.h"
#include "ledger/IntDokl.h"
#include "ledger/PZRules.h"
#include "ledger/Pokladna.h"
#include "ledger/PrevPrik.h"
#include "ledger/PrevPrikChecks.h"
#include "ledger/UzavOp.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlText.h"
#include "platform/db/TFieldDefs.h"
#include "platform/db/TQuery.h"
#include "platform/db/TTable.h"
#include "reports/framework/ReportLookups.h"
#include "reports/framework/ReportPreparation.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/recordchecks/CheckFindings.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

namespace {

using TRecordCheckFn = std::function<bool(TCheckList &)>;

// The columns of a finding before TypChyby and Chyba, in the order of RecordCheckColumns.
const char *const kRecordCheckColumns[] = {"Datum", "Doklad", "DoklRada", "DokladS", "VarSym", "FirmaNazev", "Text",
                                           "Castka"};

// One walk of the check: every record of Table, or with Lines every line under every record of Table.
struct TRecordCheckPass
{
    TFTable *Table = nullptr;
    TFTable *Lines = nullptr;
    QString Action;
    TRecordCheckFn Errors, Warnings;
    std::function<QVariantList()> Row; // the values of kRecordCheckColumns for the record checked
};

struct TRecordCheckMember
{
    const char *Form;
    QString DateField; // the field the definitions name for the period; the rows carry it as Datum
    std::vector<TRecordCheckPass> Passes;
};

QVariant recordCheckValue(const TFTable &table, const char *name)
{
    const TField *field = table.FindField(QLatin1String(name));
    return field && !field->IsNull() ? field->Value() : QVariant();
}

QString recordCheckText(const TFTable &table, const char *name)
{
    const TField *field = table.FindField(QLatin1String(name));
    return field ? field->AsString() : QString();
}

double recordCheckAmount(const TFTable &table, const char *name)
{
    return table.FieldByName(QLatin1String(name))->AsFloat();
}

// A document's finding: its date, designation, series, paid document, symbol, partner, text and amount.
std::function<QVariantList()> documentRow(TFTable &t, const char *date, const char *doklad, const char *rada,
                                          const char *amount)
{
    return [&t, date, doklad, rada, amount] {
        return QVariantList{recordCheckValue(t, date),
                            recordCheckText(t, doklad),
                            recordCheckText(t, rada),
                            recordCheckText(t, "DokladS"),
                            recordCheckText(t, "VarSym"),
                            recordCheckText(t, "CaFirmaNazev"),
                            recordCheckText(t, "Text"),
                            recordCheckAmount(t, amount)};
    };
}

// A header's finding: no paid document, symbol or partner; its note as the text.
std::function<QVariantList()> headerRow(TFTable &t, const char *date, std::function<double()> amount)
{
    return [&t, date, amount = std::move(amount)] {
        return QVariantList{recordCheckValue(t, date),
                            recordCheckText(t, "Doklad"),
                            recordCheckText(t, "DoklRada"),
                            QString(),
                            QString(),
                            QString(),
                            recordCheckText(t, "Poznamka"),
                            amount()};
    };
}

// A line's finding under its header: the header's date (so that the period finds it with its
// document), the designation from the line's series and number.
std::function<QVariantList()> lineRow(TFTable &header, const char *date, TFTable &line, const char *text,
                                      const char *amount)
{
    return [&header, date, &line, text, amount] {
        return QVariantList{recordCheckValue(header, date),
                            QString(recordCheckText(line, "DoklRada") + recordCheckText(line, "DoklCislo")),
                            recordCheckText(line, "DoklRada"),
                            recordCheckText(line, "DokladS"),
                            recordCheckText(line, "VarSym"),
                            recordCheckText(line, "CaFirmaNazev"),
                            recordCheckText(line, text),
                            recordCheckAmount(line, amount)};
    };
}

// The agenda's own checks as its save runs them; the rules are asked for at each record, so that rules
// not bound fail inside the run.
template <typename TAgenda>
void documentChecks(TRecordCheckPass &pass, TAgenda agenda)
{
    pass.Errors = [agenda](TCheckList &list) { return agenda().Rules().CheckErrors(list); };
    pass.Warnings = [agenda](TCheckList &list) { return agenda().Rules().CheckWarnings(list); };
}

const QString kRecordCheckAction = QStringLiteral("Probíhá příprava dat pro sestavu");

TRecordCheckMember recordCheckMember(TdmC &dm, TRecordCheckedAgenda agenda)
{
    switch (agenda) {
    case TRecordCheckedAgenda::CashDesk: {
        TRecordCheckPass pass{dm.taPokladna, nullptr, kRecordCheckAction, {}, {}, {}};
        documentChecks(pass, [&dm]() -> auto & { return dm.Pokladna(); });
        pass.Row = documentRow(*dm.taPokladna, "KdyVystaveno", "Doklad", "DoklRada", "CastkaVlastni");
        return {"TfmCPokladna", QStringLiteral("KdyVystaveno"), {pass}};
    }
    case TRecordCheckedAgenda::InternalDocuments: {
        TRecordCheckPass pass{dm.taIntDokl, nullptr, kRecordCheckAction, {}, {}, {}};
        documentChecks(pass, [&dm]() -> auto & { return dm.IntDokl(); });
        pass.Row = documentRow(*dm.taIntDokl, "KdyUcPripad", "Doklad", "DoklRada", "CastkaVlastni");
        return {"TfmCIntDokl", QStringLiteral("KdyUcPripad"), {pass}};
    }
    case TRecordCheckedAgenda::Receivables: {
        TRecordCheckPass pass{dm.taPZ, nullptr, kRecordCheckAction, {}, {}, {}};
        documentChecks(pass, [&dm]() -> auto & { return dm.PZ(); });
        TFTable &t = *dm.taPZ;
        // The designation is the document's own; nothing is paid by it.
        pass.Row = [&t] {
            return QVariantList{recordCheckValue(t, "KdyVystaveno"), recordCheckText(t, "DokladS"),
                                recordCheckText(t, "DoklSRada"),     QString(),
                                recordCheckText(t, "VarSym"),        recordCheckText(t, "CaFirmaNazev"),
                                recordCheckText(t, "Text"),          recordCheckAmount(t, "CelkemVlastni")};
        };
        return {"TfmCPZ", QStringLiteral("KdyVystaveno"), {pass}};
    }
    case TRecordCheckedAgenda::Bank: {
        TFTable &h = *dm.taBanka;
        TRecordCheckPass headers{&h, nullptr, QStringLiteral("Příprava dat z hlaviček banky"), {}, {}, {}};
        documentChecks(headers, [&dm]() -> auto & { return dm.Banka(); });
        headers.Row = headerRow(h, "KdyVystaveno", [&h] {
            return recordCheckAmount(h, "CelkemKredit") - recordCheckAmount(h, "CelkemDebet");
        });
        TRecordCheckPass lines{&h, dm.taBankaP, QStringLiteral("Příprava dat z položek banky"), {}, {}, {}};
        lines.Errors = [&dm](TCheckList &list) { return dm.BankaP().CheckBankaPErrors(list, nullptr, true); };
        lines.Warnings = [&dm](TCheckList &list) { return dm.BankaP().CheckBankaPWarnings(list, nullptr, true); };
        lines.Row = lineRow(h, "KdyVystaveno", *dm.taBankaP, "Text", "CastkaVlastni");
        return {"TfmCBanka", QStringLiteral("KdyVystaveno"), {headers, lines}};
    }
    case TRecordCheckedAgenda::Journal: {
        TRecordCheckPass pass{dm.taDenik, nullptr, kRecordCheckAction, {}, {}, {}};
        pass.Errors = [&dm](TCheckList &list) { return dm.Denik().CheckDenikErrors(list, nullptr); };
        pass.Warnings = [&dm](TCheckList &list) { return dm.Denik().CheckDenikWarnings(list, nullptr); };
        pass.Row = documentRow(*dm.taDenik, "KdyUcPripad", "Doklad", "DoklRada", "Celkem");
        return {"TfmCDenik", QStringLiteral("KdyUcPripad"), {pass}};
    }
    case TRecordCheckedAgenda::ClosingOperations: {
        TRecordCheckPass pass{dm.taUzavOp, nullptr, kRecordCheckAction, {}, {}, {}};
        documentChecks(pass, [&dm]() -> auto & { return dm.UzavOp(); });
        pass.Row = documentRow(*dm.taUzavOp, "KdyUcPripad", "Doklad", "DoklRada", "Castka");
        return {"TfmCUzavOp", QStringLiteral("KdyUcPripad"), {pass}};
    }
    case TRecordCheckedAgenda::PaymentOrders:
        break;
    }
    TFTable &h = *dm.taPrevPrik;
    TRecordCheckPass headers{&h, nullptr, QStringLiteral("Hlavičky převodních příkazů"), {}, {}, {}};
    documentChecks(headers, [&dm]() -> auto & { return dm.PrevPrik(); });
    headers.Row = headerRow(h, "Datum", [&h] { return recordCheckAmount(h, "Celkem"); });
    TRecordCheckPass items{&h, dm.taPrevPrikP, QStringLiteral("Položky převodních příkazů"), {}, {}, {}};
    items.Errors = [&dm](TCheckList &list) { return CheckPrevPrikPErrors(dm, list, nullptr); };
    items.Warnings = [&dm](TCheckList &list) { return CheckPrevPrikPWarnings(dm, list, nullptr); };
    items.Row = lineRow(h, "Datum", *dm.taPrevPrikP, "Poznamka", "Castka");
    return {"TfmCPrevPrik", QStringLiteral("Datum"), {headers, items}};
}


// Writes the findings of one record: a row per message, the errors as "Ch", the warnings as "V".
class TRecordCheckWriter
{
public:
    TRecordCheckWriter(TDatabase &db, QString tableRef)
        : m_writer(db, std::move(tableRef))
    {}

    void Check(const TRecordCheckPass &pass)
    {
        write(pass, pass.Errors, QStringLiteral("Ch"));
        write(pass, pass.Warnings, QStringLiteral("V"));
    }

private:
    void write(const TRecordCheckPass &pass, const TRecordCheckFn &check, const QString &kind)
    {
        m_found.clear();
        if (!check || !check(m_found))
            return;
        const QVariantList values = pass.Row();
        TSqlPairs record;
        for (int i = 0; i < values.size(); ++i)
            record << qMakePair(QString::fromLatin1(kRecordCheckColumns[i]), values.at(i));
        m_writer.Write(record, m_found, kind);
        m_found.clear();
    }

    TCheckFindingWriter m_writer;
    TCheckList m_found;
};

// Runs one pass under the progress window; false when the user stopped it, which has been told.
bool runRecordCheckPass(TdmC &dm, const TRecordCheckPass &pass, TRecordCheckWriter &writer)
{
    TFTable &table = *pass.Table;
    const TDataCheckPlace place(table);
    const TDataCheckUnfiltered all(table);
    std::optional<TDataCheckItemsFollow> follow;
    std::optional<TDataCheckUnfiltered> allLines;
    if (pass.Lines) {
        follow.emplace(dm, table, *pass.Lines);
        allLines.emplace(*pass.Lines);
    }
    table.First();
    TReportPreparation preparation;
    preparation.Action = pass.Action;
    preparation.Total = table.RecordCount();
    return RunReportPreparation(preparation, [&](int &, int &) {
        if (table.Eof())
            return true;
        if (pass.Lines)
            for (pass.Lines->First(); !pass.Lines->Eof(); pass.Lines->Next())
                writer.Check(pass);
        else
            writer.Check(pass);
        table.Next();
        return true;
    });
}

} // namespace

bool PrepareRecordCheck(TrppInfo &info, TRecordCheckedAgenda agenda)
{
    TdmC &dm = AccountingReportModule(info);
    const TRecordCheckMember member = recordCheckMember(dm, agenda);
    // Walking the records would store one left unsaved in a window: the check only reads.
    for (const TRecordCheckPass &pass : member.Passes)
        if (CheckUnsavedTable(*pass.Table) || (pass.Lines && CheckUnsavedTable(*pass.Lines)))
            return false;
    TQuery *query = CreateAgendaQuery(info);
    if (!query)
        return false;
    TReportWorkTables &tables = info.Report->WorkTables();
    TTable &found = tables.Create(QStringLiteral("KontrolaZaznamu"), RecordCheckColumns());
    const QString foundRef = tables.SqlName(found);
    TRecordCheckWriter writer(tables.Database(), foundRef);
    for (const TRecordCheckPass &pass : member.Passes)
        if (!runRecordCheckPass(dm, pass, writer))
            break;

    // The series and the period select among the findings; the period names the agenda's date field.
    const TSqlText condition = AgendaCondition(info, member.Form, QStringLiteral("DoklRada"), query);
    QString rows = QStringLiteral("SELECT tR.*");
    if (member.DateField != u"Datum")
        rows += QStringLiteral(", tR.Datum AS ") + member.DateField;
    TSqlText sql = Sql(QStringLiteral("SELECT * FROM (") + rows + QStringLiteral(" FROM ") + foundRef +
                       QStringLiteral(" tR) t1"));
    sql.append(WhereClause(condition));
    sql.append(QStringLiteral(" ORDER BY Poradi"));
    if (!OpenReportQuery(info, *query, sql))
        return false;
    SetStdReportLoaded(info);
    return true;
}

void RegisterRecordChecks()
{
    const struct
    {
        int Type;
        TRecordCheckedAgenda Agenda;
    } members[] = {{2021, TRecordCheckedAgenda::CashDesk},
                   {2121, TRecordCheckedAgenda::Bank},
                   {2221, TRecordCheckedAgenda::InternalDocuments},
                   {2320, TRecordCheckedAgenda::PaymentOrders},
                   {2720, TRecordCheckedAgenda::Receivables},
                   {2420, TRecordCheckedAgenda::Journal},
                   {2520, TRecordCheckedAgenda::ClosingOperations}};
    for (const auto &m : members) {
        const TRecordCheckedAgenda agenda = m.Agenda;
        ReportTypes().Register(m.Type, [agenda](TrppInfo &info) { return PrepareRecordCheck(info, agenda); });
    }
}
