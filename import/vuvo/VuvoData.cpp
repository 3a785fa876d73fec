/*
 * Reads fixed-size records of an old DOS data file through field descriptors that the caller adds
 * beforehand. Activation opens the data file, and the memo file if the layout has a memo field,
 * checks the header against the layout and loads the first live record into one shared buffer.
 * First and Next refill that buffer, and a field decodes its slice of it anew on each access, so a
 * value belongs to the record the reader stands on at that moment. Coded texts need the key set
 * before they are read, and memo texts are fetched from the second file only on demand.
 */
#include "import/vuvo/VuvoData.h"

#include "lib/util/FileNames.h"

#include <QDateTime>
#include <QFileInfo>

#include <cmath>

namespace {

// Code page 852 from 0x80 up; the box-drawing and block characters are ¤, 0xAA a no-break space, 0xFA the
// middle dot and 0xFF a blank.
const char16_t kVuvoHighChars[128] = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x016F, 0x0107, 0x00E7, 0x0142, 0x00EB, 0x0150, 0x0151, 0x00EE,
    0x0179, 0x00C4, 0x0106, 0x00C9, 0x0139, 0x013A, 0x00F4, 0x00F6, 0x013D, 0x013E, 0x015A, 0x015B, 0x00D6,
    0x00DC, 0x0164, 0x0165, 0x0141, 0x00D7, 0x010D, 0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x0104, 0x0105, 0x017D,
    0x017E, 0x0118, 0x0119, 0x00A0, 0x017A, 0x010C, 0x015F, 0x00AB, 0x00BB, 0x00A4, 0x00A4, 0x00A4, 0x00A4,
    0x00A4, 0x00C1, 0x00C2, 0x011A, 0x015E, 0x00A4, 0x00A4, 0x00A4, 0x00A4, 0x017B, 0x017C, 0x00A4, 0x00A4,
    0x00A4, 0x00A4, 0x00A4, 0x00A4, 0x00A4, 0x0102, 0x0103, 0x00A4, 0x00A4, 0x00A4, 0x00A4, 0x00A4, 0x00A4,
    0x00A4, 0x00A4, 0x0111, 0x0110, 0x010E, 0x00CB, 0x010F, 0x0147, 0x00CD, 0x00CE, 0x011B, 0x00A4, 0x00A4,
    0x00A4, 0x00A4, 0x0162, 0x016E, 0x00A4, 0x00D3, 0x00DF, 0x00D4, 0x0143, 0x0144, 0x0148, 0x0160, 0x0161,
    0x0154, 0x00DA, 0x0155, 0x0170, 0x00FD, 0x00DD, 0x0163, 0x00B4, 0x00AD, 0x02DD, 0x02DB, 0x02C7, 0x02D8,
    0x00A7, 0x00F7, 0x00B8, 0x00B0, 0x00A8, 0x00B7, 0x0171, 0x0158, 0x0159, 0x00A4, 0x0020,
};

// The epoch of the program's date-time value (30 December 1899) as a count of days from 1 January 0001.
constexpr double kVuvoEpoch = 693594;

// Bytes of an F field by its digit count.
int vuvoFBytes(int digits)
{
    // The most decimal digits that a signed integer of 1 to 8 bytes holds in full: 9 digits need 4
    // bytes, since 999999999 is below 2^31, while 10 digits need 5.
    static const int limits[] = {2, 4, 6, 9, 11, 14, 16, 18};
    for (int i = 0; i < 8; ++i)
        if (digits <= limits[i])
            return i + 1;
    return 8;
}

// "FIRMY.000" gives "FIRMY.T00" and a one-letter extension gives "T00" as well; a name without an
// extension gets a plain ".T". The folder part is cut from the path as written, so its spelling is
// kept.
QString vuvoMemoPath(const QString &path)
{
    const QFileInfo info(path);
    const QString ext = info.suffix();
    QString memoExt = QStringLiteral("T");
    if (!ext.isEmpty())
        for (int i = 1; i <= 2; ++i)
            memoExt += i < ext.size() ? ext.at(i) : QLatin1Char('0');
    const QString dir = path.left(path.size() - info.fileName().size());
    return dir + info.completeBaseName() + QLatin1Char('.') + memoExt;
}

