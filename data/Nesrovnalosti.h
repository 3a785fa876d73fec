#pragma once

#include "data/CheckLists.h"
#include "platform/sys/Registry.h"

#include <QAbstractListModel>
#include <QStringList>

#include <functional>

class TForm;

// What the discrepancy window shows: the errors first, each marked as an error, then the warnings.
class TNesrovnalostiModel : public QAbstractListModel
{
public:
    enum Roles
    {
        IsWarningRole = Qt::UserRole + 1
    };

    TNesrovnalostiModel(const QString &caption, const TCheckList &errors, const TCheckList &warnings);

    QString Caption() const { return m_caption; }        // "Nesrovnalosti - " and the caller's caption
    bool CanIgnore() const { return m_errorCount == 0; } // "&Ignorovat" only without errors
    bool IsWarning(int row) const { return row >= m_errorCount; }
    const TCheckEntry &Entry(int row) const { return m_entries.at(row); }

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;

private:
    QString m_caption;
    TCheckList m_entries;
    int m_errorCount;
};

// The window's answer: closed with OK on a line (its row in the model), or not.
struct TNesrovnalostiAnswer
{
    bool Ok = false;
    int Index = -1;
};

// Filled by the form framework when the program registers its parts.
struct TNesrovnalostiServices
{
    // Shows the discrepancy window over the model.
    static TSlot<TNesrovnalostiAnswer(TNesrovnalostiModel &)> Window;
    // Focuses the control bound to a field.
    static TSlot<void(TField &)> FocusField;
    // On a data form: focuses the field's edit control, else its grid column, else the form's default
    // control (Field may be null), and brings the form to the front; false when Form is no data form.
    static TSlot<bool(TForm &, TField *)> FocusOnDataForm;
};

// While it lives, the record checks on this thread show no window, for a run nobody watches (an import):
// their errors are kept for the run to report, and warnings let the save go on as "Ignorovat" does. A
// notice a save would show (a new analytic account) is kept too, for the run to show once at its end.
class TUnattendedChecks
{
public:
    TUnattendedChecks();
    ~TUnattendedChecks();
    TUnattendedChecks(const TUnattendedChecks &) = delete;
    TUnattendedChecks &operator=(const TUnattendedChecks &) = delete;

    // The innermost scope on this thread; null while the checks may show their window.
    static TUnattendedChecks *Current();
    void Keep(const TCheckList &errors);
    // The error texts kept since the last call, each once, in the order found.
    QStringList Take();
    // Keeps a notice a save would have shown in a box.
    void Note(const QString &notice);
    // The notices kept since the last call, each once, in the order given.
    QStringList TakeNotes();

private:
    TUnattendedChecks *m_outer;
    QStringList m_errors;
    QStringList m_notes;
};

// Shows an information box, or keeps its text as a notice of the run nobody watches.
void ShowNotice(const QString &caption, const QString &text);

// True when the save must stop: there are errors, or the user picked a warning to correct it.
bool ShowNesrovnalosti(const QString &caption, const TCheckList &errors, const TCheckList &warnings);
bool ShowNesrovnalostiForm(TForm &form, const QString &caption, const TCheckList &errors, const TCheckList &warnings);
// A document's save checks: on its agenda's form when one is open (Form may be null); with no form they
// stop the save only in a run nobody watches, whose report lists their errors, and let it pass otherwise.
bool ShowAgendaNesrovnalosti(TForm *form, const QString &caption, const TCheckList &errors,
                             const TCheckList &warnings);
void ShowNesrovnalostiList(const QString &caption, const TCheckList &list);
