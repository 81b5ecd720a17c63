// The renderer root: what it owns, the order of its device-event fan-out and
// of its frame step, on the null device.

#include "render/screen/GfxRoot.h"

#include <string>
#include <vector>

#include "GfxFixture.h"
#include "render/gfx/ShaderPath.h"
#include "render/screen/RenderTargets.h"
#include "render/sky/EnvMap.h"
#include "render/textures/TextureDecode.h"
#include "render/textures/Texturehandler.h"
#include "support/ScratchFolder.h"

namespace {

std::vector<std::string>* gLog = nullptr;

class LoggedPart : public GfxRootPart {
 public:
  explicit LoggedPart(const char* name) : mName(name) {}
  ~LoggedPart() override { gLog->push_back(std::string("delete ") + mName); }
  void Update(float) override { gLog->push_back(mName); }
  std::string mName;
};

// In a scratch folder: the root's texture handler writes its cache of
// decoded textures below the working folder.
class GfxRootTest : public GfxTest {
 protected:
  void SetUp() override {
    GfxTest::SetUp();
    ASSERT_TRUE(mScratch.MakeAndEnter("root"));
    gLog = &mLog;
    GfxRoot::SetNotificationsFactory(
        []() -> std::unique_ptr<GfxRootPart> { return std::make_unique<LoggedPart>("notifications"); });
    GfxRoot::SetWorldLabelsFactory(
        []() -> std::unique_ptr<GfxRootPart> { return std::make_unique<LoggedPart>("world labels"); });
    mRoot = std::make_unique<GfxRoot>();
  }
  void TearDown() override {
    mRoot.reset();
    GfxRoot::SetNotificationsFactory(nullptr);
    GfxRoot::SetWorldLabelsFactory(nullptr);
    EnvMap::Get().OnLostDevice();
    RenderTargets::Get().Release();
    gLog = nullptr;
    mScratch.Remove();
    GfxTest::TearDown();
  }
  // Wraps a seat's steps so that each call is logged before it runs.
  void Record(GfxRoot::DeviceSeat seat, const std::string& name, bool hasLostStep) {
    GfxRoot::DeviceStep& step = mRoot->Seat(seat);
    step.reset = [name, inner = step.reset] {
      gLog->push_back("reset " + name);
      if (inner) inner();
    };
    if (!hasLostStep) return;
    step.lost = [name, inner = step.lost] {
      gLog->push_back("lost " + name);
      if (inner) inner();
    };
  }

  testsupport::ScratchFolder mScratch;
  std::vector<std::string> mLog;
  std::unique_ptr<GfxRoot> mRoot;
};

}  // namespace

TEST_F(GfxRootTest, OwnsTheTextureHandlerAndDestroysItsPartsInReverse) {
  EXPECT_EQ(GfxRoot::Get(), mRoot.get());
  EXPECT_EQ(Texturehandler::Get(), mRoot->Textures());
  mRoot->Destroy();
  EXPECT_EQ(mLog, (std::vector<std::string>{"delete world labels", "delete notifications"}));
  EXPECT_EQ(Texturehandler::Get(), nullptr);
  EXPECT_EQ(GfxRoot::Get(), nullptr);
}

TEST_F(GfxRootTest, WithoutFactoriesThePartsAreLeftOut) {
  mRoot.reset();
  GfxRoot::SetNotificationsFactory(nullptr);
  GfxRoot::SetWorldLabelsFactory(nullptr);
  mLog.clear();
  mRoot = std::make_unique<GfxRoot>();
  EXPECT_EQ(mRoot->Notifications(), nullptr);
  mRoot->Update(0.016f);
  EXPECT_TRUE(mLog.empty());
}

