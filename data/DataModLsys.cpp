/*
 * Serves three jobs on system tables: handing out record keys, keeping long texts, and storing the
 * messages of form checks. Keys come from SQL statements run on the shared database in a unit of
 * work, and inserting a long text takes its new key the same way. A long text lives in its own
 * row, and the caller's record holds just that row's key, so the text methods change the caller's
 * key field along with the table. Those methods share one table component and its cursor, which
 * most of them open and close around their work. Check messages are replaced by clearing the
 * matching rows first and then appending the new lists.
 */
#include "data/DataModLsys.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDataSource.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QApplication>
#include <QWidget>

namespace {
const QString kKlic = QStringLiteral("Klic");
const QString kPoznamka = QStringLiteral("Poznamka");

// Confirmation questions are switched off because these rows are written by the program as part of
// other actions. The caller receives ownership and passes it on when it registers the table.
std::unique_ptr<TFTable> systemTable(const QString &name)
{
    auto table = std::make_unique<TFTable>();
    table->SetTableName(name);
    table->ConfirmUsrPost = false;
    table->ConfirmUsrDelete = false;
    return table;
}

// A bookmark kept in a text column, and back.
QString bookmarkText(const TBookmark &bookmark)
{
    // Each byte becomes two hex digits, so the text is plain ASCII and the Latin-1 conversions
    // lose nothing. An empty bookmark gives an empty text, and an empty text gives an empty
    // bookmark back.
    return QString::fromLatin1(bookmark.toHex());
}

TBookmark textBookmark(const QString &text)
{
    return TBookmark::fromHex(text.toLatin1());
}

// Runs Work as a unit of work: its own when none is open, else a part of the caller's.
template <class Work>
auto inTransaction(TDatabase &database, Work work)
{
    // The work must return a value, since its result is held until after the commit. If it throws,
    // Commit is not reached and the exception goes on to the caller.
    TUnitOfWork unit(database);
    auto result = work();
    unit.Commit();
    return result;
}

// Meant for catch blocks, where the failure may have come before or after the record entered
// editing. The state check makes it harmless in the first case.
void cancelEdits(TDataSet &table)
{
    if (table.State() == dsEdit || table.State() == dsInsert)
        table.Cancel();
}
} // namespace

TdmLsys::TdmLsys(const TDataModuleContext &context)
    : TdmAbsSL(QStringLiteral("TdmLsys"), QStringLiteral("DadiraDuysS"), QStringLiteral("DadiraDuysL"), context)
{
    taMemo = AddSharedTable(QStringLiteral("taMemo"), systemTable(QStringLiteral("LMEMO.DB")));
    // The text methods call FindKey with a single integer, which needs Klic as the leading field
    // of the current index.
    taMemo->SetIndexFieldNames(kKlic);
    taMsg = AddLocalTable(QStringLiteral("taMsg"), systemTable(QStringLiteral("LMSG.DB")));
    taKlice = AddSharedTable(QStringLiteral("taKlice"), systemTable(QStringLiteral("LKLICE.DB")));
    m_dsMemo = std::make_unique<TDataSource>(taMemo);
    m_dsMsg = std::make_unique<TDataSource>(taMsg);
    m_dsKlice = std::make_unique<TDataSource>(taKlice);
    FinishCreate();
}

TdmLsys::~TdmLsys() = default;

void TdmLsys::OpenTables()
{
    OpenTable(*taKlice);
    OpenTable(*taMsg);
    int before = 0;
    int after = 0;
    // The long-text table is not opened here, because the text methods open it when they need it.
    // Only its generator is brought in line with the stored keys; the two values are not used
    // further.
    CheckKeyGen(taMemo, before, after);
}

// The system tables report their own errors.
void TdmLsys::HookTables()
{
    // The base runs first, so that an error handler it may set on these tables does not outlive
    // the loop below.
    TdmAbsSL::HookTables();
    for (TFTable *table : {taMemo, taKlice, taMsg})
        table->OnPostError = nullptr;
}

// --- key generators

