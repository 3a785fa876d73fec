#include "app/dialogs/TfmSelect.h"

#include "lib/controls/FEdit.h"
#include "lib/util/FSysUtils.h"
#include "platform/report/ReportPrinting.h"
#include "platform/ui/NamedControls.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPrinter>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

constexpr int GridColumnWidth = 134;
constexpr int GridRowHeight = 19;

const char *const DealerCaptions[] = {"Marže dealerské ceny D1", "Marže dealerské ceny D2", "Marže dealerské ceny D3",
                                      "Marže dealerské ceny D4"};

TFEdit *MarginEdit(QWidget *parent, const QString &name)
{
    auto *edit = new TFEdit(parent);
    edit->setObjectName(name);
    edit->SetEditValueType(evtFloat);
    edit->SetDisplayFormat(QStringLiteral("0.00"));
    edit->SetAlignment(Qt::AlignRight);
    return edit;
}

FormPtr<TfmSelect> CreateSelect(const QString &caption)
{
    FormPtr<TfmSelect> form = TForm::Create<TfmSelect>();
    form->SetCaption(caption);
    return form;
}

} // namespace

TfmSelect::TfmSelect(QWidget *parent)
    : TfmAbs(parent)
{
    setObjectName(QStringLiteral("fmSelect"));
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetCaption(QStringLiteral("Univerzální výběrový dialog"));
    SetKeyPreview(true);
    auto *column = new QVBoxLayout(ClientArea());
    column->setContentsMargins(4, 4, 4, 4);
    paPanels = new QStackedWidget(ClientArea());
    column->addWidget(paPanels, 1);

    paGrid = NamedPanel(paPanels, "paGrid");
    auto *gridLayout = new QVBoxLayout(paGrid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    StringGrid1 = new QTableWidget(0, 2, paGrid);
    StringGrid1->setObjectName(QStringLiteral("StringGrid1"));
    StringGrid1->verticalHeader()->hide();
    StringGrid1->verticalHeader()->setDefaultSectionSize(GridRowHeight);
    StringGrid1->horizontalHeader()->setDefaultSectionSize(GridColumnWidth);
    StringGrid1->horizontalHeader()->setStretchLastSection(true);
    StringGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    StringGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    StringGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridLayout->addWidget(StringGrid1);
    paPanels->addWidget(paGrid);

    paEdit = NamedPanel(paPanels, "paEdit");
    auto *editLayout = new QVBoxLayout(paEdit);
    fChkAll = new QCheckBox(QStringLiteral("Změnu cen provést u všech záznamů"), paEdit);
    fChkAll->setObjectName(QStringLiteral("fChkAll"));
    fckAktualizuj = new QCheckBox(QStringLiteral("Upravit stav na kartách o zadané hodnoty"), paEdit);
    fckAktualizuj->setObjectName(QStringLiteral("fckAktualizuj"));
    fckAktualizuj->setToolTip(QStringLiteral("Po zaškrtnutí budou marže aktualizovány. \r\nKladná hodnota bude k "
                                             "stávající marži připočtena,\r\nzáporná hodnota stávající marži "
                                             "snižuje.\r\nPokud je údaj nezaškrtnutý, hodnoty přepisují\r\nhodnoty "
                                             "v ceníku."));
    editLayout->addWidget(fChkAll);
    editLayout->addWidget(fckAktualizuj);
    auto *margins = new QFormLayout;
    feMarze = MarginEdit(paEdit, QStringLiteral("feMarze"));
    margins->addRow(QStringLiteral("Marže základní prodejní ceny"), feMarze);
    for (int i = 0; i < 4; ++i) {
        feMarzeD[i] = MarginEdit(paEdit, QStringLiteral("feMarzeD%1").arg(i + 1));
        margins->addRow(QString::fromUtf8(DealerCaptions[i]), feMarzeD[i]);
    }
    editLayout->addLayout(margins);
    editLayout->addStretch();
    paPanels->addWidget(paEdit);

    paSQL = NamedPanel(paPanels, "paSQL");
    auto *sqlLayout = new QVBoxLayout(paSQL);
    sqlLayout->setContentsMargins(0, 0, 0, 0);
    mmText = new QPlainTextEdit(paSQL);
    mmText->setObjectName(QStringLiteral("mmText"));
    sqlLayout->addWidget(mmText);
    paPanels->addWidget(paSQL);

    paCheckSelect = NamedPanel(paPanels, "paCheckSelect");
    auto *checkLayout = new QVBoxLayout(paCheckSelect);
    checkLayout->setContentsMargins(0, 0, 0, 0);
    lbCheck = new QListWidget(paCheckSelect);
    lbCheck->setObjectName(QStringLiteral("lbCheck"));
    checkLayout->addWidget(lbCheck);
    paPanels->addWidget(paCheckSelect);

    m_buttonRow = new QHBoxLayout;
    Button2 = NamedButton(ClientArea(), "Button2", QStringLiteral("&OK"));
    Button1 = NamedButton(ClientArea(), "Button1", QStringLiteral("&Cancel"));
    btnTisk = NamedButton(ClientArea(), "btnTisk", QStringLiteral("Tisk"));
    m_buttonRow->addStretch(1);
    m_buttonRow->addWidget(Button2);
    m_buttonRow->addWidget(Button1);
    m_buttonRow->addWidget(btnTisk);
    m_buttonRow->addStretch(0);
    column->addLayout(m_buttonRow);

    connect(Button2, &QPushButton::clicked, this, [this] { SetModalResult(Button2->property("result").toInt()); });
    connect(Button1, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(btnTisk, &QPushButton::clicked, this, &TfmSelect::PrintToDefaultPrinter);
    connect(StringGrid1, &QTableWidget::cellDoubleClicked, this, [this] { SetModalResult(mrOk); });
    Button2->setProperty("result", mrOk);
    resize(300, 260);
}

TfmSelect::~TfmSelect() = default;

void TfmSelect::ShowPanel(QWidget *panel)
{
    paPanels->setCurrentWidget(panel);
}

void TfmSelect::FillPairs(const QString &first, const QString &second, const QStringList &pairs, bool boldFirstRow)
{
    ShowPanel(paGrid);
    StringGrid1->setHorizontalHeaderLabels({first, second});
    const int rows = int(pairs.size() + 1) / 2;
    StringGrid1->setRowCount(rows);
    for (int i = 0; i < pairs.size(); ++i) {
        auto *cell = new QTableWidgetItem(pairs[i]);
        cell->setTextAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        if (boldFirstRow && i < 2) {
            QFont font = cell->font();
            font.setBold(true);
            cell->setFont(font);
        }
        StringGrid1->setItem(i / 2, i % 2, cell);
    }
    if (rows > 0)
        StringGrid1->setCurrentCell(0, 0);
    m_firstFocus = StringGrid1;
}

void TfmSelect::SetButtons(const QString &ok, TModalResult okResult, const QString &cancel, bool print)
{
    Button2->setVisible(!ok.isEmpty());
    Button2->setText(ok);
    Button2->setProperty("result", okResult);
    Button1->setVisible(!cancel.isEmpty());
    Button1->setText(cancel);
    btnTisk->setVisible(print);
}

void TfmSelect::CenterButtons(bool on)
{
    m_buttonRow->setStretch(m_buttonRow->count() - 1, on ? 1 : 0);
}

void TfmSelect::Print(QPrinter &printer)
{
    printer.setDocName(Caption());
    mmText->document()->print(&printer);
}

void TfmSelect::PrintToDefaultPrinter()
{
    if (!ReportPrinting::HasPrinter()) {
        ShowInfoMsg(QStringLiteral("Tisk"), ReportPrinting::NoPrinterMessage);
        return;
    }
    QPrinter printer(QPrinter::HighResolution);
    Print(printer);
}

void TfmSelect::OnShow()
{
    TfmAbs::OnShow();
    if (m_firstFocus)
        m_firstFocus->setFocus();
}

void TfmSelect::OnKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
    if (enter && shift == Qt::NoModifier && focusWidget() == StringGrid1 && StringGrid1->currentRow() >= 0) {
        key = 0;
        SetModalResult(mrOk);
        return;
    }
    if (key == Qt::Key_Escape && shift == Qt::NoModifier) {
        key = 0;
        SetModalResult(m_escapeResult);
        return;
    }
    TfmAbs::OnKeyDown(key, shift);
}

int SelectJednotka(const QString &caption, const QStringList &pairs, int &index)
{
    return SelectPair(caption, QStringLiteral("Jednotka"), QStringLiteral("Počet jednotek"), pairs, index);
}

int SelectPair(const QString &caption, const QString &first, const QString &second, const QStringList &pairs,
               int &index)
{
    FormPtr<TfmSelect> form = CreateSelect(caption);
    form->FillPairs(first, second, pairs, false);
    form->SetButtons(QStringLiteral("&OK"), mrOk, QStringLiteral("&Storno"), false);
    const int result = form->ShowModal();
    index = result == mrOk ? form->StringGrid1->currentRow() : -1;
    return result;
}

int ShowVlastnosti(const QString &caption, const QStringList &pairs, int &index)
{
    FormPtr<TfmSelect> form = CreateSelect(caption);
    form->FillPairs(QStringLiteral("Vlastnost"), QStringLiteral("Množství"), pairs, true);
    form->SetButtons(QStringLiteral("&OK"), mrOk, QString(), false);
    form->CenterButtons(true);
    const int result = form->ShowModal();
    index = result == mrOk ? form->StringGrid1->currentRow() : -1;
    return result;
}

int AskMarze(const QString &caption, TMarzeVolby &volby)
{
    FormPtr<TfmSelect> form = CreateSelect(caption);
    form->ShowPanel(form->paEdit);
    form->SetButtons(QStringLiteral("&OK"), mrOk, QStringLiteral("&Storno"), false);
    form->feMarze->SetAsFloat(volby.Marze);
    for (int i = 0; i < 4; ++i)
        form->feMarzeD[i]->SetAsFloat(volby.MarzeD[i]);
    form->m_firstFocus = form->feMarze;
    const int result = form->ShowModal();
    if (result == mrOk) {
        volby.Marze = form->feMarze->GetAsFloat();
        for (int i = 0; i < 4; ++i)
            volby.MarzeD[i] = form->feMarzeD[i]->GetAsFloat();
        volby.VsechnyZaznamy = form->fChkAll->isChecked();
        volby.Aktualizovat = form->fckAktualizuj->isChecked();
    }
    return result;
}

int AskText(const QString &caption, QString &text)
{
    FormPtr<TfmSelect> form = CreateSelect(caption);
    form->ShowPanel(form->paSQL);
    form->SetButtons(QStringLiteral("&Provést"), mrOk, QStringLiteral("&Storno"), false);
    form->m_firstFocus = form->mmText;
    const int result = form->ShowModal();
    if (result == mrOk)
        text = form->mmText->toPlainText();
    return result;
}

int ShowTextExecute(const QString &caption, const QString &text)
{
    FormPtr<TfmSelect> form = CreateSelect(caption);
    form->ShowPanel(form->paSQL);
    form->mmText->setPlainText(text);
    form->SetButtons(QStringLiteral("&Provést"), mrOk, QStringLiteral("&Storno"), true);
    form->m_firstFocus = form->mmText;
    return form->ShowModal();
}

int ShowTextPrint(const QString &caption, const QString &text)
{
    FormPtr<TfmSelect> form = CreateSelect(caption);
    form->ShowPanel(form->paSQL);
    form->mmText->setPlainText(text);
    form->mmText->setReadOnly(true);
    form->SetButtons(QString(), mrOk, QStringLiteral("&OK"), true);
    form->m_firstFocus = form->Button1;
    return form->ShowModal();
}

int ShowTextIgnore(const QString &caption, const QString &text)
{
    FormPtr<TfmSelect> form = CreateSelect(caption);
    form->ShowPanel(form->paSQL);
    form->mmText->setPlainText(text);
    form->mmText->setReadOnly(true);
    form->SetButtons(QStringLiteral("&Ignorovat"), mrIgnore, QStringLiteral("&Zrušit"), true);
    form->m_escapeResult = mrIgnore;
    form->m_firstFocus = form->Button1;
    return form->ShowModal();
}

int SelectCheckedItems(const QString &caption, const QStringList &items, std::vector<bool> &ticked)
{
    FormPtr<TfmSelect> form = CreateSelect(caption);
    form->ShowPanel(form->paCheckSelect);
    for (const QString &line : items) {
        auto *item = new QListWidgetItem(line, form->lbCheck);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Checked);
    }
    form->SetButtons(QStringLiteral("&Vybrat"), mrOk, QStringLiteral("&Storno"), false);
    form->m_firstFocus = form->Button2;
    const int result = form->ShowModal();
    if (result == mrOk) {
        ticked.assign(items.size(), false);
        for (int i = 0; i < items.size(); ++i)
            ticked[i] = form->lbCheck->item(i)->checkState() == Qt::Checked;
    }
    return result;
}
