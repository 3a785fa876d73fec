#include "ledger/settings/TfmLFirmaProdej.h"

#include "ledger/DataModL.h"
#include "ledger/settings/FirmaPageControls.h"

#include "data/DataModG.h"
#include "data/DataModLsys.h"
#include "lib/controls/FDBCheckBox.h"
#include "lib/controls/FDBEdit.h"
#include "lib/controls/FDBRadioGroup.h"
#include "lib/datasets/FDBTable.h"
#include "lib/datasets/StoreEvents.h"
#include "lib/util/FSysUtils.h"
#include "platform/sys/Exception.h"

#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QVBoxLayout>

namespace {

const char *const KeyFields[] = {"TextNadKlic", "TextPodKlic", "ObjTextNadKlic", "ObjTextPodKlic"};

TdmLsys *SystemModule()
{
    return DmGExists() ? dynamic_cast<TdmLsys *>(dmG().CompanyModule(TCompanyModule::Lsys)) : nullptr;
}

} // namespace

TfmLFirmaProdej::TfmLFirmaProdej(QWidget *parent)
    : TfmFirmaAbsPage(parent)
{
    setObjectName(QStringLiteral("fmLFirmaProdej"));
    QWidget *content = PageContent();
    auto *layout = new QVBoxLayout(content);
    auto *header =
        new QLabel(QStringLiteral("Pomocí následujících parametrů můžete ovlivnit způsob vystavování faktur, "
                                  "tisk a poštovních poukázek."),
                   content);
    header->setWordWrap(true);
    layout->addWidget(header);
    TdmL *dm = Ledger();
    TDataSource *source = dm ? dm->DataSourceOf(dm->taFirma) : nullptr;

    auto *splatnost = new QGroupBox(QStringLiteral(" Splatnost ve dnech "), content);
    auto *grid = new QGridLayout(splatnost);
    AddFieldEdit(*grid, 0, 0, QStringLiteral("Z&ákladní splatnost pohledávek"), QStringLiteral("SplatnostPohl"),
                 source);
    AddFieldEdit(*grid, 1, 0, QStringLiteral("&Tolerovaná doba splatnosti pohledávek"),
                 QStringLiteral("TolerovanaSplat"), source);
    AddFieldEdit(*grid, 2, 0, QStringLiteral("B&lízká doba splatnosti závazků"), QStringLiteral("BlizkaSplat"), source);
    layout->addWidget(splatnost);

    auto *fakturace = new QGroupBox(QStringLiteral(" Fakturace "), content);
    grid = new QGridLayout(fakturace);
    AddFieldEdit(*grid, 0, 0, QStringLiteral("&Konstantní symbol"), QStringLiteral("ImplKonSym"), source);
    grid->addWidget(NewFieldRadio(fakturace, QStringLiteral(" Zaokrouhlení částky celkem "),
                                  {QStringLiteral("na setiny (0,01)"), QStringLiteral("na desetiny (0,1)"),
                                   QStringLiteral("na jednotky (1)")},
                                  {QStringLiteral("-2"), QStringLiteral("-1"), QStringLiteral("0")},
                                  QStringLiteral("ZaokCelkem"), source),
                    1, 0, 1, 2);
    TFDBCheckBox *dphZPol =
        NewFieldCheck(fakturace, QStringLiteral("Součtovat DPH z položek"), QStringLiteral("PocitatDPHZPol"), source);
    dphZPol->setToolTip(QStringLiteral("Nastavujte jen ve vyjimečných případech.\r\nDo tabulky DPH je proveden součet "
                                       "jak základů tak DPH z položek dokladu.\r\nTato volba má vliv na všechny "
                                       "doklady. Její změnou dojde ke změně DPH."));
    grid->addWidget(dphZPol, 2, 0, 1, 2);
    grid->addWidget(
        NewFieldCheck(fakturace, QStringLiteral("Kontolovat duplicitu var.s."), QStringLiteral("CheckVS"), source), 3,
        0, 1, 2);
    layout->addWidget(fakturace);

    auto *dobirky = new QGroupBox(QStringLiteral(" Dobírky "), content);
    grid = new QGridLayout(dobirky);
    auto *dobirkyText = new QLabel(QStringLiteral("Poštovní poukázky typu A-V lze tisknout z fakturace. Směrový a "
                                                  "transakční kód určuje smlouva s poštou."),
                                   dobirky);
    dobirkyText->setWordWrap(true);
    grid->addWidget(dobirkyText, 0, 0, 1, 4);
    AddFieldEdit(*grid, 1, 0, QStringLiteral("&Směrový"), QStringLiteral("SlozenkySKod"), source)
        ->setToolTip(QStringLiteral("Směrový kód"));
    AddFieldEdit(*grid, 1, 1, QStringLiteral("T&ransakční"), QStringLiteral("SlozenkyTrKod"), source)
        ->setToolTip(QStringLiteral("Transakční kód"));
    AddFieldEdit(*grid, 2, 0, QStringLiteral("&Druh pro účtování poplatků poště"),
                 QStringLiteral("DruhProPostPoplatky"), source);
    layout->addWidget(dobirky);

    auto *intrastat = new QGroupBox(QStringLiteral(" Intrastat "), content);
    auto *intrastatLayout = new QVBoxLayout(intrastat);
    intrastatLayout->addWidget(NewFieldCheck(intrastat, QStringLiteral("Vytváření podkladů pro Intrastat"),
                                             QStringLiteral("Intrastat"), source));
    intrastatLayout->addWidget(
        NewFieldCheck(intrastat, QStringLiteral("Plný rozsah Intrastatu"), QStringLiteral("FullIntrastat"), source));
    layout->addWidget(intrastat);

    const auto memoPair = [&](const char *caption, const char *nad, const char *pod, QPlainTextEdit *&nadMemo,
                              QPlainTextEdit *&podMemo) {
        nadMemo = new QPlainTextEdit(content);
        nadMemo->setObjectName(QString::fromLatin1(nad));
        podMemo = new QPlainTextEdit(content);
        podMemo->setObjectName(QString::fromLatin1(pod));
        auto *label = new QLabel(QString::fromUtf8(caption), content);
        label->setBuddy(nadMemo);
        layout->addWidget(label);
        layout->addWidget(nadMemo);
        layout->addWidget(podMemo);
        for (QPlainTextEdit *memo : {nadMemo, podMemo}) {
            memo->setTabChangesFocus(true);
            memo->setMinimumHeight(50);
            memo->installEventFilter(this);
        }
    };
    memoPair("T&ext nad a pod položkami faktury", "MemoNadPolozky", "MemoPodPolozky", MemoNadPolozky, MemoPodPolozky);
    memoPair("T&ext nad a pod položkami objednávky", "ObjMemoNadPolozky", "ObjMemoPodPolozky", ObjMemoNadPolozky,
             ObjMemoPodPolozky);
    ReadMemos();
}

