/*
 * Builds the converters that carry the old payroll code lists into the company's tables. Most
 * lists are plain tables of old field, new column and text size, which payrollListConverter turns
 * into a converter; the insurance categories add an adjusting step, and the health insurers have a
 * record routine of their own. A converter first names the fields it requires, then offers one
 * function that empties the target table and one that reads a record, fills a row and inserts it.
 * Nothing is written while a converter is being built, so whatever is read at that point is read
 * before the table is emptied.
 */
#include "import/vuvo/payroll/PayrollCodeListsImport.h"

#include "import/ImportRoutines.h"
#include "import/vuvo/LedgerCodeLists.h"
#include "import/vuvo/VuvoData.h"

#include "payroll/DataModM.h"

#include "ledger/DataModL.h"
#include "ledger/LedgerLookups.h"

#include "data/CompanyContext.h"
#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TTable.h"

#include <QHash>
#include <QStringList>
#include <QVariantList>

#include <memory>
#include <utility>
#include <vector>

namespace {

// An old field into a column: a text cut to Size characters, or a number when Size is 0.
struct TPayrollListColumn
{
    // Name in the old layout, accents included; Column is the name in the new table, so "Název"
    // goes to "Nazev".
    QString Field;
    QString Column;
    int Size = 0;
};

// Size decides the type of the value: 30 gives a text of at most 30 characters, 0 gives a
// floating-point number for amounts and rates.
QVariant payrollColumnValue(const TVuvoData &reader, const TPayrollListColumn &column)
{
    const TVuvoField &field = VuvoSourceField(reader, column.Field);
    if (column.Size == 0)
        return field.AsFloat();
    return VuvoTargetText(field, column.Size);
}

// Finds a column by linear search or appends it with a null value, so an assignment to the result
// either overwrites or adds and a column never appears twice through this function. An append may
// move the entries of the row, so a reference obtained earlier should not be used after a call
// that adds a column.
QVariant &payrollRowValue(TImportRow &row, const QString &column)
{
    for (auto &[name, value] : row)
        if (name == column)
            return value;
    row.emplace_back(column, QVariant());
    return row.back().second;
}

// A list whose rows are the old fields column for column; Adjust, when given, completes a row before it
// is stored. The protocol names a failed record by its first two columns.
TVuvoConverter payrollListConverter(TDatabase &company, TFTable &target, const QString &caption,
                                    const std::vector<TPayrollListColumn> &columns,
                                    std::function<void(const TVuvoData &, TImportRow &)> adjust = {})
{
    const QString table = GetSqlTableName(target);
    TVuvoConverter c;
    c.Caption = caption;
    // Every listed field becomes required; a field that only some layouts have must be left out of
    // the columns and looked up in the adjusting step, as OSSZ is.
    for (const TPayrollListColumn &column : columns)
        c.Required << column.Field;
    c.Empty = [&company, table] { EmptyImportTable(company, table); };
    // The table name, columns and adjusting step are copied into the function because it runs
    // after this call has returned; the company is held by reference and must outlive the
    // converter.
    c.Record = [&company, table, columns, adjust](TVuvoData &reader, QString &key, QString &name) {
        TImportRow row;
        for (const TPayrollListColumn &column : columns)
            row.emplace_back(column.Column, payrollColumnValue(reader, column));
        if (adjust)
            adjust(reader, row);
        // Taken after the adjusting step, so the protocol shows the code as it is stored, and
        // before the insert, so both are already set if the insert throws. The column list must
        // therefore not be empty and should start with the code, then the name; a list with one
        // column, such as the denominations, reports an empty name.
        key = row[0].second.toString();
        name = row.size() > 1 ? row[1].second.toString() : QString();
        InsertImportRow(company, table, row);
        return TVuvoRecordOutcome{};
    };
    c.ShowErrors = false;
    return c;
}

} // namespace

TVuvoConverter MFunkceConverter(TdmM &dm, TDatabase &company)
{
    return payrollListConverter(company, *dm.taFunkce, QStringLiteral("Import seznamu funkcí"),
                                {{QStringLiteral("Funkce"), QStringLiteral("Funkce"), 5},
                                 {QStringLiteral("Název"), QStringLiteral("Nazev"), 30}});
}

