/*
 * Falls back to 65536 when no global text object exists.
 */
#include "controlsuite/Uxtypes.h"

#include "controlsuite/Uxintl.h"

int uxFilterMemoSize()
{
    TuxIntl *intl = uxDefaultIntl();
    return intl ? intl->FilterMemoSize() : 65536;
}
