#pragma once

#include "data/company/TDbFirma.h"
#include "data/company/TdbFirmy.h"

#include <memory>

class TBoFirma;

// The program-wide company objects: the data access of the company table and of the company list,
// and the open company. Exactly one set exists while its owner lives.
class TCompanyObjects
{
public:
    TCompanyObjects();
    ~TCompanyObjects();
    TCompanyObjects(const TCompanyObjects &) = delete;
    TCompanyObjects &operator=(const TCompanyObjects &) = delete;

    TDbFirma DbFirma;
    TdbFirmy DbFirmy;
    std::unique_ptr<TBoFirma> CurrentFirma; // none while no company is open
};

// Creates the one set; the program's start-up calls it and keeps the result until the end of the run.
// Throws when a set already exists.
std::unique_ptr<TCompanyObjects> CreateCompanyObjects();

// The parts of the one set; throw when none has been created.
TDbFirma &DbFirma();
TdbFirmy &DbFirmy();
// The open company, or nullptr.
TBoFirma *CurrentFirma();
bool IsFirmaOpen();
// Makes firma the open company (nullptr closes it); the previous one is freed.
void SetCurrentFirma(std::unique_ptr<TBoFirma> firma);

// The templates folder: the open company's own, else the shared program data's "Vzory".
QString GetVzoryDir();
// The singular subject noun for a company in a grammatical case; the firm noun for none (nullptr).
QString FirmaSubjectNoun(const TBoFirma *firma, int grammaticalCase);
