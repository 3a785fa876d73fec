#include "payroll/transfer/IDTransfer.h"

#include "payroll/DataModM.h"
#include "payroll/PayrollFieldLookups.h"
#include "payroll/PayrollLookups.h"
#include "payroll/calc/PayrollFormulas.h"
#include "payroll/calc/PayrollTexts.h"
#include "payroll/transfer/PZDocumentChecks.h"
#include "payroll/transfer/PayrollPZDocument.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"
#include "ledger/IntDoklZAgend.h"

#include "data/CompanyContext.h"
#include "data/LegalLookups.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/MarkedRows.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

#include <QDate>

#include <cmath>
#include <map>

namespace {

// Builds the rows of one run.
class TIDDavkaBuilder
{
public:
    TIDDavkaBuilder(TdmM &dm, const TIDDavkaOptions &options, TIDDavka &davka)
        : m_dm(dm)
        , m_options(options)
        , m_davka(davka)
        , m_ledger(PayrollLedger(dm))
    {
    }

    void AddWage(const QVariantMap &w);
    void AddSocialOfPeriod();

private:
    QString par(int id, const char *field) const
    {
        return PayrollText(*m_dm.taMParUct, QStringLiteral("ID"), id, QLatin1String(field)).trimmed();
    }
    bool flag(const char *name) const { return m_dm.taMParZpr->FieldByName(QLatin1String(name))->AsBoolean(); }
    QString firmaZaPrac(const QString &prac) const { return flag("UctovatZaPrac") ? prac : QString(); }
    // One row of the parameter Id (of the set of the wage's card): its text, kind, centre fields and
    // accounts, the given values first.
    struct TRow
    {
        int Id = 0;
        double Castka = 0;
        QString Firma, VarSym, Text, Druh, UcetMD, UcetD, Stredisko, Vykon, Zakazka;
        QString AuZamest, AuPojist;
    };
    void add(const TRow &r, const QString &parZnakObdobi);
    void details(const QVariantMap &w, TFTable &table, int id, bool vykaz, int offset, const QString &auZamest,
                 const QString &parZnak);

