#include "app/QFAbsPage.h"

#include "lib/datasets/FDBTable.h"
#include "platform/db/TDataSource.h"
#include "platform/ui/TDBGrid.h"

#include <QScrollArea>
#include <QVBoxLayout>

TfmAbsPage::TfmAbsPage(QWidget *parent)
    : TfmAbs(parent)
{
    setObjectName(QStringLiteral("fmAbsPage"));
    sbAllPage = new QScrollArea(ClientArea());
    sbAllPage->setObjectName(QStringLiteral("sbAllPage"));
    sbAllPage->setWidgetResizable(true);
    sbAllPage->setFrameShape(QFrame::NoFrame);
    sbAllPage->setWidget(new QWidget);
    auto *layout = new QVBoxLayout(ClientArea());
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(sbAllPage);
}

TfmAbsPage::~TfmAbsPage() = default;

QWidget *TfmAbsPage::PageContent() const
{
    return sbAllPage->widget();
}

void TfmAbsPage::SetSelColor(const QColor &color)
{
    if (color == SelColor())
        return;
    TfmAbs::SetSelColor(color);
    // The page's controls may already stand in the host's panel, so they are looked for under sbAllPage.
    for (TDBGrid *grid : sbAllPage->findChildren<TDBGrid *>()) {
        TDataSource *source = grid->DataSource();
        if (auto *table = source ? dynamic_cast<TFTable *>(source->DataSet()) : nullptr) {
            table->SetMarkColor(color);
            grid->viewport()->update();
        }
    }
}
