/*
 * Keeps one shared in-memory copy of each settings file, so that all users of a file in the
 * process see each other's writes at once. GetUniqueIniFile finds or loads the copy under its
 * canonical path and counts its users; each call needs a matching Release, and the last one saves
 * a modified copy and destroys it. Load splits the Windows-1250 text into a preamble and sections
 * of raw lines, with an index from section key to position. Reads and writes work on those lines,
 * and UpdateFile turns them back into bytes and replaces the file.
 */
#include "lib/util/UniqueIniFile.h"

#include "platform/sys/Cp1250Codec.h"
#include "platform/sys/Exception.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QStandardPaths>

#include <algorithm>
#include <memory>

namespace {

// Every live cache of the process, in creation order.
std::vector<std::unique_ptr<TUniqueIniFile>> &CacheList()
{
    // The list holds pointers, not the caches themselves, so the addresses handed out stay valid
    // when it grows or shrinks.
    static std::vector<std::unique_ptr<TUniqueIniFile>> list;
    return list;
}

// The folder for settings files named without a folder: the user's own configuration folder.
QString SystemSettingsDir()
{
    const QString dir = QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation);
    if (dir.isEmpty())
        throw Exception(QStringLiteral("Nelze zjistit složku pro soubory nastavení."));
    return dir;
}

QString IoError(const QString &fileName, const QString &detail)
{
    return QStringLiteral("Chyba při práci se souborem %1: %2").arg(QDir::toNativeSeparators(fileName), detail);
}

// Lines as the text reader sees them: CR LF, LF and a lone CR each end a line.
QStringList SplitLines(const QString &text)
{
    // "a", CR LF, LF, "b" gives "a", "" and "b". A break at the very end adds no empty line after
    // it, and a last line without a break is still kept.
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\r' && c != u'\n')
            continue;
        lines.append(text.mid(start, i - start));
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

// The brackets must be the first and last characters, so a blank after "]" makes the line an
// ordinary one. "[]" is a section with an empty name.
bool IsSectionHeader(const QString &line)
{
    return line.size() >= 2 && line.startsWith(u'[') && line.endsWith(u']');
}

} // namespace

TUniqueIniFile::TUniqueIniFile(QString fileName)
    : m_fileName(std::move(fileName))
{}

// Destruction writes nothing; changes reach the disk through Release or UpdateFile.
TUniqueIniFile::~TUniqueIniFile() = default;

TUniqueIniFile *TUniqueIniFile::GetUniqueIniFile(const QString &fileName)
{
    // An empty name stands for WIN.INI. A name without a slash of either kind goes to the settings
    // folder, and any other is taken as a path.
    QString name = fileName.isEmpty() ? QStringLiteral("WIN.INI") : fileName;
    if (!name.contains(u'/') && !name.contains(u'\\'))
        name = SystemSettingsDir() + u'/' + name;
    const QString canonical = ExpandLongPathName(QFileInfo(name).absoluteFilePath());

    auto &list = CacheList();
    for (const auto &cache : list) {
        // Compared without case, so that two spellings of one path share a cache even when the
        // file does not exist yet and ExpandLongPathName could not settle the spelling.
        if (cache->m_fileName.compare(canonical, Qt::CaseInsensitive) == 0) {
            ++cache->m_refCount;
            return cache.get();
        }
    }
    std::unique_ptr<TUniqueIniFile> cache(new TUniqueIniFile(canonical));
    // Loaded before it joins the list: if reading throws, the half-filled cache is freed and the
    // next call tries again.
    cache->Load();
    cache->m_refCount = 1;
    list.push_back(std::move(cache));
    return list.back().get();
}

// Gives back one use. The pointer must not be used after the last one, since the cache is
// destroyed here. An exception from saving reaches the caller.
void TUniqueIniFile::Release(TUniqueIniFile *cache)
{
    if (!cache || --cache->m_refCount > 0)
        return;
    auto &list = CacheList();
    auto it = std::find_if(list.begin(), list.end(), [cache](const auto &p) { return p.get() == cache; });
    if (it == list.end())
        return;
    // Taken out of the list before saving, so a failed save leaves no cache with a count of 0 for
    // a later GetUniqueIniFile to find. The local pointer keeps the object alive until the write
    // is done.
    std::unique_ptr<TUniqueIniFile> owned = std::move(*it);
    list.erase(it);
    if (owned->m_modified)
        owned->UpdateFile();
}

