#pragma once

#include "import/vuvo/VuvoData.h"
#include "import/vuvo/VuvoLayouts.h"

#include <QByteArray>
#include <QString>
#include <QVariantMap>

#include <optional>
#include <vector>

// A small data file of the old programs' format written by hand for a test: the layout is given field by
// field in record order (an indexed file keeps its first byte for the deletion flag), the same layout is
// handed to a reader, and records are appended by field name.
struct TVuvoTestField
{
    QString Name;
    TVuvoKind Kind;
    int Size = 0; // A: bytes; N: digits; F: integer digits
    int Decimals = 0; // F
};

class TVuvoTestFile
{
public:
    TVuvoTestFile(std::vector<TVuvoTestField> layout, bool indexed = false);

    void AddLayoutTo(TVuvoData &data) const;
    // The same layout as the program's layout tables hold it (memo fields as "M", dates as "D").
    void AddLayoutTo(TVuvoLayouts &layouts, const QString &program, const QString &table) const;
    bool Indexed() const { return m_indexed; }
    int RecordSize() const { return m_size; }

    // Unnamed fields stay zero bytes.
    void Append(const QVariantMap &values, bool deleted = false);
    // The header's count is the number of records unless given (a negative count is valid).
    void Write(const QString &path, std::optional<int> count = std::nullopt) const;
    QByteArray Bytes(std::optional<int> count = std::nullopt) const;

private:
    std::vector<TVuvoTestField> m_layout;
    std::vector<int> m_offsets;
    bool m_indexed;
    int m_size = 0;
    std::vector<QByteArray> m_records;
};

class TDatabase;
struct TVuvoConverter;
// The file through one converter over the company, outside any driver, with a step of one; false when it
// was stopped.
bool ConvertVuvoTestFile(TDatabase &company, const TVuvoTestFile &file, const TVuvoConverter &converter,
                         QStringList &protocol);

// The program's letters in code page 852 (the inverse of the reader's table).
QByteArray ToVuvoText(const QString &text);
// A 6-byte real.
QByteArray ToVuvoReal48(double value);
