#pragma once

#include "lib/controls/EditFrame.h"

#include <QColor>
#include <QDateTime>
#include <QLineEdit>

#include <functional>

enum TEditValueType
{
    evtText,
    evtFloat,
    evtDate
};

// The edit of dialogs and parameter forms that are not bound to a field. It holds text, a number or a
// date, shows numbers and dates through a display format while it does not have the focus, and has the
// frame mode of the data forms: on entry the whole value is highlighted, the first typed character
// replaces it, and the arrows, Home and End move between the form's fields.
class TFEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit TFEdit(QWidget *parent = nullptr);

    Qt::Alignment Alignment() const { return alignment() & Qt::AlignHorizontal_Mask; }
    void SetAlignment(Qt::Alignment alignment);
    bool Frame() const { return m_frame; }
    void SetFrame(bool on);
    TEditValueType EditValueType() const { return m_valueType; }
    void SetEditValueType(TEditValueType type);
    const QString &DisplayFormat() const { return m_displayFormat; }
    void SetDisplayFormat(const QString &format);
    QString DisplayText() const;
    unsigned DecimalPlaces() const { return m_decimalPlaces; }
    void SetDecimalPlaces(unsigned places);
    QColor NegNumberColor() const { return m_negNumberColor; }
    void SetNegNumberColor(const QColor &color);
    bool BeepOnError = true;
    int LastTextLen = 0; // kept for the form framework

    std::function<void(TFEdit *)> OnSysChange;
    std::function<void(QObject *)> OnDefaultValue;
    std::function<void(QWidget *, QWidget *&)> OnKeyEnterPress;

    QString GetAsString() const { return text(); }
    void SetAsString(const QString &value) { setText(value); }
    int GetAsInteger() const;
    void SetAsInteger(int value);
    double GetAsFloat() const;
    void SetAsFloat(double value);
    QDate GetAsDate() const;
    void SetAsDate(const QDate &value);
    QDateTime GetAsDateTime() const;
    void SetAsDateTime(const QDateTime &value);
    bool IsIntegerValid() const;
    bool IsDateValid() const;
    bool IsDateTimeValid() const;

    void SetSavedText() { m_savedText = text(); }
    const QString &SavedText() const { return m_savedText; }

protected:
    virtual bool IsValidChar(QChar key) const;
    virtual void DoDefaultValue();
    virtual void DoKeyEnterPress(QWidget *sender, QWidget *&nextControl);
    virtual void Beep();

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    bool frameKeyDown(QKeyEvent *event);
    bool plainKeyDown(QKeyEvent *event);
    void typeCharacter(QKeyEvent *event);
    void endFrameSelectingAll();
    void moveFocus(int direction);
    void enterToNext();
    void applyTextColor();
    void setTextColor(const QColor &color);
    void completeDateText();
    void textChange();

    bool m_frame = false;
    bool m_frameChanging = false;
    bool m_defaultAsked = false;
    TEditFrameClicks m_clicks;
    TEditValueType m_valueType = evtText;
    QString m_displayFormat;
    unsigned m_decimalPlaces = 2;
    QColor m_negNumberColor = Qt::red;
    QColor m_normalColor;
    QColor m_normalTextColor;
    QString m_savedText;
    QString m_textBeforeTyping;
};
