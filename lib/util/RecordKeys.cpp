/*
 * Turns the primary key of a table's current record into one text and finds the record again from
 * it. GetRecordKeyText writes each key field through FieldKeyValueText, escapes it and ends it
 * with a semicolon; GotoRecordKeyText splits the text, fills the search key through
 * SetFieldFromKeyValueText and searches. The ini functions store and load that text in a section
 * named after the table. The writing and reading halves share the date forms and the escape rules,
 * so a change to one needs the same change in the other, and texts already stored depend on them.
 */
#include "lib/util/RecordKeys.h"

#include "lib/util/ExIniFile.h"
#include "platform/db/TTable.h"
#include "platform/sys/SysErrors.h"

#include <QFileInfo>

namespace {

const QString kRecordKeysUnit = QStringLiteral("RecordKeys");
const QString dateForm = QStringLiteral("MM.dd.yyyy");
const QString timeForm = QStringLiteral("HH:mm:ss");

// Items of an index's field list that are integer texts are field positions.
TField *indexField(TDataSet &dataSet, const QString &item)
{
    bool isNumber = false;
    const int position = item.toInt(&isNumber);
    // A position outside the field list gives null, which the callers have to handle.
    if (isNumber)
        return position >= 0 && position < dataSet.FieldCount() ? dataSet.Fields(position) : nullptr;
    return dataSet.FindField(item);
}

void checkBrowse(const TDataSet &dataSet, const QString &text)
{
    Assert(dataSet.State() == dsBrowse, text, kRecordKeysUnit);
}

// Marks backslashes and semicolons inside a value, so that SplitRecordKeyText does not take them
// for its own signs: a;b becomes a\;b.
QString escaped(const QString &value)
{
    QString text;
    for (const QChar ch : value) {
        if (ch == u'\\' || ch == u';')
            text += u'\\';
        text += ch;
    }
    return text;
}

// Restores a table's order, filter, master link and controls when a key search is done with it.
class IndexGuard
{
public:
    explicit IndexGuard(TTable &table)
        : m_table(table)
        , m_indexName(table.IndexName())
        , m_indexFields(table.IndexFieldNames())
    {
        // Must follow the initializers, which note the order in force before the search changes
        // it.
        m_table.DisableControls();
    }
    ~IndexGuard()
    {
        try {
            // The order is given either by a field list or by an index name; the list is put back
            // when there was one, else the name, which may be empty.
            if (!m_indexFields.isEmpty())
                m_table.SetIndexFieldNames(m_indexFields);
            else
                m_table.SetIndexName(m_indexName);
        } catch (...) {
        }
        m_table.EnableControls();
    }
    // A copy would restore the order and enable the controls a second time.
    IndexGuard(const IndexGuard &) = delete;
    IndexGuard &operator=(const IndexGuard &) = delete;

private:
    TTable &m_table;
    QString m_indexName;
    QString m_indexFields;
};

} // namespace

// The result points into the table's own index definitions: do not delete it, and use it before
// they are updated again. Null means there is no primary index.
const TIndexDef *GetPrimaryIndexDef(TTable &table)
{
    table.UpdateIndexDefs();
    for (const TIndexDef &def : table.IndexDefs().list())
        if (def.Options.testFlag(ixPrimary))
            return &def;
    return nullptr;
}

void GetPrimaryKeyFields(TDataSet &dataSet, QList<TField *> &list)
{
    list.clear();
    // A data set that is not a TTable is treated like a table without a primary index: the list
    // stays empty.
    auto *table = dynamic_cast<TTable *>(&dataSet);
    const TIndexDef *primary = table ? GetPrimaryIndexDef(*table) : nullptr;
    if (!primary)
        return;
    for (const QString &item : primary->FieldList()) {
        TField *field = indexField(dataSet, item);
        // A key field left out would make the key match more than one record, so an item without a
        // field is an error here.
        Assert(field != nullptr, QStringLiteral("field je nil"), kRecordKeysUnit);
        list << field;
    }
}

void GetUniqueIndexFields(TTable &table, QList<TField *> &list)
{
    list.clear();
    table.UpdateIndexDefs();
    for (const TIndexDef &def : table.IndexDefs().list()) {
        if (!def.Options.testFlag(ixUnique) && !def.Options.testFlag(ixPrimary))
            continue;
        // The fields of all matching indexes follow one another without a border, and a field that
        // belongs to two of them appears twice. Items without a field are skipped.
        for (const QString &item : def.FieldList())
            if (TField *field = indexField(table, item))
                list << field;
    }
}

QString FieldKeyValueText(const TField &field)
{
    // Null becomes the empty text, and SetFieldFromKeyValueText makes the empty text null again.
    // An empty string value therefore also comes back as null.
    if (field.IsNull())
        return QString();
    const QVariant value = field.Value();
    switch (field.DataType()) {
    case ftBoolean:
        return QString::number(value.toBool() ? 1 : 0);
    case ftSmallint:
    case ftInteger:
        return QString::number(value.toLongLong());
    case ftFloat:
    case ftCurrency:
        // QString::number ignores the workstation's locale, so the decimal sign is a dot and the
        // text reads back under other regional settings.
        return QString::number(value.toDouble(), 'g', 15);
    case ftDate:
        // The month comes first: 5 March 2024 is 03.05.2024.
        return value.toDate().toString(dateForm);
    case ftTime:
        return value.toTime().toString(timeForm);
    case ftDateTime:
        return value.toDateTime().toString(dateForm + QLatin1Char(' ') + timeForm);
    default:
        return field.AsString();
    }
}

