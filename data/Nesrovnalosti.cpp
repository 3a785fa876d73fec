#include "data/Nesrovnalosti.h"

#include "data/UnattendedWarnings.h"
#include "lib/util/FSysUtils.h"

#include <utility>

TSlot<TNesrovnalostiAnswer(TNesrovnalostiModel &)> TNesrovnalostiServices::Window("TNesrovnalostiServices::Window");
TSlot<void(TField &)> TNesrovnalostiServices::FocusField("TNesrovnalostiServices::FocusField");
TSlot<bool(TForm &, TField *)> TNesrovnalostiServices::FocusOnDataForm("TNesrovnalostiServices::FocusOnDataForm");

TNesrovnalostiModel::TNesrovnalostiModel(const QString &caption, const TCheckList &errors, const TCheckList &warnings)
    : m_caption(QStringLiteral("Nesrovnalosti - ") + caption)
    , m_entries(errors + warnings)
    , m_errorCount(int(errors.size()))
{}

int TNesrovnalostiModel::rowCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_entries.size());
}

QVariant TNesrovnalostiModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() >= m_entries.size())
        return QVariant();
    if (role == Qt::DisplayRole)
        return m_entries.at(index.row()).Text;
    if (role == IsWarningRole)
        return IsWarning(index.row());
    return QVariant();
}

namespace {

thread_local TUnattendedChecks *unattendedChecks = nullptr;
thread_local bool unattendedWarningsRefuse = false;

} // namespace

TUnattendedChecks::TUnattendedChecks()
    : m_outer(std::exchange(unattendedChecks, this))
{}

TUnattendedChecks::~TUnattendedChecks()
{
    unattendedChecks = m_outer;
}

QStringList TUnattendedChecks::Take()
{
    return std::exchange(m_errors, {});
}

void TUnattendedChecks::Note(const QString &notice)
{
    if (!m_notes.contains(notice))
        m_notes << notice;
}

QStringList TUnattendedChecks::TakeNotes()
{
    return std::exchange(m_notes, {});
}

void ShowNotice(const QString &caption, const QString &text)
{
    if (unattendedChecks)
        unattendedChecks->Note(text);
    else
        ShowInfoMsg(caption, text);
}

TRefuseUnattendedWarnings::TRefuseUnattendedWarnings()
    : m_outer(std::exchange(unattendedWarningsRefuse, true))
{}

TRefuseUnattendedWarnings::~TRefuseUnattendedWarnings()
{
    unattendedWarningsRefuse = m_outer;
}

bool TRefuseUnattendedWarnings::Active()
{
    return unattendedWarningsRefuse;
}

TUnattendedChecks *TUnattendedChecks::Current()
{
    return unattendedChecks;
}

void TUnattendedChecks::Keep(const TCheckList &errors)
{
    for (const TCheckEntry &entry : errors)
        if (!m_errors.contains(entry.Text))
            m_errors << entry.Text;
}

namespace {

// Shows the window; the chosen line's row, or -1 when it was not closed with OK on a line.
int showWindow(TNesrovnalostiModel &model)
{
    const TNesrovnalostiAnswer answer = TNesrovnalostiServices::Window(model);
    return answer.Ok && answer.Index >= 0 && answer.Index < model.rowCount() ? answer.Index : -1;
}

void focusField(TField *field)
{
    if (field)
        TNesrovnalostiServices::FocusField(*field);
}

// Steps shared by both forms: whether the save stops, and the chosen row.
bool show(const QString &caption, const TCheckList &errors, const TCheckList &warnings,
          const std::function<void(const TCheckEntry &)> &focus)
{
    if (errors.isEmpty() && warnings.isEmpty())
        return false;
    if (unattendedChecks) {
        unattendedChecks->Keep(errors);
        if (!unattendedWarningsRefuse)
            return !errors.isEmpty();
        unattendedChecks->Keep(warnings);
        return true;
    }
    TNesrovnalostiModel model(caption, errors, warnings);
    const int row = showWindow(model);
    if (row >= 0)
        focus(model.Entry(row));
    return !errors.isEmpty() || (row >= 0 && model.IsWarning(row));
}

} // namespace

bool ShowNesrovnalosti(const QString &caption, const TCheckList &errors, const TCheckList &warnings)
{
    return show(caption, errors, warnings, [](const TCheckEntry &entry) { focusField(entry.Field); });
}

bool ShowNesrovnalostiForm(TForm &form, const QString &caption, const TCheckList &errors, const TCheckList &warnings)
{
    return show(caption, errors, warnings, [&form](const TCheckEntry &entry) {
        if (!TNesrovnalostiServices::FocusOnDataForm(form, entry.Field))
            focusField(entry.Field);
    });
}

bool ShowAgendaNesrovnalosti(TForm *form, const QString &caption, const TCheckList &errors,
                             const TCheckList &warnings)
{
    if (form)
        return ShowNesrovnalostiForm(*form, caption, errors, warnings);
    return unattendedChecks && ShowNesrovnalosti(caption, errors, warnings);
}

void ShowNesrovnalostiList(const QString &caption, const TCheckList &list)
{
    if (unattendedChecks) {
        unattendedChecks->Keep(list);
        return;
    }
    TNesrovnalostiModel model(caption, list, {});
    showWindow(model);
}
