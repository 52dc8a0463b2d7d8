#pragma once

namespace testsupport {

class ScriptedGame;

// The default game's first plate appearance changing hands: the visitors' "07" takes a ball and a
// strike, then the benched "88" bats for him and singles to first.
void pinchHitSingle(ScriptedGame& game);

} // namespace testsupport