// The row is moved on by one statement under the database's write lock, which another process cannot
// hold at the same time, so no key is ever handed out twice. Both statements are kept from one call to the
// next: a save that takes several keys opens no cursor for them.
int TdmLsys::KeyGenNext(const QString &tableName)
{
    return KeyGenReserve(tableName, 1);
}

// Reserves a run of consecutive keys and returns the first one. With DalsiHodnota at 10 and a
// count of 3, the row moves to 13 and the result is 10, so the caller owns 10, 11 and 12.
// DalsiHodnota is thus the next free key, not the last one used.
int TdmLsys::KeyGenReserve(const QString &tableName, int count)
{
    TDatabase *database = dbS();
    if (!database)
        throw EKeyGenError(QStringLiteral("Systémová chyba KeyGenNext\nData nejsou připojena."));
    const QString table = GetSqlTableName(*taKlice);
    return inTransaction(*database, [&] {
        // Exactly one row must be changed. A table without a generator row throws here instead of
        // starting a new sequence; CheckKeyGen is what creates the row. The update comes before
        // the read, so the value read below already includes this reservation. A null counter
        // counts as 0.
        if (database->ExecSQL(
                QStringLiteral("UPDATE %1 SET DalsiHodnota = COALESCE(DalsiHodnota, 0) + ? WHERE Nazev = ?").arg(table),
                {count, tableName}) != 1)
            throw EKeyGenError(QStringLiteral("Systémová chyba KeyGenNext\nGenerátor pro ") + tableName +
                               QStringLiteral(" nenalezen."));
        return database->SelectValue(QStringLiteral("SELECT DalsiHodnota FROM %1 WHERE Nazev = ?").arg(table),
                                     {tableName})
                   .toInt() -
               count;
    });
}

// Read and moved on by statements under the database's write lock, as the keys are taken: no other process
// changes the row meanwhile, and a company's opening checks each of its generators in a few statements.
bool TdmLsys::CheckKeyGen(TFTable *table, int &before, int &after)
{
    // Without a table or a connection nothing is checked: both values become -1 and the result is
    // false.
    TDatabase *database = dbS();
    if (!table || !database) {
        before = -1;
        after = -1;
        return false;
    }
    const QString klice = GetSqlTableName(*taKlice);
    const QString name = table->TableName();
    return inTransaction(*database, [&] {
        // COALESCE turns a null counter into 0, so a null result here means that the row itself is
        // absent. That case is reported as -1 in before.
        const QVariant stored = database->SelectValue(
            QStringLiteral("SELECT COALESCE(DalsiHodnota, 0) FROM %1 WHERE Nazev = ?").arg(klice), {name});
        before = stored.isNull() ? -1 : stored.toInt();
        // A table without keys gives no maximum: its first key is 1.
        const int highest =
            table->Database()->SelectValue(QStringLiteral("SELECT MAX(Klic) FROM ") + GetSqlTableName(*table)).toInt();
        // The counter is raised but never lowered. With before at 5 and a highest key of 9, it
        // becomes 10; with before at 20 and the same highest key, it stays 20, so keys already
        // handed out are not repeated. A new row for an empty table starts at 1.
        after = std::max(1, std::max(before, highest + 1));
        if (stored.isNull())
            database->ExecSQL(QStringLiteral("INSERT INTO %1 (Nazev, DalsiHodnota, UID) VALUES (?, ?, ?)").arg(klice),
                              {name, after, Context().UserId()});
        else if (after != before)
            database->ExecSQL(QStringLiteral("UPDATE %1 SET DalsiHodnota = ? WHERE Nazev = ?").arg(klice),
                              {after, name});
        // True means the counter was already right or its row has just been created. False means
        // an existing counter lagged behind and has been raised.
        return before == after || before == -1;
    });
}

void TdmLsys::CheckMemoKeyGen()
{
    int before = 0;
    int after = 0;
    CheckKeyGen(taMemo, before, after);
}

// --- long texts

