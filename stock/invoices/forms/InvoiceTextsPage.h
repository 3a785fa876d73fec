#pragma once

#include "stock/invoices/InvoiceTexts.h"

#include <QWidget>

#include <functional>
#include <optional>

class QPlainTextEdit;
class TDataSet;
class TFTable;
class TdmLsys;

// The page of a document's texts above and below its items (an issued invoice, an order). Typing into a
// text of a stored document starts its edit; the texts are saved with the document by its header rules,
// which hold them meanwhile. Esc brings back the text as it was loaded, a second Esc cancels the edit.
class TInvoiceTextsPage : public QWidget
{
    Q_OBJECT
public:
    // The texts the header rules will save (none while the rules are missing) and the store are asked when
    // used: the company, and with it both, may change. Defaults reads a new document's texts.
    TInvoiceTextsPage(TFTable &header, std::function<TTypedTexts *()> texts,
                      std::function<TdmLsys *()> lsys,
                      TInvoiceTexts (*defaults)(TdmLsys &, const TDataSet &) = DefaultInvoiceTexts,
                      QWidget *parent = nullptr);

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
    std::function<TTypedTexts *()> m_texts;
    TInvoiceTexts (*m_defaults)(TdmLsys &, const TDataSet &);
    std::function<TdmLsys *()> m_lsys;
    TInvoiceTexts m_loaded;
    bool m_quiet = false;
};
