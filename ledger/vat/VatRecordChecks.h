#pragma once

#include "ledger/vat/VatPeriod.h"

#include "data/CheckLists.h"
#include "platform/sys/Registry.h"

#include <QDate>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

class TDatabase;
class TFTable;
class TdmC;

// The counts of one agenda's check: records checked, errors and warnings found.
struct TVatCheckCounters
{
    int Records = 0;
    int Errors = 0;
    int Warnings = 0;
};

// What a message of the check says about its record, as the error report lists it.
struct TVatCheckRecord
{
    QString Doklad, Agenda, Text, Firma, FirmaNazev;
    QDate DatumDPH;
    double ZaklDPHz = 0, DPHz = 0, ZaklDPHs = 0, DPHs = 0, BezDane = 0;
};

// One message: its record, "Ch" for an error or "V" for a warning, and the text.
struct TVatCheckMessage
{
    TVatCheckRecord Record;
    QString TypChyby;
    QString Hlaseni;
};

// The stop asked for while the checks run; it ends the whole run as interrupted.
class EVatChecksStopped : public Exception
{
public:
    EVatChecksStopped()
        : Exception(QStringLiteral("Kontrola záznamů prvotní evidence byla přerušena."))
    {}
};

// One run of the checks over the records of a period: the protocol and the messages of every record
// checked, and the stop request of the wizard.
class TVatCheckRun
{
public:
    TVatCheckRun(const TVatPeriod &period, std::function<bool()> stopRequested = {});

    const TVatPeriod &Period() const { return m_period; }
    bool InPeriod(const QDate &d) const { return d.isValid() && d >= m_period.Od && d <= m_period.Do; }
    // A checked record: its messages (errors first) go into the protocol and the messages, its counts
    // into the agenda's.
    void Checked(TVatCheckCounters &counters, const TVatCheckRecord &record, const TCheckList &errors,
                 const TCheckList &warnings);
    // A record counted without checks (a summary item).
    void Counted(TVatCheckCounters &counters) { ++counters.Records; }
    // Throws EVatChecksStopped when the stop was asked for.
    void Step() const;

    const QStringList &Protocol() const { return m_protocol; }
    const std::vector<TVatCheckMessage> &Messages() const { return m_messages; }

private:
    TVatPeriod m_period;
    std::function<bool()> m_stopRequested;
    QStringList m_protocol;
    std::vector<TVatCheckMessage> m_messages;
};

// One agenda of the checks: its label on the checks page and its walk over the records of the period.
struct TVatCheckAgenda
{
    QString Label;
    std::function<void(TVatCheckRun &, TVatCheckCounters &)> Walk;
};

// The received and the issued invoices' walks; the invoices' module fills it.
extern TSlot<std::vector<TVatCheckAgenda>()> VatInvoiceCheckAgendas;

// The accounting agendas' walks, in the order receivables and payables, cash, bank statements, internal
// documents. They use the module's own tables: the tables' filters and links are off for the walk and
// restored afterwards, with the tables' places; a table holding an unsaved record refuses the walk.
std::vector<TVatCheckAgenda> AccountingVatCheckAgendas(TdmC &dm);

// The result of the whole run.
struct TVatCheckResult
{
    std::vector<TVatCheckCounters> Agendas; // in the order of the agendas run
    int Errors = 0;
    int Warnings = 0;
    bool Interrupted = false;

    // No error found (also when the run was interrupted before one).
    bool Passed() const { return Errors == 0; }
    // The text under the counters.
    QString Text() const;
};

// Before and after each agenda: its index, counters, and whether it is done.
using TVatCheckAgendaShown = std::function<void(int index, const TVatCheckCounters &counters, bool done)>;

// Runs the agendas in their order into the run; an agenda that throws (the stop among them) ends the run
// with its counters shown.
TVatCheckResult RunVatRecordChecks(TVatCheckRun &run, const std::vector<TVatCheckAgenda> &agendas,
                                   const TVatCheckAgendaShown &shown = {});

// The protocol's two head lines for the period.
QStringList VatCheckProtocolHead(const TVatPeriod &period);

// The messages as the work table "MsgDph" in Folder (by default the run's work folder), made anew; and the
// protocol as the file "Kontroly DPH.rtf" there (a failure is shown and does not change the result).
std::unique_ptr<TFTable> WriteMsgDphTable(TDatabase &db, const std::vector<TVatCheckMessage> &messages,
                                          const QString &folder = {});
void SaveVatCheckProtocol(const QStringList &protocol, const QString &folder = {});
