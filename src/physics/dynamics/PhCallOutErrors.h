#pragma once
#include <exception>

#include "runtime/TextError.h"

namespace physics::dynamics {

// The first error raised by a call-out (a listener, a filter, a contact function) while one of the
// world's operations runs. The call-out sites keep it and carry on, so the operation ends in a
// whole state; the operation raises it when it is done. That holds for every exception, not only
// the runtime's: a standard one (memory run out, an index out of range) raised half way would
// leave contacts on fixtures without proxies; it passes as it is once the operation is whole.
class PhCallOutErrors {
public:
    // Inside a catch block: keeps the exception being handled unless one is kept.
    void keep() noexcept;
    bool any() const noexcept { return static_cast<bool>(m_first); }
    // Runs a part of an operation that raises what its call-outs raised once it is whole, and keeps
    // that error for the operation instead.
    template <class Part>
    void keepFrom(Part&& part) {
        try {
            part();
        } catch (...) {
            keep();
        }
    }

    // One operation's errors: those kept before it are set aside while it runs and put back after,
    // so a nested operation raises only its own.
    class Scope {
    public:
        explicit Scope(PhCallOutErrors& errors) noexcept;
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        // Raises the first error kept since the scope began, if any.
        void finish();

    private:
        PhCallOutErrors& m_errors;
        std::exception_ptr m_outer;
        bool m_done = false;
    };

private:
    std::exception_ptr m_first;
};

} // namespace physics::dynamics
