#pragma once
// What the arena asks of its scene on screen: the open field's cloud puffs
// built anew, their corner offsets made again at a battle's start, the
// weather's wind bands and lightning set back as a battle begins, and the
// scene view's frame that the view routing draws. The shell installs the battle view's functions at start-up
// (app/shell/LayerLinks.cpp); without them (headless tests, tools) the
// battle runs with no sky scene.

struct ArenaSceneLinks {
  void (*buildCloudPuffs)() = nullptr;
  void (*scatterCloudPuffs)() = nullptr;
  void (*resetWeather)() = nullptr;
  void (*drawSceneView)() = nullptr;
};
void SetArenaSceneLinks(const ArenaSceneLinks& links);
const ArenaSceneLinks& GetArenaSceneLinks();
