#pragma once
// The event types the display list itself dispatches.

namespace vexel::EventType {

/// Bubbles from a node just added to a container.
inline constexpr const char* Added = "added";
/// Sent to a node and every descendant when their subtree joins a stage.
inline constexpr const char* AddedToStage = "addedToStage";
/// Bubbles from a node about to leave its container.
inline constexpr const char* Removed = "removed";
/// Sent to a node and every descendant when their subtree is about to leave the stage.
inline constexpr const char* RemovedFromStage = "removedFromStage";
/// Sent each frame to every listening node on the stage; data is the passed time in ms.
inline constexpr const char* EnterFrame = "enterFrame";
/// A frame clip passed its last frame.
inline constexpr const char* Complete = "complete";
/// Touch and pointer input (a TouchEvent); bubbles.
inline constexpr const char* Touch = "touch";
/// The mouse wheel turned over a node; bubbles; data {"delta", "x", "y"} in stage points.
inline constexpr const char* MouseWheel = "mouseWheel";

}  // namespace vexel::EventType
