#pragma once
// Whether a link has written everything queued for it. A reply from the
// keyboard can come before the writer is done with the requests before it:
// it still has to report them written, or it still writes what was queued
// behind them. A test that acts at a reply waits for this first, so that what
// follows its action is its action's own.

#include "MyRwHid.h"

// The writer posts a report's progress before it lets go of its sending
// flag, so once this holds, the next pass over the messages handles every
// progress message of what was written.
inline bool LinkWritten(MyRwHid& link) {
    return link.IsSending() == 0 && link.SendQueueCount() == 0;
}
