/*
 * Carries a value from a detail record into its master: the old contribution leaves the master the
 * record used to belong to, and the new one goes into the master it belongs to now.
 * UpdateRelatedRecords picks the cursor, MasterPause silences it for the duration, and Cascade
 * does the two steps. The pause also raises a shared counter, so record checks elsewhere can ask
 * IsCascadeIdle whether a cascade is running. An error cancels the open edit before the pause is
 * lifted.
 */
#include "data/Cascade.h"

#include "data/RecordErrors.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/datasets/TableFiles.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/DbErrors.h"
#include "platform/ui/MessageService.h"

#include <memory>

namespace {
// Counts nested cascades instead of holding a flag, so an inner one that ends does not report idle
// while the outer one still runs.
qint32 cascadeCount = 0;

double number(const QVariant &value)
{
    return value.isNull() ? 0.0 : value.toDouble();
}

// A one-field key goes to Locate as the bare value, a longer one as a list: [5] becomes 5, while
// [5, 2] stays a list.
QVariant keyValue(const QVariantList &values)
{
    return values.size() == 1 ? values.first() : QVariant(values);
}

// Master's state for the time of the update, and back.
class MasterPause
{
public:
    MasterPause(TTable &table, TFTable *fTable)
        : m_table(table)
        , m_fTable(fTable)
        , m_events(table)
    {
        BeginCascade();
        if (m_fTable) {
            m_confirmPost = m_fTable->ConfirmUsrPost;
            m_fTable->ConfirmUsrPost = false;
        }
        m_table.DisableControls();
        m_filter = m_table.Filter();
        m_filtered = m_table.Filtered();
        // The filter and, further down, the master link come off because either could hide the
        // record that Locate must find.
        m_table.SetFiltered(false);
        m_masterSource = m_table.MasterSource();
        m_table.SetMasterSource(nullptr);
        m_events.Detach(seOnValidate | seOnChange);
        m_events.DetachTable(seAllTable);
    }
    ~MasterPause()
    {
        m_events.AttachTable();
        m_events.Attach();
        m_table.SetMasterSource(m_masterSource);
        m_table.SetFiltered(m_filtered);
        m_table.SetFilter(m_filter);
        m_table.EnableControls();
        if (m_fTable)
            m_fTable->ConfirmUsrPost = m_confirmPost;
        EndCascade();
    }
    MasterPause(const MasterPause &) = delete;
    MasterPause &operator=(const MasterPause &) = delete;

private:
    TTable &m_table;
    TFTable *m_fTable;
    TStoreEvents m_events;
    bool m_confirmPost = false;
    QString m_filter;
    bool m_filtered = false;
    TDataSource *m_masterSource = nullptr;
};

void editMaster(TTable &master)
{
    try {
        master.Edit();
    } catch (const EDBEngineError &e) {
        // An empty message means the error is no lock conflict, and then the original exception
        // passes on unchanged.
        const QString message = LockConflictMessage(e);
        if (message.isEmpty())
            throw;
        throw ERecordLocked(message);
    }
}

class Cascade
{
public:
    Cascade(TTable &master, const TCascadeUpdate &update, const QString &componentName)
        : m_master(master)
        , m_u(update)
        , m_detail(*update.SourceField->DataSet())
        , m_name(componentName)
        , m_old(update.OldValues)
    {
        // A deleted record that was never edited goes with the values it has.
        if (m_u.Deleting && !m_old)
            m_old = m_detail.GetValues();
    }

    void run()
    {
        TField *target = m_master.FieldByName(m_u.TargetFieldName);
        const double newValue = number(m_u.SourceField->Value());
        // With an additive value, a detail moved from master A to B while changing from 10 to 12
        // takes 10 from A here and adds 12 to B below. With the key unchanged this step is skipped
        // and the one master gets 12 - 10 = 2.
        if (m_u.Deleting || (m_old && keyChanged())) {
            if (locate(oldKey())) {
                editMaster(m_master);
                if (m_u.Additive)
                    target->SetAsFloat(number(target->Value()) - oldSource());
                else
                    target->Clear();
                m_master.Post();
            } else if (m_u.MustExist) {
                missing();
            }
            // The old value is already out, so forgetting it makes oldSource return 0 and keeps
            // the amount from being subtracted a second time.
            m_old.reset();
        }
        if (m_u.Deleting)
            return;
        if (locate(currentKey())) {
            editMaster(m_master);
            if (m_u.Additive)
                target->SetAsFloat(number(target->Value()) + newValue - oldSource());
            else
                target->SetValue(m_u.SourceField->Value());
            m_master.Post();
        } else if (m_u.MustExist) {
            missing();
        }
    }

private:
    bool keyChanged() const
    {
        for (int index : m_u.KeyIndexes)
            if (m_detail.Fields(index)->Value() != m_old->value(index))
                return true;
        return false;
    }
    QVariantList oldKey() const
    {
        QVariantList key;
        for (int index : m_u.KeyIndexes)
            key << m_old->value(index);
        return key;
    }
    QVariantList currentKey() const
    {
        QVariantList key;
        for (int index : m_u.KeyIndexes)
            key << m_detail.Fields(index)->Value();
        return key;
    }
    double oldSource() const { return m_old ? number(m_old->value(m_u.SourceField->Index())) : 0.0; }
    bool locate(const QVariantList &key) { return m_master.Locate(m_u.KeyFields, keyValue(key)); }
    [[noreturn]] void missing() const
    {
        throw ECascadeError(QStringLiteral("Neexistuje nadřízený záznam - %1").arg(m_name));
    }

    TTable &m_master;
    const TCascadeUpdate &m_u;
    TDataSet &m_detail;
    QString m_name;
    std::optional<QVariantList> m_old;
};
} // namespace

bool IsCascadeIdle()
{
    return cascadeCount == 0;
}

void BeginCascade()
{
    ++cascadeCount;
}

void EndCascade()
{
    --cascadeCount;
}

void UpdateRelatedRecords(TFTable &master, const TCascadeUpdate &update)
{
    // Declared before the pause so that it is destroyed after it: the pause still restores the
    // clone's state when it ends.
    std::unique_ptr<TTable> clone;
    TTable *used = &master;
    if (master.State() != dsBrowse) {
        clone = CreateTableClone(master);
        clone->Open();
        used = clone.get();
    }
    MasterPause pause(*used, clone ? nullptr : &master);
    try {
        Cascade(*used, update, clone ? QString() : master.Name).run();
    } catch (...) {
        // Cancel runs while the pause still holds, so the table's detached handlers stay out of
        // it.
        if (used->State() != dsBrowse)
            used->Cancel();
        throw;
    }
}

bool ConfirmSaveWithoutUpdate(const QString &caption, const QString &tableName, const QString &errorText)
{
    const QString question =
        QStringLiteral("Nelze aktualizovat údaje v tabulce %1. %2\r\n\r\nChcete přesto uložit záznam?\r\n\r\nAno - "
                       "záznam bude uložen, ale nezaktualizují se související tabulky. Vazby lze později opravit "
                       "údržbou dat.\r\nNe - vrátíte se zpět do editace záznamu.\r\n\r\n")
            .arg(tableName, errorText);
    // No is the default button, and Abort leaves by an exception, so returning at all means the
    // user chose Yes.
    if (ShowErrorMsg(caption, question, MB_YESNO | MB_DEFBUTTON2) != IDYES)
        Abort();
    ShowWarningMsg(caption, QStringLiteral("Nebyla provedena aktualizace souvisejících tabulek! Pro opravu "
                                           "součtovaných údajů a vazeb spusťte údržbu dat."));
    return true;
}
