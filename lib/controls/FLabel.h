#pragma once

#include <QColor>
#include <QLabel>
#include <QPointer>

#include "lib/controls/FFieldsInfo.h"

// The caption beside an edit: right-aligned and sized to its text by default.
class TFCustomLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TFCustomLabel(QWidget *parent = nullptr);

    bool AutoSize() const { return m_autoSize; }
    void SetAutoSize(bool on);
    bool ShowAccelChar() const { return m_showAccelChar; }
    void SetShowAccelChar(bool on);
    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool on);
    void SetCaption(const QString &caption);
    QString Caption() const { return text(); }
    void SetLabelAlignment(Qt::Alignment alignment);
    bool IsRightAligned() const { return alignment() & Qt::AlignRight; }

    // Sizes the label to its text; a right-aligned label keeps its right edge.
    void AdjustBounds();
    // In a layout the label asks for its text and the marker column, so no letter is cut off.
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    // What the label adds to its text width (the marker column of TFLabel).
    virtual int ExtraWidth() const { return 0; }
    int TextFlags() const;
    QSize MeasureText() const;
    void changeEvent(QEvent *event) override;

private:
    bool m_autoSize = true;
    bool m_showAccelChar = true;
    bool m_transparent = false;
};

// The label of a data form's field: a marker at its right edge tells that the field is a tab stop or
// is duplicated, and in lookup mode the first letter shows in the lookup colour.
class TFLabel : public TFCustomLabel
{
    Q_OBJECT
public:
    static constexpr int MarkerWidth = 9;
    enum Marker
    {
        NoMarker = -1,
        TabMarker = 0,
        DuplMarker = 1,
        TabDuplMarker = 2,
        DesignMarker = 3
    };

    explicit TFLabel(QWidget *parent = nullptr);

    bool LkpMode = false;
    bool LkpModeByFieldTag = true;
    QColor LkpColor = Qt::blue;
    bool DuplTabBmp() const { return m_duplTabBmp; }
    void SetDuplTabBmp(bool on);
    TFFieldsInfo *FieldsInfo() const { return m_fieldsInfo; }
    void SetFieldsInfo(TFFieldsInfo *info);

    int MarkerIndex() const { return m_marker; }
    // The field of the edit or check box the label belongs to (its buddy), or nil.
    TField *GetField() const;
    void RefreshMarker();
    bool IsLookupMode() const;

protected:
    int ExtraWidth() const override;
    void paintEvent(QPaintEvent *event) override;

private:
    int m_marker = NoMarker;
    bool m_duplTabBmp = true;
    QPointer<TFFieldsInfo> m_fieldsInfo;
};

// The marker images "labTAB", "labDUPL", "labTABDUPL" and "labNO", 9 × 12 pixels, shared by all labels.
const QPixmap &LabelMarkerImage(int index);
