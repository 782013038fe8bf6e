#pragma once

#include <cstddef>
#include <tuple>
#include <utility>

namespace com::brevant::utils {

// The start values of a class's statics, copied from their definitions once
// (define it after them, in the same source file), so a reset puts every one
// back without its start value being written a second time.
template <class... T>
class StaticStarts {
public:
    explicit StaticStarts(T&... statics) : at_(&statics...), start_(statics...) {}

    void restore() const { restoreAll(std::index_sequence_for<T...>{}); }

private:
    template <std::size_t... I>
    void restoreAll(std::index_sequence<I...>) const {
        ((*std::get<I>(at_) = std::get<I>(start_)), ...);
    }

    std::tuple<T*...> at_;
    std::tuple<T...> start_;
};

}  // namespace com::brevant::utils
