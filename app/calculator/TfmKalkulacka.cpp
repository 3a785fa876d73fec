#include "app/calculator/TfmKalkulacka.h"

#include "app/calculator/CalcExpression.h"
#include "data/LegalLookups.h"
#include "data/QGParametry.h"
#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/util/DateEntry.h"
#include "lib/util/ExIniFile.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTableWidget>
#include <QVBoxLayout>

// The history of the expressions, in the user's settings file.
class THistExpr : public TQParametrHist
{
public:
    QString GetName() const override { return QStringLiteral("THistExpr"); }
};

namespace {

constexpr int FormWidth = 428;
constexpr int FormHeight = 284;
const int DesignColumnWidths[] = {144, 89, 81, 90};

QString AmountText(double value)
{
    return QLocale(QLocale::Czech, QLocale::CzechRepublic).toString(value, 'f', 2);
}

} // namespace

TfmKalkulacka::TfmKalkulacka(QWidget *parent)
    : TfmAbs(parent)
    , m_history(std::make_unique<THistExpr>())
{
    setObjectName(QStringLiteral("fmKalkulacka"));
    SetBaseCaption(QStringLiteral("Kalkulačka"));
    SetCaption(BaseCaption());
    setMinimumSize(380, 113);
    BuildControls();
    resize(FormWidth, FormHeight);
}

TfmKalkulacka::~TfmKalkulacka() = default;

void TfmKalkulacka::BuildControls()
{
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);

    paVrsek = new QWidget(ClientArea());
    paVrsek->setObjectName(QStringLiteral("paVrsek"));
    auto *top = new QHBoxLayout(paVrsek);
    auto *exprColumn = new QVBoxLayout;
    auto *laVyraz = new QLabel(QStringLiteral("&Výraz"), paVrsek);
    exprColumn->addWidget(laVyraz);
    auto *exprLine = new QHBoxLayout;
    cbExpr = new QComboBox(paVrsek);
    cbExpr->setObjectName(QStringLiteral("cbExpr"));
    cbExpr->setEditable(true);
    cbExpr->setInsertPolicy(QComboBox::NoInsert);
    cbExpr->setToolTip(QStringLiteral("Výraz k  výpočtu, např. 1000+800/2"));
    cbExpr->installEventFilter(this);
    cbExpr->lineEdit()->installEventFilter(this);
    laVyraz->setBuddy(cbExpr);
    exprLine->addWidget(cbExpr, 1);
    btCalcExpr = new QPushButton(QStringLiteral("="), paVrsek);
    btCalcExpr->setObjectName(QStringLiteral("btCalcExpr"));
    btCalcExpr->setToolTip(QStringLiteral("Vyhodnotí zadaný výraz"));
    btCalcExpr->setFixedWidth(32);
    exprLine->addWidget(btCalcExpr);
    exprColumn->addLayout(exprLine);
    auto *dphLine = new QHBoxLayout;
    ckVypocetDPH = new QCheckBox(QStringLiteral("Zobrazit výpočet &DPH"), paVrsek);
    ckVypocetDPH->setObjectName(QStringLiteral("ckVypocetDPH"));
    dphLine->addWidget(ckVypocetDPH);
    laDatum = new QLabel(QStringLiteral("D&atum"), paVrsek);
    dphLine->addWidget(laDatum);
    edDatumDPH = new QLineEdit(paVrsek);
    edDatumDPH->setObjectName(QStringLiteral("edDatumDPH"));
    edDatumDPH->setToolTip(QStringLiteral("Datum DPH určí odpovídající sazby DPH"));
    edDatumDPH->setFixedWidth(90);
    edDatumDPH->installEventFilter(this);
    laDatum->setBuddy(edDatumDPH);
    dphLine->addWidget(edDatumDPH);
    dphLine->addStretch();
    exprColumn->addLayout(dphLine);
    top->addLayout(exprColumn, 1);
    auto *buttons = new QVBoxLayout;
    btOK = new QPushButton(QStringLiteral("&OK"), paVrsek);
    btOK->setObjectName(QStringLiteral("btOK"));
    btOK->setToolTip(QStringLiteral("Převezme hodnotu nebo výpočet DPH"));
    btStorno = new QPushButton(QStringLiteral("&Storno"), paVrsek);
    btStorno->setObjectName(QStringLiteral("btStorno"));
    btStorno->setToolTip(QStringLiteral("Konec bez převzetí hodnoty"));
    buttons->addWidget(btOK);
    buttons->addWidget(btStorno);
    buttons->addStretch();
    top->addLayout(buttons);
    layout->addWidget(paVrsek);

    paSpodek = new QWidget(ClientArea());
    paSpodek->setObjectName(QStringLiteral("paSpodek"));
    auto *bottom = new QVBoxLayout(paSpodek);
    bottom->setContentsMargins(4, 0, 4, 4);
    sgDPH = new QTableWidget(0, 4, paSpodek);
    sgDPH->setObjectName(QStringLiteral("sgDPH"));
    sgDPH->setHorizontalHeaderLabels(
        {QStringLiteral("Sazba"), QStringLiteral("Základ"), QStringLiteral("DPH"), QStringLiteral("Celkem")});
    sgDPH->setSelectionBehavior(QAbstractItemView::SelectRows);
    sgDPH->setSelectionMode(QAbstractItemView::SingleSelection);
    sgDPH->setEditTriggers(QAbstractItemView::NoEditTriggers);
    sgDPH->verticalHeader()->hide();
    sgDPH->verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 4);
    for (int i = 0; i < 4; ++i)
        sgDPH->setColumnWidth(i, DesignColumnWidths[i]);
    sgDPH->installEventFilter(this);
    bottom->addWidget(sgDPH);
    layout->addWidget(paSpodek, 1);

    connect(btCalcExpr, &QPushButton::clicked, this, [this] { CalcExpr(); });
    connect(btOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btStorno, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(ckVypocetDPH, &QCheckBox::toggled, this, [this](bool on) {
        if (!m_loading)
            SetDphShown(on);
    });
    connect(sgDPH, &QTableWidget::cellDoubleClicked, this, [this] { SetModalResult(mrOk); });
}

