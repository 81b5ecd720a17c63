/*
 * Builds and lays out the help screen and draws the topic's illustration. The shared HelpTopicList
 * holds the topics and the current index, and the screen registers with it so that the static
 * ShowTopic can reach it. Show copies a topic's text into the title and body and marks its index
 * row, while the image looks up the current topic again on each draw. Element positions are set
 * lazily, when Draw finds that the screen size has changed.
 */
#include "gui/widgets/HelpScreen.h"

#include <algorithm>

#include "core/math/ScreenCoords.h"
#include "gui/tree/UIColours.h"
#include "gui/widgets/HelpTopics.h"
#include "gui/widgets/ScrollList.h"
#include "gui/widgets/TextElements.h"
#include "gui/widgets/UIButton.h"
#include "platform/gfx/Device.h"
#include "render/gfx/D3DDevice.h"
#include "render/gfx/Gfx.h"
#include "render/textures/Texturehandler.h"

namespace {
constexpr int kHelpItem = 6;

void Corner(float x, float y, float u, float v, uint32_t colour) {
  Vec2 s;
  PixelToScreen(s, Vec2{x, y});
  Gfx::SetColour(colour);
  Gfx::SetTexCoord(u, v);
  Gfx::Vertex2(s.x, s.y);
}
}  // namespace

// Keeps the middle of the image without distorting a square one. Aspect 2 takes the full width and
// v from 0.25 to 0.75; aspect 0.5 takes the full height and u from 0.25 to 0.75.
HelpImageCrop CropForAspect(float a) {
  if (a > 1) return {0, 0.5f - 0.5f / a, 1, 0.5f + 0.5f / a};
  return {0.5f - a / 2, 0, 0.5f + a / 2, 1};
}

void UIHelpContextImg::Draw(const Vec2& p) {
  HelpTopicList* list = HelpTopicList::Get();
  HelpTopic* topic = list ? list->Topic(list->mCurrent) : nullptr;
  Texturehandler* th = Texturehandler::Get();
  // The height test also protects the division for the aspect below.
  if (!topic || !th || height <= 0) return;
  const int id = th->GetRecentTexture("Tex/Help/" + topic->mLabel + ".png");
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  th->Bind(id, 0);
  const HelpImageCrop c = CropForAspect(width / height);
  // With clamping, filtering at the top or bottom edge does not blend in the opposite edge of the
  // image. Wrap is set again after drawing.
  if (D3DDevice) D3DDevice->SetSamplerState(0, gfx::SamplerState::AddressV, uint32_t(gfx::Address::Clamp));
  // The image is drawn with v running from vB at the top to vA at the bottom. This is the v at 95%
  // of the height, where the two quads meet, so the picture continues without a jump.
  const float vM = 0.95f * c.vA + 0.05f * c.vB;
  const float yM = p.y + 0.95f * height, yB = p.y + height;
  Gfx::Begin(Gfx::GFX_QUADS);
  Corner(p.x, p.y, c.uA, c.vB, 0x88888888u);
  Corner(p.x + width, p.y, c.uB, c.vB, 0xFFAAAAAAu);
  Corner(p.x + width, yM, c.uB, vM, 0xFFAAAAAAu);
  Corner(p.x, yM, c.uA, vM, 0x88888888u);
  // The last 5% of the height is a quad of its own, fading to alpha 0 at the bottom edge.
  Corner(p.x, yM, c.uA, vM, 0x88888888u);
  Corner(p.x + width, yM, c.uB, vM, 0xFFAAAAAAu);
  Corner(p.x + width, yB, c.uB, c.vA, 0x00AAAAAAu);
  Corner(p.x, yB, c.uA, c.vA, 0x00888888u);
  Gfx::End();
  if (D3DDevice) D3DDevice->SetSamplerState(0, gfx::SamplerState::AddressV, uint32_t(gfx::Address::Wrap));
  th->Bind(-1, 0);
}