QList<QPlainTextEdit *> TfmLFirmaProdej::Memos() const
{
    return {MemoNadPolozky, MemoPodPolozky, ObjMemoNadPolozky, ObjMemoPodPolozky};
}

void TfmLFirmaProdej::ReadMemos()
{
    m_stored.clear();
    TFTable *firma = CompanyRecord();
    TdmLsys *lsys = SystemModule();
    for (int i = 0; i < 4; ++i) {
        QString text;
        TField *key = firma && firma->Active() ? firma->FindField(KeyFields[i]) : nullptr;
        if (key && !key->IsNull() && lsys)
            lsys->ReadMemo(*key, text);
        m_stored << text;
        Memos().at(i)->setPlainText(text);
    }
}

bool TfmLFirmaProdej::IsMemoChanged() const
{
    const QList<QPlainTextEdit *> memos = Memos();
    for (int i = 0; i < memos.size(); ++i)
        if (memos.at(i)->toPlainText() != m_stored.value(i))
            return true;
    return false;
}

bool TfmLFirmaProdej::StoreMemos()
{
    TFTable *firma = CompanyRecord();
    TdmLsys *lsys = SystemModule();
    if (!firma || !firma->Active() || !lsys)
        return false;
    const QList<QPlainTextEdit *> memos = Memos();
    try {
        TStoreEvents suspended(*firma);
        suspended.DetachAll();
        const auto restore = qScopeGuard([&suspended] { suspended.AttachAll(); });
        if (!IsEditing(firma))
            firma->Edit();
        for (int i = 0; i < memos.size(); ++i) {
            // Only a changed text is written: a new company keeps 0 in the keys of its empty texts, which
            // the memo table does not know, and rewriting such a text reported a lost key.
            if (memos.at(i)->toPlainText() == m_stored.value(i))
                continue;
            TField *key = firma->FieldByName(KeyFields[i]);
            if (!lsys->WriteMemo(*key, memos.at(i)->toPlainText()))
                key->Clear();
        }
        firma->Post();
        m_stored.clear();
        for (QPlainTextEdit *memo : memos)
            m_stored << memo->toPlainText();
        return true;
    } catch (const EAbort &) {
    } catch (const Exception &e) {
        const QString table = DmGExists() ? dmG().GetTableDisplayLabel(*firma) : firma->TableName();
        ShowErrorMsg(
            Caption(),
            QStringLiteral("Chyba při zápisu údaje text nad/pod položkami faktur do %1\n%2").arg(table, e.Message()));
    }
    return false;
}

bool TfmLFirmaProdej::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::FocusOut && Memos().contains(qobject_cast<QPlainTextEdit *>(watched)) &&
        IsMemoChanged())
        StoreMemos();
    return TfmFirmaAbsPage::eventFilter(watched, event);
}

bool TfmLFirmaProdej::SavePage()
{
    if (IsMemoChanged())
        StoreMemos();
    return SaveTables({{CompanyRecord(), false}});
}

bool TfmLFirmaProdej::CancelPage()
{
    return CancelTables({{CompanyRecord(), false}});
}

bool TfmLFirmaProdej::IsPageModified() const
{
    return IsEditing(CompanyRecord());
}
