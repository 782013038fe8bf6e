#include "scripts/scoring/Design_113_113_DemoLevel.h"

#include "com/brevant/behavior/Script.h"
#include "runtime/ClassBuilder.h"

namespace scripts {

namespace {
using com::brevant::behavior::SceneScript;
using com::brevant::behavior::Script;

constexpr double MAP_COUNT = 10;
}  // namespace

void Design_113_113_DemoLevel::init() {
    _MaxMAP = MAP_COUNT;
    propertyChanged("_MaxMAP", _MaxMAP);
    Script::setGameAttribute("MAP_CHOOSER", "map0");
}

void Design_113_113_DemoLevel::forwardMessage(const std::string&) {}

void Design_113_113_DemoLevel::describe(rt::ClassBuilder<Design_113_113_DemoLevel>& c) {
    using T = Design_113_113_DemoLevel;
    c.name("scripts.Design_113_113_DemoLevel")
        .base<SceneScript>()
        .attribute("_SelectorY", "Selector_Y", &T::_SelectorY)
        .attribute("_SelectorGAP", "Selector_GAP", &T::_SelectorGAP)
        .attribute("_MaxMAP", "MaxMAP", &T::_MaxMAP)
        .attribute("_gettext", "get_text", &T::_gettext)
        .attribute("_ListunlockPTS", "List_unlockPTS", &T::_ListunlockPTS)
        .attribute("_imgShowMap", "img_ShowMap", &T::_imgShowMap)
        .attribute("_instShowIMG", "inst_ShowIMG", &T::_instShowIMG)
        .attribute("_ImgInstGapInfo", "ImgInst_GapInfo", &T::_ImgInstGapInfo)
        .attribute("_ImgInstGapInfo2", "ImgInst_GapInfo2", &T::_ImgInstGapInfo2)
        .attribute("_GAPisATTACH", "GAP_isATTACH", &T::_GAPisATTACH)
        .attribute("_Gap2isATTACH", "Gap2_isATTACH", &T::_Gap2isATTACH)
        .attribute("_instShowOVER", "inst_ShowOVER", &T::_instShowOVER)
        .attribute("_IMGisATTACH", "IMG_isATTACH", &T::_IMGisATTACH)
        .attribute("_SHOWOVER", "SHOW_OVER", &T::_SHOWOVER)
        .attribute("_txtGAPSTATE", "txt_GAP_STATE", &T::_txtGAPSTATE)
        .attribute("_TXTTrickGap", "TXT_TrickGap", &T::_TXTTrickGap)
        .attribute("_XposgapInfo", "Xpos_gapInfo", &T::_XposgapInfo)
        .attribute("_ImgInstShow", "ImgInst_Show", &T::_ImgInstShow)
        .attribute("_ImgInstShowSelect", "ImgInst_ShowSelect", &T::_ImgInstShowSelect)
        .attribute("_ImgInstUnlock", "ImgInst_Unlock", &T::_ImgInstUnlock)
        .attribute("_ImgInstSelectpts", "ImgInst_Select_pts", &T::_ImgInstSelectpts)
        .attribute("_ImgInstSelectnopts", "ImgInst_Select_nopts", &T::_ImgInstSelectnopts)
        .attribute("_ImgInstEndGame", "ImgInst_EndGame", &T::_ImgInstEndGame)
        .attribute("_txtoverlaystate", "txt_overlay_state", &T::_txtoverlaystate)
        .attribute("_txtboxstate", "txt_box_state", &T::_txtboxstate)
        .attribute("_LOOPCHECK", "LOOP_CHECK", &T::_LOOPCHECK)
        .attribute("_NUMGetGap", "NUM_GetGap", &T::_NUMGetGap)
        .attribute("_targetNumber", "targetNumber", &T::_targetNumber)
        .attribute("_ENDGAME", "ENDGAME", &T::_ENDGAME)
        .attribute("_MAPSET", "MAP_SET", &T::_MAPSET)
        .attribute("_MAPxSET", "MAP_xSET", &T::_MAPxSET)
        .attribute("_MAPID", "MAP_ID", &T::_MAPID)
        .attribute("_MAPxID", "MAP_xID", &T::_MAPxID)
        .attribute("_MAPRAIL", "MAP_RAIL", &T::_MAPRAIL)
        .attribute("_MAPxRAIL", "MAP_xRAIL", &T::_MAPxRAIL)
        .attribute("_MAPGAP", "MAP_GAP", &T::_MAPGAP)
        .attribute("_MAPxGAP", "MAP_xGAP", &T::_MAPxGAP)
        .attribute("_LOOPITEM", "LOOP_ITEM", &T::_LOOPITEM)
        .attribute("_SceneWidth", "Scene_Width", &T::_SceneWidth)
        .attribute("_SceneHeight", "Scene_Height", &T::_SceneHeight)
        .attribute("_CurrentROW", "Current_ROW", &T::_CurrentROW)
        .attribute("_NUMfiller", "NUM_filler", &T::_NUMfiller)
        .attribute("_MapNUMBER", "Map_NUMBER", &T::_MapNUMBER)
        .attribute("_RandomListGetter", "RandomListGetter", &T::_RandomListGetter)
        .attribute("_RandomNUM", "RandomNUM", &T::_RandomNUM)
        .attribute("_LOOPCheckMap", "LOOP_CheckMap", &T::_LOOPCheckMap)
        .attribute("_REALselector", "REAL_selector", &T::_REALselector)
        .attribute("_test", "test", &T::_test)
        .attribute("_thumbmap01", "thumb_map01", &T::_thumbmap01)
        .attribute("_thumbmap02", "thumb_map02", &T::_thumbmap02)
        .attribute("_thumbeditor", "thumb_editor", &T::_thumbeditor)
        .attribute("_imgShowOver", "img_ShowOver", &T::_imgShowOver)
        .attribute("_listthumbPNG", "list_thumbPNG", &T::_listthumbPNG)
        .attribute("_ListrandomMap1", "List_randomMap1", &T::_ListrandomMap1)
        .attribute("_ListrandomMap2", "List_randomMap2", &T::_ListrandomMap2)
        .attribute("_MAPANCHOR", "MAP_ANCHOR", &T::_MAPANCHOR)
        .attribute("_MAPMASK", "MAP_MASK", &T::_MAPMASK)
        .attribute("_MAPxANCHOR", "MAP_xANCHOR", &T::_MAPxANCHOR)
        .attribute("_MAPxMASK", "MAP_xMASK", &T::_MAPxMASK)
        .method("onPlayDelay", &T::onPlayDelay)
        .event("_customEvent_play", &T::_customEvent_play);
}

}  // namespace scripts
