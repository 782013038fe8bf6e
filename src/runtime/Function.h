#pragma once

#include <cstddef>
#include <functional>
#include <memory>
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
    Function(Callable fn);

    bool isNull() const { return body_ == nullptr; }
    explicit operator bool() const { return body_ != nullptr; }

    // Calling a null function throws rt::TextError("Null Function Pointer").
    Dynamic operator()(const std::vector<Dynamic>& args) const;
    Dynamic call(const std::vector<Dynamic>& args) const;

    const void* identity() const { return body_.get(); }

    friend bool operator==(const Function& a, const Function& b) { return a.body_ == b.body_; }
    friend bool operator!=(const Function& a, const Function& b) { return a.body_ != b.body_; }

private:
    std::shared_ptr<const Callable> body_;
};

} // namespace rt
