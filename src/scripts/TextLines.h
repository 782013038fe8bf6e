#pragma once

#include <string>
#include <vector>

#include "runtime/Array.h"

namespace scripts {

// The game's text files reach the behaviours with every line break already
// turned into one "\r" by the data reader; every table, list and frame list is
// cut into lines here, the same way.
class TextLines {
public:
    // The lines at every "\r", nothing trimmed: a final "\r" gives a last,
    // empty line, and the empty text is one empty line.
    static std::vector<std::string> split(const std::string& text);
    // The same lines as a list of texts, as the behaviours keep them.
    static rt::Ref<rt::Array> list(const std::string& text);
};

}  // namespace scripts
