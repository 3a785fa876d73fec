/*
 * Gives a data module its common behaviour: it owns the tables, hooks their events, keeps changes
 * within the working period, stamps stored records and remembers the thousand separator setting.
 * Tables have to be added before FinishCreate, which connects the handlers to those listed at that
 * moment. The system handlers run on the system module when the context has one, otherwise on the
 * module itself, so the period check and the last stamp used are those of the handling module. The
 * module can also describe the master-detail links of its tables in an ini file or as a list.
 */
#include "data/dmAbs.h"

#include "data/AmountFormats.h"
#include "data/DateFieldEntry.h"
#include "data/ProgramFolders.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileNames.h"
#include "platform/db/TDataSource.h"

#include <QFile>
#include <QTemporaryDir>

namespace {
const QString kSepThousand = QStringLiteral("SepThousand");
} // namespace

TdmAbs::TdmAbs(const QString &className, const TDataModuleContext &context)
    : m_className(className)
    , m_context(context)
{}

TdmAbs::~TdmAbs() = default;

// The module takes ownership and the returned pointer only refers to the table. It stays valid
// when more tables are added, because the vector moves the owning pointers and not the tables.
// Table list and name list share their index, so both must grow together.
TFTable *TdmAbs::AddTable(const QString &componentName, std::unique_ptr<TFTable> table)
{
    TFTable *added = table.get();
    m_tables.push_back(std::move(table));
    m_tableList.push_back(added);
    m_tableNames.push_back(componentName);
    return added;
}

QString TdmAbs::ComponentName(const TDataSet &dataSet) const
{
    // Tables are matched by identity, not by name, so two components on the same database table
    // keep their own names. A table that was not added gives its table name, and any other data
    // set gives an empty string.
    for (std::size_t i = 0; i < m_tableList.size(); ++i)
        if (m_tableList[i] == &dataSet)
            return m_tableNames[i];
    if (const auto *table = dynamic_cast<const TTable *>(&dataSet))
        return table->TableName();
    return {};
}

void TdmAbs::FinishCreate()
{
    // Until this point the period does not restrict changes made through this module's own
    // handlers.
    m_periodCheck = true;
    (m_context.SystemModule ? *m_context.SystemModule : *this).AttachSysEventsTo(*this);
    HookTables();
    // Tables already open missed the after-open event that gives the formats (AttachSysEventsTo).
    for (TFTable *table : m_tableList)
        if (table->Active()) {
            ApplyAmountFormats(*table, m_sepThousand);
            ApplyLenientDateEntry(*table);
        }
    const TDataModuleContext &context = m_context;
    // The handler keeps a reference to the context, which must therefore live as long as the
    // tables can raise events.
    for (TFTable *table : m_tableList)
        table->OnAskCanDuplicate = [&context](TFTable &, TField &field, bool &canDuplicate) {
            canDuplicate = !context.IsFieldReadOnly(field);
        };
}

// Here this is the module that handles the events and module is the owner of the tables. The
// handlers hold plain references to both, so the handling module has to outlive the use of the
// tables.
void TdmAbs::AttachSysEventsTo(TdmAbs &module)
{
    for (TFTable *table : module.Tables()) {
        table->OnSysNewRecord = [this](TDataSet &ds) { SysNewRecord(ds); };
        table->OnSysBeforePost = [this](TDataSet &ds) { SysBeforePost(ds); };
        table->OnSysBeforeEdit = [this](TDataSet &ds) { SysBeforeEdit(ds); };
        table->OnSysBeforeDelete = [this](TDataSet &ds) { SysBeforeDelete(ds); };
        table->OnSysAfterOpen = [this, &module](TDataSet &ds) {
            SysAfterOpen(ds);
            // The separator setting comes from the owner of the table, not from the handling
            // module, and is read at each opening, so a later change applies to tables opened
            // afterwards.
            ApplyAmountFormats(ds, module.m_sepThousand);
            ApplyLenientDateEntry(ds);
        };
    }
}

// --- system events

