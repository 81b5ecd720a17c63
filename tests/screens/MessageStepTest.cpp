// The message page's page steps on a message of its own: the typewriter's
// half-typed page shown whole by the first step and turned by the next,
// the step back and the replay, the right button's run to the end, the long
// form that scrolls instead, and a message read before opening at its
// closing text; the form's fade through the shader and the side title's
// panels that follow the title.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "../gui/TextFixture.h"
#include "events/messages/EventStub.h"
#include "events/screen/REvents.h"
#include "hud/MessagePage.h"
#include "screens/MessageForm.h"
#include "render/gfx/Technique.h"

namespace {

// Five one-line paragraphs: four lines on the first page, one on the second.
EventStub* Paged(int form) {
  auto* m = new EventStub(3, "Salvage Rights", "One.\nTwo.\nThree.\nFour.\nFive.", "Claim it", "Leave it");
  m->mForm = form;
  return m;
}

class MessageStepTest : public ::testing::Test {
 protected:
  void TearDown() override {
    HeldMessage& last = LastMessage();
    if (last.message) RefCount::Release(last.message, last.tag);
    last.message = nullptr;
    SetFormTypeOverride(-1);
  }
  std::unique_ptr<UIMessage> mPage = std::make_unique<UIMessage>();
};

}  // namespace

TEST_F(MessageStepTest, AStepShowsAHalfTypedPageWholeAndTheNextTurnsIt) {
  EventStub* m = Paged(kFormChat);
  mPage->SetMessage(m);
  ASSERT_EQ(mPage->Pages().size(), 2u);
  UIMessageForm* form = mPage->VisibleForm();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->mType, 1);
  EXPECT_FLOAT_EQ(form->mReveal, -38.0f);
  EXPECT_TRUE(m->mSeen);
  EXPECT_FALSE(form->Revealed(*m));

  mPage->StepForms(1);  // shown whole, not turned
  EXPECT_EQ(m->mPage, 0);
  EXPECT_TRUE(form->Revealed(*m));
  EXPECT_EQ(m->mFurthestPage, 0);
  mPage->StepForms(1);  // turned, the new page typed from its start
  EXPECT_EQ(m->mPage, 1);
  EXPECT_FLOAT_EQ(form->mReveal, 0.0f);
  EXPECT_FALSE(m->IsResolved());
  mPage->StepForms(1);  // the last page shown whole: the message is read
  EXPECT_TRUE(m->IsResolved());
  EXPECT_EQ(m->mFurthestPage, 1);
  mPage->StepForms(1);  // a chat message stays open on its last page
  EXPECT_EQ(m->mPage, 1);

  // Back: the page before, shown whole at once.
  mPage->StepForms(-1);
  EXPECT_EQ(m->mPage, 0);
  EXPECT_FLOAT_EQ(form->mReveal, 10000.0f);
  mPage->StepForms(-1);
  EXPECT_EQ(m->mPage, 0);
  // Forward to a page seen before: no typing again.
  mPage->StepForms(1);
  EXPECT_EQ(m->mPage, 1);
  EXPECT_FLOAT_EQ(form->mReveal, 10000.0f);

  // Replay: from the first page, typed again, nothing seen.
  m->mReviewed = true;
  mPage->StepForms(-2);
  EXPECT_EQ(m->mPage, 0);
  EXPECT_FALSE(m->mReviewed);
  EXPECT_EQ(m->mFurthestPage, -1);
  EXPECT_FLOAT_EQ(form->mReveal, 0.0f);
}

TEST_F(MessageStepTest, TheRightButtonsRunReachesTheEndAndTheLongFormScrolls) {
  EventStub* m = Paged(kFormResult);
  mPage->SetMessage(m);
  for (int i = 0; i < 25; ++i) mPage->StepForms(1);
  EXPECT_EQ(m->mPage, 1);
  EXPECT_TRUE(m->IsResolved());

  // The long form has no pages to turn: its body is one list, read at once.
  EventStub* report = Paged(kFormLong);
  mPage->SetMessage(report);
  EXPECT_EQ(mPage->ShownFormType(), 0);
  mPage->StepForms(1);
  EXPECT_EQ(report->mPage, 0);
  EXPECT_TRUE(report->IsResolved());

  // The override picks the form whatever the message asks.
  SetFormTypeOverride(2);
  EXPECT_EQ(mPage->ShownFormType(), 2);
  EXPECT_EQ(mPage->VisibleForm(), mPage->Form(2));
}