bool TdmLsys::ReadMemo(TField &keyField, QString &text)
{
    // A null key stands for an empty text, which counts as a successful read. When a key is set
    // but its row is not found, the result is false and the caller's text stays as it was.
    if (keyField.IsNull()) {
        text.clear();
        return true;
    }
    bool result = false;
    try {
        taMemo->Close();
        OpenTable(*taMemo);
        if (taMemo->FindKey({keyField.AsInteger()})) {
            text = taMemo->FieldByName(kPoznamka)->AsString();
            result = true;
        } else if (keyField.AsInteger() != 0) {
            ShowErrorMsg(QString(), QStringLiteral("Systémová chyba: čtení textu.\nKlíč %1 nebyl nenalezen.")
                                        .arg(FieldValueText(&keyField)));
        } else {
            QApplication::beep();
        }
    } catch (const Exception &e) {
        ShowErrorMsg(QString(), QStringLiteral("Systémová chyba: čtení textu.\n%1").arg(e.Message()));
        result = false;
    }
    taMemo->Close();
    return result;
}

// Expects the table to be open and leaves closing it to the caller. The new key goes into the
// caller's field first and is then copied to the text's row, so both hold the same value. A
// failure cancels the unfinished row, is shown to the user and returns false.
bool TdmLsys::insertMemo(TField &keyField, const QString &text)
{
    try {
        taMemo->Append();
        keyField.SetAsInteger(KeyGenNext(taMemo->TableName()));
        taMemo->FieldByName(kKlic)->SetValue(keyField.Value());
        taMemo->FieldByName(kPoznamka)->SetAsString(text);
        taMemo->Post();
        return true;
    } catch (const Exception &e) {
        cancelEdits(*taMemo);
        ShowErrorMsg(QString(), QStringLiteral("Systémová chyba: vložení textu.\nChyba při vložení textu %1.\n%2")
                                    .arg(FieldValueText(&keyField), e.Message()));
        return false;
    }
}

// Stores, replaces or removes the text depending on the key and on whether the text is empty. A
// null key with an empty text touches nothing; a null key with a text gets a new row and key.
bool TdmLsys::WriteMemo(TField &keyField, const QString &text)
{
    taMemo->Close();
    bool result = true;
    if (keyField.IsNull()) {
        if (!text.isEmpty()) {
            OpenTable(*taMemo);
            result = insertMemo(keyField, text);
        }
        taMemo->Close();
        return result;
    }
    // Kept because insertMemo overwrites the field, while the message below still has to name the
    // original key.
    const int oldKey = keyField.AsInteger();
    try {
        OpenTable(*taMemo);
        if (taMemo->FindKey({oldKey})) {
            if (!text.isEmpty()) {
                taMemo->Edit();
                taMemo->FieldByName(kPoznamka)->SetAsString(text);
                taMemo->Post();
            } else {
                // An empty text is not stored: its row goes and the key becomes null, which
                // ReadMemo reads back as an empty text.
                taMemo->Delete();
                keyField.Clear();
            }
        } else if (!text.isEmpty()) {
            // The row for the key is gone, so the text is saved under a fresh key rather than
            // lost. An old key of 0 gets just a beep, any other a message with both keys.
            result = insertMemo(keyField, text);
            if (result && oldKey != 0)
                ShowErrorMsg(QString(), QStringLiteral("Systémová chyba: zápis textu.\nText byl uložen s novým "
                                                       "klíčem %1\nPůvodní klíč %2 nebyl nenalezen.")
                                            .arg(FieldValueText(&keyField))
                                            .arg(oldKey));
            else if (result)
                QApplication::beep();
        } else {
            keyField.Clear();
            ShowErrorMsg(QString(), QStringLiteral("Systémová chyba: zápis textu.\nPůvodní klíč %1 = %2 nebyl "
                                                   "nenalezen.\nText byl vymazán.")
                                        .arg(FieldCaption(&keyField))
                                        .arg(oldKey));
        }
    } catch (const Exception &e) {
        cancelEdits(*taMemo);
        ShowErrorMsg(QString(), QStringLiteral("Systémová chyba: zápis textu.\nChyba při zápisu textu %1.\n%2")
                                    .arg(FieldValueText(&keyField), e.Message()));
        result = false;
    }
    taMemo->Close();
    return result;
}

