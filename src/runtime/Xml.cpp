/*
 * Parses XML text with pugixml and gives out light, read-only handles onto the tree. Parsing fills
 * one shared document, refuses malformed text and repeated attributes, and returns a handle on the
 * document node, so callers step down to the root element first. Handles made from another handle
 * share its document and add a raw node pointer, so the tree lives as long as one of them does.
 * Lookups that must succeed throw TextError, while the others report absence by an empty result,
 * false or a fallback.
 */
#include "runtime/Xml.h"

#include <fstream>
#include <pugixml.hpp>
#include <sstream>

#include "runtime/TextError.h"

namespace rt {

// Node pointers in the handles point into this document, so it must stay in place and unchanged
// while they exist.
struct Xml::Doc {
    pugi::xml_document document;
    std::string fileName;
};

namespace {

// A null pointer gives an empty pugixml node, whose queries find nothing. The accessors rely on
// this instead of testing for null handles.
pugi::xml_node nodeOf(pugi::xml_node_struct* n) {
    return pugi::xml_node(n);
}

std::string where(std::string_view text, std::ptrdiff_t offset) {
    int line = 1;
    int column = 1;
    for (std::ptrdiff_t i = 0; i < offset && i < static_cast<std::ptrdiff_t>(text.size()); ++i) {
        if (text[static_cast<std::size_t>(i)] == '\n') {
            ++line;
            column = 1;
        } else {
            ++column;
        }
    }
    return "line " + std::to_string(line) + ", column " + std::to_string(column);
}

// pugixml keeps a repeated attribute; the document is malformed all the same,
// and which of the two a reader would see is anyone's guess.
const char* repeatedAttribute(pugi::xml_node root, pugi::xml_node* where) {
    // The walk uses parent links instead of recursion, so deep nesting costs no call stack.
    for (pugi::xml_node n = root; n;) {
        for (pugi::xml_attribute a = n.first_attribute(); a; a = a.next_attribute()) {
            for (pugi::xml_attribute b = a.next_attribute(); b; b = b.next_attribute()) {
                if (std::string_view(a.name()) != b.name()) continue;
                *where = n;
                // The name still belongs to the document, so it must be used before the document
                // is freed.
                return a.name();
            }
        }
        // Children come first; after a leaf, the walk climbs to the nearest ancestor with a next
        // sibling. In <a><b><c/></b><d/></a> it goes from c up to b, then across to d.
        if (n.first_child()) {
            n = n.first_child();
            continue;
        }
        while (n && !n.next_sibling() && n != root) n = n.parent();
        // Stopping at root keeps the walk from straying into root's own siblings.
        if (!n || n == root) break;
        n = n.next_sibling();
    }
    return nullptr;
}

std::string prefix(const std::string& fileName) {
    return fileName.empty() ? std::string("XML") : fileName;
}

} // namespace

Xml Xml::parse(std::string_view text, const std::string& fileName) {
    auto doc = std::make_shared<Doc>();
    doc->fileName = fileName;
    // Default parsing leaves out doctype declarations, and pugixml never loads
    // external entities, so a document can only ever say what it holds itself.
    pugi::xml_parse_result res = doc->document.load_buffer(text.data(), text.size(), pugi::parse_default);
    if (!res) {
        throw TextError(prefix(fileName) + ": malformed XML: " + res.description() + " at " + where(text, res.offset));
    }
    if (!doc->document.document_element()) throw TextError(prefix(fileName) + ": malformed XML: no root element");
    pugi::xml_node at;
    if (const char* repeated = repeatedAttribute(doc->document, &at)) {
        throw TextError(prefix(fileName) + ": malformed XML: attribute " + repeated + " repeated on element " +
                        at.name());
    }
    // Taken before the move below, because the order in which call arguments are evaluated is not
    // fixed and doc could already be empty.
    pugi::xml_node_struct* root = doc->document.internal_object();
    return Xml(std::move(doc), root);
}

Xml Xml::parseFile(const std::string& path) {
    // Binary mode keeps the bytes as stored, without newline translation.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw TextError(path + ": cannot read the file");
    std::ostringstream buf;
    buf << in.rdbuf();
    if (in.bad()) throw TextError(path + ": cannot read the file");
    return parse(buf.str(), path);
}

Xml Xml::firstElement() const {
    if (!node_) return Xml();
    for (pugi::xml_node c = nodeOf(node_).first_child(); c; c = c.next_sibling())
        if (c.type() == pugi::node_element) return Xml(doc_, c.internal_object());
    return Xml();
}

std::string Xml::name() const {
    pugi::xml_node n = nodeOf(node_);
    return n.type() == pugi::node_element ? std::string(n.name()) : std::string();
}

std::string Xml::att(std::string_view attName) const {
    // A string_view need not end in a zero byte, which pugixml's lookup needs, hence the copy.
    pugi::xml_attribute a = nodeOf(node_).attribute(std::string(attName).c_str());
    if (!a) throw TextError(name() + " is missing attribute " + std::string(attName));
    return a.value();
}

std::string Xml::attOr(std::string_view attName, std::string_view fallback) const {
    pugi::xml_attribute a = nodeOf(node_).attribute(std::string(attName).c_str());
    // An attribute that is present but empty gives "", not the fallback.
    return a ? std::string(a.value()) : std::string(fallback);
}

bool Xml::has(std::string_view attName) const {
    return static_cast<bool>(nodeOf(node_).attribute(std::string(attName).c_str()));
}

std::vector<std::string> Xml::attributeNames() const {
    std::vector<std::string> out;
    for (pugi::xml_attribute a : nodeOf(node_).attributes()) out.emplace_back(a.name());
    return out;
}

Xml Xml::node(std::string_view childName) const {
    pugi::xml_node c = nodeOf(node_).child(std::string(childName).c_str());
    // On a document or null handle name() is empty, so the message starts with " is missing
    // element".
    if (!c) throw TextError(name() + " is missing element " + std::string(childName));
    return Xml(doc_, c.internal_object());
}

bool Xml::hasNode(std::string_view childName) const {
    return static_cast<bool>(nodeOf(node_).child(std::string(childName).c_str()));
}

std::vector<Xml> Xml::elements() const {
    std::vector<Xml> out;
    for (pugi::xml_node c : nodeOf(node_).children())
        if (c.type() == pugi::node_element) out.push_back(Xml(doc_, c.internal_object()));
    return out;
}

std::vector<Xml> Xml::elementsNamed(std::string_view childName) const {
    std::vector<Xml> out;
    for (pugi::xml_node c : nodeOf(node_).children())
        if (c.type() == pugi::node_element && childName == c.name()) out.push_back(Xml(doc_, c.internal_object()));
    return out;
}

std::string Xml::text() const {
    std::string out;
    // Text inside child elements is left out: <a>x<b>y</b>z</a> gives "xz". Default parsing has
    // already dropped text nodes made only of whitespace.
    for (pugi::xml_node c : nodeOf(node_).children())
        if (c.type() == pugi::node_pcdata || c.type() == pugi::node_cdata) out += c.value();
    return out;
}

const std::string& Xml::fileName() const {
    // A static string lets a null handle return a reference too; otherwise the reference lasts
    // only as long as the document.
    static const std::string none;
    return doc_ ? doc_->fileName : none;
}

} // namespace rt
