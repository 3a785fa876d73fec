#include "lib/controls/FEdit.h"

#include "lib/controls/FocusMovement.h"
#include "lib/controls/FormEnterNotice.h"
#include "lib/controls/KeyboardMenu.h"
#include "lib/util/CzechLetters.h"
#include "lib/util/DateEntry.h"
#include "lib/util/EditValueText.h"
#include "platform/ui/AltCharacterKey.h"
#include "platform/sys/SysErrors.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLocale>

namespace {

const QString DateFormatDefault = QStringLiteral("dd/mm/yyyy");
const QString FloatFormatDefault = QStringLiteral(",0.00");

// Keys that leave the frame as it is: they either move within the form or do not edit.
bool keepsEditFrame(int key)
{
    switch (key) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_Left:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_F1:
    case Qt::Key_F5:
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_F9:
    case Qt::Key_F11:
    case Qt::Key_F12:
    case Qt::Key_Meta:
    case Qt::Key_Super_L:
    case Qt::Key_Super_R:
    case Qt::Key_Menu:
        return true;
    default:
        return false;
    }
}

bool isCtrlU(const QKeyEvent &event)
{
    return event.key() == Qt::Key_U && (event.modifiers() & Qt::ControlModifier);
}

} // namespace

TFEdit::TFEdit(QWidget *parent)
    : QLineEdit(parent)
{
    setFrame(false); // the edit starts flat
    m_normalColor = palette().color(QPalette::Base);
    m_normalTextColor = palette().color(QPalette::Text);
    connect(this, &QLineEdit::textChanged, this, [this] { textChange(); });
}

void TFEdit::SetAlignment(Qt::Alignment alignment)
{
    setAlignment(alignment | Qt::AlignVCenter);
    update();
}

void TFEdit::SetEditValueType(TEditValueType type)
{
    if (type == m_valueType)
        return;
    m_valueType = type;
    if (type == evtFloat && (m_displayFormat.isEmpty() || m_displayFormat == DateFormatDefault))
        m_displayFormat = FloatFormatDefault;
    else if (type == evtDate && (m_displayFormat.isEmpty() || m_displayFormat == FloatFormatDefault))
        m_displayFormat = DateFormatDefault;
    update();
}

void TFEdit::SetDisplayFormat(const QString &format)
{
    if (format != m_displayFormat) {
        m_displayFormat = format;
        update();
    }
}

void TFEdit::SetDecimalPlaces(unsigned places)
{
    if (places != m_decimalPlaces) {
        m_decimalPlaces = places;
        update();
    }
}

void TFEdit::SetNegNumberColor(const QColor &color)
{
    if (color != m_negNumberColor) {
        m_negNumberColor = color;
        applyTextColor();
        update();
    }
}

QString TFEdit::DisplayText() const
{
    switch (m_valueType) {
    case evtFloat:
        return IsNumberText(text()) ? FormatDisplayFloat(m_displayFormat, GetAsFloat()) : text();
    case evtDate:
        return !m_displayFormat.isEmpty() && IsDateTimeValid() ? FormatDisplayDateTime(m_displayFormat, GetAsDateTime())
                                                               : text();
    case evtText:
        break;
    }
    return text();
}

int TFEdit::GetAsInteger() const
{
    if (text().isEmpty())
        return 0;
    bool ok = false;
    const int value = NormaliseNumberText(text()).toInt(&ok);
    return ok ? value : 0;
}

void TFEdit::SetAsInteger(int value)
{
    setText(QString::number(value));
}

double TFEdit::GetAsFloat() const
{
    return NumberTextValue(text());
}

void TFEdit::SetAsFloat(double value)
{
    setText(FormatDisplayFloat(QString(), value));
}

QDate TFEdit::GetAsDate() const
{
    return GetAsDateTime().date();
}

void TFEdit::SetAsDate(const QDate &value)
{
    setText(DateToText(value));
}

QDateTime TFEdit::GetAsDateTime() const
{
    QDateTime value;
    return !text().isEmpty() && TryTextToDateTime(text(), value) ? value : QDateTime();
}

void TFEdit::SetAsDateTime(const QDateTime &value)
{
    setText(DateTimeToText(value));
}

bool TFEdit::IsIntegerValid() const
{
    bool ok = false;
    text().toInt(&ok);
    return ok;
}

bool TFEdit::IsDateValid() const
{
    return IsDateTimeValid();
}

