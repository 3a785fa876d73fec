#include "app/dataforms/FilterHistory.h"

#include "lib/util/FSysUtils.h"
#include "lib/util/FileNames.h"
#include "lib/util/NumberText.h"
#include "platform/sys/Cp1250Codec.h"

#include <QCollator>
#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <algorithm>

namespace {

QString valueOf(const QString &line)
{
    return line.mid(line.indexOf(u'=') + 1);
}

QString numberOf(const QString &line)
{
    return line.left(line.indexOf(u'='));
}

void showWriteError(const QString &file)
{
    ShowErrorMsg(QString(), QStringLiteral("Chyba při zápisu do souboru %1").arg(file));
}

void deleteEntryFile(const QString &file)
{
    if (!QFile::remove(file))
        ShowErrorMsg(QString(), QStringLiteral("Chyba při mazání souboru %1").arg(file));
}

} // namespace

TFilterHistory::TFilterHistory(QString folder, QString key)
    : m_folder(std::move(folder))
    , m_key(std::move(key))
{}

QString TFilterHistory::IndexFileName() const
{
    return QDir(m_folder).filePath(EscapeFileNameChars(QStringLiteral("fh%1.txt").arg(m_key)));
}

QString TFilterHistory::EntryFileName(bool named, const QString &number) const
{
    return QDir(m_folder).filePath(EscapeFileNameChars(
        QStringLiteral("fh%1%2%3.txt").arg(m_key, named ? QStringLiteral("N") : QStringLiteral("U"), number)));
}

void TFilterHistory::Load()
{
    Recent.clear();
    Named.clear();
    QFile file(IndexFileName());
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString all = FromCp1250(file.readAll());
    for (QString line : all.split(QRegularExpression(QStringLiteral("\r?\n")), Qt::SkipEmptyParts)) {
        const bool named = line.left(1).toUpper() == u"N";
        (named ? Named : Recent).append(line.mid(1));
    }
}

bool TFilterHistory::Save() const
{
    QString text;
    for (const QString &line : Recent)
        text += QStringLiteral("U") + line + QStringLiteral("\r\n");
    for (const QString &line : Named)
        text += QStringLiteral("N") + line + QStringLiteral("\r\n");
    QFile file(IndexFileName());
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(ToCp1250(text)) < 0) {
        showWriteError(IndexFileName());
        return false;
    }
    return true;
}

QStringList TFilterHistory::RecentValues() const
{
    QStringList values;
    for (auto it = Recent.crbegin(); it != Recent.crend(); ++it)
        values << valueOf(*it);
    return values;
}

QStringList TFilterHistory::NamedValues() const
{
    QStringList values;
    for (const QString &line : Named)
        values << valueOf(line);
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::sort(values.begin(), values.end(), collator);
    return values;
}

void TFilterHistory::removeAt(bool named, int index)
{
    QStringList &list = named ? Named : Recent;
    deleteEntryFile(EntryFileName(named, numberOf(list.at(index))));
    list.removeAt(index);
}

void TFilterHistory::add(bool named, const QString &value, const QString &text, bool caseSensitive)
{
    QStringList &list = named ? Named : Recent;
    const QString number = list.isEmpty() ? QStringLiteral("1") : IncNumberText(numberOf(list.last()));
    list.append(number + QStringLiteral("=") + value);
    const QString file = EntryFileName(named, number);
    if (!WriteFilterFileContent(file, {caseSensitive, false, false, text}))
        showWriteError(file);
}

void TFilterHistory::SaveFilter(const QString &name, const QString &text, bool caseSensitive, bool named,
                                const std::function<bool(QString &, const QStringList &)> &askName)
{
    Load();
    const auto indexOf = [](const QStringList &list, const QString &value) {
        for (int i = 0; i < list.size(); ++i)
            if (valueOf(list.at(i)) == value)
                return i;
        return -1;
    };
    QString chosen = name;
    if (named) {
        if (chosen.isEmpty() || indexOf(Named, chosen) >= 0) {
            QStringList names;
            for (const QString &line : Named)
                names << valueOf(line);
            if (!askName(chosen, names))
                return;
            if (const int existing = indexOf(Named, chosen); existing >= 0)
                removeAt(true, existing);
        }
        add(true, chosen, text, caseSensitive);
    } else {
        if (const int existing = indexOf(Recent, chosen); existing >= 0)
            removeAt(false, existing);
        else if (Recent.size() > MaxRecent - 1)
            removeAt(false, 0);
        add(false, chosen, text, caseSensitive);
    }
    Save();
}

void TFilterHistory::RemoveFilter(const QString &name)
{
    Load();
    for (bool named : {false, true}) {
        const QStringList &list = named ? Named : Recent;
        for (int i = 0; i < list.size(); ++i)
            if (valueOf(list.at(i)) == name) {
                removeAt(named, i);
                Save();
                return;
            }
    }
}

QString TFilterHistory::FindEntryFile(const QString &value) const
{
    for (bool named : {false, true})
        for (const QString &line : named ? Named : Recent)
            if (valueOf(line) == value)
                return EntryFileName(named, numberOf(line));
    return {};
}
