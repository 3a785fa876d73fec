#pragma once

#include "ledger/vat/VatPeriod.h"

#include <QString>

#include <functional>
#include <memory>

class TDatabase;
class TFTable;
class TTableAppender;
struct TZazPvRow;

// The VAT records of a period, one row per record, rate and return line, as the return and its record-keeping
// reports read them: the work table "ZazPvDPH" of the run's work folder.
inline QString ZazPvDPHTableName()
{
    return QStringLiteral("ZazPvDPH");
}

// A new, empty and closed work table in Folder (by default the run's work folder); an old one is deleted
// first. Null, after a message, when it cannot be created.
std::unique_ptr<TFTable> CreateZazPvDPHTable(TDatabase &db, const QString &folder = {});

// Writes rows into an open work table, each stored as the table's fields store it (texts cut to their
// sizes), by one prepared statement for all of them.
class TZazPvRowWriter
{
public:
    explicit TZazPvRowWriter(TFTable &work);
    ~TZazPvRowWriter();
    void Write(const TZazPvRow &row);

private:
    std::unique_ptr<TTableAppender> m_appender;
};
void AppendZazPvRow(TFTable &work, const TZazPvRow &row);

// Agenda code ("PF", "VF", "PZ", "P", "B", "ID"), records done, records of the agenda → true to go on.
using TZazPvProgress = std::function<bool(const QString &agenda, int position, int count)>;

struct TZazPvCollection
{
    QString Verze; // return layout ("10", "11", "13")
    TVatPeriod Obdobi;
    bool DPHSlovensko = false; // the company keeps its VAT under the Slovak rules
};

// Fills the open work table from every agenda that carries VAT, in the order received invoices, issued
// invoices, receivables and payables, cash, bank statements, internal documents, the rows written in one
// unit of work. False when the progress asked to stop: the later agendas are skipped, the rows written stay.
bool CollectZazPvDPH(TDatabase &db, TFTable &work, const TZazPvCollection &what, const TZazPvProgress &progress = {});