bool TdmAbs::IsInPeriod(TFTable &dataSet) const
{
    // A record outside the interval is let through only while the check is off.
    return dataSet.IsInDTInterval() || !m_periodCheck;
}

void TdmAbs::periodGuard(TDataSet &dataSet, const QString &text)
{
    auto *table = dynamic_cast<TFTable *>(&dataSet);
    // Data sets that are not TFTable have no interval to test and pass.
    if (!table || IsInPeriod(*table))
        return;
    // a save's unit is undone before the box: no other station waits on it
    table->RollbackUnit();
    ShowInfoMsg(QString(), text);
    // The abort leaves by exception, so the edit, delete or store that raised the event does not
    // go on.
    Abort();
}

void TdmAbs::SysBeforeEdit(TDataSet &dataSet)
{
    periodGuard(dataSet, QStringLiteral("Záznam nelze editovat, protože není ve zpracovávaném období"));
}

void TdmAbs::SysBeforeDelete(TDataSet &dataSet)
{
    periodGuard(dataSet, QStringLiteral("Záznam nelze smazat, protože není ve zpracovávaném období"));
}

void TdmAbs::SysBeforePost(TDataSet &dataSet)
{
    // The guard comes first, so a refused record is not stamped.
    periodGuard(dataSet, QStringLiteral("Záznam nelze uložit, protože není ve zpracovávaném období"));
    DoWriteSysInfo(dataSet);
}

// A record stored without its user and time would pass for someone else's work, so a stamp that fails
// stops the store after its message.
void TdmAbs::DoWriteSysInfo(TDataSet &dataSet)
{
    // Fields can be assigned only while the record is being edited or inserted.
    if (dataSet.State() != dsEdit && dataSet.State() != dsInsert)
        return;
    try {
        // Each stamp is written only if the table has that field, so tables with one or neither of
        // them are stored as well.
        if (TField *user = dataSet.FindField(QStringLiteral("Uzivatel")))
            user->SetAsString(QString::number(m_context.UserId()));
        if (TField *changed = dataSet.FindField(QStringLiteral("Zmeneno")))
            changed->SetAsDateTime(stampTime());
    } catch (const EAbort &) {
        // An abort passes on as it is; the handler below would show it as an error.
        throw;
    } catch (const Exception &e) {
        ShowErrorMsg(QStringLiteral("Chyba v DoWriteSysInfo ") + ComponentName(dataSet), e.Message());
        Abort();
    }
}

// Stamps of one module never repeat, so rows keyed by their stamp (the check messages) do not collide.
QDateTime TdmAbs::stampTime()
{
    QDateTime now = QDateTime::currentDateTime();
    now.setTime(QTime::fromMSecsSinceStartOfDay(now.time().msecsSinceStartOfDay()));
    // If the last stamp is 10:00:00.005 and the clock still shows .005, the result is .006. A
    // clock that was set back also continues from the last stamp, so the next one is .007.
    if (m_lastStamp.isValid() && now <= m_lastStamp)
        now = m_lastStamp.addMSecs(1);
    m_lastStamp = now;
    return now;
}

void TdmAbs::SysNewRecord(TDataSet &dataSet)
{
    // The user is entered in UID when the record is begun and not touched at the store, unlike
    // Uzivatel, which takes the user of each store.
    if (TField *uid = dataSet.FindField(QStringLiteral("UID")))
        uid->SetAsInteger(m_context.UserId());
}

// --- period and settings

void TdmAbs::SetPeriodStart(const QDateTime &date)
{
    if (date != m_periodStart)
        m_periodStart = date;
}

void TdmAbs::SetPeriodEnd(const QDateTime &date)
{
    if (date != m_periodEnd)
        m_periodEnd = date;
}

void TdmAbs::SetPeriod(const QDateTime &start, const QDateTime &end)
{
    if (start != m_periodStart || end != m_periodEnd) {
        m_periodStart = start;
        m_periodEnd = end;
    }
}

void TdmAbs::GetUserIniName(QString &name) const
{
    name = m_context.UserIniName();
}

