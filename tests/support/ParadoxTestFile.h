#pragma once

#include "import/paradox/ParadoxTable.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <vector>

// A small table file of the previous Windows version written by hand for a test, laid out as the format
// places its parts: the header with its field descriptors and names, the data blocks in a chain and the
// memo file beside it. Records are appended by field name; a field not named stays blank.
struct TPxTestField
{
    QString Name;
    TPxFieldKind Kind;
    int Size = 0; // alpha, bytes and blob kinds (bytes in the record, memo leader + 10); others by kind
};

struct TPxTestOptions
{
    int CodePage = 1250;
    int FileVersion = 12;      // 3 a level 3.0 table (code page 852, no extension), 12 level 7
    int BlockKb = 1;
    bool ChainBackwards = false; // the blocks lie in the file in the reverse order of their chain
    quint32 Password = 0;      // the checksum of a protected table
};

class TParadoxTestFile
{
public:
    explicit TParadoxTestFile(std::vector<TPxTestField> layout, TPxTestOptions options = {});

    void Append(const QVariantMap &values);
    // Writes the table and, when the layout has memos, its ".MB" beside it.
    void Write(const QString &dbPath) const;
    QByteArray Bytes() const;
    const QByteArray &MemoBytes() const { return m_memo; }

    int RecordSize() const { return m_recordSize; }
    int HeaderSize() const;
    int RecordsPerBlock() const { return (m_options.BlockKb * 1024 - 6) / m_recordSize; }

private:
    QByteArray header() const;
    QByteArray encode(const TPxTestField &field, const QVariant &value);
    QByteArray storeBlob(const QByteArray &data);

    std::vector<TPxTestField> m_layout;
    TPxTestOptions m_options;
    int m_recordSize = 0;
    std::vector<QByteArray> m_records;
    QByteArray m_memo;
    qint64 m_subBlock = 0; // the memo block of small memos being filled, 0 = none
    int m_subEntries = 0, m_subFree = 0;
};

// Bytes of a file patched in place, for files that must not fit their header.
void PatchTestFile(const QString &path, qint64 position, const QByteArray &bytes);
QByteArray LittleEndianBytes(qint64 value, int size);
