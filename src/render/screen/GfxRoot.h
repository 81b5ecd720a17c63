#pragma once
// The renderer's root, made by the shell before the window and the device:
// it owns the texture handler, the notification queue and the world labels,
// hands the device's reset and loss to the device-bound objects of the
// renderer and its neighbours in a fixed order, and runs the per-frame step
// of the views.
//
// Objects of other subsystems take part through seats: a seat in the fixed
// order holds their step, and an empty seat (a subsystem that is not there)
// is passed over. The environment map and the render targets fill their own
// seats when the root is made.

#include <array>
#include <functional>
#include <memory>

class Texturehandler;

// An object of another subsystem that the root owns and steps each frame;
// it reads the clock it runs on itself.
class GfxRootPart {
 public:
  virtual ~GfxRootPart() = default;
  virtual void Update(float frameDelta) = 0;
};

class GfxRoot {
 public:
  // The device-event fan-out, in its order.
  enum DeviceSeat : int {
    DEVICE_ENV_MAP,        // the cube map's targets
    DEVICE_UNIT_VIEW,      // the 3D unit view's 512 x 512 target and depth surface
    DEVICE_GROUND_SHADING, // its reset and loss do nothing
    DEVICE_CLOUD_LAYER,    // the cloud layer
    DEVICE_RENDER_TARGETS, // the frame copy, blur and capture targets
    DEVICE_MOVEMENT_TEST,  // reset only: its UI mode and its 128 target points
    DEVICE_SEAT_COUNT
  };
  struct DeviceStep {
    std::function<void()> reset;
    std::function<void()> lost;
  };

  // The per-frame step, in its order.
  enum FrameSeat : int {
    FRAME_CAMERA_SHOTS,   // the camera rig's shots, by the effect step
    FRAME_LOCATION_CAMERA,
    FRAME_MAP_VIEW,
    FRAME_MAP_EFFECTS,    // the world map's particle effects, by the game step
    FRAME_NOTIFICATIONS,  // the owned notification queue, by the frame step
    FRAME_WORLD_LABELS,   // the owned world labels, by the effect step
    FRAME_HUD,
    FRAME_UI_MOUSE,       // the UI root's mouse-event step
    FRAME_SEAT_COUNT
  };
  using FrameStep = std::function<void(float frameDelta)>;

  // How the owned parts of other subsystems are made; a null factory leaves
  // the part out. Set before the root is made: the shell installs the
  // interface's notification queue and its mouse-event step
  // (app/shell/LayerLinks.cpp).
  using PartFactory = std::unique_ptr<GfxRootPart> (*)();
  static void SetNotificationsFactory(PartFactory factory);
  static void SetWorldLabelsFactory(PartFactory factory);
  // The UI root's mouse-event step, which fills FRAME_UI_MOUSE.
  static void SetUIMouseStep(FrameStep step);

  // Sets the global pointer, then makes the texture handler, the
  // notification queue and the world labels, in this order.
  GfxRoot();
  ~GfxRoot();
  GfxRoot(const GfxRoot&) = delete;
  GfxRoot& operator=(const GfxRoot&) = delete;

  static GfxRoot* Get();
  // Deletes the world labels, the notification queue and the texture
  // handler, in this order, and clears the global pointer.
  void Destroy();

  void Update(float frameDelta);
  void OnResetDevice();
  void OnLostDevice();
  void OnCreateDevice() {}
  void OnDestroyDevice() {}
  void Render() {}

  DeviceStep& Seat(DeviceSeat seat) { return mDeviceSteps[size_t(seat)]; }
  FrameStep& Seat(FrameSeat seat) { return mFrameSteps[size_t(seat)]; }

  Texturehandler* Textures() const { return mTextures.get(); }
  GfxRootPart* Notifications() const { return mNotifications.get(); }
  GfxRootPart* WorldLabels() const { return mWorldLabels.get(); }

 private:
  std::unique_ptr<Texturehandler> mTextures;
  std::unique_ptr<GfxRootPart> mNotifications;
  std::unique_ptr<GfxRootPart> mWorldLabels;
  std::array<DeviceStep, DEVICE_SEAT_COUNT> mDeviceSteps;
  std::array<FrameStep, FRAME_SEAT_COUNT> mFrameSteps;
};
