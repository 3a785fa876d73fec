#include "data/PohledStore.h"

#include "data/DataModG.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/DatabaseInUse.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/FileNames.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TField.h"
#include "platform/db/TQuery.h"
#include "platform/db/TUnitOfWork.h"
#include "platform/sys/Cp1250Codec.h"
#include "platform/ui/MessageService.h"

#include <QFile>

#include <algorithm>
#include <tuple>
#include <vector>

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

// The text as a column of the field's size keeps it.
QString asStored(const TField &field, const QString &text)
{
    return field.Size() > 0 ? text.left(field.Size()) : text;
}

// The columns as their rows store them, in the order of the table's key.
auto storedColumns(const QList<TSloupec> &columns, const TField &fieldName)
{
    std::vector<std::tuple<int, QString, bool, int, bool, bool, int, int>> rows;
    rows.reserve(size_t(columns.size()));
    for (const TSloupec &s : columns)
        rows.emplace_back(s.ColumnIndex, asStored(fieldName, s.Field), s.Shown(), s.Width, s.Duplicate, s.Tabelator,
                          s.SortDir, s.SortIndex);
    std::sort(rows.begin(), rows.end());
    return rows;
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
        // Only the two users' rows are read; the form's name is compared here as the rows hold it.
        TQuery rows(t.Database());
        rows.SetSQL(
            QStringLiteral("SELECT PohledID, UID, Form, Pohled, System FROM %1 WHERE UID = :UID OR UID = :Admin "
                           "ORDER BY PohledID")
                .arg(GetSqlTableName(t)));
        rows.ParamByName(fUID) = m_userId;
        rows.ParamByName(QStringLiteral("Admin")) = AdminUid;
        rows.Open();
        for (; !rows.Eof(); rows.Next()) {
            const QString name = rows.Fields(3)->AsString();
            if (rows.Fields(2)->AsString() != section || name.trimmed().isEmpty())
                continue;
            list.append({name, rows.Fields(0)->AsInteger(), rows.Fields(1)->AsInteger(), rows.Fields(4)->AsBoolean()});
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
    if (!view.Name.isEmpty())
        return t.FindKey({view.PohledID});
    // The unnamed view is the first of the user's rows of the form without a name; the form's name is
    // compared here as the rows hold it, whatever the column's collation.
    TQuery rows(t.Database());
    rows.SetSQL(QStringLiteral("SELECT PohledID, Form, Pohled FROM %1 WHERE UID = :UID ORDER BY PohledID")
                    .arg(GetSqlTableName(t)));
    rows.ParamByName(fUID) = m_userId;
    rows.Open();
    for (; !rows.Eof(); rows.Next())
        if (rows.Fields(1)->AsString() == view.Section && rows.Fields(2)->AsString().isEmpty())
            return t.FindKey({rows.Fields(0)->AsInteger()});
    return false;
}

bool TPohledStore::holds(const TFormPohled &view) const
{
    TFTable &t = *m_dm.taPohledy;
    const TField &form = *t.FieldByName(fForm);
    const TField &name = *t.FieldByName(fPohled);
    if (field(t, fUID) != m_userId || form.AsString() != asStored(form, view.Section) ||
        name.AsString() != asStored(name, view.Name) || t.FieldByName(fSystem)->AsBoolean())
        return false;
    TFTable &data = *m_dm.taPohlData;
    const TField &dataName = *data.FieldByName(QStringLiteral("Data"));
    const TField &fieldName = *m_dm.taPohlSloupce->FieldByName(QStringLiteral("Field"));
    data.First();
    for (const TDataPohled &part : view.Parts) {
        if (data.Eof() || field(data, fDataID) != part.DataID ||
            dataName.AsString() != asStored(dataName, part.DataName))
            return false;
        TDataPohled stored;
        loadColumns(*m_dm.taPohlSloupce, stored);
        if (storedColumns(stored.Sloupce, fieldName) != storedColumns(part.Sloupce, fieldName))
            return false;
        data.Next();
    }
    return data.Eof();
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
        // A window closed as it was opened writes no rows.
        if (Locate(view) && holds(view)) {
            view.PohledID = field(*m_dm.taPohledy, fPohledID);
        } else {
            // The old rows go and the new ones come together, so that a failure or a killed process
            // leaves the view as it was.
            TUnitOfWork unit(*m_dm.taPohledy->Database());
            const int id = writeRows(view);
            if (id == 0)
                return 0;
            unit.Commit();
            view.PohledID = id;
        }
        for (const TDataPohled &part : view.Parts)
            WriteFilterFile(view, part);
        return view.PohledID;
    } catch (const std::exception &e) {
        ShowErrorMsg(caption(view), QStringLiteral("90003\nNastala chyba při ukládání pohledu.\nTFormPohled.Save: ") +
                                        detail(view, view.PohledID, e));
        return 0;
    }
}

int TPohledStore::writeRows(const TFormPohled &view)
{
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
            saveColumns(*m_dm.taPohlSloupce, id, part);
        } catch (const std::exception &e) {
            cancelQuietly(data);
            ShowErrorMsg(caption(view),
                         QStringLiteral("90003b\nNastala chyba při ukládání dat pohledu.\nTFormPohled.Save: ") +
                             detail(view, id, e));
            return 0;
        }
    }
    return id;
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
    const QByteArray bytes = ToCp1250(QStringLiteral("CS=%1\r\nFC=%2\r\nToggleOn=%3\r\n%4\r\n")
                                          .arg(content.CaseSensitive ? 1 : 0)
                                          .arg(content.NoPartialCompare ? 1 : 0)
                                          .arg(content.ToggleOn ? 1 : 0)
                                          .arg(content.Text));
    QFile file(fileName);
    if (file.size() == bytes.size() && file.open(QIODevice::ReadOnly) && file.readAll() == bytes)
        return true;
    file.close();
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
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
