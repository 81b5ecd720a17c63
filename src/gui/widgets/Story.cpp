/*
 * Steps through an array of story pages and draws the current one between fades. A request to go
 * on just sets a flag; StepStoryFade, run at the end of each UIStory::Draw, lowers the fade and
 * then calls NextStoryPage. The position, fade and flag are file-level state, so a story can start
 * before its screen exists. ShowStoryPage is the link between the two: it copies the page's text
 * into the widgets of the registered screen, and does nothing without one.
 */
#include "gui/widgets/Story.h"

#include "app/clock/GameClock.h"
#include "core/data/DebugOpts.h"
#include "core/math/ScreenCoords.h"
#include "gui/text/TextDraw.h"
#include "gui/widgets/ScrollList.h"
#include "gui/widgets/TextElements.h"
#include "gui/widgets/UIButton.h"
#include "render/gfx/Gfx.h"
#include "render/screen/ScreenDraw.h"
#include "render/textures/Texturehandler.h"

namespace {
// The caller's array has to outlive its use here: EndStory does not clear this pointer, only
// another StartStory replaces it.
StoryPage* const* sPages = nullptr;
int sIndex = 0;
float sFade = 0;
bool sAdvance = false;
UIStory* sScreen = nullptr;

// A negative width draws the image flipped, from x leftwards.
void Mirrored(const char* image, float x, float y, float w, float h) {
  Texturehandler* th = Texturehandler::Get();
  if (!th) return;
  Gfx::Enable(Gfx::GFX_TEXTURE_2D);
  th->Bind(th->GetRecentTexture(image), 0);
  Gfx::SetColour(0xFFFFFFFFu);
  DrawTexturedQuad(Vec2{x, y}, Vec2{w, h}, Vec2{0, 0}, Vec2{1, 1});
  th->Bind(-1, 0);
}
}  // namespace

void UIFade::Draw(const Vec2& position) {
  (void)position;
  if (mFade < 1) DrawScreenFade(mFade);
}

void StartStory(StoryPage* const* pages) {
  sPages = pages;
  sIndex = 0;
  sFade = 0;
  sAdvance = false;
  ShowStoryPage();
}

StoryPage* CurrentStoryPage() { return sPages ? sPages[sIndex] : nullptr; }

bool IsLastStoryPage() {
  if (!sPages) return true;
  // Testing the current entry first keeps the look ahead from reading beyond the terminating null.
  // Past the end the answer is therefore false, while with no story at all it is true.
  return sPages[sIndex] && !sPages[sIndex + 1];
}

void ShowStoryPage() {
  StoryPage* page = CurrentStoryPage();
  if (!page || !sScreen) return;
  // The same kinds must count as long here and in Layout, or the text would land in the hidden
  // widget. The scrolling text needs a Relayout because it shows rows built from mText; the plain
  // one reads mText when it draws.
  if (page->mKind == 3 || page->mKind == 4) {
    sScreen->mScroll->mText = page->mText;
    sScreen->mScroll->Relayout();
  } else {
    sScreen->mMain->mText = page->mText;
  }
}

void RequestNextStoryPage() { sAdvance = true; }

void NextStoryPage() {
  if (sPages && sPages[sIndex]) {
    // The index moves on only from a real page, so it comes to rest on the terminating null. With
    // two pages it goes 0, 1, 2, and further calls just run EndStory again.
    ++sIndex;
    if (sPages[sIndex]) {
      ShowStoryPage();
      sFade = 0;
      sAdvance = false;
      return;
    }
  }
  EndStory();
}

// Stops on the last page instead of ending the story: with four pages, three calls lead from index
// 0 to 3.
void SkipStory() {
  // Past the end there is no last page to stop on: nothing to skip.
  while (CurrentStoryPage() && !IsLastStoryPage()) NextStoryPage();
}

void EndStory() {
  sFade = 0;
  sAdvance = false;
  // The frame renderer shows two blank frames, HUD::ShowMenuReturnTo(-1, 0)
  // closes the menu and the scene fade-in restarts from 0.
}

float StoryFade() { return sFade; }
bool IsStoryAdvanceRequested() { return sAdvance; }
int StoryPageIndex() { return sIndex; }

void StepStoryFade(float dt, bool fadeOption) {
  // A full fade takes 1 / 1.5, about 0.67 seconds, each way.
  const float s = 1.5f * dt;
  if (fadeOption) {
    if (!sAdvance) {
      sFade = std::min(1.0f, sFade + s);
    } else {
      sFade -= s;
      // NextStoryPage sets the fade to 0 and drops the request, so the next call starts fading the
      // new page in.
      if (sFade < 0) NextStoryPage();
    }
    // A page fading in or out needs the frames that show it fade.
    if (sAdvance || sFade < 1) GameClock::NoteAnimation();
  } else if (!sAdvance) {
    sFade = 1;
  } else {
    if (sFade > 0) sFade = -0.1f;
    sFade -= s;
    // Without the fade option the page changes in this very call, and NextStoryPage leaves the
    // fade at 0. The next Draw copies that 0 before stepping, so one dark frame separates the
    // pages.
    NextStoryPage();
  }
}

