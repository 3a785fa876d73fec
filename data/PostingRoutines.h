#pragma once

#include <QList>
#include <QString>

#include <cstdint>
#include <functional>

class TDataSet;
class TField;
class TTable;

// A table's readable name for messages, from the table catalogue of the program-wide data module; when
// the catalogue has none, the table's file name stands in, so that a message never names nothing.
QString TableDisplayLabel(const TTable &table);

// True when the table holds an unsaved record; its name is then appended to Text (", " between names).
bool CollectUnsavedTable(const TTable &table, QString &text);
// The same with the error box; callers stop their operation on true.
bool CheckUnsavedTable(const TTable &table);
// The message that the tables Names hold unsaved records, so that the operation cannot run.
QString UnsavedTablesText(const QString &names);

// The table's delete confirmation in the low byte and post confirmation in the high byte; both are off
// afterwards.
template <class Table>
std::uint16_t SuspendConfirmUsr(Table &table)
{
    const std::uint16_t saved = std::uint16_t((table.ConfirmUsrDelete ? 1 : 0) | (table.ConfirmUsrPost ? 0x100 : 0));
    table.ConfirmUsrDelete = false;
    table.ConfirmUsrPost = false;
    return saved;
}
template <class Table>
void RestoreConfirmUsr(Table &table, std::uint16_t saved)
{
    table.ConfirmUsrDelete = (saved & 0xFF) != 0;
    table.ConfirmUsrPost = (saved >> 8) != 0;
}
// Stores the current record without the post confirmation, which is restored also when storing fails.
template <class Table>
void PostWithoutConfirm(Table &table)
{
    const bool confirm = table.ConfirmUsrPost;
    table.ConfirmUsrPost = false;
    try {
        table.Post();
    } catch (...) {
        table.ConfirmUsrPost = confirm;
        throw;
    }
    table.ConfirmUsrPost = confirm;
}

// Posts a record being edited with the field validations off; false after an abort or a reported error.
bool TryPostDataSet(TDataSet &dataSet);

// Pairs by position; a null source leaves its target unchanged.
void CopyFieldValues(const QList<TField *> &sources, const QList<TField *> &targets);
