#include "data/PohledStore.h"

#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/DatabaseInUse.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileNames.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/ui/MessageService.h"

#include <QFile>

#include <algorithm>

namespace {

const QString fPohledID = QStringLiteral("PohledID");
const QString fUID = QStringLiteral("UID");
const QString fForm = QStringLiteral("Form");
const QString fPohled = QStringLiteral("Pohled");
const QString fSystem = QStringLiteral("System");
const QString fDataID = QStringLiteral("DataID");

QString caption(const TFormPohled &view)
{
    return view.Caption.isEmpty() ? QStringLiteral("(Form=nil)") : view.Caption;
}

QString detail(const TFormPohled &view, int id, const std::exception &e)
{
    return QStringLiteral("Id=%1, Nazev=\"%2\"\n%3").arg(id).arg(view.Name, QString::fromUtf8(e.what()));
}

int field(TFTable &t, const QString &name)
{
    return t.FieldByName(name)->AsInteger();
}

void cancelQuietly(TFTable &t)
{
    try {
        t.Cancel();
    } catch (const std::exception &) {
    }
}

void loadColumns(TFTable &columns, TDataPohled &part)
{
    part.Sloupce.clear();
    for (columns.First(); !columns.Eof(); columns.Next()) {
        TSloupec s;
        s.Field = columns.FieldByName(QStringLiteral("Field"))->AsString();
        s.Visible = columns.FieldByName(QStringLiteral("Visible"))->AsBoolean();
        s.Allowed = s.Visible;
        s.Width = field(columns, QStringLiteral("Width"));
        s.ColumnIndex = field(columns, QStringLiteral("ColumnIndex"));
        s.Duplicate = columns.FieldByName(QStringLiteral("Duplicate"))->AsBoolean();
        s.Tabelator = columns.FieldByName(QStringLiteral("Tabelator"))->AsBoolean();
        s.SortDir = field(columns, QStringLiteral("SortDir"));
        s.SortIndex = field(columns, QStringLiteral("SortIndex"));
        part.Sloupce.append(s);
    }
}

void saveColumns(TFTable &columns, int id, const TDataPohled &part)
{
    for (const TSloupec &s : part.Sloupce) {
        columns.Append();
        try {
            columns.FieldByName(fPohledID)->SetAsInteger(id);
            columns.FieldByName(fDataID)->SetAsInteger(part.DataID);
            columns.FieldByName(QStringLiteral("Field"))->SetAsString(s.Field);
            columns.FieldByName(QStringLiteral("Visible"))->SetAsBoolean(s.Shown());
            columns.FieldByName(QStringLiteral("Width"))->SetAsInteger(s.Width);
            columns.FieldByName(QStringLiteral("ColumnIndex"))->SetAsInteger(s.ColumnIndex);
            columns.FieldByName(QStringLiteral("Duplicate"))->SetAsBoolean(s.Duplicate);
            columns.FieldByName(QStringLiteral("Tabelator"))->SetAsBoolean(s.Tabelator);
            columns.FieldByName(QStringLiteral("SortDir"))->SetAsInteger(s.SortDir);
            columns.FieldByName(QStringLiteral("SortIndex"))->SetAsInteger(s.SortIndex);
            columns.Post();
        } catch (...) {
            cancelQuietly(columns);
            throw;
        }
    }
}

} // namespace

TPohledStore::TPohledStore(TdmG &dm, int userId, QString filterDir)
    : NewId([&dm] { return dm.NextPohledID(); })
    , m_dm(dm)
    , m_userId(userId)
    , m_filterDir(std::move(filterDir))
{}

QList<TFormPohledInfo> TPohledStore::LoadList(const QString &section) const
{
    QList<TFormPohledInfo> list;
    TFTable &t = *m_dm.taPohledy;
    try {
        for (t.First(); !t.Eof(); t.Next()) {
            const int uid = field(t, fUID);
            const QString name = t.FieldByName(fPohled)->AsString();
            if (t.FieldByName(fForm)->AsString() != section || (uid != m_userId && uid != AdminUid) ||
                name.trimmed().isEmpty())
                continue;
            list.append({name, field(t, fPohledID), uid, t.FieldByName(fSystem)->AsBoolean()});
        }
    } catch (const std::exception &) {
        // An unreadable list leaves the form with the views read so far.
    }
    SortPohledInfos(list);
    return list;
}

