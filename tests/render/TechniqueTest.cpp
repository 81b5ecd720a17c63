/*
 * Exercises a stack of effect techniques whose top entry is the one running. A push ends the
 * running technique and begins the new one, a pop begins the one below again, and suspending stops
 * the top without removing it. The tests read the technique and pass from the effect itself and
 * the number of begins and ends from the device's counters. The effect must be set before a
 * technique can run in it.
 */
#include "render/gfx/Technique.h"

#include "GfxFixture.h"
#include "platform/gfx/Effect.h"

using namespace Gfx;

namespace {

// An effect of one-pass techniques "A" to "D" and the matrix the stack sets.
class TechniqueTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    gfx::EffectDesc desc;
    gfx::EffectParamDesc wvp;
    wvp.name = "g_mWVP";
    wvp.type = gfx::ParamType::Matrix;
    desc.params.push_back(wvp);
    for (const char* name : {"A", "B", "C", "D"}) desc.techniques.push_back({name, {{"P0", "", "", {}}}});
    mEffect = Dev().CreateEffect(desc, nullptr);
    ASSERT_NE(mEffect, nullptr);
    SetEffect(mEffect.get());
    mDecl = Dev().CreateVertexDecl(std::vector<gfx::VertexElement>{{0, gfx::DeclType::Float3, gfx::DeclUsage::Position}});
    SetCtnVertexDecl(mDecl.get());
  }
  void TearDown() override {
    while (GetTechniqueDepth() > 0) PopTechnique();
    // The fixture owns the effect and the declaration and hands out plain pointers, so both are
    // unset before they are freed, and the stack is emptied while the effect still exists.
    SetEffect(nullptr);
    SetCtnVertexDecl(nullptr);
    mEffect.reset();
    mDecl.reset();
    GfxTest::TearDown();
  }
  // Element 12 is the x translation, so after Translate(4, 0, 0) it reads 4.
  float WvpElement(int i) {
    float m[16] = {};
    mEffect->GetFloats("g_mWVP", m, 16);
    return m[i];
  }

  std::unique_ptr<gfx::Effect> mEffect;
  std::unique_ptr<gfx::VertexDecl> mDecl;
};

}  // namespace

TEST_F(TechniqueTest, PoppingReappliesTheTechniqueBelow) {
  PushTechnique("A");
  EXPECT_TRUE(IsShaderActive());
  EXPECT_EQ(mEffect->GetTechnique(), "A");
  EXPECT_TRUE(mEffect->InPass());
  EXPECT_EQ(Dev().GetFvf(), kVertexFormat);  // the immediate vertex replaces the declaration

  PushTechnique("B");
  EXPECT_EQ(mEffect->GetTechnique(), "B");
  EXPECT_EQ(Counts().effectEnd, 1);  // A was ended first

  int begins = Counts().effectBeginPass;
  PopTechnique();
  EXPECT_EQ(mEffect->GetTechnique(), "A");
  EXPECT_TRUE(mEffect->InPass());
  EXPECT_EQ(Counts().effectBeginPass, begins + 1);  // A's pass 0 begins anew
  EXPECT_TRUE(IsShaderActive());

  PopTechnique();
  EXPECT_FALSE(IsShaderActive());
  EXPECT_FALSE(mEffect->InPass());
  // Every begin has met its end, including the second begin of A.
  EXPECT_EQ(Counts().effectBegin, Counts().effectEnd);
  EXPECT_EQ(GetTechniqueDepth(), 0);
}

TEST_F(TechniqueTest, SuspendAndResumeUseTheMatricesOfTheMoment) {
  SuspendTechnique();  // empty stack: nothing
  ResumeTechnique();
  EXPECT_EQ(Counts().effectBegin, 0);
  EXPECT_FALSE(IsShaderActive());

  PushTechnique("C");
  EXPECT_FLOAT_EQ(WvpElement(12), 0.0f);
  SuspendTechnique();
  EXPECT_FALSE(IsShaderActive());
  EXPECT_FALSE(mEffect->InPass());
  EXPECT_EQ(GetTechniqueDepth(), 1);
  Translate(4, 0, 0);  // fixed-function drawing moves the world
  // Resuming begins the technique again with the current matrices; values kept from the push would
  // still give 0 here.
  ResumeTechnique();
  EXPECT_TRUE(IsShaderActive());
  EXPECT_TRUE(mEffect->InPass());
  EXPECT_EQ(mEffect->GetTechnique(), "C");
  EXPECT_FLOAT_EQ(WvpElement(12), 4.0f);
}

// The inner scope's end must remove "B" alone and set "A" running again, without an explicit pop.
TEST_F(TechniqueTest, ScopePopsExactlyWhatItPushed) {
  PushTechnique("A");
  {
    TechniqueScope scope("B");
    EXPECT_EQ(GetTechniqueDepth(), 2);
    EXPECT_STREQ(GetTopTechnique(), "B");
  }
  EXPECT_EQ(GetTechniqueDepth(), 1);
  EXPECT_STREQ(GetTopTechnique(), "A");
  EXPECT_EQ(mEffect->GetTechnique(), "A");
}

TEST_F(TechniqueTest, DeepNestingAndExtraPopsStayPaired) {
  // Two more names than the stack has slots. After two pops the depth is 3 and "C" must run, so
  // the extra pushes may neither overwrite a stored name nor go uncounted.
  const char* names[] = {"A", "B", "C", "D", "B"};
  for (const char* n : names) PushTechnique(n);
  EXPECT_EQ(GetTechniqueDepth(), 5);
  EXPECT_EQ(mEffect->GetTechnique(), "B");  // a push beyond the three slots still runs
  PopTechnique();
  PopTechnique();
  EXPECT_EQ(GetTechniqueDepth(), 3);
  EXPECT_EQ(mEffect->GetTechnique(), "C");
  PopTechnique();
  EXPECT_EQ(mEffect->GetTechnique(), "B");
  PopTechnique();
  PopTechnique();
  EXPECT_FALSE(IsShaderActive());
  // An unpaired pop of the empty stack changes nothing.
  int ends = Counts().effectEnd;
  PopTechnique();
  EXPECT_EQ(GetTechniqueDepth(), 0);
  EXPECT_EQ(Counts().effectEnd, ends);
}

TEST_F(TechniqueTest, WithoutAnEffectTheStackStillPairs) {
  SetEffect(nullptr);
  PushTechnique("A");
  // The active flag follows the stack, not the effect, and so is set even though nothing was
  // begun.
  EXPECT_TRUE(IsShaderActive());
  EXPECT_EQ(GetTechniqueDepth(), 1);
  PopTechnique();
  EXPECT_FALSE(IsShaderActive());
  EXPECT_EQ(Counts().effectBegin, 0);
}

TEST_F(TechniqueTest, EndKeepsTheShaderProgramWhileATechniqueRuns) {
  PushTechnique("A");
  // Drawing between Begin and End must not switch to fixed function, or the triangle would lose
  // the running technique; the count taken here would then rise.
  int fixed = Counts().useFixedFunction;
  Begin(GFX_TRIANGLES);
  Vertex3(0, 0, 0);
  Vertex3(1, 0, 0);
  Vertex3(0, 1, 0);
  End();
  EXPECT_EQ(Counts().useFixedFunction, fixed);
  EXPECT_EQ(Dev().ActiveEffect(), mEffect.get());
  PopTechnique();
}
