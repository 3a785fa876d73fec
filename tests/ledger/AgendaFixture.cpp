/*
 * Prepares a company with the posting engine installed and gives the agenda tests short ways to
 * read documents, series turnovers and journal lines back. SetUp writes its settings by SQL and
 * refreshes the open tables afterwards, as they would otherwise go on showing the old rows. The
 * readers query the database directly, so a test can compare what is stored with what an open
 * table shows. The navigator's series table, its data source and the table linked to them depend
 * on one another and come apart in a fixed order.
 */
#include "AgendaFixture.h"

#include "data/DataModG.h"
#include "ledger/DataModL.h"
#include "ledger/PZPicker.h"
#include "ledger/PostingService.h"

#include "lib/datasets/FDBTable.h"
#include "lib/datasets/TableFiles.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TQuery.h"
#include "platform/sys/Exception.h"
#include "platform/ui/TForm.h"

#include <QDate>

void AgendaFixture::SetUp()
{
    AccountingFixture::SetUp();
    // A failed ASSERT in the base SetUp leaves just that function, so without this test the lines
    // below would go on with data modules that may not be there.
    if (HasFatalFailure())
        return;
    // the VAT rates in force come from the program-wide data
    g->dbS()->ExecSQL(QStringLiteral("INSERT INTO GDPH (DatumOd, SazbaDPHz, SazbaDPHs) VALUES (?, ?, ?)"),
                      {QDate(2013, 1, 1), 21.0, 15.0});
    g->taDph->Refresh();
    db().ExecSQL(QStringLiteral("UPDATE LFIRMA SET DruhPS = ?, Mena = ?, PouzitCiziMeny = ?, DPHZaokMist = ?, "
                                "ZaokDPHNahoru = ?, ImplZpusobUctovani = ?"),
                 {QStringLiteral("PS"), QStringLiteral("CZK"), 1, 0, 1, QStringLiteral("A")});
    dm->taFirma->Refresh();
    // the own currency's rate in the currency list
    ensureRow(*dm->taMeny, QStringLiteral("Mena"), QStringLiteral("CZK"));
    // An UPDATE changes nothing when the row is missing, which is why ensureRow runs before it.
    db().ExecSQL(QStringLiteral("UPDATE LMENY SET Kurz = 1, Mnozstvi = 1 WHERE Mena = 'CZK'"));
    dm->taMeny->Refresh();
    dmC->SetPosting(MakeEnginePosting(*dmC));
}

void AgendaFixture::TearDown()
{
    // The picker hooks are static and outlive the test, so they are reset here lest the next test
    // meet this one's answers.
    TPZPickerServices::PickByVarSym.Reset();
    TPZPickerServices::AskTakeOver.Reset();
    unlinkNavigator();
    form.reset();
    AccountingFixture::TearDown();
    g.reset();
}

QVariant AgendaFixture::value(const QString &sql, const QVariantList &params)
{
    return db().SelectValue(sql, params);
}

void AgendaFixture::locate(TFTable &table, const QString &rada, const QString &cislo)
{
    // Rows written by SQL since the last read are seen only after the refresh. The ASSERT leaves
    // this helper alone: the calling test runs on with the cursor wherever it stands.
    table.Refresh();
    ASSERT_TRUE(table.Locate(QStringLiteral("DoklRada;DoklCislo"), QVariant(QVariantList{rada, cislo})));
}

double AgendaFixture::seriesTurnover(const QString &rada, const char *field)
{
    return value(QStringLiteral("SELECT COALESCE(%1, 0) FROM LDOKLADY WHERE Rada = ?").arg(QString::fromLatin1(field)),
                 {rada})
        .toDouble();
}

int AgendaFixture::journalLines(const QString &rada, const QString &cislo)
{
    return value(QStringLiteral("SELECT COUNT(*) FROM CDENIK WHERE DoklRada = ? AND DoklCislo = ?"), {rada, cislo})
        .toInt();
}

// With two decimals a line reads "501000|221000|250.00|B". Below 0 the amount gets number()'s
// default of six significant digits, so larger amounts need decimals given.
QString AgendaFixture::journalText(const char *field, const QString &value, int decimals)
{
    TQuery q(&db());
    q.SetSQL(QStringLiteral("SELECT UcetMD, UcetD, Celkem, Agenda FROM CDENIK WHERE %1 = :v ORDER BY Klic, Poradi")
                 .arg(QLatin1String(field)));
    q.ParamByName(QStringLiteral("v")) = value;
    q.Open();
    QStringList lines;
    for (; !q.Eof(); q.Next()) {
        const double celkem = q.FieldByName(QStringLiteral("Celkem"))->AsFloat();
        lines << QStringList{q.FieldByName(QStringLiteral("UcetMD"))->AsString(),
                             q.FieldByName(QStringLiteral("UcetD"))->AsString(),
                             decimals < 0 ? QString::number(celkem) : QString::number(celkem, 'f', decimals),
                             q.FieldByName(QStringLiteral("Agenda"))->AsString()}
                     .join(QLatin1Char('|'));
    }
    return lines.join(QLatin1Char(';'));
}

