#include "exchange/xml/XmlDocumentSchema.h"

// The element tree of the document pack, type by type; a reader accepts any number of VAT table rows.
QByteArray XmlDocumentSchema()
{
    return QByteArrayLiteral(R"xsd(<?xml version="1.0" encoding="utf-8"?>
<xs:schema xmlns:xs="http://www.w3.org/2001/XMLSchema">
<xs:element name="DocumentPack" type="PackType"/>
<xs:complexType name="PackType"><xs:sequence>
  <xs:element name="HEADER" type="HeaderType"/>
  <xs:element name="DOCUMENTS" type="DocumentsType"/>
</xs:sequence></xs:complexType>
<xs:complexType name="HeaderType"><xs:sequence>
  <xs:element name="Source" type="SourceType"/>
</xs:sequence></xs:complexType>
<xs:complexType name="SourceType"><xs:sequence>
  <xs:element name="SoftwareVendor" type="xs:string"/>
  <xs:element name="SoftwareProduct" type="xs:string"/>
  <xs:element name="SoftwareVersion" type="xs:string"/>
</xs:sequence></xs:complexType>
<xs:complexType name="DocumentsType"><xs:sequence>
  <xs:element name="Document" type="DocumentType" minOccurs="0" maxOccurs="unbounded"/>
</xs:sequence></xs:complexType>
<xs:complexType name="DocumentType"><xs:sequence>
  <xs:element name="DocumentHeader" type="DocumentHeaderType"/>
  <xs:element name="Suplier" type="PartyType"/>
  <xs:element name="Buyer" type="PartyType"/>
  <xs:element name="DeliveryTo" type="DeliveryType"/>
  <xs:element name="Issue" type="IssueType"/>
  <xs:element name="Payment" type="PaymentInfoType"/>
  <xs:element name="VatInfo" type="VatInfoType"/>
  <xs:element name="DocumentTotals" type="TotalsType"/>
  <xs:element name="TextAbove" type="xs:string" minOccurs="0"/>
  <xs:element name="TextBelow" type="xs:string" minOccurs="0"/>
  <xs:element name="Rows" type="RowsType"/>
</xs:sequence></xs:complexType>
<xs:complexType name="DocumentHeaderType"><xs:sequence>
  <xs:element name="DocumentID" type="xs:string"/>
  <xs:element name="TypeOfDocument" type="xs:string"/>
  <xs:element name="DocumentCaption" type="xs:string"/>
  <xs:element name="RelatedDocumentID" type="xs:string" minOccurs="0"/>
  <xs:element name="RelatedDocumentType" type="xs:string" minOccurs="0"/>
</xs:sequence></xs:complexType>
<xs:complexType name="PartyType"><xs:sequence>
  <xs:element name="Person" type="PersonType"/>
  <xs:element name="Address" type="AddressType"/>
  <xs:element name="Company" type="CompanyType"/>
</xs:sequence></xs:complexType>
<xs:complexType name="DeliveryType"><xs:sequence>
  <xs:element name="Person" type="PersonType"/>
  <xs:element name="Address" type="AddressType"/>
</xs:sequence></xs:complexType>
<xs:complexType name="PersonType"><xs:sequence>
  <xs:element name="FirstName" type="xs:string" minOccurs="0"/>
  <xs:element name="LastName" type="xs:string"/>
  <xs:element name="Title" type="xs:string" minOccurs="0"/>
  <xs:element name="Suffix" type="xs:string" minOccurs="0"/>
  <xs:element name="Position" type="xs:string" minOccurs="0"/>
  <xs:element name="Phone" type="xs:string" minOccurs="0"/>
  <xs:element name="Fax" type="xs:string" minOccurs="0"/>
  <xs:element name="Mobile" type="xs:string" minOccurs="0"/>
  <xs:element name="Email" type="xs:string" minOccurs="0"/>
</xs:sequence></xs:complexType>
<xs:complexType name="AddressType"><xs:sequence>
  <xs:element name="AddressLine" type="xs:string" minOccurs="0"/>
  <xs:element name="Department" type="xs:string" minOccurs="0"/>
  <xs:element name="Street" type="xs:string"/>
  <xs:element name="StreetNo" type="xs:string" minOccurs="0"/>
  <xs:element name="City" type="xs:string"/>
  <xs:element name="PostalCode" type="xs:string" minOccurs="0"/>
  <xs:element name="State" type="xs:string" minOccurs="0"/>
  <xs:element name="Country" type="xs:string" minOccurs="0"/>
</xs:sequence></xs:complexType>
<xs:complexType name="CompanyType"><xs:sequence>
  <xs:element name="Company" type="xs:string"/>
  <xs:element name="CompanyRegistrationNo" type="xs:string"/>
  <xs:element name="CompanyTaxRegistrationNo" type="xs:string" minOccurs="0"/>
  <xs:element name="VATPayer" type="xs:string"/>
  <xs:element name="Url" type="xs:string" minOccurs="0"/>
  <xs:element name="JuridicalCourt" type="xs:string" minOccurs="0"/>
  <xs:element name="JuridicalMark" type="xs:string" minOccurs="0"/>
  <xs:element name="JuridicalRegistrationDate" type="xs:string" minOccurs="0"/>
</xs:sequence></xs:complexType>
<xs:complexType name="IssueType"><xs:sequence>
  <xs:element name="IssuePerson" type="xs:string"/>
  <xs:element name="IssueDate" type="xs:string"/>
</xs:sequence></xs:complexType>
<xs:complexType name="PaymentInfoType"><xs:sequence>
  <xs:element name="PaymentType" type="xs:string"/>
  <xs:element name="GoodsTraffic" type="xs:string" minOccurs="0"/>
  <xs:element name="DueDate" type="xs:string" minOccurs="0"/>
  <xs:element name="CurrencyCode" type="xs:string"/>
  <xs:element name="BankAccount" type="xs:string"/>
  <xs:element name="BankCode" type="xs:string"/>
  <xs:element name="IBAN" type="xs:string" minOccurs="0"/>
  <xs:element name="Swift" type="xs:string" minOccurs="0"/>
  <xs:element name="SpecSymbol" type="xs:string" minOccurs="0"/>
  <xs:element name="VariableSymbol" type="xs:string"/>
  <xs:element name="ConstantSymbol" type="xs:string" minOccurs="0"/>
  <xs:element name="BankName" type="xs:string" minOccurs="0"/>
  <xs:element name="BankCity" type="xs:string" minOccurs="0"/>
  <xs:element name="BankCountry" type="xs:string" minOccurs="0"/>
  <xs:element name="PaymentComment" type="xs:string" minOccurs="0"/>
</xs:sequence></xs:complexType>
<xs:complexType name="VatInfoType"><xs:sequence>
  <xs:element name="VatDate" type="xs:string"/>
  <xs:element name="TaxVoucher" type="xs:string"/>
  <xs:element name="VatSource" type="xs:string"/>
  <xs:element name="VATTableRow" type="VatRowType" minOccurs="0" maxOccurs="unbounded"/>
</xs:sequence></xs:complexType>
<xs:complexType name="VatRowType"><xs:sequence>
  <xs:element name="VATRate" type="xs:string"/>
  <xs:element name="VATRateCaption" type="xs:string" minOccurs="0"/>
  <xs:element name="TotalTaxableAtRate" type="xs:string"/>
  <xs:element name="VATAtRate" type="xs:string"/>
  <xs:element name="TotalWithVAT" type="xs:string"/>
</xs:sequence></xs:complexType>
<xs:complexType name="TotalsType"><xs:sequence>
  <xs:element name="NumberOfLines" type="xs:string"/>
  <xs:element name="NumberOfVATRates" type="xs:string"/>
  <xs:element name="Discount" type="xs:string" minOccurs="0"/>
  <xs:element name="RecyklationTotal" type="xs:string" minOccurs="0"/>
  <xs:element name="TaxableTotal" type="xs:string"/>
  <xs:element name="VatTotal" type="xs:string"/>
  <xs:element name="NetTotal" type="xs:string"/>
  <xs:element name="AdvancePaymentTotal" type="xs:string"/>
  <xs:element name="NetPaymentTotal" type="xs:string"/>
  <xs:element name="NetPaymentTotalRounding" type="xs:string"/>
  <xs:element name="NetPaymentTotalRounded" type="xs:string"/>
</xs:sequence></xs:complexType>
<xs:complexType name="RowsType"><xs:sequence>
  <xs:element name="Row" type="RowType" minOccurs="0" maxOccurs="unbounded"/>
</xs:sequence></xs:complexType>
<xs:complexType name="RowType"><xs:sequence>
  <xs:element name="WareHouse" type="xs:string" minOccurs="0"/>
  <xs:element name="ItemID" type="xs:string" minOccurs="0"/>
  <xs:element name="BarCode" type="xs:string" minOccurs="0"/>
  <xs:element name="SuplierID" type="xs:string" minOccurs="0"/>
  <xs:element name="LineText" type="xs:string"/>
  <xs:element name="Quantity" type="xs:string"/>
  <xs:element name="UnitOfMeasure" type="xs:string" minOccurs="0"/>
  <xs:element name="UnitPrice" type="xs:string"/>
  <xs:element name="UnitRecyklationPrice" type="xs:string" minOccurs="0"/>
  <xs:element name="Discount" type="xs:string" minOccurs="0"/>
  <xs:element name="UnitPriceAfterDiscount" type="xs:string" minOccurs="0"/>
  <xs:element name="LineNet" type="xs:string"/>
  <xs:element name="LineVATRate" type="xs:string"/>
  <xs:element name="LineVAT" type="xs:string"/>
</xs:sequence></xs:complexType>
</xs:schema>
)xsd");
}
