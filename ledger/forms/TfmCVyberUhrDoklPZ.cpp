#include "ledger/forms/TfmCVyberUhrDoklPZ.h"

#include "ledger/DataModC.h"
#include "ledger/DataModL.h"

#include "data/company/CompanyObjects.h"
#include "data/company/TBoFirma.h"
#include "lib/controls/FDBGrid.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/SqlTables.h"
#include "platform/db/TQuery.h"
#include "platform/ui/TTabSet.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedLayout>
#include <QVBoxLayout>

TfmCVyberUhrDoklPZ::TfmCVyberUhrDoklPZ(TDatabase &database, QWidget *parent)
    : TfmRecordList(database, parent)
{
    setObjectName(QStringLiteral("fmCVyberUhrDoklPZ"));
    meSeznamUdaju = new QPlainTextEdit(ClientArea());
    meSeznamUdaju->setObjectName(QStringLiteral("meSeznamUdaju"));
    meSeznamUdaju->setReadOnly(true);
    if (auto *stack = findChild<QStackedLayout *>())
        stack->addWidget(meSeznamUdaju);
    TabSet1 = new TTabSet(ClientArea());
    TabSet1->setObjectName(QStringLiteral("TabSet1"));
    TabSet1->setShape(QTabBar::RoundedSouth);
    TabSet1->addTab(QStringLiteral("&Seznam"));
    TabSet1->addTab(QStringLiteral("Ú&daje k převzetí"));
    TabSet1->hide();
    if (auto *column = qobject_cast<QVBoxLayout *>(ClientArea()->layout()))
        column->insertWidget(1, TabSet1);
    connect(TabSet1, &QTabBar::currentChanged, this, [this](int index) { tabChanged(index); });

    btOK->setText(QStringLiteral("&Převzít jen &označení dokladu"));
    btOK->setToolTip(QStringLiteral("Převezme jen označení vybraného dokladu (údaj Doklad)"));
    btOkAll = new QPushButton(QStringLiteral("&Převzít údaje"), ClientArea());
    btOkAll->setObjectName(QStringLiteral("btOkAll"));
    btOkAll->setToolTip(QStringLiteral("Převezme všechny údaje, které je možné podle vybraného záznamu naplnit"));
    btCancel->setText(QStringLiteral("S&torno"));
    btCancel->setToolTip(QStringLiteral("Zavře okno bez převzetí údajů"));
    if (auto *buttons = qobject_cast<QHBoxLayout *>(btOK->parentWidget()->layout()->itemAt(2)->layout()))
        buttons->insertWidget(buttons->indexOf(btCancel), btOkAll);
    // The base's OK closes the window; the choice is recorded before that.
    disconnect(btOK, &QPushButton::clicked, nullptr, nullptr);
    connect(btOK, &QPushButton::clicked, this, [this] {
        m_takeData = false;
        SetModalResult(mrOk);
    });
    connect(btOkAll, &QPushButton::clicked, this, [this] {
        m_takeData = true;
        SetModalResult(mrOk);
    });
    // A double click takes the data over even where only the data button is offered.
    disconnect(FDBGrid1, &QAbstractItemView::doubleClicked, nullptr, nullptr);
    connect(FDBGrid1, &QAbstractItemView::doubleClicked, this, [this] { btOkAll->click(); });
    resize(640, 300);
}

bool TfmCVyberUhrDoklPZ::Prepare(TdmC &dm, const QString &sql, const QVariantMap &params, bool showAmount,
                                 bool bankFields, bool selectMode)
{
    m_dm = &dm;
    m_showAmount = showAmount;
    m_bankFields = bankFields;
    m_selectMode = selectMode;
    m_found = OpenQuery(sql, params, {static_cast<const TDataSet *>(dm.taPZ)}, false, true);
    btOK->setText(QStringLiteral("&Převzít jen &označení dokladu"));
    btOK->setVisible(m_found && selectMode);
    btOkAll->setVisible(m_found);
    TabSet1->setVisible(m_found);
    btOkAll->setDefault(m_found);
    btOK->setDefault(false);
    btCancel->setDefault(!m_found);
    return m_found;
}

