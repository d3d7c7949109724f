// ENet's process-wide start-up, done once however many hosts and clients a process makes.
#pragma once

namespace qr::rooms {

// True when ENet is ready to use. Safe to call from any thread, any number of times.
bool EnsureEnet();

}  // namespace qr::rooms
