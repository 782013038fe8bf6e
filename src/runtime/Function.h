#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

namespace rt {

class Dynamic;

// A function value: a shared handle around a callable taking an argument list.
// Copies are the same function; two separately made handles never are, even
// around the same code, so listener lists can find and remove exactly theirs.
class Function {
public:
    using Callable = std::function<Dynamic(const std::vector<Dynamic>&)>;

    Function() = default;
    Function(std::nullptr_t) {}
    Function(const Function&) = default;
    Function(Function&&) noexcept = default;
    Function& operator=(const Function&) = default;
    Function& operator=(Function&&) noexcept = default;
    // A closure holding a closure holding ... is let go without recursion (see Teardown).
    ~Function();
    // Any callable. A Function itself is left out up front: asking whether it
    // fits a Callable needs the complete Dynamic, which is not yet complete
    // where Dynamic holds a Function (some compilers refuse to ask).
    template <class F, std::enable_if_t<std::conjunction_v<std::negation<std::is_same<std::decay_t<F>, Function>>,
                                                           std::is_convertible<F, Callable>>,
                                        int> = 0>
    Function(F&& fn) : Function(Wrap{}, Callable(std::forward<F>(fn))) {}

    bool isNull() const { return body_ == nullptr; }
    explicit operator bool() const { return body_ != nullptr; }

    // Calling a null function throws rt::TextError("Null Function Pointer").
    Dynamic operator()(const std::vector<Dynamic>& args) const;
    Dynamic call(const std::vector<Dynamic>& args) const;

    const void* identity() const { return body_.get(); }

    friend bool operator==(const Function& a, const Function& b) { return a.body_ == b.body_; }
    friend bool operator!=(const Function& a, const Function& b) { return a.body_ != b.body_; }

private:
    struct Wrap {};
    Function(Wrap, Callable fn);

    std::shared_ptr<const Callable> body_;
};

} // namespace rt
