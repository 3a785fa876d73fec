#pragma once

#include "app/QFAbs.h"
#include "platform/db/TDataSet.h"

#include <memory>

class QCheckBox;
class QComboBox;
class QPushButton;
class TDataSource;
class TFDBFilterGrid;
class TFFilter;
class THledani;
class THledaniHist;
class TStatusBar;
class TfmAbsDb;

// The dialog "Hledání ve formuláři": conditions per field, each change moving the data source to the
// first matching record at once. OK keeps the record and remembers the search; Storno returns to the
// record where the search began.
class TfmHledani : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmHledani(QWidget *parent = nullptr);
    ~TfmHledani() override;

    bool Setup(THledani &search, TfmAbsDb &form, TDataSource &source);
    void FillHistory();
    void ShowOptions();
    void ChooseHistory(int index);
    void Ok();
    void Storno();

    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;

    QPushButton *btOK;
    QPushButton *btStorno;
    QCheckBox *ckCaseSensitive;
    QCheckBox *ckFullCompare;
    QComboBox *cbHistory;
    TFDBFilterGrid *FDBFilterGrid1;
    TStatusBar *StatusBar1;

protected:
    void OnActivate() override;
    void OnKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void OnCloseQuery(bool &canClose) override;

private:
    void searchWith(std::unique_ptr<TFFilter> filter);
    void searchAgain();
    void showRecord(const QString &format);

    THledani *m_search = nullptr;
    TDataSource *m_source = nullptr;
    std::unique_ptr<THledaniHist> m_history;
    TBookmark m_start;
    bool m_holdsStart = false;
    bool m_startedWithCondition = false;
    int m_suppress = 0;
};

// The find dialog over the window's active data source, starting with the active field and its text.
void ShowFindDialog(TfmAbsDb &form);
