#pragma once
// The accessible object (IAccessible) the window answers WM_GETOBJECT with for
// its client area: the window itself, with one simple child per part a user
// sees. The window disconnects it when it goes; a screen reader may hold it
// longer, and from then on every call fails with RPC_E_DISCONNECTED.
#include <windows.h>

#include <oleacc.h>

#include "accessible_parts.h"
#include "com_ptr.h"

namespace setup::win {

// A new object over `parts` (one reference, the caller's).
ComPtr<IAccessible> makeWindowAccessible(AccessibleParts& parts);
// Cuts the object off the parts it describes.
void disconnectWindowAccessible(IAccessible* object);
// The answer to WM_GETOBJECT(OBJID_CLIENT): LresultFromObject of oleacc.dll,
// loaded from the system folder on the first call; 0 (the system's own
// object) without the library.
LRESULT answerGetObject(IAccessible* object, WPARAM wParam);

}  // namespace setup::win