bool TFEdit::IsDateTimeValid() const
{
    QDateTime value;
    return !text().trimmed().isEmpty() && text() != u"---" && TryTextToDateTime(text(), value);
}

bool TFEdit::IsValidChar(QChar key) const
{
    if (m_valueType != evtFloat)
        return true;
    QString after = text();
    const int start = hasSelectedText() ? selectionStart() : cursorPosition();
    after.replace(start, selectedText().size(), key);
    const QString s = NormaliseNumberText(after);
    const QString decimal = QLocale().decimalPoint();
    const qsizetype point = s.indexOf(decimal);
    if (point >= 0) {
        qsizetype end = s.indexOf(u'E', point, Qt::CaseInsensitive);
        if (end < 0)
            end = s.size();
        if (end - point - 1 > qsizetype(m_decimalPlaces))
            return false;
    }
    return IsNumberText(s);
}

void TFEdit::DoDefaultValue()
{
    if (OnDefaultValue)
        OnDefaultValue(this);
}

void TFEdit::DoKeyEnterPress(QWidget *sender, QWidget *&nextControl)
{
    if (OnKeyEnterPress)
        OnKeyEnterPress(sender, nextControl);
}

void TFEdit::Beep()
{
    QApplication::beep();
}

void TFEdit::SetFrame(bool on)
{
    if (on == m_frame)
        return;
    m_frameChanging = true;
    m_frame = on;
    QPalette colors = palette();
    if (on) {
        m_normalColor = colors.color(QPalette::Base);
        colors.setColor(QPalette::Base, colors.color(QPalette::Highlight));
        colors.setColor(QPalette::Text, colors.color(QPalette::HighlightedText));
        setPalette(colors);
        if (text() == u"-")
            setText(QStringLiteral("---"));
        if (m_valueType == evtDate)
            completeDateText();
    } else {
        colors.setColor(QPalette::Base, m_normalColor);
        setPalette(colors);
        applyTextColor();
    }
    m_frameChanging = false;
    update();
}

void TFEdit::completeDateText()
{
    const QString t = text().trimmed();
    if (t.isEmpty() || t == u"-" || t == u"---")
        return;
    try {
        const QDate date = ParseDateLenient(t, QDate::currentDate());
        if (date.isValid())
            setText(DateTimeToText(QDateTime(date, QTime(0, 0))));
    } catch (const EConvertError &) {
        Beep();
    }
}

void TFEdit::applyTextColor()
{
    if (m_frame)
        return;
    setTextColor(m_valueType == evtFloat && GetAsFloat() < 0 ? m_negNumberColor : m_normalTextColor);
}

void TFEdit::setTextColor(const QColor &color)
{
    const bool changing = m_frameChanging;
    m_frameChanging = true;
    QPalette colors = palette();
    colors.setColor(QPalette::Text, color);
    setPalette(colors);
    m_frameChanging = changing;
}

void TFEdit::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::PaletteChange && !m_frameChanging && !m_frame) {
        m_normalColor = palette().color(QPalette::Base);
        m_normalTextColor = palette().color(QPalette::Text);
    }
    QLineEdit::changeEvent(event);
}

void TFEdit::textChange()
{
    if (m_valueType == evtFloat)
        applyTextColor();
    if (OnSysChange)
        OnSysChange(this);
}

void TFEdit::focusInEvent(QFocusEvent *event)
{
    if (!m_defaultAsked && text().isEmpty()) {
        m_defaultAsked = true;
        DoDefaultValue();
    }
    SetFrame(true);
    m_textBeforeTyping = text();
    m_clicks.Entered(*event);
    QLineEdit::focusInEvent(event);
}

void TFEdit::focusOutEvent(QFocusEvent *event)
{
    // A pop-up menu or another window taking the focus does not leave the field.
    if (event->reason() != Qt::PopupFocusReason && event->reason() != Qt::ActiveWindowFocusReason) {
        SetFrame(false);
        m_clicks.Left();
    }
    QLineEdit::focusOutEvent(event);
}

void TFEdit::mouseReleaseEvent(QMouseEvent *event)
{
    QLineEdit::mouseReleaseEvent(event);
    if (m_clicks.EndsFrameOnRelease(*event, m_frame))
        endFrameSelectingAll();
}

void TFEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    if (m_clicks.EndsFrameOnDoubleClick(*event, m_frame))
        endFrameSelectingAll();
}

void TFEdit::endFrameSelectingAll()
{
    SetFrame(false);
    m_textBeforeTyping = text();
    selectAll();
}

