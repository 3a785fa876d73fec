/*
 * Reads tab-separated data files built into the program and writes their rows into database
 * tables, or one company row into an ini file. ParseInstallData turns the bytes of a file into
 * typed rows checked against a table definition, and tableOfFile finds that definition from the
 * file's path. LoadInstallData empties each table and fills it again, while MergeInstallData
 * compares by primary key and writes just the rows that differ. MergeProgramCatalogues puts a
 * fingerprint check before the merge. Files are parsed before the first row is written, so a
 * faulty file throws while the stored rows are still untouched.
 */
#include "data/schema/InstallData.h"

#include "data/schema/TableDefs.h"
#include "data/schema/TableStructure.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"

#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>

#include <algorithm>
#include <cmath>

namespace {
// A path starting with ":/" is a Qt resource, so the files are read from the program itself, not
// from the disk.
const QString kRoot = QStringLiteral(":/install");
const QString kSuffix = QStringLiteral(".tsv");
// Holds a company's identity and not rows to load, so InstallDataFiles leaves it out and
// WriteInstallFirmaCfg opens it by name.
const QString kFirmaFile = QStringLiteral("Firma.tsv");

// Being noreturn lets callers go on without a return after it, as ParseInstallData does when it
// uses a looked-up field straight after the null check.
[[noreturn]] void fail(const QString &fileName, int line, const QString &text)
{
    throw EDatabaseError(
        QStringLiteral("Chyba v datovém souboru %1 na řádku %2: %3").arg(fileName).arg(line).arg(text));
}

// Integers must fit an int and have no decimal part: "12.5" clears ok here but passes as a double.
// The decimal mark is a point whatever the user's locale.
QVariant number(const QString &text, bool integer, bool &ok)
{
    if (integer)
        return text.toInt(&ok);
    return text.toDouble(&ok);
}

// The stored form of a value of the file; ok false when the text does not fit the field.
QVariant storedValue(const TTableFieldDef &field, const QString &text, QString &fault)
{
    // An empty value becomes a null for every field type, before any type check, so an empty
    // number or date is no fault.
    if (text.isEmpty())
        return QVariant();
    bool ok = true;
    QVariant value;
    switch (field.type) {
    // The length limit holds for Alpha alone. A text of exactly field.size characters passes and
    // one more sets the fault; the text is still returned, and the caller has to look at fault
    // first.
    case TFieldCode::Alpha:
    case TFieldCode::Memo:
        if (field.type == TFieldCode::Alpha && text.size() > field.size)
            fault = QStringLiteral("hodnota pole %1 je delší než %2 znaků").arg(field.name).arg(field.size);
        return text;
    case TFieldCode::Number:
    case TFieldCode::Money:
        value = number(text, false, ok);
        break;
    case TFieldCode::Short:
    case TFieldCode::Long:
        value = number(text, true, ok);
        break;
    case TFieldCode::Logical:
        // Just the texts "0" and "1" are accepted, and the value is kept as an int, which
        // comparable() writes the same way as a bool read from the table.
        ok = text == QLatin1String("0") || text == QLatin1String("1");
        value = text == QLatin1String("1") ? 1 : 0;
        break;
    case TFieldCode::Date: {
        const QDate date = QDate::fromString(text, Qt::ISODate);
        ok = date.isValid();
        value = date;
        break;
    }
    case TFieldCode::Time:
    case TFieldCode::Timestamp:
        value = text;
        break;
    }
    if (!ok)
        fault = QStringLiteral("hodnota pole %1 \"%2\" neodpovídá typu %3").arg(field.name, text, field.code());
    return value;
}

// "UC/NOVA/PU/LDATA/S" gives "LDATA\S" and "GDATA/L" gives "GDATA\L", the backslash form that
// tableOfFile compares with the folder definitions.
QString folderPart(const QString &imageFolder)
{
    // The last two parts name the kind of folder ("LDATA/S").
    const QStringList parts = imageFolder.split(QLatin1Char('/'));
    return parts.size() < 2 ? imageFolder : parts.mid(parts.size() - 2).join(QLatin1Char('\\'));
}

// Finds the definition by folder kind first and then by file name, both without regard to case;
// the first match wins. The result refers to the shared definition, not a copy, and TInstallTable
// keeps its address, so the definition lists must outlive the parsed tables.
const TTableDef &tableOfFile(const QString &file)
{
    const QFileInfo info(file);
    const QString imageFolder = info.path();
    const QString kind = folderPart(imageFolder);
    for (const TDataFolderDef &folder : DataFolderDefs()) {
        if (folder.folder.compare(kind, Qt::CaseInsensitive) != 0)
            continue;
        for (const TTableDef &table : *folder.tables) {
            if (table.baseName().compare(info.completeBaseName(), Qt::CaseInsensitive) == 0)
                return table;
        }
    }
    throw EDatabaseError(QStringLiteral("Datový soubor %1 nepatří k žádné tabulce složky %2.").arg(file, imageFolder));
}
// Many rows per statement: the postcode list has fifteen thousand of them.
void insertRows(TDatabase &database, const QString &name, const QStringList &columnNames,
                const std::vector<const QVariantList *> &rows)
{
    QStringList columns, marks;
    for (const QString &column : columnNames) {
        columns << QLatin1Char('"') + column + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    const QString head = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES ").arg(name, columns.join(QLatin1Char(',')));
    const QString tuple = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    // Keeps a statement to about 900 bound values: 4 columns give 225 rows per statement, 60
    // columns give 15. The inner max avoids a division by zero, and the outer one keeps the step
    // at one row or more, without which the loop would not advance.
    const size_t perStatement = std::max<size_t>(1, 900 / std::max<qsizetype>(1, columnNames.size()));
    for (size_t first = 0; first < rows.size(); first += perStatement) {
        // The last statement takes what is left: 500 rows at 225 per statement go as 225, 225 and
        // 50. With no rows the loop does not run and no statement is sent.
        const size_t count = std::min(perStatement, rows.size() - first);
        QStringList tuples;
        QVariantList params;
        for (size_t i = first; i < first + count; ++i) {
            tuples << tuple;
            // Values are laid end to end, row after row, so they meet the question marks of the
            // tuples in the same order.
            params << *rows[i];
        }
        database.ExecSQL(head + tuples.join(QLatin1Char(',')), params);
    }
}

// Passes pointers to the rows instead of copies, so that a full load and a merge of selected rows
// share one insert routine. The table must stay alive and unchanged during the call.
void insertRows(TDatabase &database, const QString &name, const TInstallTable &table)
{
    std::vector<const QVariantList *> rows;
    rows.reserve(table.rows.size());
    for (const QVariantList &row : table.rows)
        rows.push_back(&row);
    insertRows(database, name, table.columns, rows);
}

TInstallTable readInstallFile(const QString &file)
{
    QFile data(kRoot + QLatin1Char('/') + file);
    if (!data.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Nelze číst datový soubor %1.").arg(file));
    return ParseInstallData(file, data.readAll(), tableOfFile(file));
}

// A value as it compares between a file and a table: blank text is no value, numbers by their value.
QString comparable(const QVariant &value)
{
    if (value.isNull())
        return {};
    switch (value.typeId()) {
    case QMetaType::QDate:
        return value.toDate().toString(Qt::ISODate);
    case QMetaType::Bool:
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::Double: {
        // A whole number as 'g' writes it up to 15 digits, without its much slower way there.
        const double number = value.toDouble();
        // Below 1e15 a whole double converts to a 64-bit integer exactly. Other numbers are cut to
        // 15 significant digits, so 0.1 + 0.2 gives "0.3" and rounding noise does not count as a
        // difference.
        if (std::abs(number) < 1e15 && number == std::trunc(number))
            return QString::number(qlonglong(number));
        return QString::number(number, 'g', 15);
    }
    default:
        return value.toString();
    }
}

QStringList comparableRow(const QVariantList &row)
{
    QStringList values;
    values.reserve(row.size());
    for (const QVariant &value : row)
        values << comparable(value);
    return values;
}
} // namespace

// Goes through the lines once; an empty fields list means that the line of names is still to come.
// The result keeps a pointer to the table definition. A file with names but no rows is valid and
// gives an empty rows list.
TInstallTable ParseInstallData(const QString &fileName, const QByteArray &content, const TTableDef &table)
{
    TInstallTable result;
    result.table = &table;
    std::vector<const TTableFieldDef *> fields;
    bool sourceNamed = false;
    const QStringList lines = QString::fromUtf8(content).split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        const int lineNumber = i + 1;
        QString line = lines[i];
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
        // A line starting with "#" is skipped wherever it stands, also among the rows, so the
        // first value of a row cannot begin with that character.
        if (line.startsWith(QLatin1Char('#'))) {
            sourceNamed = sourceNamed || line.contains(QLatin1String("Zdroj:"));
            continue;
        }
        // Trimming removes tabs too, so a row made up of empty values alone counts as a blank line
        // and is skipped.
        if (line.trimmed().isEmpty())
            continue;
        const QStringList values = line.split(QLatin1Char('\t'));
        if (fields.empty()) {
            // The source has to be named above the line of names; a "Zdroj:" comment further down
            // comes too late.
            if (!sourceNamed)
                fail(fileName, lineNumber, QStringLiteral("záhlaví souboru neuvádí zdroj údajů (Zdroj:)"));
            for (const QString &name : values) {
                const TTableFieldDef *field = table.field(name);
                if (!field)
                    fail(fileName, lineNumber, QStringLiteral("tabulka %1 nemá pole %2").arg(table.name, name));
                fields.push_back(field);
                // Takes the name from the definition, since the merge later looks up key fields in
                // columns by that spelling.
                result.columns << field->name;
            }
            continue;
        }
        // Empty values still need their tabs: with three columns, "a", tab, "b", tab splits into
        // three values, the last one null, while without the final tab the row is refused.
        if (values.size() != int(fields.size()))
            fail(fileName, lineNumber,
                 QStringLiteral("řádek má %1 hodnot místo %2").arg(values.size()).arg(fields.size()));
        QVariantList row;
        for (int c = 0; c < values.size(); ++c) {
            QString fault;
            row << storedValue(*fields[c], values[c], fault);
            if (!fault.isEmpty())
                fail(fileName, lineNumber, fault);
        }
        result.rows.push_back(std::move(row));
    }
    if (fields.empty())
        fail(fileName, int(lines.size()), QStringLiteral("soubor nemá řádek s názvy polí"));
    return result;
}

// Cuts the root and its slash from each path, so ":/install/GDATA/L/Gbanky.tsv" gives "GDATA/L". A
// folder holding nothing but Firma.tsv is listed as well, though InstallDataFiles finds no files
// in it.
QStringList InstallDataFolders()
{
    QStringList folders;
    QDirIterator it(kRoot, {QLatin1Char('*') + kSuffix}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString folder = QFileInfo(it.next()).path().mid(kRoot.size() + 1);
        if (!folders.contains(folder))
            folders << folder;
    }
    folders.sort();
    return folders;
}

QStringList InstallDataFiles(const QString &imageFolder)
{
    QStringList files;
    for (const QString &name :
         QDir(kRoot + QLatin1Char('/') + imageFolder).entryList({QLatin1Char('*') + kSuffix}, QDir::Files)) {
        if (name != kFirmaFile)
            files << imageFolder + QLatin1Char('/') + name;
    }
    // The sorted order is the order in which tables are loaded and in which file contents enter
    // the merge fingerprint, so it has to be the same on each run.
    files.sort();
    return files;
}

bool WriteInstallFirmaCfg(const QString &imageFolder, const QString &cfgFileName)
{
    const QString file = imageFolder + QLatin1Char('/') + kFirmaFile;
    QFile data(kRoot + QLatin1Char('/') + file);
    if (!data.open(QIODevice::ReadOnly))
        return false;
    // The definition is taken by name and not through tableOfFile, as the file name "Firma"
    // differs from the table's. GFIRMY has to be among the definitions.
    const TInstallTable firma = ParseInstallData(file, data.readAll(), *FindTableDef(QStringLiteral("GFIRMY")));
    if (firma.rows.size() != 1)
        throw EDatabaseError(QStringLiteral("Datový soubor %1 musí mít právě jeden řádek.").arg(file));
    TExIniFile ini(cfgFileName);
    const QString section = QStringLiteral("0");
    for (int i = 0; i < firma.columns.size(); ++i) {
        const QVariant &value = firma.rows.front()[i];
        // Dates are written with a midnight time, so 2024-03-05 becomes "05.03.2024 00:00:00". A
        // null date has no date type any more and goes through the other branch as an empty text.
        if (value.typeId() == QMetaType::QDate)
            ini.WriteString(section, firma.columns[i], value.toDate().toString(QStringLiteral("dd.MM.yyyy 00:00:00")));
        else
            ini.WriteString(section, firma.columns[i], value.toString());
    }
    ini.UpdateFile();
    return true;
}

// Works in three passes: parse all files, create the missing tables, then replace the rows. The
// first two run before the unit of work opens, and Commit is reached only if no delete or insert
// threw. A file without rows leaves its table empty.
void LoadInstallData(TDatabase &database, const QString &imageFolder)
{
    std::vector<TInstallTable> tables;
    for (const QString &file : InstallDataFiles(imageFolder))
        tables.push_back(readInstallFile(file));
    for (const TInstallTable &table : tables) {
        if (!database.TableExists(QStringLiteral("main"), table.table->name))
            BuildTable(database, *table.table);
    }
    TUnitOfWork unit(database);
    for (const TInstallTable &table : tables) {
        const QString name = TDatabase::TableIdentifier(table.table->name);
        database.ExecSQL(QStringLiteral("DELETE FROM \"%1\"").arg(name));
        insertRows(database, name, table);
        database.TableChanged(QStringLiteral("main"), name);
    }
    unit.Commit();
}

namespace {
// Deletes the stored row of a file row's key.
void deleteStoredRow(TDatabase &database, const QString &name, const TTableDef &table, const QVariantList &keyValues)
{
    QStringList keyTerms;
    QVariantList keyParams;
    for (int i = 0; i < table.primaryKey.size(); ++i) {
        const TTableFieldDef &field = *table.field(table.primaryKey[i]);
        const QVariant &value = keyValues[i];
        if (field.type == TFieldCode::Alpha) {
            // Blank text is stored one way only, but compared as blank whichever way; the layer binds
            // a blank value as NULL.
            keyTerms << QStringLiteral("COALESCE(\"%1\", '') = COALESCE(?, '')").arg(field.name);
            keyParams << (value.isNull() ? QVariant(QString()) : value);
        } else if (value.isNull()) {
            // In SQL "= NULL" is true for no row, so a null key value needs IS NULL. This term has
            // no question mark and therefore adds no parameter, which keeps the two in step.
            keyTerms << QStringLiteral("\"%1\" IS NULL").arg(field.name);
        } else {
            keyTerms << QStringLiteral("\"%1\" = ?").arg(field.name);
            keyParams << value;
        }
    }
    database.ExecSQL(QStringLiteral("DELETE FROM \"%1\" WHERE %2").arg(name, keyTerms.join(QStringLiteral(" AND "))),
                     keyParams);
}
} // namespace

int MergeInstallData(TDatabase &database, const QString &imageFolder, const QStringList &tableNames)
{
    // What a table's file changes: the stored rows it replaces, by their keys, and the rows it writes.
    struct Change
    {
        const TInstallTable *table;
        std::vector<QVariantList> replacedKeys;
        std::vector<const QVariantList *> rows;
    };
    // Each Change points into this vector and its rows, so it is filled completely before the
    // first Change is made and must not grow afterwards.
    std::vector<TInstallTable> tables;
    for (const QString &file : InstallDataFiles(imageFolder)) {
        const TTableDef &def = tableOfFile(file);
        if (tableNames.contains(def.baseName(), Qt::CaseInsensitive))
            tables.push_back(readInstallFile(file));
    }
    std::vector<Change> changes;
    for (const TInstallTable &table : tables) {
        if (!database.TableExists(QStringLiteral("main"), table.table->name))
            BuildTable(database, *table.table);
        const QStringList &key = table.table->primaryKey;
        if (key.isEmpty())
            throw EDatabaseError(QStringLiteral("Tabulka %1 nemá klíč.").arg(table.table->baseName()));
        // Positions of the key fields in the file's columns, in primary key order: for columns A,
        // B, C and key C, A the list is 2, 0. The same positions serve stored rows, which are
        // selected in the file's column order.
        QList<int> keyColumns;
        for (const QString &field : key) {
            const int column = table.columns.indexOf(field);
            if (column < 0)
                throw EDatabaseError(
                    QStringLiteral("Datový soubor tabulky %1 nemá údaj %2.").arg(table.table->baseName(), field));
            keyColumns << column;
        }
        // The table's rows by their key, as the file's columns read them.
        QStringList quoted;
        for (const QString &column : table.columns)
            quoted << QLatin1Char('"') + column + QLatin1Char('"');
        TQuery query(&database);
        // Selects just the columns the file names. Others take no part in the comparison, and a
        // row written anew gets their defaults, because the old row is deleted and the insert
        // names the file's columns alone.
        query.SetSQL(QStringLiteral("SELECT %1 FROM \"%2\"")
                         .arg(quoted.join(QLatin1Char(',')), TDatabase::TableIdentifier(table.table->name)));
        query.Open();
        QHash<QString, QStringList> stored;
        for (; !query.Eof(); query.Next()) {
            QVariantList row;
            row.reserve(query.FieldCount());
            for (int i = 0; i < query.FieldCount(); ++i)
                row << query.Fields(i)->Value();
            const QStringList values = comparableRow(row);
            QStringList keyValues;
            for (int column : keyColumns)
                keyValues << values[column];
            // The separator keeps keys apart that would otherwise join to the same text, such as
            // "ab" with "c" and "a" with "bc".
            stored.insert(keyValues.join(QChar(0x1f)), values);
        }
        query.Close();
        Change change{&table, {}, {}};
        for (const QVariantList &row : table.rows) {
            const QStringList values = comparableRow(row);
            QStringList keyValues;
            QVariantList keyParams;
            for (int column : keyColumns) {
                keyValues << values[column];
                // The delete binds the typed values from the file, while the look-up uses their
                // comparable text.
                keyParams << row[column];
            }
            const auto found = stored.constFind(keyValues.join(QChar(0x1f)));
            if (found != stored.cend() && *found == values)
                continue;
            // A key found nowhere among the stored rows needs no delete: the look-up compares keys as
            // the delete does, and a delete per row of a large file, searching without an index, would
            // cost the square of its rows.
            if (found != stored.cend())
                change.replacedKeys.push_back(keyParams);
            change.rows.push_back(&row);
        }
        if (!change.rows.empty())
            changes.push_back(std::move(change));
    }
    // Returns before a unit of work is opened, so a merge that finds nothing to do starts no
    // transaction for rows.
    if (changes.empty())
        return 0;
    TUnitOfWork unit(database);
    int changed = 0;
    for (const Change &change : changes) {
        const QString name = TDatabase::TableIdentifier(change.table->table->name);
        // The old rows go first; inserting before the delete would put two rows with the same
        // primary key into the table.
        for (const QVariantList &key : change.replacedKeys)
            deleteStoredRow(database, name, *change.table->table, key);
        insertRows(database, name, change.table->columns, change.rows);
        changed += int(change.rows.size());
    }
    for (const TInstallTable &table : tables)
        database.TableChanged(QStringLiteral("main"), TDatabase::TableIdentifier(table.table->name));
    unit.Commit();
    return changed;
}

namespace {
// The data files of the named tables of a folder, in the folder's order.
QStringList mergedFiles(const QString &imageFolder, const QStringList &tableNames)
{
    QStringList files;
    for (const QString &file : InstallDataFiles(imageFolder))
        if (tableNames.contains(tableOfFile(file).baseName(), Qt::CaseInsensitive))
            files << file;
    return files;
}

// The files' content and the tables' rows as stored, by their keys' order, as one fingerprint; empty when
// a table is not there yet.
QByteArray mergeFingerprint(TDatabase &database, const QStringList &files)
{
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const QString &file : files) {
        QFile data(kRoot + QLatin1Char('/') + file);
        if (!data.open(QIODevice::ReadOnly))
            throw EDatabaseError(QStringLiteral("Nelze číst datový soubor %1.").arg(file));
        hash.addData(data.readAll());
    }
    for (const QString &file : files) {
        const TTableDef &table = tableOfFile(file);
        if (!database.TableExists(QStringLiteral("main"), table.name))
            return {};
        QStringList key;
        for (const QString &field : table.primaryKey)
            key << QLatin1Char('"') + field + QLatin1Char('"');
        // Sorting by the primary key makes the fingerprint independent of the order in which rows
        // happen to be stored. All columns and rows are read, including those the files do not
        // mention, so a change in them shows too. The table must have a primary key for ORDER BY
        // to be complete.
        TSqlStatement rows(database, QStringLiteral("SELECT * FROM \"%1\" ORDER BY %2")
                                         .arg(TDatabase::TableIdentifier(table.name), key.join(QLatin1Char(','))));
        const int columns = rows.columnCount();
        while (rows.step()) {
            for (int i = 0; i < columns; ++i) {
                // The kind of value with its bytes: a number and its text differ, as a null and a blank.
                const QVariant value = rows.column(i);
                // A null can still carry a type, so it is set to 0 here; a blank text keeps the
                // QString type number and hashes differently.
                const int type = value.isNull() ? 0 : value.typeId();
                hash.addData(QByteArrayView(reinterpret_cast<const char *>(&type), sizeof type));
                if (type == QMetaType::QString) {
                    const QString text = value.toString();
                    hash.addData(QByteArrayView(reinterpret_cast<const char *>(text.constData()),
                                                text.size() * qsizetype(sizeof(QChar))));
                } else if (type == QMetaType::QByteArray) {
                    hash.addData(value.toByteArray());
                } else if (type != 0) {
                    hash.addData(value.toString().toUtf8());
                }
                hash.addData(QByteArrayView("\x1f", 1));
            }
            hash.addData(QByteArrayView("\x1e", 1));
        }
    }
    return hash.result().toHex();
}

// Trimming removes the newline written after the fingerprint. A missing file gives an empty
// result, which matches no fingerprint, because the caller has already dealt with an empty one.
QByteArray readStamp(const QString &stampFile)
{
    QFile file(stampFile);
    return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
}
} // namespace