UIStory::UIStory() {
  sScreen = this;
  mMain = new InterfaceCornerAlignedText;
  AddChild(mMain);
  mScroll = new InterfaceScrollingText;
  AddChild(mScroll);
  mScrollBar = new InterfaceScrollBar(mScroll);
  AddChild(mScrollBar);
  // This widget has no text, so its Draw returns at once and it stays unseen while still taking
  // clicks. It shares code 23 with Next Page and Continue; the argument -1 tells it apart.
  mClickArea = new InterfaceLeftAlignedText;
  mClickArea->mEvent = {23, -1};
  AddChild(mClickArea);
  mNextPage = new UIButton("Next Page", 23, 0);
  mSkip = new UIButton("Skip Story", 24, 0);
  mContinue = new UIButton("Continue", 23, 0);
  mContinue->mLargeText = mContinue->mDoubleText = true;
  for (UIButton* b : {mNextPage, mSkip, mContinue}) AddChild(b);
  mFade = new UIFade;
  AddChild(mFade);
  // Fetches the text of a story that was started before this screen was made.
  ShowStoryPage();
}

UIStory::~UIStory() {
  if (sScreen == this) sScreen = nullptr;
}

void UIStory::Layout(int w, int h, int kind) {
  mLayoutW = w, mLayoutH = h, mLayoutKind = kind;
  const float W = float(w), H = float(h);
  const bool longPage = kind == 3 || kind == 4;
  mMain->visible = !longPage;
  mScroll->visible = mScrollBar->visible = longPage;
  if (longPage) {
    // On a screen 1024 wide the text runs from 528 to 992, where the 16 pixel bar begins. Relayout
    // has to follow SetRect, since the lines are wrapped to the new width.
    mScroll->SetRect(W / 2 + 16, 75, W / 2 - 48, H - 150);
    mScrollBar->SetRect(W - 32, 75, 16, H - 150);
    mScroll->Relayout();
  } else {
    mMain->SetRect(W / 2 + 16, 75, W / 2 - 32, H - 150);
  }
  // Ends short of the scroll bar at W - 32 and of the button row in the lowest 64 pixels, so it
  // does not overlap them.
  mClickArea->SetRect(0, 0, W - 48, H - 64);
  mNextPage->SetRect(float(int(3 * W / 4)) - 100, H - 64, 200, 64);
  mContinue->SetRect(W / 2 - 100, H - 64, 200, 64);
  mSkip->SetRect(float(int(W / 4)) - 100, H - 64, 200, 64);
}

void UIStory::Draw(const Vec2& position) {
  (void)position;
  const int W = UIScreenSize.w, H = UIScreenSize.h;
  StoryPage* page = CurrentStoryPage();
  const int kind = page ? page->mKind : 0;
  // The initial mLayoutKind of -1 differs from kind 0, which is also used when there is no page,
  // so the first Draw lays the screen out.
  if (W != mLayoutW || H != mLayoutH || kind != mLayoutKind) Layout(W, H, kind);
  const bool last = IsLastStoryPage();
  mContinue->visible = last;
  mNextPage->visible = mSkip->visible = !last;
  if (page && !page->mImage.empty()) {
    // The backdrop loads its own matrix; the texts after it keep the UI's.
    Gfx::PushMatrix();
    DrawBackdrop(page->mImage, page->mKind, 0xFFFFFFFFu);
    Gfx::PopMatrix();
  }
  Gfx::SetColour(0xFFFFFFFFu);
  const float w = float(W), h = float(H);
  if (page && page->mKind == 10) {
    const float side = 0.8f * h;
    Mirrored("Heads/Merc.BMP", 0.2f * w - side / 2, h - side, side, side);
    // The start is the image's right edge and the width is negative, so this head is centred on
    // 0.87 of the screen width and faces the other way.
    Mirrored("Heads/Monk.BMP", 0.87f * w + side / 2, h - side, -side, side);
    Gfx::SetColour(0xFFFFFFFFu);
    const TextStyle f6(6, -1.0f), f8(8, -1.0f);
    DrawTextCentred("Congratulations!", Vec2{w / 2, h / 5}, f6);
    DrawTextCentred("You have completed Ormhold", Vec2{w / 2, h / 5 + 2 * f6.GetSize()}, f6);
    DrawTextWrapped(
        "You have turned the hostile wilderness into a strong and wealthy land with prosperous and cultured "
        "citizens.\n\nYour wise governance will stand as inspiration to pioneers and tycoons alike.\n\n\n\n\n\n\n\n"
        "<#F93>      Carry on your career in the SANDBOX !<#>",
        Vec2{w / 3, h / 5 + 8 * f8.GetSize()}, f8, int(w / 3));
  } else if (page) {
    DrawTextWrapped(page->mSideText, Vec2{w / 2 + 14, 64}, TextStyle(8, -1.0f), int(w / 2));
  }
  mFade->mFade = sFade;
  // Stepping comes last because it may move to another page, while everything above has to draw
  // one and the same page.
  StepStoryFade(GameClock::FrameDelta(), IsDebugOpt(DBG_FADE_STORY));
}
