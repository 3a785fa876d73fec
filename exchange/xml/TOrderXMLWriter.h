#pragma once

#include "exchange/xml/PackSender.h"
#include "exchange/xml/TQXMLDocument.h"

class TDataSet;

// Fills a document pack with issued orders: the header's current record and the rows of its item
// dataset. The order's partner is the supplier, the own company the buyer.
class TOrderXMLWriter : public TQXMLDocument
{
public:
    TOrderXMLWriter(TDataSet &header, TDataSet &items, TPackSender sender);

protected:
    void WriteRows() override;
    void GetSourceValues(QString &vendor, QString &product, QString &version) override;
    QStringList GetRowValues() override;
    QStringList GetDocumentHeaderValues() override;
    void GetTexts(QString &textAbove, QString &textBelow) override;
    QStringList GetTotalsValues() override;
    QStringList GetPaymentValues() override;
    void GetIssueValues(QString &issuePerson, QString &issueDate) override;
    QStringList GetVatInfoValues() override;
    QStringList GetSuplierValues() override;
    QStringList GetBuyerValues() override;
    QStringList GetDeliveryToValues() override;

private:
    QString text(const char *field) const;
    double number(const char *field) const;

    TDataSet &m_header;
    TDataSet &m_items;
    TPackSender m_sender;
};
