// The reference of a container embedded in a value of another container.
#pragma once

#include "platform/bento/container_data.h"

namespace bento {

struct EmbeddedRef {
    CMSession session;
    // The container that holds the value; null once it closed.
    CMContainer parent;
    CMValue value;
    // The container opened on this reference, while it is open.
    CMContainer child = nullptr;
    CMSize position = 0;
};

// Whether a container was opened through the embedded handlers, and so on an EmbeddedRef.
bool IsEmbeddedOpen(CMOpenHandler open);
// Closes, written or not, the containers embedded in the values of one that closes, and cuts the references that no
// container took from their values. False when the writing of one failed.
bool CloseEmbedded(CMContainer parent, bool write);

} // namespace bento
