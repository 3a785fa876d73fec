#pragma once

#include "import/ImportCounts.h"

#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

class TFTable;
class TField;

// A record of the old table on its way into the company's table: the target's fields and the values
// copied into them; a table's adjustments set some of them before the record is written.
class TCopiedRecord
{
public:
    explicit TCopiedRecord(TFTable &target);

    // The target field of that name (without regard to case) takes the value; a name the target lacks is
    // a fault of the caller and raises.
    void Set(const QString &fieldName, const QVariant &value);
    void SetAt(int index, const QVariant &value); // by the target field's place in Fields()

    const std::vector<TField *> &Fields() const { return m_fields; }
    // The fields and stored values of the record that are not null.
    QList<std::pair<QString, QVariant>> Filled() const;
    void Clear();

private:
    std::vector<TField *> m_fields;
    std::vector<QVariant> m_stored;
};

using TCopyAdjustment = std::function<void(TCopiedRecord &)>;

enum class TTableCopy
{
    Copied,
    Failed, // the error was shown and is in the protocol; the target is as it was
    Stopped // the progress callback stopped it; the target is as it was
};

// The table of the target's name in the folder OldFolder/SubFolder (names found without regard to case,
// inside the folder) copied into Target: the target is emptied and every old record appended with every
// non-null field whose name the target has, each value as the target's field stores it, then the
// adjustments. All of it is one unit of work, so a table is either copied whole or left as it was. The
// progress callback gets (position, total, file) before each record and (total, total, file) at the end;
// false from it stops. An error shows "Chyba při převodu dat z tabulky %s\n%s" (the old table's path, the
// message) and writes the same to the protocol; it ends only this table.
TTableCopy CopyTableByFieldNames(const QString &oldFolder, const QString &subFolder, TFTable &target,
                                 const TImportProgress &progress, TImportProtocol &protocol,
                                 const TCopyAdjustment &adjust = {});
