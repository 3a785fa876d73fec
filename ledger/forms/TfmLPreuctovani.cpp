#include "ledger/forms/TfmLPreuctovani.h"

#include "ledger/DataModL.h"
#include "ledger/PreuctovaniRights.h"
#include "ledger/forms/ExclusiveTables.h"
#include "ledger/posting/PostingSettings.h"
#include "ledger/posting/Preuctovani.h"

#include "data/PostingRoutines.h"
#include "data/users/CurrentUser.h"
#include "data/users/TBoUser.h"
#include "lib/controls/FEdit.h"
#include "lib/datasets/FDBTable.h"
#include "lib/util/FSysUtils.h"
#include "lib/util/RecExists.h"
#include "platform/db/TDatabase.h"
#include "platform/sys/Exception.h"
#include "platform/ui/Hourglass.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

const QString kPreuctovaniCaption = QStringLiteral("Přeúčtování");

bool accountExists(TTable &rozvrh, const QString &ucet)
{
    return !ucet.isEmpty() && RecExists(rozvrh, QStringLiteral("Ucet"), ucet);
}

} // namespace

TfmLPreuctovani::TfmLPreuctovani(TdmL &dm, std::vector<TdmAbs *> modules, QWidget *parent)
    : TfmAbsDialog(parent)
    , m_dm(dm)
    , m_modules(std::move(modules))
{
    setObjectName(QStringLiteral("fmLPreuctovani"));
    SetCaption(kPreuctovaniCaption);
    fedZUctu = new TFEdit(ClientArea());
    fedZUctu->setObjectName(QStringLiteral("fedZUctu"));
    fedNaUcet = new TFEdit(ClientArea());
    fedNaUcet->setObjectName(QStringLiteral("fedNaUcet"));
    auto *laZUctu = new QLabel(QStringLiteral("&Z účtu"), ClientArea());
    laZUctu->setBuddy(fedZUctu);
    auto *laNaUcet = new QLabel(QStringLiteral("&Na účet"), ClientArea());
    laNaUcet->setBuddy(fedNaUcet);
    auto *text = new QLabel(QStringLiteral("Přeúčtování provede změnu účtu v záznamech \r\nvšech agend, seznamů a "
                                           "nastavení které obsahují \r\nzadaný účet. (Mimo účtového rozvrhu.)")
                                .remove(QLatin1Char('\r')),
                            ClientArea());
    laProgress = new QLabel(ClientArea());
    laProgress->setObjectName(QStringLiteral("laProgress"));
    laProgress->hide();
    ProgressBar1 = new QProgressBar(ClientArea());
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
    btOK = new QPushButton(QStringLiteral("&OK"), ClientArea());
    btOK->setObjectName(QStringLiteral("btOK"));
    btStorno = new QPushButton(QStringLiteral("&Storno"), ClientArea());
    btStorno->setObjectName(QStringLiteral("btStorno"));
    DefaultButton = btOK;
    CancelButton = btStorno;

    auto *edits = new QGridLayout;
    edits->addWidget(laZUctu, 0, 0);
    edits->addWidget(fedZUctu, 0, 1);
    edits->addWidget(laNaUcet, 1, 0);
    edits->addWidget(fedNaUcet, 1, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOK);
    buttons->addWidget(btStorno);
    auto *layout = new QVBoxLayout(ClientArea());
    layout->addLayout(edits);
    layout->addWidget(text);
    layout->addWidget(laProgress);
    layout->addWidget(ProgressBar1);
    layout->addLayout(buttons);

    connect(fedZUctu, &QLineEdit::textChanged, this, [this] { UpdateOkEnabled(); });
    connect(fedNaUcet, &QLineEdit::textChanged, this, [this] { UpdateOkEnabled(); });
    connect(btOK, &QPushButton::clicked, this, [this] {
        if (Preuctovat(fedZUctu->text().trimmed(), fedNaUcet->text().trimmed()))
            SetModalResult(mrOk);
    });
    connect(btStorno, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    UpdateOkEnabled();
}

TfmLPreuctovani::~TfmLPreuctovani() = default;

void TfmLPreuctovani::UpdateOkEnabled()
{
    TFTable &rozvrh = *m_dm.taRozvrh;
    btOK->setEnabled(rozvrh.Active() && accountExists(rozvrh, fedZUctu->text().trimmed()) &&
                     accountExists(rozvrh, fedNaUcet->text().trimmed()));
}

void TfmLPreuctovani::OnKeyDown(int &key, Qt::KeyboardModifiers shift)
{
    // Enter in the target account moves on to the button rather than starting the re-posting at once.
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && shift == Qt::NoModifier && fedNaUcet->hasFocus()) {
        key = 0;
        btOK->setFocus();
        return;
    }
    TfmAbsDialog::OnKeyDown(key, shift);
}

bool TfmLPreuctovani::Preuctovat(const QString &zUctu, const QString &naUcet)
{
    if (CheckUnsavedTable(*m_dm.taRozvrh))
        return false;
    HourglassScope hourglass;
    TDatabase &db = *m_dm.taRozvrh->Database();
    TExclusiveTables taken(db, m_modules);
    if (!taken.Take(PreuctovaniTables())) {
        ShowErrorMsg(kPreuctovaniCaption,
                     QStringLiteral("Nelze otevřít tabulku %1. Může mít rozpracovaný a neuložený záznam nebo je "
                                    "blokována jiným uživatelem. Přeúčtování se neprovedlo. Zajistěte "
                                    "uvolnění tabulky a pak spusťte přeúčtování znovu.")
                         .arg(taken.Refused()));
        return false;
    }
    laProgress->setText(QStringLiteral("Přeúčtování ..."));
    laProgress->show();
    ProgressBar1->setRange(0, 0);
    TPreuctovaniResult result;
    try {
        result = ::Preuctovat(db, LoadPostingSettings(m_dm.Company(), db), zUctu, naUcet,
                              [](const QStringList &tables) { RequirePreuctovaniRights(CurrentUser(), tables); });
    } catch (const EAbort &) {
        result = {}; // the refusal has been shown
    } catch (const Exception &e) {
        result = {false, e.Message()};
    }
    taken.Release();
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(result.Done ? 1 : 0);
    laProgress->hide();
    repositionChart(zUctu);
    if (result.Done)
        ShowInfoMsg(kPreuctovaniCaption, result.Message);
    else if (!result.Message.isEmpty())
        ShowErrorMsg(kPreuctovaniCaption, result.Message);
    return result.Done;
}

// The chart shows the rebuilt balances, standing on the account it stood on before.
void TfmLPreuctovani::repositionChart(const QString &ucet)
{
    TFTable &rozvrh = *m_dm.taRozvrh;
    if (!rozvrh.Active())
        return;
    const QString current = rozvrh.FieldByName(QStringLiteral("Ucet"))->AsString();
    rozvrh.Refresh();
    if (!rozvrh.Locate(QStringLiteral("Ucet"), current.isEmpty() ? ucet : current))
        rozvrh.First();
}

void ShowPreuctovani(TdmL &dm, std::vector<TdmAbs *> modules, const QString &zUctu, const QString &naUcet)
{
    FormPtr<TfmLPreuctovani> form = TForm::Create<TfmLPreuctovani>(dm, std::move(modules));
    form->fedZUctu->setText(zUctu);
    form->fedNaUcet->setText(naUcet);
    form->ShowModal();
}
