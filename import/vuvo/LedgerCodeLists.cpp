/*
 * Converts the small code lists, each into its own table, and provides the two field helpers that
 * the other ledger converters read through. VuvoSourceField finds a field or throws, and
 * VuvoTargetText makes its value fit the target column. Lists made up of a code and a name share
 * codeAndName; currencies and texts have record steps of their own, and the sibling product's
 * activities wrap the shared step with a check.
 */
#include "import/vuvo/LedgerCodeLists.h"

#include "import/ImportRoutines.h"
#include "import/vuvo/VuvoData.h"

#include "platform/db/TDatabase.h"

#include <QDir>

// Blanks are removed before the cut, not after it, so a blank inside the text can end up last: "AB
// CD" at size 3 gives "AB ". Leading blanks stay.
QString VuvoTargetText(const TVuvoField &field, int size)
{
    QString text = field.AsString();
    while (!text.isEmpty() && text.back().isSpace())
        text.chop(1);
    return text.left(size);
}

// The exception names the file, not the missing field. Use it for required fields; for optional
// ones ask FindField, which returns null when there is none.
const TVuvoField &VuvoSourceField(const TVuvoData &reader, const QString &name)
{
    const TVuvoField *field = reader.FindField(name);
    if (!field)
        throw EVuvoDataError(
            QStringLiteral("Nebyly nalezeny definice údajů pro %1").arg(QDir::toNativeSeparators(reader.FileName())));
    return *field;
}

namespace {

// A list of a code and its name: Table(KeyColumn, Nazev) from the source's two fields.
TVuvoConverter codeAndName(TDatabase &company, const QString &caption, const QString &table, const QString &keyColumn,
                           int keySize, const QString &keyField, const QString &nameField)
{
    TVuvoConverter c;
    c.Caption = caption;
    c.Required = {keyField, nameField};
    // The names are captured by value because the steps run after this function has returned, when
    // its reference parameters may be gone.
    c.Empty = [&company, table] { EmptyImportTable(company, table); };
    c.Record = [&company, table, keyColumn, keySize, keyField, nameField](TVuvoData &reader, QString &key, QString &name) {
        key = VuvoTargetText(VuvoSourceField(reader, keyField), keySize);
        name = VuvoTargetText(VuvoSourceField(reader, nameField), 30);
        // Table and column names cannot be bound as parameters, so they are put into the text and
        // must come from fixed strings in the code. An empty code is not held back here; a list
        // that must skip it needs its own check, as in VexoVykonyConverter.
        company.ExecSQL(QStringLiteral("INSERT INTO %1 (%2, Nazev) VALUES (?, ?)").arg(table, keyColumn), {key, name});
        return TVuvoRecordOutcome{};
    };
    c.NameFailures = false;
    return c;
}

} // namespace

TVuvoConverter DosMenyConverter(TDatabase &company, int version)
{
    // Up to version 8 the currency file also holds the country and its name; these fields are then
    // required, and later they are not read at all.
    const bool withCountry = version <= 8;
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import seznamu měn");
    c.Required = {QStringLiteral("Měna"), QStringLiteral("Název"), QStringLiteral("Kurz"), QStringLiteral("Množ")};
    if (withCountry)
        c.Required << QStringLiteral("Stát") << QStringLiteral("NázevStátu");
    c.Empty = [&company] { EmptyImportTable(company, QStringLiteral("LMENY")); };
    c.Record = [&company, withCountry](TVuvoData &reader, QString &key, QString &name) {
        key = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Měna")), 3);
        name = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Název")), 30);
        // A currency without a code is skipped without a reason text, before the rate is read.
        if (key.isEmpty())
            return TVuvoRecordOutcome{false, {}};
        const double kurz = VuvoSourceField(reader, QStringLiteral("Kurz")).AsFloat();
        const double mnozstvi = VuvoSourceField(reader, QStringLiteral("Množ")).AsFloat();
        // Left as invalid variants when there is no country, which Qt's SQL layer binds as NULL
        // rather than as an empty text.
        QVariant stat, nazevStatu;
        if (withCountry) {
            stat = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Stát")), 4);
            nazevStatu = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("NázevStátu")), 30);
        }
        company.ExecSQL(QStringLiteral("INSERT INTO LMENY (Mena, Nazev, Kurz, Mnozstvi, Stat, NazevStatu) VALUES (?, ?, ?, ?, ?, ?)"),
                        {key, name, kurz, mnozstvi, stat, nazevStatu});
        return TVuvoRecordOutcome{};
    };
    c.NameFailures = false;
    return c;
}

TVuvoConverter DosStredConverter(TDatabase &company)
{
    return codeAndName(company, QStringLiteral("Import seznamu středisek"), QStringLiteral("LSTRED"),
                       QStringLiteral("Stredisko"), 5, QStringLiteral("Středisko"), QStringLiteral("Název"));
}

TVuvoConverter DosVykonyConverter(TDatabase &company)
{
    return codeAndName(company, QStringLiteral("Import seznamu výkonů"), QStringLiteral("LVYKONY"),
                       QStringLiteral("Vykon"), 5, QStringLiteral("Výkon"), QStringLiteral("Název"));
}

TVuvoConverter DosZakazkyConverter(TDatabase &company)
{
    return codeAndName(company, QStringLiteral("Import seznamu zakázek"), QStringLiteral("LZAKAZKY"),
                       QStringLiteral("Zakazka"), 12, QStringLiteral("Zakázka"), QStringLiteral("Název"));
}

TVuvoConverter DosTextyConverter(TDatabase &company)
{
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import seznamu textů");
    c.Required = {QStringLiteral("Text")};
    c.Empty = [&company] { EmptyImportTable(company, QStringLiteral("LTEXTY")); };
    // the key is the record's position in the old file, also past a record that failed
    c.Record = [&company](TVuvoData &reader, QString &key, QString &name) {
        // The same number goes into Klic. A record that fails leaves a gap in the keys instead of
        // moving the later ones, so references by position stay right.
        key = QString::number(reader.RecNo() + 1);
        name = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Text")), 255);
        company.ExecSQL(QStringLiteral("INSERT INTO LTEXTY (Klic, Text) VALUES (?, ?)"), {reader.RecNo() + 1, name});
        return TVuvoRecordOutcome{};
    };
    c.NameFailures = false;
    return c;
}

TVuvoConverter VexoVykonyConverter(TDatabase &company)
{
    TVuvoConverter c = codeAndName(company, QStringLiteral("Import seznamu výkonů"), QStringLiteral("LVYKONY"),
                                   QStringLiteral("Vykon"), 5, QStringLiteral("Vykon"), QStringLiteral("NazevVykonu"));
    // The shared step is copied before c.Record is replaced. A wrapper that called c.Record itself
    // would end up calling itself without end.
    const auto write = c.Record;
    c.Record = [write](TVuvoData &reader, QString &key, QString &name) {
        // The code is tested in its trimmed form, so a code of blanks only counts as missing. The
        // name is filled in here because the shared step, which would do it, is not reached; the
        // key is left as the caller passed it.
        if (VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Vykon")), 5).isEmpty()) {
            name = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("NazevVykonu")), 30);
            return TVuvoRecordOutcome{false, QStringLiteral("Výkon s nevyplněným označením se nepřevádí")};
        }
        return write(reader, key, name);
    };
    c.NameFailures = true;
    c.ShowErrors = false;
    return c;
}
