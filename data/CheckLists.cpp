/*
 * Holds the single set of check lists, built on first use.
 */
#include "data/CheckLists.h"

TCheckLists &SharedCheckLists()
{
    static TCheckLists lists;
    return lists;
}
