#pragma once
// The system's button colours, as the palette of the running application
// gives them, for the looks that take a system colour rather than the
// framework colour of the same name (GCLBTNFACE, GCLBTNSHADOW).

#include "ubasfkt.h"

GColor SystemButtonFace();
GColor SystemButtonShadow();
