#include "tests/support/VuvoTestFile.h"

#include "import/vuvo/VuvoConverterFrame.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <QFile>

#include <cmath>
#include <stdexcept>

namespace {

int vuvoTestBytes(const TVuvoTestField &f)
{
    switch (f.Kind) {
    case TVuvoKind::A:
        return f.Size;
    case TVuvoKind::N:
        return (f.Size + 1) / 2;
    case TVuvoKind::F: {
        const int digits = f.Size + f.Decimals;
        static const int limits[] = {2, 4, 6, 9, 11, 14, 16, 18};
        for (int i = 0; i < 8; ++i)
            if (digits <= limits[i])
                return i + 1;
        return 8;
    }
    case TVuvoKind::R:
    case TVuvoKind::D:
        return 6;
    case TVuvoKind::B:
        return 1;
    case TVuvoKind::T:
        return 4;
    }
    return 0;
}

void putLe(QByteArray &b, int at, qint64 value, int bytes)
{
    for (int i = 0; i < bytes; ++i)
        b[at + i] = static_cast<char>((value >> (8 * i)) & 0xFF);
}

} // namespace

QByteArray ToVuvoText(const QString &text)
{
    QByteArray bytes;
    for (const QChar c : text) {
        if (c.unicode() < 0x80) {
            bytes += static_cast<char>(c.unicode());
            continue;
        }
        bool found = false;
        for (int b = 0x80; b <= 0xFF && !found; ++b)
            if (ConvertVuvoText(QByteArray(1, static_cast<char>(b))).at(0) == c) {
                bytes += static_cast<char>(b);
                found = true;
            }
        if (!found)
            throw std::invalid_argument("a letter code page 852 lacks");
    }
    return bytes;
}

QByteArray ToVuvoReal48(double value)
{
    QByteArray b(6, '\0');
    if (value == 0)
        return b;
    int e = 0;
    const double m = std::frexp(std::fabs(value), &e); // value = m × 2^e, m in [0.5, 1)
    const auto fraction = static_cast<qint64>(std::llround((2 * m - 1) * std::ldexp(1.0, 39)));
    b[0] = static_cast<char>(e + 128);
    for (int i = 1; i <= 5; ++i)
        b[i] = static_cast<char>((fraction >> (8 * (i - 1))) & 0xFF);
    if (value < 0)
        b[5] = static_cast<char>(static_cast<quint8>(b[5]) | 0x80);
    return b;
}

TVuvoTestFile::TVuvoTestFile(std::vector<TVuvoTestField> layout, bool indexed)
    : m_layout(std::move(layout))
    , m_indexed(indexed)
{
    int offset = indexed ? 1 : 0;
    for (const TVuvoTestField &f : m_layout) {
        m_offsets.push_back(offset);
        offset += vuvoTestBytes(f);
    }
    m_size = offset;
}

void TVuvoTestFile::AddLayoutTo(TVuvoData &data) const
{
    for (std::size_t i = 0; i < m_layout.size(); ++i) {
        const TVuvoTestField &f = m_layout[i];
        const int at = m_offsets[i];
        switch (f.Kind) {
        case TVuvoKind::A:
            data.AddA(f.Name, at, f.Size);
            break;
        case TVuvoKind::N:
            data.AddN(f.Name, at, f.Size);
            break;
        case TVuvoKind::F:
            data.AddF(f.Name, at, f.Size, f.Decimals);
            break;
        case TVuvoKind::R:
            data.AddR(f.Name, at);
            break;
        case TVuvoKind::D:
            data.AddD(f.Name, at);
            break;
        case TVuvoKind::B:
            data.AddB(f.Name, at);
            break;
        case TVuvoKind::T:
            data.AddT(f.Name, at);
            break;
        }
    }
}

