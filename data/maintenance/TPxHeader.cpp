#include "data/maintenance/TPxHeader.h"

#include <QFile>
#include <QtEndian>

namespace {

constexpr int MaxNameSize = 256;

// A zero-terminated name of at most 256 bytes; null when no terminator came within them.
QByteArray readName(QIODevice &device)
{
    QByteArray name;
    while (name.size() < MaxNameSize) {
        char c = 0;
        if (!device.getChar(&c))
            return QByteArray();
        name.append(c);
        if (c == 0)
            return name;
    }
    return QByteArray();
}

void check(bool condition)
{
    if (!condition)
        throw EInvalidHeader();
}

void writeAt(QFile &file, qint64 offset, const QByteArray &bytes)
{
    if (offset < 0 || bytes.isNull())
        return;
    if (!file.seek(offset) || file.write(bytes) != bytes.size())
        throw Exception(QStringLiteral("Nelze zapsat do souboru %1: %2").arg(file.fileName(), file.errorString()));
}

} // namespace

EInvalidHeader::EInvalidHeader()
    : Exception(QStringLiteral("invalid header"))
{}

TPxHeader::TPxHeader(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw EInvalidHeader();
    read(file);
}

TPxHeader::TPxHeader(QIODevice &device)
{
    read(device);
}

void TPxHeader::read(QIODevice &device)
{
    m_main = device.read(MainSize);
    check(m_main.size() == MainSize);
    if (Version() >= 0) {
        const int fields = FieldCount();
        if (hasExtension()) {
            m_extension = device.read(ExtensionSize);
            check(m_extension.size() == ExtensionSize && fields < extWord(100));
        }
        m_descriptorsAt = device.pos();
        m_descriptors = device.read(2 * fields);
        device.skip(4 + 4 * qint64(fields));
        m_tableNameAt = device.pos();
        m_tableName = device.read(TableNameSize());
        for (int i = 0; i < fields; ++i) {
            m_fieldNameAt << device.pos();
            const QByteArray name = readName(device);
            if (name.isNull())
                device.seek(m_fieldNameAt.last() + MaxNameSize);
            m_fieldNames << name;
        }
        if (HasAux()) {
            m_auxAt = device.pos();
            m_aux = device.read(AuxSize());
        }
        if (hasExtension()) {
            check(device.pos() == extWord(102) + MainSize);
            m_fieldNumbersAt = device.pos();
            m_fieldNumbers = device.read(2 * fields);
            check(m_fieldNumbers.size() == 2 * fields);
            for (int i = 0; i < fields; ++i)
                check(qFromLittleEndian<quint16>(m_fieldNumbers.constData() + 2 * i) < extWord(100));
            check(device.pos() == extWord(110) + MainSize);
            m_sortOrderAt = device.pos();
            m_sortOrder = readName(device);
            if (m_sortOrder.isNull())
                device.seek(m_sortOrderAt + MaxNameSize);
        }
    }
    check(device.pos() == word(81));
}

int TPxHeader::word(int offset) const
{
    return qFromLittleEndian<quint16>(m_main.constData() + offset);
}

qint32 TPxHeader::dword(int offset) const
{
    return qFromLittleEndian<qint32>(m_main.constData() + offset);
}

int TPxHeader::extWord(int offset) const
{
    return qFromLittleEndian<quint16>(m_extension.constData() + offset - MainSize);
}

int TPxHeader::Version() const
{
    const int fileVersion = quint8(m_main.at(57));
    if (fileVersion <= 3)
        return 30;
    if (fileVersion == 4)
        return 35;
    if (fileVersion <= 9)
        return 40;
    if (fileVersion <= 11)
        return 50;
    if (fileVersion == 12)
        return 70;
    return -1;
}

int TPxHeader::FieldCount() const
{
    const int count = qFromLittleEndian<qint16>(m_main.constData() + 33);
    check(count >= 1 && count <= 255);
    return count;
}

int TPxHeader::AuxSize() const
{
    if (!HasAux())
        return 0;
    const int fields = FieldCount();
    const int entries = quint8(m_main.at(61)) * (fields + 24);
    return (entries + 255) / 256 * 256 + fields;
}

int TPxHeader::TableNameSize() const
{
    return Version() == 70 ? 261 : 79;
}

bool TPxHeader::HasAux() const
{
    return m_main.at(61) != 0;
}

quint32 TPxHeader::PasswordChecksum() const
{
    if (hasExtension())
        return qFromLittleEndian<quint32>(m_extension.constData() + 92 - MainSize);
    return qFromLittleEndian<quint32>(m_main.constData() + 37);
}

void TPxHeader::SetAutoIncValue(qint32 value)
{
    qToLittleEndian<qint32>(value, m_main.data() + 73);
}

void TPxHeader::WriteParts(const QString &fileName, int parts) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadWrite))
        throw Exception(QStringLiteral("Nelze otevřít soubor %1: %2").arg(fileName, file.errorString()));
    const auto mainBytes = [this](int offset, int size) { return m_main.mid(offset, size); };
    const auto extBytes = [this](int offset, int size) { return m_extension.mid(offset - MainSize, size); };
    if (parts & phMain)
        writeAt(file, 0, m_main);
    else if (parts & phAux) {
        writeAt(file, 61, mainBytes(61, 1));
        writeAt(file, 81, mainBytes(81, 2));
    }
    if (hasExtension()) {
        if (parts & phExtension)
            writeAt(file, MainSize, m_extension);
        else {
            if (parts & phAux) {
                writeAt(file, 102, extBytes(102, 2));
                writeAt(file, 110, extBytes(110, 2));
            }
            if (parts & phFieldNumbers)
                writeAt(file, 100, extBytes(100, 2));
        }
    }
    if (parts & phDescriptors)
        writeAt(file, m_descriptorsAt, m_descriptors);
    if (parts & phTableName)
        writeAt(file, m_tableNameAt, m_tableName);
    if (parts & phFieldNames)
        for (int i = 0; i < m_fieldNames.size(); ++i)
            writeAt(file, m_fieldNameAt.at(i), m_fieldNames.at(i));
    if (parts & phAux)
        writeAt(file, m_auxAt, m_aux);
    if (parts & phFieldNumbers)
        writeAt(file, m_fieldNumbersAt, m_fieldNumbers);
    if (parts & phSortOrder)
        writeAt(file, m_sortOrderAt, m_sortOrder);
}
