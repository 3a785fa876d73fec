/*
 * Builds two wizards over the shared pages of the base class: one turns a period's wages into a
 * batch of receivables and payables, the other into a batch of internal documents. Each
 * createBatch has the transfer code compute the batch, keeps the rows in m_rows and flattens the
 * same rows into a work table for the grid. writeBatch later hands on m_rows, not the grid's
 * table, so a createBatch for the same period has to succeed first. Column list and value list are
 * built apart and agree only by position, so a change to one needs the same change in the other.
 */
#include "payroll/forms/TfmMPrenosPZ.h"

#include "payroll/DataModM.h"
#include "payroll/transfer/IDTransfer.h"
#include "payroll/transfer/PZDocumentChecks.h"

#include "ledger/DataModC.h"

#include "data/ProgramFolders.h"
#include "data/rights/AccessControl.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TField.h"

#include <QCheckBox>
#include <QProgressBar>

namespace {

// The batch's text columns are as wide as the receivables' fields of their names.
int mpSize(TdmM &dm, const QString &field)
{
    // A name the receivables table lacks, or a field that reports no size, gives 40, so a text
    // column never gets the size 0. The internal documents' batch takes its sizes from here as
    // well.
    const TField *pz = PayrollAccounting(dm).taPZ->FindField(field);
    return pz && pz->Size() > 0 ? pz->Size() : 40;
}

// The kept columns of centre, activity and order follow the grouping fields, in this order.
void mpKeptColumns(TdmM &dm, const TDavkaKeep &keep, std::vector<TfmMMzdyPrenos::TBatchColumn> &columns)
{
    // With centre and order kept but not activity, two columns are added, Stredisko and then
    // Zakazka. mpKeptValues walks the same three in the same order; reordering one of them alone
    // would put values under the wrong heading.
    for (const auto &[kept, name] : {std::pair{keep.Stredisko, "Stredisko"}, std::pair{keep.Vykon, "Vykon"},
                                     std::pair{keep.Zakazka, "Zakazka"}})
        if (kept)
            columns.push_back({QLatin1String(name), ftString, mpSize(dm, QLatin1String(name)), 0});
}

// The flags are filled by position, so the check boxes must stay in the order TDavkaKeep expects.
// Each createBatch reads them once and uses that one result for the computation, the columns and
// the values, which therefore agree on what is kept.
TDavkaKeep mpKeep(const TfmMMzdyPrenos &f)
{
    return {f.fchkStred->isChecked(), f.fchkVykony->isChecked(), f.fchkZakaz->isChecked()};
}

// The values of the kept columns of a batch row, in the order of the columns.
template <class Row>
void mpKeptValues(const TDavkaKeep &keep, const Row &r, QVariantList &row)
{
    // Works for the rows of either batch, as it needs only the members Stredisko, Vykon and
    // Zakazka. The three must share one type, because the braced list has to deduce a single pair
    // type.
    for (const auto &[kept, value] : {std::pair{keep.Stredisko, r.Stredisko}, std::pair{keep.Vykon, r.Vykon},
                                      std::pair{keep.Zakazka, r.Zakazka}})
        if (kept)
            row << value;
}

} // namespace

// The texts go in by position: the period, checks, errors and batch pages, and last the flag for
// the cash-pay check box, which is on here because createBatch reads that box.
TfmMPrenosPZ::TfmMPrenosPZ(TdmM &dm, QWidget *parent)
    : TfmMMzdyPrenos(dm,
                     {QStringLiteral("Průvodce zkontroluje zpracování mezd a ze všech měsíčních mezd zadaného období "
                                     "vytvoří dávku pohledávek a závazků, které připojí k existujícím záznamům."),
                      QStringLiteral("Před přenosem zkontrolujte měsíční mzdy sestavami kontrol a v Nastavení firmy "
                                     "upravte parametry pro přenos do pohledávek a závazků."),
                      QStringLiteral("Ve vytvořené dávce vznikly chyby. Obvykle je způsobují špatně vyplněné symboly "
                                     "v seznamu zdravotních pojišťoven nebo v kartách zaměstnanců. Po jejich opravě "
                                     "se vraťte tlačítkem Zpět a znovu pokračujte tlačítkem Další."),
                      QStringLiteral("Dokončením průvodce se mzdy přenesou do pohledávek a závazků. Přenesené "
                                     "záznamy budou v pohledávkách a závazcích označeny."),
                      true},
                     parent)
{
    setObjectName(QStringLiteral("fmMPrenosPZ"));
    SetCaption(QStringLiteral("Přenos mezd do pohledávek a závazků"));
}

void TfmMPrenosPZ::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(5040));
}

