#pragma once
// The framing layer of a connection: turns outgoing messages into bytes and cuts received
// bytes back into messages.
#include <cstdint>
#include <memory>
#include <string>

namespace wirelace {

class ByteArray;
class PacketBuffer;

// One unwrapped frame: its payload (null for a heartbeat) and how many bytes it occupied.
struct UnwrapResult {
    std::unique_ptr<ByteArray> payload;
    int32_t consumed = 0;
};

// Where the next frame lies inside the bytes looked at, without copying anything.
struct FrameScan {
    enum Kind { incomplete, message, heartbeat };
    Kind kind = incomplete;
    int32_t consumed = 0;
    int32_t payloadOffset = 0;
    int32_t payloadLength = 0;
};

class Protocol {
public:
    virtual ~Protocol();

    // Appends one framed message to out.
    virtual void wrapRaw(const uint8_t* data, int32_t length, PacketBuffer& out) = 0;
    virtual void wrap(const ByteArray& message, PacketBuffer& out);
    // The next frame at the front of the input, or null when no complete frame is there yet.
    // Throws InvalidProtocolDataException on bad data; nothing is consumed then.
    virtual std::unique_ptr<UnwrapResult> unwrap(const PacketBuffer& input);
    virtual std::unique_ptr<UnwrapResult> unwrapArray(const ByteArray& input);
    // The framing's heartbeat frame (kept by the protocol), or null when it has none.
    virtual const ByteArray* getHeartbeatPacket() { return nullptr; }
    virtual bool acceptsBinaryData() = 0;
    virtual void getName(std::u16string& out) = 0;

    // The same as unwrap on raw bytes, reporting where the frame lies instead of copying it.
    // resumeAt carries how far an earlier look at the same unconsumed bytes got, so that a
    // partial frame is not searched again from its start; 0 when unknown.
    virtual FrameScan scan(const uint8_t* data, int32_t length, int32_t& resumeAt) = 0;
    // Up to room complete frames lying one after another from the start of data, as scan
    // would find them one by one; stops at the first incomplete frame. Returns how many.
    // resumeAt then refers to the bytes after the last frame found. A framing whose frames
    // can be bad data finds one at a time (the default), so that the frames before a bad
    // one are all handed out first.
    virtual int32_t scanFrames(const uint8_t* data, int32_t length, int32_t& resumeAt, FrameScan* frames, int32_t room);

protected:
    std::unique_ptr<UnwrapResult> unwrapBytes(const uint8_t* data, int32_t length);
};

// A new protocol for "direct", "line:NETASCII", "line:UNIX", "unreliable" or
// "packet[:digest]"; throws InvalidProtocolSpecificationException for anything else.
std::unique_ptr<Protocol> createProtocol(const std::u16string& spec);

} // namespace wirelace
