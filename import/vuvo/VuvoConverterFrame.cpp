/*
 * Runs one old data file through its converter: the layout is checked, the caption logged, the
 * targets emptied, then the reader is walked from first to last record and the closing records
 * follow. Read and closing records go through the same write step, which gives each its own
 * savepoint, tallies the outcome and may log it. A separate helper cuts prefixed values out of a
 * text.
 */
#include "import/vuvo/VuvoConverterFrame.h"

#include "import/vuvo/VuvoData.h"

#include "platform/db/TDatabase.h"
#include "platform/db/TUnitOfWork.h"

#include <QDir>

bool RunVuvoConverter(TVuvoData &reader, TDatabase &database, const TVuvoConverter &converter, int step,
                      int &errors, const TVuvoRecordProgress &progress, TImportProtocol &protocol)
{
    // the layout is checked first: a file that cannot be converted leaves the targets as they were
    for (const QString &name : converter.Required)
        if (!reader.FindField(name))
            throw EVuvoDataError(QStringLiteral("Nebyly nalezeny definice údajů pro %1")
                                     .arg(QDir::toNativeSeparators(reader.FileName())));
    protocol << converter.Caption;
    if (converter.Empty)
        converter.Empty();
    TImportCounts counts;
    int failed = 0;
    const int count = reader.GetRecordCount();
    // one record in a part of its own: undone alone when it fails
    const auto write = [&](const std::function<TVuvoRecordOutcome(QString &, QString &)> &record) {
        // Declared outside the try so that the catch can still print what the callback filled in
        // before it threw.
        QString key, name;
        try {
            TUnitOfWork part(database, TUnitOfWork::Savepoint);
            const TVuvoRecordOutcome outcome = record(key, name);
            if (outcome.Posted) {
                part.Commit();
                ++counts.Preneseno;
            } else if (!outcome.Skipped) {
                ++counts.Nepreneseno;
                if (!outcome.Reason.isEmpty())
                    protocol << QStringLiteral("%1 %2").arg(key, name) << QStringLiteral("  chyba: %1").arg(outcome.Reason);
            }
        } catch (const Exception &e) {
            // The caller's errors runs on across calls, while failed covers this run alone and
            // feeds the "chyb" count.
            ++errors;
            ++failed;
            ++counts.Nepreneseno;
            if (converter.NameFailures)
                protocol << QStringLiteral("%1 %2").arg(key, name) << QStringLiteral("  chyba: %1").arg(e.Message());
        }
    };
    for (reader.First(); !reader.Eof(); reader.Next()) {
        write([&](QString &key, QString &name) { return converter.Record(reader, key, name); });
        const int position = reader.RecNo() + 1;
        // Testing step first also keeps the modulo from dividing by zero. A stop returns before
        // the counts line is written.
        if (progress && step > 0 && position % step == 0 && !progress(position, count, reader.FileName()))
            return false;
        if (converter.FirstRecordOnly)
            break;
    }
    for (const auto &record : converter.Closing)
        write(record);
    counts.Chyb = converter.ShowErrors ? failed : 0;
    protocol << FormatImportCounts(counts);
    return true;
}

void ExtractPrefixedValue(const QString &prefix, QString &s, QString &value)
{
    value.clear();
    const qsizetype p = prefix.isEmpty() ? -1 : s.indexOf(prefix);
    if (p < 0 || prefix == u"/")
        return;
    // the character before the prefix separates it from the text and goes with it
    const QString before = s.left(std::max<qsizetype>(0, p - 1));
    // For "faktura v/1005,k/0308" and "v/", p is 8: before is "faktura", rest is "1005,k/0308" and
    // its comma at 4 ends the value.
    const QString rest = s.mid(p + prefix.size());
    const qsizetype comma = rest.indexOf(u',');
    if (comma >= 0) {
        value = rest.left(comma);
        s = before + rest.mid(comma);
    } else {
        value = rest;
        s = before;
    }
    // With the value at the very start, "v/1005,k/0308" leaves ",k/0308"; the loop drops that
    // comma.
    while (s.startsWith(u','))
        s.remove(0, 1);
}
