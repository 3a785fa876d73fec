#include "lib/datasets/MarkedRows.h"

#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "platform/db/SqlQuoting.h"
#include "platform/sys/SysErrors.h"
#include "platform/ui/Hourglass.h"
#include "platform/ui/MessageService.h"

#include <algorithm>

namespace {

const QString kMarkedRowsUnit = QStringLiteral("FDBTable");

// Keeps a table's controls still for the length of a scope.
class ControlsDisabled
{
public:
    explicit ControlsDisabled(TDataSet &ds)
        : m_ds(ds)
    {
        m_ds.DisableControls();
    }
    ~ControlsDisabled() { m_ds.EnableControls(); }
    ControlsDisabled(const ControlsDisabled &) = delete;
    ControlsDisabled &operator=(const ControlsDisabled &) = delete;

private:
    TDataSet &m_ds;
};

bool isQuotedType(TFieldType type)
{
    switch (type) {
    case ftString:
    case ftDate:
    case ftTime:
    case ftDateTime:
        return true;
    default:
        return false;
    }
}

QString filterLiteral(const QString &text)
{
    return QLatin1Char('\'') + QString(text).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

} // namespace

TMarkedRows::TMarkedRows(TFTable &table)
    : m_table(table)
{}

TMarkedRows::~TMarkedRows() = default;

void TMarkedRows::listChanged()
{
    m_cachedBookmark.clear();
    m_cachedIndex = -1;
    m_cachedFound = false;
}

// The bookmarks compare in the table's current order; when the table was re-sorted or written since the
// list was last put in order, it is put in order again.
void TMarkedRows::followTableOrder()
{
    if (!m_table.Active() || m_sortedFor == m_table.OrderVersion())
        return;
    m_sortedFor = m_table.OrderVersion();
    std::stable_sort(m_list.begin(), m_list.end(),
                     [this](const TBookmark &a, const TBookmark &b) { return CompareBookmarks(a, b) < 0; });
    listChanged();
}

int TMarkedRows::CompareBookmarks(const TBookmark &a, const TBookmark &b) const
{
    if (!m_table.Active())
        return a < b ? -1 : (a == b ? 0 : 1);
    return m_table.CompareBookmarks(a, b);
}

bool TMarkedRows::Find(const TBookmark &bookmark, int &index)
{
    followTableOrder();
    if (bookmark == m_cachedBookmark && m_cachedIndex >= 0) {
        index = m_cachedIndex;
        return m_cachedFound;
    }
    int low = 0;
    int high = Count() - 1;
    bool found = false;
    while (high >= low) {
        const int middle = (low + high) / 2;
        const int c = CompareBookmarks(m_list[middle], bookmark);
        if (c < 0) {
            low = middle + 1;
        } else {
            high = middle - 1;
            if (c == 0) {
                low = middle;
                found = true;
            }
        }
    }
    index = low;
    m_cachedBookmark = bookmark;
    m_cachedIndex = low;
    m_cachedFound = found;
    return found;
}

bool TMarkedRows::IsCurrentMarked()
{
    const TBookmark current = m_table.GetBookmark();
    int index = 0;
    return !current.isEmpty() && Find(current, index);
}

void TMarkedRows::SetCurrentMarked(bool value)
{
    const TBookmark current = m_table.GetBookmark();
    if (current.isEmpty())
        return;
    int index = 0;
    if (Find(current, index) == value)
        return;
    if (value)
        m_list.insert(index, current);
    else
        m_list.removeAt(index);
    listChanged();
    repaint();
}

void TMarkedRows::ToggleCurrent()
{
    SetCurrentMarked(!IsCurrentMarked());
}

void TMarkedRows::Clear()
{
    if (m_list.isEmpty())
        return;
    m_list.clear();
    listChanged();
    m_bof = false;
    m_eof = true;
    repaint();
}

void TMarkedRows::repaint()
{
    m_table.DataEvent(deLayoutChange);
}

TBookmark TMarkedRows::GetBookmarkStr(int index)
{
    followTableOrder();
    return m_list.at(index);
}

// --- walking

bool TMarkedRows::moveTo(const TBookmark &bookmark)
{
    try {
        m_table.GotoBookmark(bookmark);
        return true;
    } catch (const Exception &) {
        return false; // the record is gone or out of the table's view: the mark stays
    }
}

bool TMarkedRows::First()
{
    followTableOrder();
    for (const TBookmark &bookmark : std::as_const(m_list)) {
        if (moveTo(bookmark)) {
            m_bof = true;
            m_eof = false;
            return true;
        }
    }
    return false;
}

bool TMarkedRows::Last()
{
    followTableOrder();
    for (int i = Count() - 1; i >= 0; --i) {
        if (moveTo(m_list[i])) {
            m_bof = false;
            m_eof = true;
            return true;
        }
    }
    return false;
}

bool TMarkedRows::Next()
{
    const bool found = moveFromCurrent(+1);
    m_bof = false;
    m_eof = !found;
    return found;
}

bool TMarkedRows::Prior()
{
    const bool found = moveFromCurrent(-1);
    m_bof = !found;
    m_eof = false;
    return found;
}

bool TMarkedRows::moveFromCurrent(int direction)
{
    if (!m_table.Active() || m_list.isEmpty())
        return false;
    const TBookmark current = m_table.GetBookmark();
    int index = 0;
    Find(current, index);
    const QList<TBookmark> list = m_list;
    for (int i = std::clamp(index, 0, int(list.size()) - 1); i >= 0 && i < list.size(); i += direction) {
        const int order = CompareBookmarks(list[i], current);
        if ((direction > 0 ? order > 0 : order < 0) && moveTo(list[i]))
            return true;
    }
    return false;
}

// --- the grid's mouse rules

void TMarkedRows::ClickMark(Qt::KeyboardModifiers shift)
{
    ControlsDisabled still(m_table);
    if (shift.testFlag(Qt::ControlModifier) || (Count() == 1 && IsCurrentMarked())) {
        ToggleCurrent();
        return;
    }
    Clear();
    SetCurrentMarked(true);
    m_bof = true;
    m_eof = false;
}

void TMarkedRows::MarkRange(const TBookmark &anchor, const TBookmark &target)
{
    ControlsDisabled still(m_table);
    followTableOrder();
    if (CompareBookmarks(anchor, target) == 0) {
        ToggleCurrent();
        return;
    }
    const bool forward = CompareBookmarks(anchor, target) < 0;
    const TBookmark low = forward ? anchor : target;
    const TBookmark high = forward ? target : anchor;
    m_table.GotoBookmark(anchor);
    const bool state = IsCurrentMarked();
    m_table.GotoBookmark(low);
    SetCurrentMarked(state);
    while (CompareBookmarks(m_table.GetBookmark(), high) < 0) {
        m_table.Next();
        if (m_table.Eof())
            break;
        SetCurrentMarked(state);
    }
    m_table.GotoBookmark(target);
}

void TMarkedRows::DeleteMarked()
{
    const bool confirm = m_table.ConfirmUsrDelete;
    m_table.ConfirmUsrDelete = false;
    try {
        if (!confirm ||
            ShowQuestionMsg(m_table.DisplayLabel, QStringLiteral("Smazat označené záznamy?"), MB_YESNO) == IDYES) {
            followTableOrder();
            for (int i = Count() - 1; i >= 0; --i) {
                m_table.GotoBookmark(m_list[i]);
                m_table.Delete();
                m_list.removeAt(i);
                listChanged();
            }
            m_bof = false;
            m_eof = true;
        }
    } catch (...) {
        m_table.ConfirmUsrDelete = confirm;
        throw;
    }
    m_table.ConfirmUsrDelete = confirm;
}

// --- conditions over the marked records

QString TMarkedRows::markedCondition(const QString &separator, const std::function<QString(const QString &)> &term)
{
    if (m_list.isEmpty() || !m_table.Active())
        return QString();
    m_table.UpdateIndexDefs();
    const TIndexDef *primary = m_table.IndexDefs().Primary();
    if (!primary)
        return QString();
    const QStringList keyFields = primary->FieldList();
    HourglassScope hourglass;
    ControlsDisabled still(m_table);
    QString result;
    // The walk leaves the table on the last marked record it visited.
    for (bool reached = First(); reached; reached = Next()) {
        if (!result.isEmpty())
            result += separator;
        QStringList terms;
        for (const QString &name : keyFields)
            terms << term(name);
        const QString joined = terms.join(QStringLiteral("and"));
        result += keyFields.size() == 1 ? joined : QLatin1Char('(') + joined + QLatin1Char(')');
    }
    return result;
}

QString TMarkedRows::GetMarkedFilterText()
{
    return markedCondition(QStringLiteral("or"), [this](const QString &name) {
        const TField *f = m_table.FieldByName(name);
        const QString value = isQuotedType(f->DataType()) ? filterLiteral(f->AsString()) : f->AsString();
        return QStringLiteral("(%1=%2)").arg(f->FieldName(), value);
    });
}

TMarkedSqlCondition TMarkedRows::GetMarkedSqlCondition(const QString &tableAlias)
{
    TMarkedSqlCondition condition;
    condition.Text = markedCondition(QStringLiteral("or\r\n"), [&](const QString &name) {
        const TField *f = m_table.FindField(name);
        Assert(f != nullptr, QStringLiteral("Udaj nenalezen"), kMarkedRowsUnit);
        const QString column =
            tableAlias.isEmpty() ? f->FieldName() : tableAlias + QLatin1Char('.') + QuoteIdentifier(f->FieldName());
        condition.Values << f->storedValue();
        return QStringLiteral("(%1=:Mark%2)").arg(column).arg(condition.Values.size());
    });
    return condition;
}
