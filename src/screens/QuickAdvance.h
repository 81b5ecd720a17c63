#pragma once
// The quick advance: the top bar's envelope button, the key Q and Enter on
// the strategy layer. A battle whose lander combat event is waiting starts
// when none runs; otherwise the first message in play that the player has
// not seen yet, else the one after the message last shown, opens on the
// message page. With nothing in play it does nothing.
void QuickAdvance();
