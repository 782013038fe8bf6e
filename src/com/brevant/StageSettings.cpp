/*
 * Builds the stage settings by starting from the defaults in the struct and overwriting those that
 * the project supplies. Each value is looked up by name through Engine and converted to the type
 * of its field.
 */
#include "com/brevant/StageSettings.h"

#include "com/brevant/Engine.h"
#include "runtime/Dynamic.h"

namespace com::brevant {

namespace {
rt::Dynamic stageSetting(const char* name) { return Engine::projectSetting(name); }
}  // namespace

StageSettings StageSettings::read() {
    StageSettings s;
    // The out parameter is touched only when a value was found, so a null leaves the default in
    // place: without a "stageWidth" the width stays 1024. The two lambdas below follow the same
    // rule.
    auto readInt = [](const char* n, int& out) {
        rt::Dynamic v = stageSetting(n);
        if (!v.isNull()) out = v.toInt();
    };
    auto readNum = [](const char* n, double& out) {
        rt::Dynamic v = stageSetting(n);
        if (!v.isNull()) out = v.toNumber();
    };
    auto readFlag = [](const char* n, bool& out) {
        rt::Dynamic v = stageSetting(n);
        if (!v.isNull()) out = v.toFlag();
    };
    readInt("stageWidth", s.stageWidth);
    readInt("stageHeight", s.stageHeight);
    readFlag("landscape", s.landscape);
    readInt("scaleMode", s.scaleMode);
    readNum("gameScale", s.gameScale);
    readNum("maxScale", s.maxScale);
    readFlag("startInFullScreen", s.startInFullScreen);
    // The one text setting, so its null check is written out here.
    rt::Dynamic base = stageSetting("gameImageBase");
    if (!base.isNull()) s.gameImageBase = base.toText();
    return s;
}

}  // namespace com::brevant
