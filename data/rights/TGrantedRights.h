#pragma once

// The states of a right of a user in a company. A right without an entry is not granted; a mixed state
// is written by the rights editor for a function of an entity with children and grants nothing.
enum TRightState : int
{
    rsGranted = 0,
    rsNotGranted = 1,
    rsMixed = 2
};

// The stored rights of one user that the rights checks read: the state of each right per company
// (company 1 holds the common rights) and the companies the user may work in.
class TGrantedRights
{
public:
    virtual ~TGrantedRights() = default;

    virtual int GetRightState(int firmaId, int entityId, int rightId) const = 0;
    virtual bool HasFirma(int firmaId) const = 0;
};
