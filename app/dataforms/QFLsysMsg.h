#pragma once

#include "app/colors/TfmBarvy.h"
#include "app/dataforms/QFAbsDb.h"

#include <QPointer>

class TdmLsys;

// The list of the system messages stored about records ("Hlášení"): all of them, those of the active
// data window or those of its current record, by type, each leading to its record and field. One at
// most exists; it follows the active data window.
class TfmLsysMsg : public TfmAbsDb, public TMessageColors
{
    Q_OBJECT
public:
    enum
    {
        vmAll = 0,
        vmForm = 1,
        vmRecord = 2
    };
    enum
    {
        tmErrors = 1,
        tmWarnings = 2,
        tmTips = 4
    };

    explicit TfmLsysMsg(TdmLsys &dm, QWidget *parent = nullptr);
    ~TfmLsysMsg() override;

    static TfmLsysMsg *Instance();

    void ActiveFormChanged(TfmAbsDb *form);
    void CurrentRecordChanged(TDataSet &dataSet);
    int TypeMask() const { return m_mask; }
    int MsgViewMode() const { return m_mode; }
    void SetTypeMask(int mask);
    void SetMsgViewMode(int mode);
    void SetErrorColor(const QColor &color) override;
    void SetWarningColor(const QColor &color) override;
    void SetTipColor(const QColor &color) override;
    void SetInvalidColor(const QColor &color) override;
    QColor ErrorColor() const override { return m_colors[0]; }
    QColor WarningColor() const override { return m_colors[1]; }
    QColor TipColor() const override { return m_colors[2]; }
    QColor InvalidColor() const override { return m_colors[3]; }
    // "Změnit barvy": the grid and the colours of the kinds of message.
    void ChooseColorForm() override;
    // Opens the record of the current message in its window.
    void GotoRecord();
    void UpdateCaption();
    QString CaptionBase() const override;
    TfmAbsDb *ActiveDataForm() const { return m_activeForm; }

    void LoadFromIni(TExIniFile &ini) override;
    void SaveToIni(TExIniFile &ini) override;
    int GetDefaultViewMode() const override { return vmGrid; }
    int GetDefaultTop() const override;
    int GetDefaultLeft() const override;

protected:
    void OnDbFormCreate() override;
    void FormCreate() override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void OnDestroy() override;

private:
    bool accepts(TDataSet &message) const;
    void installFilter();
    void refilter();
    void setColor(int index, const QColor &color);
    void updateChecks();

    TdmLsys &m_dm;
    QPointer<TfmAbsDb> m_activeForm;
    TDataSet *m_currentDataSet = nullptr;
    int m_mask = tmErrors | tmWarnings | tmTips;
    int m_mode = vmRecord;
    QColor m_colors[4]{QColor(255, 0, 0), QColor(0, 0, 255), QColor(0, 128, 0), QColor(0, 0, 0)};
    QHash<QString, QAction *> m_items;
};

// Opens the message list, or brings it forward; nothing without an open company's system module.
TfmLsysMsg *ShowLsysMsg();