void TFEdit::moveFocus(int direction)
{
    if (QWidget *next = FindNextFocusControl(this, direction); next != this)
        next->setFocus(Qt::TabFocusReason);
}

void TFEdit::enterToNext()
{
    QWidget *next = FindNextFocusControl(this, fdNext);
    DoKeyEnterPress(this, next);
    if (next && next != this)
        next->setFocus(Qt::TabFocusReason);
}

void TFEdit::keyPressEvent(QKeyEvent *event)
{
    const int key = event->key();
    if (key == Qt::Key_F8 && (event->modifiers() & Qt::AltModifier)) {
        ShowKeyboardMenu(mapToGlobal(QPoint(0, 0)));
        return;
    }
    if (IsAltCharacterKey(*event)) {
        event->ignore();
        return;
    }
    if (m_frame ? frameKeyDown(event) : plainKeyDown(event))
        return;
    typeCharacter(event);
}

bool TFEdit::frameKeyDown(QKeyEvent *event)
{
    const int key = event->key();
    const Qt::KeyboardModifiers mods = event->modifiers();
    const bool ctrl = mods & Qt::ControlModifier;
    const bool shift = mods & Qt::ShiftModifier;
    if (IsEnterKey(key)) {
        enterToNext();
        PostFormEnterNotice(this);
        return true;
    }
    switch (key) {
    case Qt::Key_Space:
        selectAll();
        del();
        DoDefaultValue();
        endFrameSelectingAll();
        return true; // the blank itself is not typed
    case Qt::Key_Home:
        moveFocus(fdFirst);
        return true;
    case Qt::Key_End:
        moveFocus(fdLast);
        return true;
    case Qt::Key_Left:
        if (shift && !ctrl)
            break;
        moveFocus(ctrl ? fdFirst : fdPrior);
        return true;
    case Qt::Key_Right:
        if (shift && !ctrl)
            break;
        moveFocus(ctrl ? fdLast : fdNext);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (ctrl)
            return false;
        moveFocus(key == Qt::Key_Up ? fdAbove : fdBelow);
        return true;
    case Qt::Key_Insert:
    case Qt::Key_F2:
        SetFrame(false);
        m_textBeforeTyping = text();
        setCursorPosition(key == Qt::Key_Insert ? 0 : int(text().size()));
        return true;
    case Qt::Key_F4:
        if (shift) {
            DoDefaultValue();
            return true;
        }
        break;
    default:
        break;
    }
    if (!IsControlKey(key) && !keepsEditFrame(key))
        endFrameSelectingAll(); // typing replaces the whole value
    return false;
}

bool TFEdit::plainKeyDown(QKeyEvent *event)
{
    const int key = event->key();
    if (IsEnterKey(key)) {
        SetFrame(true);
        enterToNext();
        return true;
    }
    if (key == Qt::Key_Escape || isCtrlU(*event)) {
        if (text() != m_textBeforeTyping)
            setText(m_textBeforeTyping);
        SetFrame(true);
        return true;
    }
    if (key == Qt::Key_F4) {
        const int caret = cursorPosition();
        if (!hasSelectedText() && caret > 0) {
            const QChar next = NextAccentedChar(text().at(caret - 1));
            if (next != text().at(caret - 1)) {
                QString changed = text();
                changed[caret - 1] = next;
                setText(changed);
                setCursorPosition(caret);
            }
        }
        return true;
    }
    return false;
}

void TFEdit::typeCharacter(QKeyEvent *event)
{
    QString typed = event->text();
    if (IsEnterKey(event->key()) || event->key() == Qt::Key_Escape || isCtrlU(*event))
        return;
    if (typed.size() != 1 || !typed.front().isPrint()) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    if (m_frame && typed == u" ")
        return;
    if (m_valueType == evtFloat && (typed == u"," || typed == u"."))
        typed = QLocale().decimalPoint();
    if (m_valueType == evtFloat && !IsValidChar(typed.front())) {
        if (BeepOnError)
            Beep();
        return;
    }
    QKeyEvent changed(event->type(), event->key(), event->modifiers(), typed, event->isAutoRepeat(),
                      ushort(event->count()));
    QLineEdit::keyPressEvent(&changed);
}

void TFEdit::paintEvent(QPaintEvent *event)
{
    if (hasFocus() && !m_frame) {
        QLineEdit::paintEvent(event);
        return;
    }
    PaintEditFrame(*this, hasFocus() ? text() : DisplayText(), Alignment(), false, m_frame);
}
