/*
 * Keeps searches made of field and value pairs, runs them on a data set and remembers them in a
 * settings file. A search holds its nodes, two matching options and an identity, and that identity
 * names the section it is stored under. The history holds only the identities, newest first, and
 * reads a search back from the file when one is asked for. Both classes derive their section names
 * from the same data source, so a history finds only the searches stored under that source's name.
 * Load has to run before the history can offer what an earlier run stored.
 */
#include "lib/search/QGHledani.h"

#include "lib/search/FFilter.h"
#include "lib/search/SearchDataSet.h"
#include "lib/util/ExIniFile.h"

#include <QDateTime>
#include <QLocale>
#include <QVariantList>

namespace {

// The count and the two option keys are used both in the section of the list and in the section of
// each search; the maximum belongs to the list alone.
const QString KeyCount = QStringLiteral("Cnt");
const QString KeyMaxCount = QStringLiteral("CntMax");
const QString KeyCaseSensitive = QStringLiteral("CS");
const QString KeyWholeValues = QStringLiteral("FC");

// For a source named "Src" the list lies in "Src.sHist" and a search in "Src.sHist.<...>", the
// identity following after a dot. A null source gives ".sHist".
QString ListSectionName(const TSearchDataSource *dataSource)
{
    return (dataSource ? dataSource->Name() : QString()) + QStringLiteral(".sHist");
}

// "<", the moment in the workstation's short date and long time formats, ">".
QString NewIdentity()
{
    const QLocale locale;
    const QDateTime now = QDateTime::currentDateTime();
    // The long time format may name the time zone; the identity is only the moment.
    const QString timeFormat = locale.timeFormat(QLocale::LongFormat).remove(u't').trimmed();
    return u'<' + locale.toString(now.date(), QLocale::ShortFormat) + u' ' + now.time().toString(timeFormat) + u'>';
}

// The identity, numbered when another command already bears it: identities are only as fine as
// the second.
QString FreeIdentity(const QString &identity, const QStringList &taken)
{
    // With "<x>" and "<x #2>" both taken, the closing bracket is cut off and the number put before
    // a new one, so the result is "<x #3>".
    QString free = identity;
    for (int n = 2; taken.contains(free); ++n)
        free = QStringLiteral("%1 #%2>").arg(identity.chopped(1)).arg(n);
    return free;
}

QString NameKey(int index)
{
    return QString::number(index) + QStringLiteral(".Name");
}

QString ValueKey(int index)
{
    return QString::number(index) + QStringLiteral(".Val");
}

} // namespace

// ---------------------------------------------------------------------------------------------
// THledani

THledani::THledani(TSearchDataSource *dataSource)
    : m_dataSource(dataSource)
    , m_identity(NewIdentity())
{}

void THledani::Clear()
{
    m_nodes.clear();
}

void THledani::Reset()
{
    SetOptions(false, false);
    Clear();
}

// Both options go back to false, while the identity stays as it was.
void THledani::SetSingle(const QString &fieldName, const QString &value)
{
    Reset();
    m_nodes.push_back({fieldName, value});
}

// Changes the first node of that field and adds nothing when the field is not part of the search.
void THledani::SetValue(const QString &fieldName, const QString &value)
{
    for (THledaniNode &node : m_nodes) {
        if (node.FieldName == fieldName) {
            node.Value = value;
            return;
        }
    }
}

void THledani::AssignSearch(const THledani &other)
{
    // Without this test Clear would empty the very nodes that are about to be copied.
    if (&other == this)
        return;
    Clear();
    SetOptions(other.m_caseSensitive, other.m_wholeValues);
    m_nodes = other.m_nodes;
    // A copy gets its own identity, so storing it does not depend on the section of the search it
    // came from. The data source is not copied either.
    m_identity = NewIdentity();
}

// Takes over field names and values only. Operators and connectors are not kept, so ToFilter gives
// every node back as an equality joined by "and".
void THledani::AssignFilter(const TFFilter &filter)
{
    Clear();
    SetOptions(filter.CaseSensitive(), filter.WholeValues());
    for (int i = 0; i < filter.Count(); ++i)
        m_nodes.push_back({filter.Node(i).FieldName, filter.Node(i).Value});
    m_identity = NewIdentity();
}

// Returns null when there is no data set, as the filter is built on it and the quoting of each
// value is asked from it. The last node closes the chain with cnEnd; a single node is therefore
// closed at once.
std::unique_ptr<TFFilter> THledani::ToFilter() const
{
    const TSearchDataSet *dataSet = GetDataSet();
    if (!dataSet)
        return nullptr;
    auto filter = std::make_unique<TFFilter>(dataSet);
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        const THledaniNode &node = m_nodes[i];
        const bool last = i + 1 == m_nodes.size();
        filter->Add(TFFilterNode(node.FieldName, opEqual, node.Value, dataSet->IsQuotedField(node.FieldName),
                                 last ? cnEnd : cnAnd));
    }
    return filter;
}

