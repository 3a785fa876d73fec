#include "data/QGParametry.h"

#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"

#include <QFileInfo>

#include <exception>

namespace {
const QString valueKey = QStringLiteral("Val");
const QString countKey = QStringLiteral("Cnt");
} // namespace

QString TQParametr::GetIniFileName() const
{
    return CurrentUser().GetIniFileName();
}

QString TQParametr::GetDefaultText() const
{
    const QVariant value = GetDefault();
    return value.isValid() && !value.isNull() ? value.toString() : QString();
}

void TQParametr::LoadFromIni(TExIniFile &ini)
{
    SetValue(ini.ReadString(GetSection(), valueKey, GetDefaultText()));
}

void TQParametr::SaveToIni(TExIniFile &ini)
{
    ini.EraseSection(GetSection());
    ini.WriteString(GetSection(), valueKey, GetValue().toString());
}

void TQParametr::Save()
{
    TExIniFile ini(GetIniFileName());
    SaveToIni(ini);
    ini.UpdateFile();
}

void TQParametr::Load()
{
    TExIniFile ini(GetIniFileName());
    LoadFromIni(ini);
}

bool TQParametr::SafeApply()
{
    try {
        return Apply();
    } catch (const EAbort &) {
        throw;
    } catch (const Exception &e) {
        ShowErrorMsg(QString(), GetName() + QStringLiteral(".Apply: ") + e.Message());
    } catch (const std::exception &e) {
        ShowErrorMsg(QString(), GetName() + QStringLiteral(".Apply: ") + QString::fromLocal8Bit(e.what()));
    }
    return false;
}

void TQParametrHist::SetValue(const QVariant &value)
{
    TQParametr::SetValue(value);
    AddToHistory(value);
}

bool TQParametrHist::AddToHistory(const QVariant &value)
{
    const QString text = value.toString();
    if (text.isEmpty())
        return true;
    const Qt::CaseSensitivity cs = m_caseSensitive ? Qt::CaseSensitive : Qt::CaseInsensitive;
    for (int i = 0; i < m_history.size(); ++i) {
        if (m_history[i].compare(text, cs) == 0) {
            m_history.move(i, 0);
            return false;
        }
    }
    m_history.prepend(text);
    if (m_maxCount >= 0 && m_history.size() > m_maxCount)
        m_history.removeLast();
    return true;
}

void TQParametrHist::RemoveFromHistory(const QVariant &value)
{
    const QString text = value.toString();
    m_history.removeOne(text);
    if (GetValue().toString() == text)
        TQParametr::SetValue(QString());
}

void TQParametrHist::AddStrings(const QStringList &lines)
{
    for (const QString &line : lines)
        SetValue(line);
}

bool TQParametrHist::Keeps(const QString &entry) const
{
    return !entry.isEmpty() && (!m_onlyExistingDirs || QFileInfo(entry).isDir()) &&
           (!m_onlyExistingFiles || QFileInfo(entry).isFile());
}

void TQParametrHist::LoadFromIni(TExIniFile &ini)
{
    TQParametr::LoadFromIni(ini);
    const int count = Limited(ini.ReadInteger(GetSection(), countKey, 0));
    m_history.clear();
    for (int i = 0; i < count; ++i) {
        const QString entry = ini.ReadString(GetSection(), QString::number(i), QString());
        if (Keeps(entry))
            m_history.append(entry);
    }
}

void TQParametrHist::SaveToIni(TExIniFile &ini)
{
    TQParametr::SaveToIni(ini);
    const int count = Limited(int(m_history.size()));
    ini.WriteInteger(GetSection(), countKey, count);
    for (int i = 0; i < count; ++i)
        ini.WriteString(GetSection(), QString::number(i), m_history[i]);
}

TStringListIni::TStringListIni(const QString &section, const QString &iniFileName)
    : m_section(section)
    , m_iniFileName(iniFileName.isEmpty() ? CurrentUser().GetIniFileName() : iniFileName)
{
    Load();
}

TStringListIni::~TStringListIni()
{
    try {
        Save();
    } catch (...) {
        // a settings file that cannot be written loses only remembered lines
    }
}

void TStringListIni::Load()
{
    TExIniFile ini(m_iniFileName);
    LoadFromIni(ini);
}

void TStringListIni::Save()
{
    TExIniFile ini(m_iniFileName);
    SaveToIni(ini);
    ini.UpdateFile();
}

void TStringListIni::LoadFromIni(TExIniFile &ini)
{
    const int count = ini.ReadInteger(m_section, countKey, 0);
    for (int i = 0; i < count; ++i)
        Lines.append(ini.ReadString(m_section, QString::number(i), QString()));
}

void TStringListIni::SaveToIni(TExIniFile &ini)
{
    ini.EraseSection(m_section);
    ini.WriteInteger(m_section, countKey, int(Lines.size()));
    for (int i = 0; i < Lines.size(); ++i)
        ini.WriteString(m_section, QString::number(i), Lines[i]);
}
