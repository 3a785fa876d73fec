/*
 * Reads old payroll records by field name and turns their parts into rows for the new tables.
 * Field() is the one lookup under all the typed readers, which differ in what they make of a
 * lacking field. OldDeductionRows builds on them and on OldPaymentSymbols, and leaves key and
 * owner to the caller, who takes a key from NextPayrollKey and hands the row to
 * InsertPayrollItemRow. There a failure is held to the one row by a savepoint.
 */
#include "import/vuvo/payroll/PayrollOldRecord.h"

#include "import/vuvo/LedgerCodeLists.h"
#include "import/vuvo/VuvoConverterFrame.h"
#include "import/vuvo/VuvoData.h"

#include "payroll/DataModM.h"

#include "data/CompanyContext.h"
#include "data/DataModLsys.h"
#include "lib/datasets/FDBTable.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

// The names are UTF-8 literals with Czech letters, hence fromUtf8. The result is null for a
// lacking field, so callers also use it to test whether the layout has one.
const TVuvoField *TOldPayrollRecord::Field(const char *name) const
{
    return m_reader.FindField(QString::fromUtf8(name));
}

double TOldPayrollRecord::Number(const char *name) const
{
    const TVuvoField *f = Field(name);
    return f ? f->AsFloat() : 0.0;
}

bool TOldPayrollRecord::Flag(const char *name) const
{
    const TVuvoField *f = Field(name);
    return f && f->AsBoolean();
}

QString TOldPayrollRecord::Text(const char *name, int size) const
{
    const TVuvoField *f = Field(name);
    if (!f)
        return {};
    // Size 0 passes the text's own length as the limit, so nothing is cut.
    return size > 0 ? VuvoTargetText(*f, size) : VuvoTargetText(*f, f->AsString().size());
}

// Keeps a stored 0 apart from a lacking field: the first is a valid QVariant of 0, the second an
// invalid one.
QVariant TOldPayrollRecord::NumberValue(const char *name) const
{
    const TVuvoField *f = Field(name);
    return f ? QVariant(f->AsFloat()) : QVariant();
}

QVariant TOldPayrollRecord::FlagValue(const char *name) const
{
    const TVuvoField *f = Field(name);
    return f ? QVariant(f->AsBoolean()) : QVariant();
}

QVariant TOldPayrollRecord::TextValue(const char *name, int size) const
{
    const TVuvoField *f = Field(name);
    // The size goes on as given; 0 does not mean "not cut" here as it does in Text().
    return f ? QVariant(VuvoTargetText(*f, size)) : QVariant();
}

TOldSymbols OldPaymentSymbols(const QString &text, const QString &prefVS, const QString &prefKS)
{
    QString symbols = text.trimmed().remove(u'/');
    TOldSymbols s;
    // Both searches work on the same text, the variable symbol first.
    ExtractPrefixedValue(prefVS, symbols, s.VarSym);
    ExtractPrefixedValue(prefKS, symbols, s.KonSym);
    // Trimmed before cutting, so that blanks do not use up the 10 and 4 places: "  0308" keeps all
    // four digits, where cutting first would leave "03".
    s.VarSym = s.VarSym.trimmed().left(10);
    s.KonSym = s.KonSym.trimmed().left(4);
    return s;
}