qint32 vuvoLe32(const char *p)
{
    // Each byte goes through quint8 first; a plain char of 0x80 or more could be sign-extended and
    // would then overwrite the higher bytes.
    return static_cast<qint32>(static_cast<quint32>(static_cast<quint8>(p[0])) |
                               static_cast<quint32>(static_cast<quint8>(p[1])) << 8 |
                               static_cast<quint32>(static_cast<quint8>(p[2])) << 16 |
                               static_cast<quint32>(static_cast<quint8>(p[3])) << 24);
}

} // namespace

QString ConvertVuvoText(const QByteArray &bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (const char c : bytes) {
        const auto b = static_cast<quint8>(c);
        text += b < 0x80 ? QChar(b) : QChar(kVuvoHighChars[b - 0x80]);
    }
    return text;
}

// The first byte is the exponent and the other five hold the fraction, lowest byte first. The
// bytes 84 00 00 00 00 20 give fraction 0.25 and exponent 132, so 1.25 * 2^3 = 10. An exponent of
// 0 means zero whatever the other bytes hold.
double VuvoReal48(const char *bytes)
{
    const auto exponent = static_cast<quint8>(bytes[0]);
    if (exponent == 0)
        return 0;
    double fraction = 0;
    for (int i = 5; i >= 1; --i)
        fraction = fraction * 256 + static_cast<quint8>(i == 5 ? bytes[i] & 0x7F : bytes[i]);
    const double value = std::ldexp(1.0 + fraction / std::ldexp(1.0, 39), exponent - 129);
    return (static_cast<quint8>(bytes[5]) & 0x80) ? -value : value;
}

// --- a field

TVuvoField::TVuvoField(const TVuvoData &owner, QString name, int offset, TVuvoKind kind, int size, int digits,
                       int decimals, bool coded)
    : m_owner(owner)
    , m_name(std::move(name))
    , m_offset(offset)
    , m_kind(kind)
    , m_size(size)
    , m_digits(digits)
    , m_decimals(decimals)
    , m_coded(coded)
{
}

QByteArray TVuvoField::bytes() const
{
    // Without a current record a field reads as zero bytes of its full size, so the decoders below
    // can index the bytes without checking the length.
    if (!m_owner.m_active || m_owner.m_recNo < 0)
        return QByteArray(m_size, '\0');
    return m_owner.m_record.mid(m_offset, m_size);
}

QString TVuvoField::digitText() const
{
    QString text;
    for (const char c : bytes()) {
        const auto b = static_cast<quint8>(c);
        text += QString::number(b >> 4) + QString::number(b & 0x0F);
    }
    // An odd digit count leaves the last low nibble unused: 3 digits stored as 12 30 read "1230"
    // and become "123".
    if (m_digits % 2)
        text.chop(1);
    return text;
}

bool TVuvoField::IsNotEmpty() const
{
    switch (m_kind) {
    case TVuvoKind::A:
    case TVuvoKind::T:
        // For a memo this fetches the text itself, so the test can throw just as AsString can.
        return !AsString().isEmpty();
    case TVuvoKind::N:
        return !digitText().isEmpty();
    default:
        return AsFloat() != 0;
    }
}

