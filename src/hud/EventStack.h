#pragma once
// The event screen's cards as the HUD draws them: a stack along the right
// edge, one card per message in play, 38 pixels apart from y = 45. Visitors
// walk the covered cards in list order, each with the card's rectangle and
// hover state: one draws, one finds the card under the mouse, one finds the
// card of a name (the tutorial points at it).

#include <string>

#include "core/math/Vec3.h"

class EventMessage;
class REvents;

namespace EventStack {

struct CardBox {
  Vec2 anchor{0, 0};  // the card's reference point; the frame is drawn about it
  Vec2 min{0, 0}, max{0, 0};
};

// The title width in the card style, plus 32 for a card with an icon.
float CardTitleWidth(const EventMessage& card);
// The speaker's head from the icon sheet over a square of UI pixels (the
// cards' crop, halved about its centre), the sheet bound and unbound here.
void DrawSpeakerPortrait(int speaker, float x, float y, float size, uint32_t tint);
// The rectangle of a card of title width w at eased position p on a
// screen of width W.
CardBox CardRect(const Vec2& p, float w, float screenWidth);
// Bounds included.
bool PointInRect(const Vec2& point, const CardBox& box);
// The hover highlight after dt seconds: 1 while hovered, else it fades.
float HoverFade(float shift, bool hovered, float dt);

class Visitor {
 public:
  explicit Visitor(REvents& screen, float dt = 0.0f);
  virtual ~Visitor() = default;
  virtual void Visit() = 0;
  // Every covered card in list order (VisitCards).
  void VisitAll();

 protected:
  REvents& mScreen;
  std::string mTitle;
  CardBox mBox;
  float mWidth = 0.0f;
  bool mHover = false;
  bool mAll = false;  // covers every card
  EventMessage* mCard = nullptr;
  EventMessage* mHighlighted = nullptr;
  EventMessage* mCurrent = nullptr;
  uint32_t mColour = 0;
  Vec2 mSlot{0, 45};
  float mDt = 0.0f;
};

class VisitorRender : public Visitor {
 public:
  using Visitor::Visitor;
  void Visit() override;
};

class VisitorHit : public Visitor {
 public:
  using Visitor::Visitor;
  void Visit() override;
  EventMessage* mFound = nullptr;
};

class VisitorLocate : public Visitor {
 public:
  VisitorLocate(REvents& screen, const std::string& name) : Visitor(screen), mName(name) {}
  void Visit() override;
  std::string mName;
  CardBox mFoundBox;
  bool mFound = false;
};

// REvents::Render, HitTest and LocateCard.
void Render(REvents& screen, float dt);
EventMessage* HitTest(REvents& screen);
bool LocateCard(REvents& screen, const std::string& name, CardBox& box);
// The card under the mouse of the running game's event screen, or none.
EventMessage* HoveredCard();

}  // namespace EventStack
