#pragma once

#include "app/QFAbs.h"

class QScrollArea;

// A form whose content another window shows as one of its pages (company settings, the posting page):
// the host takes sbAllPage into its own panel. A page keeps no placement, colour or key of its own.
class TfmAbsPage : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmAbsPage(QWidget *parent = nullptr);
    ~TfmAbsPage() override;

    void LoadFromIni(TExIniFile &) override {}
    void SaveToIni(TExIniFile &) override {}
    // The marking colour reaches the tables shown in the page's grids.
    void SetSelColor(const QColor &color) override;

    QScrollArea *sbAllPage = nullptr;
    // The widget inside sbAllPage that holds the page's controls.
    QWidget *PageContent() const;
};