TVuvoConverter MOdvodyConverter(TdmM &dm, TDatabase &company, int version, const QString &templateFolder)
{
    // the template's sickness insurance by category, read before the list is touched
    auto nem = std::make_shared<QHash<QString, QString>>();
    {
        // The block ends the life of the template's table and database as soon as the map is
        // filled; the table is declared second and so is destroyed before the database it works
        // on. If the template cannot be read and this throws, no converter exists yet and the
        // company's categories stay as they were.
        TDatabase templateDb(templateFolder, TDatabase::OpenMode::Existing);
        TTable source(&templateDb);
        source.SetTableName(dm.taOdvody->TableName());
        source.Open();
        // Categories with a null Nem are skipped, which gives the same empty result in the later
        // lookup as a code the template does not have. For a code found twice the later row wins.
        for (source.First(); !source.Eof(); source.Next())
            if (!source.FieldByName(QStringLiteral("Nem"))->IsNull())
                nem->insert(source.FieldByName(QStringLiteral("Odvod"))->AsString(),
                            source.FieldByName(QStringLiteral("Nem"))->AsString());
    }
    const bool v8 = version >= 8;
    // The two insurance flags have other field names from version 8 on, for example "ZdravPoj"
    // where version 7 has "ZdravotníPojišť". The target columns are the same for both.
    std::vector<TPayrollListColumn> columns{
        {QStringLiteral("Odvod"), QStringLiteral("Odvod"), 5},
        {QStringLiteral("Název"), QStringLiteral("Nazev"), 30},
        {v8 ? QStringLiteral("ZdravPoj") : QStringLiteral("ZdravotníPojišť"), QStringLiteral("ZdrPoj"), 1},
        {v8 ? QStringLiteral("SocPojišť") : QStringLiteral("SociálníPojišť"), QStringLiteral("SocPoj"), 1}};
    TVuvoConverter c = payrollListConverter(company, *dm.taOdvody, QStringLiteral("Import seznamu kategorií"), columns,
                                            [nem](const TVuvoData &reader, TImportRow &row) {
                                                QVariant &odvod = payrollRowValue(row, QStringLiteral("Odvod"));
                                                // This has to come before the Nem lookup below: a
                                                // record with a blank code is stored as OST and
                                                // takes the sickness insurance of the template's
                                                // OST.
                                                if (odvod.toString().trimmed().isEmpty())
                                                    odvod = QStringLiteral("OST");
                                                // The old "%" is stored as "P" and a blank flag as
                                                // "R"; other values pass unchanged. A record with
                                                // "%" and a blank thus ends as ZdrPoj "P" and SocPoj
                                                // "R".
                                                for (const char *name : {"ZdrPoj", "SocPoj"}) {
                                                    QVariant &v = payrollRowValue(row, QLatin1String(name));
                                                    if (v.toString() == u"%")
                                                        v = QStringLiteral("P");
                                                }
                                                for (const char *name : {"ZdrPoj", "SocPoj"}) {
                                                    QVariant &v = payrollRowValue(row, QLatin1String(name));
                                                    if (v.toString().trimmed().isEmpty())
                                                        v = QStringLiteral("R");
                                                }
                                                // Since C++17 the right side of an assignment is
                                                // evaluated first, so the code is read through odvod
                                                // before Nem is appended to the row. The reference
                                                // is not used after that.
                                                payrollRowValue(row, QStringLiteral("Nem")) =
                                                    nem->value(odvod.toString());
                                                // the district office's code came with the later layouts
                                                const TVuvoField *ossz = reader.FindField(QStringLiteral("OSSZ"));
                                                // A layout without the field still gets the column,
                                                // with an empty text.
                                                payrollRowValue(row, QStringLiteral("OSSZ")) =
                                                    ossz ? VuvoTargetText(*ossz, 2) : QString();
                                            });
    return c;
}

TVuvoConverter MPlatidlConverter(TdmM &dm, TDatabase &company)
{
    // The size 0 makes the denomination a number; it is also the record's key in the protocol.
    return payrollListConverter(company, *dm.taPlatidl, QStringLiteral("Import seznamu platidel"),
                                {{QStringLiteral("Částka"), QStringLiteral("Castka"), 0}});
}

