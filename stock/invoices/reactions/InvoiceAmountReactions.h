#pragma once

class TInvoiceReactionContext;

// What an invoice header keeps in step when its currency, rate, totals in either currency, rounding,
// payment method or VAT bases change: the amounts in both currencies, the rounding code and the VAT of
// each rate. Each chain is one routine; a field set inside one runs that field's own chain.
class TInvoiceAmountReactions
{
public:
    explicit TInvoiceAmountReactions(TInvoiceReactionContext &context);
    ~TInvoiceAmountReactions();
    TInvoiceAmountReactions(const TInvoiceAmountReactions &) = delete;
    TInvoiceAmountReactions &operator=(const TInvoiceAmountReactions &) = delete;

    void MenaChange();
    void KurzChange();
    void KurzMnChange();
    void CelkemChange();
    void ZalohyChange();
    void CelkemVlastniChange();
    void ZalohyVlastniChange();
    void ZaokrouhleniChange();
    void ZaokCelkemChange();
    void ZpusobUhradyChange();
    void ZaklDPHzChange();
    void ZaklDPHsChange();
    void CenySDPHChange();

private:
    bool convert(const char *from, const char *to, bool roundToHundredths);
    void amountInOwnCurrency(const char *from, const char *to, const char *box);
    void spreadCashTotal();
    void vatOfBase(const char *base, const char *vat, const char *rate);
    bool cashRoundingDate() const;

    TInvoiceReactionContext &m_c;
    bool m_inCelkemVlastni = false; // a typed cash total is being spread into the VAT columns
};
