#include "reports/providers/singleentry/ReceivablesReports.h"

#include "data/CompanyContext.h"
#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "lib/datasets/FDBTable.h"
#include "platform/report/TReportModel.h"
#include "platform/sys/Exception.h"
#include "reports/framework/ReportTypes.h"
#include "reports/framework/ReportsIni.h"
#include "reports/framework/TReportRec.h"
#include "reports/providers/ProviderSteps.h"
#include "reports/providers/accounting/AccountingSteps.h"
#include "reports/providers/singleentry/AgendaReportSteps.h"

#include <QRegularExpression>

#include <optional>

namespace {

const char *const kPZForm = "TfmCPZ";
const QString kOpen = QStringLiteral("((StavUhrad='N')OR(StavUhrad='C'))");
// Logical columns hold 0 and 1; an empty one counts as not set.
const QString kValid = QStringLiteral("(COALESCE(Stornovano,0)=0)AND(COALESCE(UhrazenoVse,0)=0)");

bool household(const TrppInfo &info)
{
    return RunCompany(info).IsDomacnost();
}

// The documents, with a table joined inside under names of its own.
TSqlText documents(const TrppInfo &info, const QString &joined = {})
{
    return Sql(QStringLiteral("SELECT t1.*") + joined + QStringLiteral(" FROM ") +
               AgendaTable(info, QStringLiteral("CPZ")) + QStringLiteral(" t1"));
}

TSqlText withSeries(const TrppInfo &info)
{
    TSqlText rows =
        documents(info, QStringLiteral(", t2.Nazev AS RadaNazev, t2.Agenda AS RadaAgenda, t2.Mena AS RadaMena"));
    return rows.append(QStringLiteral(" LEFT OUTER JOIN ") + AgendaTable(info, QStringLiteral("LDOKLADY")) +
                       QStringLiteral(" t2 ON (t1.DoklSRada=t2.Rada)"));
}

TSqlText withAddress(const TrppInfo &info)
{
    TSqlText rows = documents(info, QStringLiteral(", tA.Nazev AS AdrNazev, tA.Ulice AS AdrUlice, tA.PSC AS AdrPSC, "
                                                   "tA.Misto AS AdrMisto, tA.ICO AS AdrICO, tA.Telefon AS AdrTelefon"));
    return rows.append(QStringLiteral(" LEFT OUTER JOIN ") + AgendaTable(info, QStringLiteral("LADRESY")) +
                       QStringLiteral(" tA ON (t1.Firma=tA.Firma)"));
}

// (DatumSpl op1 from)AND(DatumSpl op2 to) with the dates bound.
TSqlText dueBetween(const char *op1, const QDate &from, const char *op2, const QDate &to)
{
    TSqlText due = Sql(QStringLiteral("(DatumSpl") + QLatin1String(op1));
    due.append(SqlParam(from)).append(QStringLiteral(")AND(DatumSpl") + QLatin1String(op2));
    return due.append(SqlParam(to)).append(QStringLiteral(")"));
}

TSqlText openAnd(const TSqlText &due)
{
    TSqlText condition = Sql(kOpen + QStringLiteral("AND"));
    return condition.append(due).append(QStringLiteral("AND") + kValid);
}

int dueSoonDays(const TrppInfo &info)
{
    TFTable &firma = *AccountingReportModule(info).dmL().taFirma;
    if (!firma.Active())
        firma.Open();
    return firma.FieldByName(QStringLiteral("BlizkaSplat"))->AsInteger();
}

TSqlText openItemsCondition(const TrppInfo &info, TOpenItems kind, const QDate &today)
{
    switch (kind) {
    case TOpenItems::Unpaid:
        return Sql(kOpen + QStringLiteral("AND") + kValid);
    case TOpenItems::Overdue: {
        TSqlText due = Sql(QStringLiteral("(DatumSpl<="));
        return openAnd(due.append(SqlParam(today)).append(QStringLiteral(")")));
    }
    case TOpenItems::DueSoon:
        return openAnd(dueBetween(">=", today, "<=", today.addDays(dueSoonDays(info))));
    case TOpenItems::All:
        break;
    }
    return {};
}

// The definition's own order goes between the series and the issue date; it may name fields only.
QString listOrder(const TrppInfo &info)
{
    const QString extra = info.OrderBy.trimmed();
    static const QRegularExpression fieldList(
        QStringLiteral("^[A-Za-z_]\\w*(\\s+(ASC|DESC))?(\\s*,\\s*[A-Za-z_]\\w*(\\s+(ASC|DESC))?)*$"),
        QRegularExpression::CaseInsensitiveOption);
    if (!extra.isEmpty() && !fieldList.match(extra).hasMatch())
        throw Exception(QStringLiteral("Řazení \"%1\" z definice sestavy nelze použít, smí obsahovat jen názvy polí.").arg(extra));
    return QStringLiteral("Mena,DoklSRada,") + (extra.isEmpty() ? QString() : extra + u',') +
           QStringLiteral("KdyVystaveno");
}

// Only the caption: "…pohledávek a závazků" for books of a firm, "…příjmů a výdajů" for a household.
void setCaptionAfterLoad(TrppInfo &info, const QString &firm, const QString &home)
{
    // The template loads within the run, for the run's company.
    const TCompanyContext &company = RunCompany(info);
    std::optional<QString> caption;
    if (company.IsJU() || company.IsPU())
        caption = firm;
    else if (company.IsDomacnost())
        caption = home;
    info.Report->AfterLoadCallback = [caption](TReportRec &, TReport &report) {
        TReportControl *label = report.FindControl(QStringLiteral("NazevSestavy"));
        if (caption && label && label->Kind == TControlKind::Label)
            label->Text = *caption;
    };
}

} // namespace

