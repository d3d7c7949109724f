// The wait for a score-server request, as every exchange with the server waits: check the request every
// `requestTime` seconds of game time; after `maxTime` seconds' worth of checks (100 with the defaults of
// 0.1 and 10) stop counting and wait for it to finish. The count is of checks, not of wall time, so a slow
// server is still waited for; the web client's own time limit (WebRequests) is what ends a request that
// never answers, so no wait is endless.
#pragma once

#include "engine/core/routine.h"
#include "engine/io/web_request.h"

namespace qr {

Routine WaitForReply(WebRequestPtr request, float requestTime, float maxTime);

}  // namespace qr