// The root fills the seats of the parts that exist (the environment map and
// the render targets) and leaves the others empty. Probes put in empty seats
// between and after them see what the real parts have done by that point of
// the fan-out.
TEST_F(GfxRootTest, DeviceResetAndLossFanOutInTheirFixedOrder) {
  for (int seat = 0; seat < GfxRoot::DEVICE_SEAT_COUNT; ++seat) {
    const bool filled = seat == GfxRoot::DEVICE_ENV_MAP || seat == GfxRoot::DEVICE_RENDER_TARGETS;
    EXPECT_EQ(bool(mRoot->Seat(GfxRoot::DeviceSeat(seat)).reset), filled) << seat;
    EXPECT_EQ(bool(mRoot->Seat(GfxRoot::DeviceSeat(seat)).lost), filled) << seat;
  }
  auto probe = [](const char* where) {
    return [where] {
      gLog->push_back(std::string(where) + ": env map " + (EnvMap::HasTarget() ? "made" : "none") +
                      ", targets " + (RenderTargets::Get().Target(RenderTargets::CAPTURE) ? "made" : "none"));
    };
  };
  mRoot->Seat(GfxRoot::DEVICE_UNIT_VIEW) = {probe("reset unit view"), probe("lost unit view")};
  mRoot->Seat(GfxRoot::DEVICE_CLOUD_LAYER).lost = probe("lost cloud layer");
  mRoot->Seat(GfxRoot::DEVICE_MOVEMENT_TEST).reset = probe("reset movement test");
  mRoot->OnResetDevice();
  mRoot->OnLostDevice();
  EXPECT_FALSE(EnvMap::HasTarget());
  EXPECT_EQ(RenderTargets::Get().Target(RenderTargets::CAPTURE), nullptr);
  EXPECT_EQ(mLog, (std::vector<std::string>{"reset unit view: env map made, targets none",
                                             "reset movement test: env map made, targets made",
                                             "lost unit view: env map none, targets made",
                                             "lost cloud layer: env map none, targets made"}));
}

TEST_F(GfxRootTest, TargetsAreMadeOnEveryResetAndTextureIdsSurviveALoss) {
  const int cursor = mRoot->Textures()->LoadTexture(kCursorTextureName, false);
  for (int round = 0; round < 2; ++round) {
    mRoot->OnResetDevice();
    EXPECT_TRUE(EnvMap::HasTarget());
    EXPECT_TRUE(IsEnvMapDirty());
    for (int slot = 0; slot < RenderTargets::SLOT_COUNT; ++slot) {
      EXPECT_NE(RenderTargets::Get().Target(slot), nullptr) << slot;
    }
    mRoot->OnLostDevice();
    EXPECT_FALSE(EnvMap::HasTarget());
    EXPECT_EQ(RenderTargets::Get().Target(RenderTargets::FRAME_COPY), nullptr);
  }
  // The device's own objects went with the loss; the handler's id still
  // names its picture and binds it.
  EXPECT_EQ(mRoot->Textures()->LoadTexture(kCursorTextureName, false), cursor);
  mRoot->Textures()->Bind(cursor, 0);
  EXPECT_NE(Dev().GetTexture(0), nullptr);
}

TEST_F(GfxRootTest, FrameStepRunsEverySeatInOrderAndSkipsEmptyOnes) {
  const char* names[] = {"camera shots", "location camera", "map view", "map effects",
                         nullptr,        nullptr,           "hud",      "ui mouse"};
  for (int seat = 0; seat < GfxRoot::FRAME_SEAT_COUNT; ++seat) {
    if (names[seat]) {
      mRoot->Seat(GfxRoot::FrameSeat(seat)) = [name = names[seat]](float) { gLog->push_back(name); };
    }
  }
  mRoot->Seat(GfxRoot::FRAME_MAP_VIEW) = nullptr;  // a subsystem that is not there
  mRoot->Update(0.016f);
  EXPECT_EQ(mLog, (std::vector<std::string>{"camera shots", "location camera", "map effects", "notifications",
                                             "world labels", "hud", "ui mouse"}));
}