QString TUniqueIniFile::ExpandLongPathName(const QString &path)
{
    // The folders were written on a file system that ignores letter case; here a component that does not
    // exist as spelled is looked up without case, so that every spelling reaches the stored file.
    const QString clean = QDir::cleanPath(path);
    // A path that does not start with "/", such as a relative one or one with a drive letter,
    // comes back as it was given.
    if (!clean.startsWith(u'/'))
        return path;
    const QStringList parts = clean.split(u'/', Qt::SkipEmptyParts);
    QString result;
    // Turns false at the first component that no entry matches. What follows cannot exist either,
    // so the rest is added as spelled without further lookups.
    bool found = true;
    for (const QString &part : parts) {
        QString component = part;
        if (found) {
            const QString candidate = result + u'/' + part;
            // An exact match wins. Otherwise the first entry in name order that is equal without
            // case is taken: "/data/App.INI" becomes "/data/app.ini" if that is what the folder
            // holds.
            if (!QFileInfo::exists(candidate)) {
                const QStringList entries =
                    QDir(result.isEmpty() ? QStringLiteral("/") : result)
                        .entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
                auto it = std::find_if(entries.begin(), entries.end(),
                                       [&part](const QString &e) { return e.compare(part, Qt::CaseInsensitive) == 0; });
                if (it != entries.end())
                    component = *it;
                else
                    found = false;
            }
        }
        result += u'/' + component;
    }
    if (result.isEmpty())
        result = QStringLiteral("/");
    // cleanPath drops a closing slash, so the caller's is put back.
    if (path.endsWith(u'/') && !result.endsWith(u'/'))
        result += u'/';
    return result;
}

void TUniqueIniFile::Load()
{
    QFile file(m_fileName);
    // A missing file is no error: the cache starts empty, and the file appears with the first
    // save.
    if (!file.exists())
        return;
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(IoError(m_fileName, file.errorString()));
    const QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw Exception(IoError(m_fileName, file.errorString()));
    // The bytes are kept as read, so that UpdateFile can tell whether its own output differs from
    // them.
    m_stored = bytes;

    Section *current = nullptr;
    const QStringList lines = SplitLines(FromCp1250(bytes));
    for (const QString &line : lines) {
        if (IsSectionHeader(line)) {
            const QString name = line.mid(1, line.size() - 2);
            // A section name that comes up again leads to the section already there, so its lines
            // join the earlier ones and are saved under one header.
            current = &SectionForWrite(name);
        } else if (!current) {
            // Lines ahead of the first header, blank ones included, are kept so that saving does
            // not lose them.
            m_preamble.append(line);
        } else if (!line.isEmpty()) {
            // Blank lines inside sections are dropped; Serialised puts one between sections by
            // itself.
            current->lines.append(line);
        }
    }
}

const TUniqueIniFile::Section *TUniqueIniFile::FindSection(const QString &name) const
{
    const auto it = m_sectionIndex.constFind(SectionKey(name));
    return it == m_sectionIndex.cend() ? nullptr : &m_sections[*it];
}

TUniqueIniFile::Section *TUniqueIniFile::FindSection(const QString &name)
{
    return const_cast<Section *>(std::as_const(*this).FindSection(name));
}

// Finds the section or adds it at the end. The reference is for immediate use: adding or erasing a
// section may move the others.
TUniqueIniFile::Section &TUniqueIniFile::SectionForWrite(const QString &name)
{
    if (Section *s = FindSection(name))
        return *s;
    // The size before the push is the position the new section will get, so the index entry must
    // be made first.
    m_sectionIndex.insert(SectionKey(name), m_sections.size());
    m_sections.push_back({name, {}});
    return m_sections.back();
}

// The text before the first "=" must equal the key apart from case, blanks included: "Size =1" is
// not found under "Size". Lines without "=" are passed over, and of repeated keys the first
// counts.
qsizetype TUniqueIniFile::FindKey(const QStringList &lines, const QString &ident)
{
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString &line = lines.at(i);
        const qsizetype eq = line.indexOf(u'=');
        if (eq >= 0 && QStringView(line).left(eq).compare(ident, Qt::CaseInsensitive) == 0)
            return i;
    }
    return -1;
}

QString TUniqueIniFile::ReadString(const QString &section, const QString &ident, const QString &defaultValue) const
{
    const Section *s = FindSection(section);
    if (!s)
        return defaultValue;
    const qsizetype i = FindKey(s->lines, ident);
    if (i < 0)
        return defaultValue;
    const QString &line = s->lines.at(i);
    // Cut at the first "=", so a value may contain more of them: "A=b=c" gives "b=c".
    const QString value = line.mid(line.indexOf(u'=') + 1);
    // An empty value reads as the default, which agrees with WriteString, where writing an empty
    // value removes the key.
    return value.isEmpty() ? defaultValue : value;
}

