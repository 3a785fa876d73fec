#pragma once

#include "app/QFAbs.h"

class QFrame;
class QLabel;
class QProgressBar;

// The splash window shown while the program starts: the product picture, the version and a progress
// bar, centred over the place where the main window will appear. It reads the main window's placement
// from the last user's settings and never writes anything.
class TfmAbsUvodni : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmAbsUvodni(QWidget *parent = nullptr);

    QString GetUserIniName() const override;
    QString GetIniSection() const override { return QStringLiteral("Main"); }
    int GetCenteredTop() const override;
    int GetCenteredLeft() const override;
    int GetDefaultTop() const override { return GetCenteredTop(); }
    int GetDefaultLeft() const override { return GetCenteredLeft(); }
    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &) override {}

    // The start-up drives the progress: its range, then a step for each stage done.
    void SetProgressRange(int minimum, int maximum);
    void StepProgress(int by = 1);
    int ProgressPosition() const;
    QProgressBar *Progress() const { return m_progress; }
    QLabel *VersionLabel() const { return m_laVerze; }

protected:
    void FormCreate() override;
    virtual void ArrangeImage();
    // The picture; none in the base.
    virtual QPixmap ProductPicture() const { return {}; }

    QFrame *m_bvOuter;
    QFrame *m_bvInner;
    QLabel *m_image;
    QLabel *m_laVerze;
    QLabel *m_laCopyR;
    QProgressBar *m_progress;
};
