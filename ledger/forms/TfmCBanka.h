#pragma once

#include "ledger/forms/TfmCDoklad.h"

class QAction;
class QPushButton;
class QWidget;

// Whether a statement line that waits to be posted later lacks what its posting needs: a line with an
// amount and posting mode "P" without a kind, in double-entry books only when an account is missing too.
bool IsBankaPNeuplna(bool podvojne, double castka, const QString &zpusobUctovani, const QString &druh,
                     const QString &ucetMD, const QString &ucetD);

// The bank statements: one statement of one bank account per row of CBANKA, the account being a
// document series of agenda "B", and its lines in CBANKAP, each a payment posted by itself. The lower
// part shows the statements, the lines of the current one, a line's editor, the lines of every
// statement of the series and the posting of the current line in one row of tabs. The status bar shows
// the balance of the selected account, or of all of them in the own currency.
class TfmCBanka : public TfmCDoklad
{
    Q_OBJECT
public:
    explicit TfmCBanka(TdmC &dm, QWidget *parent = nullptr);
    ~TfmCBanka() override;

    // The tabs of the lower part.
    enum
    {
        TabSeznam,
        TabPolozky,
        TabDetail,
        TabVsechnyPolozky,
        TabZauctovani
    };

    QString GetReportGroupName() const override { return QStringLiteral("Banka"); }
    QString ZustatekText() const override;
    QString ZustatekHint() const override;
    int GetTabImageIndex(int tab) const override;

    // The balance of the current statement's account at its date, in a message.
    void ZustatekKDatu();
    // The imports of the exchange formats, started by their commands.
    void ImportHB();
    void ImportAV();
    // The progress of an import in the status bar: the bar over it and the text of its last panel,
    // whose former text ShowProgress hands back for HideProgress.
    QString ShowProgress(int max, const QString &text);
    void HideProgress(const QString &text);
    // The folder of the last import.
    QString ImportDir() const { return m_importDir; }
    void SetImportDir(const QString &dir) { m_importDir = dir; }

    void UpdateMenuItems() override;
    void OnFirmaChanged() override;
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    void ApplyFormAccess() override;
    bool ExecFieldAssist() override;

protected:
    void OnDbFormCreate() override;
    void DoGridCalcCellColor(TFDBGrid &grid, int dataRow, bool selected, struct TCellColors &colors) override;

private:
    void buildHeaderEditor();
    void buildLineEditor();
    void addCommands();
    void applyFirmaSettings();
    // What the current tab lets the user do with the statement and the imports.
    void applyTabState();
    bool isPU() const;

    QPushButton *m_btImportHB = nullptr;
    QString m_importDir;
};
