#pragma once

#include "platform/report/TReportDesign.h"
#include "reports/designer/DesignerData.h"

#include <QWidget>

#include <functional>

class QFormLayout;

// The property panel: the selected control's or band's properties, each change one step of the
// design. Places and sizes are in millimetres; what a control's locks forbid is shown disabled.
class TDesignerProperties : public QWidget
{
    Q_OBJECT
public:
    TDesignerProperties(TReportDesign &design, const TDesignDataSets &dataSets, QWidget *parent = nullptr);

    // Shows the control's properties, else the band's, else nothing.
    void Show(TControlRef control, TBandRef band);
    // The own controls' dialogs open from here as from a double click.
    std::function<void(TControlRef)> OpenOwnDialog;

Q_SIGNALS:
    void Changed();

private:
    void clear();
    void showControl(TControlRef ref);
    void showBand(TBandRef ref);
    void changeControl(const std::function<void(TReportControl &)> &edit);
    void changeBand(const std::function<void(TReportBand &)> &edit);

    TReportDesign &m_design;
    TDesignDataSets m_dataSets;
    QFormLayout *m_form = nullptr;
    TControlRef m_control;
    TBandRef m_band;
};