QStringList TfmCVyberUhrDoklPZ::SeznamUdaju() const
{
    QStringList lines;
    if (!IsFirmaOpen())
        return lines;
    const TBoFirma &firma = *CurrentFirma();
    if (m_selectMode)
        lines << QStringLiteral("Uhrazovaný doklad");
    if (m_showAmount)
        lines << QStringLiteral("Částka");
    lines << QStringLiteral("Text") << QStringLiteral("Firma");
    if (firma.IsDomacnost()) {
        if (!m_bankFields)
            lines << QStringLiteral("Místo") << QStringLiteral("Činnost") << QStringLiteral("Osoba");
    } else {
        if (firma.PlatDPH)
            lines << QStringLiteral("Informace o DPH");
        if (!m_bankFields)
            lines << QStringLiteral("Středisko") << QStringLiteral("Výkon") << QStringLiteral("Zakázka");
    }
    if (m_bankFields)
        lines << QStringLiteral("Bankovní účet") << QStringLiteral("Kód banky") << QStringLiteral("Variabilní symbol");
    return lines;
}

void TfmCVyberUhrDoklPZ::tabChanged(int index)
{
    auto *stack = findChild<QStackedLayout *>();
    if (!stack)
        return;
    if (index == 1) {
        meSeznamUdaju->setPlainText(SeznamUdaju().join(u'\n'));
        stack->setCurrentWidget(meSeznamUdaju);
    } else {
        stack->setCurrentWidget(m_found ? static_cast<QWidget *>(FDBGrid1) : paMsg);
    }
}

QString BuildVyberUhrDoklPZSql(const TdmC &dm, const QString &keyField)
{
    const QString last = dm.Company().IsPU() ? QStringLiteral("ParZnak") : QStringLiteral("Druh");
    return QStringLiteral(
               "SELECT DokladS,Celkem,Uhrazeno,Zalohy,KdyVystaveno,Text,Mena,FirmaNazev,FirmaJmeno,FirmaMisto,"
               "Stredisko,Vykon,Zakazka,%1 FROM %2 WHERE %3=:Hodnota ")
        .arg(last, GetSqlTableName(*dm.taPZ), keyField);
}

bool ShowVyberUhrDoklPZ(TdmC &dm, const QString &caption, const QString &keyField, const QString &value,
                        bool showAmount, bool bankFields, bool selectMode, bool &takeData, QVariantList &row)
{
    row.clear();
    takeData = false;
    FormPtr<TfmCVyberUhrDoklPZ> form = TForm::Create<TfmCVyberUhrDoklPZ>(*dm.taPZ->Database());
    form->SetCaption(caption);
    form->Prepare(dm, BuildVyberUhrDoklPZSql(dm, keyField), {{QStringLiteral("Hodnota"), value}}, showAmount,
                  bankFields, selectMode);
    const bool chosen = form->ShowModal() == mrOk;
    if (chosen)
        row = form->CurrentRow();
    takeData = form->TakeData();
    return chosen;
}

bool VyberUhrDoklPZByVarSym(TdmC &dm, const QString &varSym, bool showAmount, bool &takeData, QVariantList &row)
{
    return ShowVyberUhrDoklPZ(dm, QStringLiteral("%1 s variabilním symbolem %2 ").arg(dm.dmL().TextPZ, varSym),
                              QStringLiteral("VarSym"), varSym, showAmount, false, true, takeData, row);
}

bool AskPrevzitUdajePZ(TdmC &dm, const QString &dokladS, bool showAmount, bool bankFields, bool &takeData,
                       QVariantList &row)
{
    return ShowVyberUhrDoklPZ(dm, QStringLiteral("%1 - převzít údaje z dokladu %2?").arg(dm.dmL().TextPZ, dokladS),
                              QStringLiteral("DokladS"), dokladS, showAmount, bankFields, false, takeData, row);
}
