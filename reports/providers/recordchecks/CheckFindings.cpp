#include "reports/providers/recordchecks/CheckFindings.h"

#include "reports/framework/ReportLookups.h"

namespace {

constexpr int kMessageWidth = 250;

} // namespace

TFieldDefs RecordCheckColumns()
{
    TFieldDefs fields;
    fields.Add(QStringLiteral("Datum"), ftDate, 0);
    fields.Add(QStringLiteral("Doklad"), ftString, 12);
    fields.Add(QStringLiteral("DoklRada"), ftString, 5);
    fields.Add(QStringLiteral("DokladS"), ftString, 12);
    fields.Add(QStringLiteral("VarSym"), ftString, 10);
    fields.Add(QStringLiteral("FirmaNazev"), ftString, 120);
    fields.Add(QStringLiteral("Text"), ftString, 60);
    fields.Add(QStringLiteral("Castka"), ftFloat, 0);
    fields.Add(QStringLiteral("TypChyby"), ftString, 2);
    fields.Add(QStringLiteral("Chyba"), ftString, kMessageWidth);
    fields.Add(QStringLiteral("Poradi"), ftInteger, 0); // the order the walk found them in
    return fields;
}

QString FitCheckMessage(const QString &message, int width)
{
    if (message.size() <= width || width < 2)
        return message.left(width);
    const QString head = message.left(width - 1);
    // A word that the cut would split is left out whole; a single word longer than the column is cut.
    const bool cutInWord = !message.at(width - 1).isSpace();
    const qsizetype lastSpace = head.lastIndexOf(u' ');
    QString kept = cutInWord && lastSpace > 0 ? head.left(lastSpace) : head;
    while (!kept.isEmpty() && (kept.back().isSpace() || kept.back() == u',' || kept.back() == u';'))
        kept.chop(1);
    return kept + QChar(0x2026);
}

TCheckFindingWriter::TCheckFindingWriter(TDatabase &db, QString tableRef, TFieldDefs columns)
    : m_writer(&db)
    , m_tableRef(std::move(tableRef))
    , m_columns(std::move(columns))
{}

void TCheckFindingWriter::Write(const TSqlPairs &record, const TCheckList &found, const QString &kind)
{
    for (const TCheckEntry &entry : found) {
        TSqlPairs row;
        for (const auto &[name, value] : record) {
            const TFieldDef *column = m_columns.Find(name);
            const bool text = column && column->DataType == ftString && column->Size > 0 && !value.isNull();
            row << qMakePair(name, text ? QVariant(value.toString().left(column->Size)) : value);
        }
        row << qMakePair(QStringLiteral("TypChyby"), QVariant(kind));
        const TFieldDef *chyba = m_columns.Find(QStringLiteral("Chyba"));
        row << qMakePair(QStringLiteral("Chyba"), QVariant(FitCheckMessage(entry.Text, chyba ? chyba->Size : kMessageWidth)));
        row << qMakePair(QStringLiteral("Poradi"), QVariant(++m_count));
        ExecSqlText(m_writer, BuildInsertSql(m_tableRef, row));
    }
}
