#pragma once

#include "stock/invoices/InvoiceTexts.h"

#include <QWidget>

#include <functional>

class QPlainTextEdit;
class TDataSet;
class TFTable;
class TInvoiceHeaderRules;
class TdmLsys;

// The page of an issued invoice's texts above and below its items. Typing into a text of a stored
// invoice starts the invoice's edit; the texts are saved with the invoice by its rules. Esc brings back
// the text as it was loaded, a second Esc cancels the invoice's edit.
class TInvoiceTextsPage : public QWidget
{
    Q_OBJECT
public:
    // The rules and the store are asked when used: the company, and with it both, may change.
    TInvoiceTextsPage(TFTable &header, std::function<TInvoiceHeaderRules *()> rules,
                      std::function<TdmLsys *()> lsys, QWidget *parent = nullptr);

    QPlainTextEdit *meTextNad;
    QPlainTextEdit *meTextPod;

    // Shows the texts of the current invoice: as typed while it is being edited, else as stored.
    void Load();
    // A new invoice starts with the company's default texts (of the company record).
    void SetDefaultTexts(const TDataSet &firma);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void typed();
    void show(const TInvoiceTexts &texts);
    TInvoiceTexts shown() const;

    TFTable &m_header;
    std::function<TInvoiceHeaderRules *()> m_rules;
    std::function<TdmLsys *()> m_lsys;
    TInvoiceTexts m_loaded;
    bool m_quiet = false;
};
