/*
 * Holds a table in a private in-memory database and carries its records to and from CSV text.
 * Saving walks the open table and writes stored values through csvField; loading splits the text
 * with parseCsv and appends one record per line, matching columns by the names in the header. The
 * two helpers must agree on quoting, or a saved file would not load back the same. Both directions
 * work on the current record of the table, so it has to be open first.
 */
#include "platform/db/TMemTable.h"

#include "platform/db/TDatabase.h"

#include <QFile>
#include <QTextStream>

namespace {
// Quotes a field only when it holds a separator, a quote or a line break, and doubles the quotes
// inside: a"b becomes "a""b", which parseCsv turns back into a"b.
QString csvField(const QString &text)
{
    if (!text.contains(QLatin1Char(',')) && !text.contains(QLatin1Char('"')) && !text.contains(QLatin1Char('\n')) &&
        !text.contains(QLatin1Char('\r')))
        return text;
    return QLatin1Char('"') + QString(text).replace(QStringLiteral("\""), QStringLiteral("\"\"")) + QLatin1Char('"');
}

// Splits CSV text into records of fields; quoted fields may hold separators and line breaks.
QList<QStringList> parseCsv(const QString &text)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    // Tells a record of empty fields from a blank line: "," gives two empty fields, while a line
    // with nothing on it gives no record.
    bool any = false;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == QLatin1Char('"') && i + 1 < text.size() && text[i + 1] == QLatin1Char('"')) {
                field += c;
                ++i;
            } else if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == QLatin1Char('"')) {
            quoted = true;
            any = true;
        } else if (c == QLatin1Char(',')) {
            record << field;
            field.clear();
            any = true;
        } else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) {
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text[i + 1] == QLatin1Char('\n'))
                ++i;
            if (any || !field.isEmpty()) {
                record << field;
                records << record;
            }
            record.clear();
            field.clear();
            any = false;
        } else {
            field += c;
            any = true;
        }
    }
    // The last record may end without a line break.
    if (any || !field.isEmpty()) {
        record << field;
        records << record;
    }
    return records;
}
} // namespace

TMemTable::TMemTable()
    : m_memory(std::make_unique<TDatabase>(TDatabase::MemoryFolder()))
{
    SetDatabase(m_memory.get());
    SetTableName(QStringLiteral("MEMTABLE"));
}

TMemTable::~TMemTable()
{
    // The members are destroyed before the base class part, so the table is closed here, while its
    // database still exists.
    Close();
}

void TMemTable::CreateAndOpen()
{
    if (!Exists())
        CreateTable();
    Open();
}

void TMemTable::SaveToFile(const QString &path)
{
    // Comes before the file is opened for truncation, so an exception here leaves an existing file
    // as it was.
    CheckBrowseMode();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw EDatabaseError(QStringLiteral("Soubor %1 nelze zapsat").arg(path));
    QTextStream out(&file);
    out.setEncoding(QStringConverter::Utf8);
    QStringList header;
    for (int i = 0; i < FieldCount(); ++i)
        if (!Fields(i)->Calculated())
            header << csvField(Fields(i)->FieldName());
    out << header.join(QLatin1Char(',')) << "\n";
    const TBookmark bookmark = GetBookmark();
    DisableControls();
    First();
    while (!Eof()) {
        QStringList line;
        for (int i = 0; i < FieldCount(); ++i)
            if (!Fields(i)->Calculated())
                line << csvField(Fields(i)->storedValue().toString());
        out << line.join(QLatin1Char(',')) << "\n";
        Next();
    }
    if (!bookmark.isEmpty() && BookmarkValid(bookmark))
        GotoBookmark(bookmark);
    EnableControls();
    // The stream buffers its output, so a failed write may show in the file's error state only
    // after the flush.
    out.flush();
    if (file.error() != QFileDevice::NoError)
        throw EDatabaseError(QStringLiteral("Soubor %1 nelze zapsat").arg(path));
}

void TMemTable::LoadFromFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Soubor %1 nelze otevřít").arg(path));
    const QList<QStringList> records = parseCsv(QString::fromUtf8(file.readAll()));
    if (records.isEmpty())
        return;
    // A column without a matching field keeps its place as a null pointer, so the later columns
    // still line up; its values are skipped.
    QList<TField *> fields;
    for (const QString &name : records.first())
        fields << FindField(name);
    CheckBrowseMode();
    DisableControls();
    try {
        // Record 0 is the header. The new records are added to those already in the table, and a
        // record shorter than the header leaves its remaining fields unset.
        for (int r = 1; r < records.size(); ++r) {
            Append();
            for (int i = 0; i < fields.size() && i < records[r].size(); ++i)
                if (fields[i] && !fields[i]->Calculated())
                    fields[i]->SetValue(records[r][i].isEmpty() ? QVariant() : fields[i]->toStorage(records[r][i]));
            Post();
        }
    } catch (...) {
        // Drops only the record being filled; those posted before the failure stay in the table.
        if (State() == dsInsert)
            Cancel();
        EnableControls();
        throw;
    }
    EnableControls();
    First();
}