// A null key means there is nothing to delete and counts as success. A key whose row is missing is
// reported and gives false, though the key field is still cleared under the same conditions as
// after a deletion.
bool TdmLsys::DeleteMemo(TField &keyField, bool keepKey)
{
    if (keyField.IsNull())
        return true;
    bool result = false;
    const auto clearKey = [&] {
        const TDataSetState state = keyField.DataSet() ? keyField.DataSet()->State() : dsInactive;
        // The key is cleared only while its record accepts changes; a caller deleting the text of
        // a record that is merely being browsed keeps the key in it. With keepKey the field is
        // left alone in any state.
        if (!keepKey && (state == dsEdit || state == dsInsert || state == dsSetKey))
            keyField.Clear();
    };
    try {
        taMemo->Close();
        OpenTable(*taMemo);
        if (taMemo->FindKey({keyField.AsInteger()})) {
            taMemo->Delete();
            clearKey();
            result = true;
        } else {
            // Taken before clearKey, since afterwards the message would show Null instead of the
            // missing key.
            const QString text = FieldValueText(&keyField);
            clearKey();
            ShowErrorMsg(QString(),
                         QStringLiteral("Systémová chyba: mazání textu.\nKlíč %1 nebyl nenalezen.").arg(text));
        }
    } catch (const Exception &e) {
        ShowErrorMsg(QString(), QStringLiteral("Systémová chyba: mazání textu.\nChyba při mazání textu %1.\n%2")
                                    .arg(FieldValueText(&keyField), e.Message()));
        result = false;
    }
    taMemo->Close();
    return result;
}

// Drops a key that points to no text row. With reopen false the table must already be open and
// stays open, which suits a caller checking many keys in a row.
bool TdmLsys::CheckMemoKey(TField &keyField, bool reopen)
{
    if (keyField.IsNull())
        return true;
    if (reopen) {
        taMemo->Close();
        OpenTable(*taMemo);
    }
    const bool found = taMemo->FindKey({keyField.AsInteger()});
    if (reopen)
        taMemo->Close();
    if (!found)
        keyField.Clear();
    return found;
}

// --- texts of the messages

QString TdmLsys::FieldCaption(const TField *field)
{
    if (!field)
        return QStringLiteral("Údaj je nil");
    const TDataSet *dataSet = field->DataSet();
    if (!dataSet)
        return QStringLiteral("DataSet je nil.") + field->DisplayLabel();
    QString label;
    // A TFTable is tried first for the sake of its readable label; a plain TTable gives its table
    // name. Any other data set leaves the part before the dot empty.
    if (const auto *table = dynamic_cast<const TFTable *>(dataSet))
        label = table->DisplayLabel;
    else if (const auto *plain = dynamic_cast<const TTable *>(dataSet))
        label = plain->TableName();
    return label + QLatin1Char('.') + field->DisplayLabel();
}

QString TdmLsys::FieldValueText(const TField *field)
{
    const QString value = field && !field->IsNull() ? field->Text() : QStringLiteral("Null");
    return FieldCaption(field) + QStringLiteral(" = ") + value;
}

// --- check messages

int TdmLsys::StoreMessages(const QString &formClass, const QWidget *form, TFTable *table, const TField *field,
                           TCheckMessages &errors, TCheckMessages &warnings, TCheckMessages &tips)
{
    // Clears only the messages stored earlier for the same form class, table, field and current
    // record, so those of other records stay.
    ClearMessages(formClass, table, field, true);
    return AddMessages(formClass, form, table, errors, warnings, tips);
}

// While the message table is closed, it returns 0 and leaves the three lists untouched. Otherwise
// each list is emptied once its rows are stored, and the sum of the rows is returned.
int TdmLsys::AddMessages(const QString &formClass, const QWidget *form, TFTable *table, TCheckMessages &errors,
                         TCheckMessages &warnings, TCheckMessages &tips)
{
    if (!taMsg->Active())
        return 0;
    return addMessageList(formClass, form, table, errors, 0) + addMessageList(formClass, form, table, warnings, 1) +
           addMessageList(formClass, form, table, tips, 2);
}

