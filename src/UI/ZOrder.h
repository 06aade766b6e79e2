#pragma once
// Every layer of the client, front to back by z-order. Call sites use these
// names, never a literal z; a layer's tag is the same number where one is set.

namespace game::zorder {

// On the running scene.
inline constexpr int kCrashScreen = 10000;
inline constexpr int kMessage = 100;  // toasts and rising texts
inline constexpr int kAlert = 50;
inline constexpr int kDialog = 10;
inline constexpr int kUpdater = 5;
inline constexpr int kLogin = 4;
inline constexpr int kSplash = 0;
inline constexpr int kBackground = -1;

// Inside the login screen: the character creation over it.
inline constexpr int kLoginOverlay = 10;

// In the game area's `gameRoot`.
inline constexpr int kBanner = 40;
inline constexpr int kLoadingView = 30;
inline constexpr int kBottomBar = 1;  // the bottom bar and the header
inline constexpr int kMainBack = 0;   // the holder of the main screens

// Inside a view: a message text above its panel's other content (alerts,
// info dialogs).
inline constexpr int kMessageText = 10;
// A dark ground under a light message text on a light panel.
inline constexpr int kMessageGround = 9;

// Inside `mainBackUI`.
inline constexpr int kScreenShown = 10;
inline constexpr int kScreenHidden = 0;

}  // namespace game::zorder
