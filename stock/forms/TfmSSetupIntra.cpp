#include "stock/forms/TfmSSetupIntra.h"

#include "stock/DataModS.h"
#include "stock/codes/StockCodeLists.h"

#include "app/dialogs/TfmMsgList.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/ExIniFile.h"

#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

const TfmSSetupIntra::TEditKey TfmSSetupIntra::kEdits[7] = {
    {&TfmSSetupIntra::edStatOdesl, "StatOdes", "ZemeOdPrij", 2},
    {&TfmSSetupIntra::edStatPuvodu, "StatUrceni", "ZemePuvodu", 2},
    {&TfmSSetupIntra::edKrajUrc, "Kraj", "KrajOdPrij", 2},
    {&TfmSSetupIntra::edDodaciPodm, "DodaciPodm", "DodPodminky", 3},
    {&TfmSSetupIntra::edDruhDopr, "Doprava", "DruhDopravy", 1},
    {&TfmSSetupIntra::edTransakce, "Transakce", "Transakce", 2},
    {&TfmSSetupIntra::edZvlPohyb, "ZvlPohyb", "ZvlPohyb", 2},
};

TfmSSetupIntra::TfmSSetupIntra(TdmS &dm, QWidget *parent)
    : TfmAbs(parent)
    , m_dm(dm)
{
    setObjectName(QStringLiteral("fmSSetupIntra"));
    SetCaption(QStringLiteral("Nastavení přenosu položek dokladu do Intrastatu"));
    QWidget *client = ClientArea();
    auto *layout = new QVBoxLayout(client);
    auto *grid = new QGridLayout;
    const struct
    {
        QLineEdit *TfmSSetupIntra::*Edit;
        const char *Name;
        const char *Label;
    } rows[] = {{&TfmSSetupIntra::edStatOdesl, "edStatOdesl", "Stát odeslání"},
                {&TfmSSetupIntra::edStatPuvodu, "edStatPuvodu", "Stát původu/určení"},
                {&TfmSSetupIntra::edKrajUrc, "edKrajUrc", "Kraj určení/původu"},
                {&TfmSSetupIntra::edDodaciPodm, "edDodaciPodm", "Dodací podmínky"},
                {&TfmSSetupIntra::edDruhDopr, "edDruhDopr", "Druh dopravy"},
                {&TfmSSetupIntra::edTransakce, "edTransakce", "Transakce"},
                {&TfmSSetupIntra::edZvlPohyb, "edZvlPohyb", "Zvláštní pohyb"}};
    int line = 0;
    for (const auto &row : rows) {
        auto *edit = new QLineEdit(client);
        edit->setObjectName(QLatin1String(row.Name));
        edit->setToolTip(QStringLiteral("Seznam hodnot nabídne klávesa F12"));
        edit->installEventFilter(this);
        this->*row.Edit = edit;
        auto *label = new QLabel(QString::fromUtf8(row.Label), client);
        label->setBuddy(edit);
        if (row.Edit == &TfmSSetupIntra::edStatOdesl)
            laStatOdesl = label;
        grid->addWidget(label, line, 0);
        grid->addWidget(edit, line, 1);
        ++line;
    }
    layout->addLayout(grid);
    auto *buttons = new QHBoxLayout;
    btGenerovat = new QPushButton(QStringLiteral("&Generovat"), client);
    btGenerovat->setObjectName(QStringLiteral("btGenerovat"));
    btGenerovat->setDefault(true);
    btZrusit = new QPushButton(QStringLiteral("&Zrušit"), client);
    btZrusit->setObjectName(QStringLiteral("btZrusit"));
    buttons->addStretch(1);
    buttons->addWidget(btGenerovat);
    buttons->addWidget(btZrusit);
    layout->addLayout(buttons);
    connect(btGenerovat, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(btZrusit, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    resize(360, 280);
}

void TfmSSetupIntra::Offer(const TIntraDefaults &values)
{
    const QString given[] = {values.ZemeOdPrij, values.ZemePuvodu, values.KrajOdPrij, values.DodPodminky,
                             values.DruhDopravy, values.Transakce,  values.ZvlPohyb};
    for (int i = 0; i < 7; ++i)
        if (!given[i].isEmpty() && (this->*kEdits[i].Edit)->isEnabled())
            (this->*kEdits[i].Edit)->setText(given[i]);
}

TIntraDefaults TfmSSetupIntra::Values() const
{
    TIntraDefaults values;
    values.ZemeOdPrij = edStatOdesl->isEnabled() ? edStatOdesl->text() : QString();
    values.ZemePuvodu = edStatPuvodu->text();
    values.KrajOdPrij = edKrajUrc->text();
    values.DodPodminky = edDodaciPodm->text();
    values.DruhDopravy = edDruhDopr->text();
    values.Transakce = edTransakce->text();
    values.ZvlPohyb = edZvlPohyb->text();
    return values;
}

void TfmSSetupIntra::SetDispatch()
{
    edStatOdesl->clear();
    edStatOdesl->setEnabled(false);
    laStatOdesl->setEnabled(false);
}

void TfmSSetupIntra::ChooseValue(QLineEdit &edit)
{
    if (!edit.isEnabled())
        return;
    for (const TEditKey &key : kEdits) {
        if (this->*key.Edit != &edit)
            continue;
        TField *field = m_dm.taIntra->FindField(QLatin1String(key.Field));
        QStringList lines;
        int index = -1;
        if (!field || !FillStockCodeList(*field, lines, index))
            return;
        index = -1;
        for (int i = 0; i < lines.size() && !edit.text().isEmpty(); ++i)
            if (lines[i].left(key.Length).trimmed() == edit.text().trimmed()) {
                index = i;
                break;
            }
        if (ChooseFromMsgList(QStringLiteral("Vyberte hodnotu ze seznamu"), lines, index) == mrOk && index >= 0 &&
            index < lines.size())
            edit.setText(lines[index].left(key.Length).trimmed());
        return;
    }
}

bool TfmSSetupIntra::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress)
        if (auto *edit = qobject_cast<QLineEdit *>(watched)) {
            const auto *key = static_cast<QKeyEvent *>(event);
            if (key->key() == Qt::Key_F12 || (key->key() == Qt::Key_Up && key->modifiers() & Qt::ControlModifier)) {
                ChooseValue(*edit);
                return true;
            }
        }
    return TfmAbs::eventFilter(watched, event);
}

