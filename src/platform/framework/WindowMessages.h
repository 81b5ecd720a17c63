#pragma once
// The window messages the framework hands to the message procedure. The game
// was written against the Windows message stream, so the codes, the packing of
// the word and long parameters and the flag bits keep their Windows values.

#include <cstdint>

namespace fw {

using WindowHandle = void*;
using WParam = uintptr_t;
using LParam = intptr_t;

constexpr uint32_t WM_SIZE = 0x0005;
constexpr uint32_t WM_ACTIVATE = 0x0006;
constexpr uint32_t WM_SETFOCUS = 0x0007;
constexpr uint32_t WM_KILLFOCUS = 0x0008;
constexpr uint32_t WM_CLOSE = 0x0010;
constexpr uint32_t WM_KEYDOWN = 0x0100;
constexpr uint32_t WM_KEYUP = 0x0101;
constexpr uint32_t WM_CHAR = 0x0102;
constexpr uint32_t WM_SYSKEYDOWN = 0x0104;
constexpr uint32_t WM_SYSKEYUP = 0x0105;
constexpr uint32_t WM_MOUSEMOVE = 0x0200;
constexpr uint32_t WM_LBUTTONDOWN = 0x0201;
constexpr uint32_t WM_LBUTTONUP = 0x0202;
constexpr uint32_t WM_LBUTTONDBLCLK = 0x0203;
constexpr uint32_t WM_RBUTTONDOWN = 0x0204;
constexpr uint32_t WM_RBUTTONUP = 0x0205;
constexpr uint32_t WM_RBUTTONDBLCLK = 0x0206;
constexpr uint32_t WM_MBUTTONDOWN = 0x0207;
constexpr uint32_t WM_MBUTTONUP = 0x0208;
constexpr uint32_t WM_MBUTTONDBLCLK = 0x0209;
constexpr uint32_t WM_MOUSEWHEEL = 0x020A;

// WM_SIZE word parameter.
constexpr WParam SIZE_RESTORED = 0;
constexpr WParam SIZE_MINIMIZED = 1;
constexpr WParam SIZE_MAXIMIZED = 2;

// WM_ACTIVATE word parameter (low word).
constexpr WParam WA_INACTIVE = 0;
constexpr WParam WA_ACTIVE = 1;
constexpr WParam WA_CLICKACTIVE = 2;

// Button and modifier flags in the word parameter of mouse messages.
constexpr WParam MK_LBUTTON = 0x0001;
constexpr WParam MK_RBUTTON = 0x0002;
constexpr WParam MK_SHIFT = 0x0004;
constexpr WParam MK_CONTROL = 0x0008;
constexpr WParam MK_MBUTTON = 0x0010;

// One notch of a wheel.
constexpr int WHEEL_DELTA = 120;

// Key message long parameter: repeat count in bits 0-15, then these bits.
constexpr LParam KF_ALTDOWN = LParam(1) << 29;   // context code: Alt is held
constexpr LParam KF_REPEAT = LParam(1) << 30;    // the key was already down
constexpr LParam KF_UP = LParam(1) << 31;        // transition: being released

// Two 16-bit values packed as Windows packs them: low word first. Each half is
// kept as its 16-bit pattern, so negative client coordinates survive.
constexpr LParam MakeLParam(int low, int high) {
  return static_cast<LParam>(static_cast<uint32_t>((static_cast<uint32_t>(low) & 0xffffu) |
                                                   ((static_cast<uint32_t>(high) & 0xffffu) << 16)));
}
constexpr WParam MakeWParam(int low, int high) {
  return static_cast<WParam>(static_cast<uint32_t>(MakeLParam(low, high)));
}
constexpr unsigned LoWord(uintptr_t v) { return static_cast<unsigned>(v & 0xffffu); }
constexpr unsigned HiWord(uintptr_t v) { return static_cast<unsigned>((v >> 16) & 0xffffu); }
// Signed readings, for coordinates and the wheel delta.
constexpr int GetXLParam(LParam l) { return static_cast<int16_t>(LoWord(static_cast<uintptr_t>(l))); }
constexpr int GetYLParam(LParam l) { return static_cast<int16_t>(HiWord(static_cast<uintptr_t>(l))); }
constexpr int GetWheelDeltaWParam(WParam w) { return static_cast<int16_t>(HiWord(w)); }

}  // namespace fw
