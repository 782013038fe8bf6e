#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace pugi {
struct xml_node_struct;
}

namespace rt {

// A read-only XML element (or document) handle over a parsed document. Cheap
// to copy; it keeps its document alive. Doctype declarations are skipped and
// no entity outside the document is ever fetched.
class Xml {
public:
    Xml() = default;

    // Parses a document. Malformed text throws rt::TextError naming the file
    // (when given) and what is wrong.
    static Xml parse(std::string_view text, const std::string& fileName = "");
    // Reads and parses a file; a missing or unreadable file throws rt::TextError naming it.
    static Xml parseFile(const std::string& path);

    bool isNull() const { return node_ == nullptr; }
    explicit operator bool() const { return node_ != nullptr; }

    // The first element child (of the document: its root element); null handle when none.
    Xml firstElement() const;
    // Element name ("" for a document or a null handle).
    std::string name() const;

    // Attribute value; a missing one throws rt::TextError
    // "<element> is missing attribute <name>".
    std::string att(std::string_view attName) const;
    // Attribute value, or fallback when absent.
    std::string attOr(std::string_view attName, std::string_view fallback) const;
    bool has(std::string_view attName) const;
    // Attribute names in document order.
    std::vector<std::string> attributeNames() const;

    // First child element of that name; a missing one throws rt::TextError
    // "<element> is missing element <name>".
    Xml node(std::string_view childName) const;
    bool hasNode(std::string_view childName) const;

    // Child elements in document order, all or only those of a name.
    std::vector<Xml> elements() const;
    std::vector<Xml> elementsNamed(std::string_view childName) const;

    // Concatenated text and CDATA of the element's direct children.
    std::string text() const;

    const std::string& fileName() const;

private:
    struct Doc;
    Xml(std::shared_ptr<const Doc> doc, pugi::xml_node_struct* node) : doc_(std::move(doc)), node_(node) {}

    std::shared_ptr<const Doc> doc_;
    pugi::xml_node_struct* node_ = nullptr;
};

} // namespace rt
