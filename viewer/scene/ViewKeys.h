#pragma once
#include <cstdint>
#include <optional>

namespace viewer {

// What a key does to the 3D view.
enum class ViewKey {
    kStop,      // Escape: stops a flight or fly-through where it is
    kMoveLeft,  // arrow keys: move the camera along the ground
    kMoveRight,
    kMoveAhead,
    kMoveBack,
    kTurnLeft,  // Shift + Left / Right: turn around the target
    kTurnRight,
    kTiltUp,  // Shift + Up / Down: look from higher or lower
    kTiltDown,
    kZoomIn,   // + (also = and the keypad's +)
    kZoomOut,  // - (also the keypad's -)
    kHome,     // Home: back to the scene's first viewpoint
};

// The view's use of a key in Qt's combined form (key and modifiers), or none.
std::optional<ViewKey> ViewKeyFor(uint32_t combined);

}  // namespace viewer
