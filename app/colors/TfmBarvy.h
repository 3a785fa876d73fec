#pragma once

#include "app/QFAbs.h"

#include <QColor>
#include <QVector>

#include <functional>

class QCheckBox;
class QFrame;
class QGridLayout;
class QPushButton;

// The colours of the message window's kinds of message, which its colour dialog changes.
class TMessageColors
{
public:
    virtual ~TMessageColors() = default;
    virtual QColor ErrorColor() const = 0;
    virtual QColor WarningColor() const = 0;
    virtual QColor TipColor() const = 0;
    virtual QColor InvalidColor() const = 0;
    virtual void SetErrorColor(const QColor &color) = 0;
    virtual void SetWarningColor(const QColor &color) = 0;
    virtual void SetTipColor(const QColor &color) = 0;
    virtual void SetInvalidColor(const QColor &color) = 0;
};

// "Barva formuláře": the background of one open form, changed while the user watches; Storno puts
// everything back. The form may follow the main window's common colours or go back to its design ones.
class TfmBarvy : public TfmAbs
{
    Q_OBJECT
public:
    explicit TfmBarvy(QWidget *parent = nullptr);

    virtual void InitFromForm(TfmAbs *form);
    virtual void RefreshColors();
    virtual void ApplyBasicSettings(bool on);
    void ApplyCommonSettings(bool on);
    // Picks a new colour for the row and hands it to the form at once.
    void ChangeColor(int row);
    // Storno: the colours and the common-colours flag of the opening.
    void RestoreOpening();

    QCheckBox *ckPuvodniNastaveni = nullptr;
    QCheckBox *ckSpolecne = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btStorno = nullptr;

    struct Row
    {
        QString Name;
        std::function<QColor()> Get;
        std::function<void(const QColor &)> Set;
        QColor Basic;
        bool Message = false; // not part of the common colours
        QFrame *Shape = nullptr;
        QPushButton *Button = nullptr;
    };
    const QVector<Row> &Rows() const { return m_rows; }
    TfmAbs *Target() const { return m_target; }

protected:
    void AddRow(const QString &name, const QString &caption, std::function<QColor()> get,
                std::function<void(const QColor &)> set, const QColor &basic, bool message = false);
    // The rows of the colours this dialog changes.
    virtual void BuildRows();
    QVector<QColor> CurrentColors() const;
    void ApplyColors(const QVector<QColor> &colors, bool formRowsOnly = false);

private:
    QVector<Row> m_rows;
    QGridLayout *m_grid = nullptr;
    TfmAbs *m_target = nullptr;
    QVector<QColor> m_opening;
    bool m_openingRoot = true;
    QVector<QColor> m_beforeCommon;
    QVector<QColor> m_beforeBasic;
    int m_refreshing = 0;
};

// "Barvy formuláře": a data form's background, grid, marked rows, lookup text and calculated fields.
class TfmBarvyDb : public TfmBarvy
{
    Q_OBJECT
public:
    explicit TfmBarvyDb(QWidget *parent = nullptr);

protected:
    void BuildRows() override;
};

// "Změnit barvy": the message window's grid and marked rows and the colours of the kinds of message.
class TfmBarvyMsg : public TfmBarvyDb
{
    Q_OBJECT
public:
    explicit TfmBarvyMsg(TMessageColors &colors, QWidget *parent = nullptr);

protected:
    void BuildRows() override;

private:
    TMessageColors &m_colors;
};

// Openers: each shows its dialog modally on the form.
void ChooseFormColors(TfmAbs &form);
void ChooseDataFormColors(TfmAbs &form);
void ChooseMessageColors(TfmAbs &form, TMessageColors &colors);
