#pragma once

#include "app/dataforms/QFAbsMdiData.h"
#include "office/pdf/FillTskpPdf.h"
#include "office/tskp/TskpBody.h"
#include "office/tskp/TskpType.h"

#include <QDateTime>
#include <QList>
#include <QPointer>
#include <QVariantList>

#include <functional>
#include <optional>
#include <vector>

class QAction;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QTextDocument;
class QTextEdit;
class QToolButton;
class QTreeWidget;
class QTreeWidgetItem;
class TdmK;
class TFCheckBox;
class TFEdit;

// The window every editor of a tax form of the program's own stands on. A concrete editor places value
// boxes (TFEdit) and ticks (TFCheckBox) named after the form's items on its pages and adds the pages
// with AddPage; this base loads them from the register row and saves them back, keeps the filing kind,
// the user's note, an attachment and notes, tells a change by another station before it saves over it,
// prints through the print dialog as a PDF of the form's templates, exports and imports the form as XML,
// and locks a form that may only be viewed.
class TfmKAbsTskp : public TfmAbsMdiData
{
    Q_OBJECT
public:
    // The kinds of value boxes by their "tag" property.
    static constexpr int kInput = 0;
    static constexpr int kCalculated = 1;
    static constexpr int kInputWhole = 10;
    static constexpr int kCalculatedWhole = 11;

    explicit TfmKAbsTskp(QWidget *parent = nullptr);
    ~TfmKAbsTskp() override;

    // Opens the window on the register row of the key: a new form takes the defaults, a stored one its
    // stored items; a read-only form can only be viewed.
    void OpenTskp(bool isNew, bool readOnly, const TTskp &tskp, const QString &caption, int klic);
    // Items from lines of a name, "=" and a value (a tick is checked unless the value is "0").
    void SetValues(const QStringList &lines);

    int Klic() const { return m_klic; }
    bool IsEditorOfKey(int klic) const { return m_klic == klic; }
    bool IsReadOnly() const { return m_readOnly; }
    int FilingKind() const { return m_filingKind; }
    void SetFilingKind(int kind);
    QString GetFilingKindText() const;
    bool IsModified() const;
    bool HasUnsavedChanges() const;

    // Saves with the question when another station changed the form meanwhile; true when saved.
    bool SaveCommand();
    // Print or preview through the print dialog.
    void PrintWithDialog();
    // All pages once, without the dialog (saved first when changed).
    void PrintDirect();
    // The stored form as a PDF opened in the system's program for it (saved first when changed).
    void OpenPdf();
    // The stored form as a PDF handed to the user's mail client (as stored: a change is not saved first).
    void SendPdfByEmail();
    // The attachment or the notes on the printer, without a preview.
    void PrintAttachment();
    void PrintNotes();
    // Input items named after the rows of a financial statement take the values last computed for it.
    void FillFromVykaz(const QString &statementId, bool thousands);
    // Writes the stored form's PDF of the pages (none: all) into a new file of the work folder; empty
    // when the editor has no templates. Empty: the templates alone, without the form's values. Failures are
    // thrown.
    QString MakePdf(const std::optional<QList<int>> &pages = std::nullopt, int copies = 1, bool empty = false);
    bool HasBasicReport() const override { return true; }
    void PrintBasicReport() override;
    void PreviewBasicReport() override;
    void ExportXml();
    void ImportXml();
    // The program's settings changed: amounts in whole units with or without hundredths, numbers with or
    // without separated thousands.
    void SetTwoDecimals(bool on);
    void SetSepThousand(bool on);
    bool TwoDecimals() const { return m_twoDecimals; }
    void ShowTimes();

    // Field assistants of the active value box: the calculator for a number, the calendar for a date,
    // the standard texts for a text.
    bool ExecFieldAssist() override;
    TfmAbsMdiData *OpenLookupSource() override;
    void ApplyLookupSelection() override;
    void DateAssist(TFEdit &box);

    void NextPage();
    void PriorPage();
    void FirstPage();
    void LastPage();

    // How a finished PDF reaches the user; tests put their own here. False when the system has no
    // program for it.
    std::function<bool(const QString &path)> OpenDocument;
    // Hands the PDF to the user's mail client; false with the client's error.
    std::function<bool(const QString &path, QString &error)> SendMail;
    // Prints a text on the program's printer; false with the reason.
    std::function<bool(const QTextDocument &document, const QString &title, QString &error)> PrintText;

