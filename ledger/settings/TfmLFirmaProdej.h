#pragma once

#include "ledger/settings/TfmFirmaAbsPage.h"

#include <QStringList>

class QPlainTextEdit;

// Invoicing, postal orders and Intrastat of the company record, and the texts printed above and below
// the items of invoices and orders. A changed text is stored as soon as its memo loses the focus.
class TfmLFirmaProdej : public TfmFirmaAbsPage
{
    Q_OBJECT
public:
    explicit TfmLFirmaProdej(QWidget *parent = nullptr);

    bool SavePage() override;
    bool CancelPage() override;
    bool IsPageModified() const override;

    // Whether any memo differs from its text as last read or stored.
    bool IsMemoChanged() const;
    // Writes the four texts through their keys and posts the company record; false after showing a failure.
    bool StoreMemos();

    QPlainTextEdit *MemoNadPolozky = nullptr, *MemoPodPolozky = nullptr;
    QPlainTextEdit *ObjMemoNadPolozky = nullptr, *ObjMemoPodPolozky = nullptr;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void ReadMemos();
    QList<QPlainTextEdit *> Memos() const;

    QStringList m_stored; // the texts as last read or stored, in the order of Memos()
};