void TVuvoTestFile::AddLayoutTo(TVuvoLayouts &layouts, const QString &program, const QString &table) const
{
    layouts.AddTable(program, table, m_indexed);
    for (std::size_t i = 0; i < m_layout.size(); ++i) {
        const TVuvoTestField &f = m_layout[i];
        TVuvoLayoutField field;
        field.Offset = m_offsets[i];
        field.Field = f.Name;
        switch (f.Kind) {
        case TVuvoKind::A:
            field.Typ = QStringLiteral("A");
            field.Size = f.Size;
            break;
        case TVuvoKind::N:
            field.Typ = QStringLiteral("N");
            field.L1 = f.Size;
            break;
        case TVuvoKind::F:
            field.Typ = QStringLiteral("F");
            field.L1 = f.Size;
            field.L2 = f.Decimals;
            break;
        case TVuvoKind::R:
            field.Typ = QStringLiteral("R");
            break;
        case TVuvoKind::D:
            field.Typ = QStringLiteral("D");
            break;
        case TVuvoKind::B:
            field.Typ = QStringLiteral("B");
            break;
        case TVuvoKind::T:
            field.Typ = QStringLiteral("M");
            break;
        }
        layouts.AddField(program, table, field);
    }
}

void TVuvoTestFile::Append(const QVariantMap &values, bool deleted)
{
    QByteArray record(m_size, '\0');
    if (m_indexed && deleted)
        record[0] = 1;
    for (std::size_t i = 0; i < m_layout.size(); ++i) {
        const TVuvoTestField &f = m_layout[i];
        if (!values.contains(f.Name))
            continue;
        const QVariant v = values.value(f.Name);
        const int at = m_offsets[i];
        switch (f.Kind) {
        case TVuvoKind::A: {
            QByteArray text = ToVuvoText(v.toString()).left(f.Size);
            text += QByteArray(f.Size - text.size(), ' ');
            record.replace(at, f.Size, text);
            break;
        }
        case TVuvoKind::N: {
            QString digits = v.toString();
            if (digits.size() % 2)
                digits += QLatin1Char('0');
            for (int j = 0; j < digits.size() / 2; ++j)
                record[at + j] = static_cast<char>(digits.at(2 * j).digitValue() << 4 | digits.at(2 * j + 1).digitValue());
            break;
        }
        case TVuvoKind::F: {
            const int bytes = vuvoTestBytes(f);
            const auto scaled = static_cast<qint64>(std::llround(v.toDouble() * std::pow(10.0, f.Decimals)));
            for (int j = 0; j < bytes; ++j)
                record[at + j] = static_cast<char>((scaled >> (8 * (bytes - 1 - j))) & 0xFF);
            break;
        }
        case TVuvoKind::R:
            record.replace(at, 6, ToVuvoReal48(v.toDouble()));
            break;
        case TVuvoKind::D:
            record.replace(at, 6, ToVuvoReal48(v.toDouble() + 693594));
            break;
        case TVuvoKind::B:
            record[at] = v.toBool() ? 1 : 0;
            break;
        case TVuvoKind::T:
            putLe(record, at, v.toInt(), 4);
            break;
        }
    }
    m_records.push_back(record);
}

QByteArray TVuvoTestFile::Bytes(std::optional<int> count) const
{
    QByteArray bytes(6, '\0');
    putLe(bytes, 0, count.value_or(static_cast<int>(m_records.size())), 4);
    putLe(bytes, 4, m_size, 2);
    for (const QByteArray &r : m_records)
        bytes += r;
    return bytes;
}

void TVuvoTestFile::Write(const QString &path, std::optional<int> count) const
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(Bytes(count)) < 0)
        throw std::runtime_error("the test file cannot be written");
}

bool ConvertVuvoTestFile(TDatabase &company, const TVuvoTestFile &file, const TVuvoConverter &converter,
                         QStringList &protocol)
{
    QTemporaryDir dir;
    file.Write(dir.filePath(QStringLiteral("DATA.DAT")));
    TVuvoData reader(dir.path(), QStringLiteral("DATA.DAT"), true);
    file.AddLayoutTo(reader);
    reader.SetActive(true);
    EXPECT_TRUE(reader.Active());
    int errors = 0;
    return RunVuvoConverter(reader, company, converter, 1, errors, {}, protocol);
}