    QWidget *paLeft = nullptr;
    QTreeWidget *twNavig = nullptr;
    QLabel *imZamek = nullptr;
    QLineEdit *fedPoznamka = nullptr;
    QProgressBar *pbPages = nullptr;
    QLabel *laHeader = nullptr;
    QToolButton *sbtPrior = nullptr;
    QToolButton *sbtNext = nullptr;
    QToolButton *sbtSave = nullptr;
    QToolButton *sbtCalculateEnabled = nullptr;
    QPushButton *btFunkce = nullptr;
    QPushButton *btTisk = nullptr;
    QStackedWidget *paMain = nullptr;
    QScrollArea *FScrollBoxFirst = nullptr;
    QScrollArea *FScrollBoxPrilohy = nullptr;
    QScrollArea *FScrollBoxPoznamky = nullptr;
    TFCheckBox *ckRadne = nullptr;
    TFCheckBox *ckDodatecne = nullptr;
    TFCheckBox *ckOpravne = nullptr;
    QTextEdit *rePrilohy = nullptr;
    QTextEdit *rePoznamky = nullptr;
    QPushButton *btTiskPrilohy = nullptr;
    QPushButton *btTiskPoznamky = nullptr;
    QMenu *pmFunkce = nullptr;
    QAction *miTisk = nullptr;
    QAction *miOpenPDF = nullptr;
    QAction *miSendViaEmailWithPDF = nullptr;
    QAction *miExport = nullptr;
    QAction *miImport = nullptr;
    QAction *miInformace = nullptr;

protected:
    // The concrete editor adds its pages here.
    virtual void CreatePages() {}
    // The calculated items from the others.
    virtual void Recalculate() {}
    // The number items, whose stored separator is detected when the form loads.
    virtual QStringList GetNumberItemIds() const { return {}; }
    // The template names (without folder or extension) of the form's pages and the PDF's file name;
    // none: the form has no PDF.
    virtual void GetPdfTemplates(QStringList &templates, QString &name) const
    {
        (void)templates;
        (void)name;
    }
    // A concrete editor may refuse a save.
    virtual bool CanSave() { return true; }
    // The page content of the first page, where the concrete editor places its first items.
    QWidget *FirstPageContent() const { return m_firstContent; }
    // A new scroll page of the main area with its content widget.
    QWidget *NewPage(const char *name);
    // One contents entry: the node shows the page and focuses the control.
    void AddPage(QTreeWidgetItem *node, QWidget *page, QWidget *firstControl, int pageNo);
    QString GetOutputText(const TFEdit &box) const;
    int GetRokZdanovaciObdobi() const { return m_tskp.RokZdanovaciObdobi; }
    int GetRokPodani() const { return m_tskp.RokZdanovaciObdobi + 1; }
    const TTskp &Tskp() const { return m_tskp; }

    void InitAccessEntity() override;
    void ApplyFormAccess() override;
    void OnCloseQuery(bool &canClose) override;
    void OnDestroy() override;
    void OnKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    QString GetIniSection() const override;
    bool GetDefaultUseRootColors() const override { return false; }
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct TPageItem
    {
        QTreeWidgetItem *Node = nullptr;
        QWidget *Page = nullptr;
        QWidget *FirstControl = nullptr;
        int PageNo = 0;
    };

    void addTextPages();
    void setActivePage(int index);
    void updateHeader();
    void showPageOf(QTreeWidgetItem *node, bool focus);
    QList<TFEdit *> valueBoxes() const;
    QList<TFCheckBox *> ticks() const;
    void styleBoxes();
    void wireItems();
    void setNewDefaults();
    void initAttachment();
    bool loadTskp();
    void bodyToForm(const TTskpBody &body);
    TTskpBody formToBody();
    bool saveTskp();
    void rememberSaved();
    void updateModified();
    void filingKindClicked(TFCheckBox *tick);
    bool changedMeanwhile();
    void discardNewRow();
    TdmK &office() const;
    bool hasRight(int right) const;
    TTskpPdfOptions pdfOptions() const;
    void preparePopup();
    bool hasPdf() const;
    TFEdit *activeValueBox() const;
    bool canWriteInto(const TFEdit &box) const;
    void calculatorAssist(TFEdit &box);
    void printText(QTextEdit *text, const QString &what);
    void applyNumberFormat(TFEdit &box) const;

    TTskp m_tskp;
    int m_klic = 0;
    bool m_new = false;
    bool m_savedOnce = false;
    bool m_readOnly = false;
    bool m_loading = false;
    bool m_printing = false;
    bool m_discard = false;
    bool m_inFilingClick = false;
    bool m_modified = false;
    bool m_wired = false;
    int m_filingKind = 0;
    int m_copies = 1;
    bool m_colorPrint = false;
    bool m_twoDecimals = true;
    bool m_sepThousand = true;
    QString m_dirExport, m_dirImport;
    std::vector<TPageItem> m_pages;
    int m_current = -1;
    QVariantList m_snapshot;
    QString m_savedPrilohy;
    QString m_savedPoznamky;
    QString m_savedPoznamka;
    QDateTime m_openedAt;
    QDateTime m_editStart;
    double m_editDays = 0;
    QWidget *m_firstContent = nullptr;
    QPointer<TFEdit> m_lookupRequester; // the value box that asked for a standard text
};
