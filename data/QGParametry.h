#pragma once

#include <QString>
#include <QStringList>
#include <QVariant>

#include <algorithm>

class TExIniFile;

// A value a dialog remembers between runs, in the section "Params." + the parameter's name of the
// current user's settings file. Each concrete parameter names itself and may choose another file, its
// default and how the value is put into effect.
class TQParametr
{
public:
    TQParametr() = default;
    virtual ~TQParametr() = default;
    TQParametr(const TQParametr &) = delete;
    TQParametr &operator=(const TQParametr &) = delete;

    virtual void SetValue(const QVariant &value) { m_value = value; }
    virtual QString GetName() const = 0;
    virtual QString GetIniFileName() const;
    virtual QString GetSection() const { return QStringLiteral("Params.") + GetName(); }
    // Puts the value into effect; the base has nothing to do.
    virtual bool Apply() { return false; }
    virtual QVariant GetDefault() const { return QVariant(); }
    // Empty when the default is unassigned or null.
    virtual QString GetDefaultText() const;
    virtual void LoadFromIni(TExIniFile &ini);
    virtual void SaveToIni(TExIniFile &ini);

    void Save();
    void Load();
    // Apply, with an error shown to the user and answered false.
    bool SafeApply();
    // The value once set or loaded, else the default.
    QVariant GetValue() const { return m_value.isValid() ? m_value : GetDefault(); }

private:
    QVariant m_value;
};

// A parameter with a most-recent-first history of its values.
class TQParametrHist : public TQParametr
{
public:
    void SetValue(const QVariant &value) override;
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    // A negative count keeps every entry.
    virtual void SetMaxCount(int count) { m_maxCount = count; }
    // Moves an entry that is there to the top (false) or adds a new one (true); an empty text changes
    // nothing.
    virtual bool AddToHistory(const QVariant &value);

    void RemoveFromHistory(const QVariant &value);
    // Sets each line as the value in turn, so the last one ends on top.
    void AddStrings(const QStringList &lines);
    void SetOnlyExistingDirs(bool value) { m_onlyExistingDirs = value; }
    void SetOnlyExistingFiles(bool value) { m_onlyExistingFiles = value; }
    void SetCaseSensitive(bool value) { m_caseSensitive = value; }
    const QStringList &History() const { return m_history; }
    int MaxCount() const { return m_maxCount; }

private:
    int Limited(int count) const { return m_maxCount < 0 ? count : std::min(count, m_maxCount); }
    bool Keeps(const QString &entry) const;

    QStringList m_history;
    int m_maxCount = 15;
    bool m_caseSensitive = false;
    bool m_onlyExistingDirs = false;
    bool m_onlyExistingFiles = false;
};

// Lines kept in their own section ("Cnt" and the keys 0, 1, …) of a settings file: loaded when the
// object is created and saved when it goes away.
class TStringListIni
{
public:
    // No file name: the current user's settings file.
    explicit TStringListIni(const QString &section, const QString &iniFileName = QString());
    ~TStringListIni();
    TStringListIni(const TStringListIni &) = delete;
    TStringListIni &operator=(const TStringListIni &) = delete;

    QStringList Lines;

    QString GetIniFileName() const { return m_iniFileName; }
    const QString &IniSection() const { return m_section; }
    void Load();
    void Save();
    void LoadFromIni(TExIniFile &ini);
    void SaveToIni(TExIniFile &ini);

private:
    QString m_section;
    QString m_iniFileName;
};