int TdmLsys::addMessageList(const QString &formClass, const QWidget *form, TFTable *table, TCheckMessages &list,
                            int type)
{
    // Empty values are stored as null rather than as an empty text.
    const auto setText = [this](const char *name, const QString &value) {
        TField *field = taMsg->FieldByName(QLatin1String(name));
        if (value.isEmpty())
            field->Clear();
        else
            field->SetAsString(value);
    };
    int added = 0;
    for (const TCheckMessage &message : std::as_const(list)) {
        try {
            taMsg->Append();
            setText("FormClass", formClass);
            setText("FormCaption", form ? form->windowTitle() : QString());
            setText("Bookmark", table ? bookmarkText(table->GetBookmark()) : QString());
            // A message text starts with a four-character code and one separator, which is
            // dropped. "A123 Missing" gives "A123" as Kod and "Missing" as Text.
            setText("Kod", message.text.left(4));
            taMsg->FieldByName(QStringLiteral("Typ"))->SetAsInteger(type);
            setText("Text", message.text.mid(5));
            setText("TableName", table ? table->TableName() : QString());
            setText("FieldName", message.field ? message.field->FieldName() : QString());
            taMsg->FieldByName(QStringLiteral("Valid"))->SetAsBoolean(true);
            taMsg->Post();
        } catch (...) {
            // The unfinished row is dropped and the error passed on. Rows posted before it remain,
            // and the list is not emptied.
            cancelEdits(*taMsg);
            throw;
        }
        ++added;
    }
    list.clear();
    return added;
}

// Takes the table's filter away while a routine walks all its rows, and gives it back afterwards.
class TdmLsys::FilterPause
{
public:
    explicit FilterPause(TDataSet &table)
        : m_table(table)
        , m_filter(table.Filter())
        , m_filtered(table.Filtered())
        , m_options(table.FilterOptions())
        , m_onFilter(table.OnFilterRecord())
    {
        // Controls are disabled before the filter changes and enabled again as the last step of
        // the destructor, so bound controls do not follow the walk.
        m_table.DisableControls();
        m_table.SetOnFilterRecord(nullptr);
        m_table.SetFiltered(false);
    }
    ~FilterPause()
    {
        // Handler, text and options are put back before filtering is switched on, so the filter
        // resumes with its complete settings.
        m_table.SetOnFilterRecord(m_onFilter);
        m_table.SetFilter(m_filter);
        m_table.SetFilterOptions(m_options);
        m_table.SetFiltered(m_filtered);
        m_table.EnableControls();
    }
    // A copy would restore the filter twice and call EnableControls once too often.
    FilterPause(const FilterPause &) = delete;
    FilterPause &operator=(const FilterPause &) = delete;

private:
    TDataSet &m_table;
    QString m_filter;
    bool m_filtered;
    TFilterOptions m_options;
    TDataSet::TFilterRecordEvent m_onFilter;
};

// Deletes the messages that meet every condition given. An empty form class, a null table or a
// null field sets no condition, so leaving out all three empties the table. byBookmark counts only
// together with a table.
void TdmLsys::ClearMessages(const QString &formClass, TFTable *table, const TField *field, bool byBookmark)
{
    if (!taMsg->Active())
        return;
    const auto equals = [this](const char *name, const QString &value) {
        return taMsg->FieldByName(QLatin1String(name))->AsString() == value;
    };
    const auto matches = [&] {
        if (!formClass.isEmpty() && !equals("FormClass", formClass))
            return false;
        if (table && !equals("TableName", table->TableName()))
            return false;
        if (field && !equals("FieldName", field->FieldName()))
            return false;
        if (table && byBookmark) {
            const TBookmark stored = textBookmark(taMsg->FieldByName(QStringLiteral("Bookmark"))->AsString());
            // A message stored without a bookmark, or a table without a current one, never matches
            // by record, so such rows are kept.
            return !stored.isEmpty() && !table->EditBookmark().isEmpty() &&
                   table->CompareBookmarks(stored, table->EditBookmark()) == 0;
        }
        return true;
    };
    // The user's own filter of the messages must not hide rows from the clean-up.
    const FilterPause pause(*taMsg);
    taMsg->First();
    while (!taMsg->Eof()) {
        // Delete already moves the cursor to the following row, so Next is called only for a row
        // that stays; calling it after both would skip rows.
        if (matches())
            taMsg->Delete();
        else
            taMsg->Next();
    }
}
