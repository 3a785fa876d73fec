#pragma once

#include "data/SubjectKind.h"
#include "data/rights/TAccessEntity.h"
#include "data/rights/TAccessRight.h"
#include "data/rights/TAccessRightImages.h"

// The process-wide vocabulary of access control: the pictures, the rights and the tree of access
// entities. Built once at start-up, before anybody logs on, and unchanged until the end.

// Builds the three structures, replacing earlier ones; the names of the entities take the variant of
// the installation's subject kind.
void CreateAccessControl(SubjectKind subjectKind);
// Frees the tree, then the rights, then the pictures.
void FreeAccessControl();

const TAccessRightImages &AccessRightImages();
const TAccessRights &AccessRights();
const TAccessEntity &AccessRoot();