// The numeric value by kind. Text counts as 0, which also makes AsBoolean false for it, and a memo
// field gives its position in the memo file, not anything of its text.
double TVuvoField::AsFloat() const
{
    const QByteArray b = bytes();
    switch (m_kind) {
    case TVuvoKind::A:
        return 0;
    case TVuvoKind::N: {
        bool ok = false;
        // Digits that do not fit an int raise the error; a longer number can still be read through
        // AsString.
        const int value = digitText().toInt(&ok);
        if (!ok)
            throw EVuvoDataError(QStringLiteral("Chyba při převodu položky N na číslo."));
        return value;
    }
    case TVuvoKind::F: {
        // Only the first byte carries the sign, the rest are added unsigned: FF 9C with 2 decimals
        // is -1 * 256 + 156 = -100, so -1.00.
        qint64 value = static_cast<qint8>(b.at(0)); // the sign of the first byte
        for (int i = 1; i < b.size(); ++i)
            value = value * 256 + static_cast<quint8>(b.at(i));
        return static_cast<double>(value) * std::pow(10.0, -m_decimals);
    }
    case TVuvoKind::R:
        return VuvoReal48(b.constData());
    case TVuvoKind::D: {
        const double v = VuvoReal48(b.constData());
        // Before the epoch the day part is negative, but the time of day is still a magnitude and
        // is subtracted: 693592.25 gives -2 - 0.25 = -2.25.
        if (v >= kVuvoEpoch)
            return v - kVuvoEpoch;
        return (std::trunc(v) - kVuvoEpoch) - (v - std::trunc(v));
    }
    case TVuvoKind::B:
        return static_cast<quint8>(b.at(0));
    case TVuvoKind::T:
        return vuvoLe32(b.constData());
    }
    return 0;
}

int TVuvoField::AsInteger() const
{
    return static_cast<int>(std::trunc(AsFloat()));
}

QString TVuvoField::AsString() const
{
    switch (m_kind) {
    case TVuvoKind::A: {
        // Decoding comes before the search for the 0 byte, because the terminator counts in the
        // plain text and not in the scrambled bytes.
        QByteArray b = m_coded ? m_owner.decoded(bytes()) : bytes();
        const int end = b.indexOf('\0');
        if (end >= 0)
            b.truncate(end);
        return ConvertVuvoText(b);
    }
    case TVuvoKind::N:
        return digitText();
    case TVuvoKind::F:
        return QString::number(AsFloat(), 'g');
    case TVuvoKind::R:
        // Eleven significant digits are what the 39-bit fraction can hold reliably; more would
        // show rounding noise.
        return QString::number(AsFloat(), 'g', 11);
    case TVuvoKind::D: {
        const double v = AsFloat();
        const qint64 ms = std::llround(v * 86400000.0);
        return QDateTime(QDate(1899, 12, 30), QTime(0, 0)).addMSecs(ms).toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"));
    }
    case TVuvoKind::B:
        return AsFloat() != 0 ? QStringLiteral("True") : QStringLiteral("False");
    case TVuvoKind::T:
        // The position passes through a double unharmed, as a double holds every 32-bit integer
        // exactly.
        return m_owner.readMemo(static_cast<qint32>(AsFloat()), m_coded);
    }
    return {};
}

QString TVuvoField::AsTrimString() const
{
    QString text = AsString();
    // Byte 0xFF has already become a blank here and is trimmed too; the no-break space from 0xAA
    // is above 0x20 and stays.
    const auto blank = [](QChar c) { return c.unicode() <= 0x20; };
    while (!text.isEmpty() && blank(text.back()))
        text.chop(1);
    qsizetype start = 0;
    while (start < text.size() && blank(text.at(start)))
        ++start;
    return text.mid(start);
}

// --- the reader

TVuvoData::TVuvoData(const QString &dir, const QString &fileName, bool skipDeleted)
    : m_fileName(AddBackslash(dir) + fileName)
    , m_memoFileName(vuvoMemoPath(m_fileName))
    , m_skipDeleted(skipDeleted)
{
}

TVuvoData::~TVuvoData()
{
    close();
}

