#include "reports/providers/accounting/JournalReports.h"

#include "app/QFMain.h"
#include "app/dataforms/QFAbsDbNvg.h"
#include "data/DataModG.h"
#include "ledger/DataModC.h"
#include "ledger/forms/SeriesNavigator.h"
#include "ledger/forms/TfmPrepareUcRozvrh.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"
#include "reports/framework/ProgramReportEnvironment.h"
#include "reports/framework/ReportCallbacks.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportWorkTables.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"

#include <QTreeWidget>

namespace {

QString journalRef(const TReportEnvironment &env, const QString &name)
{
    const QString ref = env.ResolveTable ? env.ResolveTable(name) : QString();
    if (ref.isEmpty())
        throw Exception(QStringLiteral("Tabulka %1 není otevřena, sestavu nelze připravit.").arg(name));
    return ref;
}

// The series chosen in the journal window's navigator: its condition and a line of the selection text.
TSqlText journalSeries(QString &description)
{
    TfmMain *main = MainForm();
    auto *form = main ? qobject_cast<TfmAbsDbNvg *>(main->FindForm("TfmCDenik")) : nullptr;
    const QString rada = form && form->twNavig ? NavigRadaOf(*form, form->twNavig->currentItem()) : QString();
    if (rada.isEmpty())
        return {};
    description += QStringLiteral("\r\nDokladová řada %1 ").arg(rada);
    TSqlText condition{QStringLiteral("(DoklRada="), {}};
    condition.append(SqlParam(rada)).append(QStringLiteral(")"));
    return condition;
}

TSqlText dateBounds(const QDate &from, const QDate &to)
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

// One side of every journal line with that account filled: the account, the other side's account and
// the amount in the side's column.
QString journalSide(const QString &denik, const QString &adresy, const QString &balances, bool debit)
{
    const QString account = debit ? QStringLiteral("UcetMD") : QStringLiteral("UcetD");
    const QString other = debit ? QStringLiteral("UcetD") : QStringLiteral("UcetMD");
    return QStringLiteral("SELECT t1.KdyUcPripad, t1.DoklRada, t1.DoklCislo, t1.Klic, t1.Poradi, t1.Doklad, "
                          "t1.ParZnak, t1.VarSym, tR.TypUctu, t1.%1 AS Ucet, t1.%2 AS ProtiUcet, t1.Druh, t1.Text, "
                          "t1.Firma, tA.Nazev, tA.KrestniJmeno, tA.Prijmeni, t1.Stredisko, t1.Vykon, t1.Zakazka, "
                          "%3 AS CelkemMD, %4 AS CelkemD FROM %5 t1 LEFT OUTER JOIN %6 tA ON (t1.Firma=tA.Firma) "
                          "LEFT OUTER JOIN %7 tR ON (t1.%1=tR.Ucet COLLATE BINARY) WHERE (t1.%1 IS NOT NULL) AND (t1.%1<>'')")
        .arg(account, other, debit ? QStringLiteral("t1.Celkem") : QStringLiteral("0.0"),
             debit ? QStringLiteral("0.0") : QStringLiteral("t1.Celkem"), denik, adresy, balances);
}

// The period the balances dialog confirmed, as the selection text names it.
QString periodText(const QDate &from, const QDate &to)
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

QString groupingColumn(const QString &source)
{
    if (source == u"UcDenS")
        return QStringLiteral("Stredisko");
    if (source == u"UcDenV")
        return QStringLiteral("Vykon");
    if (source == u"UcDenZ")
        return QStringLiteral("Zakazka");
    return {};
}

} // namespace

bool PrepareJournal(TrppInfo &info)
{
    auto *dm = DmGExists() ? dynamic_cast<TdmC *>(dmG().CompanyModule(TCompanyModule::C)) : nullptr;
    if (!dm)
        throw Exception(QStringLiteral("Sestavu nelze připravit, není otevřena žádná firma."));
    const TReportEnvironment env = ProgramReportEnvironment();
    TQuery *query = CreateAuxQuery(info.Report->Zdroj(), *info.Report, env.Database ? env.Database() : nullptr);
    if (!query)
        return false;
    // The account types come from the balances of the period the user confirms.
    QDate from = info.DatumOd, to = info.DatumDo;
    std::unique_ptr<TFTable> balances = PrepareUcRozvrhDlg(*dm, from, to, false, info.FiltrRozsahu);
    if (!balances)
        return false;
    if ((from != info.DatumOd || to != info.DatumDo) && (info.Rozsah == 0 || info.Rozsah == 3))
        info.PodminkaVyberu = info.PodminkaVyberu.section(QStringLiteral("\r\n"), 0, 0) + QStringLiteral("\r\n") +
                              periodText(from, to);
    info.DatumOd = from;
    info.DatumDo = to;
    const QString balancesRef = GetSqlTableName(*balances);
    info.Report->AddQuery(std::move(balances), info.Report->Zdroj() + QStringLiteral("Rozvrh"));

    const TSqlText filter = ApplyReportParamFilter(info, query);
    const TSqlText condition = JoinCondition(
        JoinCondition(journalSeries(info.PodminkaVyberu), QStringLiteral("and"), dateBounds(from, to)),
        QStringLiteral("and"), filter);

    // The whole journal, restricted only by the report query below; account codes compare as they are
    // written, whatever collation the balances' copy of the chart has.
    const QString denik = journalRef(env, QStringLiteral("CDENIK"));
    const QString adresy = journalRef(env, QStringLiteral("LADRESY"));
    // The debit sides make the table (its columns typed as the journal's), the credit sides follow.
    TReportWorkTables &tables = info.Report->WorkTables();
    TTable &work =
        tables.CreateFromQuery(QStringLiteral("Denik"), TSqlText{journalSide(denik, adresy, balancesRef, true), {}});
    tables.Database().ExecSQL(QStringLiteral("INSERT INTO ") + GetSqlTableName(work) + u' ' +
                              journalSide(denik, adresy, balancesRef, false));

    TSqlText sql{QStringLiteral("SELECT t1.*, tR.Nazev AS UcetNazev FROM ") + GetSqlTableName(work) +
                     QStringLiteral(" t1 LEFT OUTER JOIN ") + balancesRef +
                     QStringLiteral(" tR ON (t1.Ucet=tR.Ucet COLLATE BINARY)"),
                 {}};
    if (!condition.isEmpty())
        sql.append(QStringLiteral(" WHERE ")).append(condition);
    QStringList order;
    if (const QString group = groupingColumn(info.Report->Zdroj()); !group.isEmpty())
        order << QStringLiteral("t1.") + group;
    order << QStringLiteral("t1.KdyUcPripad") << QStringLiteral("t1.DoklRada") << QStringLiteral("t1.DoklCislo")
          << QStringLiteral("t1.Klic") << QStringLiteral("t1.CelkemD");
    sql.append(QStringLiteral(" ORDER BY ") + order.join(u','));
    query->SetSQL(sql.Sql);
    for (int i = 0; i < sql.Params.size(); ++i)
        query->ParamByName(QStringLiteral("p%1").arg(i + 1)) = sql.Params[i];
    if (!TryOpenReportQuery(*query))
        return false;
    info.DataSet = query;
    info.Report->ApplyFieldFormats(*query);
    info.DataSetNames->append(query->Name);
    SetStdReportLoaded(info);
    return true;
}

void RegisterJournalReports()
{
    ReportTypes().Register(2430, PrepareJournal);
}