void SetFieldFromKeyValueText(TField &field, const QString &text)
{
    if (text.isEmpty()) {
        field.Clear();
        return;
    }
    bool ok = true;
    QVariant value;
    switch (field.DataType()) {
    case ftBoolean:
        value = text.toInt(&ok) != 0;
        break;
    case ftSmallint:
    case ftInteger:
        value = text.toLongLong(&ok);
        break;
    case ftFloat:
    case ftCurrency:
        value = text.toDouble(&ok);
        break;
    case ftDate:
        value = QDate::fromString(text, dateForm);
        // fromString reports a mismatch through an invalid date and not through a flag, so ok is
        // set from the result; times work the same way.
        ok = value.toDate().isValid();
        break;
    case ftTime:
        value = QTime::fromString(text, timeForm);
        ok = value.toTime().isValid();
        break;
    case ftDateTime:
        value = QDateTime::fromString(text, dateForm + QLatin1Char(' ') + timeForm);
        ok = value.toDateTime().isValid();
        break;
    default:
        value = text;
    }
    // Checked before SetValue, so a text that does not convert leaves the field as it was.
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' není platná hodnota pole %2").arg(text, field.FieldName()));
    field.SetValue(value);
}

QString GetRecordKeyText(TDataSet &dataSet)
{
    auto *table = dynamic_cast<TTable *>(&dataSet);
    const TIndexDef *primary = table ? GetPrimaryIndexDef(*table) : nullptr;
    if (!primary)
        return QString();
    QString text;
    for (const QString &item : primary->FieldList()) {
        TField *field = indexField(dataSet, item);
        if (!field)
            field = dataSet.FieldByName(item); // the platform's field-not-found error
        // The last value gets its semicolon too: the key 5 and a;b gives 5;a\;b; and a single null
        // gives just one semicolon, which still splits into one value.
        text += escaped(FieldKeyValueText(*field)) + QLatin1Char(';');
    }
    return text;
}

QStringList SplitRecordKeyText(const QString &keyText)
{
    QStringList values;
    QString current;
    for (qsizetype i = 0; i < keyText.size(); ++i) {
        const QChar ch = keyText.at(i);
        if (ch == u';') {
            values << current;
            current.clear();
        } else if (ch == u'\\') {
            // The character after a backslash is used up here and does not end the value. It is
            // kept when it is a backslash or a semicolon; otherwise it is dropped together with
            // the backslash, as is a backslash at the very end.
            if (i + 1 < keyText.size()) {
                const QChar next = keyText.at(++i);
                if (next == u'\\' || next == u';')
                    current += next;
            }
        } else {
            current += ch;
        }
    }
    // Accepts a text without the closing semicolon: 5;7 and 5;7; both give two values.
    if (!current.isEmpty())
        values << current;
    return values;
}

bool GotoRecordKeyText(TTable &table, const QString &keyText)
{
    checkBrowse(table, QStringLiteral("ATable.State<>dsBrowse"));
    const TIndexDef *primary = GetPrimaryIndexDef(table);
    if (!primary)
        return false;
    const QStringList items = primary->FieldList();
    const QStringList values = SplitRecordKeyText(keyText);
    // A text made for another key structure, or an empty one, ends here before the table is
    // touched.
    if (values.size() != items.size())
        return false;
    // Created before the order changes, since it records the present one; it puts that back on
    // each way out, after GotoKey has given its result.
    IndexGuard guard(table);
    table.SetIndexName(QString());
    // From here on, values set in the fields form the search key and do not change the record.
    table.SetKey();
    try {
        for (int i = 0; i < items.size(); ++i) {
            TField *field = indexField(table, items[i]);
            Assert(field != nullptr, QStringLiteral("fld je nil"), kRecordKeysUnit);
            SetFieldFromKeyValueText(*field, values[i]);
        }
    } catch (...) {
        // Leaves the key entry state before the guard resets the order; the caller still gets the
        // exception.
        table.Cancel();
        throw;
    }
    return table.GotoKey();
}

namespace {

QString keySection(TTable &table, const QString &sectionPrefix)
{
    // The folder and the last extension are dropped: prefix K_ and data/items.db give K_items.
    // Tables of the same name in different folders share a section.
    return sectionPrefix + QFileInfo(table.TableName()).completeBaseName();
}

} // namespace

void SaveRecordKeyToIni(TTable &table, TExIniFile &ini, const QString &sectionPrefix)
{
    checkBrowse(table, QStringLiteral("ADataSet.State<>dsBrowse"));
    const QString key = GetRecordKeyText(table);
    // The limit of 255 characters counts the escapes and semicolons as well. It is checked before
    // the erase, so a key that is too long does not cost the stored one.
    Assert(key.size() < 256, QStringLiteral("prilis dlouhe pro ulozeni do ini souboru"), kRecordKeysUnit);
    const QString section = keySection(table, sectionPrefix);
    ini.EraseSection(section);
    ini.WriteString(section, QStringLiteral("PK"), key);
}

bool LoadRecordKeyFromIni(TTable &table, TExIniFile &ini, const QString &sectionPrefix)
{
    checkBrowse(table, QStringLiteral("ADataSet.State<>dsBrowse"));
    // A missing entry reads as an empty text, which splits into no values, so the result is false
    // and the table stays where it is.
    return GotoRecordKeyText(table, ini.ReadString(keySection(table, sectionPrefix), QStringLiteral("PK"), QString()));
}