int MergeProgramCatalogues(TDatabase &database)
{
    const QString folder = QStringLiteral("GDATA/L");
    const QStringList tableNames{QStringLiteral("GZTABLES"), QStringLiteral("GZFIELDS")};
    const QStringList files = mergedFiles(folder, tableNames);
    const QByteArray before = mergeFingerprint(database, files);
    if (before.isEmpty()) // a table made by the merge: the next start keeps the fingerprint
        return MergeInstallData(database, folder, tableNames);
    const QString stampFile = QDir(database.Folder()).filePath(QStringLiteral("catalogues.merged"));
    // Equal fingerprints mean that neither files nor rows have changed since the stamp was made,
    // so the row by row comparison can be left out.
    if (before == readStamp(stampFile))
        return 0;
    // The rows fingerprinted are those the merge left, not another station's written meanwhile.
    TUnitOfWork unit(database);
    const int changed = MergeInstallData(database, folder, tableNames);
    // With nothing written the first fingerprint still describes the tables. Otherwise it is taken
    // again before the commit, so that it includes the rows just merged.
    const QByteArray after = changed == 0 ? before : mergeFingerprint(database, files);
    unit.Commit();
    // Kept beside the tables only to spare the next start the comparison: one not written costs that
    // start the comparison again, nothing else.
    QSaveFile stamp(stampFile);
    if (!stamp.open(QIODevice::WriteOnly) || stamp.write(after + '\n') < 0 || !stamp.commit())
        qWarning("the fingerprint of the merged catalogues was not kept: %s", qPrintable(stampFile));
    return changed;
}
