#pragma once

#include "app/QFAbs.h"

#include <QPointer>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QToolButton;
class TDataSource;
class TField;
class TFilterBoxEdit;
class TFormPohledy;
class TfmAbsDb;
class TfmPohledy;
struct TDataPohled;
struct TFormPohled;

// The dialog "Vlastnosti pohledu": which columns the grid shows, in what order and width, the sort,
// tab stops and duplicated fields, and the record filter with its history. It works on a copy of the
// view; "Použít" puts one kind of setting on the window at once, OK takes the copy into the view and
// Storno puts the window back as it was.
class TfmPohEditor : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmPohEditor(QWidget *parent = nullptr);
    ~TfmPohEditor() override;

    // False when a data set of the window holds unsaved changes (the user is asked to save them).
    bool Init(TfmAbsDb &form, TFormPohled &view, TDataSource *activeSource, TField *activeField, bool filterPage,
              TfmPohledy *manager);

    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;

    // Pages and controls.
    QWidget *paNazev;
    QComboBox *cbDataSources;
    QTabWidget *pcMain;
    QListWidget *cklbSloupce;
    QLineEdit *edSloupecWidth;
    QToolButton *bibSloupecUp;
    QToolButton *bibSloupecDown;
    QPushButton *btSetSloupceVse;
    QPushButton *btClearSloupceVse;
    QPushButton *btPouzitSloupce;
    QComboBox *cbHistory;
    QLineEdit *fedFilterUsrName;
    TFilterBoxEdit *PSCFltBox1;
    QCheckBox *fckCaseSensitive;
    QPushButton *btFilterUlozitDoHistorie;
    QPushButton *btFilterSmazat;
    QPushButton *btFilterNovy;
    QPushButton *btFilterPouzit;
    QListWidget *cklbTrideni;
    QRadioButton *rbRostouci;
    QRadioButton *rbKlesajici;
    QToolButton *bibTrideniUp;
    QToolButton *bibTrideniDown;
    QPushButton *btPouzitTrideni;
    QListWidget *cklbTabelatory;
    QPushButton *btPouzitTabelatory;
    QListWidget *cklbDuplikace;
    QPushButton *btPouzitDuplikace;
    QPushButton *ButtonOK;
    QPushButton *btStorno;

    TDataPohled *CurrentPart() const { return m_part; }
    const TFormPohled *WorkCopy() const { return m_copy.get(); }

    void SwitchPart(int index);
    void StoreControls();
    void ChooseHistory(const QString &text);
    void FilterPouzit();
    void FilterUlozit();
    void FilterSmazat();
    void FilterNovy();
    void PouzitSloupce();
    void PouzitTrideni();
    void PouzitTabelatory();
    void PouzitDuplikace();
    void Ok();
    void Storno();
    void MoveItem(QListWidget *list, int delta);
    void UpdateFilterButtons();

protected:
    void OnKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void OnCloseQuery(bool &canClose) override;

private:
    QWidget *buildSloupce();
    QWidget *buildFiltr();
    QWidget *buildTrideni();
    QWidget *buildFlagsPage(const QString &label, QListWidget *&list, QPushButton *&apply);
    void fillPages();
    void fillHistory();
    void updateArrows();
    void sortDirectionChanged();
    void widthEntered();
    QString historyKey() const;
    QString columnLabel(const QString &field) const;
    TDataSource *source() const;

    QPointer<TfmAbsDb> m_form;
    TFormPohledy *m_pohledy = nullptr;
    TFormPohled *m_view = nullptr;
    std::unique_ptr<TFormPohled> m_copy;
    TfmPohledy *m_manager = nullptr;
    TDataPohled *m_part = nullptr;
    QString m_autoName;
    bool m_initialised = false;
    bool m_closing = false;
};

// Runs the editor modally on a view of the window; true on OK.
bool EditPohledModal(TfmAbsDb &form, TFormPohled &view, TfmPohledy *manager, TDataSource *activeSource,
                     TField *activeField, bool filterPage);
