#include "exchange/csv/CsvImport.h"

#include "data/Nesrovnalosti.h"
#include "data/UnattendedWarnings.h"
#include "lib/datasets/DataSetRoutines.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/RecordKeys.h"
#include "lib/util/SqlTables.h"
#include "platform/db/SqlQuoting.h"
#include "platform/db/TField.h"
#include "platform/db/TSqlStatement.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Exception.h"

QList<TImportPair> CsvImportPairs(const TFTable &table, const QStringList &captions)
{
    QList<TImportPair> pairs;
    for (const QString &caption : captions) {
        TImportPair pair{caption, nullptr, false};
        for (int i = 0; i < table.FieldCount(); ++i) {
            TField *field = table.Fields(i);
            if (!field->Calculated() && field->DisplayLabel() == caption) {
                pair.Target = field;
                pair.Checked = true;
                break;
            }
        }
        pairs << pair;
    }
    return pairs;
}

namespace {

// A key field the file does not fill: its values follow the highest stored one.
struct TGenUniqueField
{
    TField *Field;
    QVariant NextValue;
};

// Puts the table back as the import found it, whatever ends the run.
class TCsvImportTableState
{
public:
    TCsvImportTableState(TFTable &table, bool keepMaster)
        : m_table(table)
        , m_confirm(table.ConfirmUsrPost)
        , m_filtered(table.Filtered())
        , m_master(keepMaster ? nullptr : table.MasterSource())
        , m_masterFields(table.MasterFields())
    {
        m_table.DisableControls();
        m_table.ConfirmUsrPost = false;
        if (m_filtered)
            m_table.SetFiltered(false);
        if (m_master)
            m_table.SetMasterSource(nullptr);
    }
    ~TCsvImportTableState()
    {
        try {
            if (m_table.State() == dsInsert || m_table.State() == dsEdit)
                m_table.Cancel();
            if (m_master) {
                m_table.SetMasterSource(m_master);
                m_table.SetMasterFields(m_masterFields);
            }
            if (m_filtered)
                m_table.SetFiltered(true);
            m_table.Refresh();
        } catch (...) {
            // the failure that ended the run is the one reported
        }
        m_table.ConfirmUsrPost = m_confirm;
        m_table.EnableControls();
    }
    TCsvImportTableState(const TCsvImportTableState &) = delete;
    TCsvImportTableState &operator=(const TCsvImportTableState &) = delete;

private:
    TFTable &m_table;
    bool m_confirm;
    bool m_filtered;
    TDataSource *m_master;
    QString m_masterFields;
};

QString csvErrorText(const std::exception &e)
{
    if (const auto *own = dynamic_cast<const Exception *>(&e))
        return own->Message();
    return QString::fromUtf8(e.what());
}

// A text of the file that its field would not keep as it stands is refused rather than stored cut or as a
// trap: longer than the field, with control characters, or a spreadsheet formula when exported again.
void checkCsvText(const TField &field, const QString &value)
{
    if (field.DataType() != ftString && field.DataType() != ftMemo)
        return;
    const QString label = field.DisplayLabel();
    if (field.DataType() == ftString && field.Size() > 0 && value.size() > field.Size())
        throw EDatabaseError(QStringLiteral("Údaj '%1' pojme nejvýše %2 znaků, text jich má %3:")
                                 .arg(label)
                                 .arg(field.Size())
                                 .arg(value.size()));
    // a memo keeps its lines and tabs, which the export encloses
    const bool memo = field.DataType() == ftMemo;
    for (const QChar c : value)
        if ((c.unicode() < 0x20 && !(memo && (c == u'\r' || c == u'\n' || c == u'\t'))) || c.unicode() == 0x7f)
            throw EDatabaseError(QStringLiteral("Text údaje '%1' obsahuje řídicí znaky:").arg(label));
    if (value.startsWith(u'='))
        throw EDatabaseError(
            QStringLiteral("Text údaje '%1' začíná znakem \"=\", tabulkový procesor by jej četl jako vzorec:")
                .arg(label));
}

// Assigns a row's values to the record; a value its field refuses is listed, the other values are still
// assigned so that the row's every fault is listed at once, and the row is not stored.
void assignCsvRow(TFTable &table, const QList<TImportPair> &pairs, const QStringList &values, QStringList &problems)
{
    const qsizetype count = std::min(pairs.size(), values.size());
    for (qsizetype i = 0; i < count; ++i) {
        const TImportPair &pair = pairs.at(i);
        if (!pair.Checked || !pair.Target)
            continue;
        const QString &value = values.at(i);
        try {
            if (pair.Target->DataType() == ftBoolean)
                pair.Target->SetAsBoolean(value.compare(QStringLiteral("PRAVDA"), Qt::CaseInsensitive) == 0);
            else if (value.isEmpty())
                pair.Target->Clear();
            else {
                checkCsvText(*pair.Target, value);
                pair.Target->SetText(value);
            }
        } catch (const EAbort &) {
            throw;
        } catch (const std::exception &e) {
            problems << csvErrorText(e) + QLatin1Char(' ') + value;
        }
    }
    for (int i = 0; i < table.FieldCount(); ++i) {
        TField *field = table.Fields(i);
        if (field->DataType() == ftBoolean && !field->Calculated() && field->IsNull())
            field->SetAsBoolean(false);
    }
}

// The reason ends the sentence once, whether or not the text brings its own full stop.
QString reasonLine(QString reason)
{
    if (!reason.endsWith(u'.'))
        reason += u'.';
    return QStringLiteral("- chyba: ") + reason;
}

const QString kNotStored = QStringLiteral("- záznam nebyl uložen.");

QString csvRowLine(const QStringList &values, int number)
{
    return QStringLiteral("Řádek %1 nebyl importován \"%2\"").arg(number).arg(values.join(QLatin1Char(';')));
}

} // namespace

