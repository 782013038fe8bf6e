#pragma once

#include <string>

#include "runtime/Dynamic.h"
#include "runtime/Object.h"

namespace com::brevant::behavior {

// One configured attribute value of a behaviour, kept as the data stored it
// and converted by its type name on first use.
class Attribute : public rt::Object {
public:
    static void describe(rt::ClassBuilder<Attribute>& c);

    Attribute() = default;
    // The parent argument is not kept: no caller passes one.
    Attribute(int ID, std::string fieldName, std::string fullName, rt::Dynamic value, std::string type,
              rt::Dynamic parent, bool hidden);
    virtual ~Attribute() = default;

    // The converted value; cached once it is not null.
    virtual rt::Dynamic getRealValue();

    int ID = 0;
    std::string fieldName;
    std::string fullName;
    std::string type;
    rt::Dynamic defaultValue;
    rt::Dynamic value;
    rt::Dynamic realValue;
    rt::Dynamic parent;
    bool hidden = false;

    // The integer a value's text form begins with, or null when it begins with none.
    static rt::Dynamic leadingInt(const rt::Dynamic& v);

private:
    rt::Dynamic convert();
    rt::Dynamic resourceValue() const;
    rt::Dynamic sceneValue() const;
};

}  // namespace com::brevant::behavior