void TdmAbs::SetSepThousand(bool value)
{
    if (value == m_sepThousand)
        return;
    // The formats are changed before the flag, so an exception on the way leaves the old setting
    // in place.
    ApplySepThousand(value);
    m_sepThousand = value;
}

void TdmAbs::ApplySepThousand(bool value)
{
    for (TFTable *table : m_tableList) {
        for (int i = 0; i < table->FieldCount(); ++i) {
            TField *field = table->Fields(i);
            const QString &format = field->DisplayFormat();
            // Fields without a format of their own stay so: a lone comma would otherwise become
            // their format.
            if (!isNumericType(field->DataType()) || format.isEmpty())
                continue;
            // A leading comma in the format turns the separator on: "0.00" becomes ",0.00" and
            // back. The test makes a repeated call harmless, as no second comma is added.
            const bool hasSeparator = format.startsWith(QLatin1Char(','));
            if (value && !hasSeparator)
                field->SetDisplayFormat(QLatin1Char(',') + format);
            else if (!value && hasSeparator)
                field->SetDisplayFormat(format.mid(1));
        }
    }
}

void TdmAbs::LoadSettings()
{
    QString name;
    GetUserIniName(name);
    TExIniFile ini(name);
    LoadSettingsFromIni(ini);
}

void TdmAbs::SaveSettings()
{
    QString name;
    GetUserIniName(name);
    TExIniFile ini(name);
    SaveSettingsToIni(ini);
    ini.UpdateFile();
}

void TdmAbs::LoadSettingsFromIni(TExIniFile &ini)
{
    // Each module has its own section under its class name, and the separator is on when nothing
    // is stored. The formats are applied even if the value is unchanged, because fields may carry
    // formats that do not match it yet.
    m_sepThousand = ini.ReadBool(m_className, kSepThousand, true);
    ApplySepThousand(m_sepThousand);
}

void TdmAbs::SaveSettingsToIni(TExIniFile &ini)
{
    ini.WriteBool(m_className, kSepThousand, m_sepThousand);
}

// --- notifications

void TdmAbs::HookTables()
{
    const TDataModuleContext &context = m_context;
    for (TFTable *table : m_tableList)
        table->OnPostError = [&context](TDataSet &dataSet, EDatabaseError &e, TDataAction &action) {
            // What happens after a failed store is left to the context, which can set the action
            // through the reference.
            context.HandleKeyViolation(dataSet, e, action);
        };
}

bool TdmAbs::ConnectData(const QString &, const QString &, QString &msg, bool)
{
    // This implementation connects nothing: it answers false with an empty message, clearing
    // whatever the caller had in it.
    msg.clear();
    return false;
}

bool TdmAbs::OwnsDataSet(const TDataSet *) const
{
    return false;
}

void TdmAbs::SetTableDisplayLabels()
{
    for (TFTable *table : m_tableList)
        table->DisplayLabel = m_context.TableDisplayLabel(*table);
}

void TdmAbs::SetConfirmUsr(bool post, bool deleteRecord)
{
    for (TFTable *table : m_tableList) {
        table->ConfirmUsrPost = post;
        table->ConfirmUsrDelete = deleteRecord;
    }
}

bool TdmAbs::GetFieldCodes(const TField &, QStringList &, int &)
{
    return false;
}

void TdmAbs::ImportFromSibling(const TModuleImportArgs &args)
{
    // Nothing is imported here. A caller that watches the progress still gets one report, with
    // zeros and no text; the callback may be unset.
    if (args.OverallProgress)
        args.OverallProgress(0, 0, QString());
}

void TdmAbs::ImportFromOlderVersion(const TModuleImportArgs &args)
{
    if (args.OverallProgress)
        args.OverallProgress(0, 0, QString());
}

// --- opening tables and the master-detail description

