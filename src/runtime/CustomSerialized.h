#pragma once

namespace rt {

class Serializer;
class Unserializer;

// A registered class that writes its own data in the text format: the
// writer calls kelSerialize, which serializes each piece; the reader makes an
// empty instance and calls kelUnserialize, which reads as many values back.
class CustomSerialized {
public:
    virtual ~CustomSerialized() = default;
    virtual void kelSerialize(Serializer& s) = 0;
    virtual void kelUnserialize(Unserializer& u) = 0;
};

} // namespace rt