QStringList TfmMPrenosPZ::seriesProblems(int rok, int mesic)
{
    QStringList problems;
    // Only a refusal that begins with "Den výplaty" reaches the user in its own words; whatever
    // else is refused becomes the general text on document series. The test hangs on that wording,
    // so a pay-day refusal phrased differently would be shown as a series problem.
    for (const QString &p : PZDavkaRefusals(m_dm, rok, mesic))
        problems << (p.startsWith(QStringLiteral("Den výplaty")) ? p
                                                                 : QStringLiteral("Některá dokladová řada pro přenos "
                                                                                  "mezd do Pohledávek a závazků zadaná "
                                                                                  "v Nastavení firmy, záložka "
                                                                                  "Zpracování mezd neexistuje v seznamu "
                                                                                  "dokladových řad nebo nepatří "
                                                                                  "agendě Pohledávky a závazky"));
    // Several bad series yield the same general text, for example three times for three series;
    // one line of it is enough.
    problems.removeDuplicates();
    return problems;
}

bool TfmMPrenosPZ::createBatch(int rok, int mesic)
{
    const TDavkaKeep keep = mpKeep(*this);
    // startProgress is evaluated as an argument, so the progress bar is up before the computation
    // begins, and the function it returns is what the computation calls to step the bar.
    const TPZDavka davka = CreatePZDavka(m_dm, {rok, mesic, fchkSumMzHot->isChecked(), keep}, startProgress(rok, mesic));
    // Called for a good batch too, since it also takes over the messages and counts them. The rows
    // are taken over only after it returns true.
    if (!acceptBatch(davka.Refusal, davka.Msgs))
        return false;
    m_rows = davka.Rows;
    std::vector<TBatchColumn> columns;
    // The number is the width shown in the grid, while the field's size comes from mpSize: Text
    // keeps its full size but is shown 20 characters wide. These nineteen names must stay in step
    // with the nineteen values put in each row below.
    const std::pair<const char *, int> grouped[] = {
        {"DoklSRada", 0}, {"Text", 20},   {"Firma", 0},    {"FirmaNazev", 15}, {"FirmaOddeleni", 10},
        {"FirmaJmeno", 15}, {"FirmaUlice", 15}, {"FirmaPSC", 0}, {"FirmaMisto", 15}, {"FirmaStat", 0},
        {"FirmaICO", 0},  {"FirmaDIC", 0}, {"VarSym", 0},  {"KonSym", 0},      {"SpecSym", 0},
        {"BaUcet", 0},    {"KodBanky", 0}, {"Druh", 0},    {"ParZnak", 0}};
    for (const auto &[name, width] : grouped)
        columns.push_back({QLatin1String(name), ftString, mpSize(m_dm, QLatin1String(name)), width});
    // The kept columns come after the fixed ones and the amount closes the row: with two of them
    // kept the table has 19 + 2 + 1 = 22 columns, and each row below is filled in that same order.
    mpKeptColumns(m_dm, keep, columns);
    columns.push_back({QStringLiteral("Celkem"), ftFloat, 0, 0});
    std::vector<QVariantList> rows;
    for (const TPZDavkaRow &r : m_rows) {
        const TPZPartner &p = r.Partner;
        // The partner's members fill the columns from FirmaNazev to FirmaDIC; the other values
        // come from the row itself.
        QVariantList row{r.DoklSRada, r.Text, r.Firma, p.Nazev, p.Oddeleni, p.Jmeno, p.Ulice, p.PSC, p.Misto,
                         p.Stat, p.ICO, p.DIC, r.VarSym, r.KonSym, r.SpecSym, r.BaUcet, r.KodBanky, r.Druh, r.ParZnak};
        mpKeptValues(keep, r, row);
        row << r.Celkem;
        rows.push_back(row);
    }
    setBatchRows(QStringLiteral("DavkaPZ"), columns, rows);
    return true;
}

QString TfmMPrenosPZ::batchLabel(const QString &field) const
{
    // A field without a catalogue label is shown under its own name, so no heading stays empty.
    const QString label = catalogueLabel(QStringLiteral("CPZ.DB"), field);
    return label.isEmpty() ? field : label;
}

bool TfmMPrenosPZ::writeBatch(int rok, int mesic)
{
    // Zprava holds the text for success and failure alike, and Ok only picks the kind of message
    // box. It is shown before returning because a false result promises the base class that the
    // user has already seen the reason.
    const TPZZapis zapis = WritePZDavka(m_dm, rok, mesic, m_rows);
    (zapis.Ok ? ShowInfoMsg : ShowErrorMsg)(Caption(), zapis.Zprava, 0);
    return zapis.Ok;
}