void TUniqueIniFile::WriteString(const QString &section, const QString &ident, const QString &value)
{
    // Three empty texts ask for the cache to be written out now.
    if (section.isEmpty() && ident.isEmpty() && value.isEmpty()) {
        UpdateFile();
        return;
    }
    // A line break in a section, key or value would start a line of its own in the file: a key or a
    // section that nobody wrote. Such text is refused.
    for (const QString *part : {&section, &ident, &value}) {
        if (part->contains(u'\r') || part->contains(u'\n'))
            throw Exception(
                QStringLiteral("Text s koncem řádku nelze uložit do souboru nastavení %1 (sekce %2, klíč %3).")
                    .arg(QDir::toNativeSeparators(m_fileName), QString(section).simplified(),
                         QString(ident).simplified()));
    }
    // The first "=" of a line ends its key, and a line starting with "[" may read as a section: such a
    // key would come back as another key, or not at all.
    if (ident.contains(u'=') || ident.startsWith(u'['))
        throw Exception(QStringLiteral("Klíč \"%1\" nelze uložit do souboru nastavení %2 (sekce %3): klíč nesmí "
                                       "obsahovat znak = ani začínat znakem [.")
                            .arg(ident, QDir::toNativeSeparators(m_fileName), section));
    // An empty key removes the whole section, whatever the value.
    if (ident.isEmpty()) {
        EraseSection(section);
        return;
    }
    // Only a real change marks the cache modified: windows write all their settings on every close.
    const bool existed = FindSection(section) != nullptr;
    // This call adds a missing section, so existed has to be read before it. A new section counts
    // as a change because its header alone alters the file.
    Section &s = SectionForWrite(section);
    bool changed = !existed;
    const qsizetype i = FindKey(s.lines, ident);
    if (value.isEmpty()) {
        if (i >= 0) {
            s.lines.removeAt(i);
            changed = true;
        }
    } else {
        QString line = ident + u'=' + value;
        if (i < 0) {
            s.lines.append(std::move(line));
            changed = true;
        } else if (s.lines.at(i) != line) {
            // The whole line is compared and replaced, so the key takes the new spelling: writing
            // "Size" over "size=1" is a change even with the same value.
            s.lines[i] = std::move(line);
            changed = true;
        }
    }
    m_modified = m_modified || changed;
}

QStringList TUniqueIniFile::ReadSection(const QString &section) const
{
    QStringList names;
    if (const Section *s = FindSection(section)) {
        for (const QString &line : s->lines) {
            const qsizetype eq = line.indexOf(u'=');
            // A line without "=" gives an empty name, not none, so that positions match those of
            // ReadSectionValues.
            names.append(eq < 0 ? QString() : line.left(eq));
        }
    }
    return names;
}

QStringList TUniqueIniFile::ReadSections() const
{
    QStringList names;
    for (const Section &s : m_sections)
        names.append(s.name);
    return names;
}

QStringList TUniqueIniFile::ReadSectionValues(const QString &section) const
{
    const Section *s = FindSection(section);
    return s ? s->lines : QStringList();
}

void TUniqueIniFile::EraseSection(const QString &section)
{
    const auto found = m_sectionIndex.constFind(SectionKey(section));
    if (found == m_sectionIndex.cend())
        return;
    m_sections.erase(m_sections.begin() + qsizetype(*found));
    // The index holds positions, and each section behind the erased one has moved down by one, so
    // it is built anew.
    m_sectionIndex.clear();
    for (std::size_t i = 0; i < m_sections.size(); ++i)
        m_sectionIndex.insert(SectionKey(m_sections[i].name), i);
    m_modified = true;
}

// Lines end in CR LF whatever the file had before, and a blank line stands before each section but
// the first. An unchanged cache can therefore still differ from the bytes it was read from.
QByteArray TUniqueIniFile::Serialised() const
{
    QString text;
    for (const QString &line : std::as_const(m_preamble))
        text += line + QLatin1String("\r\n");
    for (std::size_t i = 0; i < m_sections.size(); ++i) {
        if (i > 0)
            text += QLatin1String("\r\n");
        text += u'[' + m_sections[i].name + QLatin1String("]\r\n");
        for (const QString &line : std::as_const(m_sections[i].lines))
            text += line + QLatin1String("\r\n");
    }
    return ToCp1250(text);
}

void TUniqueIniFile::UpdateFile()
{
    if (m_fileName.isEmpty()) {
        m_modified = false;
        return;
    }
    const QByteArray bytes = Serialised();
    // A file that holds these bytes already is not rewritten: no new time stamp, and an edit another
    // process made since this copy was read stays.
    if (!m_modified && bytes == m_stored && QFileInfo::exists(m_fileName))
        return;
    // Written beside the old file and swapped in, so a failed write leaves the old settings whole.
    QSaveFile file(m_fileName);
    if (!file.open(QIODevice::WriteOnly))
        throw Exception(IoError(m_fileName, file.errorString()));
    file.write(bytes);
    // commit also reports an error from the write above, so that result needs no check of its own.
    if (!file.commit())
        throw Exception(IoError(m_fileName, file.errorString()));
    // Set after the commit has succeeded: a failed save leaves the cache modified, and a later
    // UpdateFile tries again.
    m_stored = bytes;
    m_modified = false;
}
