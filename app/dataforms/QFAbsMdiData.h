#pragma once

#include "app/QFAbsMdi.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

class TDataSet;
class TDataSource;
class TFFieldsInfo;
class TField;
struct TDataPohled;

// The MDI window that works on datasets: the form's data sources (the first is the main one), the
// colours of its grids, the record choice between a window that needs a code (the requester) and the
// code-list window that offers it, the field-assist key, record templates kept as text files per user,
// and read-only locking of its edit controls.
class TfmAbsMdiData : public TfmAbsMdi
{
    Q_OBJECT
public:
    static constexpr int ChoiceConfirmed = 1;
    static constexpr int ChoiceCancelled = 0;

    explicit TfmAbsMdiData(QWidget *parent = nullptr);
    ~TfmAbsMdiData() override;

    // Data sources, in the order the form added them; each gets its fields information.
    void AddDataSource(TDataSource *dataSource);
    const QList<TDataSource *> &DataSources() const { return m_dataSources; }
    TDataSource *MainDataSource() const { return m_dataSources.value(0); }
    TDataSet *MainDataSet() const;
    TFFieldsInfo *FindFieldsInfo(const TDataSource *dataSource) const;

    void SetMarking(bool on) override;
    void SetSelColor(const QColor &color) override;
    void LoadFromIni(TExIniFile &ini) override;
    void UpdateState() override;
    void RefreshData() override;
    bool IsEditing() const override;
    // The details first, as the close question goes: a master cancelled before its detail would post it.
    // A silent abort of one cancel leaves that dataset as it is.
    void CancelEdits() override;
    virtual bool CanChangeMainTable() const { return m_lockedControls.isEmpty(); }
    // The grid colour of the form's design, the default of its own grid colour.
    virtual QColor DefaultGridColor() const { return QColor(Qt::black); }
    // True when a dataset of the form is in one of the states.
    bool IsDataSetInState(std::initializer_list<int> states) const;

    // Record choice.
    virtual void GetActiveFieldControl(QWidget *&control, TField *&field) const;
    virtual void RestoreFieldFocus(QWidget *control, TField *field);
    virtual bool GetLookupTarget(const TField &field, QString &formName, QString &keyFields) const;
    // The fields a choice for the field fills, one for each of the lookup's key fields (";" between
    // them): the field itself unless the form says more.
    virtual QString LookupTargetFields(const TField &field) const;
    virtual TfmAbsMdiData *OpenLookupSource();
    virtual void BeginChoice(TfmAbsMdiData *requester);
    virtual void LocateLookupValue(const QString &keyFields, const QVariant &value);
    virtual void EndChoice(int result);
    virtual void ApplyLookupSelection();
    virtual void AfterChoice(int result) { (void)result; }
    virtual void ConfirmChoice();
    virtual bool ExecFieldAssist();
    virtual bool OpenLookupForField();
    virtual void ResetChoice();
    // The form of the class from whichever module owns it, opened when Open and not open yet.
    virtual TForm *OpenAgendaForm(const QString &className, bool &wasOpen, bool &known, bool open);
    TfmAbsMdiData *Requester() const { return m_requester; }
    TfmAbsMdiData *ChosenForm() const { return m_chosenForm; }
    int ChoiceResult() const { return m_choiceResult; }
    // A requester waits for the record of its chosen form; a code-list form serves its requester.
    bool WaitsForChoice() const { return !m_chosenForm.isNull(); }
    bool ServesChoice() const { return !m_requester.isNull(); }

    // Templates.
    virtual QString GetVzorText() const { return {}; }
    virtual void ApplyVzorText(const QString &text) { (void)text; }
    virtual QString GetDefaultVzorName() const { return {}; }
    virtual void DeleteVzor(const QString &name);
    virtual void SaveVzor(const QString &name, const QString &text);
    const QStringList &VzorNames() const { return m_vzorNames; }
    QString VzorListFileName() const;
    QString VzorFileName(const QString &name) const;
    QString ReadVzorText(const QString &name) const;
    void ApplyVzor(const QString &name);
    // A name the user typed may become a template's file name only when it is one plain file name.
    static bool IsValidVzorName(const QString &name);

    // Locking.
    virtual void MakeReadOnly(QWidget *container);
    virtual void LockEditControls() {}
    virtual void UnlockEditControls();
    bool IsLocked() const { return !m_lockedControls.isEmpty(); }

    virtual QString GetReportGroupName() const { return {}; }
    // The window may change the flags a view's columns took from the field catalogue.
    virtual void OnLoadPohledMetaData(TDataPohled &part) { (void)part; }
    virtual void RefreshStatus() {}

    QWidget *FindEditControlOfField(const TField *field) const;
    bool FocusField(const TField *field);
    virtual TField *GetActiveField() const;
    virtual TDataSource *GetActiveDataSource() const;
    virtual TDataSet *GetActiveDataSet() const;

protected:
    void FormCreate() override;
    void OnShow() override;
    void OnHide() override;
    void OnActivate() override;
    void OnDestroy() override;
    virtual void InitDataControls();
    void LkpLabelClick(QWidget *label);
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Enter in a field control confirms a record choice in progress.
    bool event(QEvent *event) override;
    // The control of the form that has (or last had) the focus; while the form is hidden, the one it had
    // when it was hidden.
    QWidget *ActiveControl() const;
    // The keys of a data window: Ctrl+Tab and Ctrl+Up run the field assist (the key is kept when it did
    // nothing), Esc ends a choice this window serves or closes the window when CanCloseByEscape allows.
    // True when the key was one of them.
    bool HandleAssistAndEscapeKeys(int &key, Qt::KeyboardModifiers shift);
    // A lookup that the form answers itself: the list form chosen, whether to close it afterwards, and
    // what to locate in it.
    void SetLookupState(TfmAbsMdiData *chosen, bool closeAfterwards, const QString &keyFields, const QVariant &value);
    // Remembers a control that locking changed, with how to give its state back.
    struct LockedControl
    {
        QPointer<QWidget> control;
        bool wasTabStop = true;
    };
    QList<LockedControl> m_lockedControls;

private:
    void finishChoiceOnActivation();
    void readVzorNames();
    void writeVzorNames() const;

    QList<TDataSource *> m_dataSources;
    std::vector<std::unique_ptr<TFFieldsInfo>> m_fieldsInfos;
    QStringList m_vzorNames;

    // Hiding a window hands its focus on to the next control; the one the user left is kept here.
    QPointer<QWidget> m_hiddenActiveControl;
    QPointer<TfmAbsMdiData> m_requester;
    QPointer<TfmAbsMdiData> m_chosenForm;
    bool m_closeChosenForm = false;
    int m_choiceResult = ChoiceCancelled;
    QVariant m_lookupValue;
    QString m_keyFields;
    QString m_targetFields;
    TDataSet *m_requestingDataSet = nullptr;
};
