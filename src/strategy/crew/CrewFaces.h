#pragma once
// The crew's side of the portrait service: the face record a crew member
// hands to the face code, filled from the member, its identity record and
// its body (machine parts, synthetic parts, the Sign), and the face-tile flag
// taken back once the service has redrawn the tile.

struct CrewFace;
class CUnit;

// Id (the atlas tile), face seed, face sheet index and face set from the
// member and its identity; the tattoo from the Sign row, the cybernetic flag
// word from the robotic look code and the synthetic summary from the
// synthetic look, its shuffle run from the face seed.
CrewFace CrewFaceOf(const CUnit& unit);
// The member keeps the face-tile flag as the portrait service left it.
void KeepFaceTile(CUnit& unit, const CrewFace& face);
// Members of the player's crew whose face changed get their atlas tile
// recomposed, portrait drawn or not (each frame, before the interface draws).
void RefreshCrewFaceTiles();
