#pragma once
// Shared steps of the command link, channel layer and updater tests.

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/ui/RichText.h"
#include "src/Client.h"
#include "src/Platform.h"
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
using testing_support::toLogin;

}  // namespace logictest
