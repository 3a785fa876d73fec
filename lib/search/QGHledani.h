#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class TExIniFile;
class TFFilter;
class TSearchDataSet;
class TSearchDataSource;

// One condition of a search command: field = value.
struct THledaniNode
{
    QString FieldName;
    QString Value;
};

// A search command over the dataset of one data source: conditions field = value that all must match,
// with two options. Its identity names the command's section in the user's settings file.
class THledani
{
public:
    explicit THledani(TSearchDataSource *dataSource);

    int Count() const { return int(m_nodes.size()); }
    const THledaniNode &Node(int index) const { return m_nodes.at(size_t(index)); }
    QString Identity() const { return m_identity; }

    void Clear();
    void Reset(); // both options off, no conditions
    void SetSingle(const QString &fieldName, const QString &value);
    // The value of the first condition on exactly this field; nothing when there is none.
    void SetValue(const QString &fieldName, const QString &value);
    void AssignSearch(const THledani &other);
    // The filter's options and one condition per node; operators and connectives are dropped.
    void AssignFilter(const TFFilter &filter);
    // The conditions joined by "and", with the dataset's filter options; null without a dataset.
    std::unique_ptr<TFFilter> ToFilter() const;

    // Positions the dataset on the first record matching every condition; false when none does or
    // the search cannot run.
    bool Execute();

    bool IsEmpty() const;
    bool SameAs(const THledani &other) const;
    QString GetHistoryString() const;
    QString DisplayText() const;

    // The command's own section.
    QString SectionName() const;
    void SaveToIni(TExIniFile &ini) const;
    void LoadFromIni(const TExIniFile &ini);
    void EraseFromIni(TExIniFile &ini) const;

    TSearchDataSource *GetDataSource() const { return m_dataSource; }
    TSearchDataSet *GetDataSet() const;
    bool CaseSensitive() const { return m_caseSensitive; }
    bool WholeValues() const { return m_wholeValues; }
    void SetOptions(bool caseSensitive, bool wholeValues);

private:
    friend class THledaniHist;

    bool IsQuoted(const QString &fieldName) const;

    TSearchDataSource *m_dataSource;
    std::vector<THledaniNode> m_nodes;
    QString m_identity;
    bool m_caseSensitive = false;
    bool m_wholeValues = false;
};

// The remembered search commands of one data source in the user's settings file, newest first.
class THledaniHist
{
public:
    THledaniHist(TSearchDataSource *dataSource, QString userIniFileName);

    void Load();
    int Count() const { return int(m_identities.size()); }
    QStringList Identities() const { return m_identities; }
    // The remembered command at Index, loaded from its section; null when there is none.
    std::unique_ptr<THledani> GetSearch(int index) const;
    // Remembers the command on top; an equal remembered command gives way to it. A command whose
    // identity another remembered command already has is given a free one first.
    void Add(THledani &search);

    int MaxCount() const { return m_maxCount; }
    void SetMaxCount(int count);
    // The options of the newest command.
    bool CaseSensitive() const { return m_caseSensitive; }
    bool WholeValues() const { return m_wholeValues; }

    TSearchDataSource *DataSource() const { return m_dataSource; }
    QString SectionName() const;

private:
    std::unique_ptr<THledani> LoadSearch(const TExIniFile &ini, int index) const;
    void SetMaxCount(TExIniFile &ini, int count);
    void Trim(TExIniFile &ini);
    void WriteList(TExIniFile &ini) const;

    TSearchDataSource *m_dataSource;
    QString m_iniFileName;
    QStringList m_identities;
    int m_maxCount = 3;
    bool m_caseSensitive = false;
    bool m_wholeValues = false;
};