const TFormPohledInfo *FindPohledInfo(const QList<TFormPohledInfo> &list, const QString &name)
{
    for (const TFormPohledInfo &i : list)
        if (QString::localeAwareCompare(i.Name.toLower(), name.toLower()) == 0)
            return &i;
    return nullptr;
}

void SortPohledInfos(QList<TFormPohledInfo> &list)
{
    std::stable_sort(list.begin(), list.end(), [](const TFormPohledInfo &a, const TFormPohledInfo &b) {
        if (a.System != b.System)
            return a.System;
        return ToCp1250(a.Name) < ToCp1250(b.Name);
    });
}

bool TPohledStore::IsOwn(const QList<TFormPohledInfo> &list, const QString &name, int userId)
{
    const TFormPohledInfo *info = FindPohledInfo(list, name);
    return info && info->UID == userId && !info->System;
}

bool TPohledStore::IsShared(const QList<TFormPohledInfo> &list, const QString &name)
{
    const TFormPohledInfo *info = FindPohledInfo(list, name);
    return info && info->UID == AdminUid;
}

bool TPohledStore::Locate(const TFormPohled &view) const
{
    TFTable &t = *m_dm.taPohledy;
    for (t.First(); !t.Eof(); t.Next()) {
        if (!view.Name.isEmpty()) {
            if (field(t, fPohledID) == view.PohledID)
                return true;
        } else if (field(t, fUID) == m_userId && t.FieldByName(fForm)->AsString() == view.Section &&
                   t.FieldByName(fPohled)->AsString().isEmpty()) {
            return true;
        }
    }
    return false;
}

bool TPohledStore::Load(TFormPohled &view) const
{
    try {
        if (!Locate(view))
            return false;
        TFTable &data = *m_dm.taPohlData;
        data.First();
        for (TDataPohled &part : view.Parts) {
            // A view saved before the form gained a data source gives the new parts no columns.
            if (data.Eof()) {
                part.Sloupce.clear();
            } else {
                loadColumns(*m_dm.taPohlSloupce, part);
                data.Next();
            }
            ReadFilterFile(view, part);
        }
        return true;
    } catch (const std::exception &e) {
        ShowErrorMsg(caption(view), QStringLiteral("90001\nNastala chyba při načítání pohledu.\nTFormPohled.Load: ") +
                                        detail(view, view.PohledID, e));
        return false;
    }
}

int TPohledStore::postHeader(const TFormPohled &view, int id)
{
    TFTable &t = *m_dm.taPohledy;
    for (;;) {
        try {
            t.Append();
            t.FieldByName(fPohledID)->SetAsInteger(id);
            t.FieldByName(fUID)->SetAsInteger(m_userId);
            t.FieldByName(fForm)->SetAsString(view.Section);
            t.FieldByName(fPohled)->SetAsString(view.Name);
            t.Post();
            return id;
        } catch (const std::exception &e) {
            cancelQuietly(t);
            const int answer = ShowErrorMsg(
                caption(view),
                QStringLiteral("90003a\nNastala chyba při ukládání hlavičky pohledu.\nTFormPohled.Save: ") +
                    detail(view, id, e) + QStringLiteral("\nZkusit znovu?"),
                MB_YESNO);
            if (answer != IDYES || !IsKeyViolation(e))
                return 0;
            ++id;
        }
    }
}

