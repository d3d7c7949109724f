/*
 * Waits for a request by polling at intervals, then every frame; a null request ends the wait at
 * once.
 */
#include "game/services/request_wait.h"

namespace qr {

Routine WaitForReply(WebRequestPtr request, float requestTime, float maxTime) {
    if (!request) co_return;
    float runTime = 0;
    while (!request->IsDone() && runTime < maxTime) {
        runTime += requestTime;
        co_await WaitSeconds{requestTime};
    }
    while (!request->IsDone())
        co_await NextFrame{};
}

}  // namespace qr