TEST_F(MessageStepTest, AMessageReadBeforeOpensAtItsClosingTextAndRowsFadeInOnceRead) {
  EventStub* m = Paged(kFormChat);
  mPage->SetMessage(m);
  for (int i = 0; i < 3; ++i) mPage->StepForms(1);
  ASSERT_TRUE(m->IsResolved());
  mPage->SetMessage(m);  // shown again
  EXPECT_TRUE(m->mReviewed);

  // The rows' alpha from the option fade: row i of k shown.
  EXPECT_EQ(UIMessageForm::RowAlpha(0.5f, 2, 0), 0);
  EXPECT_EQ(UIMessageForm::RowAlpha(0.75f, 2, 0), 128);
  EXPECT_EQ(UIMessageForm::RowAlpha(0.75f, 2, 1), 0);
  EXPECT_EQ(UIMessageForm::RowAlpha(1.5f, 2, 1), 255);
  // The typewriter: markup counts no characters; 32 characters fade in
  // behind the shown ones, the rest is hidden.
  EXPECT_EQ(UIMessageForm::CountChars("<b1>Four<b0>."), 5);
  EXPECT_EQ(UIMessageForm::RevealLine("Hello", 0.0f), "");
  EXPECT_EQ(UIMessageForm::RevealLine("<b1>Hi<b0>", 100.0f), "<b1>Hi<b0>");
  const std::string half = UIMessageForm::RevealLine("ABCDEFGH", 4.0f);
  EXPECT_NE(half.find('D'), std::string::npos);
  EXPECT_EQ(half.find('E'), std::string::npos);
}

TEST_F(MessageStepTest, TheFormFadesInSmoothlyThroughTheShaderAndLeavesItAsItWas) {
  const struct {
    float fade, fader;
  } rows[] = {{0.0f, 0.0f}, {0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}, {1.0f, 1.0f}, {1.7f, 1.0f}, {-0.3f, 0.0f}};
  for (const auto& r : rows) EXPECT_NEAR(UIMessageForm::FormFader(r.fade), r.fader, 1e-6f) << r.fade;

  // Drawing a form pushes the fade technique and its DrawOver takes it off.
  mPage->SetMessage(Paged(kFormChat));
  UIMessageForm* form = mPage->VisibleForm();
  ASSERT_NE(form, nullptr);
  mPage->SetRect(0, 0, 1280, 720);
  const int depth = Gfx::GetTechniqueDepth();
  form->Draw(Vec2{0, 0});
  EXPECT_EQ(Gfx::GetTechniqueDepth(), depth + 1);
  EXPECT_STREQ(Gfx::GetTopTechnique(), "FadeUI");
  form->DrawOver();
  EXPECT_EQ(Gfx::GetTechniqueDepth(), depth);
}

// The made-up font's characters advance half a line height: 22.5 pixels
// each at 45 pixels.
class SideTitleTest : public TextTest {};

TEST_F(SideTitleTest, TheShiftIsTheTitlesWidthInFontTwelveAtFortyFive) {
  const struct {
    int type;
    const char* title;
    float shift;
  } rows[] = {
      {0, "", 0.0f},       {1, "Sal", 67.5f},  {2, "Salvage Rights", 315.0f}, {5, "Ridge", 112.5f},
      {3, "Ridge", -7.0f}, {6, "", -7.0f},     {6, "Salvage Rights", -7.0f},
  };
  // Within half a pixel: the measure starts at the whole pixel the text snaps to.
  for (const auto& r : rows) EXPECT_NEAR(UIMessageForm::SideTitleShift(r.type, r.title), r.shift, 0.5f) << r.type << r.title;
}

TEST_F(MessageStepTest, TheSideTitlesPanelsFollowTheTitlesWidth) {
  // On the form the footer and its icon move from their skin places
  // ("TitleSideFooter" 40, "LilIco" 46 from "BackdropO").
  const struct {
    int form;
    float footer, icon;
  } rows[] = {{kFormCutsceneDialog, 40 - 7, 46 - 7}};
  for (const auto& r : rows) {
    EventStub* m = Paged(r.form);
    mPage->SetMessage(m);
    UIMessageForm* form = mPage->Form(m->Form());
    ASSERT_NE(form, nullptr);
    mPage->SetRect(0, 0, 1280, 720);
    form->Draw(Vec2{0, 0});
    form->DrawOver();
    EXPECT_FLOAT_EQ(form->mPanels[UIMessageForm::kTitleSideFooter]->x, r.footer);
    EXPECT_FLOAT_EQ(form->mPanels[UIMessageForm::kLilIco]->x, r.icon);
  }
  // A titled form's footer stands the title's width beyond its place, but
  // never past the backdrop's right edge (740 wide, the footer 660).
  EventStub* titled = Paged(kFormChat);
  mPage->SetMessage(titled);
  UIMessageForm* form = mPage->Form(1);
  form->Draw(Vec2{0, 0});
  form->DrawOver();
  const float shift = UIMessageForm::SideTitleShift(1, form->mPanels[UIMessageForm::kTitleSide]->mLabel);
  EXPECT_FLOAT_EQ(form->mPanels[UIMessageForm::kTitleSideFooter]->x, std::min(40 + shift, 80.0f));
  EXPECT_FLOAT_EQ(form->mPanels[UIMessageForm::kLilIco]->x, std::min(46 + shift, 740.0f - 20));
}
