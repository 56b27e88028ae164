#pragma once
// The report orders of the reward audit, played on a fresh channel build for every channel with
// videos, over any Android side (the simulated one, or the Java desktop peer through JNI), each
// with an Android side that echoes the request's serial and with one that does not:
//
//   watched, closed, a repeated report after a new request, a lost report then two more requests,
//   a late report (after its request timed out), two quick requests.
//
// Each case states the coins paid and how every request ended; the test fails where a run differs.
#include "tests/support/AdChain.h"

namespace ads {

void ExpectEveryReportOrderToPayOnlyTheRequestItNames(const SideInstaller& useSide);

} // namespace ads
