#pragma once
// Rigged actor models drawn outside a battle (the arena's scenery, the
// cutscenes, the animation editor): one model kind placed, turned and
// posed from the shared pose track, with its weapon. Also the weapon's
// place on a rig's bone that every rigged actor's weapon goes through, the
// animation tracks the editor keeps per model kind, and a ray's meeting
// with a plane.

#include <array>
#include <cstdint>

#include "core/math/Vec3.h"
#include "models/anim/AnimTrack.h"
#include "platform/xmath/XMath.h"

class Rig;
struct RiggedMesh;

inline constexpr int kActorModelKinds = 41;
// The gallery track every DrawSkinnedActor pose comes from.
inline constexpr int kSharedPoseTrack = 6;

// The 41 gallery tracks, and the 41 of the detail view; each starts with
// no clip (the rest pose).
std::array<AnimTrack, kActorModelKinds>& GalleryTracks();
std::array<AnimTrack, kActorModelKinds>& DetailTracks();

// The kind's rigged slot (its stand-by's for an empty one) and rig, with
// its textures set for the draw; false when neither holds a mesh.
bool KindModel(int32_t kind, RiggedMesh*& mesh, Rig*& rig);

// kind 0..40 at the position; aim the two angles the aim callbacks bend by;
// orientation three angles in degrees (z about Z unless zLast, then y
// about Y, x about X, then z when zLast) or null for the standing turn;
// scale or null; outMatrix the world matrix the model was drawn with.
void DrawSkinnedActor(int32_t kind, const Vec3& position, const float aim[2], const Vec3* orientation = nullptr,
                      const float* scale = nullptr, xm::Matrix* outMatrix = nullptr, bool zLast = false);

// The ray's meeting with the plane (normal and direction normalised; a ray
// along the plane meets it nowhere and gives the origin of coordinates;
// the plane behind the ray's origin is met too).
void IntersectRayPlane(Vec3& out, const Vec3& planePoint, const Vec3& planeNormal, const Vec3& rayOrigin,
                       const Vec3& rayDirection);

// Moves the current matrix from the weapon bone to the weapon: the rig's
// attachment (set up on first use: kind 20 holds it at (-0.9, -0.2, 2.2)
// turned -90 about X, every other kind at (-1.65, -0.2, 1.95) turned 180
// and 30), bound to the tweaks "AE.WepPos" and "AE.WepAng", whose sliders
// edit the rig drawn last.
void ApplyWeaponAttachment(int32_t kind, Rig& rig);