void TfmSSetupIntra::LoadFromIni(TExIniFile &ini)
{
    TfmAbs::LoadFromIni(ini);
    for (const TEditKey &key : kEdits)
        (this->*key.Edit)->setText(ini.ReadString(GetIniSection(), QLatin1String(key.IniKey), QString()));
}

void TfmSSetupIntra::SaveToIni(TExIniFile &ini)
{
    TfmAbs::SaveToIni(ini);
    for (const TEditKey &key : kEdits)
        ini.WriteString(GetIniSection(), QLatin1String(key.IniKey), (this->*key.Edit)->text());
}

namespace {

int showSetupIntra(TdmS &dm, TIntraDefaults &values, bool dispatch)
{
    FormPtr<TfmSSetupIntra> dialog = TForm::Create<TfmSSetupIntra>(dm);
    if (dispatch)
        dialog->SetDispatch();
    dialog->Offer(values);
    if (dialog->ShowModal() != mrOk)
        return 2;
    const QString zemeOdPrij = values.ZemeOdPrij;
    values = dialog->Values();
    if (dispatch)
        values.ZemeOdPrij = zemeOdPrij;
    return 1;
}

} // namespace

int ShowSetupIntraDovoz(TdmS &dm, TIntraDefaults &values)
{
    return showSetupIntra(dm, values, false);
}

int ShowSetupIntraVyvoz(TdmS &dm, TIntraDefaults &values)
{
    return showSetupIntra(dm, values, true);
}