TOpenItems OpenItemsOfTitle(const QString &title)
{
    const QString lowered = title.toLower();
    if (lowered.contains(QStringLiteral("neuhrazené")))
        return TOpenItems::Unpaid;
    if (lowered.contains(QStringLiteral("po splatnosti")))
        return TOpenItems::Overdue;
    if (lowered.contains(QStringLiteral("splatné brzy")))
        return TOpenItems::DueSoon;
    return TOpenItems::All;
}

bool PrepareReceivablesList(TrppInfo &info, int reportType, const QDate &today)
{
    TdmC &dm = AccountingReportModule(info);
    TAgendaQuery list;
    list.Form = kPZForm;
    list.SeriesField = QStringLiteral("DoklSRada");
    list.Rows = withSeries(info);
    switch (reportType) {
    case 2700:
        list.Own = openItemsCondition(info, OpenItemsOfTitle(info.Report->GetTitle()), today);
        list.OrderBy = listOrder(info);
        break;
    case 2712:
        list.Own = Sql(QStringLiteral("(StavUhrad='V')AND(COALESCE(Stornovano,0)=0)"));
        list.OrderBy = listOrder(info);
        break;
    case 2701: {
        list.Rows = withAddress(info);
        // Due before today: a document due today is not yet late here.
        TSqlText late = Sql(kOpen + QStringLiteral("AND(DatumSpl<"));
        late.append(SqlParam(today)).append(QStringLiteral(")AND(SmerPlatby='P')AND") + kValid);
        list.Own = late;
        list.OrderBy = QStringLiteral("Firma,KdyVystaveno");
        break;
    }
    case 2702:
        list.OrderBy = QStringLiteral("KdyVystaveno,DokladS");
        break;
    case 2705:
        list.OrderBy = QStringLiteral("DoklSRada,KdyVystaveno,DoklSCislo");
        break;
    default:
        list.OrderBy = WindowIndexOrder(*dm.taPZ);
        break;
    }
    if (!OpenAgendaQuery(info, list))
        return false;
    if (reportType == 2700 || reportType == 2712)
        SetPZReportLoaded(info);
    else
        SetStdReportLoaded(info);
    return true;
}

bool PrepareReceivablesByDueDate(TrppInfo &info, const QDate &today)
{
    const struct
    {
        int Group;
        const char *Op1;
        QDate From;
        const char *Op2;
        QDate To;
    } groups[] = {
        {0, "<", today, "<", today},
        {1, ">=", today, "<=", today},
        {7, ">=", today.addDays(1), "<=", today.addDays(7)},
        {30, ">=", today.addDays(8), "<=", today.addMonths(1)},
        {90, ">=", today.addMonths(1).addDays(1), "<=", today.addMonths(3)},
        {365, ">=", today.addMonths(3).addDays(1), "<=", today.addYears(1)},
    };
    TSqlText rows;
    for (const auto &g : groups) {
        if (!rows.isEmpty())
            rows.append(QStringLiteral(" UNION ALL "));
        rows.append(QStringLiteral("SELECT CAST(%1 AS INTEGER) AS GrSplat, tp.* FROM ").arg(g.Group) +
                    AgendaTable(info, QStringLiteral("CPZ")) + QStringLiteral(" tp WHERE "));
        rows.append(openAnd(dueBetween(g.Op1, g.From, g.Op2, g.To)));
    }
    TAgendaQuery list;
    list.Form = kPZForm;
    list.SeriesField = QStringLiteral("DoklSRada");
    list.Rows = rows;
    list.OrderBy = QStringLiteral("GrSplat, DatumSpl");
    if (!OpenAgendaQuery(info, list))
        return false;
    SetPZReportLoaded(info);
    return true;
}

