#pragma once

#include "app/QFAbsPage.h"

#include <QList>
#include <QVariant>

#include <memory>

class TBoFirma;
class TDataSet;
class TFDBGrid;
class TFTable;
class TdmL;

// The base of the pages of the company settings dialog. The dialog drives a page through reload, save,
// cancel and is-modified, asks it for its first control and lets it answer a lookup; the page binds its
// data-aware controls to the field metadata and follows the user's right to change the settings.
// Unbound controls edit a working copy of the open company, taken when the page is made; their change
// handler (OnInputControlChange) keeps the copy equal to what they show.
class TfmFirmaAbsPage : public TfmAbsPage
{
    Q_OBJECT
public:
    // The entity and right that allow changes on the company's pages.
    static constexpr int FirmaSettingsEntity = 7010;

    explicit TfmFirmaAbsPage(QWidget *parent = nullptr);
    ~TfmFirmaAbsPage() override;

    // The copy of the open company the unbound controls edit; null while no company is open.
    TBoFirma *WorkingCopy() const { return m_workingCopy.get(); }
    bool IsLoading() const { return m_loading; }

    // Lookup flags of the fields, hints and read-only flags of the data-aware controls, and the grid
    // columns that the field metadata allow for the company's accounting type.
    virtual void BindFieldMetadata();
    // Widths of the page's grid columns, one key per column's field.
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    // Fills the controls from the data; their change handlers write nothing back meanwhile.
    void ReloadPage();
    virtual void LoadControls() {}
    virtual void StoreControls() {}
    virtual bool ValidatePage() { return true; }
    virtual bool SavePage() { return true; }
    virtual bool CancelPage() { return true; }
    virtual bool IsPageModified() const { return true; }
    // A lookup the page answers itself: the class of the list form, the key field and the value to
    // locate in it. The base declines.
    virtual bool BeginLookup(QString &formName, QString &keyField, QVariant &value);
    // The record chosen in the list form of the page's own lookup; the base declines.
    virtual bool ApplyLookup(TDataSet &chosen)
    {
        (void)chosen;
        return false;
    }
    // Enables the controls when the user may change the settings, else disables them (grids turn
    // read-only); containers stay enabled and are walked.
    void ApplyFormAccess() override;
    virtual int AccessEntityId() const { return FirmaSettingsEntity; }
    // The first control of the page that the focus may go to: no button, grid or tree.
    virtual QWidget *GetFirstControl() const;

    // The handler of every unbound input control.
    void OnInputControlChange();

Q_SIGNALS:
    // A lookup label was clicked: the dialog runs its field assist on the focused control.
    void lookupRequested();

public:
    // The ledger module of the open company and its company record (LFIRMA); null when not there.
    static TdmL *Ledger();
    static TFTable *CompanyRecord();

protected:
    // A table the page edits through data-aware controls; a single record is posted with the usual
    // confirmation, a list without it.
    struct TPageTable
    {
        TFTable *Table;
        bool List;
    };
    static bool IsEditing(const TDataSet *table);
    // Posts every table in edit or insert state in order; a failure is shown and the next table is still
    // tried. True when all of them are back in browse state.
    bool SaveTables(const QList<TPageTable> &tables);
    static bool CancelTables(const QList<TPageTable> &tables);
    // The working copy goes into the open company, which is saved, then the company record is posted.
    bool SaveWorkingCopy();
    bool IsWorkingCopyModified() const;
    // Shows the failure of a save with its message; a silent abort is not shown again.
    void ShowSaveError(const QString &message) const;

    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void EnableControls(QWidget *parent, bool allowed);
    // A field keeps its lookup mark only when its list form is "IDE" or one the program knows.
    void SetFieldLookupFlags();
    void FilterGridColumns(TFDBGrid &grid);
    QString GridSection(const QWidget &grid) const;

    std::unique_ptr<TBoFirma> m_workingCopy;
    bool m_loading = false;
};