bool THledani::Execute()
{
    if (m_nodes.empty())
        return false;
    try {
        TSearchDataSet *dataSet = GetDataSet();
        if (!dataSet)
            return false;
        QStringList fields;
        QVariantList values;
        for (const THledaniNode &node : m_nodes) {
            fields << node.FieldName;
            values << node.Value;
        }
        // One field passes its bare value, several pass a list in the order of the joined names:
        // fields A and B give "A;B" with two values. Both options are negated for Locate, so a
        // search with neither set passes true twice.
        const QVariant keyValues = values.size() == 1 ? values.first() : QVariant(values);
        return dataSet->Locate(fields.join(u';'), keyValues, !m_caseSensitive, !m_wholeValues);
    } catch (...) {
        // A search that cannot run (a field the dataset lacks, a value of the wrong type) finds nothing.
        return false;
    }
}

// A first node without a field name also counts as empty, which LoadFromIni can produce when the
// name key is missing.
bool THledani::IsEmpty() const
{
    return m_nodes.empty() || m_nodes.front().FieldName.isEmpty();
}

// Compares content only, not identity or data source. Order matters: A=1, B=2 is not the same as
// B=2, A=1.
bool THledani::SameAs(const THledani &other) const
{
    if (m_nodes.size() != other.m_nodes.size() || m_caseSensitive != other.m_caseSensitive ||
        m_wholeValues != other.m_wholeValues)
        return false;
    for (size_t i = 0; i < m_nodes.size(); ++i) {
        if (m_nodes[i].FieldName != other.m_nodes[i].FieldName || m_nodes[i].Value != other.m_nodes[i].Value)
            return false;
    }
    return true;
}

bool THledani::IsQuoted(const QString &fieldName) const
{
    const TSearchDataSet *dataSet = GetDataSet();
    // Without a data set to ask, values are shown in apostrophes.
    return !dataSet || dataSet->IsQuotedField(fieldName);
}

QString THledani::GetHistoryString() const
{
    const bool several = m_nodes.size() >= 2;
    QString result;
    // The piece carries the opening text of the next node, so what is prepared after the last node
    // is never appended. Two nodes give "(A='x')and(B='y')", one node gives "A='x'" without
    // parentheses.
    QString piece = several ? QStringLiteral("(") : QString();
    for (const THledaniNode &node : m_nodes) {
        piece += node.FieldName.contains(u' ') ? u'[' + node.FieldName + u']' : node.FieldName;
        piece += u'=';
        piece += IsQuoted(node.FieldName) ? u'\'' + node.Value + u'\'' : node.Value;
        if (several)
            piece += u')';
        result += piece;
        piece = QStringLiteral("and(");
    }
    return result;
}

QString THledani::DisplayText() const
{
    const QString text = GetHistoryString();
    if (text.isEmpty())
        return QStringLiteral("<prázdný příkaz hledání>");
    QString marks;
    if (m_caseSensitive && m_wholeValues)
        marks = QStringLiteral("(U,W)");
    else if (m_wholeValues)
        marks = QStringLiteral("(W)");
    else if (m_caseSensitive)
        marks = QStringLiteral("(U)");
    return text + QStringLiteral("; ") + marks;
}

QString THledani::SectionName() const
{
    return ListSectionName(m_dataSource) + u'.' + m_identity;
}

void THledani::SaveToIni(TExIniFile &ini) const
{
    const QString section = SectionName();
    // Erasing first removes numbered keys left by a longer search under the same identity.
    ini.EraseSection(section);
    ini.WriteInteger(section, KeyCount, Count());
    for (int i = 0; i < Count(); ++i) {
        ini.WriteString(section, NameKey(i), m_nodes[size_t(i)].FieldName);
        ini.WriteString(section, ValueKey(i), m_nodes[size_t(i)].Value);
    }
    ini.WriteBool(section, KeyCaseSensitive, m_caseSensitive);
    ini.WriteBool(section, KeyWholeValues, m_wholeValues);
}

// The identity must be set beforehand, as it selects the section; LoadSearch does so. An absent
// section gives a count of 0 and so a search without nodes.
void THledani::LoadFromIni(const TExIniFile &ini)
{
    const QString section = SectionName();
    Clear();
    const int count = ini.ReadInteger(section, KeyCount, 0);
    SetOptions(ini.ReadBool(section, KeyCaseSensitive, false), ini.ReadBool(section, KeyWholeValues, false));
    for (int i = 0; i < count; ++i)
        m_nodes.push_back(
            {ini.ReadString(section, NameKey(i), QString()), ini.ReadString(section, ValueKey(i), QString())});
}

