#pragma once

#include <string>

#include "scripts/movement/PlayerScript.h"

namespace scripts {

// A stand-alone bail keeper: its own bail flag with a fixed-length timer, a
// short check window and the first cause of a bail.
class Design_85_85_BAIL : public PlayerScript {
public:
    static void describe(rt::ClassBuilder<Design_85_85_BAIL>& c);

    explicit Design_85_85_BAIL(rt::Ref<rt::Object> owner = nullptr);

    void init() override;
    void _customEvent_bail();

    bool _isBAILING = false;
    std::string _txtBailType;
    double _BAILTimer = 0;
    std::string _1stBAILtext;
    bool _BAILTRIGGER = false;
    bool _CHECKBAIL = false;
    double _CheckBailTIMER = 0;
    std::string _testtxt;

private:
    void step();
};

}  // namespace scripts