TVuvoConverter MPojistConverter(TdmM &dm, TDatabase &company, int version, const QString &utilsFolder)
{
    QString prefVS, prefKS;
    // The prefixes are read once here and copied into the record function, not read again for each
    // insurer.
    ReadSymbolPrefixes(utilsFolder, prefVS, prefKS);
    const bool klient = version >= 8;
    const QString table = GetSqlTableName(*dm.taPojist);
    TVuvoConverter c;
    c.Caption = QStringLiteral("Import seznamu zdravotních pojišťoven");
    c.Required = {QStringLiteral("Pojišťovna"), QStringLiteral("AU"), QStringLiteral("Symb")};
    c.Empty = [&company, table] { EmptyImportTable(company, table); };
    c.Record = [&dm, &company, table, prefVS, klient](TVuvoData &reader, QString &key, QString &name) {
        // The same cut code serves as protocol key, stored code and search key for the address
        // book.
        key = VuvoTargetText(VuvoSourceField(reader, QStringLiteral("Pojišťovna")), 10);
        TImportRow row{{QStringLiteral("Pojistovna"), key},
                       {QStringLiteral("AU"), VuvoTargetText(VuvoSourceField(reader, QStringLiteral("AU")), 3)}};
        // Slashes are dropped before the prefix search and again from the value found, and only
        // then is it cut to ten characters: 123456789012 is stored as 1234567890.
        QString symbols = VuvoSourceField(reader, QStringLiteral("Symb")).AsTrimString().remove(u'/');
        QString varSym;
        ExtractPrefixedValue(prefVS, symbols, varSym);
        payrollRowValue(row, QStringLiteral("VarSym")) = varSym.remove(u'/').left(10);
        // Two conditions must hold, version 8 or later and the field being present in this layout;
        // otherwise the column is stored as an empty text.
        const TVuvoField *klientField = klient ? reader.FindField(QStringLiteral("Klient")) : nullptr;
        payrollRowValue(row, QStringLiteral("Klient")) = klientField ? VuvoTargetText(*klientField, 10) : QString();
        // the insurer's own data from the address book, as typing its code brings them
        if (auto *ledger = dynamic_cast<TdmL *>(dm.Company().Module(TCompanyModule::L));
            ledger && !key.isEmpty() && !GetAdresyField(*ledger, key, QStringLiteral("Firma")).isEmpty())
            for (const char *column : {"Nazev", "Ulice", "PSC", "Misto", "Stat", "ICO", "DIC", "BaUcet", "KodBanky",
                                       "SpecSym", "Telefon", "Mobil", "Fax", "Email", "WWW"})
                payrollRowValue(row, QLatin1String(column)) = GetAdresyField(*ledger, key, QLatin1String(column));
        // For an insurer the address book did not supply, this call also appends Nazev with a null
        // value, so the row is inserted with that column and the protocol gets an empty name.
        name = payrollRowValue(row, QStringLiteral("Nazev")).toString();
        InsertImportRow(company, table, row);
        return TVuvoRecordOutcome{};
    };
    c.ShowErrors = false;
    return c;
}

TVuvoConverter MPraceConverter(TdmM &dm, TDatabase &company)
{
    // Three texts and one number: the rate Sazba has size 0 and is not cut as a text would be.
    return payrollListConverter(company, *dm.taPrace, QStringLiteral("Import seznamu prací"),
                                {{QStringLiteral("Práce"), QStringLiteral("Prace"), 5},
                                 {QStringLiteral("Název"), QStringLiteral("Nazev"), 30},
                                 {QStringLiteral("Jednotka"), QStringLiteral("Jednotka"), 3},
                                 {QStringLiteral("Sazba"), QStringLiteral("Sazba"), 0}});
}

TVuvoConverter MPracovConverter(TdmM &dm, TDatabase &company)
{
    return payrollListConverter(company, *dm.taPracov, QStringLiteral("Import seznamu pracovišť"),
                                {{QStringLiteral("Pracoviště"), QStringLiteral("Pracoviste"), 5},
                                 {QStringLiteral("Název"), QStringLiteral("Nazev"), 30},
                                 {QStringLiteral("Středisko"), QStringLiteral("Stredisko"), 5}});
}

TVuvoConverter MVzdelConverter(TdmM &dm, TDatabase &company)
{
    return payrollListConverter(company, *dm.taVzdel, QStringLiteral("Import seznamu vzdělání"),
                                {{QStringLiteral("Vzdělání"), QStringLiteral("Vzdelani"), 5},
                                 {QStringLiteral("Název"), QStringLiteral("Nazev"), 20}});
}
