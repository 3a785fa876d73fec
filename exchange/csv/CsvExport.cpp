/*
 * Walks a table's records and writes them to a device as separated lines in Windows 1250, the
 * captions first. Each value passes from its field through CsvFieldText and CsvValue into a list,
 * which is joined, encoded and written as one line. A guard holds the table's filter state and
 * position for the length of the walk, so the walk may change both.
 */
#include "exchange/csv/CsvExport.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TField.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include <QIODevice>

QString CsvFieldText(const TField &field)
{
    if (field.IsNull())
        return {};
    if (field.DataType() == ftBoolean)
        return field.AsBoolean() ? QStringLiteral("PRAVDA") : QStringLiteral("NEPRAVDA");
    return field.AsString();
}

namespace {

bool csvIsTextField(const TField &field)
{
    return field.DataType() == ftString || field.DataType() == ftMemo;
}

void csvWriteLine(QIODevice &out, const QStringList &values, const TCsvFormat &format)
{
    // Compared in encoded bytes with the line end included, so a partly written line throws just
    // as a failed one does.
    const QByteArray bytes = ToCp1250(values.join(format.Separator)) + "\r\n";
    if (out.write(bytes) != bytes.size())
        throw Exception(QStringLiteral("Chyba při zápisu souboru: %1").arg(out.errorString()));
}

// Puts the table back as the walk found it, whatever ends the walk.
class TCsvWalkGuard
{
public:
    explicit TCsvWalkGuard(TFTable &table)
        : m_table(table)
        , m_filtered(table.Filtered())
        , m_bookmark(table.GetBookmark())
    {
        m_table.DisableControls();
    }
    ~TCsvWalkGuard()
    {
        try {
            // The filter goes back before the bookmark, so that the position is the last thing
            // set.
            if (m_table.Filtered() != m_filtered)
                m_table.SetFiltered(m_filtered);
            m_table.GotoBookmark(m_bookmark);
        } catch (...) {
            // The record may be gone meanwhile; the table stays where the walk left it.
        }
        // Outside the try, so the controls are enabled again even when the restoring above failed.
        m_table.EnableControls();
    }
    TCsvWalkGuard(const TCsvWalkGuard &) = delete;
    TCsvWalkGuard &operator=(const TCsvWalkGuard &) = delete;

private:
    TFTable &m_table;
    bool m_filtered;
    TBookmark m_bookmark;
};

} // namespace

bool WriteCsvExport(TFTable &table, const QList<TField *> &fields, const TCsvFormat &format, TCsvRecordScope scope,
                    QIODevice &out, const std::function<bool(int done)> &keepGoing)
{
    // Must stand before the filter is switched off, or the guard would save the changed state.
    TCsvWalkGuard guard(table);
    if (scope == TCsvRecordScope::All && table.Filtered())
        table.SetFiltered(false);

    QStringList values;
    for (const TField *field : fields)
        values << CsvHeaderValue(field->DisplayLabel(), format);
    csvWriteLine(out, values, format);

    // With no record marked, the Marked scope takes the plain walk, which keeps the current
    // filter.
    const bool marked = scope == TCsvRecordScope::Marked && table.MarkedRows().Count() > 0;
    const auto first = [&] { marked ? table.MarkedOrAllFirst() : table.First(); };
    const auto next = [&] { marked ? table.MarkedOrAllNext() : table.Next(); };
    const auto eof = [&] { return marked ? table.MarkedOrAllEof() : table.Eof(); };
    int done = 0;
    for (first(); !eof(); next()) {
        // Asked with the number of records already written, so 0 before the first; on a stop the
        // header and those records stay in the device.
        if (keepGoing && !keepGoing(done))
            return false;
        values.clear();
        for (const TField *field : fields)
            values << CsvValue(CsvFieldText(*field), csvIsTextField(*field), format);
        csvWriteLine(out, values, format);
        ++done;
    }
    return true;
}
