/*
 * Shows a page's settings for editing and hands them back as a new page: construct it with the
 * current page, run it, and call Page() once it is accepted.
 */
#pragma once

#include "platform/report/TReportModel.h"

#include <QDialog>

class QCheckBox;
class QComboBox;
class QDoubleSpinBox;
class QRadioButton;
class QSpinBox;

// "Vzhled stránky": the paper, its orientation, the margins and the columns, in millimetres.
class TfmPageSetup : public QDialog
{
    Q_OBJECT
public:
    TfmPageSetup(const TReportPage &page, QWidget *parent = nullptr);
    TReportPage Page() const;

    QComboBox *Paper() const { return m_paper; }
    QDoubleSpinBox *PaperWidth() const { return m_width; }
    QDoubleSpinBox *PaperHeight() const { return m_height; }
    QRadioButton *Landscape() const { return m_landscape; }
    // The side indexes the array directly and must be 0 to 3.
    QDoubleSpinBox *Margin(int side) const { return m_margins[side]; } // left, top, right, bottom

private:
    void paperChosen();
    // Closes the dialog only when the margins leave a printable area; otherwise it warns and stays
    // open.
    void accept() override;

    QComboBox *m_paper = nullptr;
    QDoubleSpinBox *m_width = nullptr;
    QDoubleSpinBox *m_height = nullptr;
    QRadioButton *m_portrait = nullptr;
    QRadioButton *m_landscape = nullptr;
    QDoubleSpinBox *m_margins[4] = {};
    QSpinBox *m_columns = nullptr;
    QDoubleSpinBox *m_columnSpace = nullptr;
    QCheckBox *m_columnsAcross = nullptr;
};
