#pragma once

#include "data/SubjectKind.h"

#include <QString>

// The Czech noun for the kind of subject, in grammatical case 1 to 7 (nominative … instrumental);
// empty for any other case number.
QString SubjectNoun(SubjectKind kind, int grammaticalCase);
QString SubjectNounPlural(SubjectKind kind, int grammaticalCase);

// The same for the installation's kind of subject.
QString GetSubjectNoun(int grammaticalCase);
QString GetSubjectNounPlural(int grammaticalCase);
