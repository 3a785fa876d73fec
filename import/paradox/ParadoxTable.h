#pragma once

#include "platform/sys/Exception.h"

#include <QByteArray>
#include <QFile>
#include <QString>
#include <QVariant>

#include <vector>

// The reader of one table file of the previous Windows version (a Paradox data file "*.DB" with its memo
// file "*.MB" beside it): the header with its field descriptors and names, the chain of data blocks and the
// values of the common field kinds. The files are only ever read. A file that does not fit its own header
// (a block outside the file, a chain that loops, record counts that disagree, a memo pointer outside its
// block) is refused with EParadoxTableError before a record is read, or when the memo is reached.

class EParadoxTableError : public Exception
{
public:
    using Exception::Exception;
};

// The kinds by their code in the field descriptor.
enum class TPxFieldKind
{
    Alpha = 0x01,
    Date = 0x02,
    Short = 0x03,
    Long = 0x04,
    Money = 0x05,
    Number = 0x06,
    Logical = 0x09,
    Memo = 0x0C,
    Blob = 0x0D,
    FmtMemo = 0x0E,
    Ole = 0x0F,
    Graphic = 0x10,
    Time = 0x14,
    Timestamp = 0x15,
    AutoInc = 0x16,
    Bcd = 0x17,
    Bytes = 0x18
};

struct TPxField
{
    QString Name;
    TPxFieldKind Kind = TPxFieldKind::Alpha;
    int Size = 0;   // bytes in the record
    int Offset = 0; // from the start of the record
};

class TParadoxTable
{
public:
    // Opens the file and checks its header and block chain; EParadoxTableError names the file and the fault.
    explicit TParadoxTable(const QString &path);
    TParadoxTable(const TParadoxTable &) = delete;
    TParadoxTable &operator=(const TParadoxTable &) = delete;

    const QString &FileName() const { return m_path; }
    const std::vector<TPxField> &Fields() const { return m_fields; }
    int FieldIndex(const QString &name) const; // without regard to case; -1 when none
    int RecordCount() const { return m_recordCount; }
    int CodePage() const { return m_codePage; } // 852 or 1250

    void First();
    void Next();
    bool Eof() const { return m_recNo >= m_recordCount; }
    int RecNo() const { return m_recNo; } // from 0

    // The field's value in the current record: null when blank; text as QString, a date as QDate, a time as
    // QTime, a timestamp as QDateTime, whole numbers as int, numbers and money as double, a logical as bool,
    // a memo as QString and other blobs and bytes as QByteArray. A kind this reader does not read (BCD)
    // raises EParadoxTableError naming the field.
    QVariant Value(int field) const;

private:
    struct TBlock
    {
        qint64 Position;
        int Records;
    };

    [[noreturn]] void fail(const QString &fault) const;
    QByteArray readAt(QFile &file, qint64 position, qint64 size) const;
    void readHeader();
    void readBlocks(int firstBlock, int fileBlocks);
    void loadRecord();
    QString text(const QByteArray &bytes) const;
    QByteArray blob(const TPxField &field, const QByteArray &bytes) const;

    QString m_path;
    mutable QFile m_file;
    mutable QFile m_memo;
    std::vector<TPxField> m_fields;
    std::vector<TBlock> m_blocks;
    int m_recordSize = 0, m_headerSize = 0, m_blockSize = 0, m_recordCount = 0, m_codePage = 852;
    int m_recNo = 0;
    std::size_t m_block = 0;
    int m_inBlock = 0;
    QByteArray m_blockBytes, m_record;
};