int TPohledStore::Save(TFormPohled &view)
{
    try {
        int id = 0;
        if (Locate(view)) {
            id = field(*m_dm.taPohledy, fPohledID);
            m_dm.taPohledy->Delete();
        } else {
            id = NewId();
        }
        id = postHeader(view, id);
        if (id == 0)
            return 0;
        view.PohledID = id;
        TFTable &data = *m_dm.taPohlData;
        data.First();
        while (!data.IsEmpty())
            data.Delete();
        for (const TDataPohled &part : view.Parts) {
            try {
                data.Append();
                data.FieldByName(fPohledID)->SetAsInteger(id);
                data.FieldByName(fDataID)->SetAsInteger(part.DataID);
                data.FieldByName(QStringLiteral("Data"))->SetAsString(part.DataName);
                data.Post();
                WriteFilterFile(view, part);
                saveColumns(*m_dm.taPohlSloupce, id, part);
            } catch (const std::exception &e) {
                cancelQuietly(data);
                ShowErrorMsg(caption(view),
                             QStringLiteral("90003b\nNastala chyba při ukládání dat pohledu.\nTFormPohled.Save: ") +
                                 detail(view, id, e));
                break;
            }
        }
        return id;
    } catch (const std::exception &e) {
        ShowErrorMsg(caption(view), QStringLiteral("90003\nNastala chyba při ukládání pohledu.\nTFormPohled.Save: ") +
                                        detail(view, view.PohledID, e));
        return 0;
    }
}

void TPohledStore::Delete(const TFormPohled &view)
{
    if (Locate(view))
        m_dm.taPohledy->Delete();
    for (const TDataPohled &part : view.Parts)
        DeleteFilterFile(view, part);
}

QString TPohledStore::FilterFileName(const TFormPohled &view, const TDataPohled &part) const
{
    return AddBackslash(m_filterDir) +
           EscapeFileNameChars(QStringLiteral("p%1@%2@%3.txt").arg(view.Section, view.Name, part.DataName));
}

bool TPohledStore::WriteFilterFile(const TFormPohled &view, const TDataPohled &part) const
{
    const QString name = FilterFileName(view, part);
    if (!WriteFilterFileContent(name, {part.CaseSensitive, part.NoPartialCompare, part.ToggleOn, part.FilterText})) {
        ShowErrorMsg(caption(view), QStringLiteral("Chyba při zápisu do souboru %1").arg(name));
        return false;
    }
    return true;
}

bool WriteFilterFileContent(const QString &fileName, const TFilterFileContent &content)
{
    const QString text = QStringLiteral("CS=%1\r\nFC=%2\r\nToggleOn=%3\r\n%4\r\n")
                             .arg(content.CaseSensitive ? 1 : 0)
                             .arg(content.NoPartialCompare ? 1 : 0)
                             .arg(content.ToggleOn ? 1 : 0)
                             .arg(content.Text);
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(ToCp1250(text)) >= 0;
}

void TPohledStore::ReadFilterFile(const TFormPohled &view, TDataPohled &part) const
{
    TFilterFileContent content;
    ReadFilterFileContent(FilterFileName(view, part), content);
    part.CaseSensitive = content.CaseSensitive;
    part.NoPartialCompare = content.NoPartialCompare;
    part.ToggleOn = content.ToggleOn;
    part.FilterText = content.Text;
}

void TPohledStore::DeleteFilterFile(const TFormPohled &view, const TDataPohled &part) const
{
    const QString name = FilterFileName(view, part);
    if (!QFile::remove(name))
        ShowErrorMsg(caption(view), QStringLiteral("Chyba při mazání souboru %1").arg(name));
}

bool ReadFilterFileContent(const QString &fileName, TFilterFileContent &content)
{
    content = {};
    QFile file(fileName);
    if (!file.exists())
        return true;
    if (!file.open(QIODevice::ReadOnly))
        return false;
    QString all = FromCp1250(file.readAll());
    all.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    QStringList lines = all.split(u'\n');
    if (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    bool hasToggle = false;
    for (const QString &line : lines) {
        const qsizetype eq = line.indexOf(u'=');
        const QString key = line.left(eq);
        const bool on = line.mid(eq + 1) == u"1";
        if (eq < 0)
            continue;
        if (key == u"CS")
            content.CaseSensitive = on;
        else if (key == u"FC")
            content.NoPartialCompare = on;
        else if (key == u"ToggleOn") {
            content.ToggleOn = on;
            hasToggle = true;
        }
    }
    if (!hasToggle)
        content.ToggleOn = true;
    const int start = hasToggle ? 3 : 2;
    if (lines.size() == start)
        return false;
    if (lines.size() > start)
        content.Text = lines.mid(start).join(QStringLiteral("\r\n"));
    return true;
}