// The closing false leaves out the cash-pay check box; createBatch here passes only the period and
// the kept fields.
TfmMZauctovani::TfmMZauctovani(TdmM &dm, QWidget *parent)
    : TfmMMzdyPrenos(dm,
                     {QStringLiteral("Průvodce zkontroluje zpracování mezd a ze všech měsíčních mezd zadaného období "
                                     "vytvoří dávku interních dokladů, které připojí k existujícím záznamům a "
                                     "zaúčtuje do deníku."),
                      QStringLiteral("Před zaúčtováním zkontrolujte měsíční mzdy sestavami kontrol a v Nastavení firmy "
                                     "upravte parametry v části Účtování mezd."),
                      QStringLiteral("Ve vytvořené dávce vznikly chyby. Obvykle je způsobují špatně zadané analytické "
                                     "účty v seznamu zdravotních pojišťoven nebo v kartách zaměstnanců. Po jejich "
                                     "opravě se vraťte tlačítkem Zpět a znovu pokračujte tlačítkem Další."),
                      QStringLiteral("Dokončením průvodce se mzdy přenesou do interních dokladů a zaúčtují. "
                                     "Přenesené záznamy budou v interních dokladech označeny."),
                      false},
                     parent)
{
    setObjectName(QStringLiteral("fmMZauctovani"));
    SetCaption(QStringLiteral("Zaúčtování mezd"));
}

void TfmMZauctovani::InitAccessEntity()
{
    SetAccessEntity(AccessRoot().FindById(5050));
}

QStringList TfmMZauctovani::seriesProblems(int rok, int mesic)
{
    QStringList problems;
    // The pay-day refusal is again recognised by its opening words and passed on unchanged; other
    // refusals become one text about the series for internal documents.
    for (const QString &p : IDDavkaRefusals(m_dm, rok, mesic))
        problems << (p.startsWith(QStringLiteral("Den výplaty"))
                         ? p
                         : QStringLiteral("Dokladová řada pro přenos mezd do Interních dokladů zadaná v Nastavení "
                                          "firmy, záložka Zpracování mezd neexistuje v seznamu dokladových řad nebo "
                                          "nepatří agendě Interní doklady"));
    return problems;
}

bool TfmMZauctovani::createBatch(int rok, int mesic)
{
    const TDavkaKeep keep = mpKeep(*this);
    const TIDDavka davka = CreateIDDavka(m_dm, {rok, mesic, keep}, startProgress(rok, mesic));
    if (!acceptBatch(davka.Refusal, davka.Msgs))
        return false;
    m_rows = davka.Rows;
    std::vector<TBatchColumn> columns;
    // Seven fixed columns, each at its field's own width in the grid. A name unknown to the
    // receivables table gets the fallback size of 40.
    for (const char *name : {"Text", "Firma", "VarSym", "ParZnak", "Druh", "UcetMD", "UcetD"})
        columns.push_back({QLatin1String(name), ftString, mpSize(m_dm, QLatin1String(name)), 0});
    mpKeptColumns(m_dm, keep, columns);
    columns.push_back({QStringLiteral("Castka"), ftFloat, 0, 0});
    std::vector<QVariantList> rows;
    for (const TIDDavkaRow &r : m_rows) {
        // Same order as the seven names above, then the kept values and the amount: with one field
        // kept, 7 + 1 + 1 = 9 values for 9 columns.
        QVariantList row{r.Text, r.Firma, r.VarSym, r.ParZnak, r.Druh, r.UcetMD, r.UcetD};
        mpKeptValues(keep, r, row);
        row << r.Castka;
        rows.push_back(row);
    }
    setBatchRows(QStringLiteral("DavkaID"), columns, rows);
    return true;
}

// The first source that knows the field wins: the fixed text for the amount, the journal, the
// receivables, and at last the bare field name.
QString TfmMZauctovani::batchLabel(const QString &field) const
{
    if (field == u"Castka")
        return QStringLiteral("Částka");
    // the journal names a field as the posting shows it, over the receivables' name
    const QString denik = catalogueLabel(QStringLiteral("CDENIK.DB"), field);
    if (!denik.isEmpty())
        return denik;
    const QString pz = catalogueLabel(QStringLiteral("CPZ.DB"), field);
    return pz.isEmpty() ? field : pz;
}

bool TfmMZauctovani::writeBatch(int rok, int mesic)
{
    // Writes the rows kept by the last accepted createBatch; the grid's table is not read back.
    const TIDZapis zapis = WriteIDDavka(m_dm, rok, mesic, m_rows);
    (zapis.Ok ? ShowInfoMsg : ShowErrorMsg)(Caption(), zapis.Zprava, 0);
    return zapis.Ok;
}
