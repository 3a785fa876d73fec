#pragma once

#include "app/QFAbs.h"
#include "office/print/PageList.h"
#include "office/tskp/TskpType.h"

#include <QList>

#include <optional>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QSpinBox;

// "Tisk": how a stored tax form is printed: the printer, all, odd, even or chosen pages, copies, colour,
// the form printed empty, print or preview. The dialog only collects the choice; its answers are Tisk
// (mrYes), Náhled (mrOk) and Storno (mrCancel). Each form type keeps its own range in the user's settings.
class TfmPrintTskpDlg : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmPrintTskpDlg(const TTskp &tskp, QWidget *parent = nullptr);

    void Setup(int pages, bool previewAllowed, int copies, bool colorOffered, bool colorChecked, bool emptyOffered,
               bool emptyChecked);
    // None means all pages; else the pages to print (only pages the form has).
    std::optional<QList<int>> GetPageList() const;
    TPageRange Range() const;
    // The printer chosen; empty when the system has none.
    QString PrinterName() const;
    QString GetIniSection() const override;

    QComboBox *cbTiskarny = nullptr;
    QPushButton *btVlastnostiTiskarny = nullptr;
    QRadioButton *rbVse = nullptr;
    QRadioButton *rbLiche = nullptr;
    QRadioButton *rbSude = nullptr;
    QRadioButton *rbVybrane = nullptr;
    QLineEdit *edVybrane = nullptr;
    QSpinBox *fseKopii = nullptr;
    QCheckBox *fckPrintEmptyTskp = nullptr;
    QCheckBox *fckColorPrint = nullptr;
    QPushButton *btNahled = nullptr;
    QPushButton *btTisk = nullptr;
    QPushButton *btStorno = nullptr;

protected:
    void FormCreate() override;
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    void OnKeyDown(int &key, Qt::KeyboardModifiers shift) override;

private:
    void tiskClick();

    int m_tskpCode = 0;
    int m_pages = 0;
};
