#pragma once
// The scenario's "ads" step: the named providers become scripted ones (once; they keep the
// notices and set-up of the ones they replace) and fill as the step says from now on.

#include "app/scenario.h"

namespace sw {
class Engine;
}

namespace app {

void ScriptAds(sw::Engine& engine, const AdsStep& step);

}  // namespace app
