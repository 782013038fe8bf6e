#include "physics/dynamics/PhCallOutErrors.h"

#include <utility>

namespace physics::dynamics {

void PhCallOutErrors::keep() noexcept {
    if (!m_first) m_first = std::current_exception();
}

PhCallOutErrors::Scope::Scope(PhCallOutErrors& errors) noexcept
    : m_errors(errors), m_outer(std::exchange(errors.m_first, nullptr)) {}

PhCallOutErrors::Scope::~Scope() {
    // Left by another exception: what this operation kept goes with it.
    if (!m_done) m_errors.m_first = std::move(m_outer);
}

void PhCallOutErrors::Scope::finish() {
    m_done = true;
    std::exception_ptr mine = std::exchange(m_errors.m_first, std::move(m_outer));
    if (mine) std::rethrow_exception(mine);
}

} // namespace physics::dynamics
