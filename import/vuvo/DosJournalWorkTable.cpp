/*
 * Keeps converted journal rows twice: in a database table in the work folder and in memory, where
 * they can be looked up without a query. The constructor picks a free file name, creates the table
 * and opens it, so Append can follow at once. Append posts the row to the table and then enters it
 * in two indexes, one of designations for Holds and one by ordering time and sequence for Find and
 * Rows. Forget empties only the indexes.
 */
#include "import/vuvo/DosJournalWorkTable.h"

#include "lib/util/FSysUtils.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TTable.h"

#include <QVariant>

namespace {

// The journal's columns as CDENIK has them.
const struct
{
    const char *Name;
    TFieldType Type;
    // Length in characters for the text columns, 0 for types that have a fixed size.
    int Size;
} kJournalWorkColumns[] = {
    {"DoklRada", ftString, 5},    {"DoklCislo", ftString, 11},  {"Doklad", ftString, 12},   {"Klic", ftInteger, 0},
    {"Poradi", ftInteger, 0},     {"DoklSRada", ftString, 5},   {"DoklSCislo", ftString, 11}, {"DokladS", ftString, 12},
    {"KdyUcPripad", ftDate, 0},   {"Agenda", ftString, 2},      {"TypDokladuS", ftString, 1}, {"VarSym", ftString, 10},
    {"ParZnak", ftString, 12},    {"Text", ftString, 40},       {"Druh", ftString, 5},       {"Sloupec", ftString, 2},
    {"UcetMD", ftString, 6},      {"UcetD", ftString, 6},       {"SmerPlatby", ftString, 1}, {"Firma", ftString, 10},
    {"Celkem", ftFloat, 0},       {"DPH", ftFloat, 0},          {"Stredisko", ftString, 5},  {"Vykon", ftString, 5},
    {"Zakazka", ftString, 12},    {"Poznamka", ftString, 30},   {"Zmeneno", ftDateTime, 0},  {"Vyber", ftString, 2},
    {"Uhrada", ftBoolean, 0}};

QString designationKey(const QString &rada, const QString &cislo)
{
    // The separator keeps different pairs apart: without it series "A" with number "11" and series
    // "A1" with number "1" would give the same key. Trimming makes padded and unpadded codes
    // equal.
    return rada.trimmed() + u'\x1f' + cislo.trimmed();
}

} // namespace

TDosJournalWorkTable::TDosJournalWorkTable(TDatabase &company, const QString &workFolder)
    : m_table(std::make_unique<TTable>(&company))
{
    m_table->SetDatabaseName(workFolder);
    // The clock only supplies the starting number; it is raised by one until no table has that
    // name, so two tables made in the same millisecond get different files.
    for (qint64 tick = QDateTime::currentMSecsSinceEpoch();; ++tick) {
        m_table->SetTableName(QStringLiteral("_%1.DB").arg(tick));
        if (!m_table->Exists())
            break;
    }
    TFieldDefs &defs = m_table->FieldDefs();
    defs.Add({QStringLiteral("KdyPorS"), ftFloat});
    defs.Add({QStringLiteral("PoradiS"), ftFloat});
    for (const auto &c : kJournalWorkColumns)
        defs.Add({QLatin1String(c.Name), c.Type, c.Size});
    defs.Add({QStringLiteral("PuvDokl"), ftString, 12});
    m_table->CreateTable();
    m_table->Open();
    m_fileName = JoinPath(workFolder, m_table->TableName());
}

// Defined here because the unique_ptr needs the complete TTable to delete it, and the header only
// declares that class.
TDosJournalWorkTable::~TDosJournalWorkTable() = default;

void TDosJournalWorkTable::Append(const TDosJournalWorkRow &r)
{
    TTable &t = *m_table;
    // Columns are set by name, so the order of the calls below need not follow the order of the
    // definitions.
    const auto set = [&t](const char *name, const QVariant &value) { t.FieldByName(QLatin1String(name))->SetValue(value); };
    t.Append();
    set("KdyPorS", r.KdyPorS);
    set("PoradiS", r.PoradiS);
    set("DoklRada", r.DoklRada);
    set("DoklCislo", r.DoklCislo);
    set("Doklad", r.Doklad);
    set("Klic", r.Klic);
    set("Poradi", r.Poradi);
    set("DoklSRada", r.DoklSRada);
    set("DoklSCislo", r.DoklSCislo);
    set("DokladS", r.DokladS);
    set("KdyUcPripad", r.KdyUcPripad);
    set("Agenda", r.Agenda);
    set("TypDokladuS", r.TypDokladuS);
    set("VarSym", r.VarSym);
    set("ParZnak", r.ParZnak);
    set("Text", r.Text);
    set("Druh", r.Druh);
    set("Sloupec", r.Sloupec);
    set("UcetMD", r.UcetMD);
    set("UcetD", r.UcetD);
    set("SmerPlatby", r.SmerPlatby);
    set("Firma", r.Firma);
    set("Celkem", r.Celkem);
    set("DPH", r.DPH);
    set("Stredisko", r.Stredisko);
    set("Vykon", r.Vykon);
    set("Zakazka", r.Zakazka);
    set("Poznamka", r.Poznamka);
    set("Zmeneno", r.Zmeneno);
    set("Vyber", r.Vyber);
    set("Uhrada", r.Uhrada);
    set("PuvDokl", r.PuvDokl);
    // Posting comes before the indexes are touched: if it throws, they do not list a row the table
    // did not take.
    t.Post();
    m_designations.insert(designationKey(r.DoklRada, r.DoklCislo));
    const QString key = Key(r.KdyPorS, r.PoradiS);
    // The test must precede the insert, which replaces a row with the same key. After a repeat,
    // Find therefore returns the later row, while m_repeated keeps the first key that occurred
    // twice.
    if (m_rows.contains(key) && m_repeated.isEmpty())
        m_repeated = key;
    m_rows.insert(key, r);
}

QString TDosJournalWorkTable::Key(double kdyPorS, double poradiS)
{
    // Seventeen significant digits are enough to tell any two different doubles apart, so rows do
    // not merge through rounding. The values 1.5 and 2 give "1.5/2".
    return QString::number(kdyPorS, 'g', 17) + u'/' + QString::number(poradiS, 'g', 17);
}

const TDosJournalWorkRow *TDosJournalWorkTable::Find(double kdyPorS, double poradiS) const
{
    const auto it = m_rows.constFind(Key(kdyPorS, poradiS));
    // The pointer leads into the hash, so it must not be kept across a later Append or Forget.
    return it == m_rows.constEnd() ? nullptr : &*it;
}

void TDosJournalWorkTable::Forget()
{
    m_designations.clear();
    m_rows.clear();
    m_repeated.clear();
}

bool TDosJournalWorkTable::Holds(const QString &rada, const QString &cislo) const
{
    return m_designations.contains(designationKey(rada, cislo));
}