bool PrepareReceivablesPlan(TrppInfo &info, bool state)
{
    TAgendaQuery list;
    list.Form = kPZForm;
    list.SeriesField = QStringLiteral("DoklSRada");
    list.Rows = documents(info);
    list.Name = state ? QStringLiteral("PrijVydS") : QStringLiteral("PrijVydP");
    if (state) {
        list.OrderBy = QStringLiteral("SmerPlatby, DatumSpl,DokladS");
    } else {
        list.Own = Sql(QStringLiteral("(COALESCE(UhrazenoVse,0)=0)AND(Uhrazeno<>Celkem)AND(UhrazVlastni<>CelkemVlastni)"));
        list.OrderBy = QStringLiteral("DatumSpl,DokladS");
    }
    if (!OpenAgendaQuery(info, list))
        return false;
    if (state)
        SetStavPZReportLoaded(info);
    else
        setCaptionAfterLoad(info, QStringLiteral("Planované pohledávky a závazky"),
                            QStringLiteral("Planované příjmy a výdaje"));
    return true;
}

void SetStavPZReportLoaded(TrppInfo &info)
{
    setCaptionAfterLoad(info, QStringLiteral("Stav pohledávek a závazků"), QStringLiteral("Stav příjmů a výdajů"));
}

bool PrepareReceivablesAtDate(TrppInfo &info, const QString &direction)
{
    QDate date;
    if (!AskReportDatum(QStringLiteral("Ke dni"), date))
        return false;
    TSqlText own = Sql(kOpen + QStringLiteral("AND(SmerPlatby="));
    own.append(SqlParam(direction)).append(QStringLiteral(")AND") + kValid);
    if (date.isValid()) {
        TSqlText issued = Sql(QStringLiteral("(KdyVystaveno<="));
        own = JoinCondition(own, QStringLiteral("and"), issued.append(SqlParam(date)).append(QStringLiteral(")")));
    }
    TAgendaQuery list;
    list.Form = kPZForm;
    list.SeriesField = QStringLiteral("DoklSRada");
    list.Rows = withAddress(info);
    list.Own = own;
    list.OrderBy = QStringLiteral("Firma,KdyVystaveno");
    if (!OpenAgendaQuery(info, list))
        return false;
    SetStdReportLoaded(info);
    return true;
}

void SetPZReportTitle(const QString &title, bool isHousehold, TReport &report)
{
    TReportControl *label = report.FindControl(QStringLiteral("NazevSestavy"));
    if (!label || label->Kind != TControlKind::Label)
        return;
    const QString base = isHousehold ? QStringLiteral("Plánované příjmy a výdaje") : QStringLiteral("Pohledávky a závazky");
    if (title == QStringLiteral("Neuhrazené")) {
        // Only the letters A to Z are lowered, as the caption has always been written.
        QString lowered = base;
        for (QChar &c : lowered)
            if (c >= u'A' && c <= u'Z')
                c = c.toLower();
        label->Text = QStringLiteral("Nezaplacené ") + lowered;
    } else if (title == QStringLiteral("Po splatnosti")) {
        label->Text = base + QStringLiteral(" po splatnosti");
    } else if (title == QStringLiteral("Splatné brzy")) {
        label->Text = base + QStringLiteral(" splatné brzy");
    }
}

void SetPZReportLoaded(TrppInfo &info)
{
    SetStdReportLoaded(info, [home = household(info)](TReportRec &definition, TReport &report) {
        SetPZReportTitle(definition.GetTitle(), home, report);
    });
}

void RegisterReceivablesReports()
{
    for (int type : {2700, 2712, 2701, 2702, 2705, 2706})
        ReportTypes().Register(type, [type](TrppInfo &info) {
            return PrepareReceivablesList(info, type, QDate::currentDate());
        });
    ReportTypes().Register(2710, [](TrppInfo &info) { return PrepareReceivablesByDueDate(info, QDate::currentDate()); });
    ReportTypes().Register(2703, [](TrppInfo &info) { return PrepareReceivablesPlan(info, false); });
    ReportTypes().Register(2704, [](TrppInfo &info) { return PrepareReceivablesPlan(info, true); });
    ReportTypes().Register(2707, [](TrppInfo &info) { return PrepareReceivablesAtDate(info, QStringLiteral("P")); });
    ReportTypes().Register(2708, [](TrppInfo &info) { return PrepareReceivablesAtDate(info, QStringLiteral("V")); });
}
