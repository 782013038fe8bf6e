#pragma once

#include "runtime/TextError.h"

namespace com::brevant::io {

// An error in a game data file, naming the file. Caught as any text error where
// listeners run; a scene switch lets it end the run, as start-up does.
class DataError : public rt::TextError {
public:
    using rt::TextError::TextError;
};

}  // namespace com::brevant::io
