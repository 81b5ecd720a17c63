#pragma once
// The bunker of a scavenging expedition on screen: the surface and the
// vehicle above the shaft, the storm timer bar, the known nodes fading in
// with their outlines, the room icons, the obstacle markers and their option
// menus, and the loot icons flying back to the surface. Drawn every frame the
// scavenging page shows the bunker; the hover of the cursor is found here.

class RScav;
struct ScavViewRecord;

// Draws the expedition into the view's rectangle (UI pixels) and finds the
// hovered node; dt is the frame time the animations advance by.
void DrawBunkerView(RScav& scav, ScavViewRecord& view, float dt);