TVuvoField &TVuvoData::add(const QString &name, int offset, TVuvoKind kind, int size, int digits, int decimals,
                           bool coded)
{
    // Fields are held by pointer, so the reference returned here stays valid when later additions
    // make the vector grow.
    m_fields.push_back(std::make_unique<TVuvoField>(*this, name, offset, kind, size, digits, decimals, coded));
    return *m_fields.back();
}

TVuvoField &TVuvoData::AddA(const QString &name, int offset, int size, bool coded)
{
    return add(name, offset, TVuvoKind::A, size, 0, 0, coded);
}

TVuvoField &TVuvoData::AddN(const QString &name, int offset, int digits)
{
    // Two digits share a byte and an odd count is rounded up: 5 digits take 3 bytes.
    return add(name, offset, TVuvoKind::N, (digits + 1) / 2, digits, 0);
}

TVuvoField &TVuvoData::AddF(const QString &name, int offset, int intDigits, int decimals)
{
    // The width follows from all digits together: 7 integer digits and 2 decimals make 9, so 4
    // bytes.
    const int digits = intDigits + decimals;
    if (digits > 18 || digits < 1 || decimals < 0 || decimals > 15)
        throw EVuvoDataError(QStringLiteral("Vadná délka položky F"));
    return add(name, offset, TVuvoKind::F, vuvoFBytes(digits), intDigits, decimals);
}

TVuvoField &TVuvoData::AddR(const QString &name, int offset)
{
    return add(name, offset, TVuvoKind::R, 6, 0, 0);
}

TVuvoField &TVuvoData::AddD(const QString &name, int offset)
{
    return add(name, offset, TVuvoKind::D, 6, 0, 0);
}

TVuvoField &TVuvoData::AddB(const QString &name, int offset)
{
    return add(name, offset, TVuvoKind::B, 1, 0, 0);
}

TVuvoField &TVuvoData::AddT(const QString &name, int offset, bool coded)
{
    return add(name, offset, TVuvoKind::T, 4, 0, 0, coded);
}

QByteArray TVuvoData::decoded(QByteArray bytes) const
{
    if (!m_codeKey)
        throw EVuvoDataError(QStringLiteral("Kódované údaje nelze číst"));
    // The parameter is a copy, so the record buffer keeps its coded bytes and the field can be
    // read again.
    for (char &c : bytes)
        c = static_cast<char>(static_cast<quint8>(c) ^ *m_codeKey);
    return bytes;
}

// Opens the file on its own and needs no layout, so it can be asked before any field is added.
int TVuvoData::HeaderRecordSize(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    const QByteArray header = file.read(6);
    if (header.size() != 6)
        return -1;
    return static_cast<quint8>(header.at(4)) | static_cast<quint8>(header.at(5)) << 8;
}

int TVuvoData::GetRecordSize() const
{
    // The furthest field end counts, not the sum of sizes, so fields may overlap or leave gaps.
    // Unused bytes at the end of a record still need a field that reaches them, as open compares
    // this size with the header's.
    int size = 0;
    for (const auto &f : m_fields)
        size = std::max(size, f->Offset() + f->GetSize());
    return size;
}

bool TVuvoData::HasMemoField() const
{
    for (const auto &f : m_fields)
        if (f->Kind() == TVuvoKind::T)
            return true;
    return false;
}

