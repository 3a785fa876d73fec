#include "app/QFAbsMdiPruv.h"

#include "lib/util/GuardedCall.h"

#include <QPushButton>

TfmAbsMdiPruv::TfmAbsMdiPruv(QWidget *parent)
    : TfmAbsMdi(parent)
{
    setObjectName(QStringLiteral("fmAbsMdiPruv"));
    Layout.Build(ClientArea(), "Panel4");
    connect(Layout.bibDalsi, &QPushButton::clicked, this, [this] { RunGuarded([this] { NextPage(); }); });
    connect(Layout.bibZpet, &QPushButton::clicked, this, [this] { RunGuarded([this] { PrevPage(); }); });
    connect(Layout.bibStorno, &QPushButton::clicked, this, [this] { RunGuarded([this] { FinishPruv(false); }); });
    resize(560, 380);
}

TfmAbsMdiPruv::~TfmAbsMdiPruv() = default;

void TfmAbsMdiPruv::OnDestroy()
{
    OnPruvDestroy();
    TfmAbsMdi::OnDestroy();
}

bool TfmAbsMdiPruv::NextPage()
{
    LeavePage();
    ++m_page;
    if (m_lastPage < m_page) {
        FinishPruv(true);
        return false;
    }
    ShowPage();
    UpdateButtons();
    OnPageEntered();
    return true;
}

bool TfmAbsMdiPruv::PrevPage()
{
    if (m_page == 0)
        return false;
    LeavePage();
    --m_page;
    ShowPage();
    UpdateButtons();
    OnPageEntered();
    return true;
}

void TfmAbsMdiPruv::FinishPruv(bool finished)
{
    Close();
}

void TfmAbsMdiPruv::UpdateButtons()
{
    Layout.bibDalsi->setEnabled(m_lastPage >= m_page);
    Layout.bibZpet->setEnabled(m_page > 0);
    SetNextCaption(m_page == m_lastPage);
}

void TfmAbsMdiPruv::SetNextCaption(bool isLast)
{
    Layout.bibDalsi->setText(QString::fromUtf8(WizardNextCaption(isLast)));
}

void TfmAbsMdiPruv::StartPruv()
{
    m_page = 0;
    m_lastPage = 0;
    m_counter = 0;
    ShowPage();
    UpdateButtons();
    OnPageEntered();
}