void TfmKalkulacka::FormCreate()
{
    m_history->Load();
    TfmAbs::FormCreate();
}

void TfmKalkulacka::OnDestroy()
{
    try {
        m_history->Save();
    } catch (...) {
        // The history is a convenience; closing never fails on it.
    }
    TfmAbs::OnDestroy();
}

void TfmKalkulacka::Prepare(double initialValue, bool dphMode, const QDate &dphDate, bool reduced)
{
    ++m_loading;
    m_value = initialValue;
    m_dphMode = dphMode;
    FillHistory();
    cbExpr->setEditText(FormatCalcValue(m_value));
    m_firmaOpen = IsFirmaOpen();
    ckVypocetDPH->setEnabled(m_firmaOpen);
    edDatumDPH->setEnabled(m_firmaOpen);
    bool shown = false;
    m_dphError.clear();
    if (m_firmaOpen) {
        shown = dphMode || m_moreSetting;
        try {
            m_firma = ReadFirmaDph();
            m_slovakLayout = dphMode && CurrentFirma() && CurrentFirma()->IsSlovensko();
            m_dphDate = dphMode ? dphDate : QDate::currentDate();
            edDatumDPH->setText(m_dphDate.toString(QStringLiteral("dd.MM.yyyy")));
            RefreshRates();
            const int row = DefaultDphRow(dphMode ? reduced : false, m_firma, m_slovakLayout);
            SetCurrentRow(m_storedRow > 0 && !dphMode ? std::min(m_storedRow, int(m_rows.size())) : row);
        } catch (const Exception &e) {
            // The calculator still computes; the VAT table says why it cannot be shown when asked for.
            m_dphError = e.Message();
        }
    }
    --m_loading;
    SetDphShown(shown);
}

void TfmKalkulacka::FillHistory()
{
    const QString text = cbExpr->currentText();
    cbExpr->clear();
    cbExpr->addItems(m_history->History());
    cbExpr->setEditText(text);
}

void TfmKalkulacka::RefreshRates()
{
    TDphKDatu values;
    FindDphKDatu(m_dphDate, values);
    m_rates = {values.SazbaDPHs, values.SazbaDPHz, values.OznDPHs, values.OznDPHz};
    FillTable();
}

void TfmKalkulacka::FillTable()
{
    const int row = CurrentRow();
    m_rows = BuildDphRows(m_value, m_rates, m_firma, m_slovakLayout);
    sgDPH->setRowCount(int(m_rows.size()));
    for (int i = 0; i < m_rows.size(); ++i) {
        const TDphRow &r = m_rows[i];
        const QString texts[] = {r.Label, AmountText(r.Zaklad), AmountText(r.Dph), AmountText(r.Celkem)};
        for (int c = 0; c < 4; ++c) {
            auto *item = new QTableWidgetItem(texts[c]);
            item->setTextAlignment(c == 0 ? (Qt::AlignLeft | Qt::AlignVCenter) : (Qt::AlignRight | Qt::AlignVCenter));
            sgDPH->setItem(i, c, item);
        }
    }
    if (row > 0)
        SetCurrentRow(row);
}

int TfmKalkulacka::CurrentRow() const
{
    const int row = sgDPH->currentRow();
    return row < 0 ? 0 : row + 1;
}

void TfmKalkulacka::SetCurrentRow(int row)
{
    if (row >= 1 && row <= sgDPH->rowCount())
        sgDPH->selectRow(row - 1);
}

bool TfmKalkulacka::CalcExpr()
{
    const QString text = cbExpr->currentText();
    const TCalcResult result = EvaluateExpression(text);
    if (!result.Ok) {
        ShowExprError(result.Error);
        return false;
    }
    m_value = result.Value;
    m_history->AddToHistory(text);
    FillHistory();
    cbExpr->setEditText(FormatCalcValue(m_value));
    FillTable();
    if (m_dphShown)
        sgDPH->setFocus();
    else
        btOK->setFocus();
    return true;
}