TVuvoField *TVuvoData::FindField(const QString &name) const
{
    for (const auto &f : m_fields)
        if (f->Name().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

// May return false with one or both files already open; SetActive then calls close to release
// them.
bool TVuvoData::open()
{
    m_file.setFileName(m_fileName);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;
    if (HasMemoField()) {
        m_memo.setFileName(m_memoFileName);
        if (!m_memo.open(QIODevice::ReadOnly))
            return false;
    }
    const QByteArray header = m_file.read(6);
    if (header.size() != 6)
        return false;
    // Widened to 64 bits before the absolute value is taken, since the lowest 32-bit number has no
    // positive counterpart in 32 bits.
    const qint64 count = std::llabs(static_cast<qint64>(vuvoLe32(header.constData())));
    const int size = static_cast<quint8>(header.at(4)) | static_cast<quint8>(header.at(5)) << 8;
    // The length must match exactly: 3 rows of 107 bytes need 6 + 321 = 327. A record size of 0 is
    // refused because Next tests the first byte of the record.
    if (m_file.size() != 6 + count * size || size != GetRecordSize() || size == 0)
        return false;
    // Deleted rows are included here, whereas RecNo numbers only the rows Next stops at.
    m_count = static_cast<int>(count);
    m_headerSize = size;
    m_record = QByteArray(size, '\0');
    return true;
}

void TVuvoData::close()
{
    m_file.close();
    m_memo.close();
    m_record.clear();
    m_recNo = -1;
    m_active = false;
}

void TVuvoData::SetActive(bool value)
{
    if (value == m_active)
        return;
    if (!value) {
        close();
        return;
    }
    if (!open()) {
        close();
        return;
    }
    // Must be set before First, which does nothing on an inactive reader.
    m_active = true;
    First();
}

void TVuvoData::SetFileName(const QString &path)
{
    // Remembered first because close resets it. The fields and the code key are kept for the new
    // file.
    const bool wasActive = m_active;
    close();
    m_fileName = path;
    m_memoFileName = vuvoMemoPath(path);
    SetActive(wasActive);
}

void TVuvoData::First()
{
    if (!m_active)
        return;
    m_file.seek(6);
    // Next numbers a record one above the previous, so starting from -1 makes the first one 0.
    m_recNo = -1;
    Next();
}

void TVuvoData::Next()
{
    if (!m_active)
        return;
    const int before = m_recNo;
    for (;;) {
        if (m_file.read(m_record.data(), m_headerSize) != m_headerSize) {
            m_recNo = -1;
            return;
        }
        // A nonzero first byte marks a deleted row. It is passed over without using up a number:
        // live, deleted, live are numbered 0 and 1.
        if (!m_skipDeleted || m_record.at(0) == '\0') {
            m_recNo = before + 1;
            return;
        }
    }
}

bool TVuvoData::Eof() const
{
    // -1 covers an inactive reader, a file without live records and a walk past the last one.
    return m_recNo == -1 || m_recNo >= m_count;
}

// At the position stand a 2-byte length and then the text, which may go on elsewhere in the file.
// A 0 byte in the stored text starts a link to the next piece, and that piece has no length of its
// own. The length counts text bytes only, not the links.
QString TVuvoData::readMemo(qint32 position, bool coded) const
{
    if (position == 0)
        return {};
    const auto fail = [this] {
        throw EVuvoDataError(QStringLiteral("Text položky nelze přečíst ze souboru %1.").arg(m_memoFileName));
    };
    if (!m_memo.isOpen() || !m_memo.seek(position))
        fail();
    const QByteArray length = m_memo.read(2);
    if (length.size() != 2)
        fail();
    const int wanted = static_cast<quint8>(length.at(0)) | static_cast<quint8>(length.at(1)) << 8;
    QByteArray text;
    qint64 budget = m_memo.size(); // a chain of links that loops would read past it
    while (text.size() < wanted) {
        char c = 0;
        if (--budget < 0 || !m_memo.getChar(&c))
            fail();
        if (c != '\0') {
            text += c;
            continue;
        }
        const QByteArray rest = m_memo.read(3);
        if (rest.size() != 3)
            fail();
        // The 0 byte just read serves as the lowest byte of the link, so pieces begin at multiples
        // of 256: 00 02 00 00 leads to 512.
        const QByteArray link = QByteArray(1, '\0') + rest;
        if (!m_memo.seek(vuvoLe32(link.constData())))
            fail();
    }
    // Decoding waits until the whole text is gathered, because links are recognised by the 0 byte
    // as stored.
    return ConvertVuvoText(coded ? decoded(text) : text);
}
