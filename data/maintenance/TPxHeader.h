#pragma once

#include "platform/sys/Exception.h"

#include <QByteArray>
#include <QList>
#include <QString>

class QIODevice;

class EInvalidHeader : public Exception
{
public:
    EInvalidHeader();
};

// The header of a Paradox table file (data or index file) read straight from the file, checked part by
// part; the import of older data learns from it a table's level, record count, password checksum and
// autoincrement value. Any failed check or unreadable file raises EInvalidHeader.
class TPxHeader
{
public:
    // Parts for WriteParts, in file order.
    enum TPart
    {
        phMain = 1,
        phExtension = 2,
        phDescriptors = 4,
        phTableName = 8,
        phFieldNames = 16,
        phAux = 32,
        phFieldNumbers = 64,
        phSortOrder = 128
    };
    static constexpr int MainSize = 88;
    static constexpr int ExtensionSize = 32;

    explicit TPxHeader(const QString &fileName);
    explicit TPxHeader(QIODevice &device);

    // Writes the chosen parts back at their places, every other byte left as it is. Only for level 4.0
    // and above.
    void WriteParts(const QString &fileName, int parts) const;

    int Version() const;    // 30, 35, 40, 50, 70, −1 when unknown
    int FieldCount() const; // 1 to 255, else EInvalidHeader
    int AuxSize() const;
    int TableNameSize() const;
    bool HasAux() const;
    quint32 PasswordChecksum() const;

    int HeaderBlockSize() const { return word(2); }
    int FileType() const { return quint8(m_main.at(4)); }
    qint32 RecordCount() const { return dword(6); }
    int ValVersion() const { return quint8(m_main.at(46)); }
    qint32 AutoIncValue() const { return dword(73); }
    void SetAutoIncValue(qint32 value);

    const QByteArray &MainHeader() const { return m_main; }
    const QByteArray &Extension() const { return m_extension; }
    const QByteArray &Descriptors() const { return m_descriptors; }
    const QByteArray &TableName() const { return m_tableName; }
    // Each name with its terminator; a null entry where no terminator came within 256 bytes.
    const QList<QByteArray> &FieldNames() const { return m_fieldNames; }
    const QByteArray &Aux() const { return m_aux; }
    const QByteArray &FieldNumbers() const { return m_fieldNumbers; }
    const QByteArray &SortOrder() const { return m_sortOrder; }

private:
    void read(QIODevice &device);
    int word(int offset) const;
    qint32 dword(int offset) const;
    int extWord(int offset) const;
    bool hasExtension() const { return Version() >= 40; }

    QByteArray m_main;
    QByteArray m_extension;
    QByteArray m_descriptors;
    QByteArray m_tableName;
    QList<QByteArray> m_fieldNames;
    QByteArray m_aux;
    QByteArray m_fieldNumbers;
    QByteArray m_sortOrder;
    // Where each part was found, so that writing puts it back at the same place.
    qint64 m_descriptorsAt = -1, m_tableNameAt = -1, m_auxAt = -1, m_fieldNumbersAt = -1, m_sortOrderAt = -1;
    QList<qint64> m_fieldNameAt;
};
