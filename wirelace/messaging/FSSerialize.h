#pragma once

namespace wirelace {

class FSBitOutputStream;

// Base of every object that writes itself to a bit stream.
class FSSerialize {
public:
    FSSerialize() = default;
    virtual ~FSSerialize();

    virtual void serialize(FSBitOutputStream& out) const = 0;

protected:
    FSSerialize(const FSSerialize&) = default;
    FSSerialize& operator=(const FSSerialize&) = default;
};

} // namespace wirelace