void TfmKalkulacka::ShowExprError(const QString &error)
{
    ShowErrorMsg(Caption(), QStringLiteral("Chyba: ") + error);
}

void TfmKalkulacka::SetDphShown(bool shown)
{
    if (shown && !m_dphError.isEmpty()) {
        ShowErrorMsg(Caption(), m_dphError);
        shown = false;
    }
    shown = shown && m_firmaOpen;
    m_dphShown = shown;
    ++m_loading;
    ckVypocetDPH->setChecked(shown);
    --m_loading;
    paSpodek->setVisible(shown);
    laDatum->setVisible(shown);
    edDatumDPH->setVisible(shown);
    const int upper = paVrsek->sizeHint().height();
    if (shown) {
        resize(width(), upper + m_lowerHeight);
        sgDPH->setFocus();
    } else {
        if (paSpodek->height() > 0 && isVisible())
            m_lowerHeight = paSpodek->height();
        resize(width(), std::max(minimumHeight(), upper));
        cbExpr->setFocus();
    }
}

void TfmKalkulacka::DateLeft()
{
    try {
        const QDate date = ParseDateLenient(edDatumDPH->text(), QDate::currentDate());
        if (date.isValid())
            m_dphDate = date;
    } catch (const Exception &e) {
        ShowErrorMsg(Caption(), e.Message());
    }
    edDatumDPH->setText(m_dphDate.toString(QStringLiteral("dd.MM.yyyy")));
    RefreshRates();
}

bool TfmKalkulacka::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && watched == edDatumDPH && m_dphShown)
        DateLeft();
    if (event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const bool enter = key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter;
        if (enter && (watched == cbExpr || watched == cbExpr->lineEdit())) {
            CalcExpr();
            return true;
        }
        if (enter && watched == sgDPH) {
            SetModalResult(mrOk);
            return true;
        }
    }
    return TfmAbs::eventFilter(watched, event);
}

void TfmKalkulacka::OnKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    if (key != Qt::Key_Escape)
        return TfmAbs::OnKeyDown(key, shift);
    QWidget *focus = focusWidget();
    const bool inExpr = focus == cbExpr || focus == cbExpr->lineEdit();
    if (inExpr && !cbExpr->currentText().isEmpty()) {
        cbExpr->setEditText(QString());
        key = 0;
    } else if (inExpr) {
        TfmAbs::OnKeyDown(key, shift);
    } else {
        cbExpr->setFocus();
        key = 0;
    }
}

void TfmKalkulacka::LoadFromIni(TExIniFile &ini)
{
    TfmAbs::LoadFromIni(ini);
    const QString section = GetIniSection();
    m_lowerHeight = ini.ReadInteger(section, QStringLiteral("SplA"), m_lowerHeight);
    m_moreSetting = ini.ReadBool(section, QStringLiteral("More"), false);
    for (int i = 0; i < 4; ++i)
        sgDPH->setColumnWidth(i, ini.ReadInteger(section, QStringLiteral("W%1").arg(i), DesignColumnWidths[i]));
    m_storedRow = ini.ReadInteger(section, QStringLiteral("AR"), 0);
}

void TfmKalkulacka::SaveToIni(TExIniFile &ini)
{
    TfmAbs::SaveToIni(ini);
    const QString section = GetIniSection();
    if (m_dphShown)
        m_lowerHeight = paSpodek->height();
    ini.WriteInteger(section, QStringLiteral("SplA"), m_lowerHeight);
    if (!m_dphMode)
        ini.WriteBool(section, QStringLiteral("More"), m_dphShown);
    for (int i = 0; i < 4; ++i)
        ini.WriteInteger(section, QStringLiteral("W%1").arg(i), sgDPH->columnWidth(i));
    ini.WriteInteger(section, QStringLiteral("AR"), CurrentRow());
}

int ShowKalkulacka(double &result, double initialValue)
{
    auto form = TForm::Create<TfmKalkulacka>();
    form->Prepare(initialValue, false, QDate(), false);
    if (form->ShowModal() != mrOk)
        return 0;
    result = CalcLineValue(form->cbExpr->currentText());
    return 1;
}

bool ShowKalkulackaDph(bool &reduced, double &result, bool &dphShown, double amount, const QDate &dphDate, double &base,
                       double &vat)
{
    auto form = TForm::Create<TfmKalkulacka>();
    form->Prepare(amount, true, dphDate, reduced);
    if (form->ShowModal() != mrOk)
        return false;
    result = CalcLineValue(form->cbExpr->currentText());
    dphShown = form->DphShown();
    const int row = form->CurrentRow();
    if (row > 0 && row <= form->Rows().size()) {
        const TDphRow &chosen = form->Rows()[row - 1];
        reduced = chosen.Reduced;
        base = chosen.Zaklad;
        vat = chosen.Dph;
    }
    return true;
}
