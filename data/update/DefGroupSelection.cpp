#include "data/update/DefGroupSelection.h"

#include "data/update/UpdateLists.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

const QString SectionLine = QStringLiteral("[SelDefGr]");

QStringList ReadLines(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("Nelze otevřít soubor %1.\n%2").arg(fileName, file.errorString()));
    QString text = FromCp1250(file.readAll());
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = text.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    return lines;
}

} // namespace

TDefGroupSelection::TDefGroupSelection()
    : Table(GroupColumns())
{}

QStringList ExtractIniSectionLines(const QStringList &lines)
{
    QStringList result;
    const qsizetype start = lines.indexOf(SectionLine);
    if (start < 0)
        return result;
    for (qsizetype i = start + 1; i < lines.size() && !lines.at(i).startsWith(u'['); ++i)
        result.append(lines.at(i));
    return result;
}

QStringList RemoveIniSectionLines(const QStringList &lines)
{
    QStringList result;
    bool inSection = false;
    for (const QString &line : lines) {
        if (line == SectionLine) {
            inSection = true;
            continue;
        }
        if (inSection && line.startsWith(u'['))
            inSection = false;
        if (!inSection)
            result.append(line);
    }
    return result;
}

void TDefGroupSelection::Load(const QString &cfgFile)
{
    Table.Rows.clear();
    if (!QFileInfo::exists(cfgFile))
        return;
    const QStringList lines = ExtractIniSectionLines(ReadLines(cfgFile));
    Table.FromText(ToCp1250(lines.join(QStringLiteral("\r\n"))));
}

void TDefGroupSelection::Save(const QString &cfgFile) const
{
    if (!QFileInfo::exists(cfgFile))
        return;
    QStringList lines = RemoveIniSectionLines(ReadLines(cfgFile));
    lines << QString() << SectionLine;
    QByteArray bytes = ToCp1250(lines.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
    bytes += Table.ToText();
    QSaveFile file(cfgFile);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) < 0 || !file.commit())
        throw Exception(QStringLiteral("Nelze zapsat soubor %1.\n%2").arg(cfgFile, file.errorString()));
}

void TDefGroupSelection::AddGroupsOf(const TListTable &localDefs)
{
    for (const ListRow &row : localDefs.Rows) {
        const QString group = ListText(row.value(DefsCol::Skupina));
        if (Table.Find(GroupCol::Group, group.isEmpty() ? QVariant() : QVariant(group)) >= 0)
            continue;
        ListRow added = Table.NewRow();
        if (!group.isEmpty())
            added[GroupCol::Group] = group;
        added[GroupCol::Select] = true;
        Table.Rows.append(added);
    }
}

bool TDefGroupSelection::IsSelected(const QString &group) const
{
    const int i = Table.Find(GroupCol::Group, group.isEmpty() ? QVariant() : QVariant(group));
    if (i < 0)
        return true;
    const QVariant value = Table.Rows.at(i).value(GroupCol::Select);
    return value.isNull() || value.toBool();
}

void TDefGroupSelection::MarkAll(bool select)
{
    for (ListRow &row : Table.Rows)
        row[GroupCol::Select] = select;
}