    TdmM &m_dm;
    const TIDDavkaOptions &m_options;
    TIDDavka &m_davka;
    TdmL &m_ledger;
    double m_zaklSPZamest = 0, m_zaklSPOstatni = 0;
};

void TIDDavkaBuilder::add(const TRow &r, const QString &parZnakObdobi)
{
    if (r.Castka == 0)
        return;
    const auto orPar = [&](const QString &value, const char *field) { return value.isEmpty() ? par(r.Id, field) : value; };
    TIDDavkaRow row;
    row.Castka = r.Castka;
    row.Firma = r.Firma;
    row.VarSym = r.VarSym;
    row.Text = r.Text.isEmpty() ? par(r.Id, "Text") : r.Text;
    row.Druh = orPar(r.Druh, "Druh");
    row.UcetMD = r.UcetMD.isEmpty() ? ComposeUcetAU(par(r.Id, "UcetMD").toUpper(), par(r.Id, "ZpAUMD"), r.AuZamest, r.AuPojist)
                                    : r.UcetMD;
    row.UcetD = r.UcetD.isEmpty() ? ComposeUcetAU(par(r.Id, "UcetD").toUpper(), par(r.Id, "ZpAUD"), r.AuZamest, r.AuPojist)
                                  : r.UcetD;
    row.Stredisko = orPar(r.Stredisko, "Stredisko");
    row.Vykon = orPar(r.Vykon, "Vykon");
    row.Zakazka = orPar(r.Zakazka, "Zakazka");
    const auto starts = [&](const char *prefix) {
        return row.UcetMD.startsWith(QLatin1String(prefix)) || row.UcetD.startsWith(QLatin1String(prefix));
    };
    if ((flag("Saldo331") && starts("331")) || (flag("Saldo366") && starts("366")))
        row.ParZnak = parZnakObdobi;
    QStringList errors;
    int count = 0;
    AddDigitsOnlyError(errors, row.VarSym, count);
    AddDruhError(m_ledger, errors, row.Druh, count);
    AddUcetErrors(m_ledger, errors, row.UcetMD, count);
    AddUcetErrors(m_ledger, errors, row.UcetD, count);
    if (!m_dm.Company().IsPU() && row.Druh.isEmpty())
        errors << QStringLiteral("Nezadaná hodnota údaje %1. Údaj musí obsahovat nějakou hodnotu, zadejte ji.")
                      .arg(PayrollAccounting(m_dm).taIntDokl->FieldByName(QStringLiteral("Druh"))->DisplayLabel());
    // a document posted at once needs both its accounts
    if (m_dm.Company().IsPU() && (row.UcetMD.isEmpty() || row.UcetD.isEmpty()))
        errors << QStringLiteral("Nezadaný účet. Doplňte účet MD i Dal v parametrech účtování mezd v Nastavení firmy.");
    m_davka.Msgs.Add(row.Text, row.Firma, row.Castka, errors, {});
    m_davka.Work.push_back(row);
}

void TIDDavkaBuilder::details(const QVariantMap &w, TFTable &table, int id, bool vykaz, int offset,
                              const QString &auZamest, const QString &parZnak)
{
    const QString prac = RowText(w, "Prac");
    for (const QVariantMap &d : ReadPayrollRows(*m_dm.dbS(),
                                                QStringLiteral("SELECT * FROM %1 WHERE KlicMzdy = ? ORDER BY Klic")
                                                    .arg(GetSqlTableName(table)),
                                                {w.value(QStringLiteral("Klic"))})) {
        TRow r;
        r.Id = id + offset;
        r.AuZamest = auZamest;
        r.Stredisko = RowText(d, "Stredisko");
        r.Vykon = RowText(d, "Vykon");
        r.Zakazka = RowText(d, "Zakazka");
        r.UcetMD = RowText(d, "UcetMD");
        r.UcetD = RowText(d, "UcetD");
        if (vykaz) {
            r.Castka = RowNumber(d, "Mnozstvi") * RowNumber(d, "Sazba");
            r.Firma = firmaZaPrac(prac);
        } else {
            r.Castka = RowNumber(d, "Castka");
            r.Text = AppendLowerSuffix(RowText(d, "Nazev"), par(r.Id, "Text"));
            r.Druh = RowText(d, "Druh");
            r.Firma = &table == m_dm.taMz2Srazky ? RowText(d, "Firma") : firmaZaPrac(prac);
        }
        add(r, parZnak);
    }
}

void TIDDavkaBuilder::AddWage(const QVariantMap &w)
{
    const int rok = w.value(QStringLiteral("Rok")).toInt();
    const int mesic = w.value(QStringLiteral("Mesic")).toInt();
    const QString prac = RowText(w, "Prac");
    const QString pojistovna = RowText(w, "Pojistovna");
    const bool zamestnanec = GetZamestZamestnanec(m_dm, prac);
    const int offset = zamestnanec ? 0 : 1000;
    const QString auZamest = GetZamestAU(m_dm, prac).trimmed();
    const QString auPojist = GetPojistAU(m_dm, pojistovna).trimmed();
    const QString parZnak = FormatParZnakMzdy(rok, mesic);
    const auto row = [&](int id, double castka, const QString &firma) {
        TRow r;
        r.Id = id + offset;
        r.Castka = castka;
        r.Firma = firma;
        r.AuZamest = auZamest;
        r.Stredisko = RowText(w, "Stredisko");
        r.Vykon = RowText(w, "Vykon");
        r.Zakazka = RowText(w, "Zakazka");
        return r;
    };
    add(row(1000, RowNumber(w, "HrubaMzda") - RowNumber(w, "UkolovaMzda"), firmaZaPrac(prac)), parZnak);
    const double zpZa = RowNumber(w, "ZPZa");
    for (const auto &[id, castka] :
         {std::pair{1010, zpZa},
          {1020, CalcZPCelkem(RowNumber(w, "ZaklZP"), GetSazbaZPPrac(rok, mesic), GetSazbaZPPod(rok, mesic)) - zpZa}}) {
        TRow r = row(id, castka, pojistovna);
        r.VarSym = GetPojistVarSym(m_dm, pojistovna).trimmed();
        r.AuPojist = auPojist;
        add(r, parZnak);
    }
    add(row(1030, RowNumber(w, "SPZa"), par(1030 + offset, "Firma")), parZnak);
    const QString typDan = RowText(w, "TypDan");
    if (typDan == u"Z")
        add(row(1050, RowNumber(w, "Dan"), par(1050 + offset, "Firma")), parZnak);
    else if (typDan == u"S")
        add(row(1060, RowNumber(w, "Dan"), par(1060 + offset, "Firma")), parZnak);
    add(row(1090, RowNumber(w, "Dluh"), prac), parZnak);
    TRow vyuct = row(1070, RowNumber(w, "RocniVyuct"), prac);
    vyuct.Text = AppendLowerSuffix(QStringLiteral("Roční vyúčtování daně"), par(1070 + offset, "Text"));
    add(vyuct, parZnak);
    (zamestnanec ? m_zaklSPZamest : m_zaklSPOstatni) += RowNumber(w, "ZaklSP");
    details(w, *m_dm.taMz2Vykaz, 1005, true, offset, auZamest, parZnak);
    details(w, *m_dm.taMz2Srazky, 1100, false, offset, auZamest, parZnak);
    details(w, *m_dm.taMz2Davky, 1070, false, offset, auZamest, parZnak);
    details(w, *m_dm.taMz2Neodpr, 1080, false, offset, auZamest, parZnak);
}

void TIDDavkaBuilder::AddSocialOfPeriod()
{
    const int rok = m_options.Rok, mesic = m_options.Mesic;
    const double sazba = GetSazbaSPPod(rok, mesic);
    const double zamest = CalcSPPodnik(m_zaklSPZamest, sazba);
    // the two rows together are the rounded total
    const double ostatni = CalcSPPodnik(m_zaklSPZamest + m_zaklSPOstatni, sazba) - zamest;
    const QString parZnak = FormatParZnakMzdy(rok, mesic);
    for (const auto &[id, castka] : {std::pair{1040, zamest}, {2040, ostatni}}) {
        TRow r;
        r.Id = id;
        r.Castka = castka;
        r.Firma = par(id, "Firma");
        add(r, parZnak);
    }
}

QStringList idtKey(const TIDDavkaRow &r)
{
    return {r.Text, r.Firma, r.VarSym, r.ParZnak, r.Druh, r.UcetMD, r.UcetD};
}

} // namespace

