/*
 * Records closing steps as rows of day and step name, so that a repeated run can skip what is
 * already done. Run looks for the row, executes the body and inserts the row inside one unit of
 * work. Begin and Finish add the marker rows from which Unfinished tells an open closing.
 */
#include "ledger/yearend/YearEndSteps.h"

#include "ledger/DataModC.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TTable.h"
#include "platform/db/TUnitOfWork.h"

namespace {

const QString kStepsTable = QStringLiteral("CUZAVKROK");

} // namespace

TYearEndSteps::TYearEndSteps(TdmC &dm)
    : m_dm(dm)
{}

// The table is made the first time a closing runs on a company.
QString TYearEndSteps::sqlTable()
{
    TTable table(m_dm.dbS());
    table.SetDatabaseName(GetTableFolder(*m_dm.taPokladna));
    table.SetTableName(kStepsTable);
    if (!table.Exists()) {
        table.FieldDefs().Add(TFieldDef(QStringLiteral("Datum"), ftDate, 0, true));
        table.FieldDefs().Add(TFieldDef(QStringLiteral("Krok"), ftString, 60, true));
        // The key over both columns admits one row per day and step, so a second mark would fail.
        table.IndexDefs().Add(QString(), QStringLiteral("Datum;Krok"), ixPrimary | ixUnique);
        table.CreateTable();
    }
    return GetSqlTableName(table);
}

QDate TYearEndSteps::Unfinished()
{
    // A day with rows "+" and one step is returned until its "*" row exists; of several such days
    // the latest wins, and NULL becomes an invalid date.
    const QVariant day = m_dm.dbS()->SelectValue(
        QStringLiteral("SELECT MAX(Datum) FROM %1 S WHERE NOT EXISTS (SELECT 1 FROM %1 F WHERE F.Datum = S.Datum "
                       "AND F.Krok = ?)")
            .arg(sqlTable()),
        {FinishedStep()});
    return day.toDate();
}

bool TYearEndSteps::Done(const QDate &closingDate, const QString &step)
{
    return RowExists(*m_dm.dbS(), sqlTable(), {QStringLiteral("Datum"), QStringLiteral("Krok")}, {closingDate, step});
}

void TYearEndSteps::mark(const QDate &closingDate, const QString &step)
{
    m_dm.dbS()->ExecSQL(QStringLiteral("INSERT INTO %1 (Datum, Krok) VALUES (?, ?)").arg(sqlTable()),
                        {closingDate, step});
}

bool TYearEndSteps::Run(const QDate &closingDate, const QString &step, const std::function<void()> &body)
{
    const QString table = sqlTable(); // made outside the unit: a table is not part of a step
    Q_UNUSED(table);
    TUnitOfWork unit(*m_dm.dbS());
    if (Done(closingDate, step))
        return false;
    // If the body throws, neither the mark nor the commit is reached, so the step will run again.
    body();
    mark(closingDate, step);
    unit.Commit();
    return true;
}

void TYearEndSteps::Begin(const QDate &closingDate)
{
    if (!Done(closingDate, BegunStep()))
        mark(closingDate, BegunStep());
}

void TYearEndSteps::Finish(const QDate &closingDate)
{
    // The step rows stay, so Done still returns true for them afterwards.
    if (!Done(closingDate, FinishedStep()))
        mark(closingDate, FinishedStep());
}