namespace {

// Each entry sets either nazev or nazevOld and leaves the other null; the remaining members are
// names of record fields.
struct TOldDeduction
{
    const char *nazev;    // the deduction's own name
    const char *nazevOld; // or the field that names it
    const char *amount, *firma, *ucet, *bank, *symbols, *specSym;
};

// Filled by position, and the rows come out in this order: three deductions with fixed names, then
// the six lettered ones named by the record.
const TOldDeduction kOldDeductions[] = {
    {"Spoření", nullptr, "Spoření", "FirmaSpoř", "SpořÚčet", "BÚSpoř", "SymbSpoř", "SpSymSpoř"},
    {"Pojištění", nullptr, "Pojištění", "FirmaPoj", "PojÚčet", "BÚPoj", "SymbPoj", "SpSymPoj"},
    {"Výživné", nullptr, "Výživné", "FirmaVýživ", "VýživÚčet", "BÚVýživ", "SymbVýživ", "SpSymVýživ"},
    {nullptr, "SrážkyAT", "SrážkyA", "FirmaSrA", "SrážAÚčet", "BÚSrážA", "SymbSrážA", "SpSymA"},
    {nullptr, "SrážkyBT", "SrážkyB", "FirmaSrB", "SrážBÚčet", "BÚSrážB", "SymbSrážB", "SpSymB"},
    {nullptr, "SrážkyCT", "SrážkyC", "FirmaSrC", "SrážCÚčet", "BÚSrážC", "SymbSrážC", "SpSymC"},
    {nullptr, "SrážkyDT", "SrážkyD", "FirmaSrD", "SrážDÚčet", "BÚSrážD", "SymbSrážD", "SpSymD"},
    {nullptr, "SrážkyET", "SrážkyE", "FirmaSrE", "SrážEÚčet", "BÚSrážE", "SymbSrážE", "SpSymE"},
    {nullptr, "SrážkyFT", "SrážkyF", "FirmaSrF", "SrážFÚčet", "BÚSrážF", "SymbSrážF", "SpSymF"},
};

} // namespace

QList<TImportRow> OldDeductionRows(const TOldPayrollRecord &record, const QString &prefVS, const QString &prefKS)
{
    QList<TImportRow> rows;
    for (const TOldDeduction &d : kOldDeductions) {
        const double castka = record.Number(d.amount);
        // Only 0 is skipped; a negative amount still makes a row.
        if (castka == 0)
            continue;
        // The account is split before it is shortened to 20 characters, so the cut cannot take
        // away the bank code.
        const QString bank = record.Text(d.bank).trimmed();
        const TOldSymbols symbols = OldPaymentSymbols(record.Text(d.symbols), prefVS, prefKS);
        rows.append({{QStringLiteral("Nazev"), d.nazev ? QString::fromUtf8(d.nazev) : record.Text(d.nazevOld, 20)},
                     {QStringLiteral("Castka"), castka},
                     {QStringLiteral("Firma"), record.Text(d.firma, 10)},
                     {QStringLiteral("UcetMD"), QString()},
                     {QStringLiteral("UcetD"), record.Text(d.ucet, 6)},
                     {QStringLiteral("BaUcet"), GetAccountPart(bank).left(20)},
                     {QStringLiteral("KodBanky"), GetBankCodePart(bank)},
                     {QStringLiteral("VarSym"), symbols.VarSym},
                     {QStringLiteral("KonSym"), symbols.KonSym},
                     {QStringLiteral("SpecSym"), record.Text(d.specSym, 10)},
                     {QStringLiteral("Druh"), QString()}});
    }
    return rows;
}

void InsertPayrollItemRow(TDatabase &company, const QString &table, const TImportRow &row, int &errors,
                          const std::function<void()> &along)
{
    try {
        // An exception from the insert or from along leaves this block before Commit, and the
        // savepoint is closed before the catch counts the row. Exceptions of other types are not
        // caught and reach the caller.
        TUnitOfWork part(company, TUnitOfWork::Savepoint);
        InsertImportRow(company, table, row);
        if (along)
            along();
        part.Commit();
    } catch (const Exception &) {
        ++errors;
    }
}

int NextPayrollKey(TdmM &dm, const TFTable &table)
{
    TdmLsys *lsys = dm.Company().Lsys();
    // Keys come from the system database, so it must be connected; otherwise the exception goes to
    // the caller, as no row can be built without a key.
    if (!lsys || !lsys->IsConnected())
        throw Exception(QStringLiteral("Systémová chyba KeyGenNext\nData nejsou připojena."));
    return lsys->KeyGenNext(table.TableName());
}