TCsvImportResult RunCsvImport(TFTable &table, const QList<TImportPair> &pairs, const QList<QStringList> &rows,
                              TCsvDuplicateMode mode, const std::function<bool(int done)> &keepGoing, bool withMaster,
                              const std::function<bool(int failed)> &keepGoingAfterFailures)
{
    TCsvImportResult result;
    TCsvImportTableState state(table, withMaster);
    // Nothing asks per row: a row the checks refuse is listed by their texts. Nobody looked the file over, so
    // what a typed record would be warned of refuses its row too.
    TUnattendedChecks checks;
    TRefuseUnattendedWarnings warningsRefuse;
    TUnitOfWork unit(*table.Database());

    QList<TField *> keyFields;
    GetPrimaryKeyFields(table, keyFields);
    const auto imported = [&](const TField *field) {
        return std::any_of(pairs.begin(), pairs.end(),
                           [field](const TImportPair &p) { return p.Checked && p.Target == field; });
    };
    std::vector<TGenUniqueField> generated;
    for (TField *field : keyFields) {
        if (imported(field) && mode != TCsvDuplicateMode::CreateNew)
            continue;
        TSqlStatement select(
            *table.Database(),
            QStringLiteral("SELECT MAX(%1) FROM %2").arg(QuoteIdentifier(field->FieldName()), GetSqlTableName(table)));
        const QVariant stored = select.step() ? select.column(0) : QVariant();
        generated.push_back({field, IncFieldValue(*field, stored.isNull() ? QVariant() : field->fromStorage(stored))});
    }
    const auto giveGenerated = [&] {
        for (TGenUniqueField &g : generated) {
            g.Field->SetValue(g.NextValue);
            g.NextValue = IncFieldValue(*g.Field, g.NextValue);
        }
    };
    // Whether a stored record has the key of the record being inserted.
    const auto keyExists = [&] {
        if (keyFields.isEmpty())
            return false;
        QStringList terms;
        for (const TField *field : keyFields)
            terms << QStringLiteral("%1 = ?").arg(QuoteIdentifier(field->FieldName()));
        TSqlStatement select(*table.Database(), QStringLiteral("SELECT 1 FROM %1 WHERE %2")
                                                    .arg(GetSqlTableName(table), terms.join(QStringLiteral(" AND "))));
        int index = 0;
        for (const TField *field : keyFields)
            select.bind(++index, field->toStorage(field->Value()));
        return select.step();
    };

    int number = 1; // the header is line 1
    int failed = 0;
    for (const QStringList &values : rows) {
        ++number;
        if (keepGoing && !keepGoing(result.Stored))
            return result; // the unit is undone: the table stays as it was
        QStringList problems;
        QString refused;
        try {
            table.Insert();
            assignCsvRow(table, pairs, values, problems);
            giveGenerated();
            if (!problems.isEmpty()) {
                // a row reported as not imported is not stored, not even with the values that did convert
                table.Cancel();
                refused = kNotStored;
            } else if (mode != TCsvDuplicateMode::CreateNew && keyExists()) {
                QStringList names;
                QVariantList key;
                for (const TField *field : keyFields) {
                    names << field->FieldName();
                    key << field->Value();
                }
                table.Cancel();
                if (mode == TCsvDuplicateMode::KeepOld) {
                    refused = QStringLiteral("- v tabulce již existuje odpovídající záznam.");
                } else if (!table.Locate(names.join(QLatin1Char(';')), key.size() == 1 ? key.first() : QVariant(key))) {
                    refused = QStringLiteral("- odpovídající záznam nebyl nalezen.");
                } else {
                    table.Edit();
                    problems.clear();
                    assignCsvRow(table, pairs, values, problems);
                    if (!problems.isEmpty()) {
                        table.Cancel();
                        refused = kNotStored;
                    } else {
                        table.Post();
                        ++result.Stored;
                    }
                }
            } else {
                table.Post();
                ++result.Stored;
            }
        } catch (const EAbort &) {
            refused = kNotStored;
        } catch (const std::exception &e) {
            refused = reasonLine(csvErrorText(e));
        }
        QStringList found = checks.Take();
        for (QString &text : found)
            text = reasonLine(text);
        // A refused row's notice tells of a record that was not stored.
        for (const QString &notice : checks.TakeNotes())
            if (refused.isEmpty() && !result.Notices.contains(notice))
                result.Notices << notice;
        if (!refused.isEmpty() && (table.State() == dsInsert || table.State() == dsEdit))
            table.Cancel();
        if (!problems.isEmpty() || !found.isEmpty() || !refused.isEmpty()) {
            result.Errors << csvRowLine(values, number);
            result.Errors << problems << found;
            // The checks' own texts say why better than the bare refusal they end in.
            if (!refused.isEmpty() && !(refused == kNotStored && !found.isEmpty()))
                result.Errors << refused;
        }
        if (!refused.isEmpty() && ++failed % 15 == 0 && keepGoingAfterFailures && !keepGoingAfterFailures(failed))
            return result; // the unit is undone: the table stays as it was
    }
    unit.Commit();
    result.Completed = true;
    return result;
}
