#include "app/QFAbsPruv.h"

#include "lib/util/GuardedCall.h"

#include <QPushButton>

#include <algorithm>

TfmAbsPruv::TfmAbsPruv(QWidget *parent)
    : TfmAbs(parent)
{
    setObjectName(QStringLiteral("fmAbsPruv"));
    Layout.Build(ClientArea(), "paButtons");
    connect(Layout.bibDalsi, &QPushButton::clicked, this, [this] { RunGuarded([this] { NextClick(); }); });
    connect(Layout.bibZpet, &QPushButton::clicked, this, [this] { RunGuarded([this] { BackClick(); }); });
    connect(Layout.bibStorno, &QPushButton::clicked, this, [this] { RunGuarded([this] { CancelPruv(); }); });
    resize(520, 360);
}

TfmAbsPruv::~TfmAbsPruv() = default;

void TfmAbsPruv::NextClick()
{
    NextPage();
    UpdateButtons();
    ShowPage();
}

void TfmAbsPruv::BackClick()
{
    PrevPage();
    ShowPage();
    UpdateButtons();
}

void TfmAbsPruv::NextPage()
{
    ++m_page;
    if (m_lastPage < m_page)
        Close();
}

void TfmAbsPruv::PrevPage()
{
    m_page = std::max(0, m_page - 1);
}

void TfmAbsPruv::CancelPruv()
{
    Close();
}

void TfmAbsPruv::SetNextCaption(bool isLast)
{
    Layout.bibDalsi->setText(QString::fromUtf8(WizardNextCaption(isLast)));
}

void TfmAbsPruv::StartPruv()
{
    m_page = 0;
    m_lastPage = 0;
    UpdateButtons();
    ShowPage();
}
