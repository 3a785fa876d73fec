#pragma once

#include "app/dataforms/QFAbsDbNvg.h"

#include <QDate>

class QAction;
class TFDBEdit;
class TdmC;

// Whether the grid shades a journal line: in double entry the lines of documents whose number ends in
// a character of odd code (so documents alternate), in single entry the first line of each document;
// a line without a series or a number never.
bool IsDenikRowShaded(const QString &doklRada, const QString &doklCislo, int poradi, bool doubleEntry);

// The journal on a database form: the lines of every posted document under the series of the posting
// agendas. Lines are changed here only as the journal's rules allow; a new line is an allocation line
// of the current document, and a line's source document opens in its own agenda. The detail follows the
// company's kind of books: a household sees its own panel, books the standard one with the accounts
// (double entry) or the column and VAT (single entry).
class TfmCDenik : public TfmAbsDbNvg
{
    Q_OBJECT
public:
    explicit TfmCDenik(TdmC &dm, QWidget *parent = nullptr);
    ~TfmCDenik() override;

    QString GetReportGroupName() const override { return QStringLiteral("Denik"); }

    // Starts an allocation line of the current line's document line, left in insert for the user.
    void Rozuctovat();
    // Opens the current line's source document in its agenda's form.
    void OpenPrvotniDoklad();
    // Shows the balances of the current line's two accounts at its date.
    void ShowZustatekUctu();
    // Asks for a file name and writes the DATEV files into its folder (double entry).
    void ExportDatev();
    // Refills the series tree with the series of the agendas that post.
    void FillNavig();

    void UpdateMenuItems() override;
    // The remembered posting date (Datum), the selected series node (SelectedRada), the navigator's
    // width (SplitbarPos) and the default detail height (DefBoxHeight).
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    // Lays the detail out for the open company's kind of books and refills the series tree.
    void OnFirmaChanged() override;
    void TableChanged(TTable &table) override;
    // From the grid the detail is entered at the document designation.
    QWidget *FindFirstEditControl(const TField *field) const override;
    // A kind chosen from its list goes on to the text.
    void RestoreFieldFocus(QWidget *control, TField *field) override;

protected:
    void InitAccessEntity() override;
    void OnDbFormCreate() override;
    void DoGridCalcCellColor(TFDBGrid &grid, int dataRow, bool selected, TCellColors &colors) override;
    // A template fills a new line but for its designation and date.
    QStringList VzorKeptFields() const override;

private:
    void buildStandardPanel();
    void buildHouseholdPanel();
    void compactEdits();
    void bindEdits();
    void applyFirmaLayout();
    // The visible panel's edit of a field.
    TFDBEdit *panelEdit(const char *field) const;

    TdmC &m_dm;
    QWidget *paStandard = nullptr;
    QWidget *paDomacnost = nullptr;
    QWidget *paPU = nullptr;
    QWidget *paJU = nullptr;
    QWidget *bvJU = nullptr;
    QWidget *paJUDPH = nullptr;
    QAction *miPrvotniDoklad = nullptr;
    QAction *miRozuctovani = nullptr;
    QAction *miZustatekKDatu = nullptr;
    QAction *miExportDatev = nullptr;
    QDate m_datum; // the posting date a new line is offered
};