double AgendaFixture::journalTotal(const QString &rada, const QString &cislo)
{
    return value(QStringLiteral("SELECT COALESCE(SUM(Celkem), 0) FROM CDENIK WHERE DoklRada = ? AND DoklCislo = ?"),
                 {rada, cislo})
        .toDouble();
}

QStringList AgendaFixture::snapshot(std::initializer_list<const char *> tables)
{
    QStringList all;
    for (const char *table : tables)
        all << QString::fromLatin1(table) << tableRows(QString::fromLatin1(table));
    return all;
}

void AgendaFixture::expectSeriesTurnovers(const QString &rada, double prijem, double vydej, double ps)
{
    EXPECT_DOUBLE_EQ(seriesTurnover(rada, "Prijem"), prijem);
    EXPECT_DOUBLE_EQ(seriesTurnover(rada, "Vydej"), vydej);
    EXPECT_DOUBLE_EQ(seriesTurnover(rada, "PS"), ps);
}

QStringList AgendaFixture::refusedValue(TField &field, const char *value)
{
    const QString before = field.AsString();
    // EXPECT is used since ASSERT cannot stand in a function that returns a value. Callers clear
    // the discrepancies first, or an older window would pass for this one.
    EXPECT_THROW(field.SetAsString(QString::fromUtf8(value)), EAbort);
    EXPECT_EQ(field.AsString(), before);
    EXPECT_FALSE(discrepancies.empty());
    return discrepancies.empty() ? QStringList() : discrepancies.back();
}

void AgendaFixture::vatTypeU()
{
    addAccounts({"343", "343000"}, QStringLiteral("P"));
    storeRow(QStringLiteral("LSDPH"), {{QStringLiteral("TypDPH"), QStringLiteral("U")},
                                       {QStringLiteral("Plneni"), QStringLiteral("U")},
                                       {QStringLiteral("UcetDPHz"), QStringLiteral("343000")},
                                       {QStringLiteral("UcetDPHs"), QStringLiteral("343000")}});
}

void AgendaFixture::advanceAccounts()
{
    addAccounts({"324", "324000"}, QStringLiteral("P"));
    vatTypeU();
    db().ExecSQL(QStringLiteral("UPDATE LFIRMA SET Filler1 = '324000', Filler2 = '324000'"));
    dm->taFirma->Refresh();
}

void AgendaFixture::typeAdvanceVat(TFTable &table, const QDate &datumDph)
{
    // Each tax is typed after its base, because on a bank line typing a base computes the tax from
    // the rate in force and would replace a 19 typed earlier.
    const auto f = [&table](const char *name) { return table.FieldByName(name); };
    f("DatumDPH")->SetValue(datumDph);
    f("TypDPH")->SetAsString(QStringLiteral("U"));
    f("ZalohaUct")->SetAsBoolean(true);
    f("ZpracovatDPH")->SetAsBoolean(true);
    f("ZaklDPHz")->SetAsFloat(95);
    f("DPHz")->SetAsFloat(19);
    f("ZaklDPHs")->SetAsFloat(6);
    f("DPHs")->SetAsFloat(1);
}

void AgendaFixture::expectAdvanceLines(const AdvanceRow &row)
{
    // The queries select by Poradi alone, so a second document in the journal would make their
    // result ambiguous.
    EXPECT_DOUBLE_EQ(value(QStringLiteral("SELECT Celkem FROM CDENIK WHERE Poradi = 0")).toDouble(), row.base);
    if (row.lines == 3) {
        EXPECT_EQ(value(QStringLiteral("SELECT UcetMD || '/' || UcetD FROM CDENIK WHERE Poradi = 1")).toString(),
                  QStringLiteral("324000/343000"));
    }
}

void AgendaFixture::linkNavigator(TFTable &table, const QString &rada)
{
    // A clone has a cursor of its own, so standing on this series does not move the shared series
    // table.
    seriesTable = CreateTableClone(*dm->taDoklRady);
    seriesTable->Open();
    seriesTable->FindKey({rada});
    navigator = std::make_unique<TDataSource>(seriesTable.get());
    table.SetMasterSource(navigator.get());
    table.SetMasterFields(QStringLiteral("Rada"));
    navigated = &table;
}

void AgendaFixture::unlinkNavigator()
{
    // The table lets go of the data source first, then the source goes, then the series table it
    // points at. A second call does nothing, and the bank fixture relies on that by calling this
    // before the base TearDown does.
    if (navigated)
        navigated->SetMasterSource(nullptr);
    navigated = nullptr;
    navigator.reset();
    seriesTable.reset();
}
