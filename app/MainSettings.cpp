/*
 * Copies the settings between TMainSettings and a section of an ini file. Tables pair a key with a
 * pointer to the member it fills, and the read and the write method loop over the same table, so a
 * key added there is handled both ways. Numbers and other single values are handled one by one
 * between the loops, and these lines must be kept matched by hand. Each read passes the member's
 * current value as the fallback, so the values held before the call matter.
 */
#include "app/MainSettings.h"

#include "lib/util/ExIniFile.h"

#include <utility>

namespace {

using BoolKey = std::pair<const char *, bool TMainSettings::*>;
using TextKey = std::pair<const char *, QString TMainSettings::*>;

// Options stored directly, in the order they are read.
const BoolKey OptionKeys[] = {
    {"AskDupl", &TMainSettings::AskDupl},
    {"ZipEmail", &TMainSettings::ZipEmail},
    {"UkladatPohledy", &TMainSettings::UkladatPohledy},
    {"SpravaKlientu", &TMainSettings::SpravaKlientu},
    {"ConfPost", &TMainSettings::ConfPost},
    {"ConfDel", &TMainSettings::ConfDel},
    {"PrintOznFy", &TMainSettings::PrintOznFy},
    {"PrintDate", &TMainSettings::PrintDate},
    {"InsInForm", &TMainSettings::InsInForm},
    {"SepThousand", &TMainSettings::SepThousand},
    {"GenerovatProtokol", &TMainSettings::GenerovatProtokol},
    {"ModalPreview", &TMainSettings::ModalPreview},
};

// Kept apart from TaxPrintKeys, though both hold bools, because DKfoCl and the adviser's texts
// come between the two groups in the file.
const BoolKey FontFlagKeys[] = {
    {"DKfoBo", &TMainSettings::DKfoBo},
    {"DKfoIt", &TMainSettings::DKfoIt},
    {"DKfoUn", &TMainSettings::DKfoUn},
    {"DKfoSt", &TMainSettings::DKfoSt},
};

const TextKey AdviserKeys[] = {
    {"DKEvCislo", &TMainSettings::DKEvCislo},
    {"DKJmeno", &TMainSettings::DKJmeno},
    {"DKPrijmeni", &TMainSettings::DKPrijmeni},
    {"DKTitul", &TMainSettings::DKTitul},
    {"DKRC", &TMainSettings::DKRC},
    {"DKDIC", &TMainSettings::DKDIC},
    {"DKObec", &TMainSettings::DKObec},
    {"DKUlice", &TMainSettings::DKUlice},
    {"DKCisloPop", &TMainSettings::DKCisloPop},
    {"DKPSC", &TMainSettings::DKPSC},
    {"DKTelefon", &TMainSettings::DKTelefon},
    {"DKFax", &TMainSettings::DKFax},
};

const BoolKey TaxPrintKeys[] = {
    {"U2DD", &TMainSettings::U2DD}, {"TdoPozic", &TMainSettings::TdoPozic},
    {"SL", &TMainSettings::SL},     {"OB", &TMainSettings::OB},
    {"TI", &TMainSettings::TI},     {"NP", &TMainSettings::NP},
    {"O0P", &TMainSettings::O0P},   {"V1000", &TMainSettings::V1000},
};

// The table keys are plain ASCII, so Latin-1 decoding gives them unchanged.
QString Key(const char *name)
{
    return QString::fromLatin1(name);
}

} // namespace

// Calling this on a fresh object falls back to the defaults in the struct; calling it again on a
// filled one falls back to what was read before.
void TMainSettings::ReadOptions(const TExIniFile &ini, const QString &section)
{
    for (const auto &[name, member] : OptionKeys)
        this->*member = ini.ReadBool(section, Key(name), this->*member);
    IM = ini.ReadInteger(section, Key("IM"), IM);
    // The time limits are 16-bit values; larger numbers in the file keep their low 16 bits.
    TiToEd = quint16(ini.ReadInteger(section, Key("TiToEd"), TiToEd));
    // A stored 65596 becomes 60, as 65596 - 65536 = 60, and -1 becomes 65535; no range is checked.
    TiToAb = quint16(ini.ReadInteger(section, Key("TiToAb"), TiToAb));
    TiEdEn = ini.ReadBool(section, Key("TiEdEn"), TiEdEn);
}

void TMainSettings::WriteOptions(TExIniFile &ini, const QString &section) const
{
    for (const auto &[name, member] : OptionKeys)
        ini.WriteBool(section, Key(name), this->*member);
    ini.WriteInteger(section, Key("IM"), IM);
    ini.WriteInteger(section, Key("TiToEd"), TiToEd);
    ini.WriteInteger(section, Key("TiToAb"), TiToAb);
    ini.WriteBool(section, Key("TiEdEn"), TiEdEn);
}

void TMainSettings::ReadTaxAdviser(const TExIniFile &ini, const QString &section)
{
    DKUsrFo = ini.ReadBool(section, Key("DKUsrFo"), DKUsrFo);
    DKfoNm = ini.ReadString(section, Key("DKfoNm"), DKfoNm);
    // The cast keeps the low 8 bits, here and for DKfoPi: 238 stays 238, while 300 becomes 44.
    DKfoChS = quint8(ini.ReadInteger(section, Key("DKfoChS"), DKfoChS));
    DKfoPi = quint8(ini.ReadInteger(section, Key("DKfoPi"), DKfoPi));
    DKfoSi = ini.ReadInteger(section, Key("DKfoSi"), DKfoSi);
    for (const auto &[name, member] : FontFlagKeys)
        this->*member = ini.ReadBool(section, Key(name), this->*member);
    DKfoCl = ini.ReadInteger(section, Key("DKfoCl"), DKfoCl);
    for (const auto &[name, member] : AdviserKeys)
        this->*member = ini.ReadString(section, Key(name), this->*member);
    for (const auto &[name, member] : TaxPrintKeys)
        this->*member = ini.ReadBool(section, Key(name), this->*member);
}

// Follows the sequence of ReadTaxAdviser step by step; a single value added to one of them has to
// be added to the other, or it is lost between runs.
void TMainSettings::WriteTaxAdviser(TExIniFile &ini, const QString &section) const
{
    ini.WriteBool(section, Key("DKUsrFo"), DKUsrFo);
    ini.WriteString(section, Key("DKfoNm"), DKfoNm);
    ini.WriteInteger(section, Key("DKfoChS"), DKfoChS);
    ini.WriteInteger(section, Key("DKfoPi"), DKfoPi);
    ini.WriteInteger(section, Key("DKfoSi"), DKfoSi);
    for (const auto &[name, member] : FontFlagKeys)
        ini.WriteBool(section, Key(name), this->*member);
    ini.WriteInteger(section, Key("DKfoCl"), DKfoCl);
    for (const auto &[name, member] : AdviserKeys)
        ini.WriteString(section, Key(name), this->*member);
    for (const auto &[name, member] : TaxPrintKeys)
        ini.WriteBool(section, Key(name), this->*member);
}
