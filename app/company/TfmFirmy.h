#pragma once

#include "app/QFAbsSpravce.h"

class QCheckBox;
class QLineEdit;

// The companies manager: the companies of this station (its own and the shared ones connected to it),
// the open one marked; it makes one the open company, creates one with the new-company wizard and
// deletes one. One at most exists at a time.
class TfmFirmy : public TfmAbsSpravce
{
    Q_OBJECT
public:
    explicit TfmFirmy(QWidget *parent = nullptr);
    ~TfmFirmy() override;

    // The manager while one exists, else nullptr.
    static TfmFirmy *Instance();

    void NewItem() override;
    void DeleteItem() override;
    void UseItem() override;
    void UpdateButtons() override;
    void RefreshList() override;
    void InitList() override;
    void RefreshData() override;
    void OnFirmaChanged() override;
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;

    // Selects the first row from the selected one on (then from the top) whose designation contains
    // the search text, letter case ignored; with next the search starts one row further.
    void Search(bool next);
    void SelectOpenFirma();

    QLineEdit *edVyhledat = nullptr;
    QPushButton *btTabulka = nullptr;
    QCheckBox *cbAutOtevritSpravuPopl = nullptr;

protected:
    void OnDestroy() override;
    void OnKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void SetSubjectTexts();
    void FillList();
    // The main window's refusal while a data window holds an unsaved record; true to go on.
    bool CheckNoUnsavedRecords(const QString &title) const;
    void DeleteFirma(int id, const QString &oznaceni, bool open);
    void OpenClientsForm();
};
