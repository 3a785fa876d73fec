#pragma once

#include "app/QFAbs.h"

#include <QStringList>

#include <array>
#include <vector>

class QCheckBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPrinter;
class QPushButton;
class QStackedWidget;
class QTableWidget;
class TFEdit;

// The margins of a price recount: the base one and those of the dealer prices D1 to D4, and on OK whether
// they apply to all records and whether they are added to the cards' margins rather than replacing them.
struct TMarzeVolby
{
    double Marze = 0;
    std::array<double, 4> MarzeD{};
    bool VsechnyZaznamy = false;
    bool Aktualizovat = false;
};

// One small modal dialog for short questions of the stock and invoicing windows: a choice from a list of
// pairs, a list of figures, the margins of a price recount, a text to enter or to read, and a list of
// lines to tick. Each question below makes the dialog, shows one of its panels, runs it and frees it.
class TfmSelect : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmSelect(QWidget *parent = nullptr);
    ~TfmSelect() override;

    // Sends the memo's lines to the printer as plain text.
    void Print(QPrinter &printer);

    QStackedWidget *paPanels = nullptr;
    QWidget *paGrid = nullptr;
    QTableWidget *StringGrid1 = nullptr;
    QWidget *paEdit = nullptr;
    QCheckBox *fChkAll = nullptr;
    QCheckBox *fckAktualizuj = nullptr;
    TFEdit *feMarze = nullptr;
    std::array<TFEdit *, 4> feMarzeD{};
    QWidget *paSQL = nullptr;
    QPlainTextEdit *mmText = nullptr;
    QWidget *paCheckSelect = nullptr;
    QListWidget *lbCheck = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *btnTisk = nullptr;

private:
    friend int SelectJednotka(const QString &, const QStringList &, int &);
    friend int SelectPair(const QString &, const QString &, const QString &, const QStringList &, int &);
    friend int ShowVlastnosti(const QString &, const QStringList &, int &);
    friend int AskMarze(const QString &, TMarzeVolby &);
    friend int AskText(const QString &, QString &);
    friend int ShowTextExecute(const QString &, const QString &);
    friend int ShowTextPrint(const QString &, const QString &);
    friend int ShowTextIgnore(const QString &, const QString &);
    friend int SelectCheckedItems(const QString &, const QStringList &, std::vector<bool> &);

    void ShowPanel(QWidget *panel);
    void FillPairs(const QString &first, const QString &second, const QStringList &pairs, bool boldFirstRow);
    void SetButtons(const QString &ok, TModalResult okResult, const QString &cancel, bool print);
    void CenterButtons(bool on);
    void PrintToDefaultPrinter();

    void OnKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void OnShow() override;
    bool IsStartUpForm() const override { return false; }

    TModalResult m_escapeResult = mrCancel;
    QWidget *m_firstFocus = nullptr;
    class QHBoxLayout *m_buttonRow = nullptr;
};

// Each answers the dialog's modal result: mrOk, mrCancel, or mrIgnore where named.
// Pairs: name, value, name, value …; on OK index is the chosen pair, otherwise -1.
int SelectJednotka(const QString &caption, const QStringList &pairs, int &index);
// The same with the two columns' headers given.
int SelectPair(const QString &caption, const QString &first, const QString &second, const QStringList &pairs,
               int &index);
// The figures, the first one in bold; OK only.
int ShowVlastnosti(const QString &caption, const QStringList &pairs, int &index);
// The margins start with the given values and take the entered ones on OK.
int AskMarze(const QString &caption, TMarzeVolby &volby);
// An empty text to enter; on OK the text as typed, otherwise unchanged. Only the text comes back: nothing
// here runs it.
int AskText(const QString &caption, QString &text);
int ShowTextExecute(const QString &caption, const QString &text);
// The text to read and print; closing it answers mrCancel.
int ShowTextPrint(const QString &caption, const QString &text);
// The text to read and print; "&Ignorovat" and Esc answer mrIgnore, "&Zrušit" mrCancel.
int ShowTextIgnore(const QString &caption, const QString &text);
// Every line starts ticked; on OK ticked holds one flag per line, otherwise it is unchanged.
int SelectCheckedItems(const QString &caption, const QStringList &items, std::vector<bool> &ticked);
