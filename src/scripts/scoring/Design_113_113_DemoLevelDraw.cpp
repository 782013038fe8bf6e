// The map select's texts and task marks, drawn afresh over its pictures every frame.
#include "com/brevant/behavior/Script.h"
#include "com/brevant/graphics/G.h"
#include "com/brevant/models/Font.h"
#include "runtime/Array.h"
#include "runtime/Convert.h"
#include "scripts/GameLists.h"
#include "scripts/scoring/Design_113_113_DemoLevel.h"
#include "scripts/GameAttributes.h"

namespace scripts {

namespace {
using com::brevant::behavior::Script;

constexpr int FONT = 98;
constexpr int TASK_FRAME = 0x333333;
constexpr int TASK_OPEN = 0xCCCCCC;
constexpr int TASK_DONE = 0x99FF66;
}  // namespace

void Design_113_113_DemoLevel::drawScreen(com::brevant::graphics::G& g) {
    g.setFont(Script::getFont(FONT).objectAs<com::brevant::models::Font>());
    int m = rt::intPart(_SelectorY);

    rt::Dynamic points = Script::getGameAttribute(gameattr::PTS);
    double p = points.toNumber();
    // The start moves left as the number gets longer: 7 is drawn at 370, 42 at 350, and 100 or
    // more at 330.
    g.drawString(points.toText(), p < 10 ? 370 : p < 100 ? 350 : 330, 90);

    // Rows lie 36 apart starting at 152, so selector 2 puts both marks at 224.
    g.fillRect(135, 152 + 36 * _SelectorY, 10, 10);
    g.fillRect(183, 152 + 36 * _SelectorY, 10, 10);

    if (_txtboxstate != "none") {
        // Without a list, or with an index outside it, the price is a null value instead of a read
        // past the end.
        rt::Dynamic price = _ListunlockPTS && m >= 0 && m < _ListunlockPTS->length() ? _ListunlockPTS->get(m) : rt::Dynamic();
        double v = price.toNumber();
        g.drawString(price.toText(), v < 10 ? 575 : v < 100 ? 565 : 555, 260);
    }
    if (!_SHOWOVER) return;

    g.drawString(GameLists::gameListItem(gameattr::LIST_HIGHSCORE, m).toText(), 520, 605);
    g.drawString(rt::floatToText(_SelectorGAP + 1), 393, 520);
    g.drawString(_txtGAPSTATE, 465, 520);
    rt::Dynamic target = GameLists::gameListItem(gameattr::LIST_TARGET, m);
    if (!target.isNull() && target.toNumber() > 0) g.drawString(target.toText(), 500, 565);
    if (_txtGAPSTATE == "LOCKED") return;

    g.fillColor = TASK_FRAME;
    for (int k = 0; k < 4; ++k) g.fillRect(_XposgapInfo, 520 + 30 * k, 20, 20);
    for (int k = 0; k < 4; ++k) {
        if (static_cast<std::size_t>(k) >= _TXTTrickGap.size()) break;
        char c = _TXTTrickGap[k];
        // Position k has its own pair of letters: a/b, c/d, e/f, g/h. The first of a pair is an
        // open task, the second a done one, so "bceg" gives one done square and then three open
        // ones. Any other letter leaves just the frame.
        char open = static_cast<char>('a' + 2 * k);
        if (c != open && c != open + 1) continue;
        g.fillColor = c == open ? TASK_OPEN : TASK_DONE;
        g.fillRect(_XposgapInfo + 2, 522 + 30 * k, 16, 16);
    }
}

}  // namespace scripts