void TdmAbs::OpenTable(TTable &table)
{
    try {
        table.Open();
    } catch (const EAbort &) {
        // An abort is a deliberate stop and not a sign of a bad index, so it leads to no second
        // attempt.
        throw;
    } catch (const Exception &) {
        if (table.IndexName().compare(QLatin1String("PracIndex"), Qt::CaseInsensitive) != 0)
            throw;
        // The work index is the user's own sort order; without it the table opens in its natural one.
        if (!table.MasterFields().isEmpty())
            table.SetIndexFieldNames(table.MasterFields());
        else
            table.SetIndexName(QString());
        // The second attempt relies on the index name no longer being PracIndex; a further failure
        // then reaches the caller instead of repeating.
        OpenTable(table);
    }
}

void TdmAbs::WriteMasterDetails(TExIniFile &ini)
{
    for (TFTable *table : m_tableList)
        if (table->MasterSource())
            WriteMasterDetail(ini, *table, nullptr, 1, QString(), QString());
}

void TdmAbs::WriteMasterDetail(TExIniFile &ini, TTable &detail, TTable *master, int n, QString masterFields,
                               QString detailFields)
{
    const QString section = ExtractFileBaseName(detail.TableName());
    // Arguments left empty are filled from the table's own link, while given ones take precedence,
    // so a relation can also be described that the table is not currently linked by.
    if (!master && detail.MasterSource())
        master = dynamic_cast<TTable *>(detail.MasterSource()->DataSet());
    if (masterFields.isEmpty())
        masterFields = detail.MasterFields();
    if (detailFields.isEmpty())
        detailFields = detail.IndexFieldNames();
    // A relation is written whole or not at all; a table ordered by a named index, without field
    // names, needs detailFields from the caller.
    if (!master || masterFields.isEmpty() || detailFields.isEmpty())
        return;
    // The number keeps several relations of one detail apart. They must run from 1 without gaps,
    // since MasterDetailRelations stops at the first missing one: with MASTER1 and MASTER3 only
    // the first is found.
    ini.WriteString(section, QStringLiteral("MASTER%1").arg(n), master->TableName());
    ini.WriteString(section, QStringLiteral("MFIELDS%1").arg(n), masterFields);
    ini.WriteString(section, QStringLiteral("DFIELDS%1").arg(n), detailFields);
}

QList<TMasterDetailRelation> TdmAbs::MasterDetailRelations()
{
    // The links are declared in the form of the old description file; it is written where nobody else
    // can put one, and read back at once.
    QTemporaryDir dir;
    if (!dir.isValid())
        throw Exception(
            QStringLiteral("Nelze vytvořit dočasnou složku pro popis vazeb tabulek: %1").arg(dir.errorString()));
    // Declared after the folder and so destroyed before it; the temporary folder then removes
    // itself with the file.
    TExIniFile ini(dir.filePath(QStringLiteral("OCHECK.INI")));
    WriteMasterDetails(ini);
    QList<TMasterDetailRelation> relations;
    for (const QString &detail : ini.ReadSections())
        for (int n = 1;; ++n) {
            const QString master = ini.ReadString(detail, QStringLiteral("MASTER%1").arg(n), QString());
            if (master.isEmpty())
                break;
            const auto fields = [&](const char *key) {
                // The field lists are split at semicolons, so "A;B" gives two names and an empty
                // part gives none.
                return ini.ReadString(detail, QStringLiteral("%1%2").arg(QLatin1String(key)).arg(n), QString())
                    .split(QLatin1Char(';'), Qt::SkipEmptyParts);
            };
            relations << TMasterDetailRelation{detail, master, fields("MFIELDS"), fields("DFIELDS")};
        }
    return relations;
}

void TdmAbs::WriteOCheckIni(const QString &folder)
{
    const QString fileName = JoinPath(folder, QStringLiteral("OCHECK.INI"));
    bool empty = true;
    {
        TExIniFile ini(fileName);
        // Old sections are erased first, so relations that no longer exist do not linger in a file
        // from an earlier run.
        for (const QString &section : ini.ReadSections())
            ini.EraseSection(section);
        WriteMasterDetails(ini);
        empty = ini.ReadSections().isEmpty();
    }
    // The block above has ended the ini object, so it cannot write the file again after the
    // removal. Without relations no file remains.
    if (empty)
        QFile::remove(fileName);
}