QString ComposeUcetAU(const QString &ucet, const QString &mode, const QString &auZamest, const QString &auPojist)
{
    QString suffix;
    if (mode.contains(QStringLiteral("PA")))
        suffix = auPojist.isEmpty() ? auZamest : auPojist;
    else if (mode.contains(QStringLiteral("AP")))
        suffix = auZamest.isEmpty() ? auPojist : auZamest;
    else if (mode.contains(u'A'))
        suffix = auZamest;
    else if (mode.contains(u'P'))
        suffix = auPojist;
    return ucet.trimmed() + suffix;
}

QStringList IDDavkaRefusals(TdmM &dm, int rok, int mesic)
{
    QStringList list;
    AddPayrollSeriesErrors(dm, list, dm.taMParZpr->FieldByName(QStringLiteral("DoklRadaU"))->AsString(),
                           QStringLiteral("ID"), QStringLiteral("Zadejte dokladovou řadu pro účtování měsíčních mezd"),
                           QStringLiteral("Dokladová řada pro účtování měsíčních mezd není v seznamu dokladových řad"));
    AddDenVyplatyError(dm, list, rok, mesic);
    return list;
}

TIDDavka CreateIDDavka(TdmM &dm, const TIDDavkaOptions &options, const std::function<void()> &step)
{
    TIDDavka davka;
    if (const QStringList refusals = IDDavkaRefusals(dm, options.Rok, options.Mesic); !refusals.isEmpty()) {
        davka.Refusal = refusals.join(QStringLiteral("\n"));
        return davka;
    }
    TIDDavkaBuilder builder(dm, options, davka);
    for (const QVariantMap &w : ReadMzdyObdobi(dm, options.Rok, options.Mesic)) {
        builder.AddWage(w);
        if (step)
            step();
    }
    builder.AddSocialOfPeriod();
    davka.Rows = GroupIDDavka(davka.Work, options.Keep);
    return davka;
}

