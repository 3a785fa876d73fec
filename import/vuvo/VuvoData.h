#pragma once

#include "platform/sys/Exception.h"

#include <QByteArray>
#include <QFile>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

// The reader of one data file of the old DOS generation and of the sibling product Vexo: a header of the
// record count (signed 32-bit, its absolute value counts) and the record size (16-bit), then the fixed-size
// records; a memo file beside it holds the texts of memo fields. The record layout is not in the file: the
// caller adds the field descriptors before it activates the reader. The files are only ever read.

// Errors of a layout or of a file named in a catalogue.
class EVuvoDataError : public Exception
{
public:
    using Exception::Exception;
};

enum class TVuvoKind
{
    A, // text in code page 852, padded with blanks, a 0 byte ends it early; may be coded
    N, // decimal digits packed two per byte, high nibble first
    F, // fixed point: big-endian two's complement scaled by 10^-Decimals
    R, // 6-byte real
    D, // date and time: a 6-byte real of days, 1 January 0001 = day 1
    B, // logical byte
    T  // memo: 32-bit position of the text in the memo file, 0 = none; its text may be coded
};

class TVuvoData;

// One field of the layout; its values are read from the reader's current record on every access.
class TVuvoField
{
public:
    TVuvoField(const TVuvoData &owner, QString name, int offset, TVuvoKind kind, int size, int digits, int decimals,
               bool coded = false);

    const QString &Name() const { return m_name; }
    int Offset() const { return m_offset; }
    TVuvoKind Kind() const { return m_kind; }
    int GetSize() const { return m_size; }
    // The text's bytes are scrambled with the one-byte key of the old programs (A and memo fields).
    bool Coded() const { return m_coded; }

    bool IsNotEmpty() const;
    double AsFloat() const;
    int AsInteger() const; // the integer part of AsFloat
    bool AsBoolean() const { return AsFloat() != 0; }
    QString AsString() const;
    QString AsTrimString() const; // without leading and trailing blanks and control characters

private:
    QByteArray bytes() const;
    QString digitText() const;

    const TVuvoData &m_owner;
    QString m_name;
    int m_offset;
    TVuvoKind m_kind;
    int m_size;
    int m_digits;   // N: digits; F: integer digits
    int m_decimals; // F
    bool m_coded;
};

class TVuvoData
{
public:
    // Nothing is opened yet; the memo file's name follows the data file's: extension ".T" and its second and
    // third characters ("0" for each missing one).
    TVuvoData(const QString &dir, const QString &fileName, bool skipDeleted);
    virtual ~TVuvoData();
    TVuvoData(const TVuvoData &) = delete;
    TVuvoData &operator=(const TVuvoData &) = delete;

    // The layout, in the order of the record. An F field of more than 18 or no digits is refused.
    TVuvoField &AddA(const QString &name, int offset, int size, bool coded = false);
    TVuvoField &AddN(const QString &name, int offset, int digits);
    TVuvoField &AddF(const QString &name, int offset, int intDigits, int decimals);
    TVuvoField &AddR(const QString &name, int offset);
    TVuvoField &AddD(const QString &name, int offset);
    TVuvoField &AddB(const QString &name, int offset);
    TVuvoField &AddT(const QString &name, int offset, bool coded = false);

    // The key coded fields are read with; without one their texts cannot be read: reading one raises
    // EVuvoDataError "Kódované údaje nelze číst", which fails the record, not the file.
    void SetCodeKey(std::optional<quint8> key) { m_codeKey = key; }
    std::optional<quint8> CodeKey() const { return m_codeKey; }

    // True opens the files and goes to the first record; a file that is missing, damaged (its length is
    // not that of its header) or of another record size than the layout leaves the reader inactive,
    // without a message: the caller asks Active and reports in its own words.
    void SetActive(bool value);
    bool Active() const { return m_active; }
    // Another file of the same layout, active again when the reader was.
    void SetFileName(const QString &path);

    void First();
    void Next(); // over deleted records of an indexed file
    bool Eof() const;
    int RecNo() const { return m_recNo; } // of the live records, from 0; -1 = none
    int GetRecordCount() const { return m_count; }
    int GetRecordSize() const; // the largest Offset + size of the layout
    bool HasMemoField() const;

    // The record size a data file's header states; -1 when the file cannot be read or has no header.
    static int HeaderRecordSize(const QString &path);

    const QString &FileName() const { return m_fileName; }
    const QString &MemoFileName() const { return m_memoFileName; }
    // Case-insensitive; nullptr when the layout has no such field.
    TVuvoField *FindField(const QString &name) const;
    int FieldCount() const { return static_cast<int>(m_fields.size()); }
    TVuvoField &Field(int i) const { return *m_fields[static_cast<std::size_t>(i)]; }

private:
    friend class TVuvoField;
    TVuvoField &add(const QString &name, int offset, TVuvoKind kind, int size, int digits, int decimals,
                    bool coded = false);
    bool open();
    void close();
    QString readMemo(qint32 position, bool coded) const;
    QByteArray decoded(QByteArray bytes) const;

    QString m_fileName, m_memoFileName;
    bool m_skipDeleted;
    std::vector<std::unique_ptr<TVuvoField>> m_fields;
    QFile m_file;
    mutable QFile m_memo;
    QByteArray m_record;
    int m_count = 0, m_headerSize = 0, m_recNo = -1;
    bool m_active = false;
    std::optional<quint8> m_codeKey;
};

// Bytes 0x80 to 0xFF of code page 852 as the program's letters; box-drawing characters become ¤.
QString ConvertVuvoText(const QByteArray &bytes);
// A 6-byte real (exponent with bias 129, 39-bit fraction, sign in the top bit of the last byte).
double VuvoReal48(const char *bytes);
