#pragma once
// Shared steps of the command link, channel layer and updater tests.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/ui/RichText.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextField.h"
#include "src/Client.h"
#include "src/Platform.h"
#include "src/UI/MessageManager.h"
#include "src/User.h"
#include "tests/support/Fixtures.h"
#include "tests/support/TestClient.h"

namespace logictest {

using json = nlohmann::json;
using testing_support::TestClient;
using testing_support::TestClientOptions;

using testing_support::alertText;
using testing_support::alertTitle;
using testing_support::kGameUrl;
using testing_support::loadingShown;
using testing_support::signIn;
using testing_support::floatingTexts;
using testing_support::toLogin;

// The text of an input box, or "<no box>" when none of that name is shown.
inline std::string boxText(TestClient& tc, const std::string& box) {
    auto field = std::dynamic_pointer_cast<engine::ui::EditBox>(tc.find(box));
    return field ? field->getText() : "<no box>";
}

// Puts text into an input box as the keyboard would.
inline void type(TestClient& tc, const std::string& box, const std::string& text) {
    auto field = std::dynamic_pointer_cast<engine::ui::EditBox>(tc.find(box));
    ASSERT_TRUE(field) << box;
    field->setText("");
    field->attachWithIME();
    engine::ui::ime::insertText(text);
    engine::ui::ime::detach();
}

}  // namespace logictest
