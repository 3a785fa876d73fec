/*
 * Checks tables for unsaved records before an operation and stores a pending record without its
 * field validations. The check reads the data set's state, gathers table labels into one text and
 * puts them in an error box. Storing detaches every field's validation handler, posts, and
 * attaches the handlers again on each way out.
 */
#include "data/PostingRoutines.h"

#include "data/DataModG.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/TTable.h"
#include "platform/sys/Exception.h"

#include <vector>

namespace {

// A data set in key-entry state (dsSetKey) counts as unsaved too, not only one being edited or
// inserted.
bool isUnsaved(const TDataSet &dataSet)
{
    const TDataSetState state = dataSet.State();
    return state == dsEdit || state == dsInsert || state == dsSetKey;
}

// The field validations detached for one call and attached again in every case.
class DetachedValidations
{
public:
    explicit DetachedValidations(TDataSet &dataSet)
    {
        for (int i = 0; i < dataSet.FieldCount(); ++i) {
            TField *field = dataSet.Fields(i);
            m_saved.push_back({field, std::move(field->OnValidate)});
            // A moved-from handler is not guaranteed to be empty, so it is cleared explicitly;
            // otherwise Post could still call it.
            field->OnValidate = nullptr;
        }
    }
    ~DetachedValidations()
    {
        for (auto &[field, handler] : m_saved)
            field->OnValidate = std::move(handler);
    }
    // A copy would attach the handlers a second time from its own list, so copying is ruled out.
    DetachedValidations(const DetachedValidations &) = delete;
    DetachedValidations &operator=(const DetachedValidations &) = delete;

private:
    std::vector<std::pair<TField *, TField::TFieldNotifyEvent>> m_saved;
};

} // namespace

QString TableDisplayLabel(const TTable &table)
{
    // Without the data module the label stays empty, and the table name is returned.
    const QString label = DmGExists() ? dmG().GetTableDisplayLabel(table) : QString();
    return label.isEmpty() ? table.TableName() : label;
}

bool CollectUnsavedTable(const TTable &table, QString &text)
{
    if (!isUnsaved(table))
        return false;
    // Names accumulate over several calls: "A" becomes "A, B". A table with nothing unsaved leaves
    // the text untouched.
    if (!text.isEmpty())
        text += QStringLiteral(", ");
    text += TableDisplayLabel(table);
    return true;
}

bool CheckUnsavedTable(const TTable &table)
{
    QString names;
    if (!CollectUnsavedTable(table, names))
        return false;
    ShowErrorMsg(QString(), UnsavedTablesText(names));
    return true;
}

QString UnsavedTablesText(const QString &names)
{
    return QStringLiteral("Požadovanou operaci nelze provést, protože potřebné seznamy nebo agendy [%1] obsahují "
                          "rozpracované a neuložené záznamy. Uložte rozpracované záznamy a pak zopakujte "
                          "požadovanou operaci znovu.")
        .arg(names);
}

bool TryPostDataSet(TDataSet &dataSet)
{
    if (!isUnsaved(dataSet))
        return true;
    // Declared outside the try block, so validations stay detached while an error box is open and
    // return when the function ends.
    const DetachedValidations detached(dataSet);
    try {
        dataSet.Post();
        return true;
    } catch (const EAbort &) {
        return false;
    } catch (const Exception &e) {
        ShowErrorMsg(QString(), QStringLiteral("Nastala chyba: \n%1").arg(e.Message()));
        return false;
    }
}

void CopyFieldValues(const QList<TField *> &sources, const QList<TField *> &targets)
{
    // The shorter list sets the limit: three sources and two targets copy at most two values.
    for (qsizetype i = 0; i < sources.size() && i < targets.size(); ++i)
        if (!sources.at(i)->IsNull())
            targets.at(i)->SetValue(sources.at(i)->Value());
}