std::vector<TIDDavkaRow> GroupIDDavka(const std::vector<TIDDavkaRow> &work, const TDavkaKeep &keep)
{
    return GroupDavka(work, keep, idtKey, &TIDDavkaRow::Castka);
}

QStringList IDDokladyObdobi(TdmM &dm, int rok, int mesic)
{
    TdmC &accounting = PayrollAccounting(dm);
    const QDate first(rok, mesic, 1);
    QStringList doklady;
    for (const QVariantMap &r :
         ReadPayrollRows(*dm.dbS(),
                         QStringLiteral("SELECT Doklad FROM %1 WHERE DoklRada = ? AND KdyUcPripad = ? ORDER BY Doklad")
                             .arg(GetSqlTableName(*accounting.taIntDokl)),
                         {dm.taMParZpr->FieldByName(QStringLiteral("DoklRadaU"))->AsString().trimmed(),
                          accounting.taIntDokl->FieldByName(QStringLiteral("KdyUcPripad"))
                              ->toStorage(QDate(rok, mesic, first.daysInMonth()))}))
        doklady << RowText(r, "Doklad");
    return doklady;
}

TIDZapis WriteIDDavka(TdmM &dm, int rok, int mesic, const std::vector<TIDDavkaRow> &rows)
{
    TIDZapis result;
    TdmC &accounting = PayrollAccounting(dm);
    const QDate first(rok, mesic, 1);
    const QDate last(rok, mesic, first.daysInMonth());
    if (!accounting.dmL().IsDateInZpracObdobi(last)) {
        result.Zprava = MzdyMimoZpracovaneObdobi();
        return result;
    }
    if (const QStringList earlier = IDDokladyObdobi(dm, rok, mesic); !earlier.isEmpty()) {
        result.Zprava = QStringLiteral("Mzdy za období %1 již byly zaúčtovány (interní doklady %2). Pokud je chcete "
                                       "zaúčtovat znovu, nejprve tyto doklady smažte.")
                            .arg(FormatMzOb(rok, mesic), earlier.join(QStringLiteral(", ")));
        return result;
    }
    const QString rada = dm.taMParZpr->FieldByName(QStringLiteral("DoklRadaU"))->AsString().trimmed();
    try {
        TUnitOfWork unit(*dm.dbS());
        for (const TIDDavkaRow &r : rows) {
            TIntDoklZadani z;
            z.Rada = rada;
            z.Datum = last;
            // the insurer's symbol groups the batch only: on an internal document the symbol names the
            // receivable or payable it settles
            z.ParZnak = r.ParZnak;
            z.Druh = r.Druh;
            z.Firma = r.Firma;
            z.UcetMD = r.UcetMD;
            z.UcetD = r.UcetD;
            z.Castka = r.Castka;
            z.Text = r.Text;
            z.Stredisko = r.Stredisko;
            z.Vykon = r.Vykon;
            z.Zakazka = r.Zakazka;
            z.Zauctovat = true;
            const TVytvorenyDoklad made = CreateIntDokl(accounting, z);
            if (!made.Ok)
                throw Exception(QStringLiteral("%1 (%2)").arg(made.Zprava, r.Text));
            result.Doklady << made.Doklad;
        }
        unit.Commit();
    } catch (const Exception &e) {
        result.Doklady.clear();
        result.Zprava = QStringLiteral("Do interních dokladů nebylo nic přeneseno: %1").arg(e.Message());
        return result;
    }
    result.Ok = true;
    TFTable &id = *accounting.taIntDokl;
    id.Refresh();
    id.MarkedRows().Clear();
    for (const QString &doklad : std::as_const(result.Doklady))
        if (id.Locate(QStringLiteral("Doklad"), doklad))
            id.MarkedRows().SetCurrentMarked(true);
    result.Zprava = result.Doklady.isEmpty()
                        ? QStringLiteral("Do interních dokladů nebyly přeneseny zádné záznamy.")
                        : QStringLiteral("Do interních dokladů bylo přeneseno %1 záznamů (od dokladu %2 do %3).")
                              .arg(result.Doklady.size())
                              .arg(result.Doklady.front(), result.Doklady.back());
    return result;
}
