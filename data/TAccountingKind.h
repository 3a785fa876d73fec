#pragma once

#include <QString>

#include <initializer_list>

// A company's kind of books; access rights are offered by it.
enum class TAccountingKind
{
    akSingleEntry = 0,
    akDoubleEntry = 1,
    akHousehold = 2
};

// A set of accounting kinds.
class TAccountingKinds
{
public:
    constexpr TAccountingKinds() = default;
    constexpr TAccountingKinds(std::initializer_list<TAccountingKind> kinds)
    {
        for (const TAccountingKind kind : kinds)
            m_bits |= Bit(kind);
    }

    constexpr bool Contains(TAccountingKind kind) const { return (m_bits & Bit(kind)) != 0; }
    constexpr bool IsEmpty() const { return m_bits == 0; }
    constexpr bool operator==(const TAccountingKinds &) const = default;

private:
    static constexpr unsigned Bit(TAccountingKind kind) { return 1u << static_cast<unsigned>(kind); }

    unsigned m_bits = 0;
};

// The kind of books of an organisation type letter: "H" a household, "J" and "C" single entry,
// anything else double entry. The letter is compared exactly.
TAccountingKind AccountingKindOfType(const QString &typOrganizace);
