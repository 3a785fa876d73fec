#include "data/schema/InstallData.h"

#include "data/schema/TableDefs.h"
#include "data/schema/TableStructure.h"
#include "lib/util/ExIniFile.h"
#include "platform/db/DbErrors.h"
#include "platform/db/TDatabase.h"

#include <QDate>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>

#include <algorithm>

namespace {
const QString kRoot = QStringLiteral(":/install");
const QString kSuffix = QStringLiteral(".tsv");
const QString kFirmaFile = QStringLiteral("Firma.tsv");

[[noreturn]] void fail(const QString &fileName, int line, const QString &text)
{
    throw EDatabaseError(
        QStringLiteral("Chyba v datovém souboru %1 na řádku %2: %3").arg(fileName).arg(line).arg(text));
}

QVariant number(const QString &text, bool integer, bool &ok)
{
    if (integer)
        return text.toInt(&ok);
    return text.toDouble(&ok);
}

// The stored form of a value of the file; ok false when the text does not fit the field.
QVariant storedValue(const TTableFieldDef &field, const QString &text, QString &fault)
{
    if (text.isEmpty())
        return QVariant();
    bool ok = true;
    QVariant value;
    switch (field.type) {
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

QString folderPart(const QString &imageFolder)
{
    // The last two parts name the kind of folder ("LDATA/S").
    const QStringList parts = imageFolder.split(QLatin1Char('/'));
    return parts.size() < 2 ? imageFolder : parts.mid(parts.size() - 2).join(QLatin1Char('\\'));
}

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
void insertRows(TDatabase &database, const QString &name, const TInstallTable &table)
{
    QStringList columns, marks;
    for (const QString &column : table.columns) {
        columns << QLatin1Char('"') + column + QLatin1Char('"');
        marks << QStringLiteral("?");
    }
    const QString head = QStringLiteral("INSERT INTO \"%1\" (%2) VALUES ").arg(name, columns.join(QLatin1Char(',')));
    const QString tuple = QLatin1Char('(') + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    const size_t perStatement = std::max<size_t>(1, 900 / std::max<qsizetype>(1, table.columns.size()));
    for (size_t first = 0; first < table.rows.size(); first += perStatement) {
        const size_t count = std::min(perStatement, table.rows.size() - first);
        QStringList tuples;
        QVariantList params;
        for (size_t i = first; i < first + count; ++i) {
            tuples << tuple;
            params << table.rows[i];
        }
        database.ExecSQL(head + tuples.join(QLatin1Char(',')), params);
    }
}
} // namespace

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
        if (line.startsWith(QLatin1Char('#'))) {
            sourceNamed = sourceNamed || line.contains(QLatin1String("Zdroj:"));
            continue;
        }
        if (line.trimmed().isEmpty())
            continue;
        const QStringList values = line.split(QLatin1Char('\t'));
        if (fields.empty()) {
            if (!sourceNamed)
                fail(fileName, lineNumber, QStringLiteral("záhlaví souboru neuvádí zdroj údajů (Zdroj:)"));
            for (const QString &name : values) {
                const TTableFieldDef *field = table.field(name);
                if (!field)
                    fail(fileName, lineNumber, QStringLiteral("tabulka %1 nemá pole %2").arg(table.name, name));
                fields.push_back(field);
                result.columns << field->name;
            }
            continue;
        }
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
    files.sort();
    return files;
}

bool WriteInstallFirmaCfg(const QString &imageFolder, const QString &cfgFileName)
{
    const QString file = imageFolder + QLatin1Char('/') + kFirmaFile;
    QFile data(kRoot + QLatin1Char('/') + file);
    if (!data.open(QIODevice::ReadOnly))
        return false;
    const TInstallTable firma = ParseInstallData(file, data.readAll(), *FindTableDef(QStringLiteral("GFIRMY")));
    if (firma.rows.size() != 1)
        throw EDatabaseError(QStringLiteral("Datový soubor %1 musí mít právě jeden řádek.").arg(file));
    TExIniFile ini(cfgFileName);
    const QString section = QStringLiteral("0");
    for (int i = 0; i < firma.columns.size(); ++i) {
        const QVariant &value = firma.rows.front()[i];
        if (value.typeId() == QMetaType::QDate)
            ini.WriteString(section, firma.columns[i], value.toDate().toString(QStringLiteral("dd.MM.yyyy 00:00:00")));
        else
            ini.WriteString(section, firma.columns[i], value.toString());
    }
    ini.UpdateFile();
    return true;
}

void LoadInstallData(TDatabase &database, const QString &imageFolder)
{
    std::vector<TInstallTable> tables;
    for (const QString &file : InstallDataFiles(imageFolder)) {
        QFile data(kRoot + QLatin1Char('/') + file);
        if (!data.open(QIODevice::ReadOnly))
            throw EDatabaseError(QStringLiteral("Nelze číst datový soubor %1.").arg(file));
        tables.push_back(ParseInstallData(file, data.readAll(), tableOfFile(file)));
    }
    for (const TInstallTable &table : tables) {
        if (!database.TableExists(QStringLiteral("main"), table.table->name))
            BuildTable(database, *table.table);
    }
    database.StartTransaction();
    try {
        for (const TInstallTable &table : tables) {
            const QString name = TDatabase::TableIdentifier(table.table->name);
            database.ExecSQL(QStringLiteral("DELETE FROM \"%1\"").arg(name));
            insertRows(database, name, table);
            database.TableChanged(QStringLiteral("main"), name);
        }
        database.Commit();
    } catch (...) {
        database.Rollback();
        throw;
    }
}