InterfaceHelp::InterfaceHelp() {
  if (HelpTopicList* list = HelpTopicList::Get()) list->Register(this);
  mTitle = new InterfaceLeftAlignedText;
  mTitle->mStyle = TextStyle(6, -1.0f);
  mTitle->mColour = GetUIColour(4);
  mTitle->mText = "Title";
  AddChild(mTitle);
  mBody = new InterfaceScrollingText;
  mBody->mMasked = true;
  AddChild(mBody);
  // A scroll bar is given the element it scrolls, so that element has to be created first.
  mBodyBar = new InterfaceScrollBar(mBody);
  mBodyBar->mColour = GetUIColour(3);
  AddChild(mBodyBar);
  for (UIButton** b : {&mBack, &mNext}) {
    const bool back = b == &mBack;
    *b = new UIButton(back ? "Back" : "Next", back ? 7 : 8, 0);
    (*b)->mLargeText = (*b)->mDoubleText = true;
    AddChild(*b);
  }
  mIndex = new InterfaceScrollList;
  AddChild(mIndex);
  mIndexBar = new InterfaceScrollBar(mIndex);
  AddChild(mIndexBar);
  mImage = new UIHelpContextImg;
  AddChild(mImage);
  BuildIndex();
  // Show uses the title, body and index, so it comes after all of them exist. Without a topic list
  // the placeholder title stays.
  if (HelpTopicList* list = HelpTopicList::Get()) Show(list->mCurrent);
}

InterfaceHelp::~InterfaceHelp() {
  if (HelpTopicList* list = HelpTopicList::Get()) list->Unregister(this);
}

void InterfaceHelp::BuildIndex() {
  // The old rows are deleted, so row pointers must not be kept across this call. Rows are found
  // again by their event, which carries the topic's index.
  mIndex->DeleteRows();
  HelpTopicList* list = HelpTopicList::Get();
  if (!list) return;
  for (auto& t : list->mTopics) {
    auto* row = new InterfaceLeftAlignedText;
    row->mStyle = TextStyle(3, -1.0f, true);
    row->mColour = GetUIColour(3);
    row->mEvent = {kHelpItem, t->mIndex};
    row->mText = HelpIndexText(t->mTitle);
    mIndex->AddChild(row);
  }
}

void InterfaceHelp::ShowTopic(int n) {
  HelpTopicList* list = HelpTopicList::Get();
  if (list && list->Screen()) list->Screen()->Show(n);
}

void InterfaceHelp::Show(int n) {
  HelpTopicList* list = HelpTopicList::Get();
  if (!list) return;
  // Has to run before mCurrent changes, since the old index is what finds the old row.
  if (auto* row = dynamic_cast<InterfaceLeftAlignedText*>(mIndex->FindRowByEvent({kHelpItem, list->mCurrent})))
    row->mSelected = false;
  if (HelpTopic* t = list->Topic(n)) {
    mTitle->mText = StripTopicNumber(t->mTitle);
    mBody->mText = t->mBody;
  }
  const bool changed = list->mCurrent != n;
  list->mCurrent = n;
  // Opening the same topic again skips the relayout; the constructor's first Show can skip it too,
  // because Layout does one.
  if (changed) mBody->Relayout();
  BuildIndex();
  // Looked up after BuildIndex, which replaced every row; a mark set earlier would be lost.
  if (auto* row = dynamic_cast<InterfaceLeftAlignedText*>(mIndex->FindRowByEvent({kHelpItem, n})))
    row->mSelected = true;
}

void InterfaceHelp::Layout(int w, int h) {
  mLayoutW = w, mLayoutH = h;
  const float W = float(w), H = float(h);
  mIndex->SetRect(0, 0, 280, H);
  mIndexBar->SetRect(280, 0, 20, H);
  // The body is at most 500 wide and centred if that keeps it right of the index. Width 1280 gives
  // a body at 390, its bar at 890 and the image from 910; width 800 gives a body 460 wide at 310
  // and leaves the image 10 pixels.
  const float bodyW = std::min(W - 340, 500.0f);
  const float bodyX = W - 340 > 500 ? std::max(310.0f, W / 2 - 250) : 310;
  mBody->SetRect(bodyX, 75, bodyW, H - 150);
  mTitle->SetRect(bodyX, 20, W - 340, 40);
  mBodyBar->SetRect(bodyX + bodyW, 75, 20, H - 150);
  const float imageX = bodyX + bodyW + 20;
  mImage->SetRect(imageX, 0, W - imageX, H - 75);
  mBack->SetRect(W - 250, H - 50, 200, 50);
  mNext->SetRect(W / 2 - 100, H - 50, 200, 50);
  // The body's width may have changed, so its text is laid out again.
  mBody->Relayout();
}

void InterfaceHelp::Draw(const Vec2& position) {
  (void)position;
  // The stored size starts at 0 by 0, so the first draw on a real screen lays everything out.
  if (UIScreenSize.w != mLayoutW || UIScreenSize.h != mLayoutH) Layout(UIScreenSize.w, UIScreenSize.h);
}
