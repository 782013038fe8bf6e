#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "runtime/Array.h"
#include "runtime/ClassBuilder.h"

namespace com::brevant::models::scene {

// Argument conversions shared by the scene records' creation by name.
struct RecordArgs {
    const rt::Args& args;

    const rt::Dynamic& at(std::size_t i) const { return rt::detail::argAt(args, i); }
    bool given(std::size_t i) const { return !at(i).isNull(); }
    int integer(std::size_t i) const { return at(i).toInt(); }
    double number(std::size_t i) const { return at(i).toNumber(); }
    bool flag(std::size_t i) const { return at(i).toFlag(); }
    std::string text(std::size_t i) const { return rt::fromDynamic<std::string>(at(i)); }

    // The objects of a list argument that are of class T, in order.
    template <class T>
    std::vector<std::shared_ptr<T>> objects(std::size_t i) const {
        std::vector<std::shared_ptr<T>> out;
        if (auto list = at(i).array())
            for (const auto& v : *list)
                if (auto o = v.objectAs<T>()) out.push_back(o);
        return out;
    }
};

}  // namespace com::brevant::models::scene
