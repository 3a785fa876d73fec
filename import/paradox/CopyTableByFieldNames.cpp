#include "import/paradox/CopyTableByFieldNames.h"

#include "import/paradox/ParadoxTable.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileNames.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TDatabase.h"
#include "platform/db/TField.h"
#include "platform/db/TUnitOfWork.h"

#include <QDir>

#include <optional>

namespace {

// The old table's file; its path as the folder would have it when it is missing, for the message.
QString oldTablePath(const QString &oldFolder, const QString &subFolder, const QString &table, bool &found)
{
    const QString relative = subFolder + QLatin1Char('/') + table + QStringLiteral(".DB");
    const QString path = FindPathIgnoringCase(oldFolder, relative);
    found = !path.isEmpty();
    return found ? path : QDir::cleanPath(oldFolder + QLatin1Char('/') + relative);
}

void insertCopiedRecord(TDatabase &db, const QString &table, const TCopiedRecord &record)
{
    QStringList columns, marks;
    QVariantList params;
    for (const auto &[column, value] : record.Filled()) {
        columns << column;
        marks << QStringLiteral("?");
        params << value;
    }
    if (columns.isEmpty())
        throw Exception(QStringLiteral("Záznam nemá žádné pole, které by tabulka převzala."));
    db.ExecSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                   .arg(table, columns.join(QStringLiteral(", ")), marks.join(QStringLiteral(", "))),
               params);
}

// The target opened for the copy when it was closed, and closed again; an open one shows the copy.
class TTargetOpen
{
public:
    explicit TTargetOpen(TFTable &target)
        : m_target(target)
        , m_wasOpen(target.Active())
    {
        if (!m_wasOpen)
            m_target.Open();
    }
    ~TTargetOpen()
    {
        try {
            if (!m_wasOpen)
                m_target.Close();
            else
                m_target.Refresh();
        } catch (const Exception &) {
            // the table shows its rows again when it is next opened; the copy itself is stored
        }
    }
    TTargetOpen(const TTargetOpen &) = delete;
    TTargetOpen &operator=(const TTargetOpen &) = delete;

private:
    TFTable &m_target;
    bool m_wasOpen;
};

} // namespace

TCopiedRecord::TCopiedRecord(TFTable &target)
{
    for (int i = 0; i < target.FieldCount(); ++i) {
        TField *field = target.Fields(i);
        if (field->FieldKind() == fkData && field->FieldNo() > 0)
            m_fields.push_back(field);
    }
    m_stored.resize(m_fields.size());
}

void TCopiedRecord::SetAt(int index, const QVariant &value)
{
    m_stored.at(std::size_t(index)) = m_fields.at(std::size_t(index))->toStorage(value);
}

void TCopiedRecord::Set(const QString &fieldName, const QVariant &value)
{
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (m_fields[i]->FieldName().compare(fieldName, Qt::CaseInsensitive) == 0) {
            SetAt(int(i), value);
            return;
        }
    throw Exception(QStringLiteral("Tabulka nemá pole %1.").arg(fieldName));
}

QList<std::pair<QString, QVariant>> TCopiedRecord::Filled() const
{
    QList<std::pair<QString, QVariant>> filled;
    for (std::size_t i = 0; i < m_fields.size(); ++i)
        if (m_stored[i].isValid() && !m_stored[i].isNull())
            filled.append({m_fields[i]->FieldName(), m_stored[i]});
    return filled;
}

void TCopiedRecord::Clear()
{
    for (QVariant &value : m_stored)
        value = QVariant();
}

TTableCopy CopyTableByFieldNames(const QString &oldFolder, const QString &subFolder, TFTable &target,
                                 const TImportProgress &progress, TImportProtocol &protocol,
                                 const TCopyAdjustment &adjust)
{
    const QString table = ExtractFileBaseName(target.TableName());
    bool found = false;
    const QString path = oldTablePath(oldFolder, subFolder, table, found);
    try {
        if (!found)
            throw Exception(QStringLiteral("Tabulka neexistuje."));
        TParadoxTable source(path);
        TTargetOpen open(target);
        TCopiedRecord record(target);
        // the old field read into each target field of the same name
        std::vector<std::pair<int, int>> pairs;
        for (std::size_t i = 0; i < record.Fields().size(); ++i) {
            const int from = source.FieldIndex(record.Fields()[i]->FieldName());
            if (from >= 0)
                pairs.emplace_back(from, int(i));
        }
        TDatabase &db = *target.Database();
        const QString sqlTable = GetSqlTableName(target);
        const int total = source.RecordCount();
        {
            TUnitOfWork unit(db);
            db.ExecSQL(QStringLiteral("DELETE FROM %1").arg(sqlTable));
            for (source.First(); !source.Eof(); source.Next()) {
                if (progress && !progress(source.RecNo(), total, path))
                    return TTableCopy::Stopped;
                try {
                    record.Clear();
                    for (const auto &[from, to] : pairs) {
                        const QVariant value = source.Value(from);
                        if (!value.isNull())
                            record.SetAt(to, value);
                    }
                    if (adjust)
                        adjust(record);
                    insertCopiedRecord(db, sqlTable, record);
                } catch (const Exception &e) {
                    throw Exception(QStringLiteral("Záznam %1: %2").arg(source.RecNo() + 1).arg(e.Message()));
                }
            }
            if (progress && !progress(total, total, path))
                return TTableCopy::Stopped;
            unit.Commit();
        }
        return TTableCopy::Copied;
    } catch (const Exception &e) {
        const QString message =
            QStringLiteral("Chyba při převodu dat z tabulky %1\n%2").arg(QDir::toNativeSeparators(path), e.Message());
        protocol << message;
        ShowErrorMsg(QString(), message);
        return TTableCopy::Failed;
    }
}
