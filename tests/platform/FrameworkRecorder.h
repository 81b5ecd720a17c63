#pragma once
// Hooks every callback of a framework and writes down what arrives, in order,
// so a test can compare the whole sequence of device events, frames and the
// messages it cares about.

#include <functional>
#include <string>
#include <vector>

#include "platform/framework/Framework.h"

namespace fwtest {

struct FrameRecord {
  double time;
  float elapsed;
};

class Recorder {
 public:
  explicit Recorder(fw::Framework& framework) : mFw(framework) {
    framework.SetCallbackDeviceCreated([this](gfx::Device* d, const fw::BackBufferDesc& b) {
      mLog.push_back("created " + Size(b));
      mDevice = d;
      return mCreatedResult;
    });
    framework.SetCallbackDeviceReset([this](gfx::Device* d, const fw::BackBufferDesc& b) {
      mLog.push_back("reset " + Size(b));
      // The device must already have the size the reset announces.
      if (d->BackBufferWidth() != b.width || d->BackBufferHeight() != b.height) mLog.push_back("device size differs");
      return mResetResult;
    });
    framework.SetCallbackDeviceLost([this] { mLog.push_back("lost"); });
    framework.SetCallbackDeviceDestroyed([this] { mLog.push_back("destroyed"); });
    framework.SetCallbackFrameMove([this](gfx::Device* d, double t, float e) {
      mLog.push_back("move");
      mMoves.push_back({t, e});
      if (d != mFw.GetDevice()) mLog.push_back("wrong device");
      if (onMove) onMove(static_cast<int>(mMoves.size()));
    });
    framework.SetCallbackFrameRender([this](gfx::Device* d, double t, float e) {
      mLog.push_back("render");
      mRenders.push_back({t, e});
      if (onRender) onRender(d);
    });
    framework.SetCallbackMsgProc(
        [this](fw::WindowHandle wnd, uint32_t msg, fw::WParam w, fw::LParam l, bool* noFurther) -> fw::LParam {
          mWindows.push_back(wnd);
          if (msg == fw::WM_SIZE)
            mLog.push_back("WM_SIZE " + std::to_string(fw::GetXLParam(l)) + "x" + std::to_string(fw::GetYLParam(l)));
          if (msg == fw::WM_CLOSE) mLog.push_back("WM_CLOSE");
          mMessages.push_back({msg, w, l});
          if (onMessage) *noFurther = onMessage(msg, w, l);
          return 0;
        });
  }

  static std::string Size(const fw::BackBufferDesc& b) {
    return std::to_string(b.width) + "x" + std::to_string(b.height);
  }

  struct Message {
    uint32_t msg;
    fw::WParam w;
    fw::LParam l;
  };

  std::vector<std::string> mLog;
  std::vector<FrameRecord> mMoves, mRenders;
  std::vector<Message> mMessages;
  std::vector<fw::WindowHandle> mWindows;
  gfx::Device* mDevice = nullptr;
  bool mCreatedResult = true;
  bool mResetResult = true;

  // Called in the frame move with the number of the frame (from 1).
  std::function<void(int)> onMove;
  std::function<void(gfx::Device*)> onRender;
  // Returns whether the framework should skip its own handling.
  std::function<bool(uint32_t, fw::WParam, fw::LParam)> onMessage;

 private:
  fw::Framework& mFw;
};

}  // namespace fwtest