void THledani::EraseFromIni(TExIniFile &ini) const
{
    ini.EraseSection(SectionName());
}

TSearchDataSet *THledani::GetDataSet() const
{
    return m_dataSource ? m_dataSource->DataSet() : nullptr;
}

void THledani::SetOptions(bool caseSensitive, bool wholeValues)
{
    m_caseSensitive = caseSensitive;
    m_wholeValues = wholeValues;
}

// ---------------------------------------------------------------------------------------------
// THledaniHist

THledaniHist::THledaniHist(TSearchDataSource *dataSource, QString userIniFileName)
    : m_dataSource(dataSource)
    , m_iniFileName(std::move(userIniFileName))
{}

QString THledaniHist::SectionName() const
{
    return ListSectionName(m_dataSource);
}

void THledaniHist::Load()
{
    TExIniFile ini(m_iniFileName);
    const QString section = SectionName();
    m_identities.clear();
    const int count = ini.ReadInteger(section, KeyCount, 0);
    for (int i = 0; i < count; ++i) {
        // The list ends at the first missing or empty entry, even if the stored count is higher.
        const QString identity = ini.ReadString(section, QString::number(i), QString());
        if (identity.isEmpty())
            break;
        m_identities << identity;
    }
    SetMaxCount(ini, ini.ReadInteger(section, KeyMaxCount, m_maxCount));
    m_caseSensitive = ini.ReadBool(section, KeyCaseSensitive, false);
    m_wholeValues = ini.ReadBool(section, KeyWholeValues, false);
}

// The caller owns the result, which is null for an index outside the list.
std::unique_ptr<THledani> THledaniHist::LoadSearch(const TExIniFile &ini, int index) const
{
    if (index < 0 || index >= Count())
        return nullptr;
    auto search = std::make_unique<THledani>(m_dataSource);
    search->m_identity = m_identities.at(index);
    search->LoadFromIni(ini);
    return search;
}

std::unique_ptr<THledani> THledaniHist::GetSearch(int index) const
{
    const TExIniFile ini(m_iniFileName);
    return LoadSearch(ini, index);
}

// Changes the caller's search too: it may receive a numbered identity. Adding the same object
// again therefore stores it under a new section before the old equal one is removed.
void THledaniHist::Add(THledani &search)
{
    TExIniFile ini(m_iniFileName);
    // The command is stored first: one the settings file refuses (a line break in a value) leaves
    // neither a part of its section nor an entry in the list, and the equal command it would replace
    // stays.
    search.m_identity = FreeIdentity(search.m_identity, m_identities);
    try {
        search.SaveToIni(ini);
    } catch (...) {
        search.EraseFromIni(ini);
        throw;
    }
    // Each stored search is read back for the comparison. The new identity is not in the list yet,
    // so the search cannot match itself.
    for (int i = 0; i < Count(); ++i) {
        if (LoadSearch(ini, i)->SameAs(search)) {
            ini.EraseSection(SectionName() + u'.' + m_identities.at(i));
            m_identities.removeAt(i);
            break;
        }
    }
    m_caseSensitive = search.CaseSensitive();
    m_wholeValues = search.WholeValues();
    m_identities.prepend(search.Identity());
    Trim(ini);
    // Needed even after Trim, which writes the list only when it removed something.
    WriteList(ini);
}

void THledaniHist::SetMaxCount(int count)
{
    TExIniFile ini(m_iniFileName);
    SetMaxCount(ini, count);
}

void THledaniHist::SetMaxCount(TExIniFile &ini, int count)
{
    // Zero and negative limits are ignored. An unchanged one is what Load passes when the file
    // holds no maximum.
    if (count <= 0 || count == m_maxCount)
        return;
    m_maxCount = count;
    Trim(ini);
}

void THledaniHist::Trim(TExIniFile &ini)
{
    bool removed = false;
    // Add puts new identities in front, so the oldest go first: with a limit of 3 and 5 entries
    // the last two are dropped together with their sections.
    while (Count() > m_maxCount) {
        ini.EraseSection(SectionName() + u'.' + m_identities.takeLast());
        removed = true;
    }
    if (removed)
        WriteList(ini);
}

void THledaniHist::WriteList(TExIniFile &ini) const
{
    const QString section = SectionName();
    // Clears entries beyond the new count; the sections of the searches have names of their own
    // and are not touched.
    ini.EraseSection(section);
    ini.WriteInteger(section, KeyCount, Count());
    for (int i = 0; i < Count(); ++i)
        ini.WriteString(section, QString::number(i), m_identities.at(i));
    ini.WriteInteger(section, KeyMaxCount, m_maxCount);
    ini.WriteBool(section, KeyCaseSensitive, m_caseSensitive);
    ini.WriteBool(section, KeyWholeValues, m_wholeValues);
}
