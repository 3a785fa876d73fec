#include "reports/providers/accounting/AccountingSteps.h"

#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FilterLiterals.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportConditions.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/ReportQuestions.h"

QString BalancesPeriodText(const QDate &from, const QDate &to)
{
    const QString format = QStringLiteral("dd.MM.yyyy");
    if (from.isValid() && to.isValid())
        return QStringLiteral("Období %1 až %2").arg(from.toString(format), to.toString(format));
    if (from.isValid())
        return QStringLiteral("Období od %1").arg(from.toString(format));
    if (to.isValid())
        return QStringLiteral("Období do %1").arg(to.toString(format));
    return {};
}

TdmC &AccountingReportModule(const TrppInfo &info)
{
    auto *dm = dynamic_cast<TdmC *>(RunCompany(info).Module(TCompanyModule::C));
    if (!dm)
        throw Exception(QStringLiteral("Sestavu nelze připravit, není otevřena žádná firma."));
    return *dm;
}

void JournalPeriod(TrppInfo &info)
{
    const TField *date = AccountingReportModule(info).taDenik->FindField(QStringLiteral("KdyUcPripad"));
    BuildObdobiWhere(QStringLiteral("KdyUcPripad"), {info.DatumOd, info.DatumDo, info.OdZadano, info.DoZadano},
                     info.Where, info.PodminkaVyberu, date ? date->DisplayLabel() : QString());
}

TFTable *PeriodBalances(TrppInfo &info, TdmC &dm, TBalancesRange range)
{
    QString journalFilter;
    if (range == TBalancesRange::Range)
        journalFilter = info.FiltrRozsahu;
    else if (range == TBalancesRange::RangeOfJournal &&
             info.Report->ReadPrintSettings(RunEnvironment(info)).SourceTable == dm.taDenik)
        journalFilter = info.FiltrRozsahu;
    else if (range == TBalancesRange::OpeningPostings)
        journalFilter = QStringLiteral("Druh=") + StrToFilter(OpeningBalanceKind(dm));
    QDate from = info.DatumOd, to = info.DatumDo;
    std::unique_ptr<TFTable> balances = TReportQuestions::PeriodBalances(dm, from, to, journalFilter);
    if (!balances)
        return nullptr;
    if ((from != info.DatumOd || to != info.DatumDo) && (info.Rozsah == 0 || info.Rozsah == 3))
        info.PodminkaVyberu = info.PodminkaVyberu.section(QStringLiteral("\r\n"), 0, 0) + QStringLiteral("\r\n") +
                              BalancesPeriodText(from, to);
    info.DatumOd = from;
    info.DatumDo = to;
    TFTable *table = balances.get();
    info.Report->AddQuery(std::move(balances), info.Report->Zdroj() + QStringLiteral("Rozvrh"));
    return table;
}

TSqlText KdyUcPripadBounds(const QDate &from, const QDate &to)
{
    TSqlText where;
    if (from.isValid()) {
        TSqlText bound{QStringLiteral("(KdyUcPripad>="), {}};
        bound.append(SqlParam(from)).append(QStringLiteral(")"));
        where = bound;
    }
    if (to.isValid()) {
        TSqlText bound{QStringLiteral("(KdyUcPripad<="), {}};
        bound.append(SqlParam(to)).append(QStringLiteral(")"));
        where = JoinCondition(where, QStringLiteral("and"), bound);
    }
    return where;
}

TSqlText SeriesCondition(TrppInfo &info, const char *formClass, const QString &field)
{
    const TReportEnvironment &env = RunEnvironment(info);
    const QString rada = env.NavigatorKey ? env.NavigatorKey(formClass) : QString();
    if (rada.isEmpty())
        return {};
    info.PodminkaVyberu += QStringLiteral("\r\nDokladová řada %1 ").arg(rada);
    TSqlText condition{QStringLiteral("(") + field + u'=', {}};
    condition.append(SqlParam(rada)).append(QStringLiteral(")"));
    return condition;
}

TSqlText JournalSeriesCondition(TrppInfo &info)
{
    return SeriesCondition(info, "TfmCDenik", QStringLiteral("DoklRada"));
}

bool OpenReportQuery(TrppInfo &info, TQuery &query, const TSqlText &sql)
{
    query.SetSQL(sql.Sql);
    for (int i = 0; i < sql.Params.size(); ++i)
        query.ParamByName(QStringLiteral("p%1").arg(i + 1)) = sql.Params[i];
    if (!TryOpenReportQuery(query))
        return false;
    info.DataSet = &query;
    info.Report->ApplyFieldFormats(query);
    info.DataSetNames->append(query.Name);
    return true;
}

TSqlText WhereClause(const TSqlText &condition)
{
    if (condition.isEmpty())
        return {};
    TSqlText where{QStringLiteral(" WHERE "), {}};
    return where.append(condition);
}

QString OpeningBalanceKind(TdmC &dm)
{
    TFTable &firma = *dm.dmL().taFirma;
    if (!firma.Active())
        firma.Open();
    return firma.FieldByName(QStringLiteral("DruhPS"))->AsString();
}

QString SyntheticWithFigures()
{
    return QStringLiteral("((ObratMD>0.0000001)OR(ObratMD<-0.0000001)OR(ObratD>0.0000001)OR(ObratD<-0.0000001)"
                          "OR(PSMD>0.0000001)OR(PSMD<-0.0000001)OR(PSD>0.0000001)OR(PSD<-0.0000001))"
                          "AND(COALESCE(AU,'')='')");
}

TFieldDef ColumnLike(TFTable &table, const QString &name, const QString &as)
{
    if (!table.Active())
        table.Open();
    const TFieldDef *def = table.FieldDefs().Find(name);
    if (!def)
        throw Exception(QStringLiteral("Tabulka %1 nemá pole %2, sestavu nelze připravit.").arg(table.TableName(), name));
    TFieldDef column = *def;
    column.Name = as.isEmpty() ? name : as;
    column.Required = false;
    column.DefaultValue = QVariant();
    column.MinValue = QVariant();
    column.MaxValue = QVariant();
    return column;
}
