#pragma once

#include "keyboardprotocol.h"

#include <functional>

class HidDevice;

// One request and its reply on the configuration interface, for every transport alike. Input
// that is already waiting belongs to an exchange the host has given up on (a reply that came
// after its bound), so it is drained before the request goes out; after it, only a reply that
// answers this request is taken, anything else is read past until the bound runs out. Without
// this a single late reply pairs every later reply with the wrong request.
namespace KeyboardExchange {

// Whether a reply (payload bytes as read, `length` of them) answers the request.
using Accept = std::function<bool(const unsigned char *reply, int length)>;

enum class Result {
    Answered, // `reply` holds the accepted reply
    Silent, // nothing that answers came within the bound
    Gone, // a write or read failed: the interface is no longer there
};

// Reads and drops what is waiting, without waiting for more.
void drain(HidDevice *device);

// Drains, sends the 65-byte `request` and waits up to `milliseconds` for a reply that `accept`
// takes; `reply` (65 bytes) is zeroed before each read so no byte of an earlier reply survives.
Result exchange(HidDevice *device, const unsigned char *request, unsigned char *reply, const Accept &accept,
    int milliseconds);

// Waits up to `milliseconds` for a reply that `accept` takes, reading past any other.
Result await(HidDevice *device, unsigned char *reply, const Accept &accept, int milliseconds);

// Sends without waiting for anything (the finish command gets no reply).
bool send(HidDevice *device, const unsigned char *request);

// The reply's three leading bytes.
bool startsWith(const unsigned char *reply, int length, unsigned char b0, unsigned char b1, unsigned char b2);

} // namespace KeyboardExchange
